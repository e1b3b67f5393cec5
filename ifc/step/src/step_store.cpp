// The process-wide entity store, record pool and parameter arena, behind one state object.
#include "ifc/step_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "foundation/chunk_allocator.h"
#include "foundation/huge_blocks.h"
#include "foundation/memory_guard.h"
#include "ifc/ifc_strings.h"
#include "object_pool.h"

namespace {

static_assert(sizeof(Step_Entity) == 24 &&
                  step_records_per_block * sizeof(Step_Entity) + 8 == huge_page_size,
              "a record block fills one huge page");

// The reading thread writes the pool and its text pool at every record while the parser threads
// take the locks and the slots: each group has cache lines of its own, so that neither side's
// writes evict what the other reads.

struct Store_State {
  alignas(64) Ost::ObjectPool<Step_Entity> pool{step_records_per_block};
  Ifc_Strings reader_strings;
  alignas(64) Chunk_Allocator params{step_param_chunk_size,
                                     Chunk_Allocator::Chunk_Memory::huge_pages};
  std::vector<std::unique_ptr<Chunk_Allocator>> thread_params;  // under param_lock
  std::mutex param_lock;
  alignas(64) std::mutex store_lock;
  Step_Entity** slots = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint32_t grow_step = 1;
  // The file's numbers behind the new ids; set once the file is parsed.
  Step_File_Numbers numbers;
  std::vector<uint64_t> skipped_ids;
  std::unordered_map<uint32_t, int32_t> unknown_types;  // new id -> shown type id

  void free_slots() {
    if (slots != nullptr) munmap(slots, size_t{capacity} * sizeof(Step_Entity*));
    slots = nullptr;
    count = capacity = 0;
    numbers = Step_File_Numbers{};
    std::vector<uint64_t>().swap(skipped_ids);
    std::unordered_map<uint32_t, int32_t>().swap(unknown_types);
  }

  // The slot array is mapped straight from the system: its pages are zero and stay untouched
  // until a slot is set, so the large first allocation of a load costs nothing up front (heap
  // memory handed out again would have to be cleared in full).
  void grow_to(uint64_t needed) {
    uint64_t by = needed - capacity;
    if (by < grow_step) by = grow_step;
    uint64_t new_capacity = capacity + by;
    if (new_capacity > 0xFFFFFFFFu) new_capacity = 0xFFFFFFFFu;
    size_t new_bytes = static_cast<size_t>(new_capacity) * sizeof(Step_Entity*);
    void* grown;
    if (slots == nullptr) {
      grown = mmap(nullptr, new_bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    } else {
      grown = mremap(slots, size_t{capacity} * sizeof(Step_Entity*), new_bytes, MREMAP_MAYMOVE);
    }
    if (grown == MAP_FAILED) fatal_out_of_memory();
    // Huge pages where the slots are many: a large model sets millions of them.
    huge_pages_advise(grown, new_bytes);
    slots = static_cast<Step_Entity**>(grown);
    capacity = static_cast<uint32_t>(new_capacity);
  }
};

const Step_Param empty_param = {};

// True when `kept` was read after `other`; records that are not from the pool never are.
bool comes_later(const Ost::ObjectPool<Step_Entity>& pool, const Step_Entity* kept,
                 const Step_Entity* other) {
  const size_t a = pool.index_of(kept);
  const size_t b = pool.index_of(other);
  return a != pool.npos && b != pool.npos && a > b;
}

Store_State& state() {
  static Store_State s;
  return s;
}

}  // namespace

void step_entity_pool_init() { state(); }

void step_entity_pool_free() { release_step_entities(); }

Step_Entity* step_entity_alloc() { return new (state().pool.allocate()) Step_Entity{}; }

void step_store_reset(uint32_t grow_step) {
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  s.free_slots();
  s.grow_step = grow_step == 0 ? 1 : grow_step;
}

void step_store_set(uint32_t new_id, Step_Entity* record) {
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  if (new_id >= s.capacity) s.grow_to(uint64_t{new_id} + 1);
  if (new_id >= s.count) s.count = new_id + 1;
  s.slots[new_id] = record;
}

void step_store_set_all(Step_Entity* const* records, size_t count) {
  if (count == 0) return;
  uint32_t highest = 0;
  for (size_t k = 0; k < count; ++k)
    if (records[k]->new_id > highest) highest = records[k]->new_id;
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  if (highest >= s.capacity) s.grow_to(uint64_t{highest} + 1);
  if (highest >= s.count) s.count = highest + 1;
  for (size_t k = 0; k < count; ++k) {
    Step_Entity*& slot = s.slots[records[k]->new_id];
    // Two records of one id (a damaged file): the later one in the file is kept, whichever
    // parser thread comes first.
    if (slot != nullptr && slot != records[k] && comes_later(s.pool, slot, records[k])) continue;
    slot = records[k];
  }
}

uint32_t step_store_count() { return state().count; }

Step_Entity** step_store_slot(uint32_t i) { return state().slots + i; }

Step_Entity* step_store_get(uint32_t new_id) {
  const Store_State& s = state();
  return new_id < s.count ? s.slots[new_id] : nullptr;
}

void step_store_set_file_numbers(Step_File_Numbers numbers) {
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  s.numbers = std::move(numbers);
}

void step_store_set_skipped_ids(std::vector<uint64_t> file_ids) {
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  s.skipped_ids = std::move(file_ids);
}

void step_store_note_unknown_type(uint32_t new_id, int32_t shown_type_id) {
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  s.unknown_types[new_id] = shown_type_id;
}

int32_t step_record_shown_type(const Step_Entity* record) {
  if (record == nullptr) return 0;
  if (record->type_id != 0) return record->type_id;
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.store_lock);
  const auto found = s.unknown_types.find(record->new_id);
  return found != s.unknown_types.end() ? found->second : 0;
}

bool step_record_was_skipped(uint32_t new_id) {
  const Store_State& s = state();
  if (s.skipped_ids.empty() || step_store_get(new_id) != nullptr) return false;
  const uint64_t file_id = step_file_id_of(new_id, 0);
  return file_id != 0 && std::binary_search(s.skipped_ids.begin(), s.skipped_ids.end(), file_id);
}

uint64_t step_file_id_of(uint32_t new_id, uint32_t file_id) {
  const Step_File_Numbers& n = state().numbers;
  const uint64_t far = uint64_t{new_id} - n.far_base - 1;
  if (new_id > n.far_base && far < n.far_ids.size()) return n.far_ids[far];
  const uint32_t page = new_id >> step_file_page_bits;
  if (page < n.page_starts.size())
    return n.page_starts[page] + (new_id & ((uint32_t{1} << step_file_page_bits) - 1));
  return file_id;
}

uint64_t step_file_id(const Step_Entity& record) {
  return record.file_id != 0 ? record.file_id : step_file_id_of(record.new_id, 0);
}

Step_Param* step_param_alloc(uint32_t n) {
  if (n == 0) return nullptr;
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.param_lock);
  return static_cast<Step_Param*>(s.params.alloc(size_t{n} * sizeof(Step_Param)));
}

void step_entities_release_unused_memory() {
  Store_State& s = state();
  s.pool.release_unused_tail();
  std::lock_guard<std::mutex> guard(s.param_lock);
  s.params.release_unused_tail();
}

Chunk_Allocator* step_param_arena_new() {
  Store_State& s = state();
  std::lock_guard<std::mutex> guard(s.param_lock);
  s.thread_params.push_back(std::make_unique<Chunk_Allocator>(
      step_param_chunk_size, Chunk_Allocator::Chunk_Memory::huge_pages));
  return s.thread_params.back().get();
}

Step_Param* step_param_alloc(uint32_t n, Chunk_Allocator* arena) {
  if (arena == nullptr) return step_param_alloc(n);
  if (n == 0) return nullptr;
  return static_cast<Step_Param*>(arena->alloc(size_t{n} * sizeof(Step_Param)));
}

void release_step_entities() {
  Store_State& s = state();
  s.pool.clear();
  {
    std::lock_guard<std::mutex> guard(s.store_lock);
    s.free_slots();
  }
  {
    std::lock_guard<std::mutex> guard(s.param_lock);
    s.params.free_all();
    s.thread_params.clear();
  }
  s.reader_strings.clear();
}

Ifc_Strings& step_reader_strings() { return state().reader_strings; }

const Step_Param& step_empty_param() { return empty_param; }
