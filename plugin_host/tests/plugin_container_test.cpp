#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin_host/main_thread_call.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "qt_test_application.h"

namespace {

// A window stand-in: posted calls wait in a queue until the main thread runs them.
class Queue_Shell : public plugin::Shell {
 public:
  void post_plugin_call(std::shared_ptr<plugin::Main_Thread_Call> call) override {
    std::lock_guard<std::mutex> guard(mutex);
    queue.push_back(std::move(call));
  }
  // Main thread: waits for one posted call and hands it over.
  std::shared_ptr<plugin::Main_Thread_Call> next() {
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(mutex);
        if (!queue.empty()) {
          auto call = queue.front();
          queue.erase(queue.begin());
          return call;
        }
      }
      std::this_thread::yield();
    }
  }
  std::mutex mutex;
  std::vector<std::shared_ptr<plugin::Main_Thread_Call>> queue;
};

TEST(PluginContainer, CallFromAnotherThreadRunsOnTheMainThreadAndReturnsItsResult) {
  plugin::PluginContainer container;
  Queue_Shell shell;
  container.set_shell(&shell);
  const std::thread::id main_id = std::this_thread::get_id();
  std::thread::id ran_on;
  int result = 0;
  bool ran = false;
  std::thread worker([&] {
    ran = container.call_on_main_thread([&] {
      ran_on = std::this_thread::get_id();
      result = 42;
    });
  });
  container.dispatch_call(*shell.next());
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(ran_on, main_id);
  EXPECT_EQ(result, 42);
}

TEST(PluginContainer, CallOnTheMainThreadRunsAtOnce) {
  plugin::PluginContainer container;
  int runs = 0;
  EXPECT_TRUE(container.call_on_main_thread([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
}

TEST(PluginContainer, ShutdownReleasesAWaitingCallerWithoutRunningItsWork) {
  plugin::PluginContainer container;
  Queue_Shell shell;
  container.set_shell(&shell);
  std::atomic<bool> work_ran{false};
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = container.call_on_main_thread([&] { work_ran = true; }) ? 1 : 0; });
  auto call = shell.next();  // posted: the caller waits
  container.shutdown_calls();
  worker.join();
  EXPECT_EQ(answer, 0);
  call->run();  // a late dispatch of the cancelled call does nothing
  EXPECT_FALSE(work_ran);
  // After shutdown nothing more is posted.
  std::thread late([&] { answer = container.call_on_main_thread([] {}) ? 1 : 0; });
  late.join();
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(shell.queue.empty());
}

TEST(PluginContainer, WithoutAShellAnotherThreadsCallIsRefused) {
  plugin::PluginContainer container;
  bool ran = true;
  std::thread worker([&] { ran = container.call_on_main_thread([] {}); });
  worker.join();
  EXPECT_FALSE(ran);
}

TEST(PluginContainer, ModelLoadedReachesTheObserverAfterThePaint) {
  test_application();
  plugin::PluginContainer container;
  int told = 0;
  container.after_model_loaded = [&] { ++told; };
  container.on_model_loaded();  // raised inside a paint: runs when the event loop is back
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(process_events_until([&] { return told == 1; }));
}

}  // namespace
