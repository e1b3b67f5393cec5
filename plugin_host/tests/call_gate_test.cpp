// The call gate without a window: a queue stands for the main window's event queue.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "plugin_host/call_gate.h"

namespace {

// The posted calls, run when the test thread (the main thread) drains them.
struct Call_Queue {
  std::mutex mutex;
  std::deque<std::shared_ptr<plugin::Main_Thread_Call>> calls;
  std::atomic<int> posted{0};

  plugin::Call_Gate::Poster poster() {
    return [this](std::shared_ptr<plugin::Main_Thread_Call> call) {
      std::lock_guard<std::mutex> guard(mutex);
      calls.push_back(std::move(call));
      ++posted;
      return true;
    };
  }
  void drain() {
    std::deque<std::shared_ptr<plugin::Main_Thread_Call>> now;
    {
      std::lock_guard<std::mutex> guard(mutex);
      now.swap(calls);
    }
    for (auto& call : now) call->run();
  }
};

}  // namespace

TEST(CallGate, MainThreadRunsAtOnceOtherThreadsWaitForTheMainThread) {
  plugin::Call_Gate gate;
  Call_Queue queue;
  gate.open(queue.poster());
  int ran_on_main = 0;
  EXPECT_TRUE(gate.call([&] { ++ran_on_main; }));
  EXPECT_EQ(ran_on_main, 1);
  EXPECT_EQ(queue.posted, 0);

  std::atomic<bool> done{false};
  std::thread::id ran_on;
  std::thread worker([&] {
    EXPECT_FALSE(gate.is_main_thread());
    EXPECT_TRUE(gate.call([&] { ran_on = std::this_thread::get_id(); }));
    done = true;
  });
  while (!done) {
    queue.drain();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(CallGate, ClosingReleasesWaitingCallersAndTheirCallsNeverRun) {
  plugin::Call_Gate gate;
  Call_Queue queue;
  gate.open(queue.poster());
  std::atomic<bool> ran{false};
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = gate.call([&] { ran = true; }) ? 1 : 0; });
  while (queue.posted == 0) std::this_thread::yield();
  gate.close();  // the caller waits: released now
  worker.join();
  EXPECT_EQ(answer, 0);
  queue.drain();  // the message arrives late: its call stays undone
  EXPECT_FALSE(ran);
  // Closed: refused at once, nothing posted.
  std::thread late([&] { answer = gate.call([&] { ran = true; }) ? 1 : 0; });
  late.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(queue.posted, 1);
}

TEST(CallGate, NeverOpenedOrWithoutPosterAnswersFalse) {
  plugin::Call_Gate gate;
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = gate.call([] {}) ? 1 : 0; });
  worker.join();
  EXPECT_EQ(answer, 0);
  gate.open([](std::shared_ptr<plugin::Main_Thread_Call>) { return false; });
  std::thread refused([&] { answer = gate.call([] {}) ? 1 : 0; });
  refused.join();
  EXPECT_EQ(answer, 0);
}
