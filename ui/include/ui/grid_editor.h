#pragma once
// The binding between the library's entry controls and an editors grid that uses them as in-cell
// editors. The grids implement Editors_Grid_Host; every entry control implements Grid_Editor and
// embeds one Ost_grid_capability. Declared here, below the grids, so neither side needs the other.

#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QWidget;
class Ost_grid_capability;

// The grid's row-height update: a row takes the height its cells need; with `for_editor` the
// current cell is measured with the open editor's text.
class Grid_Row_Height_Callback {
 public:
  virtual ~Grid_Row_Height_Callback() = default;
  virtual int current_row() const = 0;
  virtual void UpdateRowHeight(int row, bool for_editor) = 0;
};

// What an editors grid does for the editors bound to it (main thread). Its editors are children
// of its viewport and outlive the grid's own destructor: the grid unbinds them there
// (set_grid(nullptr)), so none calls back into a half-destroyed grid.
class Editors_Grid_Host : public Grid_Row_Height_Callback {
 public:
  // Event type of the grid's activation message: the grid becomes its form's active control.
  static constexpr int activation_event = 1124;

  // The grid's own widget (receives the activation message).
  virtual QWidget* grid_widget() = 0;
  // The widget an adopted editor is parented to (the grid's viewport).
  virtual QWidget* editor_parent() = 0;
  // Every column entry holding the control is unbound and cleared.
  virtual void RemoveEditor(QWidget* control) = 0;
  // The key that ended the edit (a Qt key code, 0 for none), read by editor_exit.
  virtual void set_last_pressed_key(int key) = 0;
  // Ends editing mode and moves to the next cell by the last key.
  virtual void editor_exit() = 0;
  // The grid's own key handling (Up and Down move the row).
  virtual void grid_key_down(int key, Qt::KeyboardModifiers modifiers) = 0;
};

// What a grid asks of a control it uses as an editor.
class Grid_Editor {
 public:
  virtual ~Grid_Editor() = default;
  virtual Ost_grid_capability& grid_capability() = 0;
  virtual QWidget* editor_widget() = 0;
  virtual QString editor_text() const = 0;
  // Fills the editor from the cell's text (a date picker reads it as a date, else today).
  virtual void set_editor_text(const QString& text) = 0;
  virtual void set_editor_font(const QFont& font) = 0;
  // Whether the control selects its whole text when entered (else the caret goes to the end).
  virtual bool selects_all_on_entry() const = 0;
  virtual void move_caret_to_end() = 0;
  // Places the editor over the cell (the rectangle already grown by the grid).
  virtual void place_editor(const QRect& rect) = 0;
  // Left and right text margins (edits; other controls ignore them).
  virtual void set_editor_margins(int left, int right) = 0;
  // Number fields draw their cell text right-aligned.
  virtual bool right_aligned_text() const { return false; }
  // The grid takes the control over: no three-dimensional border, no scroll bars.
  virtual void adopt_by_grid() = 0;
};

// The binding object each entry control embeds.
class Ost_grid_capability {
 public:
  explicit Ost_grid_capability(Grid_Editor& control) : control_(control) {}
  // When bound, removes its control from the grid.
  ~Ost_grid_capability();
  Ost_grid_capability(const Ost_grid_capability&) = delete;
  Ost_grid_capability& operator=(const Ost_grid_capability&) = delete;

  // Null unbinds. Otherwise the control moves into the grid, loses its border and leaves the
  // tab order.
  void set_grid(Editors_Grid_Host* grid);
  Editors_Grid_Host* grid() const { return grid_; }
  bool bound() const { return grid_ != nullptr; }
  Grid_Editor& control() const { return control_; }

  // Tab, Enter, Escape, Up and Down of a bound control: remembered as the exit key, the grid is
  // asked to take the focus, true. Any other key, or unbound: false.
  bool key_down(int key, Qt::KeyboardModifiers modifiers);
  // A typed carriage return is dropped (set to 0); always false.
  bool key_press(QChar& character);
  // The control's exit: hides it, hands the exit key to the grid, ends the edit, updates the
  // row's height; Up and Down then move the grid's row. The controls call it from their exit,
  // which runs from the event loop just after they lost the focus (a consent handler or a
  // message may run there, never inside the focus change).
  void do_exit();

  int exit_key() const { return exit_key_; }

 private:
  Grid_Editor& control_;
  Editors_Grid_Host* grid_ = nullptr;
  int exit_key_ = 0;
  Qt::KeyboardModifiers exit_modifiers_;
  bool exiting_ = false;
};
