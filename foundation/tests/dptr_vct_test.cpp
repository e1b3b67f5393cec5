// Pointer vector growth and insertion, and the binary search it uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/binary_search.h"
#include "foundation/dptr_vct.h"

namespace {

int compare_ints(const int* a, const int* b) { return (*a > *b) - (*a < *b); }

std::vector<int> contents(const Dptr_vct<int>& v) { return {v.begin(), v.end()}; }

// The first add takes one grow step; after that, an add to a full vector triples the capacity.
// Step 4 gives 4 for the first four adds and 12 at the fifth. A step of 0 is stored as 1, so its
// row runs 1, 3, 9, 27.
TEST(DptrVctTest, AppendGrowthTriplesAFullVector) {
  struct Row {
    std::uint32_t grow_step;
    std::vector<std::uint32_t> capacity_after_each_add;
  };
  const Row rows[] = {
      {0, {1, 3, 3, 9, 9, 9, 9, 9, 9, 27}},
      {1, {1, 3, 3, 9}},
      {4, {4, 4, 4, 4, 12, 12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.grow_step);
    Dptr_vct<int> v(row.grow_step);
    EXPECT_EQ(v.grow_step(), row.grow_step == 0 ? 1u : row.grow_step);
    EXPECT_EQ(v.capacity(), 0u);
    for (std::uint32_t i = 0; i < row.capacity_after_each_add.size(); ++i) {
      EXPECT_EQ(v.add(static_cast<int>(i)), i + 1);
      EXPECT_EQ(v.capacity(), row.capacity_after_each_add[i]) << "after add " << i + 1;
    }
    for (std::uint32_t i = 0; i < v.count(); ++i) EXPECT_EQ(*v.at(i), static_cast<int>(i));
  }
}

TEST(DptrVctTest, GrowZeroFillsNewSlotsAndClearKeepsTheGrowStep) {
  Dptr_vct<void*> v(5);
  int x = 0;
  v.add(&x);
  // grow() adds its argument to the capacity: 5 slots from the first add plus 10 make 15. The loop
  // below reads slots 1 to 14, past the count of 1.
  v.grow(10);
  EXPECT_EQ(v.capacity(), 15u);
  EXPECT_EQ(*v.at(0), &x);
  for (std::uint32_t i = 1; i < v.capacity(); ++i) EXPECT_EQ(*v.at(i), nullptr) << i;
  v.clear();
  EXPECT_EQ(v.items(), nullptr);
  EXPECT_EQ(v.count(), 0u);
  EXPECT_EQ(v.capacity(), 0u);
  EXPECT_EQ(v.grow_step(), 5u);
  v.grow(0);
  EXPECT_EQ(v.items(), nullptr) << "a capacity of 0 allocates nothing";
}

// insert_at() returns the address of the slot for the caller to fill. An index below the count
// moves the items from there up by one. An index at or past the count makes the count index + 1,
// so 11 on 8 items zeroes slots 8 to 10 and gives 12.
TEST(DptrVctTest, InsertAtMovesItemsUpOrLeavesAZeroGap) {
  Dptr_vct<int> v(2);
  *v.insert_at(4) = 9;  // beyond the count of an empty vector
  EXPECT_EQ(v.count(), 5u);
  EXPECT_GE(v.capacity(), 5u);
  EXPECT_EQ(contents(v), (std::vector<int>{0, 0, 0, 0, 9}));
  *v.insert_at(1) = 7;
  EXPECT_EQ(contents(v), (std::vector<int>{0, 7, 0, 0, 0, 9}));
  *v.insert_at(0) = 5;
  EXPECT_EQ(contents(v), (std::vector<int>{5, 0, 7, 0, 0, 0, 9}));
  *v.insert_at(7) = 3;  // exactly at the count
  EXPECT_EQ(contents(v), (std::vector<int>{5, 0, 7, 0, 0, 0, 9, 3}));
  *v.insert_at(11) = 1;
  EXPECT_EQ(contents(v), (std::vector<int>{5, 0, 7, 0, 0, 0, 9, 3, 0, 0, 0, 1}));
}

TEST(DptrVctTest, InsertAtGrowthAmounts) {
  // Full vector, index inside: grows by the grow step.
  Dptr_vct<int> full(4);
  for (int i = 0; i < 4; ++i) full.add(i);
  // An insertion adds one grow step, 4 + 4 = 8, where add() on the same full vector would triple
  // it to 12.
  full.insert_at(1);
  EXPECT_EQ(full.capacity(), 8u);
  // Index far beyond the capacity: grows just enough for it.
  Dptr_vct<int> far(2);
  far.insert_at(9);
  EXPECT_EQ(far.capacity(), 10u);
}

// Emptying a list for reuse keeps its memory; slots it gives up read as zero again.
TEST(DptrVctTest, SetCountKeepsTheArrayAndZeroesDroppedSlots) {
  Dptr_vct<int> v;
  for (int x : {1, 2, 3, 4}) v.add(x);
  const int* items = v.items();
  const std::uint32_t capacity = v.capacity();
  v.set_count(1);
  EXPECT_EQ(v.items(), items);
  EXPECT_EQ(v.capacity(), capacity);
  *v.insert_at(3) = 8;
  // Slots 1 and 2 held 2 and 3 before set_count(1); they must read 0 now that the count passes
  // them again.
  EXPECT_EQ(contents(v), (std::vector<int>{1, 0, 0, 8}));
  v.set_count(0);
  v.add(5);
  EXPECT_EQ(contents(v), (std::vector<int>{5}));
  v.set_count(12);
  EXPECT_GE(v.capacity(), 12u);
  EXPECT_EQ(contents(v), (std::vector<int>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DptrVctTest, SortedInsertionUsesTheStoredCompareAndRefusesDuplicates) {
  Dptr_vct<int> v;
  for (int x : {5, 1, 9, 3}) v.add(x);
  // sort() also stores the compare function that insert_sorted() searches with, so it has to come
  // first, even on an empty vector as at the end of this test.
  v.sort(compare_ints);
  EXPECT_EQ(v.compare(), &compare_ints);
  EXPECT_EQ(contents(v), (std::vector<int>{1, 3, 5, 9}));
  EXPECT_TRUE(v.insert_sorted(0));
  EXPECT_TRUE(v.insert_sorted(4));
  EXPECT_TRUE(v.insert_sorted(10));
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 3, 4, 5, 9, 10}));
  const std::uint32_t capacity = v.capacity();
  EXPECT_FALSE(v.insert_sorted(5));
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 3, 4, 5, 9, 10}));
  EXPECT_EQ(v.capacity(), capacity);

  Dptr_vct<int> empty;
  empty.sort(compare_ints);
  EXPECT_TRUE(empty.insert_sorted(2));
  EXPECT_EQ(contents(empty), (std::vector<int>{2}));
}

// Orders that are no order (random answers, NaN among numbers) would send std::sort past the
// array; every item must stay, once. Sizes around the insertion runs and the merge passes.
int random_order(const int* a, const int* b) {
  // One engine serves all calls, so the same pair can get different answers within one sort; the
  // fixed seed keeps runs repeatable.
  static std::mt19937 random(7);
  (void)a;
  (void)b;
  return static_cast<int>(random() % 3) - 1;
}

// NaN is neither less nor greater, so it answers 0 against every number. 1 and 2 then both equal
// NaN yet differ from each other, which breaks the order a sort relies on.
int compare_with_nan(const double* a, const double* b) { return *a < *b ? -1 : (*b < *a ? 1 : 0); }

TEST(DptrVctTest, SortKeepsEveryItemWhateverTheOrderAnswers) {
  for (const std::uint32_t n : {2u, 16u, 17u, 100u, 4099u, 100000u}) {
    SCOPED_TRACE(n);
    Dptr_vct<int> v;
    for (std::uint32_t i = 0; i < n; ++i) v.add(static_cast<int>(i));
    v.sort(random_order);
    // No result order is right here, so a sorted copy is compared with 0 to n - 1: a lost or
    // doubled item shows as a wrong value.
    std::vector<int> items = contents(v);
    std::sort(items.begin(), items.end());
    for (std::uint32_t i = 0; i < n; ++i) ASSERT_EQ(items[i], static_cast<int>(i));
  }
  Dptr_vct<double> numbers;
  // The multiples of 7 from 0 to 994 are 143 values, the NaN count expected below.
  for (int i = 0; i < 1000; ++i) numbers.add(i % 7 == 0 ? std::nan("") : (i * 37) % 101);
  numbers.sort(compare_with_nan);
  EXPECT_EQ(numbers.count(), 1000u);
  EXPECT_EQ(std::count_if(numbers.begin(), numbers.end(), [](double x) { return std::isnan(x); }),
            143);
  // A true order still sorts.
  Dptr_vct<int> v;
  for (int x = 40; x > 0; --x) v.add(x % 13);
  v.sort(compare_ints);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

struct Record {
  double x, y, z;
  std::int32_t tag;
};

// The difference gives a true order only while it fits an int; the tags here run from 0 to 9.
int by_tag(const Record* a, const Record* b) { return a->tag - b->tag; }

TEST(DptrVctTest, HoldsSmallRecordsByValue) {
  Dptr_vct<Record> v;
  for (int i = 9; i >= 0; --i) v.add(Record{i * 1.0, i * 2.0, i * 3.0, i});
  v.sort(by_tag);
  for (std::uint32_t i = 0; i < v.count(); ++i) {
    EXPECT_EQ(v.at(i)->tag, static_cast<int>(i));
    EXPECT_EQ(v[i].z, i * 3.0);
  }
  Dptr_vct<Record> moved(std::move(v));
  EXPECT_EQ(moved.count(), 10u);
  EXPECT_EQ(v.count(), 0u);  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(v.items(), nullptr);
}

// A vector that would need more items than its count can hold ends the program.
TEST(DptrVctDeathTest, GrowthBeyondTheCountRangeIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With one slot held, UINT32_MAX more would wrap a 32-bit capacity to 0; the process has to exit
  // with code 1 instead.
  EXPECT_EXIT(
      {
        Dptr_vct<std::uint64_t> v;
        v.grow(1);
        v.grow(UINT32_MAX);
      },
      ::testing::ExitedWithCode(1), "");
}

// ---------------------------------------------------------------- binary_search_insert

int compare_key(const void* key, const void* item) {
  const int k = *static_cast<const int*>(key);
  const int i = *static_cast<const int*>(item);
  return (k > i) - (k < i);
}

// count limits the search to the front of the array: key 45 among the first 4 items belongs at
// index 4, though 50 stands there. A missing key gets the index of the first larger item, or the
// count if there is none, so 35 gives 3.
TEST(BinarySearchTest, MatchOrInsertionPoint) {
  const int items[] = {10, 20, 30, 40, 50};
  struct Row {
    int key;
    std::size_t count;
    int match;  // index of the match, -1 for none
    std::ptrdiff_t insert_at;
  };
  const Row rows[] = {
      {7, 0, -1, 0},  {10, 1, 0, -1}, {5, 1, -1, 0},  {15, 1, -1, 1},
      {5, 5, -1, 0},  {10, 5, 0, -1}, {30, 5, 2, -1}, {50, 5, 4, -1},
      {35, 5, -1, 3}, {60, 5, -1, 5}, {45, 4, -1, 4}, {20, 2, 1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "key " << row.key << " count " << row.count);
    // Starts as a junk address, so a search that leaves it unset fails the check below, also when
    // the count is 0.
    void* where = reinterpret_cast<void*>(1);
    void* found =
        binary_search_insert(&row.key, items, row.count, sizeof(int), &where, compare_key);
    if (row.match >= 0) {
      EXPECT_EQ(found, &items[row.match]);
    } else {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(static_cast<const int*>(where) - items, row.insert_at);
    }
  }
}

// Agrees with std::lower_bound on random sorted arrays of distinct keys.
TEST(BinarySearchTest, AgreesWithLowerBound) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<int> items;
    const int n = static_cast<int>(rng() % 20);
    for (int i = 0; i < n; ++i) items.push_back(static_cast<int>(rng() % 50) * 2);
    std::sort(items.begin(), items.end());
    // Equal items would leave open which one a match returns, while lower_bound gives the first.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    for (int key = -1; key <= 101; ++key) {
      void* where = nullptr;
      void* found =
          binary_search_insert(&key, items.data(), items.size(), sizeof(int), &where, compare_key);
      auto lb = std::lower_bound(items.begin(), items.end(), key);
      if (lb != items.end() && *lb == key) {
        ASSERT_EQ(found, &*lb) << key;
      } else {
        ASSERT_EQ(found, nullptr) << key;
        ASSERT_EQ(static_cast<int*>(where) - items.data(), lb - items.begin()) << key;
      }
    }
  }
}

}  // namespace
