#pragma once
// Ost_common_grid: a column grid whose data rows are items, one application object per row (the
// nodes of a tree, the elements of a vector). It recounts its rows from the data source, sorts
// by a header click through the application's comparison, gives grids without fonts or colours
// the library's own, and shows a cell's whole text in a hint window when the cell cuts it off.

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "grids/ost_column_grid.h"

class Ost_common_grid;

// The one small window that shows a clipped cell's whole text, shared by every common grid.
class Ost_HintWindow : public QWidget {
 public:
  Ost_HintWindow();
  // Shows the text in the screen rectangle; a multi-line hint wraps it at word breaks.
  void activate(const QRect& screen_rect, const QString& text, const QFont& font, bool multi_line);
  bool multi_line() const { return multi_line_; }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool multi_line_ = false;
};

class Ost_common_grid : public Ost_column_grid {
 public:
  // Compares two items for the column with the given id: negative, 0 or positive.
  using TSortColEvent = std::function<int(Ost_common_grid*, int sort_col_id, void* a, void* b)>;
  using TCanSortColEvent = std::function<bool(Ost_common_grid*, int sort_col_id)>;

  explicit Ost_common_grid(QWidget* parent = nullptr);
  ~Ost_common_grid() override;

  // Empty rows after the data rows.
  int AdditionalsRows = 0;
  TSortColEvent OnSortCol;
  TCanSortColEvent OnCanSortCol;

  // ----- class-wide (main thread): the grid being sorted and its column, for the comparisons
  static Ost_common_grid* m_sort_grid;
  static int m_sort_col_id;
  // The library's own text elements and fonts, for grids given none.
  static std::span<TEXT_ELEM> DefElems();
  static std::span<Ost_FONT> DefFonts();
  // The shared hint window (null while no common grid lives).
  static Ost_HintWindow* hint_window() { return m_hint; }
  static int live_grids() { return m_ref_count; }

  // Asks the data source for the rows and fills the item list; the row count.
  virtual int countGridRows();
  // The item of a row; null for fixed and additional rows and rows outside the list.
  void* getItem(int row) const;
  int item_count() const { return static_cast<int>(items_.size()); }
  // Recounts the rows (one empty row under the header when there is no data), keeps the
  // current row inside them and, with update, measures and repaints.
  void ForceRedraw(bool update);

  // Sorts by the column with this id: the same column again flips the direction.
  virtual void sort(int col_id);
  // Remembers this grid and the sort column for the comparisons; derived grids sort their data.
  virtual void sort();
  // The comparison of the sort: OnSortCol of m_sort_grid for m_sort_col_id, negated for sctUp.
  static int compare_items(void* a, void* b);
  // Builds a font element from a description and measures it.
  static void SetDcFont(std::span<Ost_FONT> set, const FONTS_ELEM& description, int index);
  // Hides the hint window (any grid's).
  static void hide_hint();
  // The hint logic for the cell under a viewport point (mouse moves call it).
  void update_hint(int x, int y);

 protected:
  std::vector<void*>& items() { return items_; }
  // True while a sort runs: the comparison answers only for a grid with a handler.
  bool can_sort() const { return static_cast<bool>(OnSortCol); }
  bool initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void DoExit() override;

 private:
  static void initialize_static_variables();
  static void deinitialize_static_variables();
  // A press on a header cell within 4 pixels of its edge sizes the column (when sizing is on).
  bool near_column_edge(int col, int row, int x) const;

  std::vector<void*> items_;

  static int m_ref_count;
  static Ost_HintWindow* m_hint;
};
