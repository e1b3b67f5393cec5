#include "plugin_host/call_gate.h"

#include <utility>

namespace plugin {

void Call_Gate::open(Poster poster) {
  std::lock_guard<std::mutex> guard(mutex_);
  main_thread_.store(std::this_thread::get_id());
  poster_ = std::move(poster);
  closed_ = false;
}

void Call_Gate::close() {
  std::vector<std::weak_ptr<Main_Thread_Call>> pending;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    closed_ = true;
    poster_ = nullptr;
    pending.swap(pending_);
  }
  for (auto& weak : pending)
    if (auto call = weak.lock()) call->cancel();
}

bool Call_Gate::is_closed() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return closed_;
}

bool Call_Gate::call(std::function<void()> work) {
  if (is_main_thread()) {
    if (work) work();
    return true;
  }
  auto call = std::make_shared<Main_Thread_Call>(std::move(work));
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (closed_ || !poster_) return false;
    std::erase_if(pending_, [](const auto& weak) { return weak.expired(); });
    pending_.push_back(call);
    // Posted under the lock: once close() has run, nothing reaches the window any more.
    if (!poster_(call)) {
      pending_.pop_back();
      return false;
    }
  }
  return call->wait();
}

Call_Gate& call_gate() {
  // Never destroyed: plug-in threads may still ask it while the program ends.
  static Call_Gate* gate = new Call_Gate;
  return *gate;
}

}  // namespace plugin
