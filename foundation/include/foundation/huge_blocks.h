#pragma once
// Large blocks mapped straight from the system, starting on a 2 MiB boundary and marked for
// transparent huge pages. Filling such a block costs one page fault per 2 MiB instead of one per
// 4 KiB, which matters for the arenas and pools a large model is read into. Where the system has no
// huge pages the block is ordinary memory.

#include <cstddef>
#include <type_traits>
#include <vector>

inline constexpr std::size_t huge_page_size = std::size_t{2} << 20;

// A zero-filled block of at least `bytes` bytes (a multiple of huge_page_size is taken). Ends the
// program through fatal_out_of_memory when no memory is left. A block of one huge page comes
// from the blocks made ready in the background (foundation/ready_blocks.h) while they run.
void* huge_block_map(std::size_t bytes);

// Gives back a block of huge_block_map; `bytes` is the size it was asked for. Null is ignored.
void huge_block_unmap(void* block, std::size_t bytes);

// Asks for huge pages on the whole 2 MiB pages inside [start, start + bytes) of an existing
// mapping; nothing happens where the system cannot give them.
void huge_pages_advise(void* start, std::size_t bytes);

// Gives the system back the whole 4 KiB pages inside [start, start + bytes) of a huge_block_map
// block, which is then no longer kept in huge pages there: a huge page holds all of its 2 MiB once
// touched, also where nothing was written. The range reads as zeros again and is mapped anew when
// written.
void huge_block_release_range(void* start, std::size_t bytes);

// Faults in the whole 4 KiB pages inside [start, start + bytes) for writing, in one system call.
// Touching fresh memory page by page costs a fault each (and after a fork every private page is
// copy-on-write, so memory written before faults again); for arrays of tens of megabytes written
// at once that is most of the time they take. Nothing happens where the system cannot do it.
void prefault_for_write(void* start, std::size_t bytes);

// Reserves room for n elements, all of it faulted in for writing. Plain elements are copied
// into the new room only after it is faulted in: a copy into fresh memory faults page by page.
template <class T>
void reserve_prefaulted(std::vector<T>& v, std::size_t n) {
  if (n <= v.capacity()) return;
  if constexpr (std::is_trivially_copyable_v<T>) {
    std::vector<T> grown;
    grown.reserve(n);
    prefault_for_write(grown.data(), grown.capacity() * sizeof(T));
    grown.assign(v.begin(), v.end());
    v.swap(grown);
  } else {
    v.reserve(n);
    prefault_for_write(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
  }
}
