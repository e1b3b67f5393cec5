#pragma once
// Ost_standard_grid: the root of the program's grid family. It keeps no cell data: every cell is
// described afresh, each time it is drawn or measured, in one reusable record (GridCellData)
// that the application fills in OnCellData. Fonts and colours come from a font set and a
// text-element table and the grid's sixteen-colour set. Rows take the height of their text,
// rows can carry check marks, and mouse, keys, wheel and clipboard act as the program's lists do.

#include <QBitmap>
#include <QPointer>

#include <array>
#include <functional>
#include <span>
#include <string>

#include "grids/bool_array.h"
#include "grids/grid_base.h"
#include "grids/grids_context.h"
#include "grids/ost_fonts.h"
#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/image_list.h"

class QMenu;
class Ost_standard_grid;

enum GRID_CELL_TYPE : int {
  gctNormal = 0,
  gctHeader = 1,
  gctSunken = 2,
  gctRaised = 3,
  gctEstimate = 4,
  gctChapter = 5,
  gctGroup = 6,
  gctElement = 7,
  gctLocked = 8,
  gctBrowse = 9,
  gctComment = 10,
};

enum SORT_COL_TYPE : int { sctUp, sctDown, sctCount };

// UseChecksOptions bits: the check symbol in column 0 of checked rows; checked rows drawn as
// selected.
enum TChecksOption : int { ucDrawCheck = 0x1, ucDrawSelected = 0x2 };

// Flag word of a cell.
constexpr int cf_selected = 0x0001;
constexpr int cf_focused = 0x0002;
constexpr int cf_fixed = 0x0004;
constexpr int cf_read_only = 0x0008;
constexpr int cf_editable = 0x0010;
constexpr int cf_text_ignored = 0x0020;
constexpr int cf_bold = 0x0040;
constexpr int cf_error_color = 0x0080;
constexpr int cf_highlighted_row = 0x0100;
constexpr int cf_tree_column = 0x0200;
constexpr int cf_strike_out = 0x0800;
constexpr int cf_check_box = 0x1000;
constexpr int cf_editor_rect = 0x2000;
constexpr int cf_italic = 0x4000;
constexpr int cf_link = 0x8000;

// Parts of a cell to draw (4 and 16 are read by the printout).
constexpr int part_text = 1;
constexpr int part_background = 2;
constexpr int part_bottom_line = 8;
constexpr int part_right_line = 32;

// Text elements the grid uses besides the kinds.
constexpr int te_fixed = 1;
constexpr int te_focused = 3;
constexpr int te_selected = 4;
constexpr int te_read_only = 8;
constexpr int te_normal = 9;
constexpr int te_error = 16;
constexpr int te_subtext = 19;

// Check-box pictures.
constexpr int check_unchecked = 0;
constexpr int check_checked = 1;
constexpr int check_grayed = 2;
constexpr int check_none = 3;

// The record of one cell, filled by the grid with defaults and by the application's handler.
struct GridCellData {
  int col = 0;
  int data_col = 0;
  int row = 0;
  std::u16string text;
  std::u16string subtext;  // under the text, in the font and colour of text element 19
  Rect rect;               // client coordinates; right and bottom are the cell's own lines
  int type = gctNormal;
  int flags = 0;
  unsigned text_format = 0x10;  // DT_WORDBREAK
  int parts = 63;
  bool for_editor = false;
  TColor text_color = clNotSet;
  TColor bg_color = clNotSet;
  int check_state = check_unchecked;
  bool check_enabled = true;
  void* item = nullptr;
  TEXT_ELEM elem;
  GridDrawState draw_state = 0;
  Ost_standard_grid* grid = nullptr;

  void init(Ost_standard_grid* owner, int column, GridDrawState state, const Rect& cell_rect,
            int data_row);
  void set_editable() { flags = (flags | cf_editable) & ~cf_read_only; }
  void set_read_only() { flags = (flags | cf_read_only) & ~cf_editable; }
  void set_flags(int bits) { flags |= bits; }
  void clear_flags(int bits) { flags &= ~bits; }
  bool has_flags(int bits) const { return (flags & bits) == bits; }
  bool has_parts(int bits) const { return (parts & bits) == bits; }
  void set_text_format(unsigned bits) { text_format |= bits; }
  void clear_text_format(unsigned bits) { text_format &= ~bits; }
  bool has_text_format(unsigned bits) const { return (text_format & bits) == bits; }
  // Fills elem: the kind's element, then read-only, fixed, selected, focused, link and the
  // explicit colours, each later step winning.
  void resolve_colors();
  // Text element of the cell's kind.
  int type_color_index() const;
  // The canvas font: the font of elem's font index with bold, italic, strike-out and, for a
  // link, underline.
  void apply_font(Canvas& canvas) const;
  // The colour the text is drawn in: element 16's with the error flag, else the resolved one.
  // (The field text_color is the application's explicit colour.)
  TColor get_text_color() const;
  // One message across the whole row ("no data" rows).
  void set_spanning_text(std::u16string_view message);
  void set_painted_cell(bool mark);
  // The link flag for texts that begin with "http://" or "https://".
  void detect_link();
  static int to_check_state(int value) { return value; }
};

class Ost_standard_grid : public GridBase {
 public:
  explicit Ost_standard_grid(QWidget* parent = nullptr);
  ~Ost_standard_grid() override;

  // ----- class-wide settings (main thread)
  static std::span<Ost_FONT> DefaultFontTable;
  static std::span<TEXT_ELEM> DefaultTextElemTable;
  // Parts of the grids' context in force (grids/grids_context.h).
  static inline Grids_Setting<bool, &Grids_Context::touch_mode> touchMode;
  static inline Grids_Setting<int, &Grids_Context::min_column_width> minColumnWidth;
  static inline Grids_Setting<int, &Grids_Context::touch_mode_margin> touchModeMargin;
  struct Checkbox_Images {
    QPointer<Image_List> images;
    int checked = -1;
    int unchecked = -1;
    int grayed = 0;
  };
  static Checkbox_Images CheckboxImages;
  // Check-box pictures in the style's own look (unchecked, checked, mixed), owned by `owner`.
  static Checkbox_Images style_checkbox_images(QObject* owner);

  // ----- tables: not owned; an empty table means the application's font and default colours
  void setFontTable(std::span<Ost_FONT> fonts);
  void setTextElemTable(std::span<TEXT_ELEM> elements);
  std::span<Ost_FONT> FontTable() const { return fonts_; }
  std::span<TEXT_ELEM> TextElemTable() const { return elements_; }

  // ----- properties
  int AlignColNumber() const { return align_col_; }
  void setAlignColNumber(int col);
  int AlignColMinWidth() const { return align_col_min_width_; }
  void setAlignColMinWidth(int width) { align_col_min_width_ = width; }
  // The positions that share the free width of the window (the stretch column), left to right.
  virtual std::vector<int> stretchColumns() const;
  bool ArrowsChangeRow() const { return arrows_change_row_; }
  void setArrowsChangeRow(bool on) { arrows_change_row_ = on; }
  bool AutoRowHeight() const { return auto_row_height_; }
  void setAutoRowHeight(bool on);
  bool AutoSize() const { return auto_size_; }
  void setAutoSize(bool on);
  bool BlockFirstRow() const { return block_first_row_; }
  void setBlockFirstRow(bool on) { block_first_row_ = on; }
  Ost_Colors& Colors() { return colors_; }
  const Ost_Colors& Colors() const { return colors_; }
  void setColors(const Ost_Colors& colors);
  bool DblClickAdjustColumnSize() const { return dbl_click_adjust_; }
  void setDblClickAdjustColumnSize(bool on) { dbl_click_adjust_ = on; }
  bool HighlightCurrentRow() const { return highlight_current_row_; }
  void setHighlightCurrentRow(bool on);
  bool OneLineList() const { return one_line_list_; }
  void setOneLineList(bool on);
  QMenu* PopupMenu() const { return popup_menus_[0]; }
  QMenu* PopupMenuHead() const { return popup_menus_[1]; }
  // Menu 0 for the data cells, 1 for the header rows.
  void setPopupMenu(int index, QMenu* menu);
  int SortColNumber() const { return sort_col_; }
  void setSortColNumber(int col);
  SORT_COL_TYPE SortColType() const { return sort_type_; }
  void setSortColType(SORT_COL_TYPE type);
  bool UseChecks() const { return use_checks_; }
  void setUseChecks(bool on);
  int UseChecksOptions() const { return checks_options_; }
  void setUseChecksOptions(int options) { checks_options_ = options; }

  // ----- events
  std::function<void(Ost_standard_grid*, GridCellData&)> OnCellData;
  std::function<void(Ost_standard_grid*, Canvas&, const Rect&, GridCellData&, bool& defaultDrawing)>
      OnCellDrawBackground;
  std::function<void(Ost_standard_grid*, Rect& text_rect, GridCellData&)> OnCellTextRect;
  std::function<void(Ost_standard_grid*, Canvas&, const Rect&, GridCellData&)> OnCellFinish;
  std::function<void(Ost_standard_grid*, int row, int& height)> OnDrawCellSetRowHeight;
  std::function<void(Ost_standard_grid*)> OnColSizeChanged;
  std::function<void(Ost_standard_grid*)> OnRowSizeChanged;
  std::function<void(Ost_standard_grid*, std::pair<int, int> range)> OnCheckChanged;
  std::function<void(Ost_standard_grid*, int row, bool old_state)> OnCheckRowChanged;
  std::function<void(Ost_standard_grid*, int col, int row)> OnClickHead;
  std::function<void(Ost_standard_grid*, int col, int row)> OnDblClickHead;
  std::function<void(Ost_standard_grid*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>
      OnBeforeMouseDown;
  std::function<void(Ost_standard_grid*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>
      OnAfterMouseUp;
  std::function<void(Ost_standard_grid*, const GridCellData&)> OnCheckboxClick;
  std::function<void(Ost_standard_grid*, Canvas&, int x, int y, const GridCellData&,
                     bool& defaultDrawing)>
      OnDrawCheckbox;
  std::function<void(Ost_standard_grid*, const GridCellData&, const std::u16string& link)>
      OnLinkClick;

  // ----- view state
  virtual void DontUpdateView();
  virtual void UpdateView();
  virtual void setValidData(bool valid);
  bool ValidData() const { return valid_data_; }
  virtual void DenyRepaint();
  virtual void AllowRepaint();
  virtual bool CanRepaint() const { return repaint_; }
  void setPaintLock(bool on) { paint_lock_ = on; }
  void setAccessibilityLock(bool on) { accessibility_lock_ = on; }
  void InvalidateCell(int col, int row) override;
  void InvalidateRow(int row) override;
  void InvalidateCol(int col) override;

  // ----- cells
  // Prepares the record for a cell (state -1: the cell's own draw state); false when the cell
  // is not drawn.
  bool getCellData(int col, int row, bool for_editor, GridDrawState state, const Rect& rect);
  const GridCellData& CellData() const { return cell_; }
  int GetCellState(int col, int row);
  GridDrawState getGridDrawState(int col, int row) const;
  int AdjustRowNumber(int row) const;
  bool isHighlightedCell(int col, int row) const;
  const Ost_FONT& getDcFont(int font_index) const;
  // Font of grayed (unavailable) text: that of the read-only element.
  const Ost_FONT& getGrayedFont() const { return getDcFont(getTextElem(te_read_only).font_index); }
  const TEXT_ELEM& getTextElem(int index) const;
  int getTextElemIndex(int type) const;
  std::u16string getCellText(int col, int row);
  void CopyCellToClipboard(int col, int row);
  void CopyActiveCellToClipboard() { CopyCellToClipboard(Col(), Row()); }
  // Print hook: the grid printout fills it.
  virtual void GetCellData(int col, int row, void* print_cell);

  // ----- sizes
  int UpdateRowHeight(int row, bool for_editor);
  int findRowHeight(int col, int row, bool for_editor);
  int CalcCellHeight(int type, int width, unsigned flags, const std::u16string& text);
  int CalcCellWidth(int type, const std::u16string& text);
  void SetDefaultRowHeight();
  void CheckVisibleRowsHeight();
  void checkAllRowsHeight();
  bool canCheckRowsHeight() const;
  void updateColsRowsSizes(int width);
  virtual void recalcAlignColSize(int width);
  bool AlignColClamped() const { return align_clamped_; }
  void setColWidths(int col, int width);
  int getColWidths(int col) const { return ColWidths(col); }
  virtual int GetCellTextWidth(int col, int row);
  int getCellsMaxWidth(int col, int row_limit);
  void adjustColumnSize(int col, int row_limit);
  int getNearestVisibleColumn(int col) const;
  static int extra_cell_height() { return 4; }
  static int extra_cell_width(const Ost_FONT& font) { return font.char_width / 2 * 2; }
  bool isMetering() const { return measuring_ > 0; }

  // ----- checks
  virtual bool getChecks(int row) const;
  void setChecks(int row, bool value);
  virtual bool checkRow(int row, bool value);
  bool IsChecked() const { return check_count_ != 0; }
  int CheckCount() const { return check_count_; }
  void SetCheckOnly(int row);
  void SetCheckAdd(int row);
  void SetCheckUpTo(int row);
  void CheckAll();
  void ClearChecks();

  // ----- rows and input
  void setRow(int row);
  int getRow() const { return Row(); }
  void SelectRow(int row);
  void notifyWinEvents(int col, int row);
  bool IsCurrentRowVisible() const;
  void SetCurrentRowVisible(bool centre);
  void NotCheckMouseUp() { mouse_down_row_ = -1; }
  int GetMouseDownRow() const { return mouse_down_row_; }
  GridCoord getCellFromCursor() const;
  GridCoord GetCellFromCursor() const;
  void ResetLastMouseHitPoint(int x, int y) { set_last_hit_point(QPoint(x, y)); }
  // Child number of a cell for screen readers: row x columns + column + 1, clamped to int.
  int accessible_child(int col, int row) const;
  // The highlighted row's glass fill tinted by `base`; the application's cell painters use it too.
  void DrawGlassCellBackground(Canvas& canvas, const Rect& rect, TColor base);

 protected:
  virtual bool initCellDrawing(int col, int row, GridDrawState state, const Rect& rect);
  // The record being prepared, for subclasses that adjust it, and its text rectangle (the cell
  // at (0, 0)).
  GridCellData& cell_record() { return cell_; }
  Rect& cell_text_rect() { return text_rect_; }
  virtual void invokeCellDataEvent();
  virtual void drawCellBackground(Canvas& canvas);
  virtual void finishCellDrawing(Canvas& canvas);
  virtual bool handleArrowsChangeRow(int key);
  virtual int calculateCellHeight(const std::u16string& text, int font_index);
  virtual int calculateCellWidth(const std::u16string& text, int font_index);

  void DrawCellBackGround(Canvas& canvas, const Rect& rect, GridCellData& cell);
  void DrawCellText(Canvas& canvas, std::u16string_view text, const Rect& rect,
                    const TEXT_ELEM& elem, unsigned flags);
  void DrawCheckSymbol(Canvas& canvas, const TEXT_ELEM& elem, const Rect& rect);
  void DrawSumSymbol(Canvas& canvas, const TEXT_ELEM& elem, const Rect& rect);
  void drawSelectedCellFrame(Canvas& canvas);

  // GridBase
  void Paint(QPainter& painter, const QRect& dirty) override;
  void DrawCell(QPainter& painter, int col, int row, const Rect& rect,
                GridDrawState state) override;
  QColor grid_background() const override;
  bool can_invalidate() const override { return measuring_ == 0; }
  bool SelectCell(int col, int row) override;
  void TopLeftChanged() override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void SizeChanged(int old_col_count, int old_row_count) override;
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void KeyPress(QChar& ch) override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void DblClick() override;
  void MouseWheel(int delta) override;
  void DoEnter() override;
  void DoExit() override;
  int sizing_grip_width() const override { return grids_context().touch_mode ? 17 : 7; }
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void onChangeColors();
  void draw_cell_text_part(Canvas& canvas);
  void draw_sort_arrow(Canvas& canvas);
  void draw_cell_frame(Canvas& canvas);
  void draw_check_box(Canvas& canvas);
  bool prepare_cell(int col, int row, bool for_editor, GridDrawState state, const Rect& rect,
                    bool resolve);
  // Measures a text of `font` in a rectangle `width` wide: the DrawText height + 4, at least
  // the font's height + 4.
  int measure_text_height(const Ost_FONT& font, int width, unsigned flags,
                          const std::u16string& text);
  Canvas& measure_canvas();
  void cell_check_box_click(int col, int row);
  void link_click(int col, int row);
  void raise_check_changed(int first, int last);

  std::span<Ost_FONT> fonts_;
  std::span<TEXT_ELEM> elements_;
  GridCellData cell_;
  Rect cell_rect_;  // the cell at (0, 0)
  Rect text_rect_;
  Ost_Colors colors_;
  TColor fixed_top_ = clWhite;
  TColor fixed_bottom_ = clWhite;
  Canvas* paint_canvas_ = nullptr;
  std::unique_ptr<QImage> measure_image_;
  std::unique_ptr<Canvas> measure_canvas_;

  int align_col_ = -1;
  int align_col_min_width_ = 0;
  bool align_clamped_ = false;
  bool arrows_change_row_ = true;
  bool auto_row_height_ = true;
  bool auto_size_ = false;
  bool block_first_row_ = false;
  bool dbl_click_adjust_ = false;
  bool highlight_current_row_ = false;
  bool one_line_list_ = false;
  std::array<QMenu*, 2> popup_menus_{nullptr, nullptr};
  QMenu* active_popup_ = nullptr;
  int sort_col_ = -1;
  SORT_COL_TYPE sort_type_ = sctDown;
  bool use_checks_ = false;
  int checks_options_ = 0;

  bool valid_data_ = false;
  bool repaint_ = true;
  bool paint_lock_ = false;
  bool accessibility_lock_ = false;
  int measuring_ = 0;

  TBoolArray checks_;
  int check_count_ = 0;
  int check_anchor_ = 0;
  int mouse_down_row_ = -1;
  int row_before_press_ = 0;
};
