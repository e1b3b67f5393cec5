#pragma once
// The program's four themes: a palette of 22 colours per theme, the pictures the toolbar buttons
// are drawn from, one image list per theme with its versions of the theme-dependent images, and
// the walk that dresses a form's panels, grids, splitters, ribbon, sliders and tab pages in the
// theme's colours. One skin exists, kept in the image store's slot; it draws every
// Ost_custom_button while it lives.

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <memory>

#include "ui/colors.h"
#include "ui/image_list.h"
#include "ui/ribbon/ribbon_painter.h"

class Canvas;
class Ost_custom_button;
class Ost_Panel;
class Ost_splitter;
class Ost_standard_grid;
class Ost_tree_grid;
class Panel_Base;
class QPainter;
class QWidget;
class Ribbon;

// The settings' theme numbers.
enum SkinType { Blue = 0, Silver = 1, White2013 = 2, Black2010 = 3 };
constexpr int skin_count = 4;

// A stretchable picture: the corners (2 pixels) stay, edges and centre stretch; drawn with its
// alpha (0-255).
class SkinnedRect {
 public:
  static constexpr int margin = 2;
  explicit SkinnedRect(QPixmap picture, int alpha = 127)
      : picture_(std::move(picture)), alpha_(alpha) {}
  const QPixmap& picture() const { return picture_; }
  int alpha() const { return alpha_; }
  void draw(QPainter& painter, const QRect& rect) const;

 private:
  QPixmap picture_;
  int alpha_;
};

// The state numbers the button drawing names, as looks of the ribbon painter: 2 hot, 3 the part
// of a hot split button the mouse is not on, 4 pressed, 6 down and hot, 7 down.
void draw_skin_part(QPainter& painter, const Ribbon_Painter& look, const QRect& rect,
                    Button_Part part, int state);

class TFormSkin : public QObject {
 public:
  static constexpr int palette_rows = 22;
  static constexpr int button_picture_size = 22;

  explicit TFormSkin(QObject* parent = nullptr);
  // Frees the button backgrounds; the button hooks it installed go with it.
  ~TFormSkin() override;

  // Palette row `row` of the current theme; a row outside 0-21 gives black.
  TColor theme_color(int row) const;
  static TColor palette_color(int row, int theme);
  int theme() const { return theme_; }
  Ribbon* ribbon() const;
  // Stores both; themes 0 and 1 rebuild the button backgrounds from their pictures, themes 2
  // and 3 keep those built last. A theme outside 0-3 is taken as 0.
  void set_theme(Ribbon* ribbon, int theme);
  // The colours the button hooks draw with: the ribbon's scheme, or the theme's own scheme
  // while no ribbon is set.
  Ribbon_Scheme button_scheme() const;

  // Dresses every widget inside `component` whose exact class is one the skin knows; derived
  // classes and everything else are left alone.
  void apply(QObject* component);

  // Image `index` of `list` becomes image `index` (or `source`) of the current theme's list.
  void replace_theme_image(Image_List& list, int index);
  void replace_theme_image_at(Image_List& list, int target, int source);
  Image_List& theme_images(int theme);

  // --- the single steps of apply
  void control_colors(Panel_Base& control) const;
  void apply_panel(Ost_Panel& panel) const;
  void grid_palette(Ost_Colors& colors) const;
  void apply_grid(Ost_standard_grid& grid) const;
  // apply_grid and the tree lines: grey in the black theme, else silver.
  void apply_tree_grid(Ost_tree_grid& grid) const;
  void apply_splitter(Ost_splitter& splitter) const;
  void apply_ribbon(Ribbon& ribbon) const;
  void apply_look_and_feel(QWidget& widget) const;
  void hook_custom_buttons(Ost_custom_button& button);

  // --- the button looks (installed as Ost_custom_button's hooks)
  void draw_normal(Ost_custom_button& button, Canvas& canvas) const;
  void draw_hover(Ost_custom_button& button, Canvas& canvas) const;
  void draw_down(Ost_custom_button& button, Canvas& canvas) const;
  // The 5 x 4 arrow of a button with a menu, centred in its drop-down part.
  static QRect arrow_rect(const Ost_custom_button& button);

  // The background of slot position * 2 + vertical (null before the first blue or silver
  // theme).
  const SkinnedRect* button_background(int slot) const;
  // The seven button pictures of a look (0 blue, 1 silver): none, left, center, right, top,
  // middle, bottom.
  const std::array<QPixmap, 7>& button_pictures(int look) const { return pictures_[look]; }
  const QPixmap& btn_2013() const { return btn_2013_; }

 private:
  void install_hooks();
  void build_button_bitmaps(int look);
  void apply_one(QObject* object);

  int theme_ = Blue;
  QPointer<Ribbon> ribbon_;
  std::array<std::unique_ptr<SkinnedRect>, 8> backgrounds_;
  std::array<std::array<QPixmap, 7>, 2> pictures_;
  QPixmap btn_2013_;
  std::array<std::unique_ptr<Image_List>, skin_count> images_;
};

// The skin in the image store's slot, or null.
TFormSkin* form_skin();
