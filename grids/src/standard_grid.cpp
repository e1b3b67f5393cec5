// Ost_standard_grid: construction, properties, the cell record, colours and drawing.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QStyleOptionButton>
#include <QStyle>
#include <QPainter>

#include <algorithm>

#include "grids/ost_standard_grid.h"

#include "grids/grid_print.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"

// The constructor copies these spans into each new grid, so a later change does not reach grids
// that already exist. A span does not own its elements: the arrays behind it must outlive the
// grids that use them.
std::span<Ost_FONT> Ost_standard_grid::DefaultFontTable;
std::span<TEXT_ELEM> Ost_standard_grid::DefaultTextElemTable;
Ost_standard_grid::Checkbox_Images Ost_standard_grid::CheckboxImages;

// Paints the check box of the application's current style in its three states, each on a
// transparent 13 x 13 pixmap. The pictures are fixed at that moment; a later change of style does
// not alter them.
Ost_standard_grid::Checkbox_Images Ost_standard_grid::style_checkbox_images(QObject* owner) {
  auto* list = new Image_List(13, 13, owner);
  for (const QStyle::StateFlag state : {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange}) {
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 13, 13);
    option.state = QStyle::State_Enabled | state;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    // The painter has to let go of the pixmap before the list takes it.
    painter.end();
    list->add(pixmap);
  }
  // The numbers are positions in the list, in the order of the loop above: 0 is off, 1 is on and 2
  // is the undecided state.
  return {list, 1, 0, 2};
}

namespace {

QString qtext(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The application's font with its metrics: what a grid measures and draws with before the
// program's font sets exist, or when it has none.
const Ost_FONT& application_font_element() {
  // One shared element serves all callers. Its metrics are measured again only when the
  // application's font has changed, so a returned reference shows the new font after such a
  // change.
  static Ost_FONT element;
  QFont font = QApplication::font();
  // Set before the comparison below; otherwise the stored font would differ from the application's
  // on every call and be measured anew each time.
  font.setStyleStrategy(QFont::PreferNoShaping);
  if (!element.font || *element.font != font) {
    element.font = font;
    update_font_metrics(element);
  }
  return element;
}

// The sort arrows: 7 x 8, a triangle of 1, 3, 5 and 7 pixels over a stem three pixels wide.
const QBitmap& sort_arrow(bool up) {
  // Both arrows are made once, on the first call, and kept until the program ends.
  static const std::array<QBitmap, 2> arrows = [] {
    std::array<QBitmap, 2> made;
    for (int a = 0; a < 2; ++a) {
      QImage image(7, 8, QImage::Format_Mono);
      // Black pixels become the set bits, which are drawn in the pen's colour.
      image.setColorCount(2);
      image.setColor(0, qRgb(255, 255, 255));
      image.setColor(1, qRgb(0, 0, 0));
      image.fill(0);
      for (int r = 0; r < 8; ++r) {
        // Rows 0 to 3 widen around x = 3: 3..3, 2..4, 1..5, 0..6. Rows 4 to 7 are the stem, 2..4.
        // The down arrow is the same shape with its rows in reverse order.
        const int from = r < 4 ? 3 - r : 2;
        const int to = r < 4 ? 3 + r : 4;
        const int y = a == 0 ? r : 7 - r;  // 0: up, 1: down
        for (int x = from; x <= to; ++x) image.setPixel(x, y, 1);
      }
      made[static_cast<size_t>(a)] = QBitmap::fromImage(image);
    }
    return made;
  }();
  return arrows[up ? 0 : 1];
}

// Relies on the types from gctHeader to gctRaised having consecutive numbers; a type put between
// them would get the header look as well.
bool is_fixed_look(int type) { return type >= gctHeader && type <= gctRaised; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The cell record

void GridCellData::init(Ost_standard_grid* owner, int column, GridDrawState state,
                        const Rect& cell_rect, int data_row) {
  col = column;
  data_col = column;
  row = data_row;
  text.clear();
  subtext.clear();
  rect = cell_rect;
  // Only fixed cells of row 0 become headers. Other fixed cells, such as those of a second fixed
  // row or of a fixed column, keep the normal type and are told apart by cf_fixed.
  type = (state & gdFixed) != 0 && data_row == 0 ? gctHeader : gctNormal;
  if ((state & gdFixed) != 0) {
    flags = cf_fixed;
  } else if ((state & gdFocused) != 0) {
    flags = cf_selected | cf_focused;
  } else if ((state & gdSelected) != 0) {
    // With whole rows selected in a focused grid, the other cells of the row get the focused look
    // too, so that the row is painted in one piece.
    const bool whole_rows = owner != nullptr && owner->hasOption(goRowSelect) && owner->hasFocus();
    flags = whole_rows ? cf_selected | cf_focused : cf_selected;
  } else {
    flags = 0;
  }
  text_format = DT_WORDBREAK;
  parts = 63;
  for_editor = false;
  text_color = clNotSet;
  bg_color = clNotSet;
  check_state = check_unchecked;
  check_enabled = true;
  item = nullptr;
  draw_state = state;
  grid = owner;
}

// The table is indexed by cell type, so a new type up to gctComment needs its entry here. A type
// outside the range, which a handler may have set, counts as te_normal.
int GridCellData::type_color_index() const {
  static constexpr int elements[] = {9, 1, 9, 9, 18, 15, 14, 5, 2, 11, 20};
  return type >= 0 && type <= gctComment ? elements[type] : te_normal;
}

// Builds the final look in elem, a copy, so the shared table stays as it is. Later steps win:
// type, read-only, fixed, selected, focused, link and last the colours set for this cell. A cell
// both selected and focused thus ends with the colours of te_focused, and an explicit text_color
// replaces even that of a link.
void GridCellData::resolve_colors() {
  elem = grid->getTextElem(type_color_index());
  if (has_flags(cf_read_only)) {
    const TEXT_ELEM& read_only = grid->getTextElem(te_read_only);
    elem.bg_color = read_only.bg_color;
    if (type == gctNormal) elem.text_color = read_only.text_color;
  }
  // Takes the two colours and leaves the font index, so a selected or fixed cell keeps the font of
  // its type and its text does not change size.
  auto take = [this](int index) {
    const TEXT_ELEM& e = grid->getTextElem(index);
    elem.text_color = e.text_color;
    elem.bg_color = e.bg_color;
  };
  if (has_flags(cf_fixed)) take(te_fixed);
  if (has_flags(cf_selected)) take(te_selected);
  if (has_flags(cf_focused)) take(te_focused);
  if (has_flags(cf_link)) elem.text_color = 0xFF0000u;
  if (is_color_set(text_color)) elem.text_color = text_color;
  if (is_color_set(bg_color)) elem.bg_color = bg_color;
}

// Needs elem.font_index, so resolve_colors must have run for this cell. The styles are added to a
// copy of the font; the shared one from the table is not touched.
void GridCellData::apply_font(Canvas& canvas) const {
  QFont font = *grid->getDcFont(elem.font_index).font;
  if (has_flags(cf_bold)) font.setBold(true);
  if (has_flags(cf_italic)) font.setItalic(true);
  if (has_flags(cf_strike_out)) font.setStrikeOut(true);
  if (has_flags(cf_link)) font.setUnderline(true);
  canvas.set_font(font);
}

// The error colour is chosen here and not in resolve_colors, so it wins over every other text
// colour, the cell's own included.
TColor GridCellData::get_text_color() const {
  return has_flags(cf_error_color) ? grid->getTextElem(te_error).text_color : elem.text_color;
}

// Turns the cell into one message across the whole grid. Column widths of 50, -1 and 30 with a
// line of 1 give 51 + 31 = 82; a negative width marks a column that takes no room. Called from
// OnCellData it takes effect at once, because the drawing rectangles are derived from rect after
// that handler. Flags are replaced, so the selection look is lost.
void GridCellData::set_spanning_text(std::u16string_view message) {
  int width = 0;
  const int line = grid->GridLineWidth();
  for (int c = 0; c < grid->ColCount(); ++c) {
    const int w = grid->ColWidths(c);
    if (w >= 0) width += w + line;
  }
  rect.left = 0;
  rect.right = width;
  type = gctLocked;
  flags = cf_read_only;
  text = message;
  subtext.clear();
  text_format |= DT_CENTER;
}

// For cells whose handler paints them itself. With mark set, a cell of the current row also gets
// the selected look, and the focused one if the grid has the focus.
void GridCellData::set_painted_cell(bool mark) {
  flags |= cf_text_ignored;
  if (mark && row == grid->Row()) {
    flags |= cf_selected;
    if (grid->hasFocus()) flags |= cf_focused;
  }
}

void GridCellData::detect_link() {
  if (text.starts_with(u"http://") || text.starts_with(u"https://")) flags |= cf_link;
}

// ---------------------------------------------------------------------------------------------
// Construction and properties

Ost_standard_grid::Ost_standard_grid(QWidget* parent) : GridBase(parent) {
  colors_.OnChange = [this](Ost_Colors&) { onChangeColors(); };
  // The handler above reacts to later changes only, so the first gradient is fetched here.
  colors_.get_gradient(fixed_top_, fixed_bottom_);
  fonts_ = DefaultFontTable;
  elements_ = DefaultTextElemTable;
  // Lets the record's methods reach the grid even before the first init.
  cell_.grid = this;
}

Ost_standard_grid::~Ost_standard_grid() {
  // The canvas goes before the image, whatever order the members are declared in.
  measure_canvas_.reset();
  measure_image_.reset();
}

// Keeps a view of the caller's array, not a copy, so the array must outlive its use here. Row
// heights depend on the fonts and are worked out again before the repaint.
void Ost_standard_grid::setFontTable(std::span<Ost_FONT> fonts) {
  fonts_ = fonts;
  SetDefaultRowHeight();
  InvalidateGrid();
}

void Ost_standard_grid::setTextElemTable(std::span<TEXT_ELEM> elements) {
  elements_ = elements;
  SetDefaultRowHeight();
  InvalidateGrid();
}

// Runs through colors_.OnChange. The two fixed-cell colours are kept copies, so without this step
// headers would go on being drawn in the old gradient.
void Ost_standard_grid::onChangeColors() {
  colors_.get_gradient(fixed_top_, fixed_bottom_);
  InvalidateGrid();
}

void Ost_standard_grid::setColors(const Ost_Colors& colors) { colors_.Assign(colors); }

void Ost_standard_grid::setSortColNumber(int col) {
  if (col == sort_col_) return;
  sort_col_ = col;
  InvalidateGrid();
}

void Ost_standard_grid::setSortColType(SORT_COL_TYPE type) {
  if (type == sort_type_) return;
  sort_type_ = type;
  InvalidateGrid();
}

void Ost_standard_grid::setOneLineList(bool on) {
  one_line_list_ = on;
  InvalidateGrid();
}

void Ost_standard_grid::setAutoRowHeight(bool on) {
  if (on == auto_row_height_) return;
  auto_row_height_ = on;
  InvalidateGrid();
}

void Ost_standard_grid::setHighlightCurrentRow(bool on) {
  highlight_current_row_ = on;
  InvalidateGrid();
}

// Menu 0 belongs to the data cells and menu 1 to the fixed rows; other indexes are ignored. Menu 0
// also becomes the active one, so a context menu asked for before any right click has something to
// show.
void Ost_standard_grid::setPopupMenu(int index, QMenu* menu) {
  if (index == 0 || index == 1) popup_menus_[static_cast<size_t>(index)] = menu;
  if (index == 0) active_popup_ = menu;
}

// While the data is marked invalid, OnCellData is not called and cells come out without their
// contents. The mark lasts until UpdateView, which the next permitted Paint calls by itself.
void Ost_standard_grid::DontUpdateView() { valid_data_ = false; }

void Ost_standard_grid::UpdateView() {
  valid_data_ = true;
  updateColsRowsSizes(-1);
}

void Ost_standard_grid::setValidData(bool valid) {
  if (valid == valid_data_) return;
  valid_data_ = valid;
  if (valid && isVisible()) InvalidateGrid();
}

// A plain switch, not a counter: a single AllowRepaint ends any number of DenyRepaint calls.
void Ost_standard_grid::DenyRepaint() { repaint_ = false; }

void Ost_standard_grid::AllowRepaint() {
  repaint_ = true;
  InvalidateGrid();
}

// print_cell must point to a GridCellDataType. It is reset first, so a hidden column or an invalid
// cell leaves the default values, and in the second case the width as well. Works through the
// shared cell_, whose former contents are lost.
void Ost_standard_grid::GetCellData(int col, int row, void* print_cell) {
  auto& out = *static_cast<GridCellDataType*>(print_cell);
  out = GridCellDataType{};
  const int width = ColWidths(col);
  if (width <= 0) return;  // a hidden cell prints nothing and takes no room
  out.width = width;
  // The record the grid draws the cell from.
  const Rect rect{0, 0, width, std::max(RowHeights(row), 0)};
  if (!prepare_cell(col, row, false, -1, rect, true)) return;
  out.text_format = cell_.text_format;
  out.flags = cell_.flags;
  out.font_index = cell_.elem.font_index;
  out.text_color = cell_.get_text_color();
  out.text = cell_.text;
  out.right_line = cell_.has_parts(part_right_line);
}

// ---------------------------------------------------------------------------------------------
// Fonts and text elements

const Ost_FONT& Ost_standard_grid::getDcFont(int font_index) const {
  const Ost_FONT* element = font_element(fonts_, font_index);
  if (element == nullptr || !element->font || element->height <= 0) {
    return application_font_element();
  }
  return *element;
}

// An index the grid's own table lacks is looked up in the default table. It must exist there,
// since that result is dereferenced directly.
const TEXT_ELEM& Ost_standard_grid::getTextElem(int index) const {
  const TEXT_ELEM* element = text_element(elements_, index);
  return element != nullptr ? *element : *text_element(default_screen_text_elements, index);
}

// Only the type of the probe is read, so it needs neither a grid nor an init.
int Ost_standard_grid::getTextElemIndex(int type) const {
  GridCellData probe;
  probe.type = type;
  return probe.type_color_index();
}

// ---------------------------------------------------------------------------------------------
// Preparing a cell

GridDrawState Ost_standard_grid::getGridDrawState(int col, int row) const {
  // Tested first, so a fixed cell is not reported as selected even if it is the current one.
  if (col < FixedCols() || row < FixedRows()) return gdFixed;
  if (col == Col() && row == Row()) return hasFocus() ? gdSelected | gdFocused : gdSelected;
  return 0;
}

// With block_first_row_ on, the top visible row shows the first data row once the grid is
// scrolled. With one fixed row and TopRow at 5, row 5 takes the contents of row 1; with TopRow at
// 1 nothing changes. Only the row in the cell record is replaced, not the place where the cell is
// drawn.
int Ost_standard_grid::AdjustRowNumber(int row) const {
  if (block_first_row_ && row == TopRow() && row > FixedRows()) return FixedRows();
  return row;
}

bool Ost_standard_grid::isHighlightedCell(int col, int row) const {
  return highlight_current_row_ && row == Row() && col >= FixedCols();
}

// row has already been through AdjustRowNumber, so the highlight follows the data row shown and
// not the position on screen.
bool Ost_standard_grid::initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) {
  cell_.init(this, col, state, rect, row);
  if (highlight_current_row_ && row == Row() && col >= FixedCols()) {
    cell_.flags |= cf_highlighted_row;
  }
  return true;
}

// The handler fills the record first; the grid's own rules come after it and therefore win over
// what the handler set.
void Ost_standard_grid::invokeCellDataEvent() {
  if (valid_data_ && OnCellData) OnCellData(this, cell_);
  if (one_line_list_ && cell_.row >= FixedRows()) {
    // Word break has to be removed as well, since a single line with an ellipsis cannot be
    // wrapped.
    cell_.text_format = (cell_.text_format | DT_SINGLELINE | DT_END_ELLIPSIS) & ~DT_WORDBREAK;
  }
  if (use_checks_ && cell_.col >= FixedCols() && (checks_options_ & ucDrawSelected) != 0 &&
      getChecks(cell_.row)) {
    cell_.flags |= cf_selected;
  }
  // Taken after the handler, which may have changed cell_.rect, as set_spanning_text does. From
  // here on the cell's own origin is (0, 0).
  cell_rect_ = {0, 0, cell_.rect.width(), cell_.rect.height()};
  text_rect_ = cell_rect_;
  if (cell_.has_flags(cf_check_box)) {
    // A check box cell accepts no typing unless its box is enabled, whatever the handler had put
    // in cf_read_only.
    cell_.set_read_only();
    if (cell_.check_enabled) cell_.clear_flags(cf_read_only);
  }
}

// Fills the shared cell_, which is valid until the next call for any cell. A negative state means
// that it is worked out here, from the real row and before the row is adjusted. Callers that need
// just flags or text pass resolve as false and must not use elem afterwards. On false the record
// must not be used.
bool Ost_standard_grid::prepare_cell(int col, int row, bool for_editor, GridDrawState state,
                                     const Rect& rect, bool resolve) {
  if (!valid_cell(col, row)) return false;
  if (state < 0) state = getGridDrawState(col, row);
  if (!initCellDrawing(col, AdjustRowNumber(row), state, rect)) return false;
  cell_.for_editor = for_editor;
  invokeCellDataEvent();
  if (resolve) cell_.resolve_colors();
  return true;
}

bool Ost_standard_grid::getCellData(int col, int row, bool for_editor, GridDrawState state,
                                    const Rect& rect) {
  return prepare_cell(col, row, for_editor, state, rect, true);
}

int Ost_standard_grid::GetCellState(int col, int row) {
  const Rect rect{0, 0, std::max(ColWidths(col), 0), std::max(RowHeights(row), 0)};
  if (!prepare_cell(col, row, false, -1, rect, false)) return 0;
  return cell_.flags;
}

std::u16string Ost_standard_grid::getCellText(int col, int row) {
  // While the counter is above zero, invalidations made by the data handler are ignored, so
  // reading a text causes no repaint. A counter, not a flag, lets a handler read other cells in
  // turn.
  measuring_++;
  const bool ok = prepare_cell(col, row, false, -1, {0, 0, 100000, 100000}, false);
  measuring_--;
  return ok ? cell_.text : std::u16string();
}

// ---------------------------------------------------------------------------------------------
// Painting

QColor Ost_standard_grid::grid_background() const { return to_qcolor(colors_.Background()); }

// Refused painting leaves before the update, so invalid data stays invalid until painting is
// allowed again. The paint lock is tested after it, so sizes are brought up to date even if
// nothing is drawn.
void Ost_standard_grid::Paint(QPainter& painter, const QRect& dirty) {
  if (!repaint_) return;
  if (!valid_data_) UpdateView();
  if (paint_lock_) return;
  Canvas canvas(painter);
  // One canvas serves all cells of this pass. It is a local object, so the pointer is cleared as
  // soon as the base class has finished.
  paint_canvas_ = &canvas;
  GridBase::Paint(painter, dirty);
  paint_canvas_ = nullptr;
}

void Ost_standard_grid::DrawCell(QPainter& painter, int col, int row, const Rect& rect,
                                 GridDrawState state) {
  // For a call from outside Paint. A canvas is made for this one cell and the method calls itself
  // once; the second time the pointer is set and this branch is passed over.
  if (paint_canvas_ == nullptr) {
    Canvas canvas(painter);
    paint_canvas_ = &canvas;
    DrawCell(painter, col, row, rect, state);
    paint_canvas_ = nullptr;
    return;
  }
  if (!getCellData(col, row, false, state, rect)) {
    return;
  }
  Canvas& canvas = *paint_canvas_;
  // The cell is drawn at (0, 0) and owns its right and bottom line. Origin and clip are set
  // outright for each cell (cheaper than saving and restoring the painter around every cell).
  painter.setTransform(QTransform::fromTranslate(cell_.rect.left, cell_.rect.top));
  // The extra pixel holds the cell's own lines: a cell 50 wide and 20 high is clipped to 51 x 21,
  // with the lines at x = 50 and y = 20.
  painter.setClipRect(QRect(0, 0, cell_rect_.right + 1, cell_rect_.bottom + 1));
  // Must come before the text part, because the sort arrow is placed by the width of the text in
  // this font.
  cell_.apply_font(canvas);
  if (cell_.has_parts(part_background)) drawCellBackground(canvas);
  if (cell_.has_parts(part_text)) draw_cell_text_part(canvas);
  draw_cell_frame(canvas);
  if (cell_.has_flags(cf_check_box)) draw_check_box(canvas);
  finishCellDrawing(canvas);
}

void Ost_standard_grid::drawCellBackground(Canvas& canvas) {
  // The handler may clear this to replace the standard background; if it leaves the value alone,
  // its own drawing is covered by the standard one.
  bool default_drawing = true;
  if (OnCellDrawBackground) OnCellDrawBackground(this, canvas, cell_rect_, cell_, default_drawing);
  if (default_drawing) DrawCellBackGround(canvas, cell_rect_, cell_);
}

void Ost_standard_grid::DrawGlassCellBackground(Canvas& canvas, const Rect& rect, TColor base) {
  glass_fill(canvas, rect, mix_colors(colors_.FocusGradientHi(), base, 25),
             mix_colors(colors_.FocusGradientMid(), base, 25),
             mix_colors(colors_.FocusGradientLo(), base, 25));
}

// The first matching look wins: focused, selected, highlighted row, header gradient, plain colour.
// A header with a bg_color of its own skips the gradient and is filled flat. So is a fixed cell of
// the normal type, in the colour resolve_colors took from te_fixed.
void Ost_standard_grid::DrawCellBackGround(Canvas& canvas, const Rect& rect, GridCellData& cell) {
  if (cell.has_flags(cf_focused)) {
    glass_fill(canvas, rect, colors_.FocusGradientHi(), colors_.FocusGradientMid(),
               colors_.FocusGradientLo());
  } else if (cell.has_flags(cf_selected)) {
    glass_fill(canvas, rect, colors_.SelGradientHi(), colors_.SelGradientMid(),
               colors_.SelGradientLo());
  } else if (cell.has_flags(cf_highlighted_row)) {
    DrawGlassCellBackground(canvas, rect, cell.elem.bg_color);
  } else if (is_fixed_look(cell.type) && !is_color_set(cell.bg_color)) {
    // The same two colours in reverse order make the cell look pressed in.
    if (cell.type == gctSunken) gradient_fill_hdc(canvas, rect, fixed_bottom_, fixed_top_);
    else gradient_fill_hdc(canvas, rect, fixed_top_, fixed_bottom_);
  } else {
    fill_rect(canvas, rect, cell.elem.bg_color);
  }
}

// Puts the arrow beside the text. In a cell 100 wide with a text of 40, x is 76 when centred (text
// ends at 70), 48 when right-aligned (text starts at 60) and 46 when left-aligned.
void Ost_standard_grid::draw_sort_arrow(Canvas& canvas) {
  const Rect& r = cell_rect_;
  int y = (r.top + r.bottom - 6) / 2;
  if (sort_type_ == sctUp) y += 1;
  const int text_width = canvas.text_width(qtext(cell_.text));
  int x;
  if ((cell_.text_format & DT_CENTER) != 0) x = (text_width + r.left + r.right) / 2 + 6;
  else if ((cell_.text_format & DT_RIGHT) != 0) x = r.right - text_width - 12;
  else x = r.left + text_width + 6;
  // Keeps the 7 pixels of the arrow inside the cell when the text is long: in a cell 100 wide it
  // starts at 92 at most and may cover the end of the text.
  x = std::min(x, r.right - 8);
  // Embossed grey first (a light copy one pixel down and right, then the shadow), then black.
  QPainter& painter = canvas.painter();
  const QBitmap& arrow = sort_arrow(sort_type_ == sctUp);
  // The pen and background mode are put back afterwards, so the cell's text is not affected.
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(to_qcolor(clBtnHighlight));
  painter.drawPixmap(x + 1, y + 1, arrow);
  painter.setPen(to_qcolor(clBtnShadow));
  painter.drawPixmap(x, y, arrow);
  painter.setPen(Qt::black);
  painter.drawPixmap(x, y, arrow);
  painter.restore();
}

void Ost_standard_grid::draw_cell_text_part(Canvas& canvas) {
  // Before the test for empty text, so a sorted column without a caption still shows its arrow.
  if (cell_.type == gctHeader && cell_.col == sort_col_) draw_sort_arrow(canvas);
  if (cell_.text.empty() && cell_.subtext.empty()) return;
  if (OnCellTextRect) OnCellTextRect(this, text_rect_, cell_);
  unsigned flags = cell_.text_format;
  if ((flags & DT_RIGHT) != 0) flags |= DT_NOCLIP;
  if (!cell_.text.empty()) {
    const int margin = getDcFont(cell_.elem.font_index).char_width;
    // The height just drawn moves the top down, so the subtext starts below the main text. With an
    // empty main text it starts at the top.
    text_rect_.top += draw_cell_text(canvas, margin, cell_.get_text_color(), text_rect_,
                                     cell_.text, flags);
  }
  if (!cell_.subtext.empty()) {
    const TEXT_ELEM& sub = getTextElem(te_subtext);
    const Ost_FONT& font = getDcFont(sub.font_index);
    // The canvas keeps this font after the method, so OnCellFinish may find it set; the next cell
    // applies its own.
    canvas.set_font(*font.font);
    draw_cell_text(canvas, font.char_width, sub.text_color, text_rect_, cell_.subtext, flags);
  }
}

void Ost_standard_grid::draw_cell_frame(Canvas& canvas) {
  const int w = cell_rect_.width();
  const int h = cell_rect_.height();
  if (w <= 0 || h <= 0) return;
  // Cells with a header look get the raised frame whatever their parts say; the other cells get
  // just the lines their parts ask for.
  if (is_fixed_look(cell_.type)) {
    Rect frame{0, 0, w + 1, h + 1};
    frame_3d(canvas, frame, colors_.HeaderBorderHi(), colors_.HeaderBorderLo(), 1);
    return;
  }
  if (cell_.has_parts(part_bottom_line)) h_line(canvas, 0, h, w + 1, colors_.LineColor());
  if (cell_.has_parts(part_right_line)) v_line(canvas, w, 0, h, colors_.LineColor());
}

void Ost_standard_grid::draw_check_box(Canvas& canvas) {
  const Image_List* images = CheckboxImages.images.data();
  // Without images a size of 16 is assumed, so the handler still gets a sensible position; the
  // grid itself then draws nothing. With 13 pixel images in a cell 50 wide, x is (50 - 13) / 2 =
  // 18.
  const int w = images != nullptr ? images->width() : 16;
  const int h = images != nullptr ? images->height() : 16;
  const int x = (cell_rect_.left + cell_rect_.right - w) / 2;
  const int y = (cell_rect_.top + cell_rect_.bottom - h) / 2;
  bool default_drawing = true;
  if (OnDrawCheckbox) OnDrawCheckbox(this, canvas, x, y, cell_, default_drawing);
  if (!default_drawing || images == nullptr) return;
  // Stays -1 for an unknown check state, and then no picture is drawn.
  int index = -1;
  switch (cell_.check_state) {
    case check_unchecked: index = CheckboxImages.unchecked; break;
    case check_checked: index = CheckboxImages.checked; break;
    case check_grayed: index = CheckboxImages.grayed; break;
    default: break;
  }
  if (index >= 0) images->draw(canvas, x, y, index, cell_.check_enabled);
}

// Runs last, so the check mark and whatever OnCellFinish paints lie on top of the text and the
// lines.
void Ost_standard_grid::finishCellDrawing(Canvas& canvas) {
  if (use_checks_ && cell_.col == 0 && (checks_options_ & ucDrawCheck) != 0 &&
      getChecks(cell_.row)) {
    DrawCheckSymbol(canvas, cell_.elem, cell_rect_);
  }
  if (OnCellFinish) OnCellFinish(this, canvas, cell_rect_, cell_);
}

void Ost_standard_grid::DrawCellText(Canvas& canvas, std::u16string_view text, const Rect& rect,
                                     const TEXT_ELEM& elem, unsigned flags) {
  if (text.empty()) return;
  const Ost_FONT& font = getDcFont(elem.font_index);
  canvas.set_font(*font.font);
  draw_cell_text(canvas, font.char_width, elem.text_color, rect, text, flags);
}

void Ost_standard_grid::DrawCheckSymbol(Canvas& canvas, const TEXT_ELEM& elem, const Rect& rect) {
  DrawCellText(canvas, u"\u221A", rect, elem, 0);
}

void Ost_standard_grid::DrawSumSymbol(Canvas& canvas, const TEXT_ELEM& elem, const Rect& rect) {
  DrawCellText(canvas, u"\u2211", rect, elem, 0);
}

void Ost_standard_grid::drawSelectedCellFrame(Canvas& canvas) {
  const Rect& r = cell_rect_;
  const TColor color = colors_.FocusedBorder();
  // Each part governs a pair of lines: this one the cell's own bottom line and the line just above
  // the cell, the other the right line and the one just left of it.
  if (cell_.has_parts(part_bottom_line)) {
    h_line(canvas, r.left, r.bottom, r.right + 1, color);
    h_line(canvas, r.left, r.top - 1, r.right + 1, color);
  }
  if (cell_.has_parts(part_right_line)) {
    v_line(canvas, r.right, r.top, r.bottom, color);
    v_line(canvas, r.left - 1, r.top, r.bottom, color);
  }
}

// ---------------------------------------------------------------------------------------------
// Invalidation: only what is on screen, never while measuring

void Ost_standard_grid::InvalidateCell(int col, int row) {
  if (measuring_ > 0 || !valid_cell(col, row)) return;
  GridBase::InvalidateCell(col, row);
}

// If every row takes at least the pixel of its line, a viewport 400 high cannot show a row more
// than 400 below the top, and such a row is skipped. Without drawn lines that conclusion does not
// hold, so the row is passed on. Fixed rows are exempt, as they stay in place while the others
// scroll.
void Ost_standard_grid::InvalidateRow(int row) {
  if (measuring_ > 0 || !valid_row(row)) return;
  // Rows above the top or more rows below it than the screen has pixels are off screen.
  const bool rows_take_a_pixel =
      GridLineWidth() > 0 && (Options() & (goFixedHorzLine | goHorzLine)) != 0;
  if (row >= FixedRows() &&
      (row < TopRow() || (rows_take_a_pixel && row - TopRow() > viewport()->height()))) {
    return;
  }
  GridBase::InvalidateRow(row);
}

void Ost_standard_grid::InvalidateCol(int col) {
  if (measuring_ > 0 || !valid_col(col)) return;
  GridBase::InvalidateCol(col);
}

void Ost_standard_grid::changeEvent(QEvent* event) {
  GridBase::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) {
    InvalidateGrid();
  }
}
