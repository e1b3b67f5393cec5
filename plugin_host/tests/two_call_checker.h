#pragma once
// The two-call pattern every array export follows, checked once for all of them: a null buffer
// gives the full count; a buffer of exactly that many is filled and the count returned; a
// maximum of 0 writes nothing; one element short writes one fewer; nothing is written past the
// maximum (a guard element after it keeps its value).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

template <class T>
void expect_two_call_pattern(const std::function<int32_t(T* out, uint32_t max)>& call,
                             const T& guard_value) {
  const int32_t count = call(nullptr, 1000);
  ASSERT_GE(count, 0);
  auto guarded = [&](uint32_t max) {
    std::vector<T> buffer(max + 1, guard_value);
    const int32_t written = call(buffer.data(), max);
    EXPECT_EQ(std::memcmp(&buffer[max], &guard_value, sizeof(T)), 0) << "written past " << max;
    return written;
  };
  EXPECT_EQ(guarded(uint32_t(count)), count) << "exact buffer";
  EXPECT_EQ(guarded(0), 0) << "maximum 0";
  if (count > 0) {
    EXPECT_EQ(guarded(uint32_t(count - 1)), count - 1) << "one short";
  }
}
