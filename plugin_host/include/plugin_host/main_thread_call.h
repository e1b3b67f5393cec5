#pragma once
// One call of the exported interface made on a thread other than the main one: the work runs
// once, on the main thread; the calling thread waits until it has run, or until the program
// shuts down and cancels it (then the work never runs).
#include <condition_variable>
#include <functional>
#include <mutex>

namespace plugin {

class Main_Thread_Call {
 public:
  explicit Main_Thread_Call(std::function<void()> work);
  Main_Thread_Call(const Main_Thread_Call&) = delete;
  Main_Thread_Call& operator=(const Main_Thread_Call&) = delete;

  // Main thread: runs the work unless it ran or was cancelled, then releases the caller.
  void run();
  // Releases the caller without running the work (shutdown).
  void cancel();
  // Calling thread: waits; true when the work ran, false when it was cancelled.
  bool wait();

 private:
  enum class State { pending, done, cancelled };
  std::function<void()> work_;
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::pending;
};

}  // namespace plugin
