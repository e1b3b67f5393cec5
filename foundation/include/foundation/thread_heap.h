#pragma once
// Each thread allocates from a heap of its own, which grows in steps as small as one page, and
// every step changes the process's mappings: the page faults of all other threads wait for it.
// A thread that is about to allocate a lot beside others grows its heap once, up front.

#include <cstddef>

// Grows the calling thread's heap by about `bytes` and gives the pages back to the system: later
// growth up to that size only faults pages in.
void grow_thread_heap(std::size_t bytes);
