#include "foundation/chunk_allocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "foundation/huge_blocks.h"
#include "foundation/memory_guard.h"

namespace {

// Rounds a request up to the arena's alignment; a request that cannot be rounded cannot be met.
std::size_t aligned_size(std::size_t n) {
  constexpr std::size_t a = Chunk_Allocator::alignment;
  if (n > std::numeric_limits<std::size_t>::max() - (a - 1)) fatal_out_of_memory();
  return (n + a - 1) & ~(a - 1);
}

}  // namespace

Ost::CHUNK::~CHUNK() {
  if (huge)
    huge_block_unmap(memory, size);
  else
    std::free(memory);
}

Chunk_Allocator::Chunk_Allocator(std::uint32_t default_size, Chunk_Memory memory)
    : default_size_(default_size), chunk_memory_(memory) {}

Chunk_Allocator::~Chunk_Allocator() { free_all(); }

void* Chunk_Allocator::alloc(std::size_t n) {
  const std::size_t size = aligned_size(n);
  // Served while the end of the request stays strictly below the default-size room, so a chunk
  // is never filled to its last byte and a request of the default size gets its own chunk.
  if (last_ != nullptr) {
    const std::size_t used = static_cast<std::size_t>(position_ - last_->memory);
    if (used < default_size_ && size < default_size_ - used) {
      void* p = position_;
      position_ += size;
      return p;
    }
  }
  add_chunk(size);
  void* p = position_;
  position_ += size;
  return p;
}

char16_t* Chunk_Allocator::copy_wstring(const char16_t* text) {
  if (text == nullptr) return nullptr;
  return copy_wstring(std::u16string_view(text));
}

char16_t* Chunk_Allocator::copy_wstring(std::u16string_view text) {
  if (text.size() > (std::numeric_limits<std::size_t>::max() / 2) - 1) fatal_out_of_memory();
  auto* copy = static_cast<char16_t*>(alloc(text.size() * 2 + 2));
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * 2);
  copy[text.size()] = u'\0';
  return copy;
}

void Chunk_Allocator::free_all() {
  while (first_ != nullptr) {
    Ost::CHUNK* next = first_->next;
    delete first_;
    first_ = next;
  }
  last_ = nullptr;
  position_ = nullptr;
}

void Chunk_Allocator::release_unused_tail() {
  if (last_ == nullptr || !last_->huge) return;
  const std::size_t used = static_cast<std::size_t>(position_ - last_->memory);
  huge_block_release_range(position_, last_->size - used);
}

void Chunk_Allocator::add_chunk(std::size_t n) {
  // Never a zero-byte block: malloc(0) may answer null, which is not out of memory.
  const std::size_t size =
      std::max<std::size_t>({std::size_t{default_size_}, aligned_size(n), alignment});
  auto* chunk = new (std::nothrow) Ost::CHUNK;
  if (chunk == nullptr) fatal_out_of_memory();
  if (chunk_memory_ == Chunk_Memory::huge_pages) {
    chunk->memory = static_cast<std::byte*>(huge_block_map(size));
    chunk->huge = true;
  } else {
    // malloc's alignment (16 on our targets) covers the arena's 8.
    chunk->memory = static_cast<std::byte*>(std::malloc(size));
    if (chunk->memory == nullptr) fatal_out_of_memory();
  }
  chunk->size = size;
  if (last_ != nullptr) {
    last_->next = chunk;
  } else {
    first_ = chunk;
  }
  last_ = chunk;
  position_ = chunk->memory;
}
