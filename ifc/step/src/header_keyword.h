#pragma once
// The keyword that opens every STEP file, shared by the reader and the check before a load.

#include <cstddef>
#include <string_view>

inline constexpr std::string_view header_keyword = "ISO-10303-21;";

// Where the header keyword first begins in `head`, or npos; its tail in "END-ISO-10303-21;"
// does not count.
inline std::size_t find_header_keyword(std::string_view head) {
  std::size_t at = head.find(header_keyword);
  while (at != std::string_view::npos && at > 0 && head[at - 1] == '-')
    at = head.find(header_keyword, at + 1);
  return at;
}
