// Block pool for records of one type: items are handed out one after another from blocks of a fixed
// number of items and are released all together. Not locked: one thread allocates at a time.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "foundation/huge_blocks.h"
#include "foundation/memory_guard.h"

namespace Ost {

template <class T>
class ObjectPool {
  static_assert(std::is_trivially_destructible_v<T>, "items are released without destruction");

 public:
  explicit ObjectPool(size_t items_per_block) : per_block_(items_per_block ? items_per_block : 1) {}
  ~ObjectPool() { clear(); }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Raw room for one item; the caller constructs it in place.
  void* allocate() {
    if (last_ == nullptr || next_ == last_->items() + per_block_) add_block();
    return next_++;
  }

  // The position of an item in the order of allocation, or npos for memory not from this pool.
  // Safe on another thread for items handed to it after their allocation: only the blocks up to
  // the item's own are looked at.
  static constexpr size_t npos = static_cast<size_t>(-1);
  size_t index_of(const T* item) const {
    size_t before = 0;
    for (const Block* b = first_; b != nullptr; b = b->next, before += per_block_) {
      const T* items = const_cast<Block*>(b)->items();
      if (item >= items && item < items + per_block_)
        return before + static_cast<size_t>(item - items);
    }
    return npos;
  }

  // Gives the system back the unused whole pages at the end of the last block when it is of huge
  // pages (huge_block_release_range); items are still handed out there.
  void release_unused_tail() {
    if (last_ == nullptr || !huge_blocks()) return;
    const char* end = reinterpret_cast<const char*>(last_) + block_bytes();
    huge_block_release_range(next_, static_cast<size_t>(end - reinterpret_cast<const char*>(next_)));
  }
  // Frees every block; the pool is then as new.
  void clear() {
    while (first_ != nullptr) {
      Block* next = first_->next;
      if (huge_blocks())
        huge_block_unmap(first_, block_bytes());
      else
        std::free(first_);
      first_ = next;
    }
    reset();
  }

  // Forgets the blocks without freeing them (used by clear after freeing).
  void reset() {
    first_ = last_ = nullptr;
    next_ = nullptr;
  }

 private:
  struct Block {
    Block* next;
    T* items() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + header_size()); }
  };
  static constexpr size_t header_size() {
    return (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);
  }

  size_t block_bytes() const { return header_size() + per_block_ * sizeof(T); }
  // Blocks of a huge page or more are mapped as huge-page blocks: filling them faults far less.
  bool huge_blocks() const { return block_bytes() >= huge_page_size; }

  void add_block() {
    Block* b;
    if (huge_blocks()) {
      b = static_cast<Block*>(huge_block_map(block_bytes()));
    } else {
      b = static_cast<Block*>(std::malloc(block_bytes()));
      if (b == nullptr) fatal_out_of_memory();
    }
    b->next = nullptr;
    if (last_ != nullptr)
      last_->next = b;
    else
      first_ = b;
    last_ = b;
    next_ = b->items();
  }

  size_t per_block_;
  Block* first_ = nullptr;
  Block* last_ = nullptr;
  T* next_ = nullptr;
};

}  // namespace Ost
