/*
 * Builds and runs the modal message box, and provides the on-screen versions of warnings and wait
 * windows. The constructor creates the buttons, then the text labels, then a first layout; the
 * first showEvent measures the wrapped texts and fixes the final size. Each button carries its
 * result in the "result_id" property, which click, reject and show_message_dialog read back. A
 * result_ of 0 means that no button has been chosen yet.
 */
#include "ui/message_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "foundation/gui/qt_text.h"
#include "foundation/gui/window_helpers.h"
#include "foundation/library_text.h"
#include "ui/wait_dialog.h"
#include "ui/panels.h"
#include "ui/warning_table.h"

namespace {

constexpr int design_client_width = 200;
constexpr int design_client_height = 103;
constexpr int icon_panel_width = 44;
constexpr int panel_border = 12;   // border width of the icon and message panels
constexpr int icon_size = 32;
constexpr int main_design_height = panel_border + icon_size + panel_border;
constexpr int button_cell = 108;   // horizontal pitch of the button grid
constexpr int button_row = 33;     // vertical pitch
constexpr int button_margin = 8;
constexpr int button_min_width = 100;
constexpr int button_height = 25;
constexpr int widest_text = 520;
constexpr int line_height = 2;
constexpr int dont_show_text = 50;  // library text of the check box

// Splits at each bar and keeps empty parts: "A||B" gives "A", "" and "B", while an empty text
// gives no parts at all. The parts are views into the given text, which must outlive them.
std::vector<std::u16string_view> split_bar(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find(u'|', start);
    parts.push_back(text.substr(start, bar == std::u16string_view::npos ? bar : bar - start));
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
  return parts;
}

Ost_Panel* plain_panel(QWidget* parent) {
  auto* panel = new Ost_Panel(parent);
  panel->set_bevel_outer(Bevel_Cut::none);
  return panel;
}

QStyle::StandardPixmap icon_of(unsigned flags) {
  switch (flags & message_icon_mask) {
    case message_icon_error: return QStyle::SP_MessageBoxCritical;
    case message_icon_question: return QStyle::SP_MessageBoxQuestion;
    case message_icon_exclamation: return QStyle::SP_MessageBoxWarning;
    case message_icon_information: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_CustomBase;  // no icon
  }
}

// A null answer tells Qt to go on with its other factories for objects that are not message
// dialogs.
QAccessibleInterface* message_accessible_factory(const QString&, QObject* object) {
  if (auto* dialog = dynamic_cast<Tdlg_message*>(object)) return new MessageBoxAccessible(dialog);
  return nullptr;
}

// Runs from every dialog constructor, so the flag keeps the factory from being registered more
// than once.
void install_accessible_factory() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(message_accessible_factory);
}

}  // namespace

Tdlg_message::Tdlg_message(std::u16string_view text, std::u16string_view caption, unsigned flags,
                           std::u16string_view extras, std::u16string_view captions,
                           bool with_dont_show, QWidget* parent)
    : TSizeForm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  install_accessible_factory();
  setObjectName(QStringLiteral("dlg_message"));
  resize(design_client_width, design_client_height);
  setFont(QApplication::font("QMessageBox"));
  QPalette text_palette = palette();
  text_palette.setColor(QPalette::WindowText, to_qcolor(clWindowText));
  setPalette(text_palette);

  pnl_main_ = plain_panel(this);
  pnl_icon_ = plain_panel(pnl_main_);
  pnl_message_ = plain_panel(pnl_main_);
  pnl_space_ = plain_panel(pnl_message_);
  pnl_line_ = plain_panel(this);
  pnl_line_->set_bevel_outer(Bevel_Cut::lowered);
  pnl_btns_ = plain_panel(this);
  pnl_btns_->set_tag(2);
  image_ = new QLabel(pnl_icon_);
  image_->move(panel_border, panel_border);
  check_dont_show_ = new QCheckBox(to_qstring(library_text(dont_show_text)), pnl_btns_);
  check_dont_show_->move(9, 0);
  check_dont_show_->adjustSize();
  check_dont_show_->setVisible(with_dont_show);

  const QStyle::StandardPixmap icon = icon_of(flags);
  if (icon == QStyle::SP_CustomBase) {
    pnl_icon_->hide();
  } else {
    image_->setPixmap(style()->standardIcon(icon).pixmap(icon_size, icon_size));
    image_->resize(icon_size, icon_size);
  }
  setWindowTitle(to_qstring(caption));

  // The order matters: create_buttons sets buttons_width_, which create_text_lines uses as a lower
  // bound for the dialog width, and layout_main needs the labels and the height of the button
  // panel.
  create_buttons(flags, extras, captions);
  create_text_lines(text);
  // isVisibleTo works before the dialog is shown, when isVisible would still be false. The box can
  // be centred only now that create_buttons has set the panel height.
  if (check_dont_show_->isVisibleTo(this)) {
    check_dont_show_->move(9, (pnl_btns_->height() - check_dont_show_->height()) / 2);
  }
  layout_main();
}

// Asks for the explicit hide and not for isVisible, because create_text_lines and layout_main call
// this before the dialog is on screen.
bool Tdlg_message::icon_shown() const { return !pnl_icon_->isHidden(); }

QWidget* Tdlg_message::message_panel() const { return pnl_message_; }

bool Tdlg_message::dont_show_checked() const { return check_dont_show_->isChecked(); }

// Places the standard buttons first and the extra ones after them in a grid, and picks the default
// and the escape button on the way.
void Tdlg_message::create_buttons(unsigned flags, std::u16string_view extras,
                                  std::u16string_view captions) {
  int set = static_cast<int>(flags & message_buttons_mask);
  std::vector<int> ids = standard_button_results(set);
  if (ids.empty()) {  // a set without standard buttons still gets an OK
    set = 0;
    ids = standard_button_results(0);
  }
  // Kept in a named string because the parts in defaults are views into it.
  const std::u16string defaults_text = standard_button_captions(set);
  const std::vector<std::u16string_view> defaults = split_bar(defaults_text);
  std::vector<std::u16string_view> given = split_bar(captions);
  // Padding with empty entries; an empty caption means the default one, so "|X" renames just the
  // second button.
  given.resize(given.size() + 3);
  const std::vector<std::u16string_view> extra = split_bar(extras);
  const int standard = static_cast<int>(ids.size());
  const int n = standard + static_cast<int>(extra.size());
  // Four buttons form two rows of two; other counts fill rows of three.
  const int per_row = n == 4 ? 2 : 3;
  const QFontMetrics fm(font());

  int widest_left = 0;
  int lowest_top = 0;
  QPushButton* previous = nullptr;
  for (int i = 0; i < n; ++i) {
    std::u16string_view label;
    int id = 0;
    if (i < standard) {
      id = ids[static_cast<std::size_t>(i)];
      label = i < static_cast<int>(given.size()) && !given[static_cast<std::size_t>(i)].empty()
                  ? given[static_cast<std::size_t>(i)]
                  : (i < static_cast<int>(defaults.size()) ? defaults[static_cast<std::size_t>(i)]
                                                           : std::u16string_view());
    } else {
      const int k = i - standard;
      // Extra buttons get -1, -2 and so on, so none of them can be mistaken for 0, the mark for no
      // choice.
      id = -1 - k;
      label = extra[static_cast<std::size_t>(k)];
    }
    auto* button = new QPushButton(pnl_btns_);
    button->setObjectName(QStringLiteral("Btn%1").arg(i + 1));
    // The first button is the default until a "$" marker names another; if several carry the
    // marker, the last one wins.
    if (i == 0) default_ = button;
    if (i < standard) last_standard_ = button;
    // Markers in this order, each removed: "#" escape, "$" default, "~" (the elevation shield,
    // which has no counterpart here).
    if (!label.empty() && label.front() == u'#') {
      escape_ = button;
      label.remove_prefix(1);
    }
    // The order of the markers counts: "#$No" sets both roles, while "$#No" sets just the default
    // and leaves "#" in the visible text.
    if (!label.empty() && label.front() == u'$') {
      default_ = button;
      label.remove_prefix(1);
    }
    if (!label.empty() && label.front() == u'~') label.remove_prefix(1);
    const QString text = to_qstring(label);
    button->setText(text);
    button->setProperty("result_id", id);
    int shift = 0;
    // Centres an incomplete last row. With five buttons the second row holds two, so the shift is
    // (324 - 216) / 2 = 54.
    if (n > 4 && i / per_row == n / per_row && n % per_row != 0) {
      shift = (3 * button_cell - (n % per_row) * button_cell) / 2;
    }
    int left = (i % per_row) * button_cell + shift + button_margin;
    const int top = (i / per_row) * button_row + button_margin;
    // A long caption can make the previous button wider than its cell. If that button starts at 8
    // and is 130 wide, this one moves from 116 to 146.
    if (previous != nullptr && i % per_row != 0) {
      left = std::max(left, previous->x() + previous->width() + button_margin);
    }
    button->setGeometry(left, top,
                        std::max(button_min_width, fm.horizontalAdvance(text) + button_margin),
                        button_height);
    connect(button, &QPushButton::clicked, this, [this, button] { click(button); });
    buttons_.push_back(button);
    widest_left = std::max(widest_left, left);
    lowest_top = std::max(lowest_top, top);
    previous = button;
  }
  // Without a "#" marker, Escape and the close button count as the last standard button.
  if (escape_ == nullptr) escape_ = last_standard_;
  if (default_ != nullptr) default_->setDefault(true);
  pnl_btns_->resize(width(), lowest_top + button_row);
  // The panel has just received the dialog's width, so the two widths cancel out. Three buttons of
  // normal width give 224 + 108 = 332.
  buttons_width_ = width() + widest_left - pnl_btns_->width() + button_cell;
}

void Tdlg_message::create_text_lines(std::u16string_view text) {
  text_ = to_qstring(text);
  QStringList lines = text_.split(u'\n');
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) lines.append(QString());  // one empty label rather than none
  const QFontMetrics fm(font());
  int widest = 0;
  int number = 1;
  for (const QString& line : lines) {
    auto* label = new QLabel(pnl_message_);
    label->setObjectName(QStringLiteral("Txt%1").arg(number++));
    label->setTextFormat(Qt::PlainText);  // messages carry outside texts (file names)
    label->setText(line);
    label->setWordWrap(false);
    widest = std::max(widest, fm.horizontalAdvance(line));
    labels_.push_back(label);
  }
  const int message_width = width() - (icon_shown() ? icon_panel_width : 0);
  // Comes down to the widest line plus both borders plus the icon panel, if shown: a line of 300
  // beside an icon gives 300 + 24 + 44 = 368. The limits below apply in order: at most half the
  // screen, at least the buttons' width, and finally at most widest_text, which overrides the
  // others.
  int t = widest + width() + 2 * panel_border - message_width;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) t = std::min(t, screen->geometry().width() / 2);
  t = std::max(t, buttons_width_);
  t = std::min(t, widest_text);
  text_width_ = t;
  resize(t, height());
  for (QLabel* label : labels_) {
    // Wrapping has to be on before layout_main, which asks each label for its height at a given
    // width.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
}

// Places everything from the current size and the stored heights, so it can be repeated after
// either changes. While main_height_ is 0, the text has not been measured and the design height of
// 12 + 32 + 12 = 56 is used.
void Tdlg_message::layout_main() {
  const int w = width();
  const int icon_w = icon_shown() ? icon_panel_width : 0;
  const int message_w = w - icon_w;
  const int label_w = std::max(message_w - 2 * panel_border, 1);
  pnl_space_->setGeometry(panel_border, panel_border, label_w, space_height_);
  int y = panel_border + space_height_ + 1;
  for (QLabel* label : labels_) {
    // heightForWidth gives no positive value for a label without a width-dependent height; its
    // size hint then serves instead.
    const int h = label->heightForWidth(label_w) > 0 ? label->heightForWidth(label_w)
                                                     : label->sizeHint().height();
    label->setGeometry(panel_border, y, label_w, h);
    y += h + 1;
  }
  const int main_h = main_height_ > 0 ? main_height_ : main_design_height;
  pnl_main_->setGeometry(0, 0, w, main_h);
  pnl_icon_->setGeometry(0, 0, icon_panel_width, main_h);
  pnl_message_->setGeometry(icon_w, 0, message_w, main_h);
  // The button panel hangs from the bottom edge, so a new dialog height needs another layout.
  pnl_btns_->setGeometry(0, height() - pnl_btns_->height(), w, pnl_btns_->height());
  pnl_line_->setGeometry(0, pnl_btns_->y() - line_height, w, line_height);
}

void Tdlg_message::showEvent(QShowEvent* event) {
  // A zero height marks the first show. Later shows skip the measuring, so the buttons are not
  // shifted twice and the dialog stays where it was put.
  if (main_height_ == 0) {
    // Labels take their wrapped heights; short texts sit centred beside the icon.
    space_height_ = 1;
    layout_main();
    // There is a last label even for an empty message, since create_text_lines adds an empty line
    // then.
    const QLabel* last = labels_.back();
    // A single label 16 high starts at 12 + 1 + 1 = 14, which makes a 42 and the main panel 66
    // high.
    const int a = last->y() + last->height() + panel_border;
    if (a + 2 * panel_border < pnl_icon_->height()) {
      main_height_ = pnl_icon_->height();
      space_height_ = std::max((icon_size - a) / 2 + panel_border - panel_border, 1);
    } else {
      main_height_ = a + 2 * panel_border;
    }
    if (buttons_width_ < text_width_) {
      // Moves the whole block of buttons to the right edge when the text made the dialog wider: at
      // width 400 and buttons_width_ 332, each moves by 68.
      for (QPushButton* button : buttons_) button->move(button->x() + width() - buttons_width_, button->y());
    }
    resize(width(), main_height_ + pnl_btns_->height());
    setFixedSize(size());
    // Repeated because the heights and the dialog size have changed since the layout above.
    layout_main();
    move(center_x(width()), center_y(height()));
  }
  TSizeForm::showEvent(event);
  // Set after the base class has handled the event, and on every show, so a dialog shown again
  // starts on its default button.
  if (default_ != nullptr) set_active_control_safe(default_);
}

bool Tdlg_message::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    // Reports focus on the dialog itself, whose accessible name is the message text, so a screen
    // reader can read the message out and not just the focused button.
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
  return TSizeForm::event(event);
}

void Tdlg_message::click(QPushButton* button) {
  // Stored before accept, which ends exec and lets the caller read the result.
  result_ = button->property("result_id").toInt();
  accept();
}

void Tdlg_message::reject() {
  // Escape and the title bar's close button arrive here in a Qt dialog, and then count as a press
  // of the escape button. A result that is already set is kept.
  if (result_ == 0 && escape_ != nullptr) result_ = escape_->property("result_id").toInt();
  TSizeForm::reject();
}

// --- MessageBoxAccessible

MessageBoxAccessible::MessageBoxAccessible(Tdlg_message* dialog)
    : Accessible(dialog, QAccessible::Window), dialog_(dialog) {}

// Reports focus whatever the real state and the child number are, in line with the focus event
// sent on activation.
QAccessible::State MessageBoxAccessible::child_state(int) const {
  QAccessible::State state;
  state.focusable = true;
  state.focused = true;
  return state;
}

QString MessageBoxAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Name) return dialog_->message_text();
  return Accessible::text(kind);
}

// --- entry points

int show_message_dialog(std::u16string_view text, std::u16string_view caption, unsigned flags,
                        std::u16string_view extras, std::u16string_view captions,
                        bool* dont_show) {
  // A null dont_show also hides the check box.
  Tdlg_message dialog(text, caption, flags, extras, captions, dont_show != nullptr,
                      QApplication::activeWindow());
  dialog.exec();
  int result = dialog.result_id();
  // Covers a dialog that ended without passing through click or reject.
  if (result == 0 && dialog.escape_button() != nullptr) {
    result = dialog.escape_button()->property("result_id").toInt();
  }
  if (dont_show != nullptr) *dont_show = dialog.dont_show_checked();
  return result;
}

// Passes no extra buttons, so the negative results of extra buttons cannot come back from here.
int Qt_Ui_Services::show_warning(int row, Warning_Args args) {
  return show_warning_with(
      [](const Message_Request& request) {
        return show_message_dialog(request.text, request.caption, request.flags, {},
                                   request.button_captions, nullptr);
      },
      row, args);
}

std::unique_ptr<Wait_Window> Qt_Ui_Services::open_wait_window(bool with_stop, int row,
                                                               Warning_Args args) {
  auto dialog = std::make_unique<Tdlg_wait_bar>();
  dialog->show_modeless(QString(), 0,
                        Tdlg_wait_bar::flag_bar | (with_stop ? Tdlg_wait_bar::flag_stop : 0), row,
                        args);
  // Paints at once, without waiting for the event loop, which a busy caller may not reach for a
  // while.
  dialog->repaint();
  return dialog;
}

void Qt_Ui_Services::pump_events() {
  // Needs its name: an unnamed temporary would be destroyed before processEvents runs.
  const Quit_Hold hold;
  QCoreApplication::processEvents();
}
