#pragma once
// Ost_editors_grid: a standard grid whose columns are edited in place by the library's own entry
// controls. The application gives a column one control; the grid takes it over, shows it over
// the current cell when editing starts, fills it from the cell record, shows the editor's text
// in the cell while it is open, and on exit hides it and moves on to the next editable cell.
// Taking the edited value into the data is the application's business (the control's events).

#include <QChar>

#include <functional>
#include <vector>

#include "grids/ost_standard_grid.h"
#include "ui/grid_editor.h"

class Ost_editors_grid : public Ost_standard_grid, public Editors_Grid_Host {
 public:
  explicit Ost_editors_grid(QWidget* parent = nullptr);
  // Unbinds every editor: they are children of the viewport and outlive this destructor.
  ~Ost_editors_grid() override;

  // ----- properties and events
  // A double click on a data cell without a check box starts editing.
  bool DblClickActivateEditor = false;
  // The grid handles typed characters itself (they start the editor).
  bool UseKeyPress = true;
  // May change the cell chosen after an edit (only while the data are valid).
  std::function<void(Ost_editors_grid*, int old_col, int old_row, int& new_col, int& new_row,
                     int exit_key)>
      OnSelectNextCell;
  // Asked before a typed character starts editing.
  std::function<bool(Ost_editors_grid*, QChar key)> OnCanActivateEditor;
  std::function<void(Ost_editors_grid*)> OnBeforeDblClick;

  // ----- column editors
  // Ignored for a negative column or one at or beyond ColCount; the column's previous editor is
  // unbound; the new one is bound and hidden. Null clears the column.
  void setColEditors(int col, Grid_Editor* editor);
  Grid_Editor* getColEditors(int col) const;
  void clearEditorList();
  Grid_Editor* getActiveEditor() const;
  bool editing() const { return editing_; }

  // ----- editing
  // Opens the column's editor over the cell; false when it does not open.
  virtual bool showEditor(int col, int row);
  // Fills the current column's editor from the cell record.
  void setEditorValues();
  // Places the current editor over `rect` grown by one pixel on every side.
  virtual void setEditorRect(const Rect& rect);
  // The rectangle the current cell's editor should have.
  Rect getEditorRect();
  void updateEditorRect();
  // Chooses and selects the cell after an edit ended by `exit_key` (a Qt key code).
  virtual void select_next_cell(int exit_key);
  // Hides an open editor (running its exit) and gives the grid the focus; false when the
  // editor would not close.
  bool CheckFinishEditing(Grid_Editor* editor);
  static bool isKeyThatActivateEditor(QChar ch);
  // False when the grid or a parent up to its window is hidden.
  bool isVisible() const;
  bool IsMouseDown() const { return mouse_down_; }
  void CancelMouseDown() { mouse_down_ = false; }
  void setValidData(bool valid) override;

  // ----- Editors_Grid_Host
  QWidget* grid_widget() override { return this; }
  QWidget* editor_parent() override { return viewport(); }
  void RemoveEditor(QWidget* control) override;
  void set_last_pressed_key(int key) override { exit_key_ = key; }
  void editor_exit() override;
  void grid_key_down(int key, Qt::KeyboardModifiers modifiers) override;
  int current_row() const override { return Row(); }
  void UpdateRowHeight(int row, bool for_editor) override {
    Ost_standard_grid::UpdateRowHeight(row, for_editor);
  }

 protected:
  bool initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) override;
  void invokeCellDataEvent() override;
  bool SelectCell(int col, int row) override;
  void KeyPress(QChar& ch) override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void DblClick() override;
  void MouseWheel(int delta) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void TopLeftChanged() override;
  bool event(QEvent* event) override;

 private:
  bool editor_visible(const Grid_Editor* editor) const;
  void sendLastPressedKey();
  void updateTextFromEditor();
  // The current cell prepared for its editor (editable flag with an editor on the column).
  void prepare_editor_cell();

  std::vector<Grid_Editor*> editors_;
  QChar last_char_;
  int exit_key_ = 0;
  bool editing_ = false;
  bool mouse_down_ = false;
  int edited_flags_ = 0;
  QMenu* saved_popup_ = nullptr;
};
