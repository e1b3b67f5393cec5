#include "plugin_host/call_gate.h"

#include <utility>

namespace plugin {

void Call_Gate::open(Poster poster) {
  std::lock_guard<std::mutex> guard(mutex_);
  // Openings are numbered across all gates from 1: a thread that never opened one is never main,
  // and a thread is main for the gate it opened last.
  static std::atomic<uint64_t> openings{0};
  main_opening_ = openings.fetch_add(1) + 1;
  opening_.store(main_opening_);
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

}  // namespace plugin
