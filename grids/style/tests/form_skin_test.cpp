/*
 * Checks the skin by choosing a theme with set_theme and then reading its colours, applying it to
 * a widget tree with apply, or treating one control with apply_panel or apply_grid. The theme
 * number selects the colour set that the later calls use, so a control already styled changes only
 * when the skin is applied again. Buttons work differently: the skin installs static drawing hooks
 * on Ost_custom_button, so a button painted while a skin is alive follows its theme without being
 * passed to it. For that reason the painting tests create the skin before they grab the button.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QSlider>
#include <QTabWidget>

#include "grids/ost_column_grid.h"
#include "grids/ost_fonts.h"
#include "grids/ost_tree_grid.h"
#include "grids/ost_vector_grid.h"
#include "grids/style/form_skin.h"
#include "qt_test_application.h"
#include "ui/canvas.h"
#include "ui/ost_buttons.h"
#include "ui/ost_painted.h"
#include "ui/panels.h"
#include "ui/ribbon/ribbon.h"
#include "ui/system_colors.h"

namespace {

QApplication& skin_app() {
  QApplication& app = test_application();
  install_classic_system_colors();
  return app;
}

// A panel class of the program's own that the skin does not know by name.
class Derived_Panel : public Ost_Panel {
 public:
  using Ost_Panel::Ost_Panel;
};

// Renders with no flags, so neither the window background nor child widgets are added. A pixel
// that is still white is one that the button's own painting left alone or painted white.
QImage grab_button(Ost_custom_button& button) {
  QImage image(button.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

TEST(Form_Skin, PaletteRowsByTheme) {
  skin_app();
  TFormSkin skin;
  struct Case {
    int row;
    TColor blue, silver, white, black;
  } cases[] = {
      {1, rgb(21, 66, 139), rgb(76, 83, 92), rgb(255, 255, 255), rgb(255, 255, 255)},
      {9, rgb(141, 178, 227), rgb(153, 153, 153), rgb(130, 156, 194), rgb(96, 96, 96)},
      {11, clBlack, clBlack, clBlack, clBlack},
      {17, rgb(254, 174, 66), rgb(254, 174, 66), rgb(162, 188, 226), rgb(255, 216, 108)},
      {21, rgb(255, 236, 172), rgb(255, 236, 172), rgb(213, 225, 242), rgb(255, 233, 121)},
  };
  for (const Case& c : cases) {
    // The order of the fields is the order of the theme numbers, 0 to 3, so the theme can index
    // the array directly.
    const TColor expected[] = {c.blue, c.silver, c.white, c.black};
    for (int theme = 0; theme < skin_count; ++theme) {
      skin.set_theme(nullptr, theme);
      EXPECT_EQ(skin.theme_color(c.row), expected[theme]) << "row " << c.row << " theme " << theme;
    }
  }
  // Outside the table: black, whatever the theme.
  skin.set_theme(nullptr, White2013);
  EXPECT_EQ(skin.theme_color(-1), clBlack);
  EXPECT_EQ(skin.theme_color(22), clBlack);
  // A theme number outside 0-3 is taken as the blue one.
  skin.set_theme(nullptr, 7);
  EXPECT_EQ(skin.theme(), Blue);
}

TEST(Form_Skin, PanelColoursFollowTheTag) {
  skin_app();
  TFormSkin skin;
  skin.set_theme(nullptr, Silver);
  QWidget form;
  auto* parent = new Ost_Panel(&form);
  // Tag -2 marks a panel that keeps its colour. The parent's unusual colour can then be recognised
  // in the child with tag -1.
  parent->set_tag(-2);
  parent->set_color(rgb(10, 20, 30));
  struct Case {
    int tag;
    TColor color, font;
  } cases[] = {
      {-2, rgb(1, 2, 3), rgb(4, 5, 6)},  // untouched
      {-1, rgb(10, 20, 30), rgb(4, 5, 6)},  // the parent's colour, font kept
      {1, rgb(222, 226, 232), clBlack},
      {2, rgb(208, 212, 221), clBlack},
      {3, rgb(153, 153, 153), rgb(76, 83, 92)},
      {7, rgb(237, 241, 243), clBlack},
  };
  for (const Case& c : cases) {
    auto* panel = new Ost_Panel(parent);
    panel->set_tag(c.tag);
    // Every case starts from the same two marker colours, so a value the skin left alone can be
    // told from one it set.
    panel->set_color(rgb(1, 2, 3));
    panel->set_font_color(rgb(4, 5, 6));
    skin.apply_panel(*panel);
    EXPECT_EQ(panel->color(), c.color) << "tag " << c.tag;
    EXPECT_EQ(panel->font_color(), c.font) << "tag " << c.tag;
    // The borders are set for all the tags, even for -2, where the face and font colours stay as
    // they were.
    EXPECT_EQ(panel->ColorBorderHi(), clWhite);
    EXPECT_EQ(panel->ColorBorderLo(), rgb(183, 183, 181));
  }
  // Theme 2 takes row 6 for the light border.
  skin.set_theme(nullptr, White2013);
  // No tag is set here, because only the borders of theme 2 matter.
  auto* flat = new Ost_Panel(&form);
  skin.apply_panel(*flat);
  EXPECT_EQ(flat->ColorBorderHi(), clWhite);
  EXPECT_EQ(flat->ColorBorderLo(), rgb(198, 198, 198));
}

// One form holds a control of each kind, and apply has to find them at any depth. The class must
// match exactly: Derived_Panel keeps its button-face colour although its base class is one that
// the skin handles.
TEST(Form_Skin, ApplyChoosesByExactClass) {
  skin_app();
  TFormSkin skin;
  skin.set_theme(nullptr, Blue);
  QWidget form;
  auto* holder = new QWidget(&form);
  auto* panel = new Ost_Panel(holder);  // nested: still reached
  auto* derived = new Derived_Panel(&form);
  auto* grid = new Ost_column_grid(&form);
  auto* common = new Ost_common_grid(&form);
  auto* vector = new Ost_vector_grid(&form);
  auto* tree = new Ost_tree_grid(&form);
  auto* splitter = new Ost_splitter(Qt::Horizontal, &form);
  splitter->addWidget(new QWidget);
  splitter->addWidget(new QWidget);
  auto* slider = new QSlider(&form);
  auto* pages = new QTabWidget(&form);
  auto* separator = new Ost_custom_button(&form);
  separator->set_separator(true);
  // A copy taken before the skin runs, since the column grid is expected to come through apply
  // with every colour unchanged.
  Ost_Colors grid_colors_before(grid->Colors());

  skin.apply(&form);

  EXPECT_EQ(panel->color(), rgb(233, 241, 250));
  EXPECT_EQ(derived->color(), clBtnFace);  // a derived class is left alone
  for (int i = 0; i < Ost_Colors::count; ++i) {
    EXPECT_EQ(grid->Colors().get_color(i), grid_colors_before.get_color(i)) << i;
  }
  // The grids of the exact classes take the grid palette; the tree grid its lines.
  for (Ost_standard_grid* g : std::initializer_list<Ost_standard_grid*>{common, vector, tree}) {
    EXPECT_EQ(g->Colors().Background(), rgb(233, 241, 250));
    EXPECT_EQ(g->Colors().LineColor(), rgb(141, 178, 227));
  }
  EXPECT_EQ(tree->TreeLines(), tlSilver);
  EXPECT_EQ(splitter->BevelType(), bvtStripes);
  EXPECT_EQ(splitter->Color(), rgb(213, 228, 242));
  EXPECT_EQ(splitter->ColorBorderHi(), rgb(233, 241, 250));
  EXPECT_EQ(splitter->ColorBorderLo(), rgb(141, 178, 227));
  EXPECT_FALSE(splitter->childrenCollapsible());
  // The splitter is horizontal, so the minimum size of a pane is a width.
  EXPECT_GE(splitter->widget(0)->minimumWidth(), 8);
  EXPECT_EQ(slider->palette().color(QPalette::Highlight), QColor(141, 178, 227));
  EXPECT_EQ(pages->palette().color(QPalette::Window), QColor(233, 241, 250));
  EXPECT_FALSE(separator->isEnabled());

  // Applying again to the same widgets must replace the previous theme's values, including the
  // bevel type and the tree lines.
  skin.set_theme(nullptr, White2013);
  skin.apply(&form);
  EXPECT_EQ(splitter->BevelType(), bvtDots);
  EXPECT_EQ(splitter->Color(), clWhite);
  skin.set_theme(nullptr, Black2010);
  skin.apply(&form);
  EXPECT_EQ(tree->TreeLines(), tlGray);
  EXPECT_EQ(vector->Colors().Background(), rgb(193, 193, 193));
}

TEST(Form_Skin, RibbonTakesTheThemeScheme) {
  skin_app();
  TFormSkin skin;
  QWidget form;
  auto* ribbon = new Ribbon(&form);
  // Indexed by theme number, so theme 2 goes with the LightGray scheme.
  const char* names[] = {"Blue", "Silver", "LightGray", "Black"};
  for (int theme = 0; theme < skin_count; ++theme) {
    skin.set_theme(ribbon, theme);
    skin.apply(&form);
    EXPECT_STREQ(ribbon->scheme().name, names[theme]);
    // The buttons draw with the same accent as the ribbon, whichever theme is chosen.
    EXPECT_EQ(skin.button_scheme().accent, ribbon->scheme().accent);
  }
  // The black theme's accent is yellow.
  EXPECT_EQ(ribbon->scheme().accent, ribbon_scheme("Black", Ribbon_Accent::yellow).accent);
}

TEST(Form_Skin, GridPaletteAndTextElements) {
  skin_app();
  TFormSkin skin;
  skin.set_theme(nullptr, Black2010);
  // A local copy that the grid is pointed at. The skin's changes to the text elements land in this
  // array, where they are read below, and the defaults stay untouched. It is declared before the
  // grid and so outlives it.
  std::array<TEXT_ELEM, screen_element_count> elements = default_screen_text_elements;
  Ost_column_grid grid;
  grid.setTextElemTable(elements);
  // A marker in a colour that is not part of the skin's palette; it must still be there after
  // apply_grid.
  grid.Colors().set_color(Ost_Color::ErrorColor, rgb(1, 2, 3));
  std::vector<TColor> backgrounds_seen;
  // Notes the background at every change notice, which gives both the number of changes and the
  // moment at which the background itself changed.
  grid.Colors().OnChange = [&](Ost_Colors& colors) {
    backgrounds_seen.push_back(colors.Background());
  };
  skin.apply_grid(grid);
  // Fourteen colours, each set by itself; Background last.
  ASSERT_EQ(backgrounds_seen.size(), 14u);
  // After thirteen changes the background is still the old one, and the fourteenth brings the new
  // one. A change handler that looks at the background therefore finds the other colours already
  // in place.
  EXPECT_NE(backgrounds_seen[12], rgb(193, 193, 193));
  EXPECT_EQ(backgrounds_seen[13], rgb(193, 193, 193));
  EXPECT_EQ(grid.Colors().SelGradientMid(), rgb(255, 233, 121));
  EXPECT_EQ(grid.Colors().LineColor(), rgb(143, 143, 143));
  EXPECT_EQ(grid.Colors().ErrorColor(), rgb(1, 2, 3));
  EXPECT_EQ(elements[1].bg_color, rgb(168, 167, 167));
  EXPECT_EQ(elements[1].text_color, clBlack);
  EXPECT_EQ(elements[8].bg_color, rgb(193, 193, 193));
  EXPECT_EQ(elements[9].bg_color, rgb(193, 193, 193));
  skin.set_theme(nullptr, Blue);
  // Going from black to blue turns element 9 from grey to white, so the text elements are
  // rewritten on each call and not only the first time.
  skin.apply_grid(grid);
  EXPECT_EQ(elements[9].bg_color, clWhite);
  EXPECT_EQ(elements[1].text_color, rgb(21, 66, 139));
}

TEST(Form_Skin, ButtonBackgroundsAndTheFlatThemes) {
  skin_app();
  TFormSkin skin;
  // Backgrounds are built by set_theme, so before the first theme there is none to return.
  EXPECT_EQ(skin.button_background(0), nullptr);
  Ost_custom_button button;
  button.resize(40, 24);
  // Before any theme: the default scheme, nothing missing.
  EXPECT_NO_FATAL_FAILURE(grab_button(button));

  skin.set_theme(nullptr, Blue);
  const SkinnedRect* blue_single = skin.button_background(0);
  ASSERT_NE(blue_single, nullptr);
  EXPECT_EQ(blue_single->alpha(), 127);
  // Copies of one pixmap share a cache key, so equal keys show that the same picture is used
  // without comparing pixels. Backgrounds 0 and 1 both use picture 0; background 2 uses picture 1
  // and background 7 uses picture 6.
  EXPECT_EQ(skin.button_background(1)->picture().cacheKey(), blue_single->picture().cacheKey());
  EXPECT_EQ(skin.button_background(2)->picture().cacheKey(),
            skin.button_pictures(0)[1].cacheKey());  // left
  EXPECT_EQ(skin.button_background(7)->picture().cacheKey(),
            skin.button_pictures(0)[6].cacheKey());  // bottom
  QImage blue = grab_button(button);
  EXPECT_NE(blue.pixelColor(20, 12), QColor(Qt::white));  // the background shows

  skin.set_theme(nullptr, Silver);
  const SkinnedRect* silver_single = skin.button_background(0);
  // The argument is the look: 0 gave the blue pictures above, 1 gives the silver ones.
  EXPECT_EQ(silver_single->picture().cacheKey(), skin.button_pictures(1)[0].cacheKey());

  for (int theme : {White2013, Black2010}) {
    // The flat themes build no backgrounds of their own. The pointer compared below is still the
    // silver one, so an unchanged background does not mean that it is painted.
    skin.set_theme(nullptr, theme);
    // The backgrounds built last stay; a normal button paints nothing.
    EXPECT_EQ(skin.button_background(0), silver_single);
    QImage flat = grab_button(button);
    EXPECT_EQ(flat.pixelColor(20, 12), QColor(Qt::white)) << theme;
    EXPECT_EQ(flat.pixelColor(1, 1), QColor(Qt::white)) << theme;
  }
  // Down: the large face in the down look, in any theme.
  button.set_down(true);
  // The loop ended with the black theme, so this is still a flat theme; only the pressed state
  // makes the face appear.
  QImage down = grab_button(button);
  EXPECT_NE(down.pixelColor(20, 12), QColor(Qt::white));
}

// The arrow's place is computed in whole numbers, so halves are dropped: 65 / 2 gives 32 and 19 /
// 2 gives 9. A horizontal button has the arrow at its right end, a vertical one near its bottom.
TEST(Form_Skin, ArrowOfAButtonWithAMenu) {
  skin_app();
  Ost_custom_button button;
  QMenu menu;
  button.set_popup_menu(&menu);
  button.resize(40, 22);
  // Horizontal: left (2 * 40 - 10 - 5) / 2 = 32, top (22 - 3) / 2 = 9.
  EXPECT_EQ(TFormSkin::arrow_rect(button), QRect(32, 9, 5, 4));
  button.set_vertical(true);
  button.resize(30, 45);
  // Vertical: left (30 - 4) / 2 = 13, top (90 - 10 - 4) / 2 = 38.
  EXPECT_EQ(TFormSkin::arrow_rect(button), QRect(13, 38, 5, 4));

  TFormSkin skin;
  skin.set_theme(nullptr, White2013);
  // The arrow covers x 13 to 17 from y 38 down, so (15, 38) is the middle of its top row, while
  // (15, 10) lies well above it, on the bare face.
  const QImage image = grab_button(button);
  // The arrow is drawn even in a flat theme: its top row is dark.
  EXPECT_LT(image.pixelColor(15, 38).lightness(), 128);
  EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::white));
}

TEST(Form_Skin, ThemeImagesReplaceListImages) {
  skin_app();
  TFormSkin skin;
  EXPECT_EQ(skin.theme_images(Blue).count(), 10);
  EXPECT_EQ(skin.theme_images(Silver).count(), 9);
  EXPECT_EQ(skin.theme_images(White2013).count(), 10);
  EXPECT_EQ(skin.theme_images(Black2010).count(), 9);
  Image_List list(16, 16);
  // A hundred green tiles make index 91 valid, and the green shows which images were not replaced.
  for (int i = 0; i < 100; ++i) {
    QPixmap tile(16, 16);
    tile.fill(Qt::green);
    list.add(tile);
  }
  skin.set_theme(nullptr, Black2010);
  // The list position comes first and the theme's image second: position 91 receives image 7. The
  // shorter call further down uses one number for both.
  skin.replace_theme_image_at(list, 91, 7);
  EXPECT_EQ(list.image(91).toImage().pixelColor(8, 8),
            skin.theme_images(Black2010).image(7).toImage().pixelColor(8, 8));
  EXPECT_NE(list.image(91).toImage().pixelColor(8, 8), QColor(Qt::green));
  skin.replace_theme_image(list, 2);
  EXPECT_EQ(list.image(2).toImage(), skin.theme_images(Black2010).image(2).toImage());
  // A source the theme's list lacks changes nothing.
  skin.replace_theme_image(list, 9);
  EXPECT_EQ(list.image(9).toImage().pixelColor(8, 8), QColor(Qt::green));
}

// The hooks are static members and would outlast the skin that set them. The inner block ends the
// skin's life, after which a hook must be empty again.
TEST(Form_Skin, HooksGoWithTheSkin) {
  skin_app();
  {
    TFormSkin skin;
    EXPECT_TRUE(static_cast<bool>(Ost_custom_button::m_draw_normal));
    EXPECT_TRUE(static_cast<bool>(Ost_custom_button::m_draw_down));
  }
  EXPECT_FALSE(static_cast<bool>(Ost_custom_button::m_draw_hover));
}

}  // namespace
