#include "foundation/thread_heap.h"

#include <cstdlib>
#include <vector>

namespace {

// Below the size from which malloc maps a block of its own instead of taking it from the heap.
constexpr std::size_t heap_block = std::size_t(120) << 10;

}  // namespace

void grow_thread_heap(std::size_t bytes) {
  std::vector<void*> blocks;
  blocks.reserve(bytes / heap_block + 1);
  for (std::size_t grown = 0; grown < bytes; grown += heap_block)
    blocks.push_back(std::malloc(heap_block));
  // Freed in order, the blocks merge into one free top, which goes back in one step.
  for (void* block : blocks) std::free(block);
}
