#pragma once
// The one way from other threads to the main thread for plug-in calls. Qt-free: the window posts
// the calls (message 5055) through the poster it gives when it opens the gate, and runs each with
// Main_Thread_Call::run when the message arrives.
//
// A caller waits without a time-out until its call has run, except that closing the gate (the
// program shuts down) releases every waiting caller at once and refuses later calls; a released
// call never runs. Process-wide, so that the exported functions reach it from any thread, also
// while no container exists (they then answer zero).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "plugin_host/main_thread_call.h"

namespace plugin {

class Call_Gate {
 public:
  // Posts a call to the main thread; false when it cannot (no window).
  using Poster = std::function<bool(std::shared_ptr<Main_Thread_Call>)>;

  // On the main thread, before any plug-in runs: the calling thread becomes the main thread and
  // calls are accepted again. A thread is the main thread of the gate it opened last.
  void open(Poster poster);
  // Refuses later calls and releases every waiting caller without running its work.
  void close();
  bool is_closed() const;

  // Asked by every export: a thread-local mark of the opening that made this thread the main one.
  bool is_main_thread() const noexcept {
    return main_opening_ == opening_.load(std::memory_order_relaxed);
  }

  // Runs `work` on the main thread: at once there; otherwise posted, and the caller waits. False
  // when the work did not run (gate closed or never opened, nothing could be posted).
  bool call(std::function<void()> work);

 private:
  std::atomic<uint64_t> opening_{~uint64_t(0)};  // never a thread's mark: not opened yet
  static inline thread_local uint64_t main_opening_ = 0;
  mutable std::mutex mutex_;
  Poster poster_;
  bool closed_ = true;
  std::vector<std::weak_ptr<Main_Thread_Call>> pending_;
};

// Inline: every exported function asks it first.
inline Call_Gate& call_gate() {
  // Never destroyed: plug-in threads may still ask it while the program ends.
  static Call_Gate* gate = new Call_Gate;
  return *gate;
}

}  // namespace plugin
