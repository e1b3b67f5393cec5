// Font sets and text elements: default tables, fonts and their metrics, printer fonts and pens.

#include "grids/ost_fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The system's text colours of the tables (0x8000000N is system colour N).
constexpr TColor sys_highlight_text_value = 0x8000000Eu;
constexpr TColor sys_highlight_value = 0x8000000Du;
constexpr TColor sys_btn_face_value = 0x8000000Fu;
constexpr TColor sys_btn_text_value = 0x80000012u;
constexpr TColor lib_btn_face_value = 0xFF00000Fu;

// Truncating multiply-divide: rounding would lengthen the printed dashes ((6, 12) at 600 dpi).
int mul_div_truncated(int value, int numerator, int denominator) {
  // The product is taken in 64 bits, so it cannot overflow. 2 * 600 / 96 is 12.5 and gives 12.
  return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

QFont make_font(const QString& name, int size, int pitch, int style) {
  QFont font(name);
  // QFont refuses point sizes of zero or less.
  font.setPointSize(std::max(size, 1));
  font.setBold((style & font_bold) != 0);
  font.setItalic((style & font_italic) != 0);
  font.setUnderline((style & font_underline) != 0);
  font.setStrikeOut((style & font_strike_out) != 0);
  if (pitch == fixed_pitch) {
    font.setFixedPitch(true);
    // The hint steers the choice of a substitute when the named family is not installed.
    font.setStyleHint(QFont::TypeWriter);
  }
  // Grids lay out every cell on screen on each scroll: simple scripts skip the shaping engine
  // (and, like the system's text drawing of old, are not kerned). Measuring and drawing use the
  // same font, so they agree.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// One font for the slots first to last, both included.
struct Font_Default {
  int first;
  int last;
  const char* name;
  int size;
  int style;
  int pitch;
  // Goes into Ost_FONT beside the font; make_font() does not get it.
  int charset;
};

void apply_defaults(Font_Set set, std::span<const Font_Default> defaults, int fill_count,
                    const char* fill_name, int fill_size) {
  // The table goes first and overwrites slots already set; the second loop fills only those below
  // fill_count that still have no font. Indexes past the end of a short set are ignored by
  // set_font_element().
  for (const Font_Default& d : defaults) {
    for (int i = d.first; i <= d.last; ++i) {
      set_font_element(i, d.name, d.size, d.pitch, d.style, d.charset, set);
    }
  }
  const int count = std::min(fill_count, static_cast<int>(set.size()));
  for (int i = 0; i < count; ++i) {
    if (!set[static_cast<size_t>(i)].font) {
      set_font_element(i, fill_name, fill_size, default_pitch, 0, 238, set);
    }
  }
}

}  // namespace

// text_element() finds entries by position and falls back to the first one, so inserting or moving
// a row changes what existing indexes mean.
const std::array<TEXT_ELEM, screen_element_count> default_screen_text_elements = {{
    {"Markowany tekst", 0, 0, sys_highlight_text_value, sys_highlight_value},
    {"Nagłówek tabeli", 3, 2, 0x007F007Fu, sys_btn_face_value},
    {"Pole zablokowane", 7, 7, 0x00000000u, 0x00FFFFFFu},
    {"Pole aktywne", 6, 0, 0x00000000u, 0x0042AEFEu},
    {"Pole wyróżnione", 6, 0, 0x00000000u, 0x0059DAFFu},
    {"Nazwa elementu", 7, 6, 0x000000FFu, 0x00FFFFFFu},
    {"Opis opcji", 0, 0, 0x00000000u, 0x00FFFFFFu},
    {"Pole edytowane", 6, 0, 0x00000000u, 0x0080FFFFu},
    {"Pole niedostępne", 3, 0, sys_btn_text_value, sys_btn_face_value},
    {"Pole podstawowe", 3, 0, 0x00000000u, 0x00FFFFFFu},
    {"Tekst stały", 2, 0, 0x00000000u, 0x00FFFFFFu},
    {"Teksty przeglądane", 11, 3, 0x00000000u, 0x00FFFFFFu},
    {"Zakładka aktywna", 0, 1, 0x000000FFu, lib_btn_face_value},
    {"Zakładka nieaktywna", 0, 1, 0x00000000u, lib_btn_face_value},
    {"Nazwa grupy", 7, 5, 0x00FF0000u, 0x00FFFFFFu},
    {"Nazwa rozdziału", 7, 4, 0x00008000u, 0x00FFFFFFu},
    {"Błędny wpis", 0, 0, 0x000000FFu, 0x00FFFFFFu},
    {"Notatka", 1, 8, 0x00000000u, 0x00FFFFFFu},
    {"Nazwa kosztorysu", 7, 9, 0x00FF00FFu, 0x00FFFFFFu},
    {"Inspektor nadzoru", 0, 10, 0x00808080u, 0x00FFFFFFu},
    {"Komentarz", 7, 11, 0x00000000u, 0x00FFFFFFu},
}};

const std::array<TEXT_ELEM, print_element_count> default_print_text_elements = {{
    {"Podgląd wydruku tekstowego", 3, 0, clBlack, clWhite},
    {"Tytuł wydruku", 3, 1, clBlack, clWhite},
    {"Nagłówek tabeli", 3, 2, clBlack, clWhite},
    {"Pole podstawowe", 3, 3, clBlack, clWhite},
    {"Nazwa elementu", 3, 4, clBlack, clWhite},
    {"Pole wyróżnione", 2, 5, clBlack, clWhite},
    {"Nagłówek i stopka strony", 2, 6, clBlack, clWhite},
    {"Nazwa grupy", 3, 7, clBlack, clWhite},
    {"Nazwa rozdziału", 3, 8, clBlack, clWhite},
    {"Marlett", 3, 9, clBlack, clWhite},
    {"Arial", 3, 10, clBlack, clWhite},
    {"Komentarz", 3, 11, clBlack, clWhite},
    {"Rejestracja zmian", 3, 12, 0x00808080u, clWhite},
}};

// create_edge_pens() takes the first two as solid lines and the third as the dashed one, whatever
// their names.
const std::array<EDGE_tag, 3> default_report_edges = {{
    {"Krawędź wewnętrzna", 2},
    {"Krawędź zewnętrzna", 5},
    {"Krawędź kropkowana", 2},
}};

// The tables are created at the first call and shared by all callers, who may change them.
Program_Font_Tables& program_font_tables() {
  static Program_Font_Tables tables;
  return tables;
}

void init_screen_fonts(Font_Set set) {
  // Slots 12 and up, as far as screen_font_count reaches, get plain Tahoma 8 if they have no font
  // yet.
  static constexpr Font_Default defaults[] = {
      {0, 2, "Tahoma", 8, 0, default_pitch, 238},
      {3, 3, "Courier New", 8, 0, fixed_pitch, 238},
      {4, 6, "Arial", 10, font_bold, default_pitch, 238},
      {7, 7, "Tahoma", 8, font_italic, default_pitch, 238},
      {8, 8, "Courier New", 9, 0, fixed_pitch, 238},
      {9, 9, "Arial", 10, font_bold, default_pitch, 238},
      {10, 10, "Tahoma", 8, font_strike_out, default_pitch, 238},
      {11, 11, "Tahoma", 8, 0, default_pitch, 238},
  };
  apply_defaults(set, defaults, screen_font_count, "Tahoma", 8);
}

void init_print_fonts(Font_Set set) {
  // The table itself covers slots 0 to 12; later slots are left as they are.
  static constexpr Font_Default defaults[] = {
      {0, 0, "Arial", 8, 0, fixed_pitch, 238},
      {1, 1, "Arial", 10, font_bold, default_pitch, 238},
      {2, 2, "Arial", 8, font_bold, default_pitch, 238},
      {3, 3, "Arial", 8, 0, default_pitch, 238},
      {4, 4, "Arial", 9, font_bold, default_pitch, 238},
      {5, 5, "Arial", 8, font_bold, default_pitch, 238},
      {6, 6, "Arial", 8, 0, default_pitch, 238},
      {7, 7, "Arial", 9, font_bold, default_pitch, 238},
      {8, 8, "Arial", 10, font_bold, default_pitch, 238},
      {9, 9, "Marlett", 10, 0, default_pitch, 1},
      {10, 10, "Arial", 1, 0, default_pitch, 1},
      {11, 11, "Arial", 8, font_italic, default_pitch, 238},
      {12, 12, "Arial", 8, font_strike_out, default_pitch, 238},
  };
  apply_defaults(set, defaults, 12, "Courier New", 8);
}

void init_font_sets(Form_Style_Callback callback, Font_Set screen_fonts,
                    Text_Elements screen_elements, Font_Set print_fonts,
                    Text_Elements print_elements) {
  // The fonts are ready before the callback is registered. params holds bare pointers into the
  // caller's arrays, without their lengths, so these arrays must outlive any use of the callback.
  init_screen_fonts(screen_fonts);
  init_print_fonts(print_fonts);
  Form_Style_Params params;
  params.screen_fonts = screen_fonts.data();
  params.screen_elements = screen_elements.data();
  params.print_fonts = print_fonts.data();
  params.print_elements = print_elements.data();
  TSizeForm::set_style_callback(std::move(callback), params);
}

// Metrics are cleared with the font, so that no stale size outlives it; charset stays.
void free_font_element(Ost_FONT& element) {
  element.font.reset();
  element.height = 0;
  element.char_width = 0;
}

void free_font_set(Font_Set set) {
  for (Ost_FONT& element : set) free_font_element(element);
}

void free_font_sets(Font_Set screen_fonts, Font_Set print_fonts) {
  // first() must not be asked for more elements than the span holds, hence the smaller of the two
  // counts. Slots past the count keep their fonts.
  free_font_set(screen_fonts.first(std::min<size_t>(screen_fonts.size(), screen_font_count)));
  free_font_set(print_fonts.first(std::min<size_t>(print_fonts.size(), print_font_count)));
}

// Other widths, among them 0 for no known screen, give 10.
int default_font_size(int screen_width) {
  return screen_width == 640 || screen_width == 800 ? 8 : 10;
}

// height and char_width are cached copies, so this has to run after each change of element.font.
void update_font_metrics(Ost_FONT& element) {
  if (!element.font) {
    element.height = 0;
    element.char_width = 0;
    return;
  }
  const QFontMetrics metrics(*element.font);
  element.height = metrics.height();
  element.char_width = metrics.averageCharWidth();
}

void set_font_element(int index, const QString& name, int size, int pitch, int style,
                      int charset, Font_Set set, int screen_width) {
  if (index < 0 || index >= static_cast<int>(set.size())) return;
  Ost_FONT& element = set[static_cast<size_t>(index)];
  free_font_element(element);
  // Size 0 means a size chosen by the screen: a width of 800 gives 8 points, 1920 gives 10.
  // Without a given width the primary screen is asked, and with no screen the width is 0 and the
  // size 10.
  if (size == 0) {
    if (screen_width <= 0) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      screen_width = screen != nullptr ? screen->geometry().width() : 0;
    }
    size = default_font_size(screen_width);
  }
  element.font = make_font(name, size, pitch, style);
  element.charset = charset;
  update_font_metrics(element);
}

void copy_font_element(const QFont& font, Font_Set set, int index) {
  if (index < 0 || index >= static_cast<int>(set.size())) return;
  Ost_FONT& element = set[static_cast<size_t>(index)];
  // charset keeps the value it had.
  element.font = font;
  update_font_metrics(element);
}

// An index out of range gives the first entry, so the result is null only for an empty set; the
// font inside may still be unset.
const Ost_FONT* font_element(std::span<const Ost_FONT> set, int index) {
  if (set.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(set.size())) index = 0;
  return &set[static_cast<size_t>(index)];
}

const TEXT_ELEM* text_element(std::span<const TEXT_ELEM> elements, int index) {
  if (elements.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(elements.size())) index = 0;
  return &elements[static_cast<size_t>(index)];
}

std::vector<QFont> fonts_to_logfonts(std::span<const TEXT_ELEM> elements, int count,
                                     std::span<const Ost_FONT> set, int resolution) {
  std::vector<QFont> fonts;
  if (count <= 0) return fonts;
  fonts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Without elements, i itself is the index of the font.
    const TEXT_ELEM* element = elements.empty() ? nullptr : text_element(elements, i);
    const Ost_FONT* source = font_element(set, element != nullptr ? element->font_index : i);
    // A slot without a font falls back to the application font, so the result still gets count
    // entries.
    QFont font = source != nullptr && source->font ? *source->font : QGuiApplication::font();
    // pointSize() is -1 for a font sized in pixels; the minimum of 1 covers that.
    const int points = std::max(font.pointSize(), 1);
    // A point is 1/72 inch: 10 points at 600 dpi give 83 pixels.
    font.setPixelSize(std::max(1, mul_div_truncated(points, resolution, 72)));
    fonts.push_back(font);
  }
  return fonts;
}

// The fonts of b follow those of a, so index i of b becomes a.size() + i.
std::vector<QFont> join_logfonts(const std::vector<QFont>& a, const std::vector<QFont>& b) {
  std::vector<QFont> joined(a);
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

std::pair<int, int> edge_pen_dashes(int resolution) {
  // A resolution of zero or less counts as 600, which gives (6, 12); 1200 gives (12, 25).
  if (resolution <= 0) resolution = 600;
  return {mul_div_truncated(1, resolution, 96), mul_div_truncated(2, resolution, 96)};
}

std::array<QPen, 3> create_edge_pens(std::span<const EDGE_tag, 3> edges, int resolution,
                                     bool pdf_target) {
  std::array<QPen, 3> pens;
  for (int i = 0; i < 2; ++i) {
    pens[static_cast<size_t>(i)] =
        QPen(QBrush(Qt::black), edges[static_cast<size_t>(i)].width, Qt::SolidLine);
  }
  const int width = edges[2].width;
  // For PDF the third edge is a dotted line of double width, and resolution plays no part.
  if (pdf_target) {
    pens[2] = QPen(QBrush(Qt::black), 2 * width, Qt::DotLine);
    return pens;
  }
  const auto [dash, gap] = edge_pen_dashes(resolution);
  // Flat caps keep a dash at its length; the default square cap would lengthen it by half a pen
  // width at each end.
  QPen pen(QBrush(Qt::black), width, Qt::CustomDashLine, Qt::FlatCap);
  // Qt counts a dash pattern in pen widths.
  const double unit = std::max(width, 1);
  // With width 2 at 600 dpi the dash of 6 and the gap of 12 become 3 and 6 pen widths.
  pen.setDashPattern({dash / unit, gap / unit});
  pens[2] = pen;
  return pens;
}
