#pragma once
// Mechanical text tables; the data is generated into text_tables.cpp.

namespace text_tables {

struct Case_Pair {
  char16_t upper;
  char16_t lower;
};

// Windows-1250 byte to UTF-16 unit (unassigned bytes map to the C1 control of the same value).
extern const char16_t k_w1250_to_utf16[256];
// Windows-1250 byte to the byte of its lower-case letter (itself when it has none).
extern const unsigned char k_w1250_lower[256];
// Simple lower-case mappings of the BMP above U+007F, sorted by upper.
extern const Case_Pair k_utf16_lower[];
extern const int k_utf16_lower_count;
// Upper halves (bytes 0x80 .. 0xFF) of ISO 8859-1 .. 8859-9 by row 0 .. 8; U+FFFD for a byte the
// page lacks.
extern const char16_t k_iso8859_upper[9][128];

}  // namespace text_tables
