#pragma once
// Texts of the component library: the marker that switches a cell or caption text to marked-up
// drawing, and the conversion of the library's Windows-1250 texts to UTF-8. Qt-free.

#include <string>
#include <string_view>

// A text whose first character is this marker is drawn with marks (bold, colours, breaks).
inline constexpr char16_t utf_text_marker = u'\u0163';

// A text value and whether it is marked up. Built from a string: a leading marker sets the flag
// and is removed; a doubled leading marker stands for one plain marker character (a name that
// merely starts with that letter); any other text is plain and kept whole.
struct UTF_Text {
  UTF_Text() = default;
  explicit UTF_Text(std::u16string_view source);

  std::u16string text;
  bool marked = false;
};

// Model, file and user texts pass through this before they reach a cell or caption, so that a
// leading marker letter is shown as a letter: it doubles a leading marker.
std::u16string escape_plain_text(std::u16string_view text);

// Windows-1250 bytes to UTF-8. A byte 0xC2 or 0xCE followed by a continuation byte (0x80-0xBF)
// is taken as a UTF-8 sequence already present and copied with it; every other byte is converted
// by the Windows-1250 table. The result is always valid UTF-8.
std::string cp1250_to_utf8(std::string_view source);
