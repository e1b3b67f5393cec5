/*
 * Serves small objects from 16 shared pools, one for each multiple of 8 bytes up to 128. Plain
 * calls go straight to the shared pool; batched calls take from lists owned by the calling thread,
 * refilled 256 slots at a time. A release goes to the shared pool even when the slot came from a
 * batch, so the size passed must lead to the same pool as at allocation.
 */
#include "slot_pools.h"

#include <array>
#include <memory>
#include <vector>

#include "foundation/fixed_size_pool.h"
#include "foundation/huge_blocks.h"
#include "prepared_objects_access.h"

namespace {
constexpr std::size_t size_step = 8;
constexpr std::size_t pool_count = slot_pool_max_size / size_step;
// One huge page a block (see Fixed_Size_Pool): the slots of a size share few pages.
constexpr std::size_t block_bytes = huge_page_size;

using Pools = std::array<std::unique_ptr<Fixed_Size_Pool>, pool_count>;

Pools& pools() {
  // Never destroyed: objects of models still alive at exit come back to them.
  static Pools* all = [] {
    auto* made = new Pools;
    for (std::size_t i = 0; i < pool_count; ++i) {
      const std::size_t slot = (i + 1) * size_step;
      (*made)[i] = std::make_unique<Fixed_Size_Pool>(slot, block_bytes / slot);
    }
    return made;
  }();
  return *all;
}

// Rounds up to a multiple of 8 and counts from 0: sizes 1 and 8 give 0, 9 gives 1 and 128 gives
// 15. Sizes outside 1 to 128 give an index outside the array.
std::size_t pool_index(std::size_t size) { return (size + size_step - 1) / size_step - 1; }

Fixed_Size_Pool& pool_for(std::size_t size) { return *pools()[pool_index(size)]; }

constexpr std::size_t slots_per_batch = 256;

// The slots a thread keeps, by size; back to the pools when the thread ends.
struct Kept_Slots {
  std::array<std::vector<void*>, pool_count> free;
  bool batching = false;
  void give_back() {
    for (std::size_t i = 0; i < pool_count; ++i) {
      pools()[i]->release_many(free[i]);
      // Emptying the list keeps the next call, or the thread's end, from handing the same slots
      // back twice.
      free[i] = {};
    }
  }
  ~Kept_Slots() { give_back(); }
};
thread_local Kept_Slots kept;
}  // namespace

void* slot_pool_allocate(std::size_t size) { return pool_for(size).allocate(); }

void* slot_pool_allocate_batched(std::size_t size) {
  const std::size_t i = pool_index(size);
  std::vector<void*>& free = kept.free[i];
  if (free.empty()) {
    free.reserve(slots_per_batch);
    pools()[i]->allocate_many(slots_per_batch, free);
  }
  void* slot = free.back();
  free.pop_back();
  return slot;
}

void* slot_pool_allocate_here(std::size_t size) {
  return kept.batching || Making_Ahead::here() ? slot_pool_allocate_batched(size)
                                               : slot_pool_allocate(size);
}

// Slots kept through Making_Ahead also go back when this is turned off, since both share one set
// of lists.
void slot_pool_batch_here(bool on) {
  kept.batching = on;
  if (!on) kept.give_back();
}

void slot_pool_release(void* slot, std::size_t size) { pool_for(size).release(slot); }

std::size_t slot_pools_release_free_blocks() {
  std::size_t released = 0;
  for (const auto& pool : pools()) released += pool->release_free_blocks();
  return released;
}

std::size_t slot_pool_blocks() {
  std::size_t blocks = 0;
  for (const auto& pool : pools()) blocks += pool->block_count();
  return blocks;
}

void slot_pools_set_aside_free(bool on) {
  for (const auto& pool : pools()) pool->set_aside_free_slots(on);
}
