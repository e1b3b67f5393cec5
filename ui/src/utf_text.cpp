/*
 * Handles a leading marker character that sets some UTF-16 texts apart, and turns code page 1250
 * bytes into UTF-8.
 */
#include "ui/utf_text.h"

#include "foundation/codepage.h"

UTF_Text::UTF_Text(std::u16string_view source) {
  if (!source.empty() && source.front() == utf_text_marker) {
    source.remove_prefix(1);
    // A single leading marker marks the text; a doubled one is an escaped plain text, which keeps
    // one marker.
    marked = source.empty() || source.front() != utf_text_marker;
  }
  text.assign(source);
}

std::u16string escape_plain_text(std::u16string_view text) {
  std::u16string out;
  if (!text.empty() && text.front() == utf_text_marker) out.push_back(utf_text_marker);
  out.append(text);
  return out;
}

std::string cp1250_to_utf8(std::string_view source) {
  std::string out;
  out.reserve(source.size() * 2);
  std::size_t run_start = 0;  // start of bytes not yet converted
  auto flush = [&](std::size_t end) {
    out += utf16_to_utf8(w1250_to_utf16(source.substr(run_start, end - run_start)));
  };
  for (std::size_t i = 0; i < source.size(); ++i) {
    const auto byte = static_cast<unsigned char>(source[i]);
    // C2 or CE followed by 80 to BF is taken as two-byte UTF-8 and copied as it stands.
    if ((byte == 0xC2 || byte == 0xCE) && i + 1 < source.size()) {
      const auto next = static_cast<unsigned char>(source[i + 1]);
      if (next >= 0x80 && next <= 0xBF) {
        flush(i);
        out.append(source.substr(i, 2));
        ++i;
        run_start = i + 1;
      }
    }
  }
  flush(source.size());
  return out;
}
