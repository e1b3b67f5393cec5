#include "mesh/face_pool.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/huge_blocks.h"

namespace OpenGL {

const size_t Face_Pool::blocks_per_slab = huge_page_size / sizeof(Face_Pool::Block);

Face_Pool::~Face_Pool() {
  for (void* slab : slabs_) huge_block_unmap(slab, huge_page_size);
}

// Faces are made in place and their slots reused without a destructor call, and blocks are
// freed as raw storage.
static_assert(std::is_trivially_destructible_v<Face>, "pool faces are never destroyed");
static_assert(sizeof(Face) * Face_Pool::faces_per_block <= huge_page_size,
              "a block fits into one slab");

bool Face_Pool::start_block(void*& spare) {
  if (next_unused_ < faces_per_block) return true;
  if (slab_blocks_left_ == 0 && setting_aside_ == 0 && !parked_.empty()) {
    const Parked p = parked_.back();
    parked_.pop_back();
    std::erase(slabs_, p.slab);
    slabs_.push_back(p.slab);
    slab_next_ = p.slab_next;
    slab_blocks_left_ = p.slab_blocks_left;
    if (p.block != nullptr) {
      std::erase(blocks_, p.block);
      blocks_.push_back(p.block);
      next_unused_ = p.next_unused;
      if (next_unused_ < faces_per_block) return true;
    }
  }
  if (slab_blocks_left_ == 0) {
    if (spare == nullptr) return false;
    slabs_.push_back(spare);
    slab_next_ = static_cast<Block*>(spare);
    slab_blocks_left_ = blocks_per_slab;
    spare = nullptr;
  }
  blocks_.push_back(slab_next_++);
  --slab_blocks_left_;
  next_unused_ = 0;
  return true;
}

Face* Face_Pool::take_fresh(size_t count, size_t& taken) {
  void* spare = nullptr;
  Face* first = nullptr;
  for (;;) {
    {
      std::lock_guard<std::mutex> held(lock_);
      if (start_block(spare)) {
        taken = std::min(count, faces_per_block - next_unused_);
        first = blocks_.back()->slot(next_unused_);
        next_unused_ += taken;
      }
    }
    if (first != nullptr) break;
    // Every slab is used up: a new one, mapped and faulted in while the others go on.
    spare = huge_block_map(huge_page_size);
    prefault_for_write(spare, huge_page_size);
  }
  // Another thread mapped a slab meanwhile; this one was not needed.
  huge_block_unmap(spare, huge_page_size);
  // Only the links: the faces are made when they are handed out (alloc, new_face).
  for (size_t i = 0; i + 1 < taken; ++i) first[i].next = first + i + 1;
  first[taken - 1].next = nullptr;
  return first;
}

void Face_Pool::set_aside_free_faces(bool on) {
  std::lock_guard<std::mutex> held(lock_);
  if (!on) {
    if (setting_aside_ > 0) --setting_aside_;
    return;
  }
  ++setting_aside_;
  // The rest of the slab being cut is set aside too: new faces start a slab of their own.
  const bool block_left = !blocks_.empty() && next_unused_ < faces_per_block;
  if (block_left || slab_blocks_left_ > 0) {
    parked_.push_back(Parked{slabs_.back(), slab_next_, slab_blocks_left_,
                             block_left ? blocks_.back() : nullptr, next_unused_});
    slab_next_ = nullptr;
    slab_blocks_left_ = 0;
    next_unused_ = faces_per_block;
  }
  if (free_list_ != nullptr) set_aside_lists_.push_back(free_list_);
  free_list_ = nullptr;
  set_aside_chains_.insert(set_aside_chains_.end(), chains_.begin(), chains_.end());
  chains_.clear();
}

void Face_Pool::take_back_set_aside() {
  if (setting_aside_ > 0) return;
  if (!set_aside_lists_.empty()) {
    free_list_ = set_aside_lists_.back();
    set_aside_lists_.pop_back();
  } else {
    chains_.swap(set_aside_chains_);
  }
}

Face* Face_Pool::alloc() {
  Face* face = nullptr;
  {
    std::lock_guard<std::mutex> held(lock_);
    if (free_list_ == nullptr && chains_.empty()) take_back_set_aside();
    if (free_list_ != nullptr) {
      face = free_list_;
      free_list_ = face->next;
    } else if (!chains_.empty()) {
      Chain& chain = chains_.back();
      face = chain.first;
      chain.first = face->next;
      if (--chain.count == 0) chains_.pop_back();
    }
  }
  if (face == nullptr) {
    size_t taken = 0;
    face = take_fresh(1, taken);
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
  if (count == 0) count = 1;
  {
    std::lock_guard<std::mutex> held(lock_);
    if (free_list_ == nullptr && chains_.empty()) take_back_set_aside();
    if (!chains_.empty()) {
      const Chain chain = chains_.back();
      chains_.pop_back();
      taken = chain.count;
      return chain.first;
    }
    // Single faces are few (only Face_Pool::free makes them): walking them here is short.
    if (free_list_ != nullptr) {
      Face* first = free_list_;
      Face* last = first;
      taken = 1;
      while (taken < count && last->next != nullptr) {
        last = last->next;
        ++taken;
      }
      free_list_ = last->next;
      last->next = nullptr;
      return first;
    }
  }
  return take_fresh(count, taken);
}

void Face_Pool::give_back(Face* first) {
  if (first == nullptr) return;
  size_t count = 1;
  for (Face* f = first; f->next != nullptr; f = f->next) ++count;
  std::lock_guard<std::mutex> held(lock_);
  chains_.push_back(Chain{first, count});
}

size_t Face_Pool::block_count() const {
  std::lock_guard<std::mutex> held(lock_);
  return blocks_.size();
}

size_t Face_Pool::slab_count() const {
  std::lock_guard<std::mutex> held(lock_);
  return slabs_.size();
}

size_t Face_Pool::release_free_slabs() {
  std::lock_guard<std::mutex> held(lock_);
  if (slabs_.empty()) return 0;
  void* const last = slabs_.back();
  std::vector<std::byte*> sorted;
  sorted.reserve(slabs_.size());
  for (void* slab : slabs_) sorted.push_back(static_cast<std::byte*>(slab));
  std::sort(sorted.begin(), sorted.end(), std::less<std::byte*>());
  const auto slab_of = [&](const void* p) {
    const auto* at = static_cast<const std::byte*>(p);
    auto after = std::upper_bound(sorted.begin(), sorted.end(), at, std::less<const std::byte*>());
    return size_t(after - sorted.begin() - 1);
  };
  // Free: the faces on the free lists and in the chains, and those of the last and the parked
  // slabs not yet cut (their blocks not started, and the rest of their last block).
  std::vector<size_t> free_faces(sorted.size(), 0);
  const auto count_chain = [&](const Face* first) {
    for (const Face* f = first; f != nullptr; f = f->next) ++free_faces[slab_of(f)];
  };
  count_chain(free_list_);
  for (const Chain& chain : chains_) count_chain(chain.first);
  for (const Face* list : set_aside_lists_) count_chain(list);
  for (const Chain& chain : set_aside_chains_) count_chain(chain.first);
  const size_t last_index = slab_of(last);
  free_faces[last_index] += slab_blocks_left_ * faces_per_block;
  if (!blocks_.empty()) free_faces[last_index] += faces_per_block - next_unused_;
  for (const Parked& p : parked_) {
    const size_t i = slab_of(p.slab);
    free_faces[i] += p.slab_blocks_left * faces_per_block;
    if (p.block != nullptr) free_faces[i] += faces_per_block - p.next_unused;
  }
  const size_t faces_per_slab = blocks_per_slab * faces_per_block;
  std::vector<bool> unused(sorted.size(), false);
  size_t released = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    unused[i] = free_faces[i] == faces_per_slab;
    released += unused[i];
  }
  if (released == 0) return 0;
  const auto kept = [&](const void* p) { return !unused[slab_of(p)]; };
  // Each list without the faces of the slabs given back, in its order; returns its new length.
  const auto filtered = [&](Face*& first) {
    size_t count = 0;
    Face** tail = &first;
    for (Face* f = first; f != nullptr;) {
      Face* next = f->next;
      if (kept(f)) {
        *tail = f;
        tail = &f->next;
        ++count;
      }
      f = next;
    }
    *tail = nullptr;
    return count;
  };
  filtered(free_list_);
  for (Face*& list : set_aside_lists_) filtered(list);
  std::erase(set_aside_lists_, nullptr);
  const auto filtered_chains = [&](std::vector<Chain>& all) {
    std::vector<Chain> left;
    for (Chain chain : all) {
      chain.count = filtered(chain.first);
      if (chain.count != 0) left.push_back(chain);
    }
    all = std::move(left);
  };
  filtered_chains(chains_);
  filtered_chains(set_aside_chains_);
  std::erase_if(blocks_, [&](const Block* block) { return !kept(block); });
  // When the slab blocks are cut from goes, the next face not taken from the lists starts a
  // new slab.
  if (unused[last_index]) {
    slab_next_ = nullptr;
    slab_blocks_left_ = 0;
    next_unused_ = faces_per_block;
  }
  std::erase_if(parked_, [&](const Parked& p) { return unused[slab_of(p.slab)]; });
  slabs_.clear();
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (unused[i]) huge_block_unmap(sorted[i], huge_page_size);
    else if (sorted[i] != last) slabs_.push_back(sorted[i]);
  }
  if (!unused[last_index]) slabs_.push_back(last);
  return released;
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

  void give_back_all() {
    face_pool().give_back(first_);
    first_ = nullptr;
    count_ = 0;
  }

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

void give_back_thread_faces() { thread_faces.give_back_all(); }

void free_face(Face* face) {
  if (face != nullptr) thread_faces.keep(face);
}

}  // namespace OpenGL
