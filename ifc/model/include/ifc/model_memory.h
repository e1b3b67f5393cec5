#pragma once
// What a model that was let go leaves behind in the process.
#include <cstddef>

// After a model was let go (replaced, closed, or a load that failed or was stopped): the node
// pools and the face pool give back the blocks that no longer hold a node or face of a model,
// and every heap of the allocator (the worker threads' too) gives its free pages back to the
// system. Without it the pools keep every block while any other model holds one slot, and the
// heaps keep what the model freed. Runs on a thread of its own; returns at once.
void release_freed_model_memory();
// Waits until the release started last has ended (tests, benchmarks).
void finish_model_memory_release();

// While on, the node and face pools keep their free slots out of use: a model loaded beside an
// open one takes blocks of its own instead of the gaps between the open model's nodes and faces,
// which would keep the open model's blocks after it was let go.
void model_pools_set_aside_free(bool on);

// Blocks of the node pools held now; always 0 when the nodes come from the heap
// (model_node_pools_used() false, as under AddressSanitizer).
std::size_t model_node_pool_blocks();
bool model_node_pools_used();
// Slabs of the face pool held now.
std::size_t model_face_slabs();
