#pragma once
// Stand-in for the pointer vector of the containers branch (removed on merge).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

template <class T>
struct Dptr_vct {
  T* items = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint32_t grow_step = 1;

  Dptr_vct() = default;
  explicit Dptr_vct(uint32_t step) { init(step); }
  Dptr_vct(const Dptr_vct&) = delete;
  Dptr_vct& operator=(const Dptr_vct&) = delete;
  ~Dptr_vct() { clear(); }

  void init(uint32_t step) {
    items = nullptr;
    count = capacity = 0;
    grow_step = step ? step : 1;
  }
  void grow(uint32_t n) {
    uint32_t cap = capacity + n;
    if (cap == 0) return;
    void* p = std::realloc(static_cast<void*>(items), sizeof(T) * cap);
    if (!p) throw std::bad_alloc();
    items = static_cast<T*>(p);
    std::memset(static_cast<void*>(items + capacity), 0, sizeof(T) * n);
    capacity = cap;
  }
  uint32_t add(const T& item) {
    if (count >= capacity) grow(count ? 2 * count : grow_step);
    items[count] = item;
    return ++count;
  }
  T* at(uint32_t i) { return items + i; }
  const T* at(uint32_t i) const { return items + i; }
  void clear() {
    std::free(static_cast<void*>(items));
    items = nullptr;
    count = capacity = 0;
  }
};
