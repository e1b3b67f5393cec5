#pragma once
// A loaded model holds millions of small objects (tree nodes, entity objects). They come from
// slot pools of one size each: no heap header and no rounding to the heap's size classes.
// Under AddressSanitizer every one comes from the heap instead, so that a use after delete is
// caught.
#include <cstddef>

#include "foundation/sanitizer_build.h"

#define CORVANE_SLOT_POOLS (!CORVANE_ADDRESS_SANITIZER)

// Objects of up to this many bytes come from the pools.
inline constexpr std::size_t slot_pool_max_size = 128;

// A slot of at least `size` bytes (1 .. slot_pool_max_size), aligned to 8; ends the program
// when memory runs out.
void* slot_pool_allocate(std::size_t size);
// The same from a few slots this thread keeps of each size, taken from the pools in batches:
// threads making objects side by side do not meet at the pools' locks for every object. What a
// thread keeps goes back to the pools when it ends.
void* slot_pool_allocate_batched(std::size_t size);
// The allocation of objects of `size`: batched while this thread batches (below) or makes
// objects ahead, otherwise straight from the pool.
void* slot_pool_allocate_here(std::size_t size);
// While on, this thread takes its slots in batches as well (the tree build's thread while
// workers make objects beside it); turning it off gives back what it kept, so that a thread
// living on holds no slot of a closed model.
void slot_pool_batch_here(bool on);
// Gives back a slot taken with the same size.
void slot_pool_release(void* slot, std::size_t size);
// Gives back every pool's blocks that hold no slot in use (see Fixed_Size_Pool); the slots the
// threads keep count as in use. Returns the blocks given back.
std::size_t slot_pools_release_free_blocks();
// Blocks the pools hold.
std::size_t slot_pool_blocks();
// Sets every pool's free slots aside, or ends that (Fixed_Size_Pool::set_aside_free_slots).
void slot_pools_set_aside_free(bool on);
