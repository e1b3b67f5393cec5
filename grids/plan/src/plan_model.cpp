// The plan's records: scroll ranges, rows with their works, links, columns and cells.

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/library_text.h"
#include "foundation/smp_tree.h"
#include "grids_plan/plan.h"
#include "plan_settings.h"
#include "ui/draw_text.h"
#include "ui/message_dialog.h"

namespace Ost {

namespace {

constexpr int k_text_cant_write_file = 15;  // "grid.cant_write_file"

}  // namespace

// --- ranges

void TRange::update_scroll_bar() {
  QScrollBar* sb = plan != nullptr ? plan->scroll_bar(bar) : nullptr;
  // Both first and last count as shown: 0 to 9 is a page of 10.
  const int page = last - first + 1;
  has_bar = max_value() >= page + min_value() && max_value() - min_value() >= page;
  if (sb == nullptr) return;
  // Setting the limits or value could emit signals and start another scroll while this one is
  // being recorded.
  const QSignalBlocker block(sb);
  sb->setMinimum(min_value());
  // The bar stops where the last page is in view: with a maximum of 99 and a page of 10 it ends at
  // 90, showing 90 to 99.
  sb->setMaximum(std::max(min_value(), max_value() - page + 1));
  sb->setPageStep(std::max(1, page));
  sb->setSingleStep(step);
  sb->setValue(first);
  sb->setEnabled(has_bar);
}

void TRange::scroll(int code, int position) {
  QScrollBar* sb = plan != nullptr ? plan->scroll_bar(bar) : nullptr;
  int value = sb != nullptr ? sb->value() : first;
  value = first;  // the bar shows first; reading it back keeps the two in step
  // Codes 0 and 1 move by a step, 2 and 3 by a page, 4 and 5 go to position, 6 and 7 to the two
  // ends. With 10 to 19 shown, a page moves by 10 either way.
  switch (code) {
    case 0: value -= step; break;
    case 1: value += step; break;
    case 2: value += first - last - 1; break;
    case 3: value += last - first + 1; break;
    case 4:
    case 5: value = position; break;
    case 6: value = min_value(); break;
    case 7: value = max_value(); break;
    default: break;
  }
  // The highest first value that still fills the page: 99 + 10 - 19 = 90. Code 7 relies on this to
  // come back from max_value().
  const int top = max_value() + first - last;
  value = std::min(value, top);
  value = std::max(value, min_value());  // the minimum wins when the two cross
  set_first(value);
  if (plan != nullptr) plan->hide_hint();
}

void TDays::update() {
  if (plan == nullptr) return;
  // Both act in the formula below, where a zero day_width would divide by zero.
  step = std::max(1, step);
  day_width = std::max(1, day_width);
  if (first < min_day) first = min_day;
  auto compute_last = [&] {
    // Pixels right of the columns, turned into days. With 1000 wide, columns of 200, no offset,
    // step 1, day_width 20 and first 5, last is 800 / 20 + 5 = 45. Multiplying before dividing
    // keeps the precision of the integers.
    last = (plan->client_width() - plan->Columns().total - offset) * step / day_width + first;
  };
  compute_last();
  if (last > max_day) {
    // Slides the window back by the overshoot: last 45 against a max_day of 40 moves first from 5
    // to 0. If min_day stops the slide, last may stay past max_day.
    first = std::max(min_day, first + max_day - last);
    compute_last();
  }
  update_scroll_bar();
  plan->invalidate_chart();
}

// first moves by the same amount, so its distance from the minimum is kept: a minimum going from 0
// to -7 takes first from 10 to 3. Unlike set_max_value(), this does not call update().
void TDays::set_min_value(int value) {
  first += value - min_day;
  min_day = value;
}

void TDays::set_max_value(int value) {
  if (value == max_day) return;
  max_day = value;
  update();
}

void TDays::set_first(int value) {
  if (value == first) return;
  // update() may pull the value back if the window would run past max_day, so first can end up
  // lower than asked.
  first = value;
  update();
}

// The row is owned through a unique_ptr, so the returned pointer stays valid as more rows are
// added, until clear(). Adding a node twice makes index_of point at the later row. The view is not
// refreshed here.
TRow* TRows::add_row(Smp_Node_Ex* node) {
  auto row = std::make_unique<TRow>();
  row->node = node;
  row->rows = this;
  row->index = count();
  items.push_back(std::move(row));
  index_of[node] = items.back()->index;
  return items.back().get();
}

void TRows::clear() {
  // Both go together; index_of would otherwise hold positions of rows that no longer exist.
  items.clear();
  index_of.clear();
}

void TRows::update() {
  if (plan == nullptr) return;
  row_height = std::max(1, row_height);
  // With 400 high, a header of 40 and rows of 20, first 0 gives last 18: rows 0 to 17 fit whole
  // and 18 is the next one below.
  last = (plan->client_height() - plan->Columns().header_height) / row_height + first;
  // The limit is count(), one past the last row index, so code that walks up to last must check it
  // against count(). For 20 rows, 5 to 23 becomes 2 to 20.
  if (last > count()) {
    first = std::max(0, first + count() - last);
    last = count();
  }
  update_scroll_bar();
  plan->invalidate_grid();
  plan->invalidate_chart();
}

void TRows::set_first(int value) {
  if (value == first) return;
  first = value;
  update();
}

// --- rows and works

TPlan* TRow::plan() const { return rows != nullptr ? rows->plan : nullptr; }

// The row must belong to a TRows with a plan. Rows scrolled off above give a y less than the
// header height.
int TRow::top() const {
  return plan()->Columns().header_height + (index - rows->first) * rows->row_height;
}

bool TRow::is_shown() const { return index >= rows->first && index <= rows->last; }

void TRow::invalidate() const {
  plan()->invalidate_rect({0, top(), plan()->client_width(), top() + rows->row_height});
}

void TRow::invalidate_chart() const {
  plan()->invalidate_rect(
      {plan()->Columns().total, top(), plan()->client_width(), top() + rows->row_height});
}

bool TRow::has_plain_work() const {
  return std::any_of(works.begin(), works.end(), [](const TWork& w) { return w.kind == 0; });
}

// Returns the first match in stored order. The selected work gets a margin of 20 pixels, matching
// the usual grab distance in hit_work(), so its ends can be caught from outside the bar. A
// milestone adds half a row height on both sides.
TWork* TRow::work_at(int x) {
  TPlan* p = plan();
  for (auto& w : works) {
    const int m = &w == p->selected_work() ? 20 : 2;
    const int extra = w.is_milestone() ? rows->row_height / 2 : 0;
    if (x >= p->day_x(w.start) - m - extra && x <= p->day_x(w.stop) + m + extra) return &w;
  }
  return nullptr;
}

// Returns 0 for a start, 1 for a stop and 3 if no work qualifies. The strict comparisons let the
// earlier candidate win a tie, so a work whose ends share one x answers 0.
int TRow::nearest_end(int x, bool only_selected, int& distance, TWork*& work) {
  TPlan* p = plan();
  int best = 3;
  distance = std::numeric_limits<int>::max();
  work = nullptr;
  for (auto& w : works) {
    if (only_selected && &w != p->selected_work()) continue;
    const int ds = std::abs(x - p->day_x(w.start));
    const int de = std::abs(x - p->day_x(w.stop));
    if (ds < distance) {
      distance = ds;
      best = 0;
      work = &w;
    }
    if (de < distance) {
      distance = de;
      best = 1;
      work = &w;
    }
  }
  return best;
}

// Returns 0 or 1 for an end, 2 for the inside and 3 for a miss. Mode 1 looks at the selected work
// alone, and mode 2 uses a wide grab distance of 60. On a miss, found may still receive the
// nearest work, so callers must test the result and not the pointer.
int TRow::hit_work(int x, int mode, TWork** found) {
  TPlan* p = plan();
  int distance = 0;
  TWork* work = nullptr;
  const int end = nearest_end(x, mode == 1, distance, work);
  if (found != nullptr) *found = work;
  if (work == nullptr || end == 3) return 3;
  const int width = p->day_x(work->stop) - p->day_x(work->start);
  int grab = 60;
  // Narrow bars give a third to each end so that the middle stays reachable: 30 pixels wide means
  // a grab of 10, and from 60 up it is 20.
  if (mode != 2) grab = work->is_milestone() || width > 60 ? 20 : width / 3;
  // Works of kind 1 never report an end, just inside or miss.
  if (distance < grab && work->kind != 1) return end;
  if (x > p->day_x(work->start) && x < p->day_x(work->stop)) return 2;
  return 3;
}

// day_offset shifts the bar by whole days without changing the work. A milestone is drawn one day
// wide from its start, whatever its stop. With row_height 20 and inset 4 the bar runs from 5 to 15
// below the row top.
Rect TWork::rect(int day_offset) const {
  TPlan* p = row->plan();
  const TRows& r = *row->rows;
  Rect out;
  out.left = p->day_x(start + day_offset) - 1;
  out.right = is_milestone() ? p->day_x(start + day_offset + 1) : p->day_x(stop + day_offset);
  out.top = row->top() + r.inset / 2 + 3;
  out.bottom = row->top() + r.row_height - r.inset / 2 - 3;
  return out;
}

bool TWork::is_shown() const {
  const TDays& d = row->plan()->days();
  // An overlap test, so a work that spans the whole window counts although both its ends lie
  // outside.
  return stop >= d.first && start <= d.last;
}

QPoint TWork::anchor(int end) const {
  TPlan* p = row->plan();
  return {p->day_x(end == 0 ? start : stop) - 1, row->top() + row->rows->row_height / 2};
}

void TWork::invalidate() const {
  if (row == nullptr) return;
  // The margins of 25 and 10 pixels also repaint what is drawn around the bar. rect() needs the
  // row, hence the check before it.
  Rect r = rect(0);
  row->plan()->invalidate_rect({r.left - 25, r.top - 10, r.right + 25, r.bottom + 10});
}

// --- links

TColor TLink::current_color() const {
  // The order is the priority: hot beats selected, selected beats critical. A selected link
  // without a plan falls through to the later cases.
  if (hot) return 255;
  if (selected && plan != nullptr) return shift_color(plan->Colors().FocusGradientMid(), -10);
  if (critical) return plan_critical_line;
  return color;
}

void TLink::invalidate() const {
  if (plan == nullptr) return;
  const auto end_point = [&](int day, int row) {
    return QPoint(plan->day_x(day), plan->row_y(row) + plan->rows().row_height / 2);
  };
  // The points lie at half row height, and the day and row numbers come from the link itself, not
  // from its works.
  plan->invalidate_points(end_point(day_a, row_a), end_point(day_b, row_b));
}

Rect TLink::button_rect(bool at_a) const {
  const Image_List* images = plan != nullptr ? plan->Images() : nullptr;
  const int w = images != nullptr ? images->width() : 16;
  const int h = images != nullptr ? images->height() : 16;
  const TLinkType type = at_a ? type_a : type_b;
  const int x = plan->day_x(at_a ? day_a : day_b);
  const int y = plan->row_y(at_a ? row_a : row_b);
  Rect r = Rect::from_size(x, y, w, h);
  if (type == ltStart) {
    // True when the link does not run forward and its distance equals its lag, as with day_a 10,
    // day_b 8 and lag -2. The button then sits 4 pixels below the row top instead of h / 2 + 8,
    // which is 16 for a height of 16.
    const bool straight = day_a >= day_b && day_b - day_a == lag;
    r = r.moved(-(w + 6), straight ? 4 : h / 2 + 8);
  } else {
    r = r.moved(4, day_b < day_a ? h / 2 + 8 : 4);
  }
  return r;
}

void TLinks::select_for(const TWork* work) {
  for (auto& link : *this) {
    const bool on = work != nullptr && (link.work_a == work || link.work_b == work);
    // Repaints just the links whose state changes. A null work clears the selection.
    if (on != link.selected) {
      link.selected = on;
      link.invalidate();
    }
  }
}

TLink* TLinkButtons::hit(int x, int y) const {
  for (const auto& b : *this)
    if (b.rect.contains(x, y)) return b.link;
  return nullptr;
}

// --- columns

void TColumn::set_Caption(const std::u16string& text) {
  if (text == caption_) return;
  caption_ = text;
  // Must follow the assignment, since the new caption may be what gets measured. This replaces a
  // width set earlier.
  reset_width();
  columns_->changed();
}

void TColumn::set_Mask(const std::u16string& text) {
  if (text == mask_) return;
  mask_ = text;
  reset_width();
  columns_->changed();
}

void TColumn::set_Width(int width) {
  // A hidden column keeps its width but adds nothing to total. min_width is not applied here;
  // apply_layout() does that itself.
  if (visible_) columns_->total += width - width_;
  width_ = width;
  columns_->changed();
}

void TColumn::set_Visible(bool visible) {
  // Without this check a repeated call would add or subtract the width twice.
  if (visible == visible_) return;
  visible_ = visible;
  columns_->total += visible ? width_ : -width_;
  columns_->changed();
}

int TColumn::index() const { return columns_->index_of(this); }

// A nonzero default_width wins; otherwise the wider of caption and mask in the plan's font, plus
// 4. The plan is not laid out here, so callers finish with changed().
void TColumn::reset_width() {
  int width = default_width;
  if (width == 0) {
    TPlan* p = columns_->plan();
    const QFontMetrics fm(p != nullptr ? p->font() : QFont());
    auto measure = [&](const std::u16string& t) {
      const Text_Layout layout =
          layout_text(fm, {0, 0, 100000, 0},
                      QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())),
                      DT_WORDBREAK | DT_CALCRECT);
      return layout.calc_rect.width();
    };
    width = std::max(measure(caption_), measure(mask_)) + 4;
  }
  if (visible_) columns_->total += width - width_;
  width_ = width;
}

TColumn* TColumn::next_visible() const {
  for (int i = index() + 1; i < columns_->count(); ++i)
    if (columns_->at(i)->Visible()) return columns_->at(i);
  return nullptr;
}

// Fixed columns on the left are skipped unless from_zero is set.
TColumn* TColumn::prev_visible(bool from_zero) const {
  const int stop = from_zero ? 0 : columns_->fixed;
  for (int i = index() - 1; i >= stop; --i)
    if (columns_->at(i)->Visible()) return columns_->at(i);
  return nullptr;
}

// Ids rise with each added column and do not follow later moves, so by_id() and index_of() can
// differ. Update() refreshes the positions, but the plan is not told.
TColumn* TColumns::add() {
  items_.push_back(std::make_unique<TColumn>(this, next_id_++));
  TColumn* c = items_.back().get();
  total += c->Width();
  Update();
  return c;
}

TColumn* TColumns::by_id(int id) const {
  for (const auto& c : items_)
    if (c->id() == id) return c.get();
  return nullptr;
}

int TColumns::index_of(const TColumn* column) const {
  for (int i = 0; i < count(); ++i)
    if (items_[static_cast<std::size_t>(i)].get() == column) return i;
  return -1;
}

// index is the final position, for moves in both directions: A to 2 in A, B, C, D gives B, C, A,
// D. A foreign column, an index out of range or a move to the same place is ignored.
void TColumns::move(TColumn* column, int index) {
  const int from = index_of(column);
  if (from < 0 || index < 0 || index >= count() || from == index) return;
  auto item = std::move(items_[static_cast<std::size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + index, std::move(item));
  changed();
}

// Recomputes left and total from zero. Hidden columns are passed over and keep their old left.
void TColumns::Update() {
  total = 0;
  for (auto& c : items_) {
    if (!c->Visible()) continue;
    c->left = total;
    total += c->Width();
  }
}

void TColumns::changed() {
  // Comes before the plan's layout so that it can work with the new total and positions.
  Update();
  if (plan_ != nullptr) plan_->update_layout();
}

TColumn* TColumns::first_visible(bool from_zero) const {
  for (int i = from_zero ? 0 : fixed; i < count(); ++i)
    if (at(i)->Visible()) return at(i);
  return nullptr;
}

TColumn* TColumns::last_visible(bool from_zero) const {
  for (int i = count() - 1; i >= (from_zero ? 0 : fixed); --i)
    if (at(i)->Visible()) return at(i);
  return nullptr;
}

// Destroys the present columns, so pointers to them become invalid. The copies get new ids from 0
// in the other's current order.
void TColumns::assign(const TColumns& other) {
  items_.clear();
  next_id_ = 0;
  for (int i = 0; i < other.count(); ++i) {
    const TColumn* src = other.at(i);
    TColumn* c = add();
    c->set_Caption(src->Caption());
    c->set_Mask(src->Mask());
    // Has to come after caption and mask, as setting either one resets the width.
    c->set_Width(src->Width());
    c->set_Visible(src->Visible());
    c->DrawTree = src->DrawTree;
    c->Editor = src->Editor;
    c->LinkedColumn = src->LinkedColumn;
    c->default_width = src->default_width;
    c->default_visible = src->default_visible;
  }
  header_height = other.header_height;
  min_width = other.min_width;
  fixed = other.fixed;
  changed();
}

namespace {

// Writes the low byte first on any machine: 258 becomes 02 01 00 00. The unsigned copy keeps the
// shifts well defined for negative values such as -1.
void put_int(QByteArray& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Needs four bytes from at onward; apply_layout() ensures that with its size check. The cast to
// unsigned char stops a high byte from spreading its sign.
std::int32_t get_int(const QByteArray& in, int at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace

// One record of 12 bytes per id: index, width, visibility. The id itself is not stored, since it
// is the record's place in the data.
QByteArray TColumns::layout_bytes() const {
  QByteArray out;
  for (int id = 0; id < count(); ++id) {
    const TColumn* c = by_id(id);
    put_int(out, c != nullptr ? c->index() : -1);
    put_int(out, c != nullptr ? c->Width() : 0);
    put_int(out, c != nullptr && c->Visible() ? 1 : 0);
  }
  return out;
}

// Checks the whole input before touching a column, so a false result leaves the layout as it was.
bool TColumns::apply_layout(const QByteArray& bytes) {
  if (bytes.isEmpty() || bytes.size() % 12 != 0) return false;
  const int records = static_cast<int>(bytes.size() / 12);
  struct Entry {
    TColumn* column;
    int index, width;
    bool visible;
  };
  std::vector<Entry> entries;
  std::vector<bool> taken(static_cast<std::size_t>(count()), false);
  for (int id = 0; id < records; ++id) {
    const int index = get_int(bytes, id * 12);
    if (index == -1) continue;  // an id without a column
    TColumn* c = by_id(id);
    if (c == nullptr || index < 0 || index >= count() || taken[static_cast<std::size_t>(index)])
      return false;
    taken[static_cast<std::size_t>(index)] = true;
    entries.push_back({c, index, get_int(bytes, id * 12 + 4), get_int(bytes, id * 12 + 8) != 0});
  }
  // Ids and indexes are distinct and in range by now, so count() entries fill every position.
  // Three columns with two usable records fail here.
  if (static_cast<int>(entries.size()) != count()) return false;  // not a permutation
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.index < b.index; });
  std::vector<std::unique_ptr<TColumn>> ordered;
  for (const auto& e : entries) {
    // Slots already moved from are null and match no column, so the search stays right while
    // items_ is being emptied.
    const int from = index_of(e.column);
    ordered.push_back(std::move(items_[static_cast<std::size_t>(from)]));
  }
  // Must precede the setters below: they call changed(), which walks items_ and would meet the
  // null slots.
  items_ = std::move(ordered);
  for (const auto& e : entries) {
    e.column->set_Visible(e.visible);
    e.column->set_Width(std::max(e.width, min_width));
  }
  changed();
  return true;
}

void TColumns::save_layout(const std::u16string& value_name) const {
  if (value_name.empty()) return;
  bool stored = false;
  try {
    // A failed write and an exception both leave stored false and share one message.
    stored = plan_settings_write(value_name, layout_bytes());
  } catch (...) {
    // Told below like any layout that could not be stored.
  }
  if (stored) return;
  // The layout is stored as the plan goes away: the message waits until that is over.
  QTimer::singleShot(0, qApp, [] {
    // The lambda captures nothing, so it can run after these columns are gone.
    show_message_dialog(library_text(k_text_cant_write_file), library_text(k_library_text_error),
                        message_icon_error_flag);
  });
}

bool TColumns::load_layout(const std::u16string& value_name) {
  if (value_name.empty()) return false;
  // A stored value that does not fit the current columns gives false and changes nothing.
  return apply_layout(plan_settings_read(value_name));
}

// --- cells

bool TEditorValue::differs(const TEditorValue& other) const {
  if (type != other.type) return true;
  switch (type) {
    case etText:
    case etMultiLine: return text != other.text;
    case etNumber: return number != other.number;
    case etDateTime: return date != other.date;
    case etBool: return bool_value != other.bool_value;
    // A type not listed has no comparison, so it counts as different.
    default: return true;
  }
}

TCell::TCell(TRow* r, TColumn* c) : row(r) {
  // Without a row the vertical bounds are left alone.
  if (row != nullptr) {
    rect.top = row->top();
    rect.bottom = rect.top + row->rows->row_height;
  }
  set_column(c, clWhite);
}

// Resets text, colours and flags but keeps row and vertical bounds, so one cell can be carried
// along a row from column to column. A null column also leaves the old left and right in place.
void TCell::set_column(TColumn* c, TColor background) {
  text_color = 0;
  back_color = background;
  text_format = 0;
  column = c;
  text.clear();
  parts = cell_text | cell_background | cell_frame;
  font_style = 0;
  if (c != nullptr) {
    rect.left = c->left;
    rect.right = c->left + c->Width();
  }
}

}  // namespace Ost
