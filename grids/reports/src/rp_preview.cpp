/*
 * Shows a report in a modal dialog with a page index, zoom and page navigation, or sends it
 * straight to the printer. execute and execute_from_file call begin_call to store the settings and
 * create raport_, fill it from a callback or a file, then preview or print it, and finish_call
 * drops it again. current_page_ and range_start_ use the engine's page order, preview_ counts from
 * 0 at range_start_, and real_page_no and order_page_no convert for the number box. A page move
 * sets current_page_, then calls go_to_current and update_nav_buttons.
 */
#include "reports/rp_preview.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/gui/cursor_wait.h"
#include "foundation/gui/printer_helpers.h"
#include "foundation/library_text.h"
#include "foundation/token_list.h"
#include "ui/image_list.h"
#include "ui/message_dialog.h"
#include "ui/ost_buttons.h"
#include "ui/ost_lists.h"
#include "ui/ost_number_edit.h"
#include "ui/ost_painted.h"
#include "ui/panels.h"
#include "reports/ost_print_preview.h"
#include "reports/qt_report.h"

namespace reports {

namespace {

constexpr unsigned message_icon_exclamation_flag = 0x30;

// The length is passed along, so the view need not end in a zero character.
QString qtext(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The short part of a "short|long" hint.
QString hint_text(int index) {
  const QString text = qtext(library_text(index));
  // Section 0 ends at the first bar; a text without a bar comes back whole.
  return text.section(QLatin1Char('|'), 0, 0);
}

// Delivers pending events in the middle of a call, so other handlers of the dialog may run before
// it returns.
void process_messages() { QCoreApplication::processEvents(); }

// The five pictures of the dialog: the index, first, previous, next and last page.
void fill_images(Image_List& images) {
  // build passes 0 to 4 to tool_button in the order of the make calls below, so a new picture
  // belongs at the end.
  const int size = images.width();
  auto make = [&](const std::function<void(QPainter&)>& draw) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 70, 130));
    draw(painter);
    // Painting has to end before the pixmap is handed over, because a pixmap should not be copied
    // while a painter is active on it.
    painter.end();
    images.add(picture);
  };
  const double s = size;
  // x is the left edge and right puts the tip on the right. At size 20, x = 7 spans 7 to 14 across
  // and 4 to 16 down.
  auto triangle = [&](QPainter& p, double x, bool right) {
    const QPointF points[3] = {{right ? x : x + s * 0.35, s * 0.2},
                               {right ? x + s * 0.35 : x, s * 0.5},
                               {right ? x : x + s * 0.35, s * 0.8}};
    p.drawPolygon(points, 3);
  };
  make([&](QPainter& p) {
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRect(QRectF(s * 0.2, s * 0.1, s * 0.6, s * 0.8));
    p.setPen(QPen(QColor(40, 70, 130), 1));
    for (int i = 0; i < 4; ++i)
      p.drawLine(QPointF(s * 0.3, s * (0.25 + 0.15 * i)), QPointF(s * 0.7, s * (0.25 + 0.15 * i)));
  });
  // Mirror image of the last picture: bar 0.2 to 0.32 and triangle 0.35 to 0.7 here, triangle 0.3
  // to 0.65 and bar 0.68 to 0.8 there.
  make([&](QPainter& p) {
    p.drawRect(QRectF(s * 0.2, s * 0.2, s * 0.12, s * 0.6));
    triangle(p, s * 0.35, false);
  });
  make([&](QPainter& p) { triangle(p, s * 0.3, false); });
  make([&](QPainter& p) { triangle(p, s * 0.35, true); });
  make([&](QPainter& p) {
    triangle(p, s * 0.3, true);
    p.drawRect(QRectF(s * 0.68, s * 0.2, s * 0.12, s * 0.6));
  });
}

Ost_Panel* line_panel(QWidget* parent) {
  auto* panel = new Ost_Panel(parent);
  panel->setFixedHeight(2);
  panel->set_bevel_outer(Bevel_Cut::lowered);
  return panel;
}

Ost_custom_button* tool_button(QWidget* parent, Image_List* images, int image,
                               Ost_BUTTON_POS position) {
  auto* button = new Ost_custom_button(parent);
  button->setFixedSize(28, 28);
  button->setImageList(images);
  button->setImageIndex(image);
  button->set_position(position);
  button->setShowCaption(false);
  return button;
}

}  // namespace

// --- the arrows of the page number

Up_Down::Up_Down(Ost_number_edit* edit, QWidget* parent) : QWidget(parent), edit_(edit) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto arrow = [&](Qt::ArrowType type, int direction) {
    auto* button = new QToolButton(this);
    button->setArrowType(type);
    button->setFixedSize(16, 11);
    // Without focus of their own, the arrows leave the caret in the number edit when they are
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, direction] { step(direction); });
    layout->addWidget(button);
  };
  arrow(Qt::UpArrow, 1);
  arrow(Qt::DownArrow, -1);
}

// The edit's value is not touched here; it meets the new range at the next step.
void Up_Down::set_range(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

// The value is cut to a whole number, moved and clamped: 3.7 with direction 1 and increment 1
// gives 4. The inner max matters because std::clamp needs an upper bound not below the lower one;
// a range of 5 to 0 pins the value at 5.
void Up_Down::step(int direction) {
  const int value = static_cast<int>(std::trunc(edit_->get_value()));
  const int next = std::clamp(value + direction * increment_, minimum_, std::max(minimum_, maximum_));
  edit_->set_value(next);
  // Runs even when the clamp left the value unchanged. The dialog hangs edit_goto_exit here, and
  // that is what turns the new number into a page move.
  if (OnClick) OnClick();
}

// --- the dialog

Tdlg_rp_preview::Tdlg_rp_preview(Report_Printer* printer, QWidget* parent)
    : TIniForm(parent), printer_(printer) {
  // The controls must exist first, because the stored values below go into the index button, the
  // tree and the zoom combo.
  build();
  std::string stored;
  load_placement(placement_key, min_width, stored, placement_key, Window_State::wsNormal,
                 default_width, default_height, min_height);
  // The tokens are taken in the order in which data_text appends them. Clamping keeps a damaged or
  // outdated value within the combo's entries: anything above zoom_whole_page becomes
  // zoom_whole_page.
  zoom_index_ = static_cast<unsigned>(std::clamp(take_int_token(stored, zoom_page_width), 0,
                                                 static_cast<int>(zoom_whole_page)));
  btn_show_index_->set_down(take_int_token(stored, 0) != 0);
  tree_width_ = std::max(20, take_int_token(stored, default_tree_width));
  // Passing false leaves out set_page_size, since the zoom combo has no entries yet.
  btn_show_index_click(false);
  // The entries must follow the order of the zoom constants, because set_page_size switches on the
  // combo's current index.
  for (const char* item : {"300%", "200%", "150%", "100%"}) combo_zoom_->addItem(QString::fromLatin1(item));
  combo_zoom_->addItem(qtext(library_text(46)));
  combo_zoom_->addItem(qtext(library_text(47)));
  // The whole page is only the starting choice; execute selects the stored zoom_index_ just before
  // it shows the preview.
  combo_zoom_->setCurrentIndex(zoom_whole_page);
  zoom_change();
  localization();
}

// The child controls are still alive in the destructor body, so data_text can read the button and
// the splitter here. QWidget deletes them later, in its own destructor.
Tdlg_rp_preview::~Tdlg_rp_preview() { save_placement(data_text()); }

// Zoom, index button, tree width: the constructor reads the tokens back by position, so a new
// value goes at the end in both places.
std::string Tdlg_rp_preview::data_text() const {
  std::string text;
  append_int_token(text, static_cast<int>(zoom_index_));
  append_int_token(text, btn_show_index_->Down() ? 1 : 0);
  append_int_token(text, current_tree_width());
  return text;
}

// Creates the controls from top to bottom. Each one has a Qt parent that deletes it, so the member
// pointers own nothing. The connections come last, so that setting up one control cannot call a
// handler that uses another one still missing.
void Tdlg_rp_preview::build() {
  resize(737, 537);
  setSizeGripEnabled(true);
  auto* form_layout = new QVBoxLayout(this);
  form_layout->setContentsMargins(0, 0, 0, 0);
  form_layout->setSpacing(0);

  images_ = new Image_List(20, 20, this);
  fill_images(*images_);

  pnl_main_ = new Ost_Panel(this);
  pnl_main_->set_border_width(2);
  pnl_main_->set_tag(1);
  auto* main_layout = new QVBoxLayout(pnl_main_);
  main_layout->setContentsMargins(3, 3, 3, 3);
  pnl_top_ = new Ost_Panel(pnl_main_);
  pnl_top_->setFixedHeight(32);
  pnl_top_->set_tag(-1);
  pnl_top_->set_bevel_outer(Bevel_Cut::none);
  main_layout->addWidget(pnl_top_);
  auto* top = new QHBoxLayout(pnl_top_);
  top->setContentsMargins(0, 1, 0, 1);
  top->setSpacing(4);

  auto* index_panel = new Ost_Panel(pnl_top_);
  index_panel->setFixedSize(35, 30);
  index_panel->set_border_width(1);
  index_panel->set_tag(-1);
  auto* index_layout = new QHBoxLayout(index_panel);
  index_layout->setContentsMargins(1, 1, 1, 1);
  btn_show_index_ = tool_button(index_panel, images_, 0, BP_NONE);
  btn_show_index_->set_group_index(1);
  btn_show_index_->set_allow_all_up(true);
  // The index starts out shown; the constructor then replaces this state with the stored one.
  // btn_show_index_click and data_text read it back through Down().
  btn_show_index_->set_down(true);
  index_layout->addWidget(btn_show_index_);
  index_layout->addStretch();
  top->addWidget(index_panel);

  txt_zoom_ = new QLabel(pnl_top_);
  txt_zoom_->setFixedWidth(84);
  txt_zoom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top->addWidget(txt_zoom_);
  combo_zoom_ = new Ost_combo(pnl_top_);
  // A list to choose from: the combo's edit only shows the choice.
  if (combo_zoom_->lineEdit() != nullptr) combo_zoom_->lineEdit()->setReadOnly(true);
  combo_zoom_->setMinimumWidth(121);
  combo_zoom_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  top->addWidget(combo_zoom_);

  auto* bar_btns = new Ost_Panel(pnl_top_);
  bar_btns->setFixedSize(134, 30);
  bar_btns->set_border_width(1);
  bar_btns->set_tag(-1);
  auto* bar_layout = new QHBoxLayout(bar_btns);
  bar_layout->setContentsMargins(1, 1, 1, 1);
  bar_layout->setSpacing(0);
  auto* sep_01 = new Ost_custom_button(bar_btns);
  sep_01->set_separator(true);
  sep_01->setEnabled(false);
  sep_01->setFixedWidth(6);
  bar_layout->addWidget(sep_01);
  btn_first_ = tool_button(bar_btns, images_, 1, BP_LEFT);
  btn_prev_ = tool_button(bar_btns, images_, 2, BP_CENTER);
  btn_next_ = tool_button(bar_btns, images_, 3, BP_CENTER);
  btn_last_ = tool_button(bar_btns, images_, 4, BP_RIGHT);
  for (Ost_custom_button* button : {btn_first_, btn_prev_, btn_next_, btn_last_}) {
    button->set_allow_all_up(true);
    bar_layout->addWidget(button);
  }
  bar_layout->addStretch();
  top->addWidget(bar_btns);

  txt_goto_ = new QLabel(pnl_top_);
  txt_goto_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top->addWidget(txt_goto_);
  edit_goto_ = new Ost_number_edit(pnl_top_);
  edit_goto_->setFixedWidth(49);
  edit_goto_->set_char_range(QStringLiteral("0123456789-"));
  edit_goto_->set_format(QStringLiteral("0"));
  // Shows the same truncated number that edit_goto_exit and Up_Down::step work with, so 3.9
  // appears as 3.
  edit_goto_->OnFormat = [](QObject*, double value, QString& text) {
    text = QString::number(static_cast<long long>(std::trunc(value)));
  };
  edit_goto_->set_text(QStringLiteral("0"));
  top->addWidget(edit_goto_);
  updn_goto_ = new Up_Down(edit_goto_, pnl_top_);
  top->addWidget(updn_goto_);
  txt_range_ = new QLabel(pnl_top_);
  top->addSpacing(6);
  top->addWidget(txt_range_);
  top->addStretch();
  form_layout->addWidget(pnl_main_);
  form_layout->addWidget(line_panel(this));

  splitter_ = new Ost_splitter(Qt::Horizontal, this);
  splitter_->setHandleWidth(4);
  splitter_->setBevelType(bvtStripes);
  splitter_->set_color(15915714);
  splitter_->setColorBorderHi(13989939);
  splitter_->setColorBorderLo(16445929);
  // Dragging the handle cannot squeeze the tree to nothing. Together with its minimum width of 20
  // this leaves hiding to the index button, so the button's state and the tree agree.
  splitter_->setChildrenCollapsible(false);
  tree_ = new QTreeWidget(splitter_);
  tree_->setHeaderHidden(true);
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setIndentation(19);
  tree_->setMinimumWidth(20);
  preview_ = new Ost_print_preview(splitter_);
  preview_->set_centered(true);
  Ost_Colors colors;
  colors.set_color(Ost_Color::BorderLo, 9335646);
  preview_->set_colors(colors);
  splitter_->addWidget(tree_);
  splitter_->addWidget(preview_);
  // When the window grows, the extra width goes to the preview and the tree keeps its own.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  form_layout->addWidget(splitter_, 1);

  form_layout->addWidget(line_panel(this));
  auto* pnl_bottom = new Ost_Panel(this);
  pnl_bottom->setFixedHeight(37);
  pnl_bottom->set_tag(2);
  pnl_bottom->set_bevel_outer(Bevel_Cut::none);
  auto* bottom = new QHBoxLayout(pnl_bottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addStretch();
  auto* pnl_buttons = new Ost_Panel(pnl_bottom);
  pnl_buttons->setFixedWidth(188);
  pnl_buttons->set_bevel_outer(Bevel_Cut::none);
  auto* buttons = new QHBoxLayout(pnl_buttons);
  buttons->setContentsMargins(0, 6, 6, 6);
  buttons->setSpacing(2);
  btn_move_ = new QPushButton(pnl_buttons);
  btn_cancel_ = new QPushButton(pnl_buttons);
  for (QPushButton* button : {btn_move_, btn_cancel_}) {
    button->setFixedSize(90, 25);
    // Push buttons in a QDialog are auto-default, so Enter in the page number could otherwise
    // press one of these two.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  bottom->addWidget(pnl_buttons);
  form_layout->addWidget(pnl_bottom);

  // The events of the controls.
  connect(btn_show_index_, &QAbstractButton::clicked, this, [this] { btn_show_index_click(true); });
  connect(combo_zoom_, &QComboBox::currentIndexChanged, this, [this] { zoom_change(); });
  connect(btn_first_, &QAbstractButton::clicked, this, [this] { first_click(); });
  connect(btn_prev_, &QAbstractButton::clicked, this, [this] { prev_click(); });
  connect(btn_next_, &QAbstractButton::clicked, this, [this] { next_click(); });
  connect(btn_last_, &QAbstractButton::clicked, this, [this] { last_click(); });
  connect(btn_move_, &QPushButton::clicked, this, [this] { print_click(); });
  connect(btn_cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { tree_change(item); });
  // Leaving the number edit and clicking its arrows share one path, so both are clamped and shown
  // in the same way.
  edit_goto_->OnExit = [this](QObject*, bool&) { edit_goto_exit(); };
  updn_goto_->OnClick = [this] { edit_goto_exit(); };
  // p counts from 0 within the shown range in both page callbacks; the handlers add range_start_
  // to get the engine's page.
  preview_->OnDrawPage = [this](QObject*, QImage& page, int p) { preview_draw_page(page, p); };
  preview_->OnChangePage = [this](QObject*, int p) { preview_change_page(p); };
  preview_->OnClick = [this](QObject*) { work_area_click(); };
}

void Tdlg_rp_preview::localization() {
  setWindowTitle(qtext(library_text(45)));
  txt_zoom_->setText(qtext(library_text(37)) + QLatin1Char(':'));
  txt_goto_->setText(qtext(library_text(38)) + QLatin1Char(':'));
  btn_move_->setText(qtext(library_text(6)));
  btn_cancel_->setText(qtext(library_text(19)));
  btn_show_index_->setToolTip(hint_text(40));
  btn_first_->setToolTip(hint_text(41));
  btn_prev_->setToolTip(hint_text(42));
  btn_next_->setToolTip(hint_text(43));
  btn_last_->setToolTip(hint_text(44));
}

// --- calls

void Tdlg_rp_preview::set_margins(int left, int right, int top, int bottom) {
  // Without a printer the margins are worked out for 96 dots per inch. The two axes are kept apart
  // because a printer may resolve them differently.
  const int res_x = printer_ != nullptr ? printer_->get_resolution_x() : 96;
  const int res_y = printer_ != nullptr ? printer_->get_resolution_y() : 96;
  // Adding 0.5 before the cut rounds to the nearest dot: 10 mm at 96 dots per inch is 37.8, which
  // becomes 38.
  auto pixels = [](int resolution, int mm) {
    return static_cast<int>(resolution * mm / 25.4 + 0.5);
  };
  margin_left_ = pixels(res_x, left);
  margin_right_ = pixels(res_x, right);
  margin_top_ = pixels(res_y, top);
  margin_bottom_ = pixels(res_y, bottom);
}

// 0 means up to the last page, and a stop past the end is cut back. With 8 pages, 0 and 12 both
// give 8, while 5 stays 5.
int Tdlg_rp_preview::stop_range() const {
  return range_stop_ == 0 || range_stop_ >= page_count_ ? page_count_ : range_stop_;
}

bool Tdlg_rp_preview::prepare_engine() {
  // Allows one failure message again for this run; display_failure stays silent after the first.
  failure_shown_ = false;
  if (printer_ == nullptr) {
    display_failure(translate_text("print.no_printer", u"Nie ma drukarki, na której można drukować."));
    return false;
  }
  try {
    // The constructor reports trouble by throwing, so raport_ is set only when the engine is
    // usable.
    raport_ = std::make_unique<Ost_raport>(*printer_);
  } catch (const std::exception&) {
    display_failure(translate_text("print.cant_create_report",
                                   u"Nie można utworzyć wydruku: brak miejsca na plik tymczasowy."));
    return false;
  }
  // The pens are lent to the printer for one run, and finish_call takes them back. Another kind of
  // Report_Printer goes without them.
  if (auto* qt_printer = dynamic_cast<Ost_printer*>(printer_)) qt_printer->set_pens(pens_);
  return true;
}

// Ends a run that begin_call has started. raport_ goes before the preview is emptied, so a draw
// request arriving in between finds no report and paints a blank page. The preview keeps its page
// size and only loses its pages.
void Tdlg_rp_preview::finish_call() {
  if (auto* qt_printer = dynamic_cast<Ost_printer*>(printer_)) qt_printer->set_pens({});
  raport_.reset();
  page_count_ = 0;
  preview_->set_pages(0, preview_->PageWidth(), preview_->PageHeight());
}

bool Tdlg_rp_preview::begin_call(const std::array<int, 4>& margins,
                                 std::span<const Report_Font> fonts, std::span<const QPen> pens,
                                 bool allow_print, const std::u16string& title, int copies,
                                 int first_page_number, int range_start, int range_stop) {
  title_ = title;
  btn_move_->setEnabled(allow_print);
  // The lists are copied, because the caller's spans need not outlive the call while painting and
  // printing use them later.
  fonts_.assign(fonts.begin(), fonts.end());
  pens_.assign(pens.begin(), pens.end());
  // A request for 0 or fewer copies still prints one.
  copies_ = std::max(1, copies);
  first_page_number_ = first_page_number;
  // 0 means from the first page. With first_page_number 5, a start of 0 becomes 5.
  range_start_ = range_start == 0 ? first_page_number : range_start;
  range_stop_ = range_stop;
  page_count_ = 0;
  // Leaving here needs no finish_call: prepare_engine fails before it has created raport_ or lent
  // the pens.
  if (!prepare_engine()) return false;
  set_margins(margins[0], margins[1], margins[2], margins[3]);
  set_page_size();
  return true;
}

// In a preview the result is true only if the dialog was accepted, which print_click does after a
// successful print; closing it gives false even though the report was made. In direct printing it
// tells whether the printing worked. Any other kind makes nothing and returns false.
bool Tdlg_rp_preview::execute(Write_Report_Callback write_report, Print_Hook before_print,
                              Print_Hook after_print, Report_Page_Callback page_callback,
                              void* user_data, int margin_left, int margin_right, int margin_top,
                              int margin_bottom, std::span<const Report_Font> fonts,
                              std::span<const QPen> pens, int kind, bool allow_print,
                              const std::u16string& title, int copies, int first_page_number,
                              int range_start, int range_stop, const QImage* background,
                              Printer_Status_Callback status_callback) {
  write_report_ = std::move(write_report);
  before_print_ = std::move(before_print);
  after_print_ = std::move(after_print);
  page_callback_ = std::move(page_callback);
  status_callback_ = std::move(status_callback);
  user_data_ = user_data;
  txt_range_->setVisible(true);
  if (!begin_call({margin_left, margin_right, margin_top, margin_bottom}, fonts, pens,
                  allow_print, title, copies, first_page_number, range_start, range_stop))
    return false;

  bool result = false;
  try {
    if (kind == print_preview) {
      // Only the lower limits are known before the report is made. The upper ones follow in
      // update_nav_buttons, once the pages have been counted.
      edit_goto_->set_min(real_page_no(start_range()));
      updn_goto_->set_range(real_page_no(start_range()), updn_goto_->maximum());
      if (make_raport(background)) {
        // zoom_index_ carries the user's zoom from one preview to the next and into the stored
        // placement, so it is put into the combo here and read back after the dialog closes.
        combo_zoom_->setCurrentIndex(static_cast<int>(zoom_index_));
        result = show_preview_modal();
        zoom_index_ = static_cast<unsigned>(std::max(0, combo_zoom_->currentIndex()));
      }
    } else if (kind == print_direct) {
      result = make_raport(background) && print_on_printer();
    }
  } catch (const std::exception&) {
    display_failure(translate_text("print.failed", u"Wydruk nie powiódł się."));
    result = false;
  }
  // Reached after an exception too, since the handler above does not leave, so the pens and
  // raport_ are released on each path from here.
  finish_call();
  return result;
}

// Unlike execute, a preview returns true once the file could be read, whether or not the user
// printed it. The file is read instead of calling a report callback, so no index is built.
bool Tdlg_rp_preview::execute_from_file(const std::u16string& path, int margin_left,
                                        int margin_right, int margin_top, int margin_bottom,
                                        std::span<const Report_Font> fonts,
                                        std::span<const QPen> pens, int kind, bool allow_print,
                                        const std::u16string& title, int copies,
                                        int first_page_number, int range_start, int range_stop) {
  // Callbacks left from an earlier execute would otherwise run for this report as well.
  write_report_ = {};
  before_print_ = {};
  after_print_ = {};
  status_callback_ = {};
  user_data_ = nullptr;
  page_callback_ = {};
  if (!begin_call({margin_left, margin_right, margin_top, margin_bottom}, fonts, pens,
                  allow_print, title, copies, first_page_number, range_start, range_stop))
    return false;

  bool result = true;
  try {
    if (kind == print_preview) {
      // The range label is shown only for a partial range. This must be settled before
      // create_from_file, because update_txt_range does nothing while the label is hidden.
      txt_range_->setVisible(!(range_start_ == first_page_number_ && range_stop_ == 0));
      edit_goto_->set_min(real_page_no(start_range()));
      updn_goto_->set_range(real_page_no(start_range()), updn_goto_->maximum());
      if (create_from_file(path)) {
        // Removes the index of an earlier report, whose entries would lead to the wrong pages.
        tree_->clear();
        show_preview_modal();
      } else {
        result = false;
      }
    } else if (kind == print_direct) {
      result = create_from_file(path) && print_click();
    } else {
      result = false;
    }
  } catch (const std::exception&) {
    display_failure(translate_text("print.failed", u"Wydruk nie powiódł się."));
    result = false;
  }
  finish_call();
  return result;
}

// The pages have to be laid out before go_to_current can select one of them. exec blocks until the
// dialog closes; showEvent fits the pages again once the window has its real size.
bool Tdlg_rp_preview::show_preview_modal() {
  set_page_size();
  update_nav_buttons();
  go_to_current();
  return exec() == QDialog::Accepted;
}

bool Tdlg_rp_preview::make_raport(const QImage* background) {
  const int page_width = printer_->get_page_width();
  const int page_height = printer_->get_page_height();
  // A report made again (after a page setup) starts a new index.
  raport_->reset_index();
  // The body goes in as start and length on each axis: a page 2480 wide with margins of 118 on
  // both sides gives 118 and 2244.
  raport_->begin_raport(margin_left_, page_width - margin_right_ - margin_left_, margin_top_,
                        page_height - margin_top_ - margin_bottom_, 96, first_page_number_,
                        fonts_, background);
  // A missing callback counts as success and leaves an empty report. The report is ended below
  // whatever the callback returned.
  bool made = write_report_ ? write_report_(*raport_, user_data_) : true;
  raport_->end_raport();
  page_count_ = made ? raport_->get_pages_count() : 0;
  // Checked only when the callback succeeded: a callback that returns false has stopped the report
  // itself, and no message is added. A negative page count is treated like an engine failure.
  if (made && (raport_->failed() || page_count_ < 0)) {
    display_failure(with_engine_error(translate_text(
        "print.stream_failed", u"Nie można zapisać wydruku do pliku tymczasowego.")));
    made = false;
  }
  // With no pages, stop_range gives 0 and print_on_printer has nothing to print.
  if (!made) page_count_ = 0;
  current_page_ = range_start_;
  update_txt_range();
  create_page_index();
  return made;
}

bool Tdlg_rp_preview::create_from_file(const std::u16string& path) {
  const QString name = qtext(path);
  // Checked first, so that a missing file gets its own message and not the one for unreadable
  // content.
  if (path.empty() || !QFileInfo(name).isFile()) {
    display_failure(translate_text("print.stream_missing", u"Nie znaleziono pliku wydruku."));
    return false;
  }
  const int page_width = printer_->get_page_width();
  const int page_height = printer_->get_page_height();
  if (!raport_->raport_from_file(path, margin_left_, page_width - margin_right_ - margin_left_,
                                 margin_top_, page_height - margin_top_ - margin_bottom_, 96,
                                 first_page_number_, fonts_)) {
    display_failure(translate_text("print.stream_unreadable", u"Nie można odczytać pliku wydruku."));
    return false;
  }
  page_count_ = raport_->get_pages_count();
  // The negative count is replaced by 0 before leaving, as stop_range would otherwise hand it on
  // as a page number.
  if (page_count_ < 0) {
    page_count_ = 0;
    display_failure(translate_text("print.stream_unreadable", u"Nie można odczytać pliku wydruku."));
    return false;
  }
  current_page_ = range_start_;
  update_txt_range();
  return true;
}

void Tdlg_rp_preview::update_txt_range() {
  // isHidden reads the label's own flag as set by setVisible, so this works before the dialog is
  // on screen, when isVisible would still be false.
  if (txt_range_->isHidden()) return;
  txt_range_->setText(qtext(library_text(48)) + QStringLiteral(": %1 - %2")
                                                    .arg(real_page_no(start_range()))
                                                    .arg(real_page_no(stop_range())));
}

void Tdlg_rp_preview::create_page_index() {
  // Clearing and filling the tree can change its current item, which would reach tree_change and
  // move the page while the index is half built.
  tree_->blockSignals(true);
  tree_->clear();
  auto* root = new QTreeWidgetItem(tree_, QStringList(qtext(library_text(39))));
  QTreeWidgetItem* chapter = nullptr;
  Page_Label_Counter labels;
  for (int i = 0; raport_ && i < raport_->get_index_nb_of_elements(); ++i) {
    PAGE_INDEX* entry = raport_->index_element(i);
    QTreeWidgetItem* node = nullptr;
    if (entry->level == 0) {
      // Chapters take their label from the counter and keep it in the engine's entry. Entries of
      // level 1 show the number they already carry, and deeper levels get no node.
      entry->number = next_page_label(labels);
      node = new QTreeWidgetItem(root, QStringList(qtext(entry->number) + QStringLiteral(". ") +
                                                   qtext(entry->title)));
      chapter = node;
    } else if (entry->level == 1) {
      // A sub-entry before any chapter hangs from the root.
      node = new QTreeWidgetItem(chapter != nullptr ? chapter : root,
                                 QStringList(qtext(entry->number) + QLatin1Char(' ') +
                                             qtext(entry->title)));
    }
    // The page travels with the node for tree_change. The root gets none, which is how tree_change
    // knows to ignore it.
    if (node != nullptr) node->setData(0, Qt::UserRole, entry->page_number);
  }
  root->setExpanded(true);
  tree_->blockSignals(false);
}

void Tdlg_rp_preview::tree_change(QTreeWidgetItem* item) {
  // Qt reports a null current item when the tree loses its selection, for instance when it is
  // cleared.
  if (item == nullptr) return;
  const QVariant page = item->data(0, Qt::UserRole);
  if (!page.isValid()) return;
  current_page_ = order_page_no(page.toInt());
  go_to_current();
  update_nav_buttons();
}

// --- pages

void Tdlg_rp_preview::set_page_size() {
  if (printer_ == nullptr) return;
  const int page_width = std::max(1, printer_->get_page_width());
  const int page_height = std::max(1, printer_->get_page_height());
  // Turns printer dots into screen dots at full size: 2400 dots at 300 per inch become 768 on a 96
  // dpi screen. The lower bound of 1 keeps a printer that reports 0 from causing a division by
  // zero.
  int width = mul_div(page_width, preview_->logicalDpiX(), std::max(1, printer_->get_resolution_x()));
  int height = mul_div(page_height, preview_->logicalDpiY(), std::max(1, printer_->get_resolution_y()));
  const int client_width = preview_->viewport()->width();
  const int client_height = preview_->viewport()->height();
  const int mx = preview_->MarginX();
  const int my = preview_->MarginY();
  switch (combo_zoom_->currentIndex()) {
    case zoom_300: width *= 3; height *= 3; break;
    case zoom_200: width *= 2; height *= 2; break;
    case zoom_150:
      width = static_cast<int>(width * 1.5);
      height = static_cast<int>(height * 1.5);
      break;
    case zoom_page_width:
      // Only the width is fitted and the height follows the paper's proportions, so the page may
      // be taller than the window.
      width = client_width - 2 * mx;
      height = mul_div(width, page_height, page_width);
      break;
    case zoom_whole_page:
      width = client_width - 2 * mx + 1;
      height = mul_div(width, page_height, page_width);
      // The width is tried first and the height takes over if the page is too tall. With a 619 by
      // 519 area, margins of 10 and paper 2000 by 2500, the width 600 would need a height of 750,
      // so the height becomes 500 and the width 400. The second test skips this when the area is
      // too low to leave a usable height.
      if (client_height < 2 * my + height + 1 && client_height > 2 * my + 2) {
        height = client_height - 2 * my + 1;
        width = mul_div(height, page_width, page_height);
      }
      break;
    default: break;
  }
  // An area narrower than its margins would give a negative size, so neither side falls below 10.
  width = std::max(10, width);
  height = std::max(10, height);
  // Both ends count: pages 3 to 7 are 5 pages. An empty report makes the difference negative,
  // which becomes 0.
  const int count = std::max(0, stop_range() - start_range() + 1);
  // Show, resize, zoom and printing all end up here, so the preview is set up again only when the
  // count or size has really changed.
  if (count != preview_->PageCount() || width != preview_->PageWidth() ||
      height != preview_->PageHeight())
    preview_->set_pages(count, width, height);
}

void Tdlg_rp_preview::preview_draw_page(QImage& page, int p) {
  // Filled before any test, so a page asked for without a report comes out blank instead of
  // holding undefined pixels.
  page.fill(Qt::white);
  if (!raport_ || printer_ == nullptr) return;
  const int page_width = std::max(1, printer_->get_page_width());
  const int page_height = std::max(1, printer_->get_page_height());
  QPainter painter(&page);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The printer's page mapped onto the picture at one scale for both axes: the smaller wins.
  painter.setWindow(0, 0, page_width, page_height);
  // Width and height were rounded separately, so two scales could distort the page slightly. A
  // 2000 by 3000 page on a 500 by 700 picture has scales of 0.25 and 0.233; the smaller gives a
  // viewport of 467 by 700.
  const double scale = std::min(static_cast<double>(page.width()) / page_width,
                                static_cast<double>(page.height()) / page_height);
  painter.setViewport(0, 0, static_cast<int>(std::lround(page_width * scale)),
                      static_cast<int>(std::lround(page_height * scale)));
  Qt_Report_Canvas canvas(painter, pens_);
  // The same position is passed as first and last page, so one page is replayed for each picture.
  const int position = p + range_start_;
  raport_->print(canvas, true, position, position, page_callback_,
                 reinterpret_cast<std::intptr_t>(user_data_));
}

// The reverse of preview_change_page: with range_start_ 3, current page 5 is the preview's page 2.
void Tdlg_rp_preview::go_to_current() { preview_->set_page_number(current_page_ - range_start_); }

// Takes over a page change that the preview reports. It leaves go_to_current out, since that would
// send the page straight back to the preview it came from.
void Tdlg_rp_preview::preview_change_page(int p) {
  current_page_ = p + range_start_;
  update_nav_buttons();
}

void Tdlg_rp_preview::first_click() {
  current_page_ = start_range();
  go_to_current();
  update_nav_buttons();
}

void Tdlg_rp_preview::last_click() {
  current_page_ = stop_range();
  go_to_current();
  update_nav_buttons();
}

void Tdlg_rp_preview::prev_click() {
  // On the first page the number stays, but the page is still selected again below; next_click
  // does the same at the other end.
  if (current_page_ > start_range()) --current_page_;
  go_to_current();
  update_nav_buttons();
}

void Tdlg_rp_preview::next_click() {
  if (current_page_ < stop_range()) ++current_page_;
  go_to_current();
  update_nav_buttons();
}

void Tdlg_rp_preview::edit_goto_exit() {
  current_page_ = order_page_no(static_cast<int>(std::trunc(edit_goto_->get_value())));
  // A typed number may lie outside the range, so it is pulled to the nearest end. For an empty
  // report the stop is 0 and may lie below the start; the max then keeps the bounds in order for
  // std::clamp.
  current_page_ = std::clamp(current_page_, start_range(), std::max(start_range(), stop_range()));
  go_to_current();
  update_nav_buttons();
}

void Tdlg_rp_preview::update_nav_buttons() {
  const bool back = page_count_ != 0 && current_page_ > start_range();
  const bool on = current_page_ < stop_range();
  btn_first_->setEnabled(back);
  btn_prev_->setEnabled(back);
  btn_next_->setEnabled(on);
  btn_last_->setEnabled(on);
  // The limits are brought up to date before the value is set, because the page count may have
  // changed since the last call.
  edit_goto_->set_max(real_page_no(stop_range()));
  // Hands back the minimum that execute or execute_from_file has set and changes only the upper
  // end.
  updn_goto_->set_range(updn_goto_->minimum(), real_page_no(stop_range()));
  updn_goto_->set_increment(1);
  edit_goto_->set_value(real_page_no(current_page_));
}

void Tdlg_rp_preview::zoom_change() { set_page_size(); }

// A click switches between the two fitted sizes; from a fixed one such as 150% it goes to the
// whole page. The combo's signal already resizes the pages, and the extra zoom_change then finds
// nothing to change.
void Tdlg_rp_preview::work_area_click() {
  combo_zoom_->setCurrentIndex(combo_zoom_->currentIndex() == zoom_whole_page ? zoom_page_width
                                                                             : zoom_whole_page);
  zoom_change();
}

// A hidden tree has no width in the splitter, so the last remembered one is returned. This way
// data_text stores a usable width even while the index is hidden.
int Tdlg_rp_preview::current_tree_width() const {
  const QList<int> sizes = splitter_->sizes();
  if (!tree_->isHidden() && sizes.size() == 2 && sizes.front() > 0) return sizes.front();
  return tree_width_;
}

void Tdlg_rp_preview::btn_show_index_click(bool with_sender) {
  const bool shown = btn_show_index_->Down();
  // The width must be read before the tree disappears, as it is needed to bring the tree back at
  // the same size.
  if (!shown) tree_width_ = current_tree_width();
  tree_->setVisible(shown);
  if (shown) {
    // The splitter at the tree's right edge.
    const QList<int> sizes = splitter_->sizes();
    // Before the first layout the splitter has no sizes to add up, and its own width stands in for
    // them.
    const int total = sizes.size() == 2 && sizes[0] + sizes[1] > 0 ? sizes[0] + sizes[1]
                                                                   : splitter_->width();
    // With a total of 700 and a tree of 180, the preview gets 520. The lower bound of 1 covers a
    // tree wider than the splitter.
    splitter_->setSizes({tree_width_, std::max(1, total - tree_width_)});
  }
  // Showing or hiding the tree changes the preview's width, on which the fitted zooms depend.
  if (with_sender) set_page_size();
}

// --- keys, wheel, show and hide

void Tdlg_rp_preview::showEvent(QShowEvent* event) {
  TIniForm::showEvent(event);
  // Every wheel turn and key of the application comes here first while the dialog is shown.
  qApp->installEventFilter(this);
  btn_cancel_->setFocus();
  // Until the first show, resizeEvent leaves the pages alone, because the sizes set while building
  // are not the final ones.
  resize_pages_ = true;
  set_page_size();
}

void Tdlg_rp_preview::hideEvent(QHideEvent* event) {
  // Pairs with showEvent; a filter left on the application would go on seeing all its events while
  // the dialog is hidden.
  qApp->removeEventFilter(this);
  TIniForm::hideEvent(event);
}

void Tdlg_rp_preview::resizeEvent(QResizeEvent* event) {
  TIniForm::resizeEvent(event);
  if (resize_pages_) set_page_size();
}

bool Tdlg_rp_preview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for other windows, such as a message box over the dialog, pass through untouched.
    if (widget == nullptr || widget->window() != this) return false;
    // Turning the wheel away from the user gives a positive delta and moves towards the top:
    // position 500 with delta 120 becomes 380. Returning true keeps the wheel from the control
    // under the pointer, so it cannot change the zoom combo by accident.
    preview_->scroll_change(Qt::Vertical, Ost_print_preview::sb_position,
                            preview_->vertical_position() - wheel->angleDelta().y());
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // True swallows the key; false lets it go on to the control with the focus, such as digits to
    // the page number.
    return on_key_down(key->key(), key->modifiers());
  }
  return false;
}

bool Tdlg_rp_preview::on_key_down(int key, Qt::KeyboardModifiers modifiers) {
  // Other flags, such as the one Qt sets for the numeric keypad, are dropped, so that Page Down
  // from the keypad counts as a plain key.
  const Qt::KeyboardModifiers held =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // With Control held the keys change the page; without modifiers they scroll the view. Control
  // together with Shift still lands here, while Shift or Alt alone is turned away below.
  if (held & Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_PageUp: prev_click(); return true;
      case Qt::Key_PageDown: next_click(); return true;
      case Qt::Key_End: last_click(); return true;
      case Qt::Key_Home: first_click(); return true;
      default: return false;
    }
  }
  if (held != Qt::NoModifier) return false;
  switch (key) {
    case Qt::Key_PageUp: preview_->scroll_change(Qt::Vertical, Ost_print_preview::sb_page_up); return true;
    case Qt::Key_PageDown: preview_->scroll_change(Qt::Vertical, Ost_print_preview::sb_page_down); return true;
    case Qt::Key_Up: preview_->scroll_change(Qt::Vertical, Ost_print_preview::sb_line_up); return true;
    case Qt::Key_Down: preview_->scroll_change(Qt::Vertical, Ost_print_preview::sb_line_down); return true;
    // These four are swallowed without an action, so the focused control does not receive them
    // either.
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: return true;
    default: return false;
  }
}

// --- printing

void Tdlg_rp_preview::setup_click() {
  auto* qt_printer = dynamic_cast<Ost_printer*>(printer_);
  // The page setup dialog needs a real QPrinter, so other kinds of printer have no setup here.
  if (qt_printer == nullptr || qt_printer->printer() == nullptr) return;
  QPageSetupDialog dialog(qt_printer->printer(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  set_page_size();
  // The body measures come from the printer's page, so new paper means writing the report again.
  // The number of pages may change with it, hence the second set_page_size.
  if (raport_) make_raport(nullptr);
  set_page_size();
  update_nav_buttons();
}

bool Tdlg_rp_preview::print_click() {
  bool printed = false;
  // Runs as a button handler too, and an exception must not escape into Qt's event loop.
  try {
    printed = print_on_printer();
  } catch (const std::exception&) {
    display_failure(translate_text("print.failed", u"Wydruk nie powiódł się."));
    printed = false;
  }
  // Direct printing from a file comes here with no dialog on screen, and then there is nothing to
  // accept. After a failure the dialog stays open for another try.
  if (printed && isVisible()) accept();
  return printed;
}

// Replays the finished report to the printer, one document per copy, and stops at the first copy
// that fails. The report itself is not made again, so the copies match the preview. The hooks run
// around the whole job and not around each copy.
bool Tdlg_rp_preview::print_on_printer() {
  if (printer_ == nullptr || !raport_) return false;
  CursorWait wait;
  process_messages();
  if (before_print_) before_print_(user_data_);
  bool result = false;
  bool skip_after = false;
  QPrinter* qt_printer = nullptr;
  if (auto* wrapper = dynamic_cast<Ost_printer*>(printer_)) qt_printer = wrapper->printer();
  // An empty report, or a range that starts past the end, prints nothing and returns false: with 4
  // pages and a start of 6, the stop is 4.
  if (stop_range() != 0 && stop_range() >= start_range()) {
    int status = k_printer_ready;
    bool can_print = true;
    // The printer is asked for its status only when the caller wants to hear about it and a
    // QPrinter exists; otherwise printing goes ahead.
    if (status_callback_ && qt_printer != nullptr) can_print = printer_status(qt_printer, &status);
    if (can_print) {
      result = true;
      for (int copy = 1; copy <= copies_ && result; ++copy) {
        printer_->set_title(title_);
        // An active printer is already writing a document, and a second one cannot be started on
        // it.
        if (qt_printer != nullptr && qt_printer->printerState() == QPrinter::Active) {
          display_warning(translate_text("print.printer_busy",
                                         u"Drukarka jest w trakcie wydruku. Nie można rozpocząć drukowania."));
          result = false;
          skip_after = true;
          break;
        }
        if (!printer_->begin_doc()) {
          display_warning(translate_text("print.printer_not_started",
                                         u"Drukarka nie rozpoczęła drukowania."));
          result = false;
          skip_after = true;
          break;
        }
        process_messages();
        const bool replayed = raport_->print(printer_->get_handle(), false, start_range(),
                                             stop_range(), page_callback_,
                                             reinterpret_cast<std::intptr_t>(user_data_));
        process_messages();
        // Comes before the result is looked at, so a document that was begun is also closed when
        // the replay has failed.
        printer_->end_doc();
        if (!replayed) {
          display_failure(with_engine_error(
              translate_text("print.stream_unreadable", u"Nie można odczytać pliku wydruku.")));
          result = false;
        } else if (qt_printer != nullptr && qt_printer->printerState() == QPrinter::Error) {
          // A printer failure after the start ends the document without a message of ours.
          result = false;
          skip_after = true;
        }
      }
    } else if (status_callback_) {
      // The caller's callback receives the status in place of a message from the dialog, and the
      // result stays false.
      status_callback_(qt_printer, status);
    }
  }
  // Left out when the printer was busy, did not start or ended in an error. It does run after a
  // failed replay, a refused status or an empty range, so the hook cannot take its call as proof
  // of a print.
  if (after_print_ && !skip_after) after_print_(user_data_);
  set_page_size();
  update_nav_buttons();
  wait.restore();
  process_messages();
  return result;
}

// Adds the engine's message after a blank line. Without a report, or when the engine has not
// failed, the text comes back unchanged.
std::u16string Tdlg_rp_preview::with_engine_error(std::u16string text) const {
  // The engine's own message says why (a full disk, the 2 GB limit, which damage).
  if (raport_ && raport_->failed()) text += u"\n\n" + raport_->error_text();
  return text;
}

// Shows only the first failure of a run, so one cause noticed at several levels does not open
// several boxes. prepare_engine clears the flag for the next run.
void Tdlg_rp_preview::display_failure(const std::u16string& text) {
  if (failure_shown_) return;
  failure_shown_ = true;
  display_warning(text);
}

// Shows its box at every call. Printer warnings use it directly, so a second try from the same
// preview reports the trouble again.
void Tdlg_rp_preview::display_warning(const std::u16string& text) {
  show_message_dialog(text, library_text(30), message_icon_exclamation_flag);
}

}  // namespace reports
