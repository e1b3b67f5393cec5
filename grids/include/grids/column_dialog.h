#pragma once
// Tdlg_cols: the dialog behind the choose-columns command of a column grid. It lists the grid's
// columns in their current order; ticking, moving and restoring defaults change the grid at
// once; closing writes the layout and applies the align-column choice.

#include <QIcon>

#include <array>

#include "foundation/gui/size_form.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Ost_column_grid;
class Ost_custom_button;
class Ost_Panel;

class Tdlg_cols : public TSizeForm {
 public:
  // Row states: the column hidden or shown; +2 greyed (cannot be changed).
  enum State { hidden = 0, shown = 1, hidden_fixed = 2, shown_fixed = 3 };

  Tdlg_cols(QWidget* owner, Ost_column_grid& grid);

  // Fills the list from the grid's current order.
  void load_cols_to_list();
  int row_count() const;
  int row_state(int row) const;
  QString row_text(int row) const;
  int row_position(int row) const;
  // Switches a row's state between hidden and shown (greyed rows stay) and the column with it.
  void tick(int row);
  void select_row(int row);
  int selected_row() const;
  void move_up();
  void move_down();
  void restore_defaults();
  // What closing does: the layout is written, then the align choice applied.
  void apply_on_close();

  QTreeWidget* list() const { return list_; }
  QCheckBox* align_box() const { return btn_dolicz_; }
  Ost_custom_button* move_up_button() const { return btn_move_up_; }
  Ost_custom_button* move_down_button() const { return btn_move_down_; }
  Ost_custom_button* default_button() const { return btn_default_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QTreeWidgetItem* item(int row) const;
  void set_row_state(int row, int state);
  void exchange_rows(int a, int b);
  int state_row_at(const QPoint& point) const;

  Ost_column_grid& grid_;
  QTreeWidget* list_;
  QCheckBox* btn_dolicz_;
  Ost_custom_button* btn_move_up_;
  Ost_custom_button* btn_move_down_;
  Ost_custom_button* btn_default_;
  QPushButton* btn_ok_;
  Ost_Panel* pnl_down_;
  Ost_Panel* pnl_main_;
  Ost_Panel* pnl_check_;
  std::array<QIcon, 4> state_icons_;
  int pressed_row_ = -1;
};
