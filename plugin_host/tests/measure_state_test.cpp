// The measure-state blob: its layout, and the blobs it refuses before anything is applied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugin_host/measure_state.h"

using plugin::decode_measure_state;
using plugin::encode_measure_state;
using plugin::Measure_State;
using plugin::Measure_State_Read;

namespace {

// Each field gets a value of its own, negative ones included, so that a field written in the wrong
// place or with the wrong width shows when the blob is compared.
Measure_State one_area_two_segments_three_products() {
  Measure_State s;
  s.type = 1;
  s.origin[0] = 1.5;
  s.origin[2] = -2;
  s.inter_unit = 2;
  s.unit_kg = 1;
  s.density = 7850;
  s.measure_round = 3;
  s.areas.push_back({{0, 0, 1}, -3.25, 0x1122334455667788});
  s.segments.push_back({{1, 2, 3}, 11, {4, 5, 6}, 12});
  s.segments.push_back({{-1, -2, -3}, 0, {7, 8, 9}, 13});
  s.volume_products = {21, 22, 23};
  return s;
}

// Copies bytes because most offsets, such as 37 or 53, are not aligned for their type. T fixes how
// many bytes are overwritten, and nothing checks that they fit, so offset plus size must stay
// inside the blob.
template <class T>
void write_at(std::vector<uint8_t>& blob, size_t offset, T value) {
  std::memcpy(blob.data() + offset, &value, sizeof value);
}

}  // namespace

TEST(MeasureState, LayoutAndRoundTrip) {
  const std::vector<uint8_t> empty = encode_measure_state(Measure_State{});
  // With empty lists only the 53 bytes of fixed fields and three 4-byte counts remain: 53 + 12 =
  // 65.
  ASSERT_EQ(empty.size(), 65u);
  int32_t version = 0;
  std::memcpy(&version, empty.data(), 4);
  EXPECT_EQ(version, 1);

  const Measure_State s = one_area_two_segments_three_products();
  const std::vector<uint8_t> blob = encode_measure_state(s);
  // 65 bytes as for the empty state, one area of 32, two segments of 64 and three ids of 8: 65 +
  // 32 + 128 + 24 = 249.
  ASSERT_EQ(blob.size(), 249u);
  EXPECT_EQ(plugin::measure_state_size(s), 249u);
  // Fields at their offsets: density at 37, the area's distance at 57 + 12, the last id at 241.
  double density = 0, distance = 0;
  uint64_t last = 0;
  std::memcpy(&density, blob.data() + 37, 8);
  std::memcpy(&distance, blob.data() + 69, 8);
  std::memcpy(&last, blob.data() + 241, 8);
  EXPECT_EQ(density, 7850);
  EXPECT_EQ(distance, -3.25);
  EXPECT_EQ(last, 23u);

  Measure_State back;
  ASSERT_EQ(decode_measure_state(blob.data(), blob.size(), back), Measure_State_Read::ok);
  // Encoding again compares the written fields at once. A field that the encoder left out would go
  // unnoticed here, hence the direct checks that follow.
  EXPECT_EQ(encode_measure_state(back), blob);
  EXPECT_EQ(back.unit_kg, 1);
  EXPECT_EQ(back.segments[1].second_product, 13u);
}

TEST(MeasureState, HostileBlobsAreRefusedWhole) {
  const std::vector<uint8_t> good = encode_measure_state(one_area_two_segments_three_products());
  Measure_State out;
  out.type = 99;
  // Every truncation point.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_EQ(decode_measure_state(good.data(), size, out), Measure_State_Read::refused) << size;
  }
  EXPECT_EQ(out.type, 99) << "nothing written on refusal";
  // 65 bytes would be enough for an empty state, so the length is no reason to refuse: the null
  // pointer is.
  EXPECT_EQ(decode_measure_state(nullptr, 65, out), Measure_State_Read::refused);

  const double nan = std::nan("");
  struct Case {
    const char* what;
    size_t offset;
    std::function<void(std::vector<uint8_t>&, size_t)> spoil;
  };
  // Offsets follow from the sample: its area ends at 89, the segments run from 93 to 221. The
  // segment count 0x10000000 times 64 wraps to 0 in 32 bits, so a size check done in 32 bits would
  // let it through. Four products need 32 bytes where 24 are left.
  const Case cases[] = {
      {"huge area count", 53, [](auto& b, size_t o) { write_at<uint32_t>(b, o, 0xFFFFFFFFu); }},
      {"huge segment count", 89, [](auto& b, size_t o) { write_at<uint32_t>(b, o, 0x10000000u); }},
      {"huge product count", 221, [](auto& b, size_t o) { write_at<uint32_t>(b, o, 4u); }},
      {"origin NaN", 16, [&](auto& b, size_t o) { write_at(b, o, nan); }},
      {"density infinite", 37, [](auto& b, size_t o) { write_at(b, o, double(INFINITY)); }},
      {"density negative", 37, [](auto& b, size_t o) { write_at(b, o, -1.0); }},
      {"inter_unit 3", 32, [](auto& b, size_t o) { write_at<int32_t>(b, o, 3); }},
      {"inter_unit -1", 32, [](auto& b, size_t o) { write_at<int32_t>(b, o, -1); }},
      {"normal NaN", 61, [](auto& b, size_t o) { write_at(b, o, std::nanf("")); }},
      {"area distance NaN", 69, [&](auto& b, size_t o) { write_at(b, o, nan); }},
      {"segment point NaN", 93 + 40, [&](auto& b, size_t o) { write_at(b, o, nan); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> blob = good;
    c.spoil(blob, c.offset);
    EXPECT_EQ(decode_measure_state(blob.data(), blob.size(), out), Measure_State_Read::refused)
        << c.what;
  }
  EXPECT_EQ(out.type, 99);

  // Another version: known as such, nothing to read.
  std::vector<uint8_t> other = good;
  // Four bytes hold just the version. The same length with version 1 was refused above, so the
  // version must be judged before the length.
  write_at<int32_t>(other, 0, 2);
  EXPECT_EQ(decode_measure_state(other.data(), 4, out), Measure_State_Read::other_version);
}
