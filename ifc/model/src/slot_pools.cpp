#include "slot_pools.h"

#include <array>
#include <memory>

#include "foundation/fixed_size_pool.h"
#include "foundation/huge_blocks.h"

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

Fixed_Size_Pool& pool_for(std::size_t size) {
  return *pools()[(size + size_step - 1) / size_step - 1];
}
}  // namespace

void* slot_pool_allocate(std::size_t size) { return pool_for(size).allocate(); }

void slot_pool_release(void* slot, std::size_t size) { pool_for(size).release(slot); }
