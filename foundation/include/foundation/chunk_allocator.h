#pragma once
// Block arena: many small allocations (mostly texts) taken with a pointer bump from large chunks
// and released together. Nothing is freed individually.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Ost {

// One arena block: the next block and the block's memory (freed with the block).
struct CHUNK {
  CHUNK* next = nullptr;
  std::byte* memory = nullptr;
  std::size_t size = 0;
  bool huge = false;  // memory is a huge-page block (huge_block_map), not from malloc

  CHUNK() = default;
  CHUNK(const CHUNK&) = delete;
  CHUNK& operator=(const CHUNK&) = delete;
  ~CHUNK();
};

}  // namespace Ost

class Chunk_Allocator {
 public:
  // Every allocation starts on a multiple of this, so records of doubles and pointers may live
  // in the arena.
  static constexpr std::size_t alignment = 8;

  // How chunks are taken from the system: from the heap, or as huge-page blocks (for arenas that
  // grow to many megabytes while a model is read, so that filling them faults far less often).
  enum class Chunk_Memory { heap, huge_pages };

  explicit Chunk_Allocator(std::uint32_t default_size, Chunk_Memory memory = Chunk_Memory::heap);
  Chunk_Allocator(const Chunk_Allocator&) = delete;
  Chunk_Allocator& operator=(const Chunk_Allocator&) = delete;
  ~Chunk_Allocator();

  // n bytes of arena memory, aligned to 8. Served from the current chunk while the end of the
  // (rounded) request stays strictly below the chunk's default-size room; otherwise from a new
  // chunk of max(default size, n) bytes. Ends the program when no memory is left.
  void* alloc(std::size_t n);
  // Copies a zero-terminated UTF-16 text with its terminator into the arena (null for null).
  char16_t* copy_wstring(const char16_t* text);
  // Copies the text and adds a terminating zero.
  char16_t* copy_wstring(std::u16string_view text);
  // Frees every chunk, first to last; the arena is then as new.
  void free_all();
  // For an arena done growing: gives the system back the unused whole pages at the end of the
  // current chunk when it is of huge pages (huge_block_release_range). Later allocations are still
  // served there.
  void release_unused_tail();
  // Appends a chunk of max(default size, n) bytes and makes it current.
  void add_chunk(std::size_t n);

  // Chunks added from now on come from `memory`; existing chunks stay as they are.
  void set_chunk_memory(Chunk_Memory memory) { chunk_memory_ = memory; }

  std::uint32_t default_size() const { return default_size_; }
  const Ost::CHUNK* first_chunk() const { return first_; }
  const Ost::CHUNK* last_chunk() const { return last_; }

 private:
  std::uint32_t default_size_;
  Chunk_Memory chunk_memory_;
  std::byte* position_ = nullptr;
  Ost::CHUNK* first_ = nullptr;
  Ost::CHUNK* last_ = nullptr;
};
