#pragma once
// Slots of one size for objects made and deleted by the million (model tree nodes): no heap
// header per object, slots cut from large blocks and reused last-freed-first, behind one lock.
// When the last slot in use comes back the blocks are returned to the system, so a closed model
// leaves nothing behind; while another model stays, release_free_blocks gives back the blocks
// that no longer hold a slot in use.
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

class Fixed_Size_Pool {
 public:
  // Slots of at least `slot_size` bytes (rounded up to a multiple of 8), `slots_per_block` to
  // a block (at least 1).
  Fixed_Size_Pool(std::size_t slot_size, std::size_t slots_per_block);
  ~Fixed_Size_Pool();
  Fixed_Size_Pool(const Fixed_Size_Pool&) = delete;
  Fixed_Size_Pool& operator=(const Fixed_Size_Pool&) = delete;

  // An uninitialised slot, aligned to 8. Ends the program when memory runs out.
  void* allocate();
  // Appends `n` uninitialised slots to `out` under one taking of the lock (threads that make
  // many objects side by side keep a few for themselves).
  void allocate_many(std::size_t n, std::vector<void*>& out);
  // Takes back a slot of this pool; null is ignored.
  void release(void* slot);
  // Takes back every slot of `slots` under one taking of the lock.
  void release_many(const std::vector<void*>& slots);

  // Gives back every block none of whose slots is in use and drops its slots from the free
  // list. Walks the whole free list: meant for after a model
  // was let go, not for every release. Returns the blocks given back.
  std::size_t release_free_blocks();

  // While on, the slots free now are kept out of use (new slots come from new blocks) and those
  // freed meanwhile are used; turned off, the slots kept out are used again once the free list
  // runs dry. Calls nest: the last `off` ends it, and each `on` sets aside what is free then. A model loaded beside another so keeps to blocks of its own instead of filling the
  // gaps of the other, whose blocks can then all go back when it is let go.
  void set_aside_free_slots(bool on);

  std::size_t slot_size() const { return slot_size_; }
  std::size_t slots_in_use() const;
  std::size_t block_count() const;

 private:
  struct Free_Slot {
    Free_Slot* next;
  };
  void free_blocks();
  void* allocate_locked();

  const std::size_t slot_size_;
  const std::size_t slots_per_block_;
  mutable std::mutex lock_;
  std::vector<std::byte*> blocks_;
  std::size_t next_unused_ = 0;  // index into the last block
  std::size_t in_use_ = 0;
  Free_Slot* free_list_ = nullptr;
  std::vector<Free_Slot*> set_aside_;  // free lists kept out of use, the last one used first
  // Blocks whose cutting stopped when free slots were set aside, with their next unused index:
  // cut on once no slot is set aside any more, before a new block is taken.
  std::vector<std::pair<std::byte*, std::size_t>> parked_;
  int setting_aside_ = 0;  // ons not yet ended
};
