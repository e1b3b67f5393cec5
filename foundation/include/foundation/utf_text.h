#pragma once
// Conversion between UTF-16 texts (the program's wide texts) and UTF-8 bytes (how they are
// stored in settings files). Malformed input never fails: bad sequences and lone surrogates
// become U+FFFD.

#include <string>
#include <string_view>

std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);
