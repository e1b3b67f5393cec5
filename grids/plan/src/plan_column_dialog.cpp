/*
 * Lets the user reorder, show and hide a plan's columns in a list, and writes the result back only
 * on OK. Each list row carries its TColumn pointer and a state number, and all editing happens on
 * those rows, so cancelling leaves the columns as they were. The order of use is load(), run(),
 * then apply() if run() returned true, as show_dialog() does. The first row is special: it can be
 * neither moved nor toggled, which the state number and the index checks enforce together.
 */
#include "grids_plan/plan_column_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/library_text.h"
#include "grids_plan/plan.h"
#include "ui/image_list.h"
#include "ui/ost_buttons.h"
#include "ui/panels.h"

namespace Ost {

namespace {

// Holds a plain TColumn pointer. The list does not own the columns, so they must outlive the rows.
constexpr int column_role = Qt::UserRole;
// Bit 0 means visible and bit 1 marks the first row: 0 hidden, 1 visible, 2 and 3 the same for the
// first row.
constexpr int state_role = Qt::UserRole + 1;

QString tr_text(const char* key, const char16_t* polish) {
  return QString::fromStdU16String(translate_text(key, polish));
}

Ost_Panel* panel(QWidget* parent, Bevel_Cut bevel, int border, int tag) {
  auto* p = new Ost_Panel(parent);
  p->set_bevel_outer(bevel);
  p->set_border_width(border);
  p->set_tag(tag);
  return p;
}

}  // namespace

// Builds the widgets and connections with an empty list; rows come from load() and pictures from
// the two image setters.
TColumnDialog::TColumnDialog(QWidget* parent)
    : TSizeForm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint) {
  setWindowTitle(tr_text("plan.columns.caption", u"Zarządzanie kolumnami"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  Ost_Panel* client = panel(this, Bevel_Cut::none, 0, 1);
  auto* client_layout = new QVBoxLayout(client);
  client_layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QTreeWidget(client);
  list_->setColumnCount(2);
  list_->setHeaderLabels({QString(), QString::fromStdU16String(library_text(1))});
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  list_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  list_->header()->resizeSection(0, 25);
  list_->header()->setMinimumSectionSize(25);
  list_->header()->setStretchLastSection(true);
  // Mouse events of an item view arrive at its viewport, so the filter that toggles the pictures
  // has to sit there and not on the list.
  list_->viewport()->installEventFilter(this);
  client_layout->addWidget(list_);
  middle->addWidget(client, 1);

  Ost_Panel* tool_line = panel(this, Bevel_Cut::lowered, 0, 0);
  tool_line->setFixedWidth(2);
  middle->addWidget(tool_line);
  Ost_Panel* tools = panel(this, Bevel_Cut::none, 2, 1);
  tools->setFixedWidth(32);
  auto* tool_layout = new QVBoxLayout(tools);
  tool_layout->setContentsMargins(2, 2, 2, 2);
  tool_layout->setSpacing(0);
  auto make_button = [&](int image, const char* key, const char16_t* polish) {
    auto* b = new Ost_custom_button(tools);
    b->set_flat(true);
    b->setFixedHeight(28);
    b->setImageIndex(image);
    // The bar in the text separates title from description and becomes a line break in the
    // tooltip.
    b->setToolTip(tr_text(key, polish).replace(QLatin1Char('|'), QLatin1Char('\n')));
    tool_layout->addWidget(b);
    return b;
  };
  up_ = make_button(2, "plan.columns.move_up", u"Przesuń w górę|Przesuwa kolumnę w górę");
  down_ = make_button(3, "plan.columns.move_down", u"Przesuń w dół|Przesuwa kolumnę w dół");
  auto* separator = new Ost_custom_button(tools);
  separator->set_flat(true);
  separator->set_separator(true);
  separator->setFixedHeight(8);
  separator->setEnabled(false);
  tool_layout->addWidget(separator);
  defaults_ = make_button(4, "plan.columns.defaults",
                          u"Przywróć domyślne|Przywraca domyślne ustawienie kolumn");
  tool_layout->addStretch(1);
  middle->addWidget(tools);
  outer->addLayout(middle, 1);

  Ost_Panel* bottom_line = panel(this, Bevel_Cut::lowered, 0, 0);
  bottom_line->setFixedHeight(2);
  outer->addWidget(bottom_line);
  Ost_Panel* bottom = panel(this, Bevel_Cut::none, 4, 2);
  bottom->setFixedHeight(33);
  auto* bottom_layout = new QHBoxLayout(bottom);
  bottom_layout->setContentsMargins(4, 4, 4, 4);
  bottom_layout->addStretch(1);
  auto* ok = new QPushButton(tr_text("plan.columns.ok", u"OK"), bottom);
  ok->setFixedSize(90, 25);
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr_text("plan.columns.cancel", u"Anuluj"), bottom);
  cancel->setFixedSize(90, 25);
  bottom_layout->addWidget(ok);
  bottom_layout->addSpacing(10);
  bottom_layout->addWidget(cancel);
  outer->addWidget(bottom);

  // run() takes 1 as consent. Cancel's 2 and the 0 that Qt returns on Escape or the close button
  // both count as refusal.
  connect(ok, &QPushButton::clicked, this, [this] { done(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(up_, &QAbstractButton::clicked, this, [this] { move_up(); });
  connect(down_, &QAbstractButton::clicked, this, [this] { move_down(); });
  connect(defaults_, &QAbstractButton::clicked, this, [this] { defaults(); });
  // Covers selection by mouse and keyboard; code that changes the row order calls update_buttons()
  // itself.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { update_buttons(); });
  list_->setFocus();
}

void TColumnDialog::set_button_images(Image_List* images) {
  if (images == button_images_) return;
  button_images_ = images;
  for (auto* b : {up_, down_, defaults_}) b->setImageList(images);
}

void TColumnDialog::set_state_images(Image_List* images) {
  if (images == state_images_) return;
  state_images_ = images;
  // Rows loaded before the pictures arrived get their icons here, so load() and this setter may
  // come in either order.
  for (int i = 0; i < list_->topLevelItemCount(); ++i) set_state(list_->topLevelItem(i), state_of(i));
}

// The state is stored even without pictures, since state_of() reads it back from the row. The same
// number picks the picture.
void TColumnDialog::set_state(QTreeWidgetItem* item, int state) {
  item->setData(0, state_role, state);
  if (state_images_ != nullptr) item->setIcon(0, QIcon(state_images_->image(state)));
}

int TColumnDialog::state_of(int index) const {
  const QTreeWidgetItem* item = list_->topLevelItem(index);
  return item != nullptr ? item->data(0, state_role).toInt() : -1;
}

TColumn* TColumnDialog::column_of(int index) const {
  const QTreeWidgetItem* item = list_->topLevelItem(index);
  return item != nullptr ? static_cast<TColumn*>(item->data(0, column_role).value<void*>()) : nullptr;
}

// Keeps a pointer to columns for apply(), so the object must live until then. Row i starts as
// column i.
void TColumnDialog::load(TColumns& columns) {
  columns_ = &columns;
  widths_reset_ = false;
  list_->clear();
  for (int i = 0; i < columns.count(); ++i) {
    TColumn* c = columns.at(i);
    auto* item = new QTreeWidgetItem(list_);
    item->setData(0, column_role, QVariant::fromValue(static_cast<void*>(c)));
    // A caption broken over lines is shown on one: a carriage return is dropped and a line feed
    // becomes a space.
    item->setText(1, QString::fromStdU16String(c->Caption()).replace(QLatin1Char('\r'), QString())
                         .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // A visible first column gets 1 + 2 = 3, a hidden later one 0.
    set_state(item, (c->Visible() ? 1 : 0) + (i == 0 ? 2 : 0));
  }
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  update_buttons();
  resize(std::max(width(), 300), 21 * columns.count() + 60);
}

bool TColumnDialog::run() { return exec() == 1; }

// Does nothing before load(). The rows are the source of truth for order and visibility, the
// columns the target.
void TColumnDialog::apply() {
  if (columns_ == nullptr) return;
  if (widths_reset_)
    for (int i = 0; i < columns_->count(); ++i) columns_->at(i)->reset_width();
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    TColumn* c = column_of(i);
    // Going from the top down, a move to i leaves positions 0 to i - 1 untouched, so those already
    // placed stay right.
    columns_->move(c, i);
    c->set_Visible((state_of(i) & 1) != 0);
  }
  // Needed even if no row changed, because reset_width() does not lay the plan out itself.
  columns_->changed();
}

void TColumnDialog::update_buttons() {
  const int index = list_->indexOfTopLevelItem(list_->currentItem());
  // Row 1 may not go up, as it would displace the fixed first row. With no current row the index
  // is -1 and both buttons go off.
  up_->setEnabled(index > 1);
  down_->setEnabled(index > 0 && index < list_->topLevelItemCount() - 1);
}

// The target index counts positions after the row has been taken out. Taking it out also loses it
// as the current row, so it is selected again.
void TColumnDialog::move_item(int from, int to) {
  list_->setUpdatesEnabled(false);
  QTreeWidgetItem* item = list_->takeTopLevelItem(from);
  list_->insertTopLevelItem(to, item);
  list_->setCurrentItem(item);
  list_->setUpdatesEnabled(true);
  update_buttons();
}

void TColumnDialog::move_up() {
  const int index = list_->indexOfTopLevelItem(list_->currentItem());
  if (index >= 2) move_item(index, index - 1);
}

void TColumnDialog::move_down() {
  const int index = list_->indexOfTopLevelItem(list_->currentItem());
  if (index > 0 && index < list_->topLevelItemCount() - 1) move_item(index, index + 1);
}

// Restores order and visibility in the rows alone. Ids are handed out in rising order by
// TColumns::add(), so sorting by id brings back the order of creation.
void TColumnDialog::defaults() {
  std::vector<QTreeWidgetItem*> items;
  while (list_->topLevelItemCount() > 0) items.push_back(list_->takeTopLevelItem(0));
  std::stable_sort(items.begin(), items.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return static_cast<TColumn*>(a->data(0, column_role).value<void*>())->id() <
           static_cast<TColumn*>(b->data(0, column_role).value<void*>())->id();
  });
  for (std::size_t i = 0; i < items.size(); ++i) {
    list_->addTopLevelItem(items[i]);
    const TColumn* c = static_cast<TColumn*>(items[i]->data(0, column_role).value<void*>());
    // The first-row bit follows the position, so a column that was first before and now is not can
    // be toggled again.
    set_state(items[i], (c->default_visible ? 1 : 0) + (i == 0 ? 2 : 0));
  }
  // The widths are reset when the dialog is applied: Cancel keeps them.
  widths_reset_ = true;
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  update_buttons();
}

void TColumnDialog::toggle(int index) {
  QTreeWidgetItem* item = list_->topLevelItem(index);
  if (item == nullptr) return;
  const int state = state_of(index);
  // States 2 and 3 belong to the first row, which cannot be toggled.
  if (state >= 2) return;
  const int toggled = state == 0 ? 1 : 0;
  set_state(item, toggled);
  const TColumn* column = column_of(index);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const TColumn* other = column_of(i);
    // A linked column is set to the same new state, not flipped on its own. Links are followed one
    // step, from the clicked column, and a linked first row is left alone.
    if (other != nullptr && other->id() == column->LinkedColumn && state_of(i) < 2)
      set_state(list_->topLevelItem(i), toggled);
  }
}

// Expects viewport coordinates and answers only for list column 0, where the picture is.
QTreeWidgetItem* TColumnDialog::state_picture_at(const QPoint& pos) const {
  QTreeWidgetItem* item = list_->itemAt(pos);
  if (item == nullptr || list_->columnAt(pos.x()) != 0) return nullptr;
  return item;
}

// Makes a picture act like a button: it toggles when the left button goes down and up on the same
// row's picture. Events are passed on to the base class, so normal selection still works.
bool TColumnDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      pressed_item_ = m->button() == Qt::LeftButton ? state_picture_at(m->position().toPoint()) : nullptr;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(event);
      QTreeWidgetItem* item = state_picture_at(m->position().toPoint());
      if (m->button() == Qt::LeftButton && item != nullptr && item == pressed_item_)
        toggle(list_->indexOfTopLevelItem(item));
      pressed_item_ = nullptr;
    }
  }
  return TSizeForm::eventFilter(watched, event);
}

void TColumnDialog::apply_style() {
  TSizeForm::apply_style();
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Base, Qt::white);
  list_->setPalette(pal);
  QFont f = list_->font();
  // Qt reports a point size of -1 for a font set in pixels, hence the second branch.
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() + 1);
  else f.setPixelSize(f.pixelSize() + 1);
  list_->setFont(f);
}

void TColumns::show_dialog() {
  TPlan* p = plan();
  // Runs modally on the stack. A missing plan is allowed and just leaves the dialog without
  // pictures.
  TColumnDialog dialog(p);
  dialog.set_button_images(p != nullptr ? p->Images() : nullptr);
  dialog.set_state_images(p != nullptr ? p->CheckImages() : nullptr);
  dialog.load(*this);
  if (dialog.run()) {
    dialog.apply();
    if (p != nullptr) p->update();
  }
}

}  // namespace Ost
