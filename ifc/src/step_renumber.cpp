// Renumbering map: 64 buckets by the low six bits of the file id, each an open-addressing table
// under its own lock, and one atomic counter. A new id is taken from the counter inside the
// bucket's lock, so every file id gets exactly one id and the ids stay dense.
#include "ifc/step_renumber.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

constexpr int bucket_count = 64;
constexpr uint32_t free_key = 0xFFFFFFFFu;

struct Pair {
  uint32_t file_id;
  uint32_t new_id;
};

struct Bucket {
  std::mutex lock;
  std::vector<Pair> slots;  // power-of-two size, or empty
  uint32_t used = 0;
  int shift = 32;

  void grow() {
    size_t size = slots.empty() ? 1024 : slots.size() * 2;
    std::vector<Pair> old(size, Pair{free_key, 0});
    old.swap(slots);
    shift = 32;
    for (size_t s = size; s > 1; s >>= 1) --shift;
    for (const Pair& p : old)
      if (p.file_id != free_key) slots[find(p.file_id)] = p;
  }

  // Slot of the file id, or of the free slot where it belongs.
  size_t find(uint32_t file_id) const {
    size_t mask = slots.size() - 1;
    size_t k = static_cast<uint32_t>((file_id >> 6) * 0x9E3779B1u) >> shift;
    while (slots[k].file_id != free_key && slots[k].file_id != file_id) k = (k + 1) & mask;
    return k;
  }
};

struct Renumber_State {
  Bucket buckets[bucket_count];
  std::atomic<uint32_t> counter{0};
};

Renumber_State& state() {
  static Renumber_State s;
  return s;
}

void empty_buckets() {
  for (Bucket& b : state().buckets) {
    std::lock_guard<std::mutex> guard(b.lock);
    std::vector<Pair>().swap(b.slots);
    b.used = 0;
    b.shift = 32;
  }
}

}  // namespace

void step_id_renumber_init() {
  empty_buckets();
  state().counter.store(0);
}

uint32_t step_id_renumber(uint32_t file_id) {
  if (file_id == free_key) return 0;  // the parser never passes ids past the 31-bit range
  Renumber_State& s = state();
  Bucket& b = s.buckets[file_id & (bucket_count - 1)];
  std::lock_guard<std::mutex> guard(b.lock);
  if ((b.used + 1) * 4 > b.slots.size() * 3) b.grow();
  size_t k = b.find(file_id);
  if (b.slots[k].file_id == file_id) return b.slots[k].new_id;
  uint32_t id = s.counter.fetch_add(1) + 1;
  b.slots[k] = Pair{file_id, id};
  ++b.used;
  return id;
}

void step_id_renumber_start(uint32_t n) { state().counter.store(n == 0 ? 0 : n - 1); }

uint32_t step_id_new() { return state().counter.fetch_add(1) + 1; }

void step_id_renumber_free() { empty_buckets(); }
