#include "geometry/mesh/face_pool.h"

#include <new>

#include "foundation/memory_guard.h"

namespace OpenGL {

Face_Pool::~Face_Pool() {
  for (Block* b : blocks_) delete b;
}

Face* Face_Pool::take_one_locked() {
  if (free_list_ != nullptr) {
    Face* face = free_list_;
    free_list_ = face->next;
    return face;
  }
  if (blocks_.empty() || next_unused_ >= faces_per_block) {
    Block* b = new (std::nothrow) Block;
    if (b == nullptr) fatal_out_of_memory();
    blocks_.push_back(b);
    next_unused_ = 0;
  }
  return &blocks_.back()->faces[next_unused_++];
}

Face* Face_Pool::alloc() {
  Face* face;
  {
    std::lock_guard<std::mutex> held(lock_);
    face = take_one_locked();
  }
  return new (face) Face();
}

void Face_Pool::free(Face* face) {
  if (face == nullptr) return;
  std::lock_guard<std::mutex> held(lock_);
  face->next = free_list_;
  free_list_ = face;
}

Face* Face_Pool::take_batch(size_t count, size_t& taken) {
  Face* first = nullptr;
  std::lock_guard<std::mutex> held(lock_);
  for (taken = 0; taken < count; ++taken) {
    Face* face = take_one_locked();
    face->next = first;
    first = face;
  }
  return first;
}

void Face_Pool::give_back(Face* first) {
  if (first == nullptr) return;
  Face* last = first;
  while (last->next != nullptr) last = last->next;
  std::lock_guard<std::mutex> held(lock_);
  last->next = free_list_;
  free_list_ = first;
}

size_t Face_Pool::block_count() const {
  std::lock_guard<std::mutex> held(lock_);
  return blocks_.size();
}

Face_Pool& face_pool() {
  // Never destroyed: meshes of models still alive at exit return their faces to it.
  static Face_Pool* pool = new Face_Pool();
  return *pool;
}

namespace {

// A thread's own faces: refilled from the pool a batch at a time, and a batch given back when
// it holds twice that many, so a thread that only frees does not hoard. All of it goes back
// when the thread ends.
class Thread_Face_Cache {
 public:
  static constexpr size_t batch = 64;

  ~Thread_Face_Cache() { face_pool().give_back(first_); }

  Face* take() {
    if (first_ == nullptr) first_ = face_pool().take_batch(batch, count_);
    Face* face = first_;
    first_ = face->next;
    --count_;
    return face;
  }

  void keep(Face* face) {
    face->next = first_;
    first_ = face;
    if (++count_ < 2 * batch) return;
    // The most recently freed batch stays; the older ones go back.
    Face* last_kept = first_;
    for (size_t i = 1; i < batch; ++i) last_kept = last_kept->next;
    Face* rest = last_kept->next;
    last_kept->next = nullptr;
    count_ = batch;
    face_pool().give_back(rest);
  }

 private:
  Face* first_ = nullptr;
  size_t count_ = 0;
};

thread_local Thread_Face_Cache thread_faces;

}  // namespace

Face* new_face() { return new (thread_faces.take()) Face(); }

void free_face(Face* face) {
  if (face != nullptr) thread_faces.keep(face);
}

}  // namespace OpenGL
