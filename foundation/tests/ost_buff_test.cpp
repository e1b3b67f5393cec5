// Byte buffer growth, in-place appends, formatting and the read-only view.

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ost_buff.h"

namespace {

// Uses the stored length, because the bytes carry no terminator.
std::string text_of(const OstBuff& b) {
  return {reinterpret_cast<const char*>(b.data()), static_cast<std::size_t>(b.length())};
}

TEST(OstBuffTest, BlockAppendsGrowByExactlyTheRequest) {
  OstBuff b;
  EXPECT_EQ(b.capacity(), 0);
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_TRUE(b.owns_memory());
  b.put_data("abcd", 4);
  EXPECT_EQ(b.capacity(), 4);
  b.put_data("efgh", 4);
  EXPECT_EQ(b.capacity(), 8);
  EXPECT_EQ(text_of(b), "abcdefgh");
  // A write that would exactly fill the capacity grows too.
  b.reserve(4);
  // Length 8 plus 4 reaches past the capacity of 8, so the request is added to the capacity: 8 + 4
  // = 12.
  EXPECT_EQ(b.capacity(), 12);
  b.put_data("ij", 2);
  b.reserve(1);
  EXPECT_EQ(b.capacity(), 12) << "room is left, no growth";
  b.put_data("k", 1);  // length 11: one more byte would fill the capacity exactly
  b.reserve(1);
  // Growth adds to the capacity, not to the length: 12 + 1 = 13, where length 11 plus 1 would give
  // only 12.
  EXPECT_EQ(b.capacity(), 13);
  EXPECT_EQ(text_of(b), "abcdefghijk");
}

TEST(OstBuffTest, SingleBytesDoubleCapacityPlusTwo) {
  OstBuff b;
  std::vector<std::int32_t> capacities;
  for (int i = 0; i < 30; ++i) {
    b.put_byte(static_cast<std::uint8_t>('a' + i % 26));
    if (capacities.empty() || capacities.back() != b.capacity()) capacities.push_back(b.capacity());
  }
  // Each step is twice the old capacity plus 2. Unlike block appends, single bytes may fill the
  // capacity exactly: 30 bytes sit in 30, and only the next one grows it to 62.
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{2, 6, 14, 30}));
  b.put_char('!');
  EXPECT_EQ(b.capacity(), 62);
  EXPECT_EQ(b.length(), 31);
  EXPECT_EQ(b.data()[30], '!');
}

TEST(OstBuffTest, EmptyOrNegativeAppendChangesNothing) {
  OstBuff b;
  b.put_data("x", 0);
  b.put_data("x", -5);
  EXPECT_EQ(b.length(), 0);
  EXPECT_EQ(b.capacity(), 0);
  EXPECT_EQ(b.put_data_at("x", 0), nullptr) << "no memory yet";
  b.put_data("ab", 2);
  // An append of no bytes returns the current end of the data, which is null as long as there is
  // no block.
  EXPECT_EQ(b.put_data_at(nullptr, 0), b.data() + 2);
  EXPECT_EQ(b.length(), 2);
}

TEST(OstBuffTest, PutDataAtGivesTheAppendedBytes) {
  OstBuff b;
  b.put_data("<a>", 3);
  std::uint8_t* room = b.put_data_at(nullptr, 5);  // reserved, not copied
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room, b.data() + 3);
  EXPECT_EQ(b.length(), 8);
  // The room must be filled before the next append, which may move the block and leave this
  // pointer dangling.
  std::memcpy(room, "hello", 5);
  std::uint8_t* tail = b.put_data_at("</a>", 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(tail), 4), "</a>");
  EXPECT_EQ(text_of(b), "<a>hello</a>");
  b.reset();
  EXPECT_EQ(b.length(), 0);
  EXPECT_EQ(b.capacity(), 12) << "reset keeps the memory";
}

// Formatting measures first, so a text longer than the free room never overruns (the sanitizer
// build would catch it) and no terminator is left in the bytes.
TEST(OstBuffTest, FormattedAppendsFitExactly) {
  OstBuff b;
  EXPECT_EQ(b.put_format("<%s v=\"%d\"/>", "node", 42), 14);
  const std::string long_value(500, 'q');
  EXPECT_EQ(b.put_format("%s", long_value.c_str()), 500);
  EXPECT_EQ(b.put_format("%s", ""), 0);
  // 14 + 500 + 0, so the terminators that formatting writes are not counted.
  EXPECT_EQ(b.length(), 514);
  EXPECT_EQ(text_of(b), "<node v=\"42\"/>" + long_value);
}

// A printf-style wrapper of the kind the XML writer has.
__attribute__((format(printf, 2, 3))) int write_raw(OstBuff& b, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // After this call args may only be ended, as its value is indeterminate once another function
  // has read from it.
  const int n = b.put_vformat(format, args);
  va_end(args);
  return n;
}

TEST(OstBuffTest, WrappersForwardTheirArguments) {
  OstBuff b;
  b.put_data("x", 1);
  // The result counts only the bytes of this call (8 + 7 + 1), not the "x" already there.
  EXPECT_EQ(write_raw(b, "%s=%.2f;", "density", 7850.0), 16);
  EXPECT_EQ(text_of(b), "xdensity=7850.00;");
}

TEST(OstBuffTest, ViewOfForeignBytesRefusesEveryAppend) {
  const char bytes[] = "fixed";
  OstBuff view(bytes, 5);
  EXPECT_FALSE(view.owns_memory());
  EXPECT_EQ(text_of(view), "fixed");
  EXPECT_THROW(view.put_data("x", 1), OstReadException);
  // An owning buffer ignores an append of length 0, but a view refuses it too, so ownership is
  // checked before the length.
  EXPECT_THROW(view.put_data("x", 0), OstReadException);
  EXPECT_THROW(view.put_data_at("x", 1), OstReadException);
  EXPECT_THROW(view.put_byte('x'), OstReadException);
  EXPECT_THROW(view.put_char('x'), OstReadException);
  EXPECT_THROW(view.reserve(1), OstReadException);
  EXPECT_THROW(view.put_format("%d", 1), OstReadException);
  EXPECT_EQ(text_of(view), "fixed");
  // The view points into the caller's array without copying it, so the array has to outlive the
  // view.
  EXPECT_EQ(view.data(), reinterpret_cast<const std::uint8_t*>(bytes));
}

TEST(OstBuffDeathTest, GrowthBeyondTheLengthRangeIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OstBuff b;
        b.put_byte('a');
        b.reserve(INT32_MAX);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
