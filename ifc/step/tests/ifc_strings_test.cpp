/*
 * Checks a pool that keeps one copy of each distinct UTF-16 text and hands out a pointer to it, so
 * equal texts can be compared by address. Each test builds its own pool, interns texts, then
 * interns them again to see whether the pointer, the characters and the count still hold. Hash
 * collisions are forced by passing the hash in. Growth, reservation, clearing and dropping the
 * lookup table are run with thousands of texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ifc/ifc_strings.h"

namespace {

TEST(IfcStrings, NullAndEmptyShareOneTextAndEqualTextsOnePointer) {
  Ifc_Strings pool;
  EXPECT_EQ(pool.intern(nullptr), pool.intern(u""));
  EXPECT_EQ(pool.intern(u""), Ifc_Strings::empty_text());
  // Null and the empty text resolve to the shared empty text and are not counted, so the size
  // stays 0.
  EXPECT_EQ(pool.size(), 0u);
  std::u16string a = u"2O2Fr$t4X7Zf8NOew3FLOH";
  std::u16string b = a;  // another buffer with the same text
  const char16_t* pa = pool.intern(a.c_str());
  // The pool returns its own copy, not the caller's buffer.
  EXPECT_NE(pa, a.c_str());
  EXPECT_EQ(pool.intern(b.c_str()), pa);
  EXPECT_EQ(std::u16string(pa), a);
  EXPECT_NE(pool.intern(u"2O2Fr$t4X7Zf8NOew3FLOI"), pa);
  // Four calls with non-empty text leave two entries: the texts differ only in their last letter,
  // H or I.
  EXPECT_EQ(pool.size(), 2u);
}

TEST(IfcStrings, TextsWithOneHashKeepTheirOwnCopies) {
  Ifc_Strings pool;
  // Both texts get hash 42, so only a comparison of the characters can tell them apart.
  const char16_t* a = pool.intern_with_hash(u"first", 42);
  const char16_t* b = pool.intern_with_hash(u"second", 42);
  EXPECT_NE(a, b);
  EXPECT_EQ(std::u16string(a), u"first");
  EXPECT_EQ(std::u16string(b), u"second");
  EXPECT_EQ(pool.intern_with_hash(u"second", 42), b);
  EXPECT_EQ(pool.intern_with_hash(u"first", 42), a);
}

// Texts of one hash that differ only in length, or hold a zero inside, stay apart.
TEST(IfcStrings, TextsOfOneHashDifferingInLengthKeepTheirOwnCopies) {
  Ifc_Strings pool;
  // The explicit lengths 3 and 2 keep the inner zeros; built from the bare literal, both strings
  // would stop at the first zero and become "a".
  const std::u16string texts[] = {u"a", u"ab", std::u16string(u"a\0b", 3),
                                  std::u16string(u"a\0", 2)};
  const char16_t* copies[4];
  for (int k = 0; k < 4; ++k) copies[k] = pool.intern_with_hash(texts[k], 7);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(pool.intern_with_hash(texts[k], 7), copies[k]) << k;
    EXPECT_EQ(std::u16string(copies[k], texts[k].size()), texts[k]) << k;
  }
  EXPECT_EQ(pool.size(), 4u);
}

// Texts interned before a reservation keep their copies; a large reservation and clear() leave a
// pool that works as new.
TEST(IfcStrings, ReservationKeepsTextsAndClearStartsOver) {
  // 10 is far below the 3000 texts added later and 100000 far above, so both a reservation that is
  // outgrown and one that suffices are covered.
  for (const size_t reserved : {size_t{10}, size_t{100000}}) {
    Ifc_Strings pool;
    const char16_t* before = pool.intern(u"before");
    pool.reserve(reserved);
    EXPECT_EQ(pool.intern(u"before"), before);
    EXPECT_EQ(std::u16string(before), u"before");
    std::vector<const char16_t*> kept;
    for (int k = 0; k < 3000; ++k) {
      std::string s = "text " + std::to_string(k);
      kept.push_back(pool.intern(std::u16string(s.begin(), s.end())));
    }
    EXPECT_EQ(pool.intern(u"text 2999"), kept[2999]);
    // 3000 numbered texts plus "before"; the repeated lookups add nothing.
    EXPECT_EQ(pool.size(), 3001u);
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(std::u16string(pool.intern(u"again")), u"again");
  }
}

TEST(IfcStrings, ManyTextsStayValidAcrossGrowthAndClearStartsOver) {
  Ifc_Strings pool;
  std::vector<const char16_t*> kept;
  for (int k = 0; k < 50000; ++k) {
    std::string s = "text " + std::to_string(k);
    kept.push_back(pool.intern(std::u16string(s.begin(), s.end())));
  }
  // Steps of 997 sample 51 texts spread from 0 to 49850.
  for (int k = 0; k < 50000; k += 997) {
    std::string s = "text " + std::to_string(k);
    EXPECT_EQ(pool.intern(std::u16string(s.begin(), s.end())), kept[k]);
    EXPECT_EQ(std::u16string(kept[k]), std::u16string(s.begin(), s.end()));
  }
  EXPECT_EQ(pool.size(), 50000u);
  pool.clear();
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(std::u16string(pool.intern(u"again")), u"again");
}

TEST(IfcStrings, TextsOutliveTheReleasedLookupTable) {
  for (const size_t reserved : {size_t{10}, size_t{100000}}) {
    Ifc_Strings pool;
    pool.reserve(reserved);
    std::vector<const char16_t*> kept;
    for (int k = 0; k < 3000; ++k) {
      std::string s = "text " + std::to_string(k);
      kept.push_back(pool.intern(std::u16string(s.begin(), s.end())));
    }
    pool.release_lookup();
    EXPECT_EQ(pool.size(), 3000u);
    for (int k = 0; k < 3000; k += 101) {
      std::string s = "text " + std::to_string(k);
      EXPECT_EQ(std::u16string(kept[size_t(k)]), std::u16string(s.begin(), s.end()));
    }
    // Interning goes on with a table of its own; equal texts share a copy again from here.
    const char16_t* again = pool.intern(u"text 7");
    EXPECT_EQ(std::u16string(again), u"text 7");
    EXPECT_EQ(pool.intern(u"text 7"), again);
    // "text 7" counts twice, once from before the release and once from after it: 3000 + 1.
    EXPECT_EQ(pool.size(), 3001u);
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
  }
}

}  // namespace
