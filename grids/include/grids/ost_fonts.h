#pragma once
// Font sets and text elements: grids, reports and styled forms hold no fonts or colours of their
// own; they name them by small indices into a font set (fonts with their screen metrics) and a
// text-element table (font index, text colour, background). The program keeps one pair for the
// screen and one for printing; this unit gives their defaults, builds and frees the fonts,
// converts a set for a printer's resolution, makes the report pens and keeps the tables in an
// INI-style settings store.

#include <QFont>
#include <QPen>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/gui/size_form.h"
#include "ui/colors.h"

// A font with its text height and average character width on the screen. Grids use char_width
// as the horizontal text margin (half on each side).
struct Ost_FONT {
  std::optional<QFont> font;
  int height = 0;
  int char_width = 0;
  // The character set the settings file names with the font (Qt fonts carry none).
  int charset = 238;
};

struct TEXT_ELEM {
  const char* name = "";
  int mask = 0;  // carried along; grids and reports do not read it
  int font_index = 0;
  TColor text_color = clBlack;
  TColor bg_color = clWhite;
};

// A font description (the common grid's own default fonts).
struct FONTS_ELEM {
  const char* name = "";
  int size = 0;  // points
  uint8_t charset = 238;
  uint8_t pitch = 0;
  int style = 0;  // font_bold | font_italic | font_underline | font_strike_out
};

// A line kind of reports: its name and width in device pixels.
struct EDGE_tag {
  const char* name = "";
  int width = 0;
};

// Style bits of a font description and of the stored font entries.
constexpr int font_bold = 1;
constexpr int font_italic = 2;
constexpr int font_underline = 4;
constexpr int font_strike_out = 8;
// Pitch of a font description.
constexpr int default_pitch = 0;
constexpr int fixed_pitch = 1;
constexpr int variable_pitch = 2;

constexpr int screen_font_count = 12;
constexpr int print_font_count = 13;
constexpr int screen_element_count = 21;
constexpr int print_element_count = 13;

using Font_Set = std::span<Ost_FONT>;
using Text_Elements = std::span<TEXT_ELEM>;

extern const std::array<TEXT_ELEM, screen_element_count> default_screen_text_elements;
extern const std::array<TEXT_ELEM, print_element_count> default_print_text_elements;
extern const std::array<EDGE_tag, 3> default_report_edges;

// The program's four tables: filled at start-up, the fonts freed at exit (main thread).
struct Program_Font_Tables {
  std::array<Ost_FONT, screen_font_count> screen_fonts;
  std::array<Ost_FONT, print_font_count> print_fonts;
  std::array<TEXT_ELEM, screen_element_count> screen_elements = default_screen_text_elements;
  std::array<TEXT_ELEM, print_element_count> print_elements = default_print_text_elements;
};
Program_Font_Tables& program_font_tables();

// Fills both font sets with their defaults and registers the style call-back with the four
// tables as the program-wide form style.
void init_font_sets(Form_Style_Callback callback, Font_Set screen_fonts,
                    Text_Elements screen_elements, Font_Set print_fonts,
                    Text_Elements print_elements);
// Frees the fonts of both sets (the print set may be empty).
void free_font_sets(Font_Set screen_fonts, Font_Set print_fonts);
void init_screen_fonts(Font_Set set);
void init_print_fonts(Font_Set set);

// Gives element `index` a new font (size 0 means default_font_size of the screen, or of
// `screen_width` when given) and measures it. An index outside the set changes nothing.
void set_font_element(int index, const QString& name, int size, int pitch, int style,
                      int charset, Font_Set set, int screen_width = 0);
void copy_font_element(const QFont& font, Font_Set set, int index);
// Measures the element's font on the screen: height and average character width.
void update_font_metrics(Ost_FONT& element);
// 8 points on a screen 640 or 800 pixels wide, else 10.
int default_font_size(int screen_width);
void free_font_element(Ost_FONT& element);
void free_font_set(Font_Set set);

// Element `index` of the set, element 0 for an index outside it; null for an empty set.
const Ost_FONT* font_element(std::span<const Ost_FONT> set, int index);
const TEXT_ELEM* text_element(std::span<const TEXT_ELEM> elements, int index);

// One font per text element (per font-set entry when no elements are given): the font of the
// element's font index, sized in pixels for `resolution` dots per inch (same point size).
std::vector<QFont> fonts_to_logfonts(std::span<const TEXT_ELEM> elements, int count,
                                     std::span<const Ost_FONT> set, int resolution);
std::vector<QFont> join_logfonts(const std::vector<QFont>& a, const std::vector<QFont>& b);

// The three pens of a report: solid black pens of the widths of edges 0 and 1, and the dashed
// pen of edge 2 (dash and gap of 1/96 and 2/96 inch at `resolution`, 600 without a printer); a
// PDF target gets a dotted pen of twice the width instead.
std::array<QPen, 3> create_edge_pens(std::span<const EDGE_tag, 3> edges, int resolution,
                                     bool pdf_target);
// Dash and gap of the edge pen in device pixels.
std::pair<int, int> edge_pen_dashes(int resolution);

// An INI-style settings store: read and write a text by section and key (read gives "" when the
// key is missing).
struct Ini_Store {
  std::function<std::string(const std::string& section, const std::string& key)> read;
  std::function<void(const std::string& section, const std::string& key,
                     const std::string& value)>
      write;
};

// "element"n: font index, text colour, background colour, name. Reading applies the numbers
// only when the stored name is the element's; a font index outside the font set becomes 0.
void write_text_elements(const Ini_Store& ini, const std::string& section,
                         std::span<const TEXT_ELEM> elements);
void read_text_elements(const Ini_Store& ini, const std::string& section,
                        std::span<TEXT_ELEM> elements, int font_count);
// "czcionka"n: size, pitch, style set, face name, charset (0 is read as 238).
void write_font_elements(const Ini_Store& ini, const std::string& section,
                         std::span<const Ost_FONT> set);
void read_font_elements(const Ini_Store& ini, const std::string& section, Font_Set set);

// A report setting of up to two integers: the page-number element ("Numer strony", two) and the
// line spacing ("Odstęp między wierszami", one).
struct Print_Setting {
  const char* name = "";
  int value1 = 0;
  int value2 = 0;
};
// "ElementWydruku"1-3: width, name of the three edges; 4: two integers, name of the page-number
// element; 5: one integer, name of the line spacing.
void write_print_elements(const Ini_Store& ini, const std::string& section,
                          std::span<const EDGE_tag, 3> edges, const Print_Setting& page_number,
                          const Print_Setting& line_spacing);
void read_print_elements(const Ini_Store& ini, const std::string& section,
                         std::span<EDGE_tag, 3> edges, Print_Setting& page_number,
                         Print_Setting& line_spacing);

// A record of an integer, a text and a name, stored as "integer, text, name"; reading sets the
// integer and the text.
struct Int_Text_Setting {
  const char* name = "";
  int value = 0;
  std::string text;
};
void write_int_text_setting(const Ini_Store& ini, const std::string& section,
                            const std::string& key, const Int_Text_Setting& setting);
void read_int_text_setting(const Ini_Store& ini, const std::string& section,
                           const std::string& key, Int_Text_Setting& setting);
