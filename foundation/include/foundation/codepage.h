#pragma once
// The program's 8-bit texts ("ANSI") are Windows-1250. These conversions use our own tables, never
// the process locale, so results are the same on every machine.

#include <string>
#include <string_view>

// One character each way; a UTF-16 unit that Windows-1250 lacks gives the fallback.
char16_t w1250_to_utf16_char(char c);
char utf16_to_w1250_char(char16_t u, char fallback = '?');
// True when Windows-1250 holds the unit.
bool w1250_has(char16_t u);

std::u16string w1250_to_utf16(std::string_view text);
// Units Windows-1250 lacks become '?'.
std::string utf16_to_w1250(std::u16string_view text);

// One byte of ISO 8859-`part` (1 .. 9) as UTF-16; U+FFFD for a byte the page lacks and for a part
// outside 1 .. 9 above 0x7F.
char16_t iso8859_to_utf16_char(int part, unsigned char byte);

// UTF-8 <-> UTF-16 for the edges that speak UTF-8 (file names, UTF-8 files). Malformed input
// becomes U+FFFD; an unpaired surrogate is written as U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

// In place on a zero-terminated text declared as UTF-8: the Polish letters and a few signs become
// their Windows-1250 bytes (see the table in the source); the text never gets longer. Returns the
// text; null returns null.
char* utf8_to_w1250(char* text);
// In place on a zero-terminated ISO-8859-2 text: the six bytes that differ (A1 A6 AC B1 B6 BC)
// become their Windows-1250 bytes. Returns the text; null returns null.
char* iso2_to_w1250(char* text);
// The same six letters one byte at a time, each way; every other byte is returned unchanged.
char iso2_to_w1250_char(char c);
char w1250_to_iso2_char(char c);
