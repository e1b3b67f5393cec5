#pragma once
// The thread checks: the rules of which thread may write what (and of the display records the
// list workers and draw passes share), checked as the program runs. They are compiled in with
// CORVANE_THREAD_CHECKS (the build option of that name: every build but the release build, whose
// speed they would cost) and stop the program where a rule is broken, with one form of message.
// Without the option every check is nothing.
#include <cstdio>
#include <cstdlib>

#ifndef CORVANE_THREAD_CHECKS
#define CORVANE_THREAD_CHECKS 0
#endif

inline constexpr bool thread_checks_on = CORVANE_THREAD_CHECKS != 0;

// Stops the program: "corvane: thread check: <what>".
[[noreturn]] inline void thread_check_failed(const char* what) {
  std::fprintf(stderr, "corvane: thread check: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// The calling thread is one of a parallel run's workers (the geometry run's) for the length of
// the scope.
class Run_Worker_Mark {
 public:
  Run_Worker_Mark() : previous_(flag()) { flag() = true; }
  ~Run_Worker_Mark() { flag() = previous_; }
  Run_Worker_Mark(const Run_Worker_Mark&) = delete;
  Run_Worker_Mark& operator=(const Run_Worker_Mark&) = delete;

  static bool on_worker() { return flag(); }

 private:
  static bool& flag() {
    thread_local bool worker = false;
    return worker;
  }

  bool previous_;
};

// Stops the program: "corvane: thread check: <part> <what>".
[[noreturn]] inline void thread_check_failed(const char* part, const char* what) {
  std::fprintf(stderr, "corvane: thread check: %s %s\n", part, what);
  std::fflush(stderr);
  std::abort();
}

// Stops with `what` when called on a run's worker (with the checks compiled in).
inline void stop_on_run_worker([[maybe_unused]] const char* what) {
  if constexpr (thread_checks_on)
    if (Run_Worker_Mark::on_worker()) thread_check_failed(what);
}
