#pragma once
// The pool all mesh faces come from: blocks of 1000 faces and a last-freed-first free list
// behind one lock, shared by the main thread and the geometry workers. new_face and free_face
// go through a small cache of each thread's own, which takes and gives back faces by the batch:
// a face per lock would make the workers of the geometry run queue at the pool.
//
// Blocks are only released when the pool itself is destroyed; the process-wide pool never is,
// so the memory held by faces grows to the largest number of faces alive at once and stays.
#include <cstddef>
#include <mutex>
#include <vector>

#include "geometry/mesh/face.h"

namespace OpenGL {

class Face_Pool {
 public:
  static constexpr size_t faces_per_block = 1000;

  Face_Pool() = default;
  ~Face_Pool();
  Face_Pool(const Face_Pool&) = delete;
  Face_Pool& operator=(const Face_Pool&) = delete;

  // A default-initialised face: the last one freed, else the next never-used one (a new block
  // when the last is full). Ends the program when memory runs out.
  Face* alloc();
  void free(Face* face);
  // Up to `count` faces (not initialised) linked through `next`, under one lock; returns the
  // first and sets `taken` to how many.
  Face* take_batch(size_t count, size_t& taken);
  // Returns a chain of faces linked through `next` (null-terminated) under one lock.
  void give_back(Face* first);
  size_t block_count() const;

 private:
  struct Block {
    Face faces[faces_per_block];
  };
  mutable std::mutex lock_;
  std::vector<Block*> blocks_;
  size_t next_unused_ = faces_per_block;  // index into the last block
  Face* free_list_ = nullptr;

  Face* take_one_locked();
};

// The process-wide pool behind new_face/free_face.
Face_Pool& face_pool();

}  // namespace OpenGL
