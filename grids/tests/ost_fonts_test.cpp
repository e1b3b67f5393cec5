// Font sets and text elements: default sizes, printer fonts, report pens, settings round trip.

#include <gtest/gtest.h>

#include <map>

#include "grid_test_support.h"
#include "grids/ost_fonts.h"

namespace {

// Size 0 asks set_font_element for the default that belongs to the given screen width. The sizes
// step from 8 to 10 somewhere between 800 and 1024.
TEST(FontSets, DefaultSizeFollowsTheScreenWidth) {
  // Called for its side effects: it creates the Qt application, which has to exist before fonts
  // are measured.
  grid_test::screen_tables();
  for (const auto& [width, size] : {std::pair{640, 8}, {800, 8}, {1024, 10}, {1280, 10}}) {
    EXPECT_EQ(default_font_size(width), size) << width;
    std::array<Ost_FONT, 1> set;
    set_font_element(0, "Tahoma", 0, default_pitch, 0, 238, set, width);
    ASSERT_TRUE(set[0].font.has_value());
    EXPECT_EQ(set[0].font->pointSize(), size);
    EXPECT_GT(set[0].height, 0);
    EXPECT_GT(set[0].char_width, 0);
  }
  std::array<Ost_FONT, 1> set;
  // Index 5 in a set of one must be ignored without writing anything, so the element stays without
  // a font.
  set_font_element(5, "Tahoma", 8, default_pitch, 0, 238, set);  // outside the set
  EXPECT_FALSE(set[0].font.has_value());
}

// Goes through the whole life of the sets: filled, registered for the forms, used by a form,
// unregistered and freed.
TEST(FontSets, InitFillsBothSetsAndRegistersTheTables) {
  grid_test::screen_tables();
  std::array<Ost_FONT, screen_font_count> screen;
  std::array<Ost_FONT, print_font_count> print;
  auto screen_elements = default_screen_text_elements;
  auto print_elements = default_print_text_elements;
  int styled = 0;
  // The callback counts its calls in a local variable, and the arrays passed along are locals too.
  // The registration therefore has to be undone before this test returns.
  init_font_sets([&](QObject*, bool, const Form_Style_Params&) { ++styled; }, screen,
                 screen_elements, print, print_elements);
  for (const Ost_FONT& f : screen) {
    ASSERT_TRUE(f.font.has_value());
    EXPECT_GT(f.height, 0);
  }
  EXPECT_TRUE(screen[3].font->fixedPitch());
  EXPECT_TRUE(screen[9].font->bold());
  EXPECT_EQ(screen[9].font->pointSize(), 10);
  EXPECT_TRUE(screen[10].font->strikeOut());
  EXPECT_TRUE(print[11].font->italic());
  EXPECT_EQ(print[12].font->pointSize(), 8);
  TSizeForm form;
  // Comparing addresses shows that a form refers to the caller's arrays and does not hold copies.
  // The arrays must outlive that use.
  EXPECT_EQ(form.style_params().screen_fonts, screen.data());
  EXPECT_EQ(form.style_params().print_elements, print_elements.data());
  form.apply_style();
  EXPECT_EQ(styled, 1);
  // Takes back the class-wide callback and tables. Left in place, they would point to this test's
  // dead locals when a later form applies its style.
  TSizeForm::set_style_callback({}, {});
  free_font_sets(screen, print);
  EXPECT_FALSE(screen[0].font.has_value());
  EXPECT_EQ(print[0].height, 0);
}

TEST(FontSets, LogicalFontsPickByFontIndexAtTheResolution) {
  grid_test::screen_tables();
  std::array<Ost_FONT, print_font_count> print;
  init_print_fonts(print);
  // Each text element picks a font by its index, and the point size is turned into pixels at 600
  // dots per inch.
  const auto fonts = fonts_to_logfonts(default_print_text_elements, print_element_count, print, 600);
  ASSERT_EQ(fonts.size(), 13u);
  // Points times resolution over 72, in whole numbers: 10 * 600 / 72 is 83, with the fraction cut
  // off. The 9 point font gives exactly 75.
  EXPECT_EQ(fonts[1].pixelSize(), 10 * 600 / 72);  // Arial 10 bold
  EXPECT_TRUE(fonts[1].bold());
  EXPECT_EQ(fonts[4].pixelSize(), 9 * 600 / 72);
  EXPECT_TRUE(fonts[11].italic());
  // A font index outside the set reads font 0; no elements: entry i is font i.
  std::array<TEXT_ELEM, 1> odd{{{"x", 0, 99, clBlack, clWhite}}};
  // Element font index 99 falls back to font 0 with 8 points, which at 300 dots per inch gives 33
  // pixels.
  EXPECT_EQ(fonts_to_logfonts(odd, 1, print, 300)[0].pixelSize(), 8 * 300 / 72);
  EXPECT_TRUE(fonts_to_logfonts({}, 3, print, 96)[2].bold());
  EXPECT_TRUE(fonts_to_logfonts(default_print_text_elements, 0, print, 600).empty());
  // Joining appends one list to the other: 13 and 2 make 15.
  EXPECT_EQ(join_logfonts(fonts, fonts_to_logfonts({}, 2, print, 96)).size(), 15u);
  free_font_set(print);
}

TEST(FontSets, ReportPens) {
  EXPECT_EQ(edge_pen_dashes(0), (std::pair<int, int>{6, 12}));
  EXPECT_EQ(edge_pen_dashes(300), (std::pair<int, int>{3, 6}));
  // Resolution 0 takes the dash lengths 6 and 12 checked above.
  const auto pens = create_edge_pens(default_report_edges, 0, false);
  EXPECT_EQ(pens[0].width(), 2);
  EXPECT_EQ(pens[1].width(), 5);
  EXPECT_EQ(pens[0].style(), Qt::SolidLine);
  EXPECT_EQ(pens[2].style(), Qt::CustomDashLine);
  // Qt counts dash lengths in pen widths, so the pixel lengths have to be divided by the width
  // before they are set.
  EXPECT_EQ(pens[2].dashPattern(), (QList<qreal>{3.0, 6.0}));  // (6, 12) in widths of 2
  const auto pdf = create_edge_pens(default_report_edges, 600, true);
  // With the last argument true the dashed edge becomes Qt's own dotted style, without a custom
  // pattern.
  EXPECT_EQ(pdf[2].style(), Qt::DotLine);
  EXPECT_EQ(pdf[2].width(), 4);
}

// Writes tables into a map that stands in for the settings file, spoils some entries by hand, then
// reads them back. A bad entry must cost as little as possible and leave its neighbours alone.
TEST(FontSets, TablesRoundTripThroughSettings) {
  grid_test::screen_tables();
  std::map<std::string, std::string> store;
  // Keys are section and name joined by a slash. A missing key reads as an empty string, which the
  // readers have to take as no entry.
  const Ini_Store ini{
      [&](const std::string& s, const std::string& k) {
        const auto it = store.find(s + "/" + k);
        return it == store.end() ? std::string() : it->second;
      },
      [&](const std::string& s, const std::string& k, const std::string& v) {
        store[s + "/" + k] = v;
      }};
  auto written = default_screen_text_elements;
  // As a signed 32-bit number this is -2147483630, and reading must turn it back into the same
  // unsigned colour.
  written[1].text_color = 0x80000012u;  // a system colour: a negative number in the file
  written[2].font_index = 5;
  written[5].font_index = 4;
  written[6].bg_color = 0x00123456u;
  write_text_elements(ini, "Grid", written);
  // Fields are font index, text colour, background and name. Key numbers start at 1, so element3
  // is entry 2 of the table.
  EXPECT_EQ(store["Grid/element3"], "5, 0, 16777215, Pole zablokowane");
  store["Grid/element6"] = "99, 0, 255, Nazwa elementu";   // font index outside the set
  store["Grid/element3"] = "5, 0, 255, Inna nazwa";         // another element's name
  store.erase("Grid/element7");                             // missing key

  auto read = default_screen_text_elements;
  read_text_elements(ini, "Grid", read, screen_font_count);
  EXPECT_EQ(read[1].text_color, 0x80000012u);
  // The name in the file does not match the name of this element, so the entry is ignored and the
  // default stays.
  EXPECT_EQ(read[2].font_index, default_screen_text_elements[2].font_index);
  // Only the font index 99 is replaced, by 0. The rest of that entry is used, as the background
  // 255 on the next line shows.
  EXPECT_EQ(read[5].font_index, 0);
  EXPECT_EQ(read[5].bg_color, 255u);
  EXPECT_EQ(read[6].bg_color, default_screen_text_elements[6].bg_color);

  std::array<Ost_FONT, 2> fonts;
  set_font_element(0, "Courier New", 9, fixed_pitch, font_bold | font_italic, 238, fonts);
  set_font_element(1, "Tahoma", 8, default_pitch, 0, 238, fonts);
  write_font_elements(ini, "Fonts", fonts);
  // Replaces the second font's entry by hand. It contains no 238, yet the charset checked below
  // has to be 238.
  store["Fonts/czcionka2"] = "11, 0, 8, Tahoma, 0";
  std::array<Ost_FONT, 2> fonts_read;
  read_font_elements(ini, "Fonts", fonts_read);
  // Has to stop the test if a font is missing, since the checks below dereference both.
  ASSERT_TRUE(fonts_read[0].font && fonts_read[1].font);
  EXPECT_EQ(fonts_read[0].font->pointSize(), 9);
  EXPECT_TRUE(fonts_read[0].font->bold());
  EXPECT_TRUE(fonts_read[0].font->italic());
  EXPECT_TRUE(fonts_read[0].font->fixedPitch());
  EXPECT_EQ(fonts_read[1].font->pointSize(), 11);
  EXPECT_TRUE(fonts_read[1].font->strikeOut());
  EXPECT_EQ(fonts_read[1].charset, 238);

  auto edges = default_report_edges;
  edges[1].width = 7;
  Print_Setting page{"Numer strony", 3, 4};
  Print_Setting spacing{"Odstęp między wierszami", 2, 0};
  write_print_elements(ini, "Print", edges, page, spacing);
  auto edges_read = default_report_edges;
  // Starts with the name alone, so the values checked below must have come from the store.
  Print_Setting page_read{"Numer strony"};
  Print_Setting spacing_read{"Odstęp między wierszami"};
  read_print_elements(ini, "Print", edges_read, page_read, spacing_read);
  EXPECT_EQ(edges_read[1].width, 7);
  EXPECT_EQ(page_read.value2, 4);
  EXPECT_EQ(spacing_read.value1, 2);
}

}  // namespace
