#pragma once
// Growable array of pointers or small plain records, stored inline and reallocated in place.
//
// Appending to a full vector of c items grows it to 3c (an empty one to the grow step); new slots
// are zero-filled, so indexed insertion beyond the count leaves zero items in the gap. There are
// no bounds checks: callers keep indexes below the count. The vector owns its array, never what
// pointer items point to. A vector that cannot grow ends the program (fatal_out_of_memory).

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/binary_search.h"
#include "foundation/bounded_sort.h"
#include "foundation/memory_guard.h"

template <class T>
class Dptr_vct {
  static_assert(std::is_trivially_copyable_v<T>,
                "Dptr_vct moves its items with realloc and memmove");

 public:
  // Receives the addresses of two items; negative, zero or positive like strcmp.
  using Compare = int (*)(const T* a, const T* b);

  explicit Dptr_vct(std::uint32_t grow_step = 1) { init(grow_step); }
  Dptr_vct(const Dptr_vct&) = delete;
  Dptr_vct& operator=(const Dptr_vct&) = delete;
  Dptr_vct(Dptr_vct&& other) noexcept { take(other); }
  Dptr_vct& operator=(Dptr_vct&& other) noexcept {
    if (this != &other) {
      clear();
      take(other);
    }
    return *this;
  }
  ~Dptr_vct() { clear(); }

  // Empty, no array (an existing array is freed); a grow step of 0 is stored as 1.
  void init(std::uint32_t grow_step) {
    clear();
    grow_step_ = grow_step == 0 ? 1 : grow_step;
    compare_ = nullptr;
  }

  // Appends a copy of the item; returns the new count.
  std::uint32_t add(const T& item) {
    if (count_ >= capacity_) {
      if (count_ > std::numeric_limits<std::uint32_t>::max() / 2) fatal_out_of_memory();
      grow(count_ == 0 ? grow_step_ : 2 * count_);
    }
    std::memcpy(static_cast<void*>(items_ + count_), &item, sizeof(T));
    return ++count_;
  }

  // Capacity += n; the n new slots are zero-filled.
  void grow(std::uint32_t n) {
    const std::uint64_t wanted = std::uint64_t{capacity_} + n;
    if (wanted > std::numeric_limits<std::uint32_t>::max()) fatal_out_of_memory();
    if (wanted == 0) return;
    if (items_ == nullptr) {
      // A first large array comes as zero pages from the system: slots never written (ids of a
      // table that no object has) then cost no memory.
      void* fresh = std::calloc(static_cast<std::size_t>(wanted), sizeof(T));
      if (fresh == nullptr) fatal_out_of_memory();
      items_ = static_cast<T*>(fresh);
      capacity_ = static_cast<std::uint32_t>(wanted);
      return;
    }
    void* p =
        std::realloc(static_cast<void*>(items_), static_cast<std::size_t>(wanted) * sizeof(T));
    if (p == nullptr) fatal_out_of_memory();
    items_ = static_cast<T*>(p);
    std::memset(static_cast<void*>(items_ + capacity_), 0, std::size_t{n} * sizeof(T));
    capacity_ = static_cast<std::uint32_t>(wanted);
  }

  T* at(std::uint32_t i) { return items_ + i; }
  const T* at(std::uint32_t i) const { return items_ + i; }
  T& operator[](std::uint32_t i) { return items_[i]; }
  const T& operator[](std::uint32_t i) const { return items_[i]; }

  // Stores the order (for insert_sorted) and sorts the items by it; not stable. An order that
  // is not consistent keeps every item once, in no particular order.
  void sort(Compare order) {
    compare_ = order;
    if (order == nullptr || count_ < 2) return;
    bounded_sort(items_, count_, [order](const T& a, const T& b) { return order(&a, &b) < 0; });
  }

  // Makes room at i and returns the slot's address: items from i up move one place and the
  // count grows by one; at or beyond the count the count becomes i + 1 (the gap stays zero).
  T* insert_at(std::uint32_t i) {
    if (capacity_ <= count_ || capacity_ <= i) {
      if (std::uint64_t{i} + 1 < capacity_) {
        grow(grow_step_);
      } else {
        grow(std::max<std::uint32_t>(grow_step_,
                                     static_cast<std::uint32_t>(std::uint64_t{i} + 1 - capacity_)));
      }
    }
    if (i < count_) {
      std::memmove(static_cast<void*>(items_ + i + 1), static_cast<const void*>(items_ + i),
                   std::size_t{count_ - i} * sizeof(T));
      std::memset(static_cast<void*>(items_ + i), 0, sizeof(T));
      ++count_;
    } else {
      count_ = i + 1;
    }
    return items_ + i;
  }

  // Inserts the item where the stored compare puts it; an equal item present: nothing, false.
  bool insert_sorted(const T& item) {
    assert(compare_ != nullptr && "insert_sorted needs a compare set by sort");
    void* where = nullptr;
    Compare order = compare_;
    auto adapter = [order](const void* key, const void* probe) {
      return order(static_cast<const T*>(key), static_cast<const T*>(probe));
    };
    if (binary_search_insert(&item, items_, count_, sizeof(T), &where, adapter) != nullptr) {
      return false;
    }
    const auto index =
        static_cast<std::uint32_t>(items_ == nullptr ? 0 : static_cast<T*>(where) - items_);
    std::memcpy(static_cast<void*>(insert_at(index)), &item, sizeof(T));
    return true;
  }

  // Capacity of at least n items, the count unchanged: a list whose length is known up front is
  // filled without the slack of repeated growth.
  void reserve(std::uint32_t n) {
    if (n > capacity_) grow(n - capacity_);
  }

  // Sets the count, keeping the array: dropped slots are zeroed (so later gaps stay zero), new
  // ones are zero slots, and the array grows when n exceeds the capacity.
  void set_count(std::uint32_t n) {
    if (n < count_) {
      std::memset(static_cast<void*>(items_ + n), 0, std::size_t{count_ - n} * sizeof(T));
    } else if (n > capacity_) {
      grow(n - capacity_);
    }
    count_ = n;
  }

  // Frees the array; the grow step stays.
  void clear() {
    std::free(static_cast<void*>(items_));
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }

  std::uint32_t count() const { return count_; }
  std::uint32_t capacity() const { return capacity_; }
  std::uint32_t grow_step() const { return grow_step_; }
  Compare compare() const { return compare_; }
  T* items() { return items_; }
  const T* items() const { return items_; }
  T* begin() { return items_; }
  T* end() { return items_ + count_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  void take(Dptr_vct& other) {
    items_ = std::exchange(other.items_, nullptr);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    grow_step_ = other.grow_step_;
    compare_ = other.compare_;
  }

  T* items_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t grow_step_ = 1;
  Compare compare_ = nullptr;
};
