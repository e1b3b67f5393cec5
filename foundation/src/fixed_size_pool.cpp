#include "foundation/fixed_size_pool.h"

#include <cstdlib>

#include "foundation/huge_blocks.h"
#include "foundation/memory_guard.h"

namespace {
constexpr std::size_t slot_alignment = 8;

std::size_t rounded_slot_size(std::size_t n) {
  if (n < sizeof(void*)) n = sizeof(void*);
  return (n + slot_alignment - 1) / slot_alignment * slot_alignment;
}

// Blocks of a huge page or more are huge-page blocks: a first write, or a write after the process
// forked (any fork marks every private page copy-on-write), then costs one fault per 2 MiB instead
// of one per 4 KiB, which for a model tree of millions of nodes is the difference between a
// moment and seconds.
bool huge_blocks_for(std::size_t block_bytes) { return block_bytes >= huge_page_size; }
}  // namespace

Fixed_Size_Pool::Fixed_Size_Pool(std::size_t slot_size, std::size_t slots_per_block)
    : slot_size_(rounded_slot_size(slot_size)),
      slots_per_block_(slots_per_block == 0 ? 1 : slots_per_block) {}

Fixed_Size_Pool::~Fixed_Size_Pool() { free_blocks(); }

void* Fixed_Size_Pool::allocate() {
  std::lock_guard<std::mutex> held(lock_);
  return allocate_locked();
}

void Fixed_Size_Pool::allocate_many(std::size_t n, std::vector<void*>& out) {
  std::lock_guard<std::mutex> held(lock_);
  for (std::size_t i = 0; i < n; ++i) out.push_back(allocate_locked());
}

void* Fixed_Size_Pool::allocate_locked() {
  ++in_use_;
  if (free_list_ != nullptr) {
    Free_Slot* slot = free_list_;
    free_list_ = slot->next;
    return slot;
  }
  if (blocks_.empty() || next_unused_ == slots_per_block_) {
    const std::size_t bytes = slot_size_ * slots_per_block_;
    auto* block = static_cast<std::byte*>(huge_blocks_for(bytes) ? huge_block_map(bytes)
                                                                 : std::malloc(bytes));
    if (block == nullptr) fatal_out_of_memory();
    blocks_.push_back(block);
    next_unused_ = 0;
  }
  return blocks_.back() + slot_size_ * next_unused_++;
}

void Fixed_Size_Pool::release(void* slot) {
  if (slot == nullptr) return;
  std::lock_guard<std::mutex> held(lock_);
  auto* freed = static_cast<Free_Slot*>(slot);
  freed->next = free_list_;
  free_list_ = freed;
  if (--in_use_ == 0) free_blocks();
}

void Fixed_Size_Pool::release_many(const std::vector<void*>& slots) {
  if (slots.empty()) return;
  std::lock_guard<std::mutex> held(lock_);
  for (void* slot : slots) {
    auto* freed = static_cast<Free_Slot*>(slot);
    freed->next = free_list_;
    free_list_ = freed;
  }
  in_use_ -= slots.size();
  if (in_use_ == 0) free_blocks();
}

std::size_t Fixed_Size_Pool::slots_in_use() const {
  std::lock_guard<std::mutex> held(lock_);
  return in_use_;
}

std::size_t Fixed_Size_Pool::block_count() const {
  std::lock_guard<std::mutex> held(lock_);
  return blocks_.size();
}

void Fixed_Size_Pool::free_blocks() {
  const std::size_t bytes = slot_size_ * slots_per_block_;
  for (std::byte* block : blocks_) {
    if (huge_blocks_for(bytes)) {
      huge_block_unmap(block, bytes);
    } else {
      std::free(block);
    }
  }
  blocks_.clear();
  blocks_.shrink_to_fit();
  next_unused_ = 0;
  free_list_ = nullptr;
}
