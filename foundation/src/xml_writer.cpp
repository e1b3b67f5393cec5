/*
 * Writes an XML document into an output buffer held in the shared XML context. xml_write_begin
 * attaches and resets the buffer, the write functions append to it, and xml_write_end detaches it.
 * With no buffer attached, the write functions do nothing.
 */
#include <cstdarg>

#include "foundation/codepage.h"
#include "foundation/ost_buff.h"
#include "foundation/xml.h"
#include "xml_context.h"

namespace {

// Windows-1250 to ISO-8859-2 for the six letters whose bytes differ.
char w1250_to_iso2(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x8C:
      return static_cast<char>(0xA6);
    case 0x8F:
      return static_cast<char>(0xAC);
    case 0x9C:
      return static_cast<char>(0xB6);
    case 0x9F:
      return static_cast<char>(0xBC);
    case 0xA5:
      return static_cast<char>(0xA1);
    case 0xB9:
      return static_cast<char>(0xB1);
    default:
      return c;
  }
}

void put_text(OstBuff& out, const char* text) {
  for (; *text != 0; ++text) out.put_char(*text);
}

}  // namespace

void xml_write_begin(OstBuff& buffer) {
  // Only the pointer is kept, so the buffer must outlive all writing up to xml_write_end.
  xml_context().out = &buffer;
  buffer.reset();
  put_text(buffer, "<?xml version=\"1.0\"  encoding=\"");
  put_text(buffer, xml_encoding_name(xml_encoding()));
  put_text(buffer, "\"?>\n");
}

void xml_write_raw(const char* format, ...) {
  OstBuff* out = xml_context().out;
  if (out == nullptr || format == nullptr) return;
  va_list args;
  va_start(args, format);
  // The formatted result is not escaped, so markup passes through and text values belong in
  // xml_write_text.
  out->put_vformat(format, args);
  va_end(args);
}

void xml_write_text(const char* text) {
  OstBuff* out = xml_context().out;
  if (out == nullptr || text == nullptr) return;
  const int encoding = xml_encoding();
  for (; *text != 0; ++text) {
    const char c = *text;
    switch (c) {
      case '"':
        put_text(*out, "&quot;");
        break;
      case '&':
        put_text(*out, "&amp;");
        break;
      case '\'':
        put_text(*out, "&apos;");
        break;
      case '<':
        put_text(*out, "&lt;");
        break;
      case '>':
        put_text(*out, "&gt;");
        break;
      // Carriage returns are dropped, so a CR LF pair comes out as a single LF.
      case '\r':
        break;
      default:
        // Input bytes are taken as Windows-1250. For example, 0xB9 becomes 0xB1 in ISO-8859-2 and
        // the two bytes C4 85 in UTF-8.
        if (encoding == xml_encoding_iso_8859_2) {
          out->put_char(w1250_to_iso2(c));
        } else if (encoding == xml_encoding_utf8 && static_cast<unsigned char>(c) >= 0x80) {
          // A document declared as UTF-8 gets real UTF-8.
          put_text(*out, utf16_to_utf8(std::u16string(1, w1250_to_utf16_char(c))).c_str());
        } else {
          out->put_char(c);
        }
        break;
    }
  }
}

void xml_write_char(char c) {
  if (OstBuff* out = xml_context().out) out->put_char(c);
}

void xml_write_end() { xml_context().out = nullptr; }
