#pragma once
// Ost_column_grid: the grid every list, tree and property grid of the program is built on. A
// column has a fixed id (its index in Columns) apart from its place on screen: the user
// reorders, hides and resizes columns, the grid remembers width and visibility per id and keeps
// the whole layout under the grid's key in the layout settings, so it is found again on the
// next run and after a change of the program's language.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "grids/grid_print.h"
#include "grids/grids_config.h"
#include "grids/ost_editors_grid.h"

// One column as the application describes it.
struct GRID_COLUMN {
  std::string id;          // UTF-8 layout id
  std::u16string caption;  // header text
  std::u16string mask;     // sample text whose width sets the default width
  uint32_t width = 0;      // 0: from the mask and caption
  bool hidden = false;
};

// The grid as the application describes it.
struct INIT_GRID {
  int col_count = 0;
  int row_count = 0;
  int align_col = -1;  // an id, -1 none, -2 every Align column shares the free width
  int fixed_cols = 0;
  int fixed_rows = 1;
  std::string key;       // untranslated layout key (the grid's Id)
  std::u16string title;  // translated title (window titles, screen readers, printouts)
  int tree_col = -1;
  bool extra_header_room = false;  // 21 more pixels for every column but the first
};

struct Ost_column {
  std::string Id;
  std::u16string Caption;
  std::u16string Mask;
  int Width = 0;  // designed width
  bool Hidden = false;
  bool Disabled = false;
  bool Align = false;  // shares the free width when the align column is -2
  bool Hint = false;
  bool Visible = true;  // listed in the column dialog
  int Tag = 0;
};
using Ost_columns = std::vector<Ost_column>;

class Ost_column_grid : public Ost_editors_grid {
 public:
  explicit Ost_column_grid(QWidget* parent = nullptr);
  // Writes the layout once more (when the settings object still exists).
  ~Ost_column_grid() override;

  std::string Id;  // layout key
  std::u16string Title;
  std::u16string DocumentName;
  Ost_columns Columns;
  int ButtonWidth = 15;

  // ----- ids and positions (identical until init_grid)
  bool column_mechanism() const { return mechanism_; }
  int get_col_id(int position) const;
  int get_col_nr(int id) const;
  void setColCount(int count);
  int GetFirstVisibleCol(int id) const;
  int GetLastVisibleCol(int id) const;
  // Position of the (n+1)-th visible column; -1 past the visible count.
  int get_visible_col_nr(int n) const;
  bool getColHidden(int id) const;
  void setColHidden(int id, bool hidden);
  // The width remembered for an id (also while hidden).
  int remembered_width(int id) const;
  void set_width(int id, int width);
  int getAlignColId() const { return get_col_id(AlignColNumber()); }
  void setAlignColId(int id) { setAlignColNumber(get_col_nr(id)); }
  // The designed number of fixed columns; hidden columns right after them join the fixed area.
  void setFixedCols(int count);
  int designed_fixed_cols() const { return designed_fixed_; }
  void ColDisable(int id, bool hidden);
  void ColEnable(int id, bool hidden);

  // ----- set-up and layout
  void init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns);
  void init_grid(const INIT_GRID& init, bool keep_view_locked);
  const INIT_GRID& init_record() const { return init_; }
  void ExchangeColumns(int p1, int p2, bool swap_widths);
  void set_to_default();
  int FindColWidth(const std::u16string& mask, const std::u16string& caption, int extra);
  void ReadColumnsFromConfig();
  void WriteColumnsToConfig();
  void SetColumnsToGridData(config::Grid& entry) const;
  void SetColumnsFromGridData(const config::Grid& entry);
  std::u16string getGridTitle() const;

  // ----- printout
  // Prints the grid as a table through the preview (the header menu's print command); a
  // failure is told with one message.
  void printAllData();
  // Program-wide hooks around every printout: before decides (ok), after is told.
  static std::function<void(GridPrintRaport& report, GridPrintRaportOptions& options, bool& ok)>
      BeforePrint;
  static std::function<void(GridPrintRaport& report, GridPrintRaportOptions& options)> AfterPrint;

 protected:
  void ColumnMoved(int from, int to) override;
  void ColWidthsChanged() override;
  void recalcAlignColSize(int width) override;
  bool initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) override;
  bool handleArrowsChangeRow(int key) override;
  bool SelectCell(int col, int row) override;

 private:
  std::vector<config::Designed_Column> designed_columns() const;
  void apply_places(std::span<const config::Column_Place> places, bool keep_align_width);
  bool valid_id(int id) const { return id >= 0 && static_cast<size_t>(id) < order_.size(); }

  bool mechanism_ = false;
  std::vector<int> order_;      // id at each position
  std::vector<int> positions_;  // position of each id
  std::vector<int> widths_;     // remembered width of each id
  int designed_fixed_ = 0;
  INIT_GRID init_;
  int selecting_ = 0;  // nesting of SelectCell's moves over hidden columns
};
