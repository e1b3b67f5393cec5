// The skin: palette, button looks, theme images and the walk over a form.

#include "grids/style/form_skin.h"

#include <QPainter>
#include <QSlider>
#include <QTabWidget>
#include <QtWidgets/qdrawutil.h>

#include <algorithm>
#include <typeinfo>

#include "grids/ost_fonts.h"
#include "grids/ost_standard_grid.h"
#include "grids/ost_tree_grid.h"
#include "grids/ost_vector_grid.h"
#include "skin_art.h"
#include "style_helpers.h"
#include "ui/canvas.h"
#include "ui/ost_buttons.h"
#include "ui/ost_painted.h"
#include "ui/panels.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"

namespace {

// Rows of the palette, columns Blue, Silver, White2013, Black2010.
constexpr TColor palette[TFormSkin::palette_rows][skin_count] = {
    {rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0)},
    {rgb(21, 66, 139), rgb(76, 83, 92), rgb(255, 255, 255), rgb(255, 255, 255)},
    {rgb(255, 255, 255), rgb(255, 255, 255), rgb(198, 198, 198), rgb(176, 176, 176)},
    {rgb(141, 178, 227), rgb(183, 183, 181), rgb(198, 198, 198), rgb(116, 116, 116)},
    {rgb(255, 255, 255), rgb(255, 255, 255), rgb(246, 246, 246), rgb(176, 176, 176)},
    {rgb(141, 178, 227), rgb(183, 183, 181), rgb(198, 198, 198), rgb(132, 132, 132)},
    {rgb(233, 241, 250), rgb(237, 241, 243), rgb(255, 255, 255), rgb(193, 193, 193)},
    {rgb(213, 228, 242), rgb(222, 226, 232), rgb(252, 252, 252), rgb(168, 167, 167)},
    {rgb(191, 219, 255), rgb(208, 212, 221), rgb(246, 246, 246), rgb(146, 146, 146)},
    {rgb(141, 178, 227), rgb(153, 153, 153), rgb(130, 156, 194), rgb(96, 96, 96)},
    {rgb(233, 241, 250), rgb(238, 239, 242), rgb(255, 255, 255), rgb(193, 193, 193)},
    {rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0)},
    {rgb(141, 178, 227), rgb(183, 183, 181), rgb(218, 218, 218), rgb(143, 143, 143)},
    {rgb(21, 66, 139), rgb(76, 83, 92), rgb(40, 40, 40), rgb(0, 0, 0)},
    {rgb(233, 241, 250), rgb(249, 249, 249), rgb(246, 246, 246), rgb(161, 161, 161)},
    {rgb(191, 219, 255), rgb(206, 210, 219), rgb(246, 246, 246), rgb(146, 146, 146)},
    {rgb(255, 217, 170), rgb(255, 217, 170), rgb(162, 188, 226), rgb(255, 216, 108)},
    {rgb(254, 174, 66), rgb(254, 174, 66), rgb(162, 188, 226), rgb(255, 216, 108)},
    {rgb(255, 187, 110), rgb(255, 187, 110), rgb(162, 188, 226), rgb(255, 216, 108)},
    {rgb(255, 253, 235), rgb(255, 253, 235), rgb(213, 225, 242), rgb(255, 233, 121)},
    {rgb(255, 218, 89), rgb(255, 218, 89), rgb(213, 225, 242), rgb(255, 233, 121)},
    {rgb(255, 236, 172), rgb(255, 236, 172), rgb(213, 225, 242), rgb(255, 233, 121)},
};

// Indexed by theme, in the column order of the palette, so a new theme needs an entry here, in
// theme_image_counts and in each palette row. White2013 goes by the scheme name "LightGray".
constexpr const char* scheme_names[skin_count] = {"Blue", "Silver", "LightGray", "Black"};
// The constructor draws pictures 0 to count - 1 for each theme, so index 9 exists only for Blue
// and White2013.
constexpr int theme_image_counts[skin_count] = {10, 9, 10, 9};

QColor qcolor(TColor c) { return QColor(get_r(c), get_g(c), get_b(c)); }

// The colour a control with Tag -1 takes: its parent's, when the parent is one of the
// library's coloured containers, else the parent's window colour.
TColor parent_color(const QWidget& control) {
  // The colour is read as it stands at this moment and copied, so a parent restyled afterwards
  // leaves the control with the old one. The casts accept derived panels and group boxes too,
  // unlike is_exactly.
  const QWidget* parent = control.parentWidget();
  if (parent == nullptr) return clBtnFace;
  if (auto* panel = dynamic_cast<const Panel_Base*>(parent)) return panel->color();
  if (auto* group = dynamic_cast<const Ost_GroupBox*>(parent)) return group->color();
  const QColor c = parent->palette().color(QPalette::Window);
  return rgb(c.red(), c.green(), c.blue());
}

// Compares the dynamic type, so an object of a derived class does not match. A subclass of
// QSlider, for instance, is passed over by the walk and keeps its own look.
template <typename T>
bool is_exactly(const QObject& object) {
  return typeid(object) == typeid(T);
}

}  // namespace

// Nine-piece drawing: the corners keep their size while the edges and the middle stretch to fill
// the rectangle, so one small picture serves any button size. Opacity runs from 0 to 1, hence the
// division of alpha_ by 255; save and restore keep it from leaking into later drawing.
void SkinnedRect::draw(QPainter& painter, const QRect& rect) const {
  if (picture_.isNull() || rect.isEmpty()) return;
  painter.save();
  painter.setOpacity(alpha_ / 255.0);
  const QMargins m(margin, margin, margin, margin);
  qDrawBorderPixmap(&painter, rect, m, picture_, picture_.rect(), m);
  painter.restore();
}

// Translates the state numbers used by the draw methods below into ribbon looks. 2 is hot, 3 a
// faint hot, 4 pressed, 6 checked and hot, 7 checked; other numbers paint nothing.
void draw_skin_part(QPainter& painter, const Ribbon_Painter& look, const QRect& rect,
                    Button_Part part, int state) {
  switch (state) {
    case 2: look.draw(painter, rect, part, Button_Look::hot); break;
    case 3:
      // The other part of a hot split button: the hot face, fainter.
      painter.save();
      painter.setOpacity(0.45);
      look.draw(painter, rect, part, Button_Look::hot);
      painter.restore();
      break;
    case 4: look.draw(painter, rect, part, Button_Look::pressed); break;
    case 6: look.draw(painter, rect, part, Button_Look::checked_hot); break;
    case 7: look.draw(painter, rect, part, Button_Look::checked); break;
    default: break;
  }
}

// Draws the pictures once, up front, and installs the button hooks last, when everything they may
// use is in place. The stretchable backgrounds are not made here: they appear with the first
// set_theme to Blue or Silver, and until then button_background gives null.
TFormSkin::TFormSkin(QObject* parent) : QObject(parent) {
  for (int look = 0; look < 2; ++look) {
    for (int kind = 0; kind < 7; ++kind) {
      pictures_[look][kind] = skin_art::button_picture(look, kind, button_picture_size);
    }
  }
  btn_2013_ = skin_art::button_2013();
  for (int theme = 0; theme < skin_count; ++theme) {
    images_[theme] = std::make_unique<Image_List>(16, 16);
    for (int i = 0; i < theme_image_counts[theme]; ++i) {
      images_[theme]->add(skin_art::theme_image(theme, i));
    }
  }
  install_hooks();
}

// The hooks are static and hold a pointer to this skin, so they must be emptied before it goes;
// otherwise the next button painted would call into a destroyed object.
TFormSkin::~TFormSkin() {
  Ost_custom_button::m_draw_normal = {};
  Ost_custom_button::m_draw_hover = {};
  Ost_custom_button::m_draw_down = {};
}

// One set of hooks serves all the buttons, so the skin that installed last does the painting.
// Repeating the call just assigns equivalent functions again.
void TFormSkin::install_hooks() {
  Ost_custom_button::m_draw_normal = [this](Ost_custom_button& b, Canvas& c) { draw_normal(b, c); };
  Ost_custom_button::m_draw_hover = [this](Ost_custom_button& b, Canvas& c) { draw_hover(b, c); };
  Ost_custom_button::m_draw_down = [this](Ost_custom_button& b, Canvas& c) { draw_down(b, c); };
}

// A row or theme out of range gives black instead of reading past the table. Row 7 with theme 2,
// for example, is rgb(252, 252, 252).
TColor TFormSkin::palette_color(int row, int theme) {
  if (row < 0 || row >= palette_rows || theme < 0 || theme >= skin_count) return clBlack;
  return palette[row][theme];
}

TColor TFormSkin::theme_color(int row) const { return palette_color(row, theme_); }

Ribbon* TFormSkin::ribbon() const { return ribbon_; }

// Stores the choice but restyles no control; apply reads theme_, so it has to be called after
// this. An unknown theme number falls back to Blue.
void TFormSkin::set_theme(Ribbon* ribbon, int theme) {
  ribbon_ = ribbon;
  theme_ = theme >= 0 && theme < skin_count ? theme : Blue;
  // pictures_ holds just two looks, indexed by the theme number, so the other themes must not get
  // here. Their old backgrounds may stay in memory, but draw_normal checks the theme before using
  // them.
  if (theme_ == Blue || theme_ == Silver) build_button_bitmaps(theme_);
}

// With a ribbon set, the button faces follow its current scheme, even where that differs from
// theme_. Without one the scheme is built from the same name and accent that apply_ribbon would
// hand to a ribbon.
Ribbon_Scheme TFormSkin::button_scheme() const {
  if (ribbon_ != nullptr) return ribbon_->scheme();
  return ribbon_scheme(scheme_names[theme_],
                       theme_ == Black2010 ? Ribbon_Accent::yellow : Ribbon_Accent::blue);
}

void TFormSkin::build_button_bitmaps(int look) {
  // Slot = position * 2 + vertical; position 0 serves both orientations.
  static constexpr int picture_of_slot[8] = {0, 0, 1, 4, 2, 5, 3, 6};
  // The new set is completed in a local array and then swapped in, so backgrounds_ never holds a
  // half-built set; the old one is freed on return. As an example of the table, slot 5 is position
  // 2 * 2 + 1 (vertical) and takes picture 5, while slot 3 takes picture 4.
  std::array<std::unique_ptr<SkinnedRect>, 8> made;
  for (int slot = 0; slot < 8; ++slot) {
    made[slot] = std::make_unique<SkinnedRect>(pictures_[look][picture_of_slot[slot]]);
  }
  backgrounds_.swap(made);
}

// Null means either a slot outside 0 to 7 or backgrounds not built yet; callers have to test for
// it.
const SkinnedRect* TFormSkin::button_background(int slot) const {
  if (slot < 0 || slot >= 8) return nullptr;
  return backgrounds_[slot].get();
}

Image_List& TFormSkin::theme_images(int theme) {
  return *images_[theme >= 0 && theme < skin_count ? theme : Blue];
}

void TFormSkin::replace_theme_image(Image_List& list, int index) {
  replace_theme_image_at(list, index, index);
}

// The source index counts in the current theme's pictures, the target index in the caller's list.
// A null picture leaves the target entry as it was.
void TFormSkin::replace_theme_image_at(Image_List& list, int target, int source) {
  const QPixmap image = theme_images(theme_).image(source);
  if (image.isNull()) return;
  list.replace(target, image);
}

// --- the walk

void TFormSkin::apply(QObject* component) {
  // findChildren goes down through all levels but leaves out the component itself, so a form
  // passed here has its contents restyled and not its own background.
  if (component == nullptr) return;
  for (QObject* object : component->findChildren<QObject*>()) apply_one(object);
}

// The exact type tests make the static casts valid and the order of the branches unimportant.
// Objects of other types are left untouched.
void TFormSkin::apply_one(QObject* object) {
  if (is_exactly<Ost_custom_button>(*object)) {
    hook_custom_buttons(static_cast<Ost_custom_button&>(*object));
  } else if (is_exactly<Ost_Panel>(*object)) {
    apply_panel(static_cast<Ost_Panel&>(*object));
  } else if (is_exactly<Ost_splitter>(*object)) {
    apply_splitter(static_cast<Ost_splitter&>(*object));
  } else if (is_exactly<Ribbon>(*object)) {
    apply_ribbon(static_cast<Ribbon&>(*object));
  } else if (is_exactly<Ost_tree_grid>(*object)) {
    apply_tree_grid(static_cast<Ost_tree_grid&>(*object));
  } else if (is_exactly<Ost_common_grid>(*object) || is_exactly<Ost_vector_grid>(*object)) {
    apply_grid(static_cast<Ost_standard_grid&>(*object));
  } else if (is_exactly<QSlider>(*object) || is_exactly<QTabWidget>(*object)) {
    apply_look_and_feel(static_cast<QWidget&>(*object));
  }
}

// The tag picks the colours: -2 leaves the control alone, -1 copies the parent's background and
// keeps the font colour, 1, 2 and 3 take background rows 7, 8 and 9, and other tags take row 6.
// Only tag 3 uses text row 1: in White2013 that is white on rgb(130, 156, 194).
void TFormSkin::control_colors(Panel_Base& control) const {
  const int tag = control.tag();
  if (tag == -2) return;
  if (tag == -1) {
    control.set_color(parent_color(control));
    return;
  }
  const int background = tag == 1 ? 7 : tag == 2 ? 8 : tag == 3 ? 9 : 6;
  control.set_color(theme_color(background));
  control.set_font_color(theme_color(tag == 3 ? 1 : 0));
}

void TFormSkin::apply_panel(Ost_Panel& panel) const {
  control_colors(panel);
  // In White2013 rows 2 and 3 are the same grey, 198, so row 6 (white) is used to keep the two
  // colours apart. Both are set even for a panel with tag -2, whose background stays as it was.
  panel.set_colors(1, theme_color(theme_ == White2013 ? 6 : 2));
  panel.set_colors(0, theme_color(3));
}

void TFormSkin::grid_palette(Ost_Colors& colors) const {
  // One by one, in this order: each fires the set's change hook.
  static constexpr std::pair<Ost_Color, int> order[] = {
      {Ost_Color::BorderHi, 2},         {Ost_Color::BorderLo, 3},
      {Ost_Color::HeaderBorderHi, 4},   {Ost_Color::HeaderBorderLo, 5},
      {Ost_Color::GradientHi, 14},      {Ost_Color::GradientLo, 15},
      {Ost_Color::SelGradientHi, 19},   {Ost_Color::SelGradientLo, 21},
      {Ost_Color::SelGradientMid, 20},  {Ost_Color::FocusGradientHi, 16},
      {Ost_Color::FocusGradientLo, 18}, {Ost_Color::FocusGradientMid, 17},
      {Ost_Color::LineColor, 12},       {Ost_Color::Background, 10},
  };
  // In White2013 and Black2010 rows 16 to 18 are equal, and so are rows 19 to 21, which makes the
  // focus and selection gradients there a flat colour.
  for (const auto& [slot, row] : order) colors.set_color(slot, theme_color(row));
}

void TFormSkin::apply_grid(Ost_standard_grid& grid) const {
  // The grid's own colour is its Background, set by the palette.
  grid_palette(grid.Colors());
  // A grid without a table of its own shows the program's, which is the one to change.
  if (grid.TextElemTable().empty()) grid.setTextElemTable(program_font_tables().screen_elements);
  // Fetched only after the table may have been replaced above, so that the span refers to the
  // table now in use.
  std::span<TEXT_ELEM> elements = grid.TextElemTable();
  // One size test covers all three entries, which holds only while te_fixed and te_read_only do
  // not come after te_normal. A shorter table is left unchanged.
  if (elements.size() > static_cast<size_t>(te_normal)) {
    elements[te_fixed].bg_color = theme_color(7);
    elements[te_fixed].text_color = theme_color(13);
    elements[te_read_only].bg_color = theme_color(10);
    // Normal cells are white except in Black2010, where they share rgb(193, 193, 193) with the
    // read-only cells.
    elements[te_normal].bg_color = theme_ == Black2010 ? theme_color(10) : clWhite;
  }
  grid.update();
  // The cells are painted on the viewport, a widget of its own, which an update of the grid alone
  // does not repaint.
  grid.viewport()->update();
}

void TFormSkin::apply_tree_grid(Ost_tree_grid& grid) const {
  apply_grid(grid);
  grid.setTreeLines(theme_ == Black2010 ? tlGray : tlSilver);
}

// The panes follow the mouse during a drag and cannot be made narrower than 8 pixels along the
// splitter's direction. White2013 differs in both bevel and background row; the border rows are
// common to all themes.
void TFormSkin::apply_splitter(Ost_splitter& splitter) const {
  splitter.setOpaqueResize(true);
  set_splitter_min_size(splitter, 8);
  splitter.set_beveled(true);
  if (theme_ == White2013) {
    splitter.setBevelType(bvtDots);
    splitter.set_color(theme_color(6));
  } else {
    splitter.setBevelType(bvtStripes);
    splitter.set_color(theme_color(7));
  }
  splitter.setColorBorderHi(theme_color(6));
  splitter.setColorBorderLo(theme_color(3));
}

// Styles whichever ribbon the walk finds, which need not be the one given to set_theme.
void TFormSkin::apply_ribbon(Ribbon& ribbon) const {
  ribbon.set_scheme(scheme_names[theme_],
                    theme_ == Black2010 ? Ribbon_Accent::yellow : Ribbon_Accent::blue);
}

// Starts from the widget's present palette, so roles not named here are kept. setColor without a
// colour group writes to all groups, so disabled text gets the same colour as enabled text.
void TFormSkin::apply_look_and_feel(QWidget& widget) const {
  QPalette p = widget.palette();
  p.setColor(QPalette::Window, qcolor(theme_color(6)));
  p.setColor(QPalette::Base, qcolor(theme_color(10)));
  p.setColor(QPalette::Button, qcolor(theme_color(8)));
  p.setColor(QPalette::Light, qcolor(theme_color(2)));
  p.setColor(QPalette::Mid, qcolor(theme_color(3)));
  p.setColor(QPalette::Dark, qcolor(theme_color(3)));
  p.setColor(QPalette::Highlight, qcolor(theme_color(9)));
  p.setColor(QPalette::WindowText, qcolor(theme_color(13)));
  p.setColor(QPalette::ButtonText, qcolor(theme_color(13)));
  widget.setPalette(p);
}

// Assigns the shared hooks again, so this skin does the painting even if they were changed since
// construction. Separators are disabled so that they do not take clicks.
void TFormSkin::hook_custom_buttons(Ost_custom_button& button) {
  install_hooks();
  if (button.Separator()) button.setEnabled(false);
  button.update();
}

// --- button looks

QRect TFormSkin::arrow_rect(const Ost_custom_button& button) {
  // Centres the arrow in the drop-down strip at the right end, or at the bottom of a vertical
  // button. With width 60, height 22 and a strip of 15, x is (120 - 15 - 5) / 2 = 50 and y is 19 /
  // 2 = 9, so the arrow covers columns 50 to 54 of a strip running from 45 to 59.
  const int right = button.width();
  const int bottom = button.height();
  const int drop = button.DropDownWidth();
  if (button.Vertical()) {
    return QRect((0 + right - 4) / 2, (2 * bottom - drop - 4) / 2, 5, 4);
  }
  return QRect((2 * right - drop - 5) / 2, (0 + bottom - 3) / 2, 5, 4);
}

namespace {

void draw_arrow(QPainter& painter, const Ribbon_Painter& look, const Ost_custom_button& button) {
  const QRect r = TFormSkin::arrow_rect(button);
  const QColor colour = look.text_colour(button.hot_drop_part() ? Button_Look::pressed
                                                                : Button_Look::normal);
  // A triangle pointing down: rows 5, 3 and 1 pixels wide.
  for (int row = 0; row < 3; ++row) {
    painter.fillRect(r.left() + row, r.top() + row, 5 - 2 * row, 1, colour);
  }
}

// Main and arrow parts of a button with a menu (the arrow part is DropDownWidth - 1 pixels of
// the right, or the bottom of a vertical button, joined by one pixel).
std::pair<QRect, QRect> split_parts(const Ost_custom_button& button) {
  const QRect all = button.rect();
  // With a width of 60 and a drop-down width of 15 the cut is 14: the main part covers columns 0
  // to 45 and the arrow part 46 to 59. QRect::right() is the last column inside the rectangle, so
  // the parts meet without gap or overlap.
  const int cut = button.DropDownWidth() - 1;
  if (button.Vertical()) {
    QRect main = all.adjusted(0, 0, 0, -cut);
    return {main, QRect(all.left(), main.bottom() + 1, all.width(), all.bottom() - main.bottom())};
  }
  QRect main = all.adjusted(0, 0, -cut, 0);
  return {main, QRect(main.right() + 1, all.top(), all.right() - main.right(), all.height())};
}

}  // namespace

void TFormSkin::draw_normal(Ost_custom_button& button, Canvas& canvas) const {
  if (button.Separator()) return;
  QPainter& painter = canvas.painter();
  const Ribbon_Painter look(button_scheme());
  // A disabled button shows its checked face only if DownWhenDisabled allows it; otherwise it
  // falls through to the plain background.
  if (button.Down() && (button.isEnabled() || button.DownWhenDisabled())) {
    draw_skin_part(painter, look, button.rect(), Button_Part::large_face, 7);
  } else if (theme_ == Blue || theme_ == Silver) {
    // Same numbering as in build_button_bitmaps. White2013 and Black2010 do not reach this and
    // leave a resting button without a face.
    const int slot = static_cast<int>(button.Position()) * 2 + (button.Vertical() ? 1 : 0);
    if (const SkinnedRect* background = button_background(slot)) {
      background->draw(painter, button.rect());
    }
  }
  if (button.PopupMenu() != nullptr) draw_arrow(painter, look, button);
}

// Without a menu, or when the whole button opens it, there is one face. A split button shows the
// part under the pointer hot and the other one fainter, with the arrow drawn last so that no face
// covers it.
void TFormSkin::draw_hover(Ost_custom_button& button, Canvas& canvas) const {
  QPainter& painter = canvas.painter();
  const Ribbon_Painter look(button_scheme());
  const bool down = button.Down();
  const int face_state = down ? 6 : 2;
  if (button.PopupMenu() == nullptr) {
    draw_skin_part(painter, look, button.rect(), Button_Part::small_face, face_state);
    return;
  }
  if (button.WholeBtnDropDown()) {
    draw_skin_part(painter, look, button.rect(), Button_Part::small_face, face_state);
    draw_arrow(painter, look, button);
    return;
  }
  const bool arrow_hot = button.hot_drop_part();
  const auto [main, arrow] = split_parts(button);
  // A horizontal split button gets a full face first, and the two parts are painted over it; a
  // vertical one gets only the parts.
  if (!button.Vertical()) {
    draw_skin_part(painter, look, button.rect(), Button_Part::small_face, face_state);
  }
  // A checked button keeps the checked hot face on its main part wherever the pointer is; only an
  // unchecked one fades when the pointer is on the arrow.
  draw_skin_part(painter, look, main, Button_Part::split_main, down ? 6 : arrow_hot ? 3 : 2);
  draw_skin_part(painter, look, arrow, Button_Part::split_arrow, arrow_hot ? 2 : 3);
  draw_arrow(painter, look, button);
}

// The part under the pointer is drawn pressed and the other faintly hot. Down() is not consulted,
// so checked and unchecked buttons look alike while pressed.
void TFormSkin::draw_down(Ost_custom_button& button, Canvas& canvas) const {
  QPainter& painter = canvas.painter();
  const Ribbon_Painter look(button_scheme());
  if (button.PopupMenu() == nullptr || button.WholeBtnDropDown()) {
    draw_skin_part(painter, look, button.rect(), Button_Part::small_face, 4);
    if (button.PopupMenu() != nullptr) draw_arrow(painter, look, button);
    return;
  }
  const bool arrow_hot = button.hot_drop_part();
  const auto [main, arrow] = split_parts(button);
  draw_skin_part(painter, look, main, Button_Part::split_main, arrow_hot ? 3 : 4);
  draw_skin_part(painter, look, arrow, Button_Part::split_arrow, arrow_hot ? 4 : 3);
  draw_arrow(painter, look, button);
}

// Null when there is no storage, no skin, or a skin of another class, so callers must test the
// result.
TFormSkin* form_skin() {
  return dlg_storage != nullptr ? dynamic_cast<TFormSkin*>(dlg_storage->skin()) : nullptr;
}

void set_splitter_min_size(QSplitter& splitter, int size) {
  // Without this a drag could still collapse a pane to nothing in spite of its minimum size.
  splitter.setChildrenCollapsible(false);
  // Only raises a minimum: with size 8, a pane at 0 goes to 8 and one at 100 stays. Panes added
  // later are not covered.
  for (int i = 0; i < splitter.count(); ++i) {
    QWidget* pane = splitter.widget(i);
    if (splitter.orientation() == Qt::Horizontal) {
      pane->setMinimumWidth(std::max(pane->minimumWidth(), size));
    } else {
      pane->setMinimumHeight(std::max(pane->minimumHeight(), size));
    }
  }
}
