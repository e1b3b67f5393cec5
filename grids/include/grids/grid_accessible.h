#pragma once
// GridAccessible: what screen readers learn of a column grid. The grid is a table whose cells
// are its children, numbered row x column count + column + 1 (0 is the grid itself); a cell is
// named by its text (after a change of column, prefixed with the column's header), a whole row
// by its texts one per line when the grid selects whole rows.

#include "foundation/gui/accessible.h"

class Ost_column_grid;

class GridAccessible : public Accessible {
 public:
  explicit GridAccessible(Ost_column_grid* grid);

  // Child number of a cell, worked out in 64 bits and clamped to int.
  static int cell_child(const Ost_column_grid& grid, int col, int row);

  // Accessible
  int child_count() const override;
  QString child_name(int child_id) const override;
  QAccessible::Role child_role(int child_id) const override;
  QAccessible::State child_state(int child_id) const override;
  int focus_child() const override;
  // The current cell's number without the + 1.
  int current_cell() const;

  // The grid's own name: its title.
  QString text(QAccessible::Text kind) const override;

 private:
  Ost_column_grid* grid() const;

  mutable int last_column_ = 0;
};

// Hands out a GridAccessible for every column grid (once per process; the grids call it).
void install_grid_accessibility();
