#pragma once
// The pool all mesh faces come from: blocks of 1000 faces, a last-freed-first free list of
// single faces and a stack of chains given back whole, behind one lock shared by the main
// thread and the geometry workers. new_face and free_face go through a small cache of each
// thread's own, which takes and gives back faces by the chain: a face per lock would make the
// workers of the geometry run queue at the pool. Nothing slow happens under the lock (no walk
// along a chain, no new block, no first touch of fresh memory), so that a worker holding it
// never keeps the others waiting.
//
// Blocks are cut from slabs of one huge page, each faulted in whole when it is mapped (outside
// the lock): written face by face, fresh memory would fault page by page inside the mesh
// builders. The process-wide pool is never destroyed: after a model was let go,
// release_free_slabs gives back the slabs whose faces are all free, else the memory held by faces
// would stay at the largest number of faces alive at once.
#include <cstddef>
#include <mutex>
#include <vector>

#include "mesh/face.h"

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
  // A null-terminated chain of faces (contents other than `next` undefined) and, in `taken`,
  // its length: the chain given back last when there is one (whatever its length), else up to
  // `count` faces of the free list, else `count` never-used faces. Never empty.
  Face* take_batch(size_t count, size_t& taken);
  // Takes back a chain of faces linked through `next` (null-terminated) as one piece.
  void give_back(Face* first);
  size_t block_count() const;
  // Gives back every slab none of whose faces is in use and drops its faces from the free list
  // and the chains. Faces in the threads' caches count as
  // in use. Walks every free face under the lock: meant for after a model was let go. Returns
  // the slabs given back.
  size_t release_free_slabs();
  size_t slab_count() const;
  // While on, the faces free now are kept out of use (new faces come from new blocks) and those
  // freed meanwhile are used; turned off, the faces kept out are used again once the free list
  // and the chains run dry. A model loaded beside another so keeps to slabs of its own instead
  // of filling the gaps of the other, whose slabs can then all go back when it is let go. Calls
  // nest: the last `off` ends it, and each `on` sets aside what is free then.
  void set_aside_free_faces(bool on);

 private:
  // Storage only: faces are made when they are handed out, outside the lock.
  struct Block {
    alignas(Face) std::byte storage[faces_per_block * sizeof(Face)];
    Face* slot(size_t i) { return reinterpret_cast<Face*>(storage) + i; }
  };
  struct Chain {
    Face* first;
    size_t count;
  };
  static const size_t blocks_per_slab;
  mutable std::mutex lock_;
  std::vector<void*> slabs_;
  Block* slab_next_ = nullptr;  // the next block of the last slab not yet started
  size_t slab_blocks_left_ = 0;
  std::vector<Block*> blocks_;
  size_t next_unused_ = faces_per_block;  // index into the last block
  Face* free_list_ = nullptr;
  std::vector<Chain> chains_;
  // Free faces kept out of use (set_aside_free_faces).
  std::vector<Face*> set_aside_lists_;
  std::vector<Chain> set_aside_chains_;
  int setting_aside_ = 0;  // ons not yet ended
  // Where cutting stopped when free faces were set aside: cut on once nothing is set aside any
  // more, before a new slab is mapped.
  struct Parked {
    void* slab;
    Block* slab_next;
    size_t slab_blocks_left;
    Block* block;  // null when no block of the slab was started
    size_t next_unused;
  };
  std::vector<Parked> parked_;

  // Under the lock, with the free list and the chains empty: brings back faces set aside.
  void take_back_set_aside();

  // Up to `count` never-used faces, linked; a new slab is mapped outside the lock.
  Face* take_fresh(size_t count, size_t& taken);
  // Under the lock: starts the next block of the last slab (or of `spare`, which is then the
  // pool's) when the last block is full. False when no block is left to start.
  bool start_block(void*& spare);
};

// The process-wide pool behind new_face/free_face.
Face_Pool& face_pool();

// Gives the faces this thread's cache keeps back to the process-wide pool.
void give_back_thread_faces();

}  // namespace OpenGL
