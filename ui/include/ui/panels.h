#pragma once
// Container controls painted by the library itself: the panel every form uses for its bars,
// strips and separator lines (Ost_Panel), a panel with a caption bar that collapses it
// (Ost_CaptionPanel), a group box with an etched frame (Ost_GroupBox) and an image button that
// acts as one of a radio group (Ost_Button).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/expand_event.h"
#include "ui/image_list.h"

enum class Bevel_Cut { none, lowered, raised, space };
enum class Text_Alignment { left, right, center };

// What every panel of the class library has: bevels, a border, a colour, a caption with its
// alignment and font colour, and the Tag that the style applier reads.
class Panel_Base : public QWidget {
 public:
  explicit Panel_Base(QWidget* parent = nullptr);

  Bevel_Cut bevel_outer() const { return bevel_outer_; }
  void set_bevel_outer(Bevel_Cut bevel);
  Bevel_Cut bevel_inner() const { return bevel_inner_; }
  void set_bevel_inner(Bevel_Cut bevel);
  int bevel_width() const { return bevel_width_; }
  void set_bevel_width(int width);
  int border_width() const { return border_width_; }
  void set_border_width(int width);
  TColor color() const { return color_; }
  void set_color(TColor color);
  const QString& caption() const { return caption_; }
  void set_caption(const QString& caption);
  Text_Alignment alignment() const { return alignment_; }
  void set_alignment(Text_Alignment alignment);
  TColor font_color() const { return font_color_; }
  void set_font_color(TColor color);
  int tag() const { return tag_; }
  void set_tag(int tag) { tag_ = tag; }

  // The horizontal text-drawing flag of the alignment (mirrored for right-to-left reading).
  unsigned alignment_flag() const;

 protected:
  // Outer bevel, a frame of border_width in the panel colour, inner bevel; `rect` shrinks by
  // all three.
  void paint_bevels(Canvas& canvas, Rect& rect, TColor lo, TColor hi) const;

 private:
  Bevel_Cut bevel_outer_ = Bevel_Cut::raised;
  Bevel_Cut bevel_inner_ = Bevel_Cut::none;
  int bevel_width_ = 1;
  int border_width_ = 0;
  TColor color_ = clBtnFace;
  QString caption_;
  Text_Alignment alignment_ = Text_Alignment::center;
  TColor font_color_ = clWindowText;
  int tag_ = 0;
};

class Ost_Panel : public Panel_Base {
 public:
  explicit Ost_Panel(QWidget* parent = nullptr);

  TColor ColorBorderLo() const { return border_lo_; }
  TColor ColorBorderHi() const { return border_hi_; }
  TColor ColorGradientLo() const { return gradient_lo_; }
  TColor ColorGradientHi() const { return gradient_hi_; }
  bool Transparent() const { return transparent_; }

  // 0: ColorBorderLo, 1: ColorBorderHi.
  void set_colors(int index, TColor color);
  // 0: ColorGradientLo, 1: ColorGradientHi. Both 0 means a plain fill in the panel colour.
  void set_grad(int index, TColor color);
  // Without bevels, a transparent panel paints nothing of its own: the parent shows through.
  void set_transparent(bool transparent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor border_lo_ = clBtnShadow;
  TColor border_hi_ = clBtnHighlight;
  TColor gradient_hi_ = 0;
  TColor gradient_lo_ = 0;
  bool transparent_ = false;
};

class Ost_CaptionPanel : public Panel_Base {
 public:
  explicit Ost_CaptionPanel(QWidget* parent = nullptr);

  int CaptionHeight() const { return caption_height_; }
  void set_caption_height(int height);
  TColor CaptionColor() const { return caption_color_; }
  // Stored and repainted; the bar is drawn in the selection colours of Colors.
  void set_caption_color(TColor color);
  bool Expanded() const { return expanded_; }
  // Collapsing asks OnCollapse, expanding OnExpand; a refusal changes nothing. Before the panel
  // is first shown the value is only stored, and the first show applies it.
  void set_expanded(bool expanded);
  bool QuickRepaint() const { return quick_repaint_; }
  void set_quick_repaint(bool quick) { quick_repaint_ = quick; update(); }
  int CollapsedImage() const { return collapsed_image_; }
  int ExpandedImage() const { return expanded_image_; }
  // 0: CollapsedImage, 1: ExpandedImage.
  void set_images(int index, int image);
  Image_List* Images() const { return images_.data(); }
  void set_image_list(Image_List* images);
  const QFont& CaptionFont() const { return caption_font_; }
  void set_caption_font(const QFont& font);
  TColor caption_font_color() const { return caption_font_color_; }
  void set_caption_font_color(TColor color);
  const Ost_Colors& Colors() const { return colors_; }
  void set_colors(const Ost_Colors& colors);
  // With AutoSize an expanded panel takes the height its children need.
  bool AutoSize() const { return auto_size_; }
  void set_auto_size(bool on);

  TExpandEvent OnCollapse;
  TExpandEvent OnExpand;
  std::function<void(QObject* sender)> OnResize;
  std::function<void(QObject* sender)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply_auto_size();
  void update_margins();

  int saved_height_ = 0;
  bool saved_auto_size_ = false;
  int caption_height_ = 22;
  TColor caption_color_ = clActiveCaption;
  bool expanded_ = true;
  bool quick_repaint_ = true;
  int collapsed_image_ = -1;
  int expanded_image_ = -1;
  QPointer<Image_List> images_;
  QFont caption_font_;
  TColor caption_font_color_ = clWindowText;
  Ost_Colors colors_;
  bool auto_size_ = false;
  bool loaded_ = false;  // shown once: set_expanded acts at once from now on
};

class Ost_GroupBox : public QWidget {
 public:
  explicit Ost_GroupBox(QWidget* parent = nullptr);

  TColor ColorBorderLo() const { return border_lo_; }
  TColor ColorBorderHi() const { return border_hi_; }
  bool ShowBorder() const { return show_border_; }
  // 0: ColorBorderLo, 1: ColorBorderHi.
  void setColors(int index, TColor color);
  void setShowBorder(bool show);
  bool AutoSize() const { return auto_size_; }
  void set_auto_size(bool on) { auto_size_ = on; }
  TColor color() const { return color_; }
  void set_color(TColor color);
  const QString& caption() const { return caption_; }
  void set_caption(const QString& caption);
  TColor font_color() const { return font_color_; }
  void set_font_color(TColor color);
  // Read by the style applier: the emphasis level of the group's colour.
  int tag() const { return tag_; }
  void set_tag(int tag) { tag_ = tag; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int tag_ = 0;
  TColor border_lo_ = clBtnShadow;
  TColor border_hi_ = clBtnHighlight;
  bool show_border_ = true;
  bool auto_size_ = false;
  TColor color_ = clBtnFace;
  QString caption_;
  TColor font_color_ = clWindowText;
};

enum BUTTON_TYPE { bt_BUTTON, bt_RADIO_BUTTON };
enum ALIGN_TYPE { at_TOP, at_CENTER, at_BOTTOM };

class Ost_Button : public Panel_Base {
 public:
  explicit Ost_Button(QWidget* parent = nullptr);

  bool Checked() const { return checked_; }
  // Checking unchecks every other Ost_Button of the same parent; repaints at once.
  void set_checked(bool checked);
  BUTTON_TYPE Type() const { return type_; }
  void set_type(BUTTON_TYPE type) { type_ = type; update(); }
  ALIGN_TYPE ImageAlign() const { return image_align_; }
  void set_image_align(ALIGN_TYPE align) { image_align_ = align; update(); }
  Image_List* ImageList() const { return image_list_.data(); }
  Image_List* IconList() const { return icon_list_.data(); }
  // The lists are not owned; a list that goes away is forgotten.
  void set_img_list(Image_List* list);
  void set_icon_list(Image_List* list);
  int ImageIndex() const { return image_index_; }
  int ImageCheckIndex() const { return check_index_; }
  int IconIndex() const { return icon_index_; }
  void set_img_i(int index);
  void set_check_i(int index);
  void set_icon_i(int index);
  bool get_enabled() const { return isEnabled(); }
  void set_enabled(bool enabled);
  // The radio-button state number of the visual styles: not checked 1 (hovered 2, disabled 4),
  // checked 5 (hovered 6, disabled 8).
  int get_btn_state() const;
  bool hovered() const { return hover_; }

  Ost_Colors& Colors() { return colors_; }
  const QFont& button_font() const { return font_; }
  void set_button_font(const QFont& font);

  std::function<void(QObject* sender)> OnMouseEnter;
  std::function<void(QObject* sender)> OnMouseLeave;
  std::function<void(QObject* sender)> OnMouseDown;
  std::function<void(QObject* sender)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hover_ = false;
  QFont font_;
  Ost_Colors colors_;
  bool checked_ = false;
  BUTTON_TYPE type_ = bt_BUTTON;
  ALIGN_TYPE image_align_ = at_CENTER;
  QPointer<Image_List> image_list_;
  QPointer<Image_List> icon_list_;
  int image_index_ = -1;
  int check_index_ = -1;
  int icon_index_ = -1;
};
