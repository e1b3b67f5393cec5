#pragma once
// Per-thread buffers of feature-edge candidates: index 0 for the main thread, 1 to N for the
// geometry workers. Buffer i is used only by the thread with index i.
#include <vector>

#include "mesh/face.h"

namespace OpenGL {

// One edge candidate: unit direction, two endpoints, owning face.
struct Edge_x {
  Vector3d direction;
  Vector3d a, b;
  Face* face = nullptr;
};

class Edge_Vct {
 public:
  static constexpr int initial_capacity = 15000;
  static constexpr int growth = 1000;

  // Capacity 15000, entries allocated.
  void start();
  // Releases the storage; capacity 0.
  void finish();
  // Capacity and entries grow by 1000.
  void grow();
  int capacity() const { return capacity_; }
  Edge_x& operator[](int i) { return items_[size_t(i)]; }

 private:
  int capacity_ = 0;
  std::vector<Edge_x> items_;
};

// The main thread's buffer and one for each of up to 64 workers; an unused buffer holds no
// storage.
inline constexpr int edge_buffer_count = 65;
// Buffers the kernel starts at once: the main thread's and four workers' (the geometry run
// starts those of its other workers).
inline constexpr int preallocated_edge_buffers = 5;

// Edge buffer of the thread with the given index (0 main thread, 1.. workers).
Edge_Vct& edge_buffer(int thread_index);

}  // namespace OpenGL
