// The 64-bit text hash that keys the text pools: FNV-1 with the 32-bit basis and prime, computed in
// 64-bit arithmetic over UTF-16 units (the same value as the foundation's hash64_wcs).
#pragma once

#include <cstdint>
#include <string_view>

inline uint64_t text_hash64(std::u16string_view text) {
  uint64_t h = 2166136261u;
  for (char16_t u : text) h = (h * 16777619u) ^ static_cast<uint64_t>(u);
  return h;
}
