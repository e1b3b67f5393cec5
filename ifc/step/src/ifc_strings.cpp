// The text pool: an open-addressing table of (hash, text) entries over a chunk arena. Entries with
// the same hash but different texts sit side by side in the probe sequence, so a hash collision
// never makes two texts share one copy. Each copy is preceded by its length in the arena, which
// keeps the entries at 16 bytes (four to a cache line).
#include "ifc/ifc_strings.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/chunk_allocator.h"
#include "foundation/hash.h"
#include "foundation/huge_blocks.h"
#include "foundation/memory_guard.h"

namespace {

constexpr size_t pool_chunk_size = 2097152;
constexpr size_t smallest_table = 1024;
// Up to 2^24 entries (256 MiB of table) are taken up front; beyond, the table grows as texts come.
constexpr size_t largest_reserved_table = size_t{1} << 24;
// A reservation of this many texts or more takes table and arena in huge pages.
constexpr size_t huge_reservation = 65536;
const char16_t empty_text_value[1] = {0};
Ifc_Strings* current_pool = nullptr;

struct Entry {
  uint64_t hash;
  const char16_t* text;  // null: free slot; the length sits just before the text
};

size_t length_of(const char16_t* copy) {
  size_t length;
  std::memcpy(&length, reinterpret_cast<const std::byte*>(copy) - sizeof length, sizeof length);
  return length;
}

// Zeroed entry memory: mapped in huge pages when large, else from the heap.
Entry* new_table(size_t entries) {
  const size_t bytes = entries * sizeof(Entry);
  void* p = bytes >= huge_page_size ? huge_block_map(bytes) : std::calloc(entries, sizeof(Entry));
  if (p == nullptr) fatal_out_of_memory();
  return static_cast<Entry*>(p);
}

void free_table(Entry* table, size_t entries) {
  if (table == nullptr) return;
  const size_t bytes = entries * sizeof(Entry);
  if (bytes >= huge_page_size)
    huge_block_unmap(table, bytes);
  else
    std::free(table);
}

// Entries for `texts` texts at no more than three quarters full, a power of two.
size_t table_size_for(size_t texts) {
  size_t size = smallest_table;
  while (size < largest_reserved_table && size / 4 * 3 < texts) size *= 2;
  return size;
}

}  // namespace

struct Ifc_Strings::Impl {
  Chunk_Allocator arena{pool_chunk_size};
  Entry* slots = nullptr;
  size_t slot_count = 0;  // a power of two, or 0 before the first text
  size_t used = 0;        // texts in the table
  size_t unindexed = 0;   // texts held after their table was released

  ~Impl() { free_table(slots, slot_count); }

  void rehash(size_t new_count) {
    Entry* old = slots;
    const size_t old_count = slot_count;
    slots = new_table(new_count);
    slot_count = new_count;
    const size_t mask = slot_count - 1;
    for (size_t i = 0; i < old_count; ++i) {
      const Entry& e = old[i];
      if (e.text == nullptr) continue;
      size_t k = static_cast<size_t>(mix(e.hash)) & mask;
      while (slots[k].text != nullptr) k = (k + 1) & mask;
      slots[k] = e;
    }
    free_table(old, old_count);
  }

  void reserve(size_t texts) {
    const size_t wanted = table_size_for(texts);
    if (texts >= huge_reservation)
      arena.set_chunk_memory(Chunk_Allocator::Chunk_Memory::huge_pages);
    if (wanted > slot_count) rehash(wanted);
  }

  // The FNV hash is weak in its high bits for short texts; spread it before masking.
  static uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
  }

  void prefetch(uint64_t hash) const {
    if (slot_count != 0)
      __builtin_prefetch(&slots[static_cast<size_t>(mix(hash)) & (slot_count - 1)]);
  }

  const char16_t* copy_text(std::u16string_view text) {
    if (text.size() > (std::numeric_limits<size_t>::max() - 2 * sizeof(size_t)) / 2)
      fatal_out_of_memory();
    const size_t length = text.size();
    auto* block = static_cast<std::byte*>(arena.alloc(sizeof length + length * 2 + 2));
    std::memcpy(block, &length, sizeof length);
    auto* copy = reinterpret_cast<char16_t*>(block + sizeof length);
    std::memcpy(copy, text.data(), length * 2);
    copy[length] = u'\0';
    return copy;
  }

  const char16_t* intern(std::u16string_view text, uint64_t hash) {
    if (text.empty()) return empty_text_value;
    if ((used + 1) * 4 > slot_count * 3)
      rehash(slot_count < smallest_table ? smallest_table : slot_count * 2);
    const size_t mask = slot_count - 1;
    size_t k = static_cast<size_t>(mix(hash)) & mask;
    for (;; k = (k + 1) & mask) {
      const Entry& e = slots[k];
      if (e.text == nullptr) break;
      if (e.hash == hash && length_of(e.text) == text.size() &&
          std::memcmp(e.text, text.data(), text.size() * sizeof(char16_t)) == 0)
        return e.text;
    }
    const char16_t* copy = copy_text(text);
    slots[k] = Entry{hash, copy};
    ++used;
    return copy;
  }

  void release_lookup() {
    arena.release_unused_tail();
    free_table(slots, slot_count);
    slots = nullptr;
    slot_count = 0;
    unindexed += used;
    used = 0;
  }

  void clear() {
    release_lookup();
    unindexed = 0;
    arena.free_all();
    arena.set_chunk_memory(Chunk_Allocator::Chunk_Memory::heap);
  }
};

Ifc_Strings::Ifc_Strings() : impl_(std::make_unique<Impl>()) {}
Ifc_Strings::~Ifc_Strings() = default;

const char16_t* Ifc_Strings::intern(const char16_t* text) {
  if (text == nullptr || text[0] == 0) return empty_text_value;
  return intern(std::u16string_view(text));
}

const char16_t* Ifc_Strings::intern(std::u16string_view text) {
  if (text.empty()) return empty_text_value;
  return impl_->intern(text, hash_of(text));
}

uint64_t Ifc_Strings::hash_of(std::u16string_view text) { return hash64_wcs(text); }

void Ifc_Strings::prefetch(uint64_t hash) const { impl_->prefetch(hash); }

const char16_t* Ifc_Strings::intern_with_hash(std::u16string_view text, uint64_t hash) {
  return impl_->intern(text, hash);
}

void Ifc_Strings::reserve(size_t texts) { impl_->reserve(texts); }

void Ifc_Strings::clear() { impl_->clear(); }

void Ifc_Strings::release_lookup() { impl_->release_lookup(); }

size_t Ifc_Strings::size() const { return impl_->used + impl_->unindexed; }

const char16_t* Ifc_Strings::empty_text() { return empty_text_value; }

Ifc_Strings* ifc_current_strings() { return current_pool; }
void ifc_set_current_strings(Ifc_Strings* pool) { current_pool = pool; }
