// The plan control: layout, rebuild from the tree, selection, in-cell editing, the mouse and
// keyboard state machine and auto-scrolling. Painting is in plan_paint.cpp.

#include <QApplication>
#include <QDateEdit>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "foundation/smp_tree.h"
#include "grids_plan/plan.h"
#include "grids_plan/plan_calendar.h"
#include "ui/drawing.h"
#include "ui/image_list.h"

namespace Ost {

namespace {

// Ties the owner's callbacks, the row, day and column models and the Qt events into one
// interactive control. set_tree pulls rows, works and links from the owner through callbacks, and
// pointers such as current_row_ and selected_work_ refer into what it built, so they are dropped
// before a rebuild. Mouse positions become days, rows and columns through the geometry functions.
// A press picks a Plan_Drag state, and moves and releases are then dispatched through the handler
// table. Edits, moved works and new links are handed to the owner's callbacks, and cancel_drag
// ends a drag. An open edit has to end before the current cell changes, because end_edit reports
// against the current row and column.
QString qtext(const std::u16string& t) { return QString::fromStdU16String(t); }
std::u16string utext(const QString& t) { return t.toStdU16String(); }

// Rounds towards minus infinity where C++ division truncates towards zero: floor_div(-1, 20) is
// -1, not 0. Without this, points just left of the first day or above the first row would land on
// that day or row. b must not be 0; the callers pass at least 1.
int floor_div(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

// The hint window: white, a one-pixel frame, the text centred on one line 2 pixels lower.
class Plan_Hint : public QWidget {
 public:
  // The hint is a top-level window without a parent, so Qt's parent ownership does not free it and
  // ~TPlan deletes it by hand. It shows without activating, which leaves the keyboard focus where
  // it was.
  Plan_Hint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  QString text;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.setFont(font());
    p.drawText(QRect(0, 2, width(), height() - 2), Qt::AlignCenter | Qt::TextSingleLine, text);
  }
};

// Dates of the editors: whole days from 30 December 1899.
double value_from_date(const QDate& d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(d)); }

}  // namespace

TPlan::TPlan(QWidget* parent)
    : QWidget(parent),
      colors_(std::make_unique<Ost_Colors>()),
      columns_(this),
      days_(this),
      rows_(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  colors_->OnChange = [this](Ost_Colors&) { colors_changed(); };
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  // Routes the actions of a scroll bar to its range. The range is captured by reference and has to
  // live as long as the connection; both ranges passed in are members of the plan.
  auto bind = [this](QScrollBar* bar, TRange& range) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, &range](int action) {
      int code = -1;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = 0; break;
        case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
        case QAbstractSlider::SliderPageStepSub: code = 2; break;
        case QAbstractSlider::SliderPageStepAdd: code = 3; break;
        case QAbstractSlider::SliderMove: code = 5; break;
        case QAbstractSlider::SliderToMinimum: code = 6; break;
        case QAbstractSlider::SliderToMaximum: code = 7; break;
        default: break;
      }
      if (code < 0) return;
      // The editor sits at fixed pixels over its cell, so an edit is accepted before the rows
      // scroll away beneath it.
      if (&range == &rows_) end_edit(true);
      range.scroll(code, bar->sliderPosition());
      // Qt emits actionTriggered before it takes over the new slider position, so writing the
      // range's resulting first value here makes the bar follow the range and not the raw slider
      // position.
      bar->setSliderPosition(range.first);
    });
  };
  bind(hbar_, days_);
  bind(vbar_, rows_);
  hint_ = new Plan_Hint();
  hint_->hide();
  colors_changed();
}

// The column layout is saved when a key is set; with an empty key nothing is stored.
TPlan::~TPlan() {
  if (!layout_key_.empty()) columns_.save_layout(layout_key_);
  stop_auto_scroll();
  delete hint_;
}

// Recomputes the colours derived from the palette. It runs at construction and again through
// OnChange, so the cached values follow each change reported by the palette.
void TPlan::colors_changed() {
  colors_->get_gradient(header_top_color_, header_bottom_color_);
  line_color_ = shift_color(colors_->GradientHi(), -15);
  separator_color_ = color_to_rgb(colors_->GradientHi());
  needs_repaint_ = true;
  update();
}

void TPlan::set_Colors(const Ost_Colors& colors) { colors_->Assign(colors); }

void TPlan::set_Options(unsigned options) {
  if (options == options_) return;
  options_ = options;
  invalidate_chart();
}

// Index 0 is the menu for works, 1 for link buttons, 2 for empty chart area, 3 for the day scale
// and 4 for grid cells. An index outside 0 to 4 is ignored.
void TPlan::set_popup(int index, QMenu* menu) {
  if (index >= 0 && index < 5) popups_[index] = menu;
}

void TPlan::set_Images(Image_List* images) {
  images_ = images;
  needs_repaint_ = true;
  update();
}

void TPlan::set_image_index(int which, int index) {
  if (which < 0 || which > 4 || image_indexes_[which] == index) return;
  image_indexes_[which] = index;
  needs_repaint_ = true;
  update();
}

void TPlan::set_start_date(double date) {
  start_date_ = date;
  invalidate_chart();
}

void TPlan::set_relative(bool relative) {
  relative_ = relative;
  invalidate_chart();
}

// A non-empty key loads the stored columns at once and makes the destructor save them under it. An
// empty key leaves the columns as they are.
void TPlan::set_layout_key(const std::u16string& key) {
  layout_key_ = key;
  if (!key.empty()) columns_.load_layout(key);
  update_layout();
}

void TPlan::set_scale(int scale) {
  days_.scale = std::clamp(scale, 1, 3);
  days_.update();
}

// At least 1, since x_day divides by the width.
void TPlan::set_day_width(int width) {
  days_.day_width = std::max(1, width);
  days_.update();
}

// At least 1, since day_x divides by the step.
void TPlan::set_step(int step) {
  days_.step = std::max(1, step);
  days_.update();
}

void TPlan::set_day_range(int min_day, int max_day) {
  days_.set_min_value(min_day);
  days_.max_day = max_day;
  days_.update();
}

QScrollBar* TPlan::scroll_bar(int bar) const { return bar == 0 ? hbar_ : vbar_; }

void TPlan::hide_hint() {
  if (hint_ != nullptr) hint_->hide();
  hint_shown_ = false;
  hint_row_ = nullptr;
  hint_column_ = nullptr;
}

// --- geometry

int TPlan::day_x(int day, bool clamp) const {
  // With a day width of 20, step 1, first day 10, columns 200 pixels wide and no offset, day 13
  // gives 3 * 20 + 200 = 260. With step 7, day 24 gives 14 * 20 / 7 + 200 = 240. The product is
  // taken in 64 bits so that distant days do not overflow.
  const long long x = static_cast<long long>(day - days_.first) * days_.day_width /
                          std::max(1, days_.step) +
                      columns_.total + days_.offset;
  // Even the unclamped result stays within half the int range, which leaves callers room to add or
  // subtract pixels.
  if (!clamp) return static_cast<int>(std::clamp<long long>(x, INT32_MIN / 2, INT32_MAX / 2));
  return static_cast<int>(std::clamp<long long>(x, columns_.total - days_.offset,
                                                 client_width_ + days_.offset));
}

// Positions outside the view are cut to 10 pixels beyond the header's lower edge or the client's
// bottom. With a header of 40, rows of 20 and first row 5, row 7 gives 40 + 2 * 20 = 80.
int TPlan::row_y(int index) const {
  const long long y = columns_.header_height +
                      static_cast<long long>(index - rows_.first) * rows_.row_height;
  return static_cast<int>(std::clamp<long long>(y, columns_.header_height - 10, client_height_ + 10));
}

// The inverse of day_x. With width 20, step 1, first day 10, columns of 200 and no offset, x = 260
// gives 3 + 10 = day 13, and x = 199 gives -1 + 10 = day 9. The result is not limited to the day
// range, so it can lie before the first day.
int TPlan::x_day(int x) const {
  return floor_div(static_cast<long long>(x - columns_.total - days_.offset) * days_.step,
                   std::max(1, days_.day_width)) +
         days_.first;
}

// A y inside the header gives an index below rows_.first, and one under the last row gives an
// index past the end; row_at turns both into null.
int TPlan::y_row(int y) const {
  return floor_div(y - columns_.header_height, std::max(1, rows_.row_height)) + rows_.first;
}

TRow* TPlan::row_at(int y) const {
  const int index = y_row(y);
  if (index < rows_.first || index >= rows_.count()) return nullptr;
  return rows_.at(index);
}

// Null for an x beyond the columns, which the mouse code takes to mean the chart. Both edges count
// as inside, so a pixel that matches two neighbours goes to the one with the lower index.
TColumn* TPlan::column_at(int x) const {
  if (x > columns_.total) return nullptr;
  for (int i = 0; i < columns_.count(); ++i) {
    TColumn* c = columns_.at(i);
    if (c->Visible() && c->left <= x && x <= c->left + c->Width()) return c;
  }
  return nullptr;
}

void TPlan::for_each_shown_row(const std::function<void(TRow&)>& call) const {
  for (int i = std::max(0, rows_.first); i < rows_.count(); ++i) {
    TRow& row = *rows_.at(i);
    call(row);
    // The test follows the call, so the first row that starts below the client area is still
    // visited before the loop ends.
    if (row.top() > client_height_) break;
  }
}

bool TPlan::is_working_day(int day) {
  if (OnWorkingDay) return OnWorkingDay(this, day);
  return plan_default_working_day(day);
}

// --- repaint requests

void TPlan::invalidate_rect(const Rect& r) {
  if (r.is_empty()) return;
  update(QRect(r.left + 1, r.top + 1, r.width(), r.height()));
}

void TPlan::invalidate_grid() {
  needs_repaint_ = true;
  invalidate_rect({0, 0, columns_.total, client_height_});
}

void TPlan::invalidate_chart() {
  needs_repaint_ = true;
  invalidate_rect({columns_.total, 0, client_width_, client_height_});
}

// Covers the box spanned by two points in any order, plus 5 pixels on each side: (10, 40) and (30,
// 20) give left 5, top 15, right 35, bottom 45.
void TPlan::invalidate_points(QPoint a, QPoint b) {
  invalidate_rect({std::min(a.x(), b.x()) - 5, std::min(a.y(), b.y()) - 5,
                   std::max(a.x(), b.x()) + 5, std::max(a.y(), b.y()) + 5});
}

void TPlan::invalidate_square(QPoint p, int half) {
  invalidate_rect({p.x() - half, p.y() - half, p.x() + half, p.y() + half});
}

// Switching painting back on requests a full repaint, since changes made in the meantime may not
// have been drawn.
void TPlan::suspend_painting(bool on) {
  painting_suspended_ = on;
  if (!on) {
    needs_repaint_ = true;
    update();
  }
}

void TPlan::update_layout() {
  rows_.update();
  days_.update();
  needs_repaint_ = true;
  update();
}

// --- rebuild

void TPlan::set_tree(Smp_Node* root) {
  end_edit(false);
  root_ = root;
  suspend_painting(true);
  Smp_Node_Ex* remembered = current_row_ != nullptr ? current_row_->node : nullptr;
  // The old current node is asked for its id here, so it must still exist when a new tree is set.
  // An id of 0 counts as no identity and is not matched below.
  const int remembered_identity = remembered != nullptr ? remembered->id() : 0;
  const int remembered_work = selected_work_ != nullptr ? selected_work_->id : 0;
  current_row_ = nullptr;
  selected_work_ = nullptr;
  pin_day_ = -1;
  // The links are freed: nothing may point at them any more.
  hot_link_ = nullptr;
  link_buttons_.clear();
  rows_.clear();
  links_.clear();

  for (Smp_Node* n = root; n != nullptr; n = n->next_visible()) {
    auto* node = static_cast<Smp_Node_Ex*>(n);
    bool visible = true;
    if (OnGetNodeVisible) OnGetNodeVisible(this, node, visible);
    // A node the owner hides gets no row, but the walk still goes on to the nodes after it.
    if (!visible) continue;
    TRow* row = rows_.add_row(node);
    if (OnGetWorks) OnGetWorks(this, *row);
    // The owner fills in the works; their link back to the row is set here, so the callback need
    // not do it.
    for (auto& w : row->works) w.row = row;
    // The first match wins, either the same node object or, when the tree was built anew, a node
    // with the same non-zero id.
    if (current_row_ == nullptr &&
        (node == remembered || (remembered_identity != 0 && node->id() == remembered_identity))) {
      current_row_ = row;
      if (remembered_work != 0)
        for (auto& w : row->works)
          if (w.id == remembered_work) selected_work_ = &w;
    }
  }
  // If the remembered node is gone, the selection falls back to the first row. The current column
  // survives a rebuild.
  if (current_row_ == nullptr) current_row_ = rows_.at(0);
  if (current_column_ == nullptr && selected_work_ == nullptr)
    current_column_ = columns_.first_visible(false);
  // Links are fetched after the loop, when the rows and works they connect have been built and the
  // selected work is known.
  if (OnGetLinks) {
    OnGetLinks(this, links_);
    for (auto& l : links_) l.plan = this;
    links_.select_for(selected_work_);
  }
  suspend_painting(false);
  rows_.update();
}

// --- selection

bool TPlan::select_cell(TRow* row, TColumn* column) {
  if (OnSelectCell && !OnSelectCell(this, row, column)) return false;
  if (current_row_ != nullptr) current_row_->invalidate();
  current_row_ = row;
  current_column_ = column;
  if (row != nullptr) {
    if (row->index < rows_.first) {
      rows_.set_first(row->index);
    } else if (row->index >= rows_.last) {
      // Scrolls just far enough to bring the row into view. rows_.last counts as already outside:
      // with first 10 and last 20, row 20 gives 20 + 10 - 20 + 1 = 11.
      rows_.set_first(row->index + rows_.first - rows_.last + 1);
    } else {
      row->invalidate();
    }
  }
  needs_repaint_ = true;
  return true;
}

// Null clears the selection. As in select_cell, a refusal by the owner leaves everything unchanged
// and returns false.
bool TPlan::select_work(TWork* work) {
  if (OnSelectWork && !OnSelectWork(this, work)) return false;
  if (selected_work_ != nullptr) selected_work_->invalidate();
  selected_work_ = work;
  if (work != nullptr) {
    if (work->stop < days_.first) {
      days_.set_first(work->stop - 1);
    } else if (work->start > days_.last) {
      // Shifts the days by the visible span: with first 0 and last 30, a work starting on day 50
      // gives 50 + 0 - 30 + 1 = 21 as the new first day.
      days_.set_first(work->start + days_.first - days_.last + 1);
    } else {
      work->invalidate();
    }
  }
  links_.select_for(work);
  hot_link_ = nullptr;
  needs_repaint_ = true;
  return true;
}

// Stops at the last row when n is larger than what is left. The selected work belongs to the row
// being left, so it is deselected first; the owner's refusal of that does not stop the row change.
void TPlan::rows_down(int n) {
  if (current_row_ == nullptr || current_row_->index >= rows_.count() - 1) return;
  if (selected_work_ != nullptr) select_work(nullptr);
  select_cell(rows_.at(std::min(current_row_->index + n, rows_.count() - 1)), current_column_);
}

void TPlan::rows_up(int n) {
  if (current_row_ == nullptr || current_row_->index <= 0) return;
  if (selected_work_ != nullptr) select_work(nullptr);
  select_cell(rows_.at(std::max(current_row_->index - n, 0)), current_column_);
}

// --- in-cell editing

void TPlan::start_edit(TRow* row, TColumn* column, int key) {
  end_edit(false);
  if (row == nullptr || column == nullptr || column->Editor == etNone) return;
  TCell cell(row, column);
  if (OnCellSetData) OnCellSetData(this, cell);
  if (cell.disabled()) return;
  // edit_value_ keeps the starting value, which end_edit compares with the typed one. The reset
  // keeps fields of an earlier edit from leaking into that comparison.
  edit_value_ = TEditorValue{};
  edit_value_.type = column->Editor;
  QWidget* editor = nullptr;
  switch (column->Editor) {
    case etText:
      // Editors are created on first use, owned by the plan as their Qt parent, and reused for
      // later cells.
      if (text_editor_ == nullptr) text_editor_ = new QLineEdit(this);
      text_editor_->setText(qtext(cell.text));
      edit_value_.text = cell.text;
      editor = text_editor_;
      break;
    case etMultiLine:
      return;
    case etNumber: {
      if (number_editor_ == nullptr) {
        number_editor_ = new QLineEdit(this);
        number_editor_->setValidator(new QIntValidator(number_editor_));
        number_editor_->setAlignment(Qt::AlignRight);
      }
      number_editor_->setText(qtext(cell.text));
      bool ok = false;
      const int n = qtext(cell.text).toInt(&ok);
      // Text that is not a whole number starts the edit with the value 0.
      edit_value_.number = ok ? n : 0;
      editor = number_editor_;
      break;
    }
    case etDateTime: {
      if (date_editor_ == nullptr) {
        date_editor_ = new QDateEdit(this);
        date_editor_->setCalendarPopup(true);
        // Choosing a day in the calendar accepts the edit.
        connect(date_editor_, &QDateEdit::editingFinished, this, [this] {
          // editingFinished also arrives on Enter while the field keeps the focus; that case is
          // left to eventFilter. The check on editor_ ignores signals sent while end_edit is
          // already closing this editor.
          if (editor_ == date_editor_ && !date_editor_->hasFocus()) end_edit(true);
        });
      }
      // The cell text is tried as an ISO date, then in the locale's short format; if neither fits,
      // the edit starts from today.
      QDate d = QDate::fromString(qtext(cell.text), Qt::ISODate);
      if (!d.isValid()) d = QLocale().toDate(qtext(cell.text), QLocale::ShortFormat);
      if (!d.isValid()) d = QDate::currentDate();
      date_editor_->setDate(d);
      edit_value_.date = value_from_date(d);
      editor = date_editor_;
      break;
    }
    case etBool:
      // A yes/no cell needs no editor widget: the inverted value goes straight to the owner. A
      // click, Enter or Space toggles it, and other typed characters do not.
      edit_value_.bool_value = !cell.bool_value;
      if (OnEditorExit && (key == 0 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space))
        OnEditorExit(this, current_row_, current_column_, edit_value_);
      row->invalidate();
      return;
    default:
      return;
  }
  // Reused editors pass here again; Qt does not install the same filter object twice, so the keys
  // are still handled once.
  editor->installEventFilter(this);
  editor->setFocusPolicy(Qt::ClickFocus);
  editor->setGeometry(column->left + 1, row->top() + 1, column->Width() - 1, rows_.row_height - 1);
  editor->show();
  editor->setFocus();
  editor_ = editor;
}

// Closes the open editor. With accept, the value goes to the owner first, and a refusal leaves the
// editor open with editor_ still set. Without accept, the typed text is dropped.
void TPlan::end_edit(bool accept) {
  // An editor that is already hidden counts as closed and is merely forgotten.
  if (editor_ == nullptr || !editor_->isVisible()) {
    editor_ = nullptr;
    return;
  }
  if (accept) {
    TEditorValue value;
    value.type = edit_value_.type;
    if (editor_ == text_editor_) {
      value.text = utext(text_editor_->text());
    } else if (editor_ == number_editor_) {
      bool ok = false;
      const int n = number_editor_->text().toInt(&ok);
      // Input that cannot be read as a number falls back to the starting number.
      value.number = ok ? n : edit_value_.number;
      value.text = utext(number_editor_->text());
    } else if (editor_ == date_editor_) {
      value.date = std::floor(value_from_date(date_editor_->date()));
    }
    // The owner is asked only when the value differs from the starting one, so opening and leaving
    // a cell unchanged causes no call.
    if (OnEditorExit && value.differs(edit_value_) &&
        !OnEditorExit(this, current_row_, current_column_, value))
      return;  // refused: the editor stays with what was typed
  }
  QWidget* editor = editor_;
  // editor_ is cleared before the focus moves, because the date editor emits editingFinished when
  // it loses the focus and would otherwise enter end_edit a second time.
  editor_ = nullptr;
  if (isEnabled() && isVisible()) setFocus();
  editor->hide();
  if (current_row_ != nullptr) current_row_->invalidate();
}

// Catches the closing keys before the editor sees them. They are consumed even when the owner
// refuses the value.
bool TPlan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Escape: end_edit(false); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab: end_edit(true); return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Refusing keeps Tab from moving the focus out of the plan.
bool TPlan::focusNextPrevChild(bool) { return false; }

// --- popups and hint

void TPlan::show_popup(int index, int x, int y, bool mark) {
  QMenu* menu = index >= 0 && index < 5 ? popups_[index].data() : nullptr;
  if (menu == nullptr) return;
  if (mark) invalidate_square({x, y}, 2 * days_.day_width);
  menu->popup(mapToGlobal(QPoint(x + 1, y + 1)));
}

// Shows the full text of a cell when the column is too narrow for it. Staying on the same cell
// returns early, so mouse moves do not fetch the content again.
void TPlan::show_cell_hint(TRow* row, TColumn* column) {
  if (hint_shown_ && hint_row_ == row && hint_column_ == column) return;
  TCell cell(row, column);
  if (OnCellSetData) OnCellSetData(this, cell);
  if ((cell.parts & cell_text) == 0 || cell.text.empty()) {
    hide_hint();
    return;
  }
  QFont f = font();
  f.setBold((cell.font_style & style_bold) != 0);
  f.setItalic((cell.font_style & style_italic) != 0);
  const int width = QFontMetrics(f).horizontalAdvance(qtext(cell.text));
  int left = cell.rect.left;
  // In the tree column the text starts after the node's indentation, which leaves less room for
  // it.
  if (column->DrawTree && row->node != nullptr)
    left += tree_node_indent(row->node, root_ != nullptr ? root_->level() : 0, true);
  // Text with 8 pixels to spare counts as fully visible: in a room of 100 pixels a width of 92
  // needs no hint, while 93 shows one.
  if (cell.rect.right - left >= width + 8) {
    hide_hint();
    return;
  }
  auto* hint = static_cast<Plan_Hint*>(hint_);
  hint->text = qtext(cell.text);
  hint->setFont(font());
  const QPoint top_left = mapToGlobal(QPoint(left - 1 + 1, cell.rect.top - 1 + 1));
  hint->setGeometry(top_left.x(), top_left.y(), width + 9, cell.rect.height() - 3);
  hint->show();
  hint->update();
  hint_shown_ = true;
  hint_row_ = row;
  hint_column_ = column;
}

void TPlan::set_cursor_shape(Qt::CursorShape shape) {
  if (cursor().shape() != shape) setCursor(shape);
}

// --- auto-scroll

void TPlan::start_auto_scroll(bool on_days, bool forward, int distance) {
  scroll_rows_ = !on_days;
  scroll_forward_ = forward;
  if (scroll_timer_ == nullptr) {
    scroll_timer_ = new QTimer(this);
    connect(scroll_timer_, &QTimer::timeout, this, [this] { auto_scroll_tick(); });
    scroll_timer_->start(100);
    return;
  }
  // The distance in pixels is used as milliseconds, so scrolling speeds up as the pointer nears or
  // passes the edge: 30 pixels give 30 ms, and 10 or fewer, negative values included, give 10 ms.
  scroll_timer_->setInterval(std::max(distance, 10));
}

void TPlan::stop_auto_scroll() {
  if (scroll_timer_ == nullptr) return;
  scroll_timer_->stop();
  scroll_timer_->deleteLater();
  scroll_timer_ = nullptr;
}

int TPlan::auto_scroll_interval() const {
  return scroll_timer_ != nullptr ? scroll_timer_->interval() : -1;
}

// A resting mouse sends no move events, so the drag target is worked out here from the last known
// position.
void TPlan::auto_scroll_tick() {
  target_day_ = x_day(mouse_x_ + days_.day_width / 2);
  target_row_ = y_row(mouse_y_);
  TRange& range = scroll_rows_ ? static_cast<TRange&>(rows_) : static_cast<TRange&>(days_);
  // 1 and 0 are the same codes the scroll bars send for a single step forward and back.
  range.scroll(scroll_forward_ ? 1 : 0, 0);
  update();
}

// The common end of the drags. It does not call the owner, so Escape, which comes straight here,
// discards the drag; the release handlers report their result before calling it.
void TPlan::cancel_drag() {
  stop_auto_scroll();
  drag_ = Plan_Drag::idle;
  needs_repaint_ = true;
  update();
}

// --- messages

void TPlan::resizeEvent(QResizeEvent*) {
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  hbar_->setGeometry(1, height() - 1 - sb, std::max(0, width() - 2 - sb), sb);
  vbar_->setGeometry(width() - 1 - sb, 1, sb, std::max(0, height() - 2 - sb));
  client_width_ = std::max(0, width() - 2 - sb);
  client_height_ = std::max(0, height() - 2 - sb);
  // The buffer grows but does not shrink, so making the window smaller allocates nothing. A grown
  // buffer starts white; the old picture is not copied.
  if (buffer_.width() < client_width_ || buffer_.height() < client_height_) {
    QImage grown(std::max(buffer_.width(), client_width_), std::max(buffer_.height(), client_height_),
                 QImage::Format_RGB32);
    grown.fill(Qt::white);
    buffer_ = grown;
  }
  rows_.update();
  days_.update();
}

void TPlan::focusOutEvent(QFocusEvent* event) {
  hide_hint();
  QWidget::focusOutEvent(event);
}

void TPlan::leaveEvent(QEvent* event) {
  hide_hint();
  QWidget::leaveEvent(event);
}

void TPlan::wheelEvent(QWheelEvent* event) {
  if (drag_ == Plan_Drag::day_hover) drag_ = Plan_Drag::idle;
  // Qt reports 120 units for one notch; smaller movements divide to 0 and are ignored. With Ctrl
  // the days scroll, otherwise the current row moves and not just the view.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  if ((event->modifiers() & Qt::ControlModifier) != 0) {
    days_.set_first(days_.first - notches * days_.step);
  } else {
    end_edit(true);
    if (notches > 0) {
      rows_up(notches);
    } else {
      rows_down(-notches);
    }
  }
  event->accept();
}

// The order decides who gets the press: hints, pins and an open edit are settled first, then link
// buttons, column edges in the header, rows with their works, the day scale, and last the chooser
// and panning.
void TPlan::mousePressEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x()) - 1;
  const int y = static_cast<int>(event->position().y()) - 1;
  const bool left = event->button() == Qt::LeftButton;
  const bool right = event->button() == Qt::RightButton;
  pin_shown_ = false;
  hide_hint();
  down_x_ = x;
  down_y_ = y;
  if (pin_day_ != -1) {
    // -1 means that no day is pinned. The mark left by an earlier menu goes away with the next
    // press.
    pin_day_ = -1;
    invalidate_chart();
  }
  setFocus();
  end_edit(true);
  TColumn* column = column_at(x);
  TRow* row = row_at(y);

  if (popups_[1] != nullptr) {
    hot_link_ = link_buttons_.hit(x, y);
    if (hot_link_ != nullptr) {
      show_popup(1, x, y, false);
      return;
    }
  }

  if (left && column != nullptr && y < columns_.header_height) {
    // The first 8 pixels of a header cell belong to the edge of the visible column before it, so
    // that column is resized and not the one under the pointer.
    if (x - column->left < 8 && column->index() != 0) {
      if (TColumn* before = column->prev_visible(true)) {
        drag_ = Plan_Drag::resize_column;
        resized_column_ = before;
        resize_x_ = column->left - 1;
        // The grab distance keeps the line from jumping to the pointer: with a column edge at 100
        // and a press at 103, the line is at 99 and the distance is -4, so moving to 123 puts the
        // line at 119.
        resize_grab_ = column->left - x - 1;
        update();
        return;
      }
    } else if (column->left + column->Width() - x < 8) {
      drag_ = Plan_Drag::resize_column;
      resized_column_ = column;
      resize_x_ = column->left + column->Width() - 1;
      resize_grab_ = resize_x_ - x;
      update();
      return;
    }
    // Only arms a column move; mouseMoveEvent starts it once the pointer has gone more than 8
    // pixels.
    header_down_ = true;
  }

  if (row != nullptr) {
    bool on_sign = false;
    if (left && column != nullptr && column->DrawTree && row->node != nullptr &&
        row->node->first_child() != nullptr && !row->node->is_children_hidden()) {
      on_sign = hit_tree_sign(row->node, root_ != nullptr ? root_->level() : 0, x - column->left);
    }
    TWork* work = row->work_at(x);
    // The first press on a cell selects it, and a press on the cell that is already current opens
    // the editor. In the chart the column is null, so start_edit returns at once.
    if (row != current_row_ || column != current_column_) {
      select_cell(row, column);
    } else if (!on_sign) {
      start_edit(current_row_, current_column_, 0);
    }
    bool changed = false;
    if (work != selected_work_) changed = select_work(work);
    if (on_sign) {
      row->node->set_expanded(!row->node->is_expanded());
      if (OnTreeSign) OnTreeSign(this, row->node);
      // Rebuilding frees the rows, so row and work are invalid from here on and the handler has to
      // return.
      set_tree(root_);
      return;
    }
    if (right && drag_ == Plan_Drag::idle) {
      if (work != nullptr && work->kind == 0 && popups_[0] != nullptr) {
        show_popup(0, x, y, false);
      } else if (column != nullptr && popups_[4] != nullptr) {
        show_popup(4, x, y, false);
      } else if (column == nullptr && work == nullptr && popups_[2] != nullptr) {
        // A right press on empty chart area pins the day under the pointer for the menu. The pin
        // is dropped again if the day lies before the first visible one or the row has no plain
        // work.
        pin_day_ = x_day(x);
        if (pin_day_ < days_.first) {
          pin_day_ = -1;
        } else if (current_row_ != nullptr && current_row_->has_plain_work()) {
          pin_shown_ = true;
          show_popup(2, x, y, true);
        } else {
          pin_day_ = -1;
        }
      }
    }
    if (left && column == nullptr) {
      TWork* hit = nullptr;
      const int kind = row->hit_work(x, 1, &hit);
      // Only the work that is selected can be dragged, so one whose selection the owner refused
      // stays put.
      if (hit != nullptr && hit == selected_work_ && kind != 3) {
        // A press that has just selected the work moves it wherever it was grabbed. On a work
        // selected earlier the middle moves it, while its start (kind 0) or stop (kind 1) begins a
        // link.
        if (changed || kind == 2) {
          drag_ = Plan_Drag::move_work;
          grab_x_ = x - day_x(hit->start);
          grab_x_clamped_ = x - day_x(hit->start, true);
          move_offset_ = 0;
          row->invalidate_chart();
        } else {
          drag_ = Plan_Drag::link;
          drag_end_type_ = kind;
          drag_row_ = target_row_ = row->index;
          drag_day_ = target_day_ = kind == 0 ? hit->start : hit->stop;
          invalidate_square({x, y}, 10);
        }
      }
    }
    return;
  }

  if (column == nullptr && days_.scale == 1 && y > columns_.header_height / 2 &&
      y < columns_.header_height) {
    if (popups_[3] != nullptr) {
      pin_day_ = x_day(x);
      show_popup(3, x, y, false);
    }
    // A press on the day scale must not turn into panning while the hover state is active.
    if (drag_ == Plan_Drag::day_hover) return;
  }
  if (chooser_rect_.contains(x, y)) {
    chooser_down_ = true;
    invalidate_grid();
  }
  if (left && column == nullptr) {
    drag_ = Plan_Drag::pan;
    // move_pan calculates from the first day at the time of the press, not from the one it has
    // scrolled to since.
    pan_first_ = days_.first;
    pan_x_ = x;
  } else if (drag_ != Plan_Drag::idle) {
    drag_ = Plan_Drag::idle;
    needs_repaint_ = true;
    update();
  }
}

// Without a drag this chooses the cursor and hint and may start a column move or the day hover;
// with one, the move goes to the drag's handler.
void TPlan::mouseMoveEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x()) - 1;
  const int y = static_cast<int>(event->position().y()) - 1;
  mouse_x_ = x;
  mouse_y_ = y;
  TColumn* column = column_at(x);
  TRow* row = row_at(y);

  if (drag_ == Plan_Drag::idle) {
    if (header_down_ && column_at(down_x_) != nullptr && std::abs(x - down_x_) > 8 &&
        (event->buttons() & Qt::LeftButton) != 0) {
      dragged_column_ = column_at(down_x_);
      target_column_ = dragged_column_;
      drag_ = Plan_Drag::move_column;
      drop_x_ = dragged_column_->left;
      update();
      return;
    }
    if (link_buttons_.hit(x, y) != nullptr) {
      set_cursor_shape(Qt::PointingHandCursor);
    } else if (column != nullptr && y < columns_.header_height) {
      const bool near_left = x - column->left < 8 && column->index() != 0;
      const bool near_right = column->left + column->Width() - x < 7;
      set_cursor_shape(near_left || near_right ? Qt::SplitHCursor : Qt::ArrowCursor);
    } else if (column != nullptr || row == nullptr) {
      if (column == nullptr && y > columns_.header_height / 2 && y < columns_.header_height &&
          x > columns_.total + days_.offset) {
        // Day hover is held as a drag state although no button is down. The code then falls
        // through to the dispatch, so its text appears with this very move.
        drag_ = Plan_Drag::day_hover;
        set_cursor_shape(Qt::PointingHandCursor);
      } else {
        set_cursor_shape(Qt::ArrowCursor);
        if (row != nullptr && column != nullptr) {
          show_cell_hint(row, column);
        } else {
          hide_hint();
        }
      }
    } else {
      hide_hint();
      switch (row->hit_work(x, 1)) {
        case 0:
        case 1: set_cursor_shape(Qt::PointingHandCursor); break;
        case 2: set_cursor_shape(Qt::SizeHorCursor); break;
        default: set_cursor_shape(Qt::ArrowCursor); break;
      }
    }
    if (drag_ != Plan_Drag::day_hover) return;
  }
  if (const auto move = drag_handler(drag_).move) (this->*move)(x, y);
}

// Auto-scrolling stops before the release handler runs, so no tick can change the target any more.
// States without a release handler, such as day hover, outlast the release.
void TPlan::mouseReleaseEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x()) - 1;
  const int y = static_cast<int>(event->position().y()) - 1;
  stop_auto_scroll();
  if (const auto release = drag_handler(drag_).release) (this->*release)(x, y);
  if (chooser_down_) {
    chooser_down_ = false;
    invalidate_grid();
    // As with an ordinary button, the dialog opens only when the release is still inside the
    // rectangle that was pressed.
    if (chooser_rect_.contains(x, y)) columns_.show_dialog();
  }
  header_down_ = false;
}

// --- drags

const TPlan::Drag_Handler& TPlan::drag_handler(Plan_Drag drag) {
  static constexpr Drag_Handler handlers[] = {
      {nullptr, nullptr, nullptr, true},                                           // idle
      {&TPlan::move_link, &TPlan::release_link, &TPlan::paint_link_drag, false},  // link
      {&TPlan::move_work, &TPlan::release_work, &TPlan::paint_moved_work, false},
      {&TPlan::move_resize, &TPlan::release_resize, &TPlan::paint_resize_line, false},
      {&TPlan::move_column, &TPlan::release_column, &TPlan::paint_drop_line, false},
      {&TPlan::move_day_hover, nullptr, nullptr, true},
      {&TPlan::move_pan, &TPlan::release_pan, nullptr, true},
  };
  return handlers[static_cast<int>(drag)];
}

void TPlan::move_link(int x, int y) {
  update();
  // Half a day width is added so that the nearest day start is chosen: with width 20 and step 1, 9
  // pixels into a day give that day and 11 give the next.
  target_day_ = x_day(x + days_.day_width / 2);
  target_row_ = y_row(y);
  snapped_ = false;
  TRow* row = row_at(y);
  if (row != nullptr && column_at(x) == nullptr) {
    TWork* hit = nullptr;
    const int kind = row->hit_work(x, 2, &hit);
    if (hit != nullptr && (kind == 0 || kind == 1)) {
      snapped_ = true;
      // Near the start or stop of a work the target jumps to that exact day, which release_link
      // later uses to find the work.
      target_day_ = kind == 0 ? hit->start : hit->stop;
    }
  }
  // Within 70 pixels of the right or bottom edge, or once past the columns or into the header, the
  // view scrolls. One direction applies at a time, and the days are tested before the rows.
  if (x > client_width_ - 70) {
    start_auto_scroll(true, true, client_width_ - x);
  } else if (x < columns_.total) {
    start_auto_scroll(true, false, x - columns_.total + 70);
  } else if (y > client_height_ - 70) {
    start_auto_scroll(false, true, client_height_ - y);
  } else if (y < columns_.header_height) {
    start_auto_scroll(false, false, y - columns_.header_height + 70);
  } else {
    stop_auto_scroll();
    update();
  }
}

void TPlan::release_link(int, int y) {
  TRow* row = row_at(y);
  if (row != nullptr) {
    TWork* hit = nullptr;
    // Tests at the x of the target day, not of the pointer, so a snapped end is hit even when the
    // pointer is a little beside it. The link itself is left to the owner.
    const int kind = row->hit_work(day_x(target_day_), 0, &hit);
    if (hit != nullptr && hit != selected_work_ && (kind == 0 || kind == 1) && OnSetLink)
      OnSetLink(this, selected_work_, static_cast<TLinkType>(drag_end_type_), hit,
                static_cast<TLinkType>(kind));
  }
  cancel_drag();
}

void TPlan::move_work(int x, int) {
  if (selected_work_ == nullptr) return;
  // Taking off the grab distance makes the work follow the point where it was seized, and the half
  // width rounds to the nearest day. At width 20 and step 1, a drag of 9 pixels gives offset 0 and
  // one of 10 gives 1.
  move_offset_ = x_day(x + days_.day_width / (2 * std::max(1, days_.step)) - grab_x_) -
                 selected_work_->start;
  selected_work_->row->invalidate_chart();
}

// The work's own dates are not changed here; the owner receives the offset in days, and an offset
// of 0 is not reported.
void TPlan::release_work(int, int) {
  if (OnMoveWork && move_offset_ != 0 && selected_work_ != nullptr)
    OnMoveWork(this, selected_work_, move_offset_);
  cancel_drag();
}

// The strip is invalidated at the old and at the new position, since otherwise the old line would
// stay on the screen.
void TPlan::move_resize(int x, int) {
  invalidate_rect({resize_x_ - 1, 0, resize_x_ + 2, client_height_});
  resize_x_ = x + resize_grab_;
  invalidate_rect({resize_x_ - 1, 0, resize_x_ + 2, client_height_});
}

void TPlan::release_resize(int, int) {
  if (resized_column_ != nullptr)
    resized_column_->set_Width(std::max(resize_x_ - resized_column_->left + 1, columns_.min_width));
  days_.update();
  cancel_drag();
}

void TPlan::move_column(int x, int) {
  TColumn* column = column_at(x);
  if (column == nullptr) return;
  target_column_ = column;
  const int old = drop_x_;
  // Moving right puts the drop line behind the target column, moving left puts it in front.
  // Outside the columns the last target stays in force.
  drop_x_ = dragged_column_->index() < column->index() ? column->left + column->Width()
                                                       : column->left;
  if (drop_x_ != old) {
    invalidate_rect({old - 2, 0, old + 3, client_height_});
    invalidate_rect({drop_x_ - 2, 0, drop_x_ + 3, client_height_});
  }
}

void TPlan::release_column(int, int) {
  if (dragged_column_ != nullptr && target_column_ != nullptr)
    columns_.move(dragged_column_, target_column_->index());
  cancel_drag();
}

void TPlan::move_day_hover(int x, int y) {
  if (x > columns_.total + days_.offset && y > columns_.header_height / 2 &&
      y < columns_.header_height) {
    hover_day_ = x_day(x);
    hover_text_ = relative_ ? plan_day_number_text(hover_day_)
                            : plan_week_label(hover_day_, start_date_, false, 2);
    hover_color_ = clWhite;
  } else {
    // Leaving the lower half of the header ends the hover; the repaint below then removes its
    // mark.
    drag_ = Plan_Drag::idle;
  }
  needs_repaint_ = true;
  invalidate_rect({columns_.total, 0, client_width_, columns_.header_height});
}

void TPlan::move_pan(int x, int) {
  const int b = x_day(down_x_);
  const int a = x_day(x);
  // The days move by twice the dragged distance: with first day 30 at the press, dragging 3 days
  // to the right gives 30 - 2 * 3 = 24. a and b shift equally as the view scrolls, so their
  // difference depends on the pointer alone.
  if (a != b) days_.set_first(2 * b + pan_first_ - 2 * a);
}

void TPlan::release_pan(int, int) { cancel_drag(); }

void TPlan::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && drag_ != Plan_Drag::idle) {
    cancel_drag();
    return;
  }
  if (current_row_ == nullptr) return;
  const int index = current_row_->index;
  const int last_index = rows_.count() - 1;
  auto deselect = [this] {
    if (selected_work_ != nullptr) select_work(nullptr);
  };
  switch (event->key()) {
    case Qt::Key_PageUp:
      if (index > 0) {
        deselect();
        // Pages by one row less than the view holds, so some context remains: with first 10 and
        // last 20, row 15 goes up to 6, and PageDown takes it to 24.
        select_cell(rows_.at(std::max(index + rows_.first - rows_.last + 1, 0)), current_column_);
      }
      return;
    case Qt::Key_PageDown:
      if (index < last_index) {
        deselect();
        select_cell(rows_.at(std::min(rows_.last + index - rows_.first - 1, last_index)),
                    current_column_);
      }
      return;
    case Qt::Key_End:
      if (index < last_index) {
        deselect();
        select_cell(rows_.at(last_index), current_column_);
      }
      return;
    case Qt::Key_Home:
      if (index > 0) {
        deselect();
        select_cell(rows_.at(0), current_column_);
      }
      return;
    case Qt::Key_Left: {
      deselect();
      TColumn* c = nullptr;
      // From the chart, where no column is current, Left enters the grid at its last visible
      // column. At the leftmost one the selection stays in the first visible column.
      if (current_column_ != nullptr) c = current_column_->prev_visible(false);
      else c = columns_.last_visible(false);
      if (c == nullptr) c = columns_.first_visible(false);
      select_cell(current_row_, c);
      return;
    }
    case Qt::Key_Right: {
      TColumn* c = current_column_ != nullptr ? current_column_->next_visible() : nullptr;
      if (c != nullptr) {
        // Right past the last column leaves the grid for the chart and selects the row's first
        // work; a row without works keeps its current cell.
        select_cell(current_row_, c);
      } else if (!current_row_->works.empty()) {
        select_cell(current_row_, nullptr);
        select_work(&current_row_->works.front());
      }
      return;
    }
    case Qt::Key_Up: rows_up(1); return;
    case Qt::Key_Down: rows_down(1); return;
    default: break;
  }
  if (current_column_ == nullptr || current_column_->Editor == etNone) return;
  const QString typed = event->text();
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const int ch = typed.isEmpty() ? 0 : typed.at(0).unicode();
  // Enter or a character from 32 to 255 opens the editor; control characters and keys without text
  // do not.
  if (!enter && (ch < 32 || ch >= 256)) return;
  start_edit(current_row_, current_column_, enter ? Qt::Key_Return : event->key());
  // No editor is open after a yes/no or disabled cell, so there is nothing to send the key to.
  // Enter is not replayed, since eventFilter would take it as the end of the edit.
  if (editor_ != nullptr && !enter) {
    // The first character lands in the new editor.
    QKeyEvent replay(QEvent::KeyPress, event->key(), event->modifiers(), typed);
    QApplication::sendEvent(editor_, &replay);
  }
}

}  // namespace Ost
