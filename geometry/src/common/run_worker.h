#pragma once
// Marks the geometry run's worker threads. What items share (curve points, profile outlines) is
// written on the main thread before the workers start; a writer asked to write on a worker
// would race with the workers reading it, and a debug build stops there instead.
#include <cstdio>
#include <cstdlib>

// The calling thread is one of the run's workers for the length of the scope.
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

// Debug builds: stops the program with `what` when called on a worker. Nothing in release builds,
// where the reader finds what was there (nothing, for shared data never prepared).
inline void stop_on_run_worker([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  if (!Run_Worker_Mark::on_worker()) return;
  std::fprintf(stderr, "corvane: %s on a geometry worker\n", what);
  std::abort();
#endif
}
