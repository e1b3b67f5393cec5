// Ost_common_grid: rows as items, the recount, header sorting, default fonts and the hint window.

#include "grids/ost_common_grid.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

#include "ui/draw_text.h"

// compare_items() receives two items and nothing else, so sort() leaves the grid and the column id
// in these two statics. They are shared by all grids, so one sort must be finished before another
// grid starts its own.
Ost_common_grid* Ost_common_grid::m_sort_grid = nullptr;
int Ost_common_grid::m_sort_col_id = -1;
// Counts the living grids: the first one creates the shared fonts and the hint window, the last
// one frees them.
int Ost_common_grid::m_ref_count = 0;
Ost_HintWindow* Ost_common_grid::m_hint = nullptr;

namespace {

// The default screen elements with masks cleared and the library's own colours for selection,
// header, locked, active, highlighted and unavailable fields.
std::array<TEXT_ELEM, screen_element_count> make_def_elems() {
  // Indexes not set below, such as 5, 6 and 7, keep the colours of the default set.
  std::array<TEXT_ELEM, screen_element_count> elems = default_screen_text_elements;
  for (TEXT_ELEM& e : elems) e.mask = 0;
  const auto set = [&elems](int index, const char* name, TColor text, TColor background) {
    TEXT_ELEM& e = elems[static_cast<size_t>(index)];
    e.name = name;
    e.text_color = text;
    e.bg_color = background;
  };
  set(0, "Markowany tekst", clHighlightText, clHighlight);
  set(1, "Nagłówek tabeli", clBtnText, clBtnFace);
  set(2, "Nakład zablokowany", 0x00000000u, 0x00FFFFFFu);
  set(3, "Pole aktywne", 0x00000000u, clHighlight);
  set(4, "Pole wyróżnione", 0x00000000u, 0x00C0C0C0u);
  set(8, "Pole niedostępne", 0x00000000u, 0x00FAF1E9u);
  return elems;
}

// DefElems() hands out a writable view of this array, so a change made through it alters the
// shared defaults, not one grid's copy.
std::array<TEXT_ELEM, screen_element_count> def_elems = make_def_elems();
std::array<Ost_FONT, screen_font_count> def_fonts;

// Entry i is loaded into slot i of def_fonts, so reordering the list changes the look that a font
// index stands for.
constexpr FONTS_ELEM def_font_descriptions[screen_font_count] = {
    {"Tahoma", 8, 238, default_pitch, 0},
    {"Tahoma", 8, 238, default_pitch, 0},
    {"Tahoma", 8, 238, default_pitch, 0},
    {"Tahoma", 8, 238, default_pitch, 0},
    {"Arial", 10, 238, default_pitch, font_bold},
    {"Arial", 10, 238, default_pitch, font_bold},
    {"Arial", 10, 238, default_pitch, font_bold},
    {"Tahoma", 8, 238, default_pitch, font_italic},
    {"Courier New", 9, 238, fixed_pitch, 0},
    {"Arial", 10, 238, default_pitch, font_bold},
    {"Tahoma", 8, 238, default_pitch, font_strike_out},
    {"Tahoma", 8, 238, default_pitch, 0},
};

// One line, as the hint measures it.
Rect measure_line(const QFont& font, const QString& text) {
  // DT_NOPREFIX measures an ampersand as an ordinary character, the way paintEvent() draws it.
  // Without it the width would not match the drawn text.
  const Text_Layout layout = layout_text(QFontMetrics(font), Rect{0, 0, 100000, 100000}, text,
                                         DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return layout.calc_rect;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hint window

Ost_HintWindow::Ost_HintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // The hint must not take the focus from the grid or from an open editor.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // paintEvent() fills the whole area itself.
  setAutoFillBackground(false);
}

void Ost_HintWindow::activate(const QRect& screen_rect, const QString& text, const QFont& font,
                              bool multi_line) {
  text_ = text;
  multi_line_ = multi_line;
  setFont(font);
  setGeometry(screen_rect);
  if (!isVisible()) show();
  // A new text in a window of the same size and place changes no geometry, so the repaint has to
  // be requested.
  update();
}

void Ost_HintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  canvas.set_font(font());
  canvas.set_pen_color(clBlack);
  canvas.set_brush_color(clWhite);
  const Rect client{0, 0, width(), height()};
  canvas.fill_brush(client);
  // The right and bottom edges of the rectangle lie outside it, so the last visible pixels are at
  // right - 1 and bottom - 1. The fifth point closes the frame.
  const QPoint frame[] = {{0, 0},
                          {client.right - 1, 0},
                          {client.right - 1, client.bottom - 1},
                          {0, client.bottom - 1},
                          {0, 0}};
  canvas.polyline(frame);
  canvas.set_text_color(clInfoText);
  canvas.set_back_mode(Back_Mode::transparent);
  Rect text_rect = client;
  // The multi-line flags match those update_hint() measures with; otherwise the lines could break
  // elsewhere and no longer fit the computed height.
  draw_text(canvas, text_rect, text_,
            multi_line_ ? DT_EDITCONTROL | DT_WORDBREAK | DT_NOPREFIX
                        : DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------
// Class-wide objects

std::span<TEXT_ELEM> Ost_common_grid::DefElems() { return def_elems; }

std::span<Ost_FONT> Ost_common_grid::DefFonts() { return def_fonts; }

void Ost_common_grid::SetDcFont(std::span<Ost_FONT> set, const FONTS_ELEM& description, int index) {
  set_font_element(index, QString::fromUtf8(description.name), description.size, description.pitch,
                   description.style, description.charset, set);
}

void Ost_common_grid::initialize_static_variables() {
  for (int i = 0; i < screen_font_count; ++i) SetDcFont(def_fonts, def_font_descriptions[i], i);
  m_hint = new Ost_HintWindow();
}

void Ost_common_grid::deinitialize_static_variables() {
  free_font_set(def_fonts);
  delete m_hint;
  m_hint = nullptr;
}

void Ost_common_grid::hide_hint() {
  if (m_hint != nullptr && m_hint->isVisible()) m_hint->hide();
}

// ---------------------------------------------------------------------------------------------
// Life

Ost_common_grid::Ost_common_grid(QWidget* parent) : Ost_column_grid(parent) {
  // Must come before the font table is taken: for the first grid, def_fonts is filled here.
  if (m_ref_count++ == 0) initialize_static_variables();
  if (FontTable().empty()) setFontTable(def_fonts);
  if (TextElemTable().empty()) setTextElemTable(def_elems);
  // Qt sends move events without a pressed button only when tracking is on, and the overflow hint
  // depends on them.
  viewport()->setMouseTracking(true);
}

Ost_common_grid::~Ost_common_grid() {
  // Keeps compare_items() from following a pointer to a destroyed grid; with null it calls all
  // items equal.
  if (m_sort_grid == this) m_sort_grid = nullptr;
  if (--m_ref_count == 0) deinitialize_static_variables();
}

// ---------------------------------------------------------------------------------------------
// Rows

int Ost_common_grid::countGridRows() { return RowCount(); }

// The grid row is used as the index directly, with no offset for fixed rows. A row without an item
// gives null, so users of the cell record's item must expect that.
void* Ost_common_grid::getItem(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= items_.size()) return nullptr;
  return items_[static_cast<size_t>(row)];
}

// Takes the row count anew and fits the grid to it. With `update` false the view is not refreshed
// here, which leaves that step to the caller.
void Ost_common_grid::ForceRedraw(bool update) {
  // Remembered so that a caller who had already switched repainting off does not find it on again
  // afterwards.
  const bool could_repaint = CanRepaint();
  DenyRepaint();
  DontUpdateView();
  const int n = countGridRows();
  // Keeps one row below the header when there is no data: with one fixed row and a count of 1, the
  // grid gets 2 rows.
  const int rows = n == FixedRows() ? n + 1 : n;
  setPaintLock(true);
  setAccessibilityLock(true);
  setRowCount(rows);
  setPaintLock(false);
  setAccessibilityLock(false);
  // Pulls the current row back into the grid before the view is refreshed: when 10 rows shrink to
  // 4, row 9 becomes row 3.
  if (Row() >= rows) setRow(rows - 1);
  if (update) UpdateView();
  if (could_repaint) AllowRepaint();
}

bool Ost_common_grid::initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) {
  if (!Ost_column_grid::initCellDrawing(col, row, state, rect)) return false;
  cell_record().item = getItem(row);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Sorting

void Ost_common_grid::sort(int col_id) {
  // Without a comparison there is nothing to sort by.
  if (!OnSortCol) return;
  // The id is turned into a position because the sort column is kept as one. Choosing the current
  // sort column again reverses the direction; choosing another switches the column, and nothing
  // here touches the direction.
  const int position = get_col_nr(col_id);
  if (position == SortColNumber()) {
    setSortColType(SortColType() == sctDown ? sctUp : sctDown);
  } else {
    setSortColNumber(position);
  }
  sort();
}

// Leaves the context for compare_items() and moves no item itself. It has to run before the first
// comparison. The position is turned back into an id, since that is what OnSortCol receives.
void Ost_common_grid::sort() {
  m_sort_grid = this;
  m_sort_col_id = get_col_id(SortColNumber());
}

int Ost_common_grid::compare_items(void* a, void* b) {
  Ost_common_grid* grid = m_sort_grid;
  if (grid == nullptr || !grid->OnSortCol) return 0;
  const int order = grid->OnSortCol(grid, m_sort_col_id, a, b);
  // The sign only: negating INT_MIN would keep it negative.
  const int sign = (order > 0) - (order < 0);
  // sctUp reverses the handler's order: its result 5 gives -1 under sctUp and 1 under sctDown.
  // Equal items stay 0 either way.
  return grid->SortColType() == sctUp ? -sign : sign;
}

// Near means at most 3 pixels to either side of the left or right edge: for a cell from 100 to
// 180, x = 103 counts and x = 104 does not.
bool Ost_common_grid::near_column_edge(int col, int row, int x) const {
  const Rect cell = CellRect(col, row);
  return std::abs(x - cell.left) < 4 || std::abs(x - cell.right) < 4;
}

void Ost_common_grid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                int y) {
  hide_hint();
  Ost_column_grid::MouseDown(button, modifiers, x, y);
  if (!OnSortCol || button != Qt::LeftButton || menu_button_pressed()) return;
  const GridCoord cell = MouseToCell(x, y);
  if (!valid_cell(cell.col, cell.row) || cell.row >= FixedRows()) return;
  // Close to an edge the press belongs to column sizing, so it must not sort as well.
  if (hasOption(goColSizing) && near_column_edge(cell.col, cell.row, x)) return;
  const int id = get_col_id(cell.col);
  if (OnCanSortCol && !OnCanSortCol(this, id)) return;
  DenyRepaint();
  sort(id);
  // Has to come before ForceRedraw(), which turns repainting back on only if it was on when it
  // started.
  AllowRepaint();
  ForceRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// Overflow hint

void Ost_common_grid::update_hint(int x, int y) {
  // Shows the full text over a cell too narrow for it. Each way out that shows nothing also hides
  // the hint, since one left from the previous cell may still be up.
  const GridCoord cell = MouseToCell(x, y);
  bool qualifies = cell.col > 0 && cell.row >= FixedRows() && valid_cell(cell.col, cell.row);
  if (qualifies) {
    const int id = get_col_id(cell.col);
    const bool column_hint = column_mechanism() && id >= 0 &&
                             static_cast<size_t>(id) < Columns.size() &&
                             Columns[static_cast<size_t>(id)].Hint;
    // Two ways to qualify: a one-line list with no editor open, or a column that has its own Hint
    // setting.
    qualifies = (OneLineList() && getActiveEditor() == nullptr) || column_hint;
  }
  const Rect rect = qualifies ? CellRect(cell.col, cell.row) : Rect{};
  // getCellData() is the last test on purpose: it fills the cell record that the text rectangle,
  // the text and the font are read from below.
  if (!qualifies || rect.right <= rect.left || m_hint == nullptr ||
      !getCellData(cell.col, cell.row, false, -1, rect)) {
    hide_hint();
    return;
  }
  Rect text_rect = cell_text_rect();
  if (OnCellTextRect) OnCellTextRect(this, text_rect, cell_record());
  const QString text = QString::fromStdU16String(CellData().text);
  if (text.isEmpty()) {
    hide_hint();
    return;
  }
  const Ost_FONT& element = getDcFont(CellData().elem.font_index);
  const QFont font = element.font ? *element.font : QGuiApplication::font();
  const Rect extent = measure_line(font, text);
  // A fifth of the height is kept as a margin, so the hint appears slightly before the text is
  // cut: in a text area 100 wide and 20 high, it shows from a width of 96 on.
  if (extent.width() < text_rect.width() - text_rect.height() / 5) {
    hide_hint();
    return;
  }
  const QPoint top_left = viewport()->mapToGlobal(QPoint(
      rect.left + text_rect.left + extent.left - 1, rect.top + text_rect.top + extent.top - 1));
  const QPoint bottom_right = viewport()->mapToGlobal(
      QPoint(rect.left + text_rect.left + extent.right + 5 + 1, rect.bottom - 3));
  // A QRect built from two points includes the second one, so the outer corner is moved in by one
  // pixel.
  QRect hint(top_left, QPoint(bottom_right.x() - 1, bottom_right.y() - 1));
  const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const QRect screen_rect = where != nullptr ? where->geometry() : QRect(0, 0, 1024, 768);
  bool multi_line = false;
  // A text wider than the screen is wrapped: on a screen 1920 pixels wide, at 1918, with a pixel
  // left free on each side. The height grows by 2 for the frame and does not fall below that of
  // the one-line hint.
  if (hint.width() > screen_rect.width()) {
    const int wrap_width = screen_rect.width() - 2;
    const Text_Layout wrapped =
        layout_text(QFontMetrics(font), Rect{0, 0, wrap_width, 100000}, text,
                    DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    hint = QRect(screen_rect.left() + 1, hint.top(), wrap_width,
                 std::max(wrapped.calc_rect.height() + 2, hint.height()));
    multi_line = true;
  }
  m_hint->activate(hint, text, font, multi_line);
}

void Ost_common_grid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  update_hint(p.x(), p.y());
  Ost_column_grid::mouseMoveEvent(event);
}

// Once the pointer has left, no further move event would come to hide the hint.
void Ost_common_grid::leaveEvent(QEvent* event) {
  hide_hint();
  Ost_column_grid::leaveEvent(event);
}

void Ost_common_grid::DoExit() {
  hide_hint();
  Ost_column_grid::DoExit();
}
