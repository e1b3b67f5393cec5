/*
 * Runs a dialog that lists model files in a grid, either revisions or added files, and paints the
 * change tint of grid cells. The constructor builds the widgets, fills items_ from files and hands
 * its address to the grid, which asks grid_cell_data for cell content. Clicking a checkbox or
 * leaving the notes editor writes straight into the listed Ifc_File and redraws. The notes editor
 * is a single hidden widget that edit_notes lays over a cell; edited_ holds the file it belongs to
 * while it is open.
 */
#include "compare/revision_list.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dialog_skin.h"
#include "dialogs/form_texts.h"
#include "foundation/gui/qt_text.h"
#include "foundation/number_format.h"
#include "ifc/ifc_file_list.h"
#include "ifc/ifc_tree_node.h"
#include "ui/drawing.h"
#include "ui/ost_buttons.h"
#include "ui/ost_edit.h"
#include "ui/panels.h"
#include "ui/text_flags.h"

namespace {

// Keys both the window's placement and the grid's layout, so changing it would cut users off from
// what they have stored.
constexpr const char* k_list_form_id = "Lista rewizji";
constexpr int k_open_revision_image = 4;
constexpr int k_add_file_image = 52;
constexpr TColor k_grey = 0x808080;

std::u16string list_key_text(const char* key) { return global_strings().get(key); }

QString date_time_text(double days);

// The sample 46749.8 is 28 December 2027, which gives day and month two digits each; a date such
// as 3 May could make the column too narrow.
std::vector<GRID_COLUMN> revision_columns() {
  // The date column is as wide as a long date in the platform's format.
  const std::u16string date_width = date_time_text(46749.8).toStdU16String();
  return {
      {"COL_NONE", u"", u"", 30, false},
      {"COL_REVISION", list_key_text("txt_revision"), u"88", 0, false},
      {"COL_DATE", list_key_text("txt_date"), date_width, 0, false},
      {"COL_FILENAME", list_key_text("txt_file_name"), u"8888888888888888", 0, false},
      {"COL_CHECKBOX", list_key_text("txt_loaded"), u"88888888", 0, false},
      {"COL_INFO", list_key_text("txt_notes"), u"8888888888888888", 0, false},
      {"COL_NETTO", list_key_text("txt_net_value"), u"8888888888", 0, false},
      {"COL_BRUTTO", list_key_text("txt_gross_value"), u"8888888888", 0, false},
  };
}

// Load times are kept as days since 1899-12-30 in local time.
QString date_time_text(double days) {
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  // The cast drops the fraction, so half a millisecond is added first, away from zero, to round to
  // the nearest one: 1.7 becomes 2.2 and then 2, -1.7 becomes -2.2 and then -2.
  const auto msecs = static_cast<qint64>(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5));
  return QLocale::system().toString(epoch.addMSecs(msecs), QLocale::ShortFormat);
}

std::u16string amount_text(double value) {
  return QString::fromUtf8(format_amount(value)).toStdU16String();
}

}  // namespace

Tfrm_revision_list::Tfrm_revision_list(Ifc_File_List* list, File_List_Kind kind, bool show_loaded,
                                       File_List_Command command, Image_List* small_images,
                                       QWidget* parent)
    : TIniForm(parent), files(list), kind_(kind), command_(std::move(command)) {
  setObjectName("frm_revision_list");
  setFont(QFont("DejaVu Sans", 9));

  grid = new Ost_vector_grid(this);
  grid->setObjectName("grid");
  // The editor is a child of the viewport, so edit_notes can use a cell's rectangle as its
  // geometry unchanged.
  edit_info = new Ost_multi_edit(grid->viewport());
  edit_info->setObjectName("edit_info");
  edit_info->set_want_returns(false);
  edit_info->hide();
  // The filter tells the window that the editor gained or lost the focus; without it a typed note
  // would not be stored.
  edit_info->installEventFilter(this);

  pnl_bottom_line = new Ost_Panel(this);
  pnl_bottom_line->setObjectName("pnl_bottom_line");
  pnl_bottom_line->setFixedHeight(2);
  pnl_bottom_line->set_bevel_outer(Bevel_Cut::lowered);

  pnl_bottom = new Ost_Panel(this);
  pnl_bottom->setObjectName("pnl_bottom");
  pnl_bottom->setFixedHeight(37);
  auto* bottom_row = new QHBoxLayout(pnl_bottom);
  bottom_row->setContentsMargins(0, 0, 0, 0);
  bottom_row->setSpacing(0);

  pnl_right = new Ost_Panel(pnl_bottom);
  pnl_right->setObjectName("pnl_right");
  pnl_right->set_border_width(3);
  auto* command_row = new QHBoxLayout(pnl_right);
  command_row->setContentsMargins(3, 3, 3, 3);
  command_row->setSpacing(0);
  btn_open = new Ost_custom_button(pnl_right);
  btn_open->setObjectName("btn_open");
  btn_open->setFixedSize(28, 31);
  btn_open->set_flat(true);
  Ost_custom_button1 = new Ost_custom_button(pnl_right);
  Ost_custom_button1->setObjectName("Ost_custom_button1");
  Ost_custom_button1->set_separator(true);
  Ost_custom_button1->setFixedSize(8, 31);
  Ost_custom_button1->setEnabled(false);
  command_row->addWidget(btn_open);
  command_row->addWidget(Ost_custom_button1);
  command_row->addStretch(1);

  pnl_buttons = new Ost_Panel(pnl_bottom);
  pnl_buttons->setObjectName("pnl_buttons");
  pnl_buttons->setFixedWidth(185);
  auto* button_row = new QHBoxLayout(pnl_buttons);
  button_row->setContentsMargins(8, 6, 8, 6);
  button_row->addStretch(1);
  btn_cancel = new QPushButton(pnl_buttons);
  btn_cancel->setObjectName("btn_cancel");
  btn_cancel->setDefault(true);
  btn_cancel->setAutoDefault(true);
  button_row->addWidget(btn_cancel);

  bottom_row->addWidget(pnl_right, 1);
  bottom_row->addWidget(pnl_buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(grid, 1);
  layout->addWidget(pnl_bottom_line);
  layout->addWidget(pnl_bottom);

  connect(btn_cancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(btn_open, &QAbstractButton::clicked, this, [this] { btn_open_click(); });

  std::string stored;
  load_placement(k_list_form_id, 460, stored, nullptr, Window_State::wsNormal, 660, 300, 237);

  grid->OnCellData = [this](Ost_standard_grid*, GridCellData& cell) { grid_cell_data(cell); };
  grid->OnCheckboxClick = [this](Ost_standard_grid*, const GridCellData& cell) {
    grid_checkbox_click(cell);
  };
  grid->OnDblClick = [this](GridBase*) { edit_notes(); };
  // The items are filled before init_grid takes the address of items_. The grid works on this
  // member, so later changes go through refill_items and a redraw.
  refill_items();
  const std::vector<GRID_COLUMN> columns = revision_columns();
  const INIT_GRID init{.col_count = 8,
                       .row_count = 2,
                       .align_col = COL_FILENAME,
                       .fixed_cols = 1,
                       .fixed_rows = 1,
                       .key = k_list_form_id,
                       .title = list_key_text("btn_revision_list")};
  grid->init_grid(init, std::span<const GRID_COLUMN>(columns), &items_);
  // Every column's state is set here: the stored layout is shared by both kinds of list.
  grid->ColDisable(COL_REVISION, kind_ == File_List_Kind::added_files);
  grid->ColDisable(COL_DATE, kind_ == File_List_Kind::added_files);
  grid->ColDisable(COL_CHECKBOX, !show_loaded);
  grid->ColDisable(COL_INFO, true);
  grid->ColDisable(COL_NETTO, true);
  grid->ColDisable(COL_BRUTTO, true);
  apply_form_skin(this);
  if (QAction* print = grid->menu_action(Ost_column_grid::cmd_print)) print->setVisible(false);
  btn_open->setImageList(small_images);
  Ost_custom_button1->setImageList(small_images);

  btn_open->setImageIndex(kind_ == File_List_Kind::added_files ? k_add_file_image
                                                               : k_open_revision_image);
  // A command without an enabled test leaves the button off. btn_open_click asks again after each
  // run, since the run may have changed the answer.
  btn_open->setEnabled(command_.enabled && command_.enabled());
  set_captions();
}

Tfrm_revision_list::~Tfrm_revision_list() { save_placement(""); }

void Tfrm_revision_list::set_captions() {
  setWindowTitle(text_of(kind_ == File_List_Kind::added_files ? "txt_file_list"
                                                               : "btn_revision_list"));
  btn_cancel->setText(text_of("txt.close"));
}

void Tfrm_revision_list::hide_revision_column() { grid->ColDisable(COL_REVISION, true); }

// A negative row stands for the grid's current row, as edit_notes uses it. The cast relies on
// refill_items putting nothing but entries of files into items_.
Ifc_File* Tfrm_revision_list::item_at_row(int row) const {
  return static_cast<Ifc_File*>(grid->getItem(row < 0 ? grid->Row() : row));
}

void Tfrm_revision_list::refill_items() {
  items_.clear();
  if (files == nullptr) return;
  for (size_t i = 0; i < files->count(); ++i) items_.add(files->at(i));
}

void Tfrm_revision_list::grid_cell_data(GridCellData& cell) const {
  if (cell.row < grid->FixedRows()) return;
  const auto* file = static_cast<const Ifc_File*>(cell.item);
  // A row below the heading without an item stands for an empty list: one text spans the row
  // instead of filling single columns.
  if (file == nullptr) {
    cell.set_spanning_text(list_key_text("txt_no_revisions"));
    return;
  }
  switch (cell.data_col) {
    case COL_NONE: cell.type = gctRaised; break;
    case COL_REVISION: cell.text = QString::number(file->index).toStdU16String(); break;
    case COL_DATE:
      cell.text = date_time_text(file->load_time).toStdU16String();
      cell.set_text_format(DT_SINGLELINE);
      cell.clear_text_format(DT_WORDBREAK);
      break;
    case COL_FILENAME:
      cell.text = file->path;
      // The same field drives the checkbox, so unticking a file also greys and locks its name.
      if (file->shown == 0) {
        cell.type = gctLocked;
        cell.text_color = k_grey;
      }
      break;
    case COL_CHECKBOX:
      cell.set_flags(cf_check_box);
      cell.check_state = file->shown != 0 ? check_checked : check_unchecked;
      break;
    case COL_INFO: cell.text = file->notes; break;
    case COL_NETTO:
      cell.set_text_format(DT_RIGHT);
      cell.text = amount_text(file->net_value);
      break;
    case COL_BRUTTO:
      cell.set_text_format(DT_RIGHT);
      cell.text = amount_text(file->gross_value);
      break;
    default: break;
  }
}

void Tfrm_revision_list::grid_checkbox_click(const GridCellData& cell) {
  auto* file = static_cast<Ifc_File*>(cell.item);
  if (file == nullptr) return;
  // Any non-zero value counts as shown and turns to 0; 0 turns to 1. The file itself changes at
  // once, and the redraw updates both the box and the name's colour.
  file->shown = file->shown != 0 ? 0 : 1;
  grid->UpdateView();
}

void Tfrm_revision_list::btn_open_click() {
  if (!command_.run) return;
  command_.run();
  btn_open->setEnabled(command_.enabled && command_.enabled());
  // The list may have changed while the command ran, so the items are read anew before the redraw.
  refill_items();
  grid->ForceRedraw(true);
}

void Tfrm_revision_list::edit_notes() {
  Ifc_File* file = item_at_row(-1);
  if (file == nullptr) return;
  int col = -1;
  for (int c = 0; c < grid->ColCount(); ++c) {
    // A notes column of width 0 does not count: col then stays -1 and the editor does not open.
    if (grid->get_col_id(c) == COL_INFO && grid->ColWidths(c) > 0) col = c;
  }
  if (col < 0) return;
  const Rect r = grid->CellRect(col, grid->Row());
  edited_ = file;
  // The editor covers the cell but is at least 40 high: a cell of 20 gets 40, one of 60 keeps 60.
  edit_info->setGeometry(r.left, r.top, r.right - r.left, std::max(r.bottom - r.top, 40));
  edit_info->setText(to_qstring(file->notes));
  // Cleared after the text is put in, so that edit_info_exit stores the notes only if the user has
  // changed them.
  edit_info->document()->setModified(false);
  edit_info->show();
  edit_info->setFocus();
}

bool Tfrm_revision_list::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_info) {
    if (event->type() == QEvent::FocusIn) edit_info_enter();
    if (event->type() == QEvent::FocusOut) edit_info_exit();
  }
  return TIniForm::eventFilter(watched, event);
}

void Tfrm_revision_list::edit_info_enter() {
  // Enter belongs to the editor while it has the focus.
  btn_cancel->setDefault(false);
  btn_cancel->setAutoDefault(false);
}

void Tfrm_revision_list::edit_info_exit() {
  if (edited_ != nullptr && edit_info->Modified()) {
    edited_->notes = edit_info->getText().toStdU16String();
    grid->UpdateView();
  }
  // Cleared before the editor is hidden, so that a further focus-out finds no file and stores
  // nothing.
  edited_ = nullptr;
  edit_info->hide();
  btn_cancel->setAutoDefault(true);
  btn_cancel->setDefault(true);
}

// Returns false when it has painted the background in the colours of the node's change flags, and
// true when it has painted nothing: for a selected or focused cell, or for flags that lack a light
// or dark colour. A null node is treated as flags 1. The highlighted row gets the glass effect in
// the dark colour alone; without a grid to draw it, the gradient is used.
bool draw_change_background(Ost_standard_grid* grid, Canvas& canvas, const Rect& rect,
                            const GridCellData& cell, const Ifc_Tree_Node* node) {
  const uint16_t flags = node != nullptr ? node->get_change_flags() : 1;
  if ((cell.flags & (cf_selected | cf_focused)) != 0) return true;
  const uint32_t light = change_color_light(flags);
  const uint32_t dark = change_color_dark(flags);
  if (light == k_no_change_colour || dark == k_no_change_colour) return true;
  if ((cell.flags & cf_highlighted_row) != 0 && grid != nullptr) {
    grid->DrawGlassCellBackground(canvas, rect, dark);
  } else {
    gradient_fill_hdc(canvas, rect, light, dark);
  }
  return false;
}
