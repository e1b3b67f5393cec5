#include "mesh/face_pool.h"

#include "foundation/huge_blocks.h"
#include "foundation/sanitizer_build.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

// Runs `work` on four threads at once, each keeping faces in a list of its own, and returns
// every face kept, after checking that no face was handed out twice.
template <class Work>
std::vector<OpenGL::Face*> faces_kept_on_four_threads(Work work) {
  std::vector<OpenGL::Face*> kept[4];
  std::vector<std::thread> threads;
  for (auto& k : kept) threads.emplace_back(work, &k);
  for (auto& t : threads) t.join();
  std::vector<OpenGL::Face*> all;
  for (auto& k : kept) all.insert(all.end(), k.begin(), k.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  return all;
}

TEST(FacePool, LastFreedIsFirstReusedAndBlocksHoldAThousand) {
  OpenGL::Face_Pool pool;
  EXPECT_EQ(pool.block_count(), 0u);
  std::vector<OpenGL::Face*> faces;
  for (int i = 0; i < 1000; ++i) faces.push_back(pool.alloc());
  EXPECT_EQ(pool.block_count(), 1u);
  faces.push_back(pool.alloc());  // the 1001st starts a second block
  EXPECT_EQ(pool.block_count(), 2u);

  pool.free(faces[3]);
  pool.free(faces[7]);
  EXPECT_EQ(pool.alloc(), faces[7]);
  EXPECT_EQ(pool.alloc(), faces[3]);
  EXPECT_EQ(pool.block_count(), 2u);
}

long minor_faults_of_this_thread() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// A large model takes millions of fresh faces: once a block's memory is mapped, writing its
// faces must not fault page by page (a 4 KiB page holds about 40 faces).
TEST(FacePool, FreshFacesAreWrittenWithoutPageFaults) {
#if CORVANE_THREAD_SANITIZER
  GTEST_SKIP() << "ThreadSanitizer faults in four times the memory written for its own records";
#endif
  OpenGL::Face_Pool pool;
  size_t taken = 0;
  pool.take_batch(1, taken);  // the pool's first memory is mapped here
  constexpr int blocks = 20;
  constexpr long pages_written =
      long(blocks * OpenGL::Face_Pool::faces_per_block * sizeof(OpenGL::Face) / 4096);
  const long before = minor_faults_of_this_thread();
  for (int b = 0; b < blocks; ++b) {
    for (OpenGL::Face* f = pool.take_batch(OpenGL::Face_Pool::faces_per_block, taken); f;
         f = f->next)
      f->v0 = Vector3d(1, 2, 3);
  }
  const long faults = minor_faults_of_this_thread() - before;
  // Sanitizer builds fault in their own bookkeeping of the memory written: an eighth of it.
  EXPECT_LT(faults, pages_written / 4) << pages_written << " pages written";
}

// Several threads allocating and freeing at once (run under ThreadSanitizer in CI).
TEST(FacePool, ConcurrentUseKeepsFacesDistinct) {
  OpenGL::Face_Pool pool;
  auto work = [&pool](std::vector<OpenGL::Face*>* kept) {
    for (int round = 0; round < 50; ++round) {
      std::vector<OpenGL::Face*> mine;
      for (int i = 0; i < 100; ++i) mine.push_back(pool.alloc());
      for (size_t i = 0; i < mine.size(); i += 2) pool.free(mine[i]);
      for (size_t i = 1; i < mine.size(); i += 2) kept->push_back(mine[i]);
    }
  };
  EXPECT_EQ(faces_kept_on_four_threads(work).size(), 4u * 50u * 50u);
}

// Chains go back to the pool whole and come out whole, last given first; only when none is
// left are faces taken from the free list or fresh blocks, and a fresh run never crosses the
// end of a block.
TEST(FacePool, ChainsComeBackWholeAndFreshRunsStayInsideABlock) {
  OpenGL::Face_Pool pool;
  size_t taken = 0;
  OpenGL::Face* first = pool.take_batch(600, taken);
  EXPECT_EQ(taken, 600u);
  OpenGL::Face* rest = pool.take_batch(600, taken);
  EXPECT_EQ(taken, 400u);  // what is left of the first block
  EXPECT_EQ(pool.block_count(), 1u);
  size_t linked = 0;
  for (OpenGL::Face* f = rest; f; f = f->next) ++linked;
  EXPECT_EQ(linked, 400u);

  pool.give_back(first);
  pool.give_back(rest);
  EXPECT_EQ(pool.take_batch(10, taken), rest);
  EXPECT_EQ(taken, 400u);
  EXPECT_EQ(pool.take_batch(10, taken), first);
  EXPECT_EQ(taken, 600u);
  OpenGL::Face* fresh = pool.take_batch(10, taken);
  EXPECT_EQ(taken, 10u);
  EXPECT_EQ(pool.block_count(), 2u);
  pool.give_back(fresh);
  EXPECT_EQ(pool.alloc(), fresh);  // single faces come from the chains too
}

// Threads taking and giving back chains while new blocks are started (run under
// ThreadSanitizer in CI): no face is handed out twice.
TEST(FacePool, ConcurrentChainsKeepFacesDistinct) {
  OpenGL::Face_Pool pool;
  auto work = [&pool](std::vector<OpenGL::Face*>* kept) {
    for (int round = 0; round < 200; ++round) {
      size_t taken = 0;
      OpenGL::Face* chain = pool.take_batch(37, taken);
      if (round % 2 == 0) {
        pool.give_back(chain);
        continue;
      }
      for (OpenGL::Face* f = chain; f; f = f->next) kept->push_back(f);
    }
  };
  faces_kept_on_four_threads(work);
}

// new_face/free_face keep a small cache per thread: what a thread frees is reused by it first,
// and a thread's cache goes back to the process-wide pool when the thread ends, so threads that
// come and go (the geometry run's workers) do not make the pool grow.
TEST(FacePool, ThreadCachesReuseFacesAndGiveThemBackAtThreadEnd) {
  OpenGL::Face* first = OpenGL::new_face();
  OpenGL::free_face(first);
  EXPECT_EQ(OpenGL::new_face(), first);  // last freed, first reused
  OpenGL::free_face(first);

  constexpr int faces_per_thread = 5000;
  auto churn = [] {
    std::vector<OpenGL::Face*> faces;
    for (int i = 0; i < faces_per_thread; ++i) faces.push_back(OpenGL::new_face());
    for (OpenGL::Face* f : faces) OpenGL::free_face(f);
  };
  std::thread(churn).join();
  const size_t blocks = OpenGL::face_pool().block_count();
  for (int round = 0; round < 10; ++round) std::thread(churn).join();
  EXPECT_EQ(OpenGL::face_pool().block_count(), blocks);

  // Faces taken on several threads at once stay distinct.
  const std::vector<OpenGL::Face*> all =
      faces_kept_on_four_threads([](std::vector<OpenGL::Face*>* kept) {
        for (int i = 0; i < 1000; ++i) kept->push_back(OpenGL::new_face());
      });
  for (OpenGL::Face* f : all) OpenGL::free_face(f);
}

}  // namespace

// Slabs whose faces all came back go back to the system while faces of another slab stay in
// use; the faces left in the lists stay usable, and a new slab is mapped when they run out.
TEST(FacePool, SlabsWithNoFaceInUseGoBack) {
  OpenGL::Face_Pool pool;
  std::vector<OpenGL::Face*> first_slab, rest;
  OpenGL::Face* kept = pool.alloc();
  size_t in_slab = 0;
  // Fill the first slab and two more; remember which faces are not of the first one.
  std::vector<OpenGL::Face*> all{kept};
  while (pool.slab_count() < 3 || all.size() % OpenGL::Face_Pool::faces_per_block != 0)
    all.push_back(pool.alloc());
  const auto* slab0 = reinterpret_cast<const std::byte*>(kept);
  for (OpenGL::Face* f : all) {
    const auto* at = reinterpret_cast<const std::byte*>(f);
    const bool same = at >= slab0 && at < slab0 + huge_page_size;
    in_slab += same;
    if (f != kept) (same ? first_slab : rest).push_back(f);
  }
  EXPECT_GT(in_slab, 1u);
  EXPECT_EQ(pool.release_free_slabs(), 0u);
  // Singles and a chain: the two later slabs come back whole, the first keeps one face.
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i % 2 == 0) {
      pool.free(rest[i]);
    } else {
      rest[i]->next = nullptr;
      pool.give_back(rest[i]);
    }
  }
  for (OpenGL::Face* f : first_slab) pool.free(f);
  EXPECT_EQ(pool.release_free_slabs(), 2u);
  EXPECT_EQ(pool.slab_count(), 1u);
  // The free faces left are the first slab's; after them a new slab is mapped.
  size_t taken = 0;
  for (size_t i = 0; i < first_slab.size(); ++i) {
    OpenGL::Face* f = pool.alloc();
    const auto* at = reinterpret_cast<const std::byte*>(f);
    EXPECT_TRUE(at >= slab0 && at < slab0 + huge_page_size);
    ++taken;
  }
  EXPECT_EQ(taken, first_slab.size());
  EXPECT_EQ(pool.slab_count(), 1u);
  pool.alloc();
  EXPECT_EQ(pool.slab_count(), 2u);
}

// Faces free when the setting aside starts (single ones and chains) and the rest of the slab
// being cut stay out of use while it lasts and count as free when slabs are given back;
// afterwards they are used again.
TEST(FacePool, FreeFacesSetAsideAreUsedOnlyAfterwards) {
  OpenGL::Face_Pool pool;
  OpenGL::Face* single = pool.alloc();
  OpenGL::Face* chained = pool.alloc();
  OpenGL::Face* kept = pool.alloc();
  pool.free(single);
  chained->next = nullptr;
  pool.give_back(chained);
  pool.set_aside_free_faces(true);
  OpenGL::Face* fresh = pool.alloc();
  EXPECT_TRUE(fresh != single && fresh != chained);
  EXPECT_EQ(pool.slab_count(), 2u);  // a slab of its own
  size_t taken = 0;
  OpenGL::Face* batch = pool.take_batch(4, taken);
  for (OpenGL::Face* f = batch; f != nullptr; f = f->next) EXPECT_TRUE(f != single && f != chained);
  pool.give_back(batch);
  pool.set_aside_free_faces(false);
  std::vector<OpenGL::Face*> again;
  for (size_t i = 0; i < taken + 2; ++i) again.push_back(pool.alloc());
  EXPECT_NE(std::find(again.begin(), again.end(), single), again.end());
  EXPECT_NE(std::find(again.begin(), again.end(), chained), again.end());
  // Once the lists run dry, faces are cut again without a new slab.
  OpenGL::Face* cut_on = pool.alloc();
  EXPECT_EQ(pool.slab_count(), 2u);
  // Everything back, some of it set aside: both slabs go.
  for (OpenGL::Face* f : again) pool.free(f);
  pool.free(cut_on);
  pool.set_aside_free_faces(true);
  pool.free(fresh);
  pool.free(kept);
  EXPECT_EQ(pool.release_free_slabs(), 2u);
  EXPECT_EQ(pool.slab_count(), 0u);
  pool.set_aside_free_faces(false);
  EXPECT_NE(pool.alloc(), nullptr);
  EXPECT_EQ(pool.slab_count(), 1u);
}
