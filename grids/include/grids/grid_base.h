#pragma once
// GridBase: the scrolling cell grid under every list and tree of the program. It owns no cell
// data: it keeps counts, sizes, the current cell, the selection and the scroll position, and
// asks its subclass to draw only the cells on screen. The scroll bars count whole rows and
// columns, so millions of rows of mixed heights never need pixel sums.

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ui/canvas.h"

class QPainter;

// Cell rectangles are client pixels; right and bottom are one past the cell's content: the
// position of the cell's own right and bottom grid line.
struct GridCoord {
  int col = 0;
  int row = 0;
  friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

// A block of cells; both corners are included.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

enum GridOption : unsigned {
  goFixedVertLine = 0x1,
  goFixedHorzLine = 0x2,
  goVertLine = 0x4,
  goHorzLine = 0x8,
  goRangeSelect = 0x10,
  goDrawFocusSelected = 0x20,
  goRowSizing = 0x40,
  goColSizing = 0x80,
  goRowMoving = 0x100,
  goColMoving = 0x200,
  goEditing = 0x400,
  goTabs = 0x800,
  goRowSelect = 0x1000,
  goAlwaysShowEditor = 0x2000,
  goThumbTracking = 0x4000,
};
using GridOptions = unsigned;

// Draw state of a cell.
enum GridDrawStateFlag : int { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
using GridDrawState = int;

enum class GridSizingState { normal, col_sizing, row_sizing };

// Where the cells lie along one axis, as drawn now.
struct GridAxisDrawInfo {
  int effective_line_width = 0;
  int fixed_boundary = 0;   // end of the fixed cells and their lines
  int grid_boundary = 0;    // end of the last cell on screen, at most the extent
  int grid_extent = 0;      // client size along the axis
  int last_full_visible_cell = 0;
  int full_visible_boundary = 0;
  int fixed_cell_count = 0;
  int first_grid_cell = 0;  // top row or left column
  int last_visible_cell = -1;  // last cell at least partly on screen
  int grid_cell_count = 0;
};

struct GridDrawInfo {
  GridAxisDrawInfo horz;
  GridAxisDrawInfo vert;
};

class GridBase : public QAbstractScrollArea {
 public:
  explicit GridBase(QWidget* parent = nullptr);
  ~GridBase() override;

  // Counts. Fixed counts are kept below the totals; a count below the fixed count is raised.
  int ColCount() const { return static_cast<int>(col_widths_.size()); }
  int RowCount() const { return static_cast<int>(row_heights_.size()); }
  void setColCount(int count);
  void setRowCount(int count);
  int FixedCols() const { return fixed_cols_; }
  int FixedRows() const { return fixed_rows_; }
  void setFixedCols(int count);
  void setFixedRows(int count);

  // Sizes; -1 hides a column or row (it takes no room). Indices outside the grid read -1 and
  // are ignored when written.
  int ColWidths(int col) const;
  int RowHeights(int row) const;
  void setColWidth(int col, int width);
  void setRowHeight(int row, int height);
  int DefaultColWidth() const { return default_col_width_; }
  int DefaultRowHeight() const { return default_row_height_; }
  // Setting a default also gives it to every column (row).
  void setDefaultColWidth(int width);
  void setDefaultRowHeight(int height);
  int GridLineWidth() const { return line_width_; }
  void setGridLineWidth(int width);

  GridOptions Options() const { return options_; }
  void setOptions(GridOptions options);
  bool hasOption(GridOption option) const { return (options_ & option) != 0; }

  // The current cell; the move is asked of SelectCell first and refused cells stay put.
  int Col() const { return current_.col; }
  int Row() const { return current_.row; }
  void setCol(int col) { FocusCell(col, current_.row, true); }
  void setGridRow(int row) { FocusCell(current_.col, row, true); }
  void FocusCell(int col, int row, bool move_anchor);
  GridRect Selection() const;
  void setSelection(const GridRect& selection);

  int TopRow() const { return top_left_.row; }
  int LeftCol() const { return top_left_.col; }
  void setTopRow(int row);
  void setLeftCol(int col);
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // Cell under a client point ({-1, -1} outside the cells); pixel rectangle of a cell or a
  // block of cells on screen (empty when none of it is on screen).
  GridCoord MouseToCell(int x, int y) const;
  Rect CellRect(int col, int row) const;
  Rect BoxRect(int left, int top, int right, int bottom) const;
  GridDrawInfo CalcDrawInfo() const;
  bool valid_col(int col) const { return col >= 0 && col < ColCount(); }
  bool valid_row(int row) const { return row >= 0 && row < RowCount(); }
  bool valid_cell(int col, int row) const { return valid_col(col) && valid_row(row); }

  // Repaint what is on screen of a cell, a row, a column, everything.
  virtual void InvalidateCell(int col, int row);
  virtual void InvalidateRow(int row);
  virtual void InvalidateCol(int col);
  void InvalidateGrid();

  // Moves a column (row) with its size from one position to another.
  void MoveColumn(int from, int to);
  void MoveRow(int from, int to);

  QPoint last_hit_point() const { return last_hit_; }
  void set_last_hit_point(QPoint point) { last_hit_ = point; }
  GridSizingState sizing_state() const { return sizing_.state; }

  // Events of the platform grid.
  std::function<void(GridBase*, int col, int row, bool& can_select)> OnSelectCell;
  std::function<void(GridBase*)> OnTopLeftChanged;
  std::function<void(GridBase*, int from, int to)> OnColumnMoved;
  std::function<void(GridBase*, int from, int to)> OnRowMoved;
  std::function<void(GridBase*)> OnDblClick;
  std::function<void(GridBase*)> OnEnter;
  std::function<void(GridBase*)> OnExit;

 protected:
  // Notifications for subclasses.
  virtual bool SelectCell(int col, int row);
  virtual void TopLeftChanged();
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void SizeChanged(int old_col_count, int old_row_count);
  virtual void ColumnMoved(int from, int to);
  virtual void RowMoved(int from, int to);

  // Painting: Paint walks the four regions of fixed and scrolling cells and calls DrawCell for
  // each visible cell; subclasses draw there or replace Paint.
  virtual void Paint(QPainter& painter, const QRect& dirty);
  virtual void DrawCell(QPainter& painter, int col, int row, const Rect& rect,
                        GridDrawState state);
  // Draws the cells of one region starting at (col, row) whose top-left pixel is (x, y), up to
  // (right, bottom) of the client area.
  void DrawCells(QPainter& painter, int col, int row, int x, int y, int right, int bottom,
                 GridDrawState state, const QRect& dirty);
  // Colour right of the last column and below the last row.
  virtual QColor grid_background() const;
  // While false, invalidation requests are dropped.
  virtual bool can_invalidate() const { return true; }

  // Input, as the platform grid handles it; subclasses call these after their own steps.
  // Set key to 0 to consume it.
  virtual void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
  virtual void KeyPress(QChar& ch);
  virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  // The mouse moved with the left button down.
  virtual void MouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
  virtual void DblClick();
  // Row moving by dragging: asked before a row starts to move and before a moved row is put
  // down (the row, the position it goes to, the mouse point); false refuses. Both agree here.
  virtual bool BeginRowDrag(int origin, int destination, QPoint point);
  virtual bool EndRowDrag(int origin, int destination, QPoint point);
  // A left press in a scrolling cell, followed until its release or until cancelled.
  bool press_tracked() const { return press_.active; }
  QPoint tracked_press_point() const { return press_.point; }
  GridCoord tracked_press_cell() const { return press_.cell; }
  void cancel_tracked_press();
  bool moving_rows() const { return moving_.active && !moving_.columns; }
  // Enters row moving with the row as both the moving row and its position; while the mouse
  // is above or below the rows, a 60 ms timer scrolls them.
  void begin_row_moving(int row);
  virtual void MouseWheel(int delta);
  virtual void DoEnter();
  virtual void DoExit();
  // Width of the sizing grip around a boundary; the line width here.
  virtual int sizing_grip_width() const { return line_width_; }
  // Sizing of the column or row under (x, y): state normal when there is none.
  virtual void CalcSizingState(int x, int y, GridSizingState& state, int& index,
                               int& sizing_pos, int& sizing_offset) const;
  // Navigation of the current cell (arrows, pages, home and end).
  void MoveCurrent(int col, int row, bool move_anchor, bool show);
  void ClampInView(int col, int row);
  // Top row and left column with the last rows (columns) filling the screen.
  int max_top_row() const;
  int max_left_col() const;
  void update_scroll_bars();

  // Qt plumbing.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Sizing {
    GridSizingState state = GridSizingState::normal;
    int index = -1;
    int pos = 0;
    int offset = 0;
  };
  struct Moving {
    bool active = false;
    bool columns = true;
    int from = -1;
    int to = -1;
  };
  struct Press {
    bool active = false;
    QPoint point;
    GridCoord cell;
  };
  int horz_line_width() const;  // between columns, when lines are drawn
  int vert_line_width() const;  // between rows
  void calc_axis(GridAxisDrawInfo& axis, const std::vector<int32_t>& sizes, int fixed,
                 int first, int extent, int line_width) const;
  int cell_x(int col) const;  // left edge on screen or INT_MIN
  int cell_y(int row) const;
  void set_top_left(int col, int row);
  void set_counts(int cols, int rows);
  void set_fixed(int cols, int rows);
  // Keeps the current cell, the anchor and the top-left cell among the scrolling cells.
  void clamp_positions();
  void invalidate_pixels(const Rect& rect);
  void invalidate_selection_change(const GridRect& before);
  // Start and end pixel of the cells first..last on screen along one axis; start >= end when
  // none of them is on screen.
  std::pair<int, int> axis_span(bool columns, int first, int last) const;
  void drag_to(int x, int y);
  void scroll_moving_row();  // the row-moving timer's step
  void end_dragging();

  std::vector<int32_t> col_widths_;
  std::vector<int32_t> row_heights_;
  int fixed_cols_ = 1;
  int fixed_rows_ = 1;
  int default_col_width_ = 64;
  int default_row_height_ = 24;
  int line_width_ = 1;
  GridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                         goRangeSelect;
  GridCoord current_{1, 1};
  GridCoord anchor_{1, 1};
  GridCoord top_left_{1, 1};
  QPoint last_hit_;
  Sizing sizing_;
  Moving moving_;
  Press press_;
  QPoint drag_point_;
  QTimer* move_timer_ = nullptr;
  bool selecting_ = false;
  bool updating_bars_ = false;
};
