#include "plugin_host/main_thread_call.h"

#include <utility>

namespace plugin {

Main_Thread_Call::Main_Thread_Call(std::function<void()> work) : work_(std::move(work)) {}

void Main_Thread_Call::run() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (state_ != State::pending) return;
  }
  // The work runs outside the lock: it may take long, and cancel() must not wait for it.
  if (work_) work_();
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (state_ == State::pending) state_ = State::done;
  }
  changed_.notify_all();
}

void Main_Thread_Call::cancel() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (state_ != State::pending) return;
    state_ = State::cancelled;
  }
  changed_.notify_all();
}

bool Main_Thread_Call::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return state_ != State::pending; });
  return state_ == State::done;
}

}  // namespace plugin
