#include "foundation/fixed_size_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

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

void Fixed_Size_Pool::set_aside_free_slots(bool on) {
  std::lock_guard<std::mutex> held(lock_);
  if (!on) {
    if (setting_aside_ > 0) --setting_aside_;
    return;
  }
  ++setting_aside_;
  if (free_list_ != nullptr) {
    set_aside_.push_back(free_list_);
    free_list_ = nullptr;
  }
  // The rest of the block being cut is set aside too: new slots start a block of their own.
  if (!blocks_.empty() && next_unused_ < slots_per_block_) {
    parked_.emplace_back(blocks_.back(), next_unused_);
    next_unused_ = slots_per_block_;
  }
}

void* Fixed_Size_Pool::allocate_locked() {
  ++in_use_;
  if (free_list_ == nullptr && setting_aside_ == 0 && !set_aside_.empty()) {
    free_list_ = set_aside_.back();
    set_aside_.pop_back();
  }
  if (free_list_ != nullptr) {
    Free_Slot* slot = free_list_;
    free_list_ = slot->next;
    return slot;
  }
  if ((blocks_.empty() || next_unused_ == slots_per_block_) && setting_aside_ == 0 &&
      !parked_.empty()) {
    const auto [block, next] = parked_.back();
    parked_.pop_back();
    std::erase(blocks_, block);
    blocks_.push_back(block);
    next_unused_ = next;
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

std::size_t Fixed_Size_Pool::release_free_blocks() {
  std::lock_guard<std::mutex> held(lock_);
  if (in_use_ == 0) {
    const std::size_t count = blocks_.size();
    free_blocks();
    return count;
  }
  if (blocks_.empty()) return 0;
  const std::size_t block_size = slot_size_ * slots_per_block_;
  std::byte* const last = blocks_.back();
  std::vector<std::byte*> sorted(blocks_);
  std::sort(sorted.begin(), sorted.end(), std::less<std::byte*>());
  // The block of a free slot.
  const auto block_of = [&](const Free_Slot* slot) {
    const auto* at = reinterpret_cast<const std::byte*>(slot);
    auto after = std::upper_bound(sorted.begin(), sorted.end(), at, std::less<const std::byte*>());
    return std::size_t(after - sorted.begin() - 1);
  };
  // Free: the slots on the free lists, and those of the last and the parked blocks not yet cut.
  std::vector<std::size_t> free_slots(sorted.size(), 0);
  const auto count_list = [&](const Free_Slot* first) {
    for (const Free_Slot* slot = first; slot != nullptr; slot = slot->next) ++free_slots[block_of(slot)];
  };
  count_list(free_list_);
  for (const Free_Slot* list : set_aside_) count_list(list);
  const std::size_t last_index = std::size_t(
      std::lower_bound(sorted.begin(), sorted.end(), last, std::less<std::byte*>()) - sorted.begin());
  free_slots[last_index] += slots_per_block_ - next_unused_;
  for (const auto& [block, next] : parked_) {
    const std::size_t i = std::size_t(
        std::lower_bound(sorted.begin(), sorted.end(), block, std::less<std::byte*>()) - sorted.begin());
    free_slots[i] += slots_per_block_ - next;
  }
  std::vector<bool> unused(sorted.size(), false);
  std::size_t released = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    unused[i] = free_slots[i] == slots_per_block_;
    released += unused[i];
  }
  if (released == 0) return 0;
  // Each free list without the slots of the blocks given back, in its order.
  const auto filtered = [&](Free_Slot* first) {
    Free_Slot* kept = nullptr;
    Free_Slot** tail = &kept;
    for (Free_Slot* slot = first; slot != nullptr;) {
      Free_Slot* next = slot->next;
      if (!unused[block_of(slot)]) {
        *tail = slot;
        tail = &slot->next;
      }
      slot = next;
    }
    *tail = nullptr;
    return kept;
  };
  free_list_ = filtered(free_list_);
  for (Free_Slot*& list : set_aside_) list = filtered(list);
  std::erase(set_aside_, nullptr);
  // The block slots are cut from stays the last one; when it goes, the next slot not taken from
  // the free list starts a new block.
  if (unused[last_index]) next_unused_ = slots_per_block_;
  std::erase_if(parked_, [&](const std::pair<std::byte*, std::size_t>& parked) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), parked.first, std::less<std::byte*>());
    return unused[std::size_t(at - sorted.begin())];
  });
  blocks_.clear();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (!unused[i]) {
      if (sorted[i] != last) blocks_.push_back(sorted[i]);
    } else if (huge_blocks_for(block_size)) {
      huge_block_unmap(sorted[i], block_size);
    } else {
      std::free(sorted[i]);
    }
  }
  if (!unused[last_index]) blocks_.push_back(last);
  return released;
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
  set_aside_.clear();
  parked_.clear();
}
