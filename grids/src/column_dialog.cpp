/*
 * Lets the user reorder a grid's columns and tick which ones show, working on the grid itself
 * rather than on a copy. load_cols_to_list makes a row for each listed column and stores the
 * column's display position and state in it. A click in the tick cell goes through eventFilter to
 * tick, and the arrow buttons go through exchange_rows; both change grid and list together.
 * run_column_dialog relies on the order load, exec, apply_on_close, because the last step reads
 * the check box that the first one set up.
 */
#include "grids/column_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/library_text.h"
#include "grids/ost_column_grid.h"
#include "ui/colors.h"
#include "ui/image_list.h"
#include "ui/ost_buttons.h"
#include "ui/panels.h"

namespace {

QString text(int index) { return QString::fromStdU16String(library_text(index)); }

// A check box picture in the style: ticked or not, greyed or not.
QIcon state_icon(QWidget* widget, bool checked, bool greyed) {
  QPixmap pixmap(16, 16);
  // A new QPixmap holds undefined pixels, so it is cleared before the style draws an indicator
  // that need not cover the whole square.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QStyleOptionButton option;
  option.rect = QRect(1, 1, 14, 14);
  option.state = (checked ? QStyle::State_On : QStyle::State_Off) |
                 (greyed ? QStyle::State_None : QStyle::State_Enabled);
  option.palette = widget->palette();
  if (greyed) option.palette.setCurrentColorGroup(QPalette::Disabled);
  widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
  return QIcon(pixmap);
}

constexpr int position_role = Qt::UserRole;
constexpr int state_role = Qt::UserRole + 1;

}  // namespace

Tdlg_cols::Tdlg_cols(QWidget* owner, Ost_column_grid& grid) : TSizeForm(owner), grid_(grid) {
  setWindowTitle(text(2));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  pnl_main_ = new Ost_Panel(this);
  auto* main_layout = new QHBoxLayout(pnl_main_);
  main_layout->setContentsMargins(6, 6, 6, 6);
  auto* left = new QVBoxLayout();
  list_ = new QTreeWidget(pnl_main_);
  list_->setColumnCount(2);
  list_->setHeaderLabels({QString(), text(1)});
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setSectionsClickable(false);
  list_->header()->setStretchLastSection(true);
  list_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  list_->setColumnWidth(0, 25);
  QPalette white = list_->palette();
  white.setColor(QPalette::Base, Qt::white);
  list_->setPalette(white);
  // Mouse events of an item view arrive at its viewport, not at the view, so the filter has to sit
  // there for eventFilter to see them.
  list_->viewport()->installEventFilter(this);
  left->addWidget(list_, 1);
  pnl_check_ = new Ost_Panel(pnl_main_);
  auto* check_layout = new QHBoxLayout(pnl_check_);
  check_layout->setContentsMargins(0, 4, 0, 0);
  btn_dolicz_ = new QCheckBox(pnl_check_);
  check_layout->addWidget(btn_dolicz_);
  left->addWidget(pnl_check_);
  main_layout->addLayout(left, 1);

  auto* bar_left = new QVBoxLayout();
  auto make_button = [this](int hint) {
    auto* button = new Ost_custom_button(pnl_main_);
    button->setToolTip(text(hint));
    button->setFixedSize(28, 28);
    return button;
  };
  btn_move_up_ = make_button(10);
  btn_move_down_ = make_button(11);
  btn_default_ = make_button(12);
  // The form's own pictures: up, down, restore.
  auto* images = new Image_List(16, 16, this);
  for (QStyle::StandardPixmap picture :
       {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_BrowserReload}) {
    images->add(style()->standardIcon(picture).pixmap(16, 16));
  }
  int index = 0;
  for (Ost_custom_button* button : {btn_move_up_, btn_move_down_, btn_default_}) {
    button->setImageList(images);
    button->setImageIndex(index++);
  }
  bar_left->addWidget(btn_move_up_);
  bar_left->addWidget(btn_move_down_);
  bar_left->addWidget(btn_default_);
  bar_left->addStretch(1);
  main_layout->addLayout(bar_left);
  outer->addWidget(pnl_main_, 1);

  pnl_down_ = new Ost_Panel(this);
  auto* down_layout = new QHBoxLayout(pnl_down_);
  down_layout->setContentsMargins(6, 6, 6, 6);
  down_layout->addStretch(1);
  btn_ok_ = new QPushButton(text(0), pnl_down_);
  btn_ok_->setDefault(true);
  down_layout->addWidget(btn_ok_);
  outer->addWidget(pnl_down_);

  connect(btn_ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btn_move_up_, &QAbstractButton::clicked, this, [this] { move_up(); });
  connect(btn_move_down_, &QAbstractButton::clicked, this, [this] { move_down(); });
  connect(btn_default_, &QAbstractButton::clicked, this, [this] { restore_defaults(); });

  // Bit 0 of a state is the tick and values from 2 up are greyed: 1 is ticked, 2 is unticked and
  // greyed, 3 is ticked and greyed. set_row_state indexes this array, so it must be filled before
  // rows are loaded.
  for (int state = 0; state < 4; ++state)
    state_icons_[state] = state_icon(this, (state & 1) != 0, state >= 2);

  // The grid's colours on the form and its panels.
  const Ost_Colors& colors = grid.Colors();
  QPalette form = palette();
  form.setColor(QPalette::Window, to_qcolor(colors.GradientLo()));
  setPalette(form);
  for (Ost_Panel* panel : {pnl_main_, pnl_down_, pnl_check_}) {
    panel->set_colors(0, colors.BorderLo());
    panel->set_colors(1, colors.BorderHi());
    panel->set_transparent(panel == pnl_check_);
  }
  resize(352, 332);
  set_min_size(240, 212);
}

QTreeWidgetItem* Tdlg_cols::item(int row) const { return list_->topLevelItem(row); }
int Tdlg_cols::row_count() const { return list_->topLevelItemCount(); }
int Tdlg_cols::row_state(int row) const { return item(row)->data(0, state_role).toInt(); }
QString Tdlg_cols::row_text(int row) const { return item(row)->text(1); }
int Tdlg_cols::row_position(int row) const { return item(row)->data(0, position_role).toInt(); }

void Tdlg_cols::set_row_state(int row, int state) {
  QTreeWidgetItem* it = item(row);
  it->setData(0, state_role, state);
  it->setIcon(0, state_icons_[state]);
  it->setForeground(1, state >= 2 ? QBrush(Qt::gray) : QBrush());
}

// Rows follow display order, but columns that are not Visible are left out, so row and grid
// position can differ: with position 2 left out, row 2 stands for position 3. Each row therefore
// carries its position, which tick and exchange_rows use to reach the grid.
void Tdlg_cols::load_cols_to_list() {
  list_->clear();
  const INIT_GRID& init = grid_.init_record();
  for (int position = 0; position < grid_.ColCount(); ++position) {
    const int id = grid_.get_col_id(position);
    if (id < 0 || static_cast<size_t>(id) >= grid_.Columns.size()) continue;
    const Ost_column& column = grid_.Columns[id];
    if (!column.Visible) continue;
    QString caption = QString::fromStdU16String(column.Caption);
    // The pair is replaced before the lone line feed; the other way round, a carriage return would
    // stay in the caption.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    if (caption.isEmpty() && position == 0) caption = text(7);
    auto* it = new QTreeWidgetItem(list_);
    it->setText(1, caption);
    it->setData(0, position_role, position);
    int state = grid_.getColHidden(id) ? hidden : shown;
    // Adding 2 keeps the tick but locks it: tick refuses such rows, while move_up and move_down do
    // not look at the state.
    if (id == init.align_col || id == 0 || column.Disabled || column.Align) state += 2;
    set_row_state(row_count() - 1, state);
  }
  // The box can be used unless the design's align_col is -1, and its tick shows whether alignment
  // is on in the grid right now. A negative align_col gets the wording without a caption, as there
  // is no column to name.
  btn_dolicz_->setEnabled(init.align_col != -1);
  btn_dolicz_->setChecked(grid_.AlignColNumber() != -1);
  if (init.align_col < 0) {
    btn_dolicz_->setText(text(9));
  } else if (static_cast<size_t>(init.align_col) < grid_.Columns.size()) {
    btn_dolicz_->setText(text(8) + u' ' +
                         QString::fromStdU16String(grid_.Columns[init.align_col].Caption));
  }
}

void Tdlg_cols::tick(int row) {
  if (row < 0 || row >= row_count()) return;
  const int state = row_state(row);
  if (state >= 2) return;
  const int next = state == shown ? hidden : shown;
  set_row_state(row, next);
  const int id = grid_.get_col_id(row_position(row));
  if (grid_.getColHidden(id) != (next == hidden)) grid_.setColHidden(id, next == hidden);
}

void Tdlg_cols::select_row(int row) {
  if (row >= 0 && row < row_count()) list_->setCurrentItem(item(row));
}

int Tdlg_cols::selected_row() const {
  QTreeWidgetItem* current = list_->currentItem();
  return current == nullptr ? -1 : list_->indexOfTopLevelItem(current);
}

// A row stands for a fixed position, so the position data stays put and only state and caption
// trade places, matching the swap just made in the grid. Rows at positions 2 and 4 keep those
// numbers while their columns change over. Selection moves to b so that repeated clicks carry the
// same column onward.
void Tdlg_cols::exchange_rows(int a, int b) {
  grid_.ExchangeColumns(row_position(a), row_position(b), true);
  const int state_a = row_state(a);
  const QString text_a = row_text(a);
  set_row_state(a, row_state(b));
  item(a)->setText(1, row_text(b));
  set_row_state(b, state_a);
  item(b)->setText(1, text_a);
  select_row(b);
}

// Row 0 stays put: row 1 cannot go up into its place, and move_down does not start from it. With
// nothing selected, selected_row gives -1, which both methods turn away.
void Tdlg_cols::move_up() {
  const int row = selected_row();
  if (row >= 2) exchange_rows(row, row - 1);
}

void Tdlg_cols::move_down() {
  const int row = selected_row();
  if (row >= 1 && row < row_count() - 1) exchange_rows(row, row + 1);
}

void Tdlg_cols::restore_defaults() {
  grid_.set_to_default();
  load_cols_to_list();
}

// A disabled check box means the design has no align column, so the grid's alignment is left
// alone. When the box is ticked, the column's Width goes in as the minimum before alignment is
// switched on.
void Tdlg_cols::apply_on_close() {
  grid_.WriteColumnsToConfig();
  if (!btn_dolicz_->isEnabled()) return;
  const int align = grid_.init_record().align_col;
  if (btn_dolicz_->isChecked()) {
    if (align >= 0 && static_cast<size_t>(align) < grid_.Columns.size())
      grid_.setAlignColMinWidth(grid_.Columns[align].Width);
    grid_.setAlignColId(align);
  } else {
    grid_.setAlignColNumber(-1);
  }
}

int Tdlg_cols::state_row_at(const QPoint& point) const {
  QTreeWidgetItem* it = list_->itemAt(point);
  if (it == nullptr || list_->columnAt(point.x()) != 0) return -1;
  return list_->indexOfTopLevelItem(it);
}

bool Tdlg_cols::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      pressed_row_ = mouse->button() == Qt::LeftButton ? state_row_at(mouse->position().toPoint()) : -1;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int row = state_row_at(mouse->position().toPoint());
      // A tick needs the left button pressed and released in the tick cell of the same row;
      // sliding off before the release cancels it.
      if (mouse->button() == Qt::LeftButton && row >= 0 && row == pressed_row_) tick(row);
      pressed_row_ = -1;
    }
  }
  return TSizeForm::eventFilter(watched, event);
}

void Tdlg_cols::showEvent(QShowEvent* event) {
  TSizeForm::showEvent(event);
  // As tall as the list's rows plus one.
  const int row_height = row_count() > 0 ? list_->sizeHintForRow(0) : 18;
  const int list_height = list_->header()->height() + row_height * (row_count() + 1) +
                          2 * list_->frameWidth();
  // What the window holds besides the list; adding it turns a list height into a window height.
  // With 5 rows of 20, a header of 24 and a frame of 1, the list asks for 24 + 120 + 2 = 146.
  const int extra = height() - list_->height();
  resize(width(), std::max(list_height + extra, 212));
  select_row(1);
}

// The grid's command: the dialog runs modally; afterwards the layout is written and the align
// choice applied.
void run_column_dialog(Ost_column_grid& grid) {
  Tdlg_cols dialog(&grid, grid);
  dialog.load_cols_to_list();
  // The result of exec is not looked at, so closing the window without the OK button applies the
  // same choices.
  dialog.exec();
  dialog.apply_on_close();
}
