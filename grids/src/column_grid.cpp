/*
 * Gives grid columns an identity apart from their place: callers name a column by its id, its
 * index in the design, while order_ and its inverse positions_ tell where it stands on screen.
 * widths_ remembers a width per id, and a width of -1 at a position means hidden. init_grid builds
 * this from the design and then lets a stored layout override it; WriteColumnsToConfig saves the
 * result under the grid's Id. Reordering switches ValidData and alignment off first and restores
 * them afterwards, so a half-done layout is not saved.
 */
#include "grids/ost_column_grid.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "grids/grid_accessible.h"
#include "ui/canvas.h"
#include "ui/drawing.h"
#include "ui/text_flags.h"

void run_column_dialog(Ost_column_grid& grid);  // column_dialog.cpp

QPointer<Image_List> Ost_column_grid::Images;
bool Ost_column_grid::EnablePrint = true;
bool Ost_column_grid::EnableExport = true;
bool Ost_column_grid::EnableColumnLocalization = false;
std::function<void(Ost_column_grid*)> Ost_column_grid::PrintHook;
std::optional<QFont> Ost_column_grid::DefPrntTitleFont;
std::optional<QFont> Ost_column_grid::DefPrntHdrFtrFont;
std::function<void(Ost_column_grid*)> Ost_column_grid::ColumnDialogHook;

Ost_column_grid::Ost_column_grid(QWidget* parent) : Ost_editors_grid(parent) {
  install_grid_accessibility();
  setColCount(ColCount());
  create_menu_items();
  // A one-pixel frame of the grid's own colours in place of the platform frame.
  setFrameShape(QFrame::NoFrame);
  setViewportMargins(1, 1, 1, 1);
}

// The layout store behind grids_context().layouts must still exist here, or the pointer be null,
// because the write goes through it.
Ost_column_grid::~Ost_column_grid() { WriteColumnsToConfig(); }

// ---------------------------------------------------------------------------------------------
// Ids and positions

int Ost_column_grid::get_col_id(int position) const {
  // Until init_grid turns the mechanism on, ids and positions are the same. -2 is no column but
  // the align mode that spreads free width over several columns, so both lookups pass it through.
  if (!mechanism_ || position == -2) return position;
  if (position < 0 || static_cast<size_t>(position) >= order_.size()) return -1;
  return order_[position];
}

int Ost_column_grid::get_col_nr(int id) const {
  if (!mechanism_ || id == -2) return id;
  if (!valid_id(id)) return -1;
  return positions_[id];
}

// Puts the columns back into design order, id i at position i, so a reordering made earlier is
// lost. Widths are read back from the base.
void Ost_column_grid::setColCount(int count) {
  Ost_editors_grid::setColCount(count);
  const size_t n = static_cast<size_t>(ColCount());
  order_.resize(n);
  positions_.resize(n);
  std::iota(order_.begin(), order_.end(), 0);
  std::iota(positions_.begin(), positions_.end(), 0);
  widths_.resize(n);
  for (size_t i = 0; i < n; ++i) widths_[i] = ColWidths(static_cast<int>(i));
}

// Finds the first shown column to the right of id, or the first one after the designed fixed
// columns when id is negative. The answer is 0 when no such column is left.
int Ost_column_grid::GetFirstVisibleCol(int id) const {
  const int start = id < 0 ? designed_fixed_ : get_col_nr(id) + 1;
  for (int p = std::max(start, 0); p < ColCount(); ++p) {
    if (ColWidths(p) >= 0) return p;
  }
  return 0;
}

int Ost_column_grid::GetLastVisibleCol(int id) const {
  const int start = id < 0 ? ColCount() - 1 : get_col_nr(id) - 1;
  for (int p = start; p >= designed_fixed_; --p) {
    if (ColWidths(p) >= 0) return p;
  }
  return 0;
}

// n counts from 0 over shown columns, since && lowers it just for those. With widths 20, -1, 50, n
// = 1 gives position 2.
int Ost_column_grid::get_visible_col_nr(int n) const {
  for (int p = 0; p < ColCount(); ++p) {
    if (ColWidths(p) >= 0 && n-- == 0) return p;
  }
  return -1;
}

bool Ost_column_grid::getColHidden(int id) const {
  const int position = get_col_nr(id);
  return position < 0 || ColWidths(position) == -1;
}

int Ost_column_grid::remembered_width(int id) const {
  return valid_id(id) ? widths_[id] : -1;
}

void Ost_column_grid::setColHidden(int id, bool hidden) {
  const int position = get_col_nr(id);
  if (position < 0 || !valid_col(position)) return;
  const bool valid = ValidData();
  setValidData(false);
  // The width is saved under the id before -1 overwrites it, so showing can bring it back: 80
  // becomes -1 and later 80 again. A column that is already hidden is not saved, or -1 would
  // replace the real width.
  if (ColWidths(position) != -1) widths_[id] = ColWidths(position);
  setColWidth(position, hidden ? -1 : widths_[id]);
  setFixedCols(designed_fixed_);
  setValidData(valid);
  // Called by its qualified name, so this class's own ColWidthsChanged, which would write the
  // configuration, is bypassed.
  Ost_editors_grid::ColWidthsChanged();
}

void Ost_column_grid::setRowHidden(int row, bool hidden) {
  if (!valid_row(row)) return;
  setRowHeight(row, hidden ? -1 : DefaultRowHeight());
  Ost_editors_grid::RowHeightsChanged();
}

// The remembered width changes for any valid id. For the align column the value becomes its
// minimum, as free space decides the rest; for a hidden column nothing more happens, because a
// width on screen would show it.
void Ost_column_grid::set_width(int id, int width) {
  if (!valid_id(id)) return;
  widths_[id] = width;
  const int position = get_col_nr(id);
  if (position < 0) return;
  if (position == AlignColNumber()) {
    setAlignColMinWidth(width);
  } else if (ColWidths(position) != -1) {
    setColWidths(position, width);
  }
}

// count is kept as the designed number, while the base gets the position of the first shown column
// at or after it. With count 1 and position 1 hidden, the base fixes 2 columns, so scrolling
// starts at a column that can be seen. If nothing is shown from count on, the base keeps its old
// value.
void Ost_column_grid::setFixedCols(int count) {
  designed_fixed_ = count;
  if (!mechanism_) {
    GridBase::setFixedCols(count);
    return;
  }
  for (int p = count; p < ColCount(); ++p) {
    if (ColWidths(p) >= 0) {
      GridBase::setFixedCols(p);
      return;
    }
  }
}

Rect Ost_column_grid::RectBefore(int id, int row, bool from_column_0) const {
  return BoxRect(from_column_0 ? 0 : designed_fixed_, row, GetLastVisibleCol(id), row);
}

Rect Ost_column_grid::RectAfter(int id, int row) const {
  return BoxRect(GetFirstVisibleCol(id), row, ColCount() - 1, row);
}

bool Ost_column_grid::getAlignColFixed() const {
  const int align = AlignColNumber();
  return mechanism_ && align >= 0 && align + 1 == FixedCols() && align != GetLastVisibleCol(-1);
}

// Fixing goes to GridBase directly and leaves designed_fixed_ as it was. At least two columns must
// remain outside the fixed area: of 5 columns, an align column at 2 gives 3 fixed, while at 3 the
// test 4 < 4 fails and the designed count is used.
void Ost_column_grid::setAlignColFixed(bool fixed) {
  if (!mechanism_) return;
  const int align = AlignColNumber();
  if (fixed && align >= 0 && align + 1 < ColCount() - 1) GridBase::setFixedCols(align + 1);
  else setFixedCols(init_.fixed_cols);
}

// Disabled locks the column in the column dialog; hiding it as well clears Visible, which keeps it
// out of that list. Hidden is also the value set_to_default goes back to.
void Ost_column_grid::ColDisable(int id, bool hidden) {
  if (!valid_id(id) || static_cast<size_t>(id) >= Columns.size()) return;
  setColHidden(id, hidden);
  Ost_column& column = Columns[id];
  column.Disabled = true;
  column.Hidden = hidden;
  if (hidden) column.Visible = false;
}

void Ost_column_grid::ColEnable(int id, bool hidden) {
  if (!valid_id(id) || static_cast<size_t>(id) >= Columns.size()) return;
  Ost_column& column = Columns[id];
  if (column.Disabled) setColHidden(id, hidden);
  column.Disabled = false;
  column.Hidden = hidden;
  column.Visible = true;
}

// ---------------------------------------------------------------------------------------------
// Set-up

int Ost_column_grid::FindColWidth(const std::u16string& mask, const std::u16string& caption,
                                  int extra) {
  return std::max(mask.empty() ? 0 : CalcCellWidth(gctNormal, mask),
                  caption.empty() ? 0 : CalcCellWidth(gctHeader, caption)) +
         extra;
}

void Ost_column_grid::init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns) {
  Columns.clear();
  for (const GRID_COLUMN& c : columns) {
    Ost_column& column = Columns.emplace_back();
    column.Id = c.id;
    column.Caption = c.caption;
    if (EnableColumnLocalization && !c.caption.empty()) {
      const std::string key = utf16_to_utf8(c.caption);
      column.Caption = translate_text(key.c_str(), c.caption.c_str());
    }
    column.Mask = c.mask;
    // Clamped before the cast, as an unsigned width above INT32_MAX would turn negative and could
    // read as hidden.
    column.Width = static_cast<int>(std::min<uint32_t>(c.width, INT32_MAX));
    column.Hidden = c.hidden;
  }
  init_grid(init, false);
}

// Set-up runs in two halves. With the mechanism off, ids equal positions and the designed widths
// can be written straight in; once it is on, columns are hidden, alignment is set and the stored
// layout is laid over the design. The select handler is taken out meanwhile so that set-up does
// not call it. With keep_view_locked the caller has to call UpdateView.
void Ost_column_grid::init_grid(const INIT_GRID& init, bool keep_view_locked) {
  auto handler = std::move(OnSelectCell);
  OnSelectCell = nullptr;
  DontUpdateView();
  setAlignColNumber(-1);
  init_ = init;
  Id = init.key;
  Title = init.title;
  mechanism_ = false;
  setColCount(init.col_count);
  setRowCount(init.row_count);
  Columns.resize(static_cast<size_t>(std::max(init.col_count, 0)));
  setFixedCols(init.fixed_cols);
  setFixedRows(init.fixed_rows);
  for (int i = 0; i < ColCount(); ++i) {
    Ost_column& column = Columns[i];
    if (column.Id.empty()) column.Id = std::to_string(i);
    // Width 0 asks for a measured width. Column 0 gets room for the menu button, the others 21
    // pixels more if the design wants header room.
    if (column.Width == 0) {
      const int extra = i == 0 ? ButtonWidth + 1 : (init.extra_header_room ? 21 : 0);
      column.Width = FindColWidth(column.Mask, column.Caption, extra);
    }
    setColWidths(i, column.Width);
    widths_[i] = column.Width;
  }
  mechanism_ = true;
  for (int i = 0; i < ColCount(); ++i) setColHidden(i, Columns[i].Hidden);
  if (valid_id(init.align_col)) setAlignColMinWidth(Columns[init.align_col].Width);
  setAlignColId(init.align_col);
  // Repeated because the first call ran with the mechanism off and could not skip hidden columns.
  setFixedCols(init.fixed_cols);
  ReadColumnsFromConfig();
  actions_[cmd_columns]->setVisible(true);
  OnSelectCell = std::move(handler);
  if (!keep_view_locked) UpdateView();
}

std::vector<config::Designed_Column> Ost_column_grid::designed_columns() const {
  std::vector<config::Designed_Column> designed;
  designed.reserve(Columns.size());
  for (const Ost_column& column : Columns) designed.push_back({column.Id, column.Width, column.Hidden});
  return designed;
}

void Ost_column_grid::apply_places(std::span<const config::Column_Place> places,
                                   bool keep_align_width) {
  // Editors belong to ids, yet the base holds them by position, so they are collected before
  // order_ changes and put back at the new positions below. Each place must name a valid id, and
  // together they must cover the ids once each, or order_ and positions_ stop being inverses.
  std::vector<Grid_Editor*> editors(order_.size(), nullptr);
  for (size_t id = 0; id < order_.size(); ++id) editors[id] = getColEditors(positions_[id]);
  const int align_id = init_.align_col;
  for (size_t p = 0; p < places.size() && p < order_.size(); ++p) {
    const int id = places[p].column;
    order_[p] = id;
    positions_[id] = static_cast<int>(p);
    const bool is_align = keep_align_width && id == align_id;
    if (!is_align) widths_[id] = places[p].width;
    const bool hidden = is_align ? Columns[id].Hidden : places[p].hidden;
    setColWidth(static_cast<int>(p), hidden ? -1 : (is_align ? ColWidths(p) : widths_[id]));
  }
  for (size_t id = 0; id < order_.size(); ++id) setColEditors(positions_[id], editors[id]);
  setFixedCols(designed_fixed_);
}

// Alignment is off while the widths are laid in and is set last, after the minimum width is known;
// the entry decides whether it comes back on. The view is released only if ValidData was set on
// entry.
void Ost_column_grid::SetColumnsFromGridData(const config::Grid& entry) {
  const bool valid = ValidData();
  DontUpdateView();
  setAlignColNumber(-1);
  const std::vector<config::Designed_Column> designed = designed_columns();
  apply_places(config::reconcile_columns(entry, designed), entry.AlignCol);
  if (valid_id(init_.align_col)) setAlignColMinWidth(remembered_width(init_.align_col));
  setAlignColId(entry.AlignCol ? init_.align_col : -1);
  setOneLineList(entry.OneLineList);
  if (valid) UpdateView();
}

void Ost_column_grid::SetColumnsToGridData(config::Grid& entry) const {
  entry.AlignCol = getAlignColId() == init_.align_col;
  entry.OneLineList = OneLineList();
  std::vector<config::Column_Place> places;
  for (size_t p = 0; p < order_.size(); ++p) {
    const int id = order_[p];
    // The width comes from widths_, not from the screen, where a hidden column has only -1.
    places.push_back({id, widths_[id], getColHidden(id)});
  }
  config::store_columns(entry, places, designed_columns());
}

void Ost_column_grid::ReadColumnsFromConfig() {
  config::GridsConfig* settings = grids_context().layouts;
  if (!mechanism_ || settings == nullptr || Id.empty()) return;
  if (const config::Grid* entry = settings->Grids.find_grid(Id); entry != nullptr)
    SetColumnsFromGridData(*entry);
}

void Ost_column_grid::WriteColumnsToConfig() {
  config::GridsConfig* settings = grids_context().layouts;
  if (!mechanism_ || settings == nullptr || Id.empty()) return;
  config::Grid* entry = settings->Grids.find_grid(Id);
  if (entry == nullptr) entry = &settings->Grids.add_grid(Id);
  SetColumnsToGridData(*entry);
}

// Folders are split at '/' alone. "/docs/plan.v2.txt" gives the folder "/docs/" and the name
// "plan.v2"; ".plan" keeps its dot, since cutting there would leave nothing.
void Ost_column_grid::SetDocumentNameFromFileName(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  document_folder_ = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos && dot > 0) name.resize(dot);
  DocumentName = name;
}

std::u16string Ost_column_grid::getGridTitle() const {
  if (!DocumentName.empty() && !Title.empty()) return DocumentName + u" - " + Title;
  return DocumentName.empty() ? Title : DocumentName;
}

// ---------------------------------------------------------------------------------------------
// Reordering, defaults, widths

void Ost_column_grid::ExchangeColumns(int p1, int p2, bool swap_widths) {
  if (!valid_col(p1) || !valid_col(p2) || p1 == p2) return;
  // Sorting and alignment follow the column, not the place, so both are noted by id before the
  // swap and turned back into positions after it.
  const int align_id = getAlignColId();
  const int sort_id = get_col_id(SortColNumber());
  const bool valid = ValidData();
  setValidData(false);
  DenyRepaint();
  setAlignColNumber(-1);
  if (mechanism_) {
    std::swap(order_[p1], order_[p2]);
    // order_ is already swapped here, so each line records the new place: {0, 1, 2} with 1 and 2
    // exchanged is {0, 2, 1}, giving positions_[2] = 1 and positions_[1] = 2.
    positions_[order_[p1]] = p1;
    positions_[order_[p2]] = p2;
  }
  Grid_Editor* e1 = getColEditors(p1);
  Grid_Editor* e2 = getColEditors(p2);
  setColEditors(p1, nullptr);
  setColEditors(p2, nullptr);
  setColEditors(p1, e2);
  setColEditors(p2, e1);
  if (swap_widths) {
    const int w1 = ColWidths(p1);
    setColWidth(p1, ColWidths(p2));
    setColWidth(p2, w1);
  }
  if (sort_id >= 0) setSortColNumber(get_col_nr(sort_id));
  setValidData(valid);
  AllowRepaint();
  setFixedCols(designed_fixed_);
  setAlignColId(align_id);
}

// Breaks one move into exchanges with from, starting at the far end. Moving 1 to 3 in A B C D
// swaps 1 with 3 (A D C B), then 1 with 2 (A C D B), so the columns in between keep their order.
// Widths are not exchanged here.
void Ost_column_grid::ColumnMoved(int from, int to) {
  Ost_editors_grid::ColumnMoved(from, to);
  const int step = to < from ? 1 : -1;
  for (int t = to; t != from; t += step) ExchangeColumns(from, t, false);
}

// Lists the places in id order with the designed width and Hidden flag, which undoes order, widths
// and hiding in one go. Alignment returns to the designed column even if the user had turned it
// off.
void Ost_column_grid::set_to_default() {
  const int sort_id = get_col_id(SortColNumber());
  const bool valid = ValidData();
  setValidData(false);
  DenyRepaint();
  setAlignColNumber(-1);
  std::vector<config::Column_Place> places;
  for (size_t id = 0; id < Columns.size() && id < order_.size(); ++id)
    places.push_back({static_cast<int>(id), Columns[id].Width, Columns[id].Hidden});
  apply_places(places, false);
  if (sort_id >= 0) setSortColNumber(get_col_nr(sort_id));
  setValidData(valid);
  AllowRepaint();
  if (valid_id(init_.align_col)) setAlignColMinWidth(Columns[init_.align_col].Width);
  setAlignColId(init_.align_col);
  setFixedCols(designed_fixed_);
}

// While ValidData is off only the base's part runs. A shown column below the minimum is widened
// first and then remembered, so widths_ gets the corrected value. The align column is left out
// because its width comes from the free space and is no choice to keep.
void Ost_column_grid::ColWidthsChanged() {
  Ost_editors_grid::ColWidthsChanged();
  if (!ValidData()) return;
  const int narrowest = grids_context().min_column_width;
  for (int p = 0; p < ColCount(); ++p) {
    const int w = ColWidths(p);
    if (w != -1 && w < narrowest) setColWidth(p, narrowest);
    if (mechanism_ && ColWidths(p) >= 0 && p != AlignColNumber()) widths_[get_col_id(p)] = ColWidths(p);
  }
  WriteColumnsToConfig();
}

bool Ost_column_grid::shares_free_width(int position) const {
  const int id = get_col_id(position);
  return !valid_id(id) || static_cast<size_t>(id) >= Columns.size() || Columns[id].Align;
}

std::vector<int> Ost_column_grid::stretchColumns() const {
  if (AlignColNumber() != -2) return Ost_editors_grid::stretchColumns();
  std::vector<int> stretch;
  for (int p = 0; p < ColCount(); ++p)
    if (shares_free_width(p) && ColWidths(p) != -1) stretch.push_back(p);
  return stretch;
}

void Ost_column_grid::recalcAlignColSize(int width) {
  if (AlignColNumber() != -2) {
    Ost_editors_grid::recalcAlignColSize(width);
    return;
  }
  if (width == -1) width = viewport()->width();
  const std::vector<int> stretch = stretchColumns();
  if (stretch.empty()) return;
  int fixed = ColCount() * GridLineWidth();
  for (int p = 0; p < ColCount(); ++p)
    if (!shares_free_width(p)) fixed += ColWidths(p);
  int available = width - fixed;
  const int k = static_cast<int>(stretch.size());
  // The last column takes what the division leaves. At width 500 with 4 columns, 1 pixel lines and
  // one non-sharing column of 95, 401 remains for three: 133, 133 and 135. AlignColMinWidth is the
  // floor, so in a narrow window the columns can exceed the view.
  const int each = std::max(available / k, AlignColMinWidth());
  for (int i = 0; i + 1 < k; ++i) {
    if (ColWidths(stretch[i]) != each) setColWidth(stretch[i], each);
    available -= each;
  }
  const int last = std::max(available, AlignColMinWidth());
  if (ColWidths(stretch.back()) != last) setColWidth(stretch.back(), last);
}

// ---------------------------------------------------------------------------------------------
// Cells and moves

bool Ost_column_grid::initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) {
  if (ColWidths(col) == -1 || RowHeights(row) == -1) return false;
  if (!Ost_editors_grid::initCellDrawing(col, row, state, rect)) return false;
  GridCellData& cell = cell_record();
  if (show_button_ && col == 0 && row == 0) cell.rect.left += ButtonWidth + 1;
  if (!mechanism_) return true;
  const int id = get_col_id(col);
  cell.data_col = id;
  if (row == 0 && valid_id(id) && static_cast<size_t>(id) < Columns.size()) {
    cell.type = gctHeader;
    cell.text_format = (cell.text_format & ~DT_WORDBREAK) | DT_CENTER | DT_VCENTER;
    cell.text = Columns[id].Caption;
  }
  return true;
}

bool Ost_column_grid::handleArrowsChangeRow(int key) {
  if (!mechanism_) return Ost_editors_grid::handleArrowsChangeRow(key);
  // At the last shown column, Right goes on to the first one of the next row; Left does the
  // reverse, up to the first unfixed row. Other cases return false.
  if (key == Qt::Key_Right && Col() == GetLastVisibleCol(-1) && Row() < RowCount() - 1) {
    FocusCell(GetFirstVisibleCol(-1), Row() + 1, true);
    return true;
  }
  if (key == Qt::Key_Left && Col() == GetFirstVisibleCol(-1) && Row() > FixedRows()) {
    FocusCell(GetLastVisibleCol(-1), Row() - 1, true);
    return true;
  }
  return false;
}

bool Ost_column_grid::SelectCell(int col, int row) {
  // Moves over hidden rows and columns select again; one pass over the grid at most, so runs
  // of hidden cells that bounce between two neighbours end.
  if (selecting_ > ColCount() + RowCount()) return false;
  const bool column_shown = hasOption(goRowSelect) || !valid_col(col) || ColWidths(col) != -1;
  if (column_shown && (!valid_row(row) || RowHeights(row) != -1))
    return Ost_editors_grid::SelectCell(col, row);
  // selecting_ is the nesting depth of these repeated selections. Going up into hidden row 1 with
  // one fixed row cannot go on to 0, so the search turns down to row 2. The call returns false
  // even when a neighbour was found, since the cell asked for was not taken.
  ++selecting_;
  if (!column_shown) {
    // A hidden column: on in the direction of travel; the fixed area is refused.
    const int next = col < Col() ? col - 1 : col + 1;
    if (col >= FixedCols() && valid_col(next) && next >= FixedCols()) FocusCell(next, row, true);
  } else if (row < Row() && row - 1 >= FixedRows()) {
    FocusCell(col, row - 1, true);
  } else if (row + 1 < RowCount()) {
    FocusCell(col, row + 1, true);
  }
  --selecting_;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Header menu

void Ost_column_grid::create_menu_items() {
  menu_ = new QMenu(this);
  // Library texts 2 to 6, in command order.
  for (int i = 0; i < cmd_count; ++i) {
    QAction* action = menu_->addAction(QString::fromStdU16String(library_text(2 + i)));
    actions_[i] = action;
    // Queued: a command (most open a modal window) runs after the menu has returned.
    connect(
        action, &QAction::triggered, this,
        [this, i] {
          switch (i) {
            case cmd_columns: executeColumnDialog(); break;
            case cmd_export: ExportGridToFile(); break;
            case cmd_one_line: switchOneLineList(); break;
            case cmd_fit: AdjustAllColSizes(0); break;
            case cmd_print: printAllData(); break;
            default: break;
          }
        },
        Qt::QueuedConnection);
  }
  actions_[cmd_one_line]->setCheckable(true);
  actions_[cmd_columns]->setVisible(false);
  actions_[cmd_print]->setEnabled(EnablePrint);
  actions_[cmd_export]->setEnabled(EnableExport);
}

void Ost_column_grid::setShowButtonAndMenu(bool on) {
  if (on == show_button_) return;
  show_button_ = on;
  InvalidateCell(0, 0);
}

void Ost_column_grid::setButtonWidth(int width) {
  if (width == ButtonWidth) return;
  ButtonWidth = width;
  InvalidateCell(0, 0);
}

bool Ost_column_grid::pointInMenuButtonRect(int x, int y) const {
  if (!show_button_ || !valid_cell(0, 0)) return false;
  const Rect cell = CellRect(0, 0);
  if (cell.width() < 0 || cell.right <= cell.left) return false;
  // In a narrow column the button area ends 3 pixels short of the cell's width: width 12 with
  // ButtonWidth 16 reaches left + 9.
  const int right = cell.left + std::min(cell.width() - 3, ButtonWidth);
  return x >= cell.left && x <= right && y >= cell.top && y <= cell.bottom;
}

void Ost_column_grid::popupGridMenu() {
  // The callback runs first, so changes it makes to the one-line mode or to the print and export
  // switches show in the menu being opened.
  if (OnBeforePopupGridMenu) OnBeforePopupGridMenu(this);
  actions_[cmd_one_line]->setChecked(OneLineList());
  actions_[cmd_export]->setVisible(grids_context().save_dialog != nullptr);
  actions_[cmd_fit]->setVisible(DblClickAdjustColumnSize());
  actions_[cmd_print]->setEnabled(EnablePrint);
  actions_[cmd_export]->setEnabled(EnableExport);
  for (int i = 0; i < cmd_count; ++i) {
    actions_[i]->setIcon(Images ? QIcon(Images->image(i)) : QIcon());
  }
  const Rect cell = CellRect(0, 0);
  menu_->popup(viewport()->mapToGlobal(QPoint(cell.left, cell.bottom)));
}

void Ost_column_grid::executeColumnDialog() {
  if (ColumnDialogHook) {
    ColumnDialogHook(this);
    WriteColumnsToConfig();
  } else {
    run_column_dialog(*this);
  }
  if (OnColumnDialogClose) OnColumnDialogClose(this);
}

void Ost_column_grid::printAllData() {
  if (EnablePrint && PrintHook) PrintHook(this);
}

void Ost_column_grid::switchOneLineList() {
  DontUpdateView();
  setOneLineList(!OneLineList());
  if (OnOneLineListChanged) OnOneLineListChanged(this);
  UpdateView();
  WriteColumnsToConfig();
}

void Ost_column_grid::AdjustAllColSizes(int row_limit) {
  for (int p = designed_fixed_; p < ColCount(); ++p) {
    // Hidden columns keep their -1, and the align column is left for recalcAlignColSize below,
    // once the others have their new widths.
    if (ColWidths(p) <= 0 || p == AlignColNumber()) continue;
    setColWidths(p, getCellsMaxWidth(p, row_limit));
  }
  recalcAlignColSize(-1);
}

void Ost_column_grid::Paint(QPainter& painter, const QRect& dirty) {
  Ost_editors_grid::Paint(painter, dirty);
  if (!show_button_ || !valid_cell(0, 0) || !CanRepaint()) return;
  const Rect cell = CellRect(0, 0);
  if (cell.right <= cell.left) return;
  // Over the cell's left part, which the cell itself leaves free.
  painter.resetTransform();
  painter.setClipping(false);
  Canvas canvas(painter);
  draw_header_button(canvas, Rect{cell.left, cell.top, cell.left + ButtonWidth + 1, cell.bottom + 1},
                     button_pressed_, Colors());
}

void Ost_column_grid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                int y) {
  // The button is drawn in the header's first cell also when no column is fixed (the window's
  // tree and property grids), and answers there as well.
  if (FixedRows() > 0 && button == Qt::LeftButton && pointInMenuButtonRect(x, y)) {
    button_pressed_ = true;
    InvalidateCell(0, 0);
    return;
  }
  if (designed_fixed_ > 0 && FixedRows() > 0) {
    // The fixed area's edge is not a column to resize.
    const Rect last_fixed = CellRect(designed_fixed_ - 1, FixedRows() - 1);
    if (std::abs(x - last_fixed.right) <= 4 && y <= last_fixed.bottom) return;
  }
  Ost_editors_grid::MouseDown(button, modifiers, x, y);
}

bool Ost_column_grid::getMenuColsVisible() const { return actions_[cmd_columns]->isVisible(); }

void Ost_column_grid::setMenuColsVisible(bool visible) {
  actions_[cmd_columns]->setVisible(visible);
}

// Indexed by id, so restoreColEditors can find the right columns even if they were reordered in
// between.
std::vector<Grid_Editor*> Ost_column_grid::saveColEditors() const {
  std::vector<Grid_Editor*> editors(static_cast<std::size_t>(ColCount()), nullptr);
  for (int id = 0; id < ColCount(); ++id)
    editors[static_cast<std::size_t>(id)] = getColEditors(get_col_nr(id));
  return editors;
}

void Ost_column_grid::restoreColEditors(const std::vector<Grid_Editor*>& editors) {
  // Unbound first, so that an editor moving to another column is not unbound after it.
  for (int col = 0; col < ColCount(); ++col) setColEditors(col, nullptr);
  for (std::size_t id = 0; id < editors.size(); ++id) {
    const int col = get_col_nr(static_cast<int>(id));
    if (editors[id] != nullptr && valid_col(col)) setColEditors(col, editors[id]);
  }
}

void Ost_column_grid::MouseMove(Qt::KeyboardModifiers modifiers, int x, int y) {
  // A tracked press becomes a row drag after more than 10 pixels of vertical travel, if no editor
  // is open and the press was outside the fixed columns. BeginRowDrag can refuse, and then the
  // press is not cancelled here.
  if (press_tracked() && !moving_rows() && hasOption(goRowMoving) &&
      std::abs(y - tracked_press_point().y()) > 10 && getActiveEditor() == nullptr &&
      tracked_press_cell().col >= FixedCols()) {
    const int row = tracked_press_cell().row;
    if (BeginRowDrag(row, row, QPoint(x, y))) {
      cancel_tracked_press();
      begin_row_moving(row);
    }
  }
  Ost_editors_grid::MouseMove(modifiers, x, y);
}

bool Ost_column_grid::BeginRowDrag(int origin, int destination, QPoint point) {
  bool can = true;
  if (OnCanDragRow) OnCanDragRow(this, origin, destination, point, can);
  // A drag begun without a tracked press (from the fixed column) ends the press.
  if (can && !press_tracked()) MouseUp(Qt::LeftButton, Qt::NoModifier, point.x(), point.y());
  return can;
}

bool Ost_column_grid::EndRowDrag(int origin, int destination, QPoint point) {
  bool can = true;
  if (OnCanDropRow) OnCanDropRow(this, origin, destination, point, can);
  return can;
}

void Ost_column_grid::get_default_colors(Ost_column_grid& grid, bool fixed, TEXT_ELEM& elem) {
  GridCellData cell;
  cell.grid = &grid;
  cell.flags = fixed ? cf_fixed : 0;
  cell.resolve_colors();
  elem = cell.elem;
}

void Ost_column_grid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                              int y) {
  if (show_button_ && button_pressed_) {
    // Cleared wherever the release happens, so letting go outside the button ends the press
    // without opening the menu.
    button_pressed_ = false;
    InvalidateCell(0, 0);
    if (pointInMenuButtonRect(x, y)) {
      if (isEnabled() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
      popupGridMenu();
    }
  }
  Ost_editors_grid::MouseUp(button, modifiers, x, y);
}

// ---------------------------------------------------------------------------------------------
// Frame

void Ost_column_grid::draw_grid_border(QPainter& painter) {
  // The lines lie in the one-pixel viewport margins set in the constructor, so the cells do not
  // cover them.
  const int right = width() - 1;
  const int bottom = height() - 1;
  painter.setPen(to_qcolor(Colors().BorderLo()));
  painter.drawLine(0, 0, right, 0);
  painter.drawLine(0, 0, 0, bottom);
  painter.setPen(to_qcolor(Colors().BorderHi()));
  painter.drawLine(right, 0, right, bottom);
  painter.drawLine(0, bottom, right, bottom);
}

bool Ost_column_grid::event(QEvent* event) {
  // A paint event that reaches event() is for the outer widget; Qt hands the viewport's own to
  // viewportEvent. Returning true keeps the base from handling it after the frame is drawn.
  if (event->type() == QEvent::Paint) {
    QPainter painter(this);
    draw_grid_border(painter);
    return true;
  }
  return Ost_editors_grid::event(event);
}
