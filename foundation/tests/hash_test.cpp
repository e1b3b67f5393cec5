/*
 * Pins the FNV hash functions to fixed numbers, so any change in their arithmetic fails a
 * comparison. The narrow and UTF-16 forms must agree on ASCII text, while the case-insensitive
 * forms are checked both against constants and against each other. Empty and null texts return the
 * starting value unchanged.
 */
#include "foundation/hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Hash, SixtyFourBitValuesAreBitExact) {
  struct Case {
    const char* ansi;
    const char16_t* wide;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"abc", u"abc", 0xFB2E14EE439C2F4BULL},
      {"", u"", 2166136261ULL},
      {nullptr, nullptr, 2166136261ULL},
      // A GlobalId, the way plug-in object identifiers are made.
      {"2O$1ZcXb5D9wAhVj", u"2O$1ZcXb5D9wAhVj", 0xD275D1AC3DB9EB86ULL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hash64_str(c.ansi), c.expected) << (c.ansi ? c.ansi : "(null)");
    EXPECT_EQ(hash64_wcs(c.wide), c.expected) << (c.ansi ? c.ansi : "(null)");
    if (c.ansi != nullptr) {
      EXPECT_EQ(hash64_str(std::string_view(c.ansi)), c.expected);
      EXPECT_EQ(hash64_wcs(std::u16string_view(c.wide)), c.expected);
    }
  }
}

TEST(Hash, LowBitsFollowPublishedFnv1For7BitTexts) {
  // Published 32-bit FNV-1 vectors; widening the arithmetic keeps the low 32 bits for ASCII.
  EXPECT_EQ(static_cast<std::uint32_t>(hash64_str("")), 0x811C9DC5u);
  EXPECT_EQ(static_cast<std::uint32_t>(hash64_str("a")), 0x050C5D7Eu);
  EXPECT_EQ(static_cast<std::uint32_t>(hash64_str("foobar")), 0x31F0B262u);
  EXPECT_EQ(static_cast<std::uint32_t>(hash64_wcs(u"foobar")), 0x31F0B262u);
}

TEST(Hash, HighBytesAreSignExtendedInAnsiButNotInUtf16) {
  // As a signed char, E9 is -23 and widens to FFFFFFFFFFFFFFE9 before it is mixed in; the UTF-16
  // unit widens to 00E9. The two results therefore differ above the lowest byte.
  EXPECT_EQ(hash64_str("\xE9x"), 0xCBB9A7500389893AULL);
  EXPECT_EQ(hash64_wcs(u"\u00E9x"), 0x344658B0E877EA3AULL);
}

TEST(Hash, ContinuesFromAGivenValue) {
  EXPECT_EQ(fnv64_str(hash64_str("ab"), "c"), hash64_str("abc"));
  EXPECT_EQ(fnv64_wcs(hash64_wcs(u"ab"), u"c"), hash64_wcs(u"abc"));
  EXPECT_EQ(fnv_step(k_fnv_basis, 'a'), 0x050C5D7Eu);
}

TEST(Hash, CaseInsensitiveHashes) {
  // This is the low half of the 64-bit hash of "abc", so letters are folded to lower case, not
  // upper.
  EXPECT_EQ(hash_wcs_nocase(k_fnv_basis, u"ABC"), 0x439C2F4Bu);
  EXPECT_EQ(hash_wcs_nocase(k_fnv_basis, u"abc"), 0x439C2F4Bu);
  EXPECT_EQ(hash_wcs_nocase(k_fnv_basis, u"ĄŁÓŻ"), hash_wcs_nocase(k_fnv_basis, u"ąłóż"));
  EXPECT_EQ(hash_wcs_nocase(7, nullptr), 7u);

  // The compact form skips spaces, tabs, line ends and the middle dot, but a hyphen still counts.
  EXPECT_EQ(hash_wcs_nocase_compact(u"A b"), 1886858552u);
  EXPECT_EQ(hash_wcs_nocase_compact(u"ab"), 1886858552u);
  EXPECT_EQ(hash_wcs_nocase_compact(u"\tA\u00B7B\r\n"), 1886858552u);
  EXPECT_NE(hash_wcs_nocase_compact(u"a-b"), 1886858552u);
  EXPECT_EQ(hash_wcs_nocase_compact(nullptr), k_fnv_basis);
}

}  // namespace
