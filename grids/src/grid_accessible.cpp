// GridAccessible: the cells of a column grid for screen readers.

#include "grids/grid_accessible.h"

#include <algorithm>
#include <climits>

#include "foundation/library_text.h"
#include "grids/ost_column_grid.h"

// Presents a column grid to screen readers as a table whose children are its cells. Child ids
// start at 1 and run along the rows, with 0 for the grid itself; child_name splits an id back into
// row and column. Answers are worked out from the grid at each call, except that last_column_
// remembers the current column between cell names, so that a header is added after a column
// change. install_grid_accessibility registers the factory that creates these objects.
GridAccessible::GridAccessible(Ost_column_grid* grid) : Accessible(grid, QAccessible::Table) {}

Ost_column_grid* GridAccessible::grid() const { return static_cast<Ost_column_grid*>(widget()); }

int GridAccessible::cell_child(const Ost_column_grid& grid, int col, int row) {
  return grid.accessible_child(col, row);
}

int GridAccessible::child_count() const {
  const Ost_column_grid* g = grid();
  if (g == nullptr) return 0;
  // Multiplied as long long, since 100000 rows by 30000 columns make 3000000000, which is past
  // INT_MAX.
  const long long cells = static_cast<long long>(g->RowCount()) * g->ColCount();
  return static_cast<int>(std::clamp<long long>(cells, 0, INT_MAX));
}

QString GridAccessible::child_name(int child_id) const {
  Ost_column_grid* g = grid();
  // The column test also guards the divisions below: a grid without columns answers with its own
  // name.
  if (g == nullptr || child_id <= 0 || g->ColCount() <= 0) return text(QAccessible::Name);
  const long long k = child_id - 1LL;
  // With 4 columns, id 7 gives k = 6, so row 1 and column 2.
  const int row = static_cast<int>(k / g->ColCount());
  const int col = static_cast<int>(k % g->ColCount());
  const auto cell_text = [g](int c, int r) {
    return QString::fromStdU16String(g->getCellText(c, r));
  };
  // In row selection mode the ids of one row's cells share the same text: the whole row, one cell
  // per line after a dash.
  if (g->hasOption(goRowSelect)) {
    QString name;
    for (int c = 0; c < g->ColCount(); ++c) name += QStringLiteral("\n- ") + cell_text(c, row);
    return name;
  }
  QString name = cell_text(col, row);
  // This compares the grid's current column, not the column of child_id, and last_column_ is
  // updated even when the header is blank. Asking for a name can therefore change what the next
  // call returns.
  if (g->Col() != last_column_) {
    const QString header = cell_text(col, 0);
    last_column_ = g->Col();
    if (!header.trimmed().isEmpty()) {
      const QString prefix = QString::fromStdU16String(translate_text("grid.column", u"Kolumna"));
      name = prefix + QLatin1Char(':') + header + QLatin1Char(':') + name;
    }
  }
  return name;
}

QAccessible::Role GridAccessible::child_role(int child_id) const {
  if (child_id == 0) return QAccessible::Table;
  const Ost_column_grid* g = grid();
  return g != nullptr && g->hasOption(goRowSelect) ? QAccessible::Row : QAccessible::Cell;
}

QAccessible::State GridAccessible::child_state(int child_id) const {
  QAccessible::State state;
  state.focusable = true;
  state.selectable = true;
  const Ost_column_grid* g = grid();
  state.focused = g != nullptr && g->hasFocus() && child_id == focus_child();
  return state;
}

int GridAccessible::focus_child() const {
  const Ost_column_grid* g = grid();
  return g != nullptr ? cell_child(*g, g->Col(), g->Row()) : 0;
}

int GridAccessible::current_cell() const {
  const int child = focus_child();
  // Turns the 1-based child id into a 0-based index; a missing grid also gives 0.
  return child > 0 ? child - 1 : 0;
}

QString GridAccessible::text(QAccessible::Text kind) const {
  const Ost_column_grid* g = grid();
  if (kind == QAccessible::Name && g != nullptr) return QString::fromStdU16String(g->Title);
  return Accessible::text(kind);
}

namespace {

QAccessibleInterface* grid_accessible_factory(const QString&, QObject* object) {
  auto* grid = dynamic_cast<Ost_column_grid*>(object);
  // Null for another kind of object leaves it to the other installed factories.
  return grid != nullptr ? new GridAccessible(grid) : nullptr;
}

}  // namespace

void install_grid_accessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(grid_accessible_factory);
}
