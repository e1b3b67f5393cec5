// Renumbering map. Files number their records densely, so most file ids live in pages of a flat
// table indexed by the id itself: a lookup is two reads and no lock. Pages are made while the ids
// seen so far fill them well enough; an id whose page was refused (a sparse, possibly crafted
// numbering) goes to 64 hash buckets by its low six bits instead. New ids are taken from one atomic
// counter inside the lock of the id's stripe, so each file id gets exactly one id and ids stay
// dense.
#include "ifc/step_renumber.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "foundation/memory_guard.h"

namespace {

constexpr int stripe_count = 64;
constexpr uint32_t free_key = 0xFFFFFFFFu;
constexpr int page_bits = 16;
constexpr uint32_t page_size = 1u << page_bits;
constexpr uint32_t directory_size = 1u << (31 - page_bits);  // file ids are below 2^31
constexpr uint32_t free_pages = 16;                          // pages allowed before any id is known
constexpr uint32_t ids_per_extra_page = 16384;  // then one more page per this many distinct ids

using Page = std::atomic<uint32_t>;  // page_size new ids; 0: not given yet
Page* const refused_page = reinterpret_cast<Page*>(1);

struct Pair {
  uint32_t file_id;
  uint32_t new_id;
};

// Open-addressing table of the ids whose page was refused.
struct Bucket {
  std::vector<Pair> slots;  // power-of-two size, or empty
  uint32_t used = 0;
  int bits = 0;

  void grow() {
    size_t size = slots.empty() ? 64 : slots.size() * 2;
    std::vector<Pair> old(size, Pair{free_key, 0});
    old.swap(slots);
    bits = 0;
    for (size_t s = size; s > 1; s >>= 1) ++bits;
    for (const Pair& p : old)
      if (p.file_id != free_key) slots[find(p.file_id)] = p;
  }

  size_t find(uint32_t file_id) const {
    size_t mask = slots.size() - 1;
    size_t k = static_cast<uint32_t>((file_id >> 6) * 0x9E3779B1u) >> (32 - bits);
    while (slots[k].file_id != free_key && slots[k].file_id != file_id) k = (k + 1) & mask;
    return k;
  }

  uint32_t lookup_or_insert(uint32_t file_id, std::atomic<uint32_t>& counter) {
    if ((used + 1) * 4 > slots.size() * 3) grow();
    size_t k = find(file_id);
    if (slots[k].file_id == file_id) return slots[k].new_id;
    uint32_t id = counter.fetch_add(1) + 1;
    slots[k] = Pair{file_id, id};
    ++used;
    return id;
  }
};

struct Renumber_State {
  std::atomic<Page*> directory[directory_size] = {};
  std::mutex page_lock;
  uint32_t pages = 0;
  std::mutex stripe_locks[stripe_count];
  Bucket buckets[stripe_count];
  std::atomic<uint32_t> counter{0};
};

Renumber_State& renumber_state() {
  static Renumber_State* s = new Renumber_State;  // large; lives for the whole program
  return *s;
}

// The page of a file id, made when the budget allows; refused_page when it may not exist.
Page* page_of(Renumber_State& s, uint32_t file_id) {
  std::atomic<Page*>& slot = s.directory[file_id >> page_bits];
  Page* page = slot.load(std::memory_order_acquire);
  if (page != nullptr) return page;
  std::lock_guard<std::mutex> guard(s.page_lock);
  page = slot.load(std::memory_order_acquire);
  if (page != nullptr) return page;
  if (s.pages >= free_pages + s.counter.load() / ids_per_extra_page) {
    page = refused_page;  // for good: ids of this page may already sit in the buckets
  } else {
    page = static_cast<Page*>(std::calloc(page_size, sizeof(Page)));
    if (page == nullptr) fatal_out_of_memory();
    ++s.pages;
  }
  slot.store(page, std::memory_order_release);
  return page;
}

void release_all(Renumber_State& s) {
  for (auto& slot : s.directory) {
    Page* page = slot.load(std::memory_order_relaxed);
    if (page != nullptr && page != refused_page) std::free(page);
    slot.store(nullptr, std::memory_order_relaxed);
  }
  s.pages = 0;
  for (Bucket& b : s.buckets) {
    std::vector<Pair>().swap(b.slots);
    b.used = 0;
    b.bits = 0;
  }
}

}  // namespace

void step_id_renumber_init() {
  release_all(renumber_state());
  renumber_state().counter.store(0);
}

uint32_t step_id_renumber(uint32_t file_id) {
  if (file_id >= 0x80000000u) return 0;  // the parser never passes ids past the 31-bit range
  Renumber_State& s = renumber_state();
  Page* page = page_of(s, file_id);
  if (page != refused_page) {
    Page& entry = page[file_id & (page_size - 1)];
    uint32_t id = entry.load(std::memory_order_acquire);
    if (id != 0) return id;
    std::lock_guard<std::mutex> guard(s.stripe_locks[file_id & (stripe_count - 1)]);
    id = entry.load(std::memory_order_relaxed);
    if (id == 0) {
      id = s.counter.fetch_add(1) + 1;
      entry.store(id, std::memory_order_release);
    }
    return id;
  }
  std::lock_guard<std::mutex> guard(s.stripe_locks[file_id & (stripe_count - 1)]);
  return s.buckets[file_id & (stripe_count - 1)].lookup_or_insert(file_id, s.counter);
}

void step_id_renumber_start(uint32_t n) { renumber_state().counter.store(n == 0 ? 0 : n - 1); }

uint32_t step_id_new() { return renumber_state().counter.fetch_add(1) + 1; }
uint32_t step_id_next() { return renumber_state().counter.load() + 1; }

void step_id_renumber_free() { release_all(renumber_state()); }
