#pragma once
// A multi-line edit with a drop-down list of multi-column items: the list opens through the
// edit's button (which must show), completes typed text from the items and follows the arrow and
// page keys while open. The list shows in a frameless window that never takes the activation, so
// the edit keeps the keyboard.

#include <QFrame>
#include <QPointer>

#include <functional>

#include "ui/ost_edit.h"

class Ost_list_box;
class Canvas;
struct Rect;

class Ost_drop_down_window : public QFrame {
 public:
  // A top-level window owned by the combo edit, on top, without a frame of its own.
  explicit Ost_drop_down_window(QWidget* owner);

  QWidget* MainControl() const { return main_control_; }
  void set_main_control(QWidget* control) { main_control_ = control; }
  // The main control fills the window; the window shows without being activated.
  void Show();

 protected:
  bool event(QEvent* event) override;

 private:
  QPointer<QWidget> main_control_;
  QWidget* owner_;
};

class Ost_combo_edit : public Ost_multi_edit {
 public:
  explicit Ost_combo_edit(QWidget* parent = nullptr);
  ~Ost_combo_edit() override;

  std::function<void(QObject*)> OnDropDown;
  std::function<void(QObject*)> OnDropUp;

  Ost_list_box* list() const { return list_; }
  Ost_drop_down_window* drop_down_window() const { return window_; }
  bool dropped() const { return dropped_; }

  int DropDownCount() const { return drop_down_count_; }
  void set_drop_down_count(int count) { drop_down_count_ = count; }
  int MinDropWidth() const { return min_drop_width_; }
  void set_min_drop_width(int width) { min_drop_width_ = width; }
  bool AutoComplete() const { return auto_complete_; }
  void set_auto_complete(bool on) { auto_complete_ = on; }
  bool AutoDropDown() const { return auto_drop_down_; }
  void set_auto_drop_down(bool on) { auto_drop_down_ = on; }
  bool ExitAfterCloseUp() const { return exit_after_close_up_; }
  void set_exit_after_close_up(bool on) { exit_after_close_up_ = on; }

  // Opens or closes the list; nothing without ShowButton.
  void set_dropped_down(bool dropped);
  void on_button_click() { set_dropped_down(!dropped_); }
  // The first item whose column-0 text begins with the text (case matters); -1 for none or for
  // an empty text.
  int find_item(const QString& text) const;
  bool select_item(const QString& text);
  // Below the edit, or above it when the screen ends first; as high as the first
  // DropDownCount items + 3.
  void set_dropdown_position();

  // The list's owner drawing and measuring.
  int on_listbox_measure_item(int index) const;
  void on_listbox_draw_item(int index, const Rect& rect, bool selected, Canvas& canvas) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void entry() override;
  void exit() override;
  void change() override;

 private:
  void on_listbox_mouse_down(const QPoint& pos);
  void on_listbox_mouse_move(const QPoint& pos);
  void take_selected_item();
  void focus_after_close();

  static bool completing_;
  static QPoint last_list_mouse_;

  Ost_drop_down_window* window_ = nullptr;
  Ost_list_box* list_ = nullptr;
  bool dropped_ = false;
  int last_key_ = 0;
  int drop_down_count_ = 14;
  bool auto_drop_down_ = false;
  bool exit_after_close_up_ = false;
  bool auto_complete_ = true;
  int min_drop_width_ = 250;
};
