/*
 * Keeps check box items, held as data in a collection, in step with QCheckBox widgets inside a
 * group box. Caption, checked and enabled changes go straight to the item's widget, while adding,
 * removing, copying or hiding items ends in layout_boxes(), which recounts the visible ones,
 * creates missing widgets and places them. Clicks travel the other way: box_clicked() stores the
 * widget's state in the item before it raises OnCheckBoxClick. A collection without an owner skips
 * the layout and so stays plain data.
 */
#include "ui/ost_check_group.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

// The widget goes with its item; for an item that was never laid out the pointer is null and the
// delete does nothing.
CheckBoxItem::~CheckBoxItem() { delete window_.data(); }

void CheckBoxItem::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (window_) window_->setText(caption);
}

void CheckBoxItem::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (window_) window_->setChecked(checked);
}

void CheckBoxItem::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (window_) window_->setEnabled(enabled);
}

// Not passed to the widget directly, because a hidden item gives up its cell and the boxes after
// it must move up.
void CheckBoxItem::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (collection_ != nullptr) collection_->changed();
}

// The returned reference survives later additions, since the vector holds pointers to the items;
// it ends when the item is removed.
CheckBoxItem& CheckBoxCollection::add(const QString& caption) {
  items_.push_back(std::make_unique<CheckBoxItem>(this));
  items_.back()->caption_ = caption;
  changed();
  return *items_.back();
}

void CheckBoxCollection::remove(int index) {
  if (index < 0 || index >= count()) return;
  items_.erase(items_.begin() + index);
  changed();
}

void CheckBoxCollection::clear() {
  items_.clear();
  changed();
}

void CheckBoxCollection::assign(const CheckBoxCollection& other) {
  // Clearing first would empty the source if a collection were assigned to itself.
  if (&other == this) return;
  items_.clear();
  for (const auto& source : other.items_) {
    items_.push_back(std::make_unique<CheckBoxItem>(this));
    CheckBoxItem& copy = *items_.back();
    copy.caption_ = source->caption_;
    copy.checked_ = source->checked_;
    copy.enabled_ = source->enabled_;
    copy.visible_ = source->visible_;
  }
  changed();
}

void CheckBoxCollection::changed() {
  if (owner_ != nullptr) owner_->layout_boxes();
}

Ost_check_group::Ost_check_group(QWidget* parent)
    : Ost_GroupBox(parent), boxes_(std::make_unique<CheckBoxCollection>(this)) {}

// The items' windows go before the group's own children are torn down.
Ost_check_group::~Ost_check_group() { boxes_.reset(); }

void Ost_check_group::setCheckBoxes(const CheckBoxCollection& boxes) { boxes_->assign(boxes); }

// An index out of range is ignored. OnCheckBoxClick is not raised, as setChecked() on a QCheckBox
// does not emit clicked.
void Ost_check_group::setChecked(int index, bool checked) {
  if (index < 0 || index >= boxes_->count()) return;
  boxes_->item(index).setChecked(checked);
}

bool Ost_check_group::getChecked(int index) const {
  if (index < 0 || index >= boxes_->count()) return false;
  return boxes_->item(index).Checked();
}

void Ost_check_group::setColumnCount(int count) {
  // At least one column, because layout_boxes() divides by the count.
  count = std::max(count, 1);
  if (count == boxes_->columns_) return;
  boxes_->columns_ = count;
  layout_boxes();
}

void Ost_check_group::layout_boxes() {
  CheckBoxCollection& c = *boxes_;
  c.visible_ = static_cast<int>(std::count_if(c.items_.begin(), c.items_.end(),
                                              [](const auto& item) { return item->visible_; }));
  // Rounds up: 7 visible items in 3 columns give 7 / 3 = 2, plus 1 for the remainder, so 3 rows.
  c.rows_ = c.visible_ / c.columns_ + (c.visible_ % c.columns_ != 0 ? 1 : 0);

  for (auto& item : c.items_) {
    if (!item->window_) {
      auto* box = new QCheckBox(this);
      CheckBoxItem* raw = item.get();
      // The box is the context object, so the connection ends when the item deletes its box and
      // raw is not used after that.
      QObject::connect(box, &QCheckBox::clicked, box, [this, raw] { box_clicked(raw); });
      item->window_ = box;
    }
    QCheckBox* box = item->window_;
    box->setText(item->caption_);
    box->setVisible(item->visible_);
    box->setChecked(item->checked_);
    box->setEnabled(item->enabled_);
  }

  const int h = row_height_;
  const int w = width() / c.columns_;
  const int top = h / 2 + 8;
  int k = 0;
  // Fills column by column: with 3 rows, the visible item k = 4 lands in column 1, row 1. Hidden
  // items do not advance k.
  for (auto& item : c.items_) {
    if (!item->visible_) continue;
    const int column = c.rows_ > 0 ? k / c.rows_ : 0;
    const int row = c.rows_ > 0 ? k % c.rows_ : 0;
    item->window_->setGeometry((w - 12) * column + 12, h * row + top, w - 12, h);
    ++k;
  }
  c.height_ = h * c.rows_ + top + 12;

  if (AutoSize() && !laying_out_ && height() != c.height_) {
    laying_out_ = true;  // the resize lays out again
    resize(width(), c.height_);
    laying_out_ = false;
  }
}

void Ost_check_group::box_clicked(CheckBoxItem* item) {
  item->checked_ = item->window_->isChecked();
  if (OnCheckBoxClick) OnCheckBoxClick(this, item);
}

void Ost_check_group::font_changed() {
  const int h = QFontMetrics(font()).height() + 7;
  // An unchanged row height needs no new layout.
  if (h == row_height_) return;
  row_height_ = h;
  layout_boxes();
}

// The font is taken as known once the group is polished (before its first show).
bool Ost_check_group::event(QEvent* event) {
  const bool result = Ost_GroupBox::event(event);
  if (event->type() == QEvent::Polish) font_changed();
  return result;
}

void Ost_check_group::changeEvent(QEvent* event) {
  Ost_GroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) font_changed();
}

void Ost_check_group::resizeEvent(QResizeEvent* event) {
  Ost_GroupBox::resizeEvent(event);
  layout_boxes();
}
