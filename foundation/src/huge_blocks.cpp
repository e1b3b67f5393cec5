/*
 * Hands out memory in whole huge pages and advises the kernel about ranges inside such memory. A
 * request is rounded up to whole huge pages; when that makes exactly one page, a ready block is
 * tried before a fresh mapping is made. Unmapping repeats the same rounding, so the caller must
 * pass the byte count it mapped with.
 */
#include "foundation/huge_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

#include "foundation/memory_guard.h"
#include "foundation/ready_blocks.h"
#include "huge_block_mapping.h"

namespace {

// The mask works because huge_page_size is a power of two. The limit leaves room for this rounding
// and for the extra page map_huge_block adds, so neither sum can wrap.
std::size_t whole_pages(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - 2 * huge_page_size) fatal_out_of_memory();
  return (bytes + huge_page_size - 1) & ~(huge_page_size - 1);
}

}  // namespace

void* huge_block_map(std::size_t bytes) {
  const std::size_t size = whole_pages(bytes == 0 ? 1 : bytes);
  if (size == huge_page_size)
    if (void* ready = ready_block_take()) return ready;
  return map_huge_block(size);
}

void* map_huge_block(std::size_t size) {
  // Mapped one huge page larger, then trimmed, so that the block starts on a huge-page boundary.
  const std::size_t mapped = size + huge_page_size;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) fatal_out_of_memory();
  const auto raw = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t start = (raw + huge_page_size - 1) & ~(std::uintptr_t{huge_page_size} - 1);
  const std::size_t head = start - raw;
  // If raw lies a quarter page past a boundary, head is three quarters of a huge page and tail the
  // remaining quarter.
  const std::size_t tail = mapped - head - size;
  if (head != 0) munmap(p, head);
  if (tail != 0) munmap(reinterpret_cast<void*>(start + size), tail);
  void* block = reinterpret_cast<void*>(start);
  // Advice only: if the kernel declines, the block still works with ordinary pages.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void huge_block_unmap(void* block, std::size_t bytes) {
  if (block != nullptr) munmap(block, whole_pages(bytes == 0 ? 1 : bytes));
}

void huge_pages_advise(void* start, std::size_t bytes) {
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (from + huge_page_size - 1) & ~(std::uintptr_t{huge_page_size} - 1);
  const std::uintptr_t last = (from + bytes) & ~(std::uintptr_t{huge_page_size} - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void huge_block_release_range(void* start, std::size_t bytes) {
  constexpr std::uintptr_t page = 4096;
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (from + page - 1) & ~(page - 1);
  const std::uintptr_t last = (from + bytes) & ~(page - 1);
  if (last <= first) return;
  // Not collapsed into a huge page again by the kernel's background merging, which would bring
  // the zero pages back.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_NOHUGEPAGE);
  // Gives the memory back but keeps the addresses mapped; the next access finds zero-filled pages.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void prefault_for_write(void* start, std::size_t bytes) {
  constexpr std::uintptr_t page = 4096;
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (from + page - 1) & ~(page - 1);
  const std::uintptr_t last = (from + bytes) & ~(page - 1);
  // Small ranges fault in cheaply enough by themselves.
  if (last < first + 16 * page) return;
  // If the kernel does not know this request, the pages simply fault in on first write.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}
