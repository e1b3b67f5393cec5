#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "event_bound.h"
#include "foundation/huge_blocks.h"
#include "foundation/ready_blocks.h"

namespace {

void wait_for_waiting_blocks(std::size_t count) {
  const auto until = std::chrono::steady_clock::now() + test_support::event_bound;
  while (ready_blocks_waiting() < count && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool all_zero(const unsigned char* p, std::size_t bytes) {
  for (std::size_t k = 0; k < bytes; k += 4093)
    if (p[k] != 0) return false;
  return p[bytes - 1] == 0;
}

// Blocks come zeroed, aligned and writable; nested sessions keep the thread until the outer one
// ends, which unmaps what was not taken; afterwards nothing is handed out.
TEST(ReadyBlocks, BlocksAreFreshAndTheLastStopFreesTheRest) {
  {
    Ready_Blocks_Session outer(3);
    wait_for_waiting_blocks(3);
    EXPECT_EQ(ready_blocks_waiting(), 3u);
    auto* a = static_cast<unsigned char*>(huge_block_map(huge_page_size));
    auto* b = static_cast<unsigned char*>(huge_block_map(huge_page_size - 100));
    for (unsigned char* p : {a, b}) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % huge_page_size, 0u);
      EXPECT_TRUE(all_zero(p, huge_page_size));
      std::memset(p, 0x5A, huge_page_size);
    }
    EXPECT_NE(a, b);
    huge_block_unmap(a, huge_page_size);
    huge_block_unmap(b, huge_page_size - 100);
    { Ready_Blocks_Session inner(1); }
    wait_for_waiting_blocks(3);
    EXPECT_EQ(ready_blocks_waiting(), 3u);  // the inner session's end did not stop the thread
  }
  EXPECT_EQ(ready_blocks_waiting(), 0u);
  EXPECT_EQ(ready_block_take(), nullptr);
  // Without the thread, blocks are still mapped on request.
  void* plain = huge_block_map(huge_page_size);
  ASSERT_NE(plain, nullptr);
  huge_block_unmap(plain, huge_page_size);
  ready_blocks_stop();  // an unmatched stop does nothing
  EXPECT_EQ(ready_block_take(), nullptr);
}

// Several threads take and give back blocks while sessions start and end.
TEST(ReadyBlocks, TakersOnManyThreadsWhileSessionsComeAndGo) {
  for (int round = 0; round < 4; ++round) {
    Ready_Blocks_Session session(2);
    std::vector<std::thread> takers;
    for (int t = 0; t < 3; ++t) {
      takers.emplace_back([] {
        for (int k = 0; k < 8; ++k) {
          auto* p = static_cast<unsigned char*>(huge_block_map(huge_page_size));
          p[k * 4096] = 1;
          huge_block_unmap(p, huge_page_size);
        }
      });
    }
    for (auto& t : takers) t.join();
  }
  EXPECT_EQ(ready_blocks_waiting(), 0u);
}

}  // namespace
