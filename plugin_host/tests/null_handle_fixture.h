#pragma once
// The handles that must name no plug-in: null, forged, stale (its plug-in unloaded) and
// switched off (its plug-in threw); the same calls made on the main thread and from another one.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "plugin_test_support.h"

class NullHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_application();
    {
      plugin_test::Plugin_Folder folder;
      folder.add("good", "good.so");
      plugin_test::Loaded_Host gone(folder);
      stale_ = gone.at(0).handle;
    }
    folder_.add("thrower", "thrower.so");
    host_ = std::make_unique<plugin_test::Loaded_Host>(folder_);
    switched_off_ = host_->at(0).handle;
    host_->container.fire_selection_change();
    ASSERT_TRUE(host_->at(0).torn_down);
  }

  std::vector<plugin::PluginHandle> refused_handles() const {
    return {nullptr, reinterpret_cast<plugin::PluginHandle>(uintptr_t(0xDEADBEEF)), stale_, switched_off_};
  }

  // Runs the calls on the main thread, then on a worker while the main thread handles events;
  // the scratch buffer every address points at must stay untouched.
  void run_on_main_and_worker(
      const std::function<void(unsigned char*, std::vector<std::string>&)>& calls) {
    for (bool on_worker : {false, true}) {
      unsigned char scratch[512];
      std::memset(scratch, 0xAB, sizeof scratch);
      std::vector<std::string> failures;
      if (on_worker) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
          calls(scratch, failures);
          done = true;
        });
        process_events_until([&] { return done.load(); });
        worker.join();
      } else {
        calls(scratch, failures);
      }
      for (unsigned char c : scratch) ASSERT_EQ(c, 0xAB) << (on_worker ? "worker" : "main");
      EXPECT_TRUE(failures.empty()) << (on_worker ? "worker: " : "main: ") << failures.front();
    }
  }

 private:
  plugin::PluginHandle stale_ = nullptr;
  plugin::PluginHandle switched_off_ = nullptr;
  plugin_test::Plugin_Folder folder_;
  std::unique_ptr<plugin_test::Loaded_Host> host_;
};

// The suite's plug-ins call this through registered callbacks; here it must never run.
inline void record_call() { ADD_FAILURE() << "a callback ran"; }
