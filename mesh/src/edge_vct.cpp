/*
 * Keeps a growable edge buffer per thread index, resizing storage in step with capacity_.
 */
#include "mesh/edge_vct.h"

#include <cassert>

namespace OpenGL {

void Edge_Vct::start() {
  capacity_ = initial_capacity;
  items_.resize(size_t(capacity_));
}

void Edge_Vct::finish() {
  // Swapping with an empty temporary frees the memory; clear() would keep it.
  std::vector<Edge_x>().swap(items_);
  capacity_ = 0;
}

void Edge_Vct::grow() {
  capacity_ += growth;
  // May move the items, so pointers into them do not survive growth.
  items_.resize(size_t(capacity_));
}

Edge_Vct& edge_buffer(int thread_index) {
  static Edge_Vct buffers[edge_buffer_count];
  assert(thread_index >= 0 && thread_index < edge_buffer_count);
  return buffers[thread_index];
}

}  // namespace OpenGL
