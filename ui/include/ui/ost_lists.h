#pragma once
// The library's list-type entry controls: Ost_combo (an editable combo box with owner-drawn
// items and a settable field height), Ost_date_picker (a date field with a calendar) and
// Ost_list_box (a list that can be virtual: any number of items, each asked for when shown).
// The combo box and the date picker follow the entry conventions; their colours change only on
// entry and exit.

#include <QAbstractListModel>
#include <QComboBox>
#include <QDateEdit>
#include <QListView>
#include <QStyleOptionViewItem>

#include <array>
#include <functional>
#include <vector>

#include "foundation/gui/insert_mode.h"
#include "ui/edit_conventions.h"
#include "ui/grid_editor.h"

class Canvas;
struct Rect;

// Owner drawing of one item: the control, the item's index, its rectangle and whether it is
// selected.
using TDrawItemEvent =
    std::function<void(QWidget* control, int index, const Rect& rect, bool selected, Canvas& canvas)>;

using Color_Pair_Array = std::array<TColor, 4>;
// clWindowText, clWindow, clWindowText, clWindow.
Color_Pair_Array default_color_pairs();

class Ost_combo : public QComboBox, public Insert_Mode_Control, public Grid_Editor {
 public:
  explicit Ost_combo(QWidget* parent = nullptr);
  ~Ost_combo() override;

  TDrawItemEvent OnDrawItem;

  // Indices 0-3; any other index changes nothing. Shown at the next entry or exit.
  void set_color(int index, TColor color);
  TColor color(int index) const;
  void set_insert_mode(bool insert) override { insert_mode_ = insert; }
  bool InsertMode() const { return insert_mode_; }
  bool AutoSelect() const { return auto_select_; }
  void set_auto_select(bool on) { auto_select_ = on; }
  // Up and Down open the closed list.
  bool AutoDropDown() const { return auto_drop_down_; }
  void set_auto_drop_down(bool on) { auto_drop_down_ = on; }
  // Height of the selection field (default 15).
  int ComboHeight() const { return combo_height_; }
  void set_combo_height(int height);
  // Whether the text differed on exit from the text of entry.
  bool changed() const { return changed_; }
  void select_next() { ::select_next(this); }

  virtual void save_contents() { saved_text_ = currentText(); }
  virtual void return_contents() { setEditText(saved_text_); }

  // The default look of an item: filled, text 3 pixels in, one line, centred, ellipsis.
  void draw_item_default(int index, const Rect& rect, bool selected, Canvas& canvas) const;

  // --- Grid_Editor
  Ost_grid_capability& grid_capability() override { return capability_; }
  QWidget* editor_widget() override { return this; }
  QString editor_text() const override { return currentText(); }
  void set_editor_text(const QString& text) override { setEditText(text); }
  void set_editor_font(const QFont& font) override { setFont(font); }
  bool selects_all_on_entry() const override { return auto_select_; }
  void move_caret_to_end() override;
  void place_editor(const QRect& rect) override;
  void set_editor_margins(int, int) override {}
  void adopt_by_grid() override { setFrame(false); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void entry();
  void exit();

  QString saved_text_;
  bool auto_select_ = true;
  bool auto_drop_down_ = false;
  int combo_height_ = 15;
  int last_key_ = 0;
  bool changed_ = false;
  bool entered_ = false;
  Color_Pair_Array colors_;
  bool insert_mode_ = true;
  Ost_grid_capability capability_{*this};
};

class Ost_date_picker : public QDateEdit, public Grid_Editor {
 public:
  explicit Ost_date_picker(QWidget* parent = nullptr);
  ~Ost_date_picker() override;

  void set_color(int index, TColor color);
  TColor color(int index) const;
  // Kept as a value only: typing in a date field has no overwrite mode.
  void set_insert_mode(bool insert) { insert_mode_ = insert; }
  bool InsertMode() const { return insert_mode_; }
  bool Aborted() const { return aborted_; }
  int ComboHeight() const { return combo_height_; }
  void set_combo_height(int height);
  void select_next() { ::select_next(this); }

  virtual void save_contents() { saved_date_ = date(); }
  virtual void return_contents() { setDate(saved_date_); }

  // --- Grid_Editor
  Ost_grid_capability& grid_capability() override { return capability_; }
  QWidget* editor_widget() override { return this; }
  QString editor_text() const override { return text(); }
  // A text that does not read as a date gives today.
  void set_editor_text(const QString& text) override;
  void set_editor_font(const QFont& font) override { setFont(font); }
  bool selects_all_on_entry() const override { return true; }
  void move_caret_to_end() override {}
  void place_editor(const QRect& rect) override { setGeometry(rect); }
  void set_editor_margins(int, int) override {}
  void adopt_by_grid() override { setFrame(false); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QDate saved_date_;
  int combo_height_ = 15;
  int last_key_ = 0;
  bool aborted_ = false;
  bool entered_ = false;
  Color_Pair_Array colors_;
  bool insert_mode_ = true;
  Ost_grid_capability capability_{*this};
};

class Ost_list_box;

// The list's items: its own strings, or for a virtual list only the count, each item's text
// asked for when it is shown.
class Ost_list_model : public QAbstractListModel {
 public:
  explicit Ost_list_model(Ost_list_box& list);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Re-reads the count (after a change of Count, the strings or Virtual).
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  Ost_list_box& list_;
};

class Ost_list_box : public QListView {
 public:
  // Item text (UTF-16) of item `index`, column `col`; the colour may be set when not null.
  using TGetDataEvent =
      std::function<void(QObject* sender, int index, int col, QString& text, TColor* color)>;
  using TTopIndexChanged = std::function<void(QObject* sender, int old_index, int new_index)>;
  // The height of an owner-measured item (a virtual list measures its first item only).
  using TMeasureItemEvent = std::function<int(QWidget* control, int index)>;

  explicit Ost_list_box(QWidget* parent = nullptr);

  TGetDataEvent OnGetData;
  TTopIndexChanged OnTopIndexChanged;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void set_color(int index, TColor color);
  TColor color(int index) const;
  void select_next() { ::select_next(this); }

  bool Virtual() const { return virtual_; }
  void set_virtual(bool on);
  // Virtual: the item count; otherwise the number of strings.
  int get_count() const;
  void set_count(int count);
  int col_count() const { return static_cast<int>(col_widths_.size()); }
  void set_col_count(int count);
  void set_col_widths(int col, int width);
  int get_col_widths(int col) const;

  // The strings of a list that is not virtual.
  void add_item(const QString& text);
  const QStringList& items() const { return strings_; }
  void ResetContent();

  // Item text: from OnGetData for a virtual list, else the string (col and colour ignored).
  // Outside 0..count-1 the text is empty.
  QString GetString(int index, int col = 0, TColor* color = nullptr) const;

  int top_index() const;
  int item_index() const;
  void set_item_index(int index);
  bool top_index_running() const { return top_index_running_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class Ost_list_model;
  void check_top_index();

  bool virtual_ = false;
  int count_ = 0;
  std::vector<int> col_widths_{50};
  QStringList strings_;
  Color_Pair_Array colors_;
  int last_top_index_ = 0;
  bool top_index_running_ = false;
  Ost_list_model* model_ = nullptr;
};
