#pragma once
// The plain mapping behind huge_block_map, without the blocks made ready in the background.

#include <cstddef>

// A fresh zero-filled block of `size` bytes (a multiple of huge_page_size) starting on a huge-page
// boundary and marked for huge pages. Ends the program when no memory is left.
void* map_huge_block(std::size_t size);
