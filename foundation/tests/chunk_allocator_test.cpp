// Block arena: chunk boundaries, alignment, text copies and release.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/chunk_allocator.h"
#include "foundation/huge_blocks.h"

namespace {

int chunk_count(const Chunk_Allocator& arena) {
  int n = 0;
  for (const Ost::CHUNK* c = arena.first_chunk(); c != nullptr; c = c->next) ++n;
  return n;
}

bool in_last_chunk_at_start(const Chunk_Allocator& arena, const void* p) {
  return arena.last_chunk() != nullptr && p == arena.last_chunk()->memory;
}

TEST(ChunkAllocatorTest, ServesWhileTheRequestEndsStrictlyInsideTheRoom) {
  Chunk_Allocator arena(64);
  EXPECT_EQ(arena.first_chunk(), nullptr);
  void* a = arena.alloc(24);
  EXPECT_TRUE(in_last_chunk_at_start(arena, a));
  void* b = arena.alloc(32);  // ends at 56 < 64
  EXPECT_EQ(static_cast<std::byte*>(b), static_cast<std::byte*>(a) + 24);
  EXPECT_EQ(chunk_count(arena), 1);
  // 8 bytes remain: a request of exactly the remaining room starts a new chunk.
  void* c = arena.alloc(8);
  EXPECT_EQ(chunk_count(arena), 2);
  EXPECT_TRUE(in_last_chunk_at_start(arena, c));
  EXPECT_EQ(arena.last_chunk()->size, 64u);
}

TEST(ChunkAllocatorTest, LargeRequestGetsAChunkOfItsOwn) {
  Chunk_Allocator arena(64);
  arena.alloc(8);
  void* big = arena.alloc(64);
  EXPECT_EQ(chunk_count(arena), 2);
  EXPECT_TRUE(in_last_chunk_at_start(arena, big));
  EXPECT_EQ(arena.last_chunk()->size, 64u);
  void* huge = arena.alloc(1000);
  EXPECT_EQ(chunk_count(arena), 3);
  EXPECT_EQ(arena.last_chunk()->size, 1000u);
  std::memset(huge, 0xAB, 1000);
  // Nothing more fits behind a request of the default size or more.
  void* small = arena.alloc(8);
  EXPECT_EQ(chunk_count(arena), 4);
  EXPECT_TRUE(in_last_chunk_at_start(arena, small));
}

TEST(ChunkAllocatorTest, EveryAllocationIsEightByteAligned) {
  Chunk_Allocator arena(256);
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (std::size_t n : {1, 3, 7, 8, 9, 13, 2, 31, 5, 0, 6, 100, 11}) {
    auto* p = static_cast<unsigned char*>(arena.alloc(n));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u) << n;
    std::memset(p, static_cast<int>(n), n);
    blocks.emplace_back(p, n);
  }
  // No block overlaps another: each still holds its own fill.
  for (auto [p, n] : blocks) {
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(n));
  }
  auto* d = static_cast<double*>(arena.alloc(sizeof(double) * 3));
  d[0] = 1.5;
  d[2] = 2.5;
  EXPECT_EQ(d[0] + d[2], 4.0);
}

TEST(ChunkAllocatorTest, CopiesTextsWithTheirTerminator) {
  Chunk_Allocator arena(32);
  const char16_t* a = arena.copy_wstring(u"Wall");
  EXPECT_EQ(std::u16string(a), u"Wall");
  EXPECT_EQ(a[4], u'\0');
  const std::u16string longer(40, u'x');  // more than a chunk
  const char16_t* b = arena.copy_wstring(longer.c_str());
  EXPECT_EQ(std::u16string(b), longer);
  const char16_t* c = arena.copy_wstring(std::u16string_view(u"Slab-2", 4));
  EXPECT_EQ(std::u16string(c), u"Slab");
  const char16_t* e = arena.copy_wstring(u"");
  EXPECT_EQ(e[0], u'\0');
  EXPECT_EQ(arena.copy_wstring(static_cast<const char16_t*>(nullptr)), nullptr);
  EXPECT_EQ(std::u16string(a), u"Wall") << "earlier copies stay put";
}

TEST(ChunkAllocatorTest, FreeAllMakesTheArenaAsNew) {
  Chunk_Allocator arena(64);
  for (int i = 0; i < 20; ++i) arena.alloc(40);
  EXPECT_EQ(chunk_count(arena), 20);
  arena.free_all();
  EXPECT_EQ(arena.first_chunk(), nullptr);
  EXPECT_EQ(arena.last_chunk(), nullptr);
  void* p = arena.alloc(16);
  EXPECT_EQ(chunk_count(arena), 1);
  EXPECT_TRUE(in_last_chunk_at_start(arena, p));
  arena.add_chunk(10);
  EXPECT_EQ(chunk_count(arena), 2);
  EXPECT_EQ(arena.last_chunk()->size, 64u);
  EXPECT_TRUE(in_last_chunk_at_start(arena, arena.alloc(8)));
}

TEST(ChunkAllocatorDeathTest, UnsatisfiableRequestIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Chunk_Allocator arena(64);
        arena.alloc(SIZE_MAX - 2);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {

// Huge-page chunks keep the arena's rules; their blocks start on a 2 MiB boundary, come zeroed and
// are given back by free_all.
TEST(ChunkAllocatorTest, HugePageChunksStartOnAHugePageBoundary) {
  Chunk_Allocator arena(2097152, Chunk_Allocator::Chunk_Memory::huge_pages);
  auto* a = static_cast<unsigned char*>(arena.alloc(100));
  EXPECT_TRUE(in_last_chunk_at_start(arena, a));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % huge_page_size, 0u);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[99], 0);
  std::memset(a, 0x5A, 100);
  auto* big = static_cast<unsigned char*>(arena.alloc(3 * 2097152 + 5));  // a chunk of its own
  EXPECT_EQ(chunk_count(arena), 2);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big) % huge_page_size, 0u);
  big[3 * 2097152 + 4] = 1;
  arena.free_all();
  EXPECT_EQ(chunk_count(arena), 0);
  void* again = arena.alloc(8);
  EXPECT_NE(again, nullptr);
}

// Resident 4 KiB pages in [start, start + bytes).
std::size_t resident_pages(const void* start, std::size_t bytes) {
  std::vector<unsigned char> flags((bytes + 4095) / 4096);
  if (mincore(const_cast<void*>(start), bytes, flags.data()) != 0) return 0;
  std::size_t n = 0;
  for (unsigned char f : flags) n += f & 1;
  return n;
}

// An arena done growing gives back the untouched end of its last huge-page chunk; what it holds
// stays, and the end still serves allocations, zeroed.
TEST(ChunkAllocatorTest, ReleasedTailKeepsTheDataAndServesAgain) {
  Chunk_Allocator arena(2097152, Chunk_Allocator::Chunk_Memory::huge_pages);
  auto* held = static_cast<unsigned char*>(arena.alloc(300000));
  std::memset(held, 0x5A, 300000);
  auto* chunk = reinterpret_cast<unsigned char*>(arena.last_chunk()->memory);
  std::memset(chunk + 300000, 0x33, 2097152 - 300000);  // the whole page touched, as a huge page is
  arena.release_unused_tail();
  EXPECT_EQ(held[0], 0x5A);
  EXPECT_EQ(held[299999], 0x5A);
  EXPECT_LE(resident_pages(chunk, 2097152), 300000 / 4096 + 1);
  auto* later = static_cast<unsigned char*>(arena.alloc(1000000));
  EXPECT_EQ(later, held + 300000);
  EXPECT_EQ(later[4096], 0);
  EXPECT_EQ(later[999999], 0);
  std::memset(later, 1, 1000000);
  EXPECT_EQ(held[299999], 0x5A);

  Chunk_Allocator heap_arena(65536);
  auto* small = static_cast<unsigned char*>(heap_arena.alloc(100));
  std::memset(small, 9, 100);
  heap_arena.release_unused_tail();  // heap chunks stay as they are
  EXPECT_EQ(small[99], 9);
}

TEST(HugeBlocksTest, BlocksAreAlignedWholeAndZeroed) {
  for (std::size_t bytes :
       {std::size_t{1}, huge_page_size, huge_page_size + 1, 5 * huge_page_size}) {
    auto* p = static_cast<unsigned char*>(huge_block_map(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % huge_page_size, 0u);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[bytes - 1], 0);
    p[bytes - 1] = 7;
    huge_block_unmap(p, bytes);
  }
  huge_block_unmap(nullptr, 10);
}

}  // namespace
