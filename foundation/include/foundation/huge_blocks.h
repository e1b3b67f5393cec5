#pragma once
// Large blocks mapped straight from the system, starting on a 2 MiB boundary and marked for
// transparent huge pages. Filling such a block costs one page fault per 2 MiB instead of one per
// 4 KiB, which matters for the arenas and pools a large model is read into. Where the system has no
// huge pages the block is ordinary memory.

#include <cstddef>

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
