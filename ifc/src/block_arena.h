// Minimal chunk arena for the pools of this folder: pointer-bump allocation from large chunks that
// are released together. Not locked. Chunks start 16-byte aligned; callers asking for sizes that
// are multiples of their alignment keep their items aligned.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

class Block_Arena {
 public:
  explicit Block_Arena(size_t chunk_size) : chunk_size_(chunk_size) {}
  ~Block_Arena() { free_all(); }
  Block_Arena(const Block_Arena&) = delete;
  Block_Arena& operator=(const Block_Arena&) = delete;

  void* alloc(size_t n) {
    if (position_ == nullptr || n > static_cast<size_t>(limit_ - position_)) add_chunk(n);
    void* p = position_;
    position_ += n;
    return p;
  }

  void free_all() {
    while (first_ != nullptr) {
      Chunk* next = first_->next;
      std::free(first_);
      first_ = next;
    }
    position_ = limit_ = nullptr;
  }

 private:
  struct alignas(16) Chunk {
    Chunk* next;
  };

  void add_chunk(size_t n) {
    size_t size = n > chunk_size_ ? n : chunk_size_;
    auto* c = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + size));
    if (c == nullptr) throw std::bad_alloc();
    c->next = first_;  // release order does not matter
    first_ = c;
    position_ = reinterpret_cast<char*>(c + 1);
    limit_ = position_ + size;
  }

  size_t chunk_size_;
  Chunk* first_ = nullptr;
  char* position_ = nullptr;
  char* limit_ = nullptr;
};
