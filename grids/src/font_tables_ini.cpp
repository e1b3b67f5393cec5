// Font sets and text elements in an INI-style settings store, as comma lists.

#include <string>

#include "foundation/token_list.h"
#include "grids/ost_fonts.h"

namespace {

// Saves font sets, text elements, print elements and single int-and-text settings as one comma
// list per settings key, and loads them back. The writers append tokens to a string and hand it to
// the store; the readers take tokens off the front of that string, so a reader must take them in
// the order its writer appended them. Array entries use keys numbered from 1. An empty entry
// leaves the caller's data as it was, so defaults belong in place before loading.
std::string numbered(const char* key, size_t index) { return key + std::to_string(index + 1); }

// Colours are stored as the signed 32-bit value a settings file has always held.
int color_token(TColor color) { return static_cast<int>(static_cast<int32_t>(color)); }
// Reverses color_token: going through uint32_t keeps the 32 bits, so a stored -2147483643 becomes
// 0x80000005 again.
TColor token_color(int value) { return static_cast<TColor>(static_cast<uint32_t>(value)); }

// Packs the four style flags into one int, which write_font_elements stores through
// int_to_bool_set and read_font_elements gets back through bool_set_to_int.
int font_style(const QFont& font) {
  return (font.bold() ? font_bold : 0) | (font.italic() ? font_italic : 0) |
         (font.underline() ? font_underline : 0) | (font.strikeOut() ? font_strike_out : 0);
}

}  // namespace

void write_text_elements(const Ini_Store& ini, const std::string& section,
                         std::span<const TEXT_ELEM> elements) {
  for (size_t i = 0; i < elements.size(); ++i) {
    const TEXT_ELEM& e = elements[i];
    std::string value;
    append_int_token(value, e.font_index);
    append_int_token(value, color_token(e.text_color));
    append_int_token(value, color_token(e.bg_color));
    append_token(value, e.name);
    ini.write(section, numbered("element", i), value);
  }
}

void read_text_elements(const Ini_Store& ini, const std::string& section,
                        std::span<TEXT_ELEM> elements, int font_count) {
  for (size_t i = 0; i < elements.size(); ++i) {
    std::string value = ini.read(section, numbered("element", i));
    if (value.empty()) continue;
    // The three numbers must come off first, since the name to compare is the fourth token.
    const int font_index = take_int_token(value, 0);
    const int text_color = take_int_token(value, 0);
    const int bg_color = take_int_token(value, 0);
    TEXT_ELEM& e = elements[i];
    // An entry saved under another name is skipped whole, so the element keeps its font and both
    // colours.
    if (split_first_token(value) != e.name) continue;
    // An index outside the current set becomes font 0: with font_count 3, a stored 3 or -1 gives
    // 0.
    e.font_index = font_index >= 0 && font_index < font_count ? font_index : 0;
    e.text_color = token_color(text_color);
    e.bg_color = token_color(bg_color);
  }
}

void write_font_elements(const Ini_Store& ini, const std::string& section,
                         std::span<const Ost_FONT> set) {
  for (size_t i = 0; i < set.size(); ++i) {
    const Ost_FONT& element = set[i];
    // A slot without a font is not written but still uses up its number, so later slots keep their
    // keys: with slot 1 empty, slots 0 and 2 go to czcionka1 and czcionka3.
    if (!element.font) continue;
    const QFont& font = *element.font;
    std::string value;
    append_int_token(value, font.pointSize());
    append_int_token(value, font.fixedPitch() ? fixed_pitch : default_pitch);
    append_bool_set(value, int_to_bool_set(font_style(font)));
    append_token(value, font.family().toStdString());
    append_int_token(value, element.charset);
    ini.write(section, numbered("czcionka", i), value);
  }
}

void read_font_elements(const Ini_Store& ini, const std::string& section, Font_Set set) {
  for (size_t i = 0; i < set.size(); ++i) {
    std::string value = ini.read(section, numbered("czcionka", i));
    if (value.empty()) continue;
    const int size = take_int_token(value, 0);
    const int pitch = take_int_token(value, 0);
    const int style = bool_set_to_int(take_bool_set(value));
    const std::string name = split_first_token(value);
    int charset = take_int_token(value, 0);
    // A charset that reads as 0 is replaced by 238 before the font is set up.
    if (charset == 0) charset = 238;
    set_font_element(static_cast<int>(i), QString::fromStdString(name), size, pitch, style,
                     charset, set);
  }
}

void write_print_elements(const Ini_Store& ini, const std::string& section,
                          std::span<const EDGE_tag, 3> edges, const Print_Setting& page_number,
                          const Print_Setting& line_spacing) {
  // Edges 0 to 2 take ElementWydruku1 to ElementWydruku3, which leaves 4 and 5 free for the two
  // fixed keys below; a fourth edge would collide with them.
  for (size_t i = 0; i < edges.size(); ++i) {
    std::string value;
    append_int_token(value, edges[i].width);
    append_token(value, edges[i].name);
    ini.write(section, numbered("ElementWydruku", i), value);
  }
  std::string page;
  append_int_token(page, page_number.value1);
  append_int_token(page, page_number.value2);
  append_token(page, page_number.name);
  ini.write(section, "ElementWydruku4", page);
  std::string spacing;
  append_int_token(spacing, line_spacing.value1);
  append_token(spacing, line_spacing.name);
  ini.write(section, "ElementWydruku5", spacing);
}

void read_print_elements(const Ini_Store& ini, const std::string& section,
                         std::span<EDGE_tag, 3> edges, Print_Setting& page_number,
                         Print_Setting& line_spacing) {
  for (size_t i = 0; i < edges.size(); ++i) {
    std::string value = ini.read(section, numbered("ElementWydruku", i));
    // The width in place is passed as the default. The stored name is neither read nor compared
    // here, unlike in read_text_elements.
    if (!value.empty()) edges[i].width = take_int_token(value, edges[i].width);
  }
  std::string page = ini.read(section, "ElementWydruku4");
  if (!page.empty()) {
    page_number.value1 = take_int_token(page, page_number.value1);
    page_number.value2 = take_int_token(page, page_number.value2);
  }
  std::string spacing = ini.read(section, "ElementWydruku5");
  if (!spacing.empty()) line_spacing.value1 = take_int_token(spacing, line_spacing.value1);
}

void write_int_text_setting(const Ini_Store& ini, const std::string& section,
                            const std::string& key, const Int_Text_Setting& setting) {
  std::string value;
  append_int_token(value, setting.value);
  append_token(value, setting.text);
  append_token(value, setting.name);
  ini.write(section, key, value);
}

void read_int_text_setting(const Ini_Store& ini, const std::string& section,
                           const std::string& key, Int_Text_Setting& setting) {
  std::string value = ini.read(section, key);
  if (value.empty()) return;
  // Takes the value, then the text; the name written third is left unread and setting.name stays
  // as it is.
  setting.value = take_int_token(value, setting.value);
  setting.text = split_first_token(value);
}
