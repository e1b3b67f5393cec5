#pragma once
// Ost_column_grid: the grid every list, tree and property grid of the program is built on. A
// column has a fixed id (its index in Columns) apart from its place on screen: the user
// reorders, hides and resizes columns, the grid remembers width and visibility per id and keeps
// the whole layout under the grid's key in the layout settings, so it is found again on the
// next run and after a change of the program's language.

#include <QFont>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "grids/grid_print.h"
#include "grids/grids_config.h"
#include "grids/ost_editors_grid.h"
#include "ui/image_list.h"

class Atomic_File_Replacement;
class QAction;
class QMenu;
class Ost_save_dialog;
class Xlsx_Workbook;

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

  // ----- program-wide settings
  // The export dialog of the grids' context in force; without it the export command is hidden.
  static inline Grids_Setting<Ost_save_dialog*, &Grids_Context::save_dialog> SaveDialog;
  static QPointer<Image_List> Images;  // header menu images, by command index
  static bool EnablePrint;
  static bool EnableExport;
  // The print command (filled by the printout).
  static std::function<void(Ost_column_grid*)> PrintHook;
  // Column captions are translation keys (the caption itself is the default).
  static bool EnableColumnLocalization;
  // Replaces the column dialog (the program's own dialog when empty).
  static std::function<void(Ost_column_grid*)> ColumnDialogHook;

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
  bool getRowHidden(int row) const { return RowHeights(row) == -1; }
  // A shown row gets the default row height.
  void setRowHidden(int row, bool hidden);
  int getAlignColId() const { return get_col_id(AlignColNumber()); }
  void setAlignColId(int id) { setAlignColNumber(get_col_nr(id)); }
  // The designed number of fixed columns; hidden columns right after them join the fixed area.
  void setFixedCols(int count);
  int designed_fixed_cols() const { return designed_fixed_; }
  // The row's box from the designed fixed columns (or position 0) to the last visible column
  // before the id; and from the first visible column after the id to the last position.
  Rect RectBefore(int id, int row, bool from_column_0) const;
  Rect RectAfter(int id, int row) const;
  // The align column ends the fixed area (and is not the last visible column).
  bool getAlignColFixed() const;
  void setAlignColFixed(bool fixed);
  // The editors of all ids, indexed by id; put back at the ids' positions (null unbinds).
  std::vector<Grid_Editor*> saveColEditors() const;
  void restoreColEditors(const std::vector<Grid_Editor*>& editors);
  void ColDisable(int id, bool hidden);
  void ColEnable(int id, bool hidden);

  // ----- set-up and layout
  void init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns);
  // A plain array would otherwise turn into the bool of the overload below.
  template <size_t N>
  void init_grid(const INIT_GRID& init, const GRID_COLUMN (&columns)[N]) {
    init_grid(init, std::span<const GRID_COLUMN>(columns));
  }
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
  // DocumentName = the file name without its extension; the folder starts the export dialog.
  void SetDocumentNameFromFileName(const std::u16string& path);
  const std::u16string& document_folder() const { return document_folder_; }

  // ----- header menu
  enum Menu_Command { cmd_columns, cmd_export, cmd_one_line, cmd_fit, cmd_print, cmd_count };
  bool ShowButtonAndMenu() const { return show_button_; }
  void setShowButtonAndMenu(bool on);
  // The choose-columns command (shown by init_grid).
  bool getMenuColsVisible() const;
  void setMenuColsVisible(bool visible);
  void setButtonWidth(int width);
  QMenu* grid_menu() const { return menu_; }
  QAction* menu_action(Menu_Command command) const { return actions_[command]; }
  bool pointInMenuButtonRect(int x, int y) const;
  bool menu_button_pressed() const { return button_pressed_; }
  void popupGridMenu();
  void executeColumnDialog();
  void ExportGridToFile();
  void switchOneLineList();
  void AdjustAllColSizes(int row_limit);
  void printAllData();
  std::function<void(Ost_column_grid*)> OnBeforePopupGridMenu;
  std::function<void(Ost_column_grid*)> OnOneLineListChanged;
  std::function<void(Ost_column_grid*)> OnColumnDialogClose;

  // ----- rows moved by dragging (with row moving among the options): a data cell dragged more
  // than 10 pixels up or down starts the move; each step may be refused.
  std::function<void(Ost_column_grid*, int from, int to, QPoint point, bool& can)> OnCanDragRow;
  std::function<void(Ost_column_grid*, int from, int to, QPoint point, bool& can)> OnCanDropRow;

  // The text element a normal cell, or a fixed one, of the grid resolves to when its record sets
  // nothing.
  static void get_default_colors(Ost_column_grid& grid, bool fixed, TEXT_ELEM& elem);

  // ----- export (to a file the user chooses: XLSX or CSV)
  // Replace the built-in writers; the grid still writes the file.
  std::function<void(Ost_column_grid*, std::vector<std::u16string>& lines)> OnExportCsv;
  std::function<void(Ost_column_grid*, Xlsx_Workbook& book)> OnExportXls;
  // Each writes the whole file under a temporary name beside it and renames it over the target
  // only when complete; a failure is shown once and leaves an existing target as it was.
  bool ExportToCsv(const std::u16string& file_name);
  bool ExportToXls(const std::u16string& file_name);
  // The CSV lines: every row, position 0 and hidden columns left out, a hidden row empty.
  void exportCsvContent(std::vector<std::u16string>& lines);
  // Closes the workbook into the replacement's temporary file and puts it in place.
  static bool trySaveXls(Xlsx_Workbook& book, Atomic_File_Replacement& file);
  // Positions of the columns an export holds (their row-0 cell is drawn), left to right.
  std::vector<int> export_columns();
  // The cell as the export sees it: its data with the selection colours left out, fonts and
  // colours resolved; null for a cell that is not drawn.
  const GridCellData* export_cell(int col, int row);

  // ----- printout
  // The printout's title and page header and footer fonts when its settings name none.
  static std::optional<QFont> DefPrntTitleFont;
  static std::optional<QFont> DefPrntHdrFtrFont;
  // Program-wide hooks around every printout: before decides (ok), after is told.
  static std::function<void(GridPrintRaport& report, GridPrintRaportOptions& options, bool& ok)>
      BeforePrint;
  static std::function<void(GridPrintRaport& report, GridPrintRaportOptions& options)> AfterPrint;

 protected:
  void ColumnMoved(int from, int to) override;
  void ColWidthsChanged() override;
  void recalcAlignColSize(int width) override;
  std::vector<int> stretchColumns() const override;
  bool initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) override;
  bool handleArrowsChangeRow(int key) override;
  bool SelectCell(int col, int row) override;
  void Paint(QPainter& painter, const QRect& dirty) override;
  // The one-pixel frame around the cells (BorderLo left and top, BorderHi right and bottom).
  virtual void draw_grid_border(QPainter& painter);
  bool event(QEvent* event) override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void MouseMove(Qt::KeyboardModifiers modifiers, int x, int y) override;
  bool BeginRowDrag(int origin, int destination, QPoint point) override;
  bool EndRowDrag(int origin, int destination, QPoint point) override;

 private:
  void create_menu_items();
  std::vector<config::Designed_Column> designed_columns() const;
  void apply_places(std::span<const config::Column_Place> places, bool keep_align_width);
  bool valid_id(int id) const { return id >= 0 && static_cast<size_t>(id) < order_.size(); }
  // An Align column, or a position without a column of its own.
  bool shares_free_width(int position) const;

  bool mechanism_ = false;
  std::vector<int> order_;      // id at each position
  std::vector<int> positions_;  // position of each id
  std::vector<int> widths_;     // remembered width of each id
  int designed_fixed_ = 0;
  INIT_GRID init_;
  int selecting_ = 0;  // nesting of SelectCell's moves over hidden columns
  std::u16string document_folder_;
  bool show_button_ = true;
  bool button_pressed_ = false;
  QMenu* menu_ = nullptr;
  std::array<QAction*, cmd_count> actions_{};
};

// Prints the grid as a table through the preview on the shared printer, with the grid's title
// and the hooks above; a failure is told with one message.
void print_column_grid(Ost_column_grid& grid);
// Makes print_column_grid the print command of every column grid (PrintHook); start-up calls it.
void install_grid_printout();

