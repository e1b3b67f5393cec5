#pragma once
// The library's two buttons. Ost_custom_button: the toolbar button of the dialogs, with an image,
// an optional caption, a drop-down part that opens a menu, and a face drawn by class-wide hooks
// the skin installs. Ost_edit_button: the small button inside an edit's right edge (a combo
// arrow or an image), opened by F4.

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include <functional>

#include "ui/image_list.h"

class Canvas;

enum Ost_BUTTON_POS { BP_NONE, BP_LEFT, BP_CENTER, BP_RIGHT };

class Ost_custom_button : public QAbstractButton {
 public:
  using Face_Hook = std::function<void(Ost_custom_button& button, Canvas& canvas)>;
  // The face of every toolbar button: normal, hot and pressed (empty: no face).
  static Face_Hook m_draw_normal;
  static Face_Hook m_draw_hover;
  static Face_Hook m_draw_down;

  explicit Ost_custom_button(QWidget* parent = nullptr);

  // --- the speed button's own state
  // Down: the button stays pressed (a member of a group, or a toggle).
  bool Down() const { return down_; }
  void set_down(bool down);
  // Buttons of one parent with the same GroupIndex (> 0) are exclusive; AllowAllUp lets a
  // click raise the down one.
  int GroupIndex() const { return group_index_; }
  void set_group_index(int index) { group_index_ = index; }
  bool AllowAllUp() const { return allow_all_up_; }
  void set_allow_all_up(bool allow) { allow_all_up_ = allow; }
  bool Flat() const { return flat_; }
  void set_flat(bool flat) { flat_ = flat; update(); }
  // The speed button's pressed state: the mouse holds it down, or Down.
  bool state_down() const { return isDown() || down_; }

  // --- the toolbar button
  bool Separator() const { return separator_; }
  void set_separator(bool separator);
  bool Vertical() const { return vertical_; }
  void set_vertical(bool vertical) { vertical_ = vertical; update(); }
  bool DownWhenDisabled() const { return down_when_disabled_; }
  void set_down_when_disabled(bool keep) { down_when_disabled_ = keep; update(); }
  int DropDownWidth() const { return drop_down_width_; }
  void set_drop_down_width(int width) { drop_down_width_ = width; AdjustSize(); update(); }
  bool WholeBtnDropDown() const { return whole_drop_down_; }
  void set_whole_drop_down(bool whole) { whole_drop_down_ = whole; AdjustSize(); update(); }
  bool Selected() const { return selected_; }
  void set_selected(bool selected);
  bool ShowCaption() const { return show_caption_; }
  void setShowCaption(bool show);
  Ost_BUTTON_POS Position() const { return position_; }
  void set_position(Ost_BUTTON_POS position) { position_ = position; update(); }
  bool hot() const { return hot_; }
  bool hot_drop_part() const { return hot_drop_part_; }

  Image_List* ImageList() const { return image_list_; }
  void setImageList(Image_List* list);
  int ImageIndex() const { return image_index_; }
  void setImageIndex(int index);
  // The menu whose actions the drop-down shows (not owned; forgotten when it is destroyed).
  QMenu* MenuItem() const { return menu_item_; }
  void setMenuItem(QMenu* menu);
  // The drop-down menu (not owned).
  QMenu* PopupMenu() const { return popup_menu_; }
  void set_popup_menu(QMenu* menu);

  bool AutoSize() const { return auto_size_; }
  void set_auto_size(bool on) { auto_size_ = on; AdjustSize(); }
  // Width = caption + image (or 12) + drop-down part; only with AutoSize.
  void AdjustSize();

  std::function<void(Ost_custom_button*)> OnMouseEnter;
  std::function<void(Ost_custom_button*)> OnMouseExit;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool in_drop_part(const QPoint& pos) const;
  void open_drop_down();

  bool down_ = false;
  int group_index_ = 0;
  bool allow_all_up_ = false;
  bool flat_ = false;
  bool separator_ = false;
  bool vertical_ = false;
  bool down_when_disabled_ = true;
  int drop_down_width_ = 10;
  bool whole_drop_down_ = false;
  bool selected_ = false;
  bool show_caption_ = true;
  bool hot_ = false;
  bool hot_drop_part_ = false;
  bool auto_size_ = false;
  Ost_BUTTON_POS position_ = BP_NONE;
  QPointer<Image_List> image_list_;
  int image_index_ = -1;
  QPointer<QMenu> menu_item_;
  QPointer<QMenu> popup_menu_;
};

enum EDIT_BUTTON_type { EBT_COMBO, EBT_IMAGE };

class Ost_edit_button : public QAbstractButton {
 public:
  // Created by the edit, inside it, hidden, as wide as a scroll bar.
  explicit Ost_edit_button(QWidget* edit);

  EDIT_BUTTON_type Type() const { return type_; }
  void set_type(EDIT_BUTTON_type type);
  Image_List* Images() const { return images_; }
  void set_images(Image_List* images) { images_ = images; }
  int ImageIndex() const { return image_index_; }
  void set_image_index(int index) { image_index_ = index; repaint(); }
  // The style's own look stands in for the visual styles, so they are always there.
  static bool get_visual_styles_enabled() { return true; }

  // What a click (and F4 in the edit) runs; empty: nothing.
  std::function<void(QObject* sender)> OnClick;

  // Paints the face: the combo box's arrow or a tool button's panel, sunken while pressed.
  void drawThemedButton(QPainter& painter, bool pressed);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  EDIT_BUTTON_type type_ = EBT_COMBO;
  QPointer<Image_List> images_;
  int image_index_ = 0;
};
