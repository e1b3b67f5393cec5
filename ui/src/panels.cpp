/*
 * Draws and drives a set of Qt panels, a group box and a button. Panel_Base keeps the bevel,
 * border, colour and caption settings, and its paint_bevels frames the rect that a subclass's
 * paintEvent passes in. Setters store values, and the paintEvents draw from those fields.
 * Ost_CaptionPanel adds a bar that folds the panel: set_expanded merely records the wish until the
 * first showEvent, and from then on resizes the panel and hides or shows its children. Ost_Button
 * keeps at most one button checked among its siblings.
 */
#include "ui/panels.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/draw_text.h"
#include "ui/drawing.h"

// --- Panel_Base

Panel_Base::Panel_Base(QWidget* parent) : QWidget(parent) {}

void Panel_Base::set_bevel_outer(Bevel_Cut bevel) {
  bevel_outer_ = bevel;
  update();
}

void Panel_Base::set_bevel_inner(Bevel_Cut bevel) {
  bevel_inner_ = bevel;
  update();
}

// Held to at least 1, so a bevel cannot be switched off by its width; Bevel_Cut::none does that.
void Panel_Base::set_bevel_width(int width) {
  bevel_width_ = std::max(width, 1);
  update();
}

void Panel_Base::set_border_width(int width) {
  border_width_ = std::max(width, 0);
  update();
}

void Panel_Base::set_color(TColor color) {
  color_ = color;
  update();
}

void Panel_Base::set_caption(const QString& caption) {
  caption_ = caption;
  update();
}

void Panel_Base::set_alignment(Text_Alignment alignment) {
  alignment_ = alignment;
  update();
}

void Panel_Base::set_font_color(TColor color) {
  font_color_ = color;
  update();
}

// Left and right trade places under a right-to-left layout, so a stored left comes out as DT_RIGHT
// there, while center stays. alignment_ itself is not changed.
unsigned Panel_Base::alignment_flag() const {
  Text_Alignment a = alignment_;
  if (layoutDirection() == Qt::RightToLeft && a != Text_Alignment::center) {
    a = a == Text_Alignment::left ? Text_Alignment::right : Text_Alignment::left;
  }
  switch (a) {
    case Text_Alignment::left: return DT_LEFT;
    case Text_Alignment::right: return DT_RIGHT;
    case Text_Alignment::center: return DT_CENTER;
  }
  return DT_LEFT;
}

// Works from the outside in on the caller's own rect: outer bevel, a border in the panel's colour,
// inner bevel. Raised is lowered with lo and hi swapped; Bevel_Cut::none draws nothing.
void Panel_Base::paint_bevels(Canvas& canvas, Rect& rect, TColor lo, TColor hi) const {
  auto bevel = [&](Bevel_Cut cut) {
    if (cut == Bevel_Cut::lowered) frame_3d(canvas, rect, lo, hi, bevel_width_);
    if (cut == Bevel_Cut::raised) frame_3d(canvas, rect, hi, lo, bevel_width_);
  };
  bevel(bevel_outer_);
  frame_3d(canvas, rect, color_, color_, border_width_);
  bevel(bevel_inner_);
}

// --- Ost_Panel

Ost_Panel::Ost_Panel(QWidget* parent) : Panel_Base(parent) {}

// Index 0 sets the lo colour and 1 the hi colour; another index changes neither.
void Ost_Panel::set_colors(int index, TColor color) {
  if (index == 0) border_lo_ = color;
  if (index == 1) border_hi_ = color;
  update();
}

void Ost_Panel::set_grad(int index, TColor color) {
  if (index == 0) gradient_lo_ = color;
  if (index == 1) gradient_hi_ = color;
  update();
}

void Ost_Panel::set_transparent(bool transparent) {
  transparent_ = transparent;
  update();
}

void Ost_Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  canvas.set_font(font());
  Rect r{0, 0, width(), height()};
  paint_bevels(canvas, r, border_lo_, border_hi_);
  // A bevel needs the panel's own surface, so it overrides transparency.
  if (transparent_ && bevel_outer() == Bevel_Cut::none && bevel_inner() == Bevel_Cut::none) return;
  // Two zero colours stand for "no gradient" and give the plain fill; one non-zero colour is
  // enough to get a gradient.
  if (gradient_lo_ == 0 && gradient_hi_ == 0) {
    fill_rect(canvas, r, color());
  } else {
    gradient_fill_hdc(canvas, r, gradient_hi_, gradient_lo_);
  }
  if (caption().isEmpty()) return;
  const int h = canvas.text_height(QStringLiteral("W"));
  // Centres one line: with top 2, bottom 42 and h 16 the text runs from 14 to 30. The bottom is
  // derived from the new top, so the order matters.
  r.top = (r.top + r.bottom - h) / 2;
  r.bottom = r.top + h;
  canvas.set_text_color(font_color());
  canvas.set_back_mode(Back_Mode::transparent);
  draw_text(canvas, r, caption(), DT_EXPANDTABS | DT_VCENTER | alignment_flag());
}

// --- Ost_CaptionPanel

Ost_CaptionPanel::Ost_CaptionPanel(QWidget* parent) : Panel_Base(parent) {
  set_bevel_outer(Bevel_Cut::none);
  set_bevel_inner(Bevel_Cut::none);
  // A copy taken once: a later setFont() on the panel leaves the bar's font alone.
  caption_font_ = font();
  update_margins();
}

void Ost_CaptionPanel::update_margins() {
  // The children's area: below the bar, one pixel in from the other edges.
  setContentsMargins(1, caption_height_ + 1, 1, 1);
}

void Ost_CaptionPanel::set_caption_height(int height) {
  if (height == caption_height_) return;
  caption_height_ = height;
  update_margins();
  update();
}

void Ost_CaptionPanel::set_caption_color(TColor color) {
  if (color == caption_color_) return;
  caption_color_ = color;
  update();
}

void Ost_CaptionPanel::set_images(int index, int image) {
  if (index == 0) collapsed_image_ = image;
  if (index == 1) expanded_image_ = image;
  update();
}

void Ost_CaptionPanel::set_image_list(Image_List* images) {
  images_ = images;
  update();
}

void Ost_CaptionPanel::set_caption_font(const QFont& font) {
  caption_font_ = font;
  update();
}

void Ost_CaptionPanel::set_caption_font_color(TColor color) {
  caption_font_color_ = color;
  update();
}

void Ost_CaptionPanel::set_colors(const Ost_Colors& colors) {
  colors_.Assign(colors);
  update();
}

void Ost_CaptionPanel::set_auto_size(bool on) {
  auto_size_ = on;
  apply_auto_size();
}

// Fits the height to the lowest child that is not hidden, plus one pixel for the frame: a bar of
// 20 and a child at y 30 with height 50 give 81. With no such child it is the bar plus 2.
// isHidden() tells the child's own state, so children still count while the panel is off screen. A
// collapsed panel is left alone, or it would grow back.
void Ost_CaptionPanel::apply_auto_size() {
  if (!auto_size_ || !expanded_) return;
  int bottom = caption_height_ + 1;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isHidden()) bottom = std::max(bottom, child->geometry().y() + child->height());
  }
  resize(width(), bottom + 1);
}

// Before the first show this only stores the state. Later, OnCollapse or OnExpand is asked before
// anything changes, and clearing allow leaves the panel as it was. Collapsing saves the height and
// the auto-size flag, which expanding puts back.
void Ost_CaptionPanel::set_expanded(bool expanded) {
  if (!loaded_) {
    expanded_ = expanded;
    return;
  }
  if (expanded == expanded_) return;
  bool allow = true;
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (!expanded) {
    if (OnCollapse) OnCollapse(this, allow);
    if (!allow) return;
    saved_auto_size_ = auto_size_;
    saved_height_ = height();
    auto_size_ = false;
    // The minimum height goes up to the bar's before the resize, and is dropped to 0 again on
    // expanding.
    setMinimumHeight(caption_height_ + 1);
    resize(width(), caption_height_ + 1);
    for (QWidget* child : children) child->hide();
  } else {
    if (OnExpand) OnExpand(this, allow);
    if (!allow) return;
    // Every direct child is shown, including one that was hidden before the collapse.
    for (QWidget* child : children) child->show();
    setMinimumHeight(0);
    resize(width(), saved_height_);
    auto_size_ = saved_auto_size_;
    if (OnResize) OnResize(this);
  }
  expanded_ = expanded;
  update();
}

void Ost_CaptionPanel::showEvent(QShowEvent* event) {
  Panel_Base::showEvent(event);
  if (loaded_) return;
  // The first show applies the stored state, as a panel streamed collapsed collapses on load.
  loaded_ = true;
  saved_auto_size_ = auto_size_;
  saved_height_ = height();
  const bool wanted = expanded_;
  // set_expanded returns early when the state is unchanged, so the field is flipped first to force
  // the full pass, handlers included. The height and auto-size flag must be saved above, since the
  // expanding branch reads them.
  expanded_ = !wanted;
  set_expanded(wanted);
  apply_auto_size();
}

void Ost_CaptionPanel::resizeEvent(QResizeEvent* event) {
  Panel_Base::resizeEvent(event);
  update();
}

// Qt sends the release to the widget that was pressed, even when the pointer has left it, hence
// the check against rect(). A release on the bar toggles the panel first, so OnClick sees the new
// state; OnClick also fires for the body.
void Ost_CaptionPanel::mouseReleaseEvent(QMouseEvent* event) {
  Panel_Base::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (event->position().y() < caption_height_) set_expanded(!expanded_);
  if (OnClick) OnClick(this);
}

void Ost_CaptionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  const int w = width();
  const int ch = caption_height_;
  // The bar, drawn at (1, 1) inside the panel's frame.
  canvas.save();
  painter.translate(1, 1);
  canvas.clip_to({0, 0, std::max(w - 2, 1), ch});
  canvas.set_font(caption_font_);
  // Coordinates are relative to the shifted bar: for a width of 200 and a bar height of 20, r is
  // 198 by 19, and the closing line at ch - 1 lands on widget row 20. The body fill below starts
  // at row 21.
  Rect r{0, 0, w - 2, ch - 1};
  canvas.set_pen({colors_.BorderHi(), 1, Pen_Style::solid});
  const QPoint upper[] = {{0, r.bottom}, {0, 0}, {r.right, 0}};
  canvas.polyline(upper);
  canvas.set_pen({colors_.BorderLo(), 1, Pen_Style::solid});
  const QPoint lower[] = {{r.right - 1, 0}, {r.right - 1, r.bottom - 1}, {0, r.bottom - 1}};
  canvas.polyline(lower);
  canvas.set_pen({colors_.BorderHi(), 1, Pen_Style::solid});
  canvas.move_to(0, ch - 1);
  canvas.line_to(w - 2, ch - 1);
  r = r.shrunk(1, 1);
  glass_fill(canvas, r, colors_.SelGradientHi(), colors_.SelGradientMid(),
             colors_.SelGradientLo());
  // Leaves room for the image drawn at x 2: an image 16 wide moves the text from 1 to 19.
  r.left += (images_ ? images_->width() : 0) + 2;
  canvas.set_back_mode(Back_Mode::transparent);
  canvas.set_text_color(caption_font_color_);
  draw_text(canvas, r, caption(), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (images_) {
    images_->draw(canvas, 2, ch / 2 - images_->height() / 2,
                  expanded_ ? expanded_image_ : collapsed_image_);
  }
  // The frame and body below use widget coordinates, so the bar's shift and clip must be undone
  // first.
  canvas.restore();
  // The panel: a one-pixel lowered frame, and the body when it is not left to the children.
  Rect frame{0, 0, w, height()};
  frame_3d(canvas, frame, colors_.BorderLo(), colors_.BorderHi(), 1);
  if (!quick_repaint_ && expanded_) fill_rect(canvas, 1, ch + 1, w - 1, height() - 1, color());
}

// --- Ost_GroupBox

Ost_GroupBox::Ost_GroupBox(QWidget* parent) : QWidget(parent) {
  // The top margin clears the caption line: a font 16 high gives a margin of 18.
  const int h = QFontMetrics(font()).height();
  setContentsMargins(2, h + 2, 2, 2);
}

void Ost_GroupBox::setColors(int index, TColor color) {
  if (index == 0) border_lo_ = color;
  if (index == 1) border_hi_ = color;
  update();
}

void Ost_GroupBox::setShowBorder(bool show) {
  if (show == show_border_) return;
  show_border_ = show;
  update();
}

void Ost_GroupBox::set_color(TColor color) {
  color_ = color;
  update();
}

void Ost_GroupBox::set_caption(const QString& caption) {
  caption_ = caption;
  update();
}

void Ost_GroupBox::set_font_color(TColor color) {
  font_color_ = color;
  update();
}

// Without the border only the background is filled, and the caption is left out too.
void Ost_GroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  fill_rect(canvas, {0, 0, width(), height()}, color_);
  if (!show_border_) return;
  canvas.set_font(font());
  const int h = canvas.text_height(QStringLiteral("0"));
  // The frame starts at half the caption's height, so its top line passes behind the text: h 16
  // puts it at row 7.
  Rect r{0, h / 2 - 1, width(), height()};
  // Two frames with swapped colours make the etched line.
  frame_3d(canvas, r, border_lo_, border_hi_, 1);
  frame_3d(canvas, r, border_hi_, border_lo_, 1);
  if (caption_.isEmpty()) return;
  // The caption's own background hides the frame behind it.
  canvas.set_back_mode(Back_Mode::opaque);
  canvas.set_back_color(color_);
  canvas.set_text_color(font_color_);
  Rect text{8, 0, width() - 8, h};
  draw_text(canvas, text, caption_, DT_SINGLELINE);
}

// --- Ost_Button

Ost_Button::Ost_Button(QWidget* parent) : Panel_Base(parent), font_(font()) {
  colors_.OnChange = [this](Ost_Colors&) { update(); };
  // Makes Qt repaint on mouse enter and leave, so enterEvent and leaveEvent need no update() of
  // their own.
  setAttribute(Qt::WA_Hover);
}

// Checking a button unchecks the other Ost_Button children of the same parent, whatever their
// type. The nested calls pass false and so never reach the loop, which ends the recursion after
// one step.
void Ost_Button::set_checked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (checked && parentWidget() != nullptr) {
    for (Ost_Button* other :
         parentWidget()->findChildren<Ost_Button*>(Qt::FindDirectChildrenOnly)) {
      if (other != this) other->set_checked(false);
    }
  }
  repaint();
}

void Ost_Button::set_img_list(Image_List* list) {
  if (list != image_list_) image_list_ = list;
}

void Ost_Button::set_icon_list(Image_List* list) {
  if (list != icon_list_) icon_list_ = list;
}

void Ost_Button::set_img_i(int index) {
  image_index_ = index;
  update();
}

void Ost_Button::set_check_i(int index) {
  check_index_ = index;
  update();
}

void Ost_Button::set_icon_i(int index) {
  icon_index_ = index;
  update();
}

void Ost_Button::set_enabled(bool enabled) {
  setEnabled(enabled);
  repaint();
}

void Ost_Button::set_button_font(const QFont& font) {
  font_ = font;
  update();
}

// Disabled wins over hover, and a checked button's state is the unchecked one plus 4: hover gives
// 2 or 6, disabled 4 or 8.
int Ost_Button::get_btn_state() const {
  const bool disabled = !isEnabled();
  if (!checked_) return disabled ? 4 : hover_ ? 2 : 1;
  return disabled ? 8 : hover_ ? 6 : 5;
}

// A press never unchecks a button. checked_ is read after OnMouseDown, so a change made by the
// handler counts.
void Ost_Button::mousePressEvent(QMouseEvent* event) {
  Panel_Base::mousePressEvent(event);
  if (OnMouseDown) OnMouseDown(this);
  if (checked_) {
    repaint();
  } else {
    set_checked(true);
  }
}

void Ost_Button::mouseReleaseEvent(QMouseEvent* event) {
  Panel_Base::mouseReleaseEvent(event);
  if (OnMouseUp) OnMouseUp(this);
  repaint();
}

void Ost_Button::enterEvent(QEnterEvent* event) {
  Panel_Base::enterEvent(event);
  // Set before the handler runs, so get_btn_state() already reports the hover inside OnMouseEnter.
  hover_ = true;
  if (OnMouseEnter) OnMouseEnter(this);
}

void Ost_Button::leaveEvent(QEvent* event) {
  Panel_Base::leaveEvent(event);
  hover_ = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

void Ost_Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  Rect r{0, 0, width(), height()};
  // Taken before paint_bevels gets r, so the gradient begins two pixels in whatever the bevel
  // widths are, and covers frames that reach deeper.
  const Rect inner = r.shrunk(2, 2);
  paint_bevels(canvas, r, colors_.BorderLo(), colors_.BorderHi());
  gradient_fill_hdc(canvas, inner, colors_.GradientHi(), colors_.GradientLo());
  if (image_list_) {
    const int x = (width() - image_list_->width()) / 2;
    int y = (height() - image_list_->height()) / 2;
    if (image_align_ == at_TOP) y = 0;
    if (image_align_ == at_BOTTOM) y = height() - image_list_->height() - 5;
    // A disabled button loses its image but keeps its icon and caption.
    if (isEnabled() && image_index_ >= 0) image_list_->draw(canvas, x, y, image_index_);
  }
  if (icon_list_ && icon_index_ != -1) {
    icon_list_->draw(canvas, 15, height() - 15 - icon_list_->height(), icon_index_);
  }
  if (type_ == bt_RADIO_BUTTON && icon_list_ && checked_ && check_index_ >= 0) {
    icon_list_->draw(canvas, 10, 10, check_index_);
  }
  if (caption().isEmpty()) return;
  canvas.set_font(font_);
  Rect text = inner;
  // The caption sits at the top of the inner area, in a box as high as the text; DT_NOCLIP lets a
  // long one run past the sides.
  text.bottom = text.top + canvas.text_height(caption());
  canvas.set_back_mode(Back_Mode::transparent);
  canvas.set_text_color(font_color());
  draw_text(canvas, text, caption(), DT_CENTER | DT_NOCLIP);
}
