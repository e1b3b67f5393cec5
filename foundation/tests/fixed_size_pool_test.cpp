#include "foundation/fixed_size_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

TEST(FixedSizePool, SlotsAreDistinctAlignedAndReusedLastFreedFirst) {
  Fixed_Size_Pool pool(13, 4);  // rounded to 16; a new block every 4 slots
  EXPECT_EQ(pool.slot_size(), 16u);
  std::vector<void*> slots;
  for (int i = 0; i < 10; ++i) {
    void* p = pool.allocate();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    std::memset(p, 0xA5, pool.slot_size());  // the whole slot is ours
    slots.push_back(p);
  }
  EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
  EXPECT_EQ(pool.block_count(), 3u);
  EXPECT_EQ(pool.slots_in_use(), 10u);

  pool.release(slots[2]);
  pool.release(slots[7]);
  pool.release(nullptr);
  EXPECT_EQ(pool.slots_in_use(), 8u);
  EXPECT_EQ(pool.allocate(), slots[7]);
  EXPECT_EQ(pool.allocate(), slots[2]);
  EXPECT_EQ(pool.block_count(), 3u);  // reuse takes no new block
  for (void* p : slots) pool.release(p);
}

TEST(FixedSizePool, BlocksGoBackWhenTheLastSlotReturnsAndThePoolStaysUsable) {
  Fixed_Size_Pool pool(80, 2);
  void* a = pool.allocate();
  void* b = pool.allocate();
  void* c = pool.allocate();
  EXPECT_EQ(pool.block_count(), 2u);
  pool.release(a);
  pool.release(c);
  EXPECT_EQ(pool.block_count(), 2u);  // one slot still in use keeps every block
  pool.release(b);
  EXPECT_EQ(pool.block_count(), 0u);
  EXPECT_EQ(pool.slots_in_use(), 0u);

  void* d = pool.allocate();
  EXPECT_NE(d, nullptr);
  EXPECT_EQ(pool.block_count(), 1u);
  pool.release(d);
}

TEST(FixedSizePool, ThreadsAllocateAndReleaseAtOnce) {
  Fixed_Size_Pool pool(24, 64);
  constexpr int threads = 4;
  constexpr int rounds = 2000;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&pool, t] {
      std::vector<std::uint64_t*> mine;
      for (int i = 0; i < rounds; ++i) {
        auto* p = static_cast<std::uint64_t*>(pool.allocate());
        *p = std::uint64_t(t) << 32 | std::uint64_t(i);
        mine.push_back(p);
        if (i % 3 == 2) {  // give some back while the others are taking
          pool.release(mine.front());
          mine.erase(mine.begin());
        }
      }
      for (std::size_t k = 0; k < mine.size(); ++k)
        EXPECT_EQ(*mine[k] >> 32, std::uint64_t(t));  // nobody else wrote into our slots
      for (std::uint64_t* p : mine) pool.release(p);
    });
  }
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(pool.slots_in_use(), 0u);
  EXPECT_EQ(pool.block_count(), 0u);
}

// Slots taken and given back in batches count like single ones: the blocks go back with the last.
TEST(FixedSizePool, BatchesAreCountedLikeSingleSlots) {
  Fixed_Size_Pool pool(16, 4);
  std::vector<void*> batch;
  pool.allocate_many(6, batch);
  void* single = pool.allocate();
  ASSERT_EQ(batch.size(), 6u);
  std::set<void*> all(batch.begin(), batch.end());
  all.insert(single);
  EXPECT_EQ(all.size(), 7u);
  EXPECT_EQ(pool.slots_in_use(), 7u);
  EXPECT_EQ(pool.block_count(), 2u);
  pool.release_many(batch);
  EXPECT_EQ(pool.slots_in_use(), 1u);
  EXPECT_EQ(pool.block_count(), 2u);
  pool.release_many({});
  pool.release(single);
  EXPECT_EQ(pool.block_count(), 0u);
}

// While other slots stay in use, the blocks whose slots all came back are given back (the block
// slots are cut from too), their slots leave the free list, and the pool goes on as before.
TEST(FixedSizePool, BlocksWithNoSlotInUseGoBackWhileOthersStay) {
  Fixed_Size_Pool pool(16, 4);
  std::vector<void*> slots;
  for (int i = 0; i < 14; ++i) slots.push_back(pool.allocate());  // blocks of 4, 4, 4, 2
  ASSERT_EQ(pool.block_count(), 4u);
  EXPECT_EQ(pool.release_free_blocks(), 0u);  // every block holds a slot in use
  // Block 0 keeps one slot, blocks 1 and 3 (the one being cut) are given back whole.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 12, 13}) pool.release(slots[i]);
  EXPECT_EQ(pool.release_free_blocks(), 2u);
  EXPECT_EQ(pool.block_count(), 2u);
  EXPECT_EQ(pool.slots_in_use(), 5u);
  // The free slots left are those of block 0, then new slots come from a new block.
  std::set<void*> again;
  for (int i = 0; i < 7; ++i) {
    void* p = pool.allocate();
    std::memset(p, 0x5A, pool.slot_size());
    again.insert(p);
  }
  for (int i : {1, 2, 3}) EXPECT_EQ(again.count(slots[i]), 1u);
  EXPECT_EQ(pool.block_count(), 3u);
  EXPECT_EQ(pool.release_free_blocks(), 0u);
  for (void* p : again) pool.release(p);
  for (int i : {0, 8, 9, 10, 11}) pool.release(slots[i]);
  EXPECT_EQ(pool.block_count(), 0u);
}

// Slots free when the setting aside starts stay out of use while it lasts; slots freed meanwhile
// are used; afterwards the ones set aside are used before a new block is cut.
TEST(FixedSizePool, FreeSlotsSetAsideAreUsedOnlyAfterwards) {
  Fixed_Size_Pool pool(16, 4);
  std::vector<void*> old;
  for (int i = 0; i < 4; ++i) old.push_back(pool.allocate());
  pool.release(old[1]);
  pool.release(old[2]);
  pool.set_aside_free_slots(true);
  void* fresh = pool.allocate();
  EXPECT_TRUE(fresh != old[1] && fresh != old[2]);
  EXPECT_EQ(pool.block_count(), 2u);
  pool.release(fresh);
  EXPECT_EQ(pool.allocate(), fresh);  // freed meanwhile: used
  pool.set_aside_free_slots(false);
  std::set<void*> next;
  for (int i = 0; i < 5; ++i) next.insert(pool.allocate());
  EXPECT_EQ(next.count(old[1]) + next.count(old[2]), 2u);
  EXPECT_EQ(pool.block_count(), 2u);  // the other three from the second block
  // Slots set aside are counted when blocks are given back.
  for (void* p : next) pool.release(p);
  pool.set_aside_free_slots(true);
  pool.set_aside_free_slots(false);
  pool.release(fresh);
  EXPECT_EQ(pool.release_free_blocks(), 1u);  // the first block still holds two slots
  EXPECT_EQ(pool.block_count(), 1u);
  for (int i : {0, 3}) pool.release(old[i]);
  EXPECT_EQ(pool.block_count(), 0u);
}

// The rest of the block being cut when slots are set aside is cut only afterwards, and counts
// as free when blocks are given back.
TEST(FixedSizePool, TheBlockBeingCutIsSetAsideToo) {
  Fixed_Size_Pool pool(16, 4);
  void* first = pool.allocate();
  void* second = pool.allocate();
  pool.set_aside_free_slots(true);
  void* apart = pool.allocate();
  EXPECT_EQ(pool.block_count(), 2u);
  EXPECT_NE(apart, static_cast<std::byte*>(second) + 16);
  pool.set_aside_free_slots(false);
  for (int i = 0; i < 3; ++i) pool.allocate();  // the rest of the second block
  EXPECT_EQ(pool.allocate(), static_cast<std::byte*>(second) + 16);
  EXPECT_EQ(pool.block_count(), 2u);
  // The first block, not cut to its end, goes back whole once its slots come back.
  pool.set_aside_free_slots(true);
  pool.release(first);
  pool.release(second);
  pool.release(static_cast<std::byte*>(second) + 16);
  EXPECT_EQ(pool.release_free_blocks(), 1u);
  EXPECT_EQ(pool.block_count(), 1u);
  pool.set_aside_free_slots(false);
  EXPECT_EQ(pool.slots_in_use(), 4u);
}
