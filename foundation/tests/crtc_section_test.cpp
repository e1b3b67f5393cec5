// The shared-data lock: mutual exclusion and waiting on a condition while it is entered.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/crtc_section.h"

namespace {

TEST(CrtcSectionTest, ExcludesOtherThreads) {
  Crtc_Section section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        section.enter();
        ++counter;
        section.leave();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
}

// A small ring in the way the reader uses one: producer and consumer wait on conditions while
// holding the section.
TEST(CrtcSectionTest, WaitReleasesTheSectionWhileBlocked) {
  Crtc_Section section;
  std::condition_variable not_full, not_empty;
  constexpr int capacity = 4, total = 1000;
  int ring[capacity];
  int count = 0, read = 0, write = 0;
  long sum = 0;
  std::thread consumer([&] {
    for (int i = 0; i < total; ++i) {
      section.enter();
      section.wait(not_empty, [&] { return count > 0; });
      sum += ring[read];
      read = (read + 1) % capacity;
      --count;
      section.leave();
      not_full.notify_one();
    }
  });
  for (int i = 1; i <= total; ++i) {
    std::unique_lock<Crtc_Section> held(section);
    section.wait(not_full, [&] { return count < capacity; });
    ring[write] = i;
    write = (write + 1) % capacity;
    ++count;
    held.unlock();
    not_empty.notify_one();
  }
  consumer.join();
  EXPECT_EQ(sum, long{total} * (total + 1) / 2);
  EXPECT_TRUE(section.try_lock()) << "the section is free again";
  section.leave();
}

}  // namespace
