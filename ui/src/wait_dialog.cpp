/*
 * Shows a wait dialog while the caller goes on working, so the dialog lives on the calls that the
 * work makes to it. show_modeless sets the texts and layout, starts a Quit_Hold, blocks input to
 * the other windows and shows the form; set_position and pump then let Qt handle events now and
 * then, and return false once Stop was used. hide_modeless gives back the block and the hold. One
 * event filter on the application, shared by the dialogs and holds, swallows user input and stores
 * quit and close requests, which are replayed from the event loop after the last hold ends.
 */
#include "ui/wait_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <set>

#include "foundation/library_text.h"
#include "ui/panels.h"
#include "ui/ost_painted.h"
#include "ui/warning_table.h"

namespace {

// Indexes for library_text: the window title, the first heading and the caption of the Stop
// button.
constexpr int k_text_please_wait = 32;
constexpr int k_text_in_progress = 33;
constexpr int k_text_break = 34;

QString qs(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Wait_Clock& clock_slot() {
  // pump reads the time through whatever clock is stored here, so set_clock can put another in its
  // place.
  static Wait_Clock clock = steady_ms;
  return clock;
}

// --- holding back quit and close requests

struct Held_Request {
  bool quit;                 // else the close of window
  QPointer<QWidget> window;  // null once the window is gone: its close is dropped
};

// What a user does to a window: swallowed while a wait dialog blocks the window.
bool is_user_input(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The wait dialog shown last, brought back to the front when a blocked window is activated.
void activate_front_wait_dialog() {
  QWidget* front = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && dynamic_cast<Tdlg_wait_bar*>(window) != nullptr) front = window;
  }
  if (front != nullptr) {
    front->raise();
    front->activateWindow();
  }
}

// Does two jobs with separate counts: input_blocks governs the swallowing of input, depth the
// holding of quit and close requests. Either can be in force without the other.
class Quit_Filter : public QObject {
 public:
  int depth = 0;
  // Plain addresses, used for lookup and not dereferenced.
  std::set<const QWidget*> blocked;
  std::vector<Held_Request> held;
  // While a wait dialog is shown the windows open then take no input. Qt's own modality is not
  // used: it drops the window system's close requests of blocked windows, which must be held
  // and replayed instead.
  int input_blocks = 0;
  std::set<const QWidget*> input_blocked;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (input_blocks > 0 && object->isWidgetType()) {
      // Input is mostly delivered to child widgets, so the lookup uses the window around the
      // receiver: a key press in an edit field of a blocked window is swallowed too.
      QWidget* window = static_cast<QWidget*>(object)->window();
      if (input_blocked.count(window) != 0) {
        if (is_user_input(event->type())) return true;
        if (event->type() == QEvent::WindowActivate && object == window) {
          // Put off to the event loop, so that the activation being delivered is over before
          // another window is raised. The event itself still goes on to its window.
          QTimer::singleShot(0, this, [] { activate_front_wait_dialog(); });
        }
      }
    }
    if (depth == 0) return false;
    if (event->type() == QEvent::Quit && object == QCoreApplication::instance()) {
      held.push_back({true, nullptr});
      return true;
    }
    if (event->type() == QEvent::Close && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      if (blocked.count(widget) != 0) {
        held.push_back({false, widget});
        // Returning true only stops the delivery. QWidget::close looks at the accepted flag of the
        // event, so that has to be cleared for the window to stay open.
        event->ignore();
        return true;
      }
    }
    return false;
  }

  void replay() {
    if (depth > 0) return;  // a new hold began meanwhile: it replays them
    std::vector<Held_Request> requests;
    // The list is emptied before the first request is sent: a request may lead to a new hold that
    // adds to held, and this must not change the vector under the loop.
    requests.swap(held);
    for (const Held_Request& request : requests) {
      if (request.quit) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
      } else if (!request.window.isNull()) {
        request.window->close();
      }
    }
  }
};

Quit_Filter* quit_filter() {
  static QPointer<Quit_Filter> filter;
  // The filter is a child of the application object and dies with it. The QPointer is then null,
  // and a later application gets a filter of its own. An application object must exist before the
  // first call.
  if (filter.isNull()) {
    filter = new Quit_Filter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
  return filter;
}

void block_input(bool on) {
  Quit_Filter* filter = quit_filter();
  if (on) {
    // Calls nest: the first block takes the list of windows and the last release empties it. With
    // two dialogs up the count runs 1, 2, 1, 0, and the windows stay blocked until it is 0. Wait
    // dialogs are left out of the list so that their Stop button still works.
    if (filter->input_blocks++ > 0) return;
    filter->input_blocked.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && dynamic_cast<Tdlg_wait_bar*>(window) == nullptr) {
        filter->input_blocked.insert(window);
      }
    }
  } else if (filter->input_blocks > 0 && --filter->input_blocks == 0) {
    filter->input_blocked.clear();
  }
}

void stop_and_forget(Ost_progress_bar* spinner) {
  if (spinner != nullptr) spinner->Stop();
}

int wrapped_height(const QLabel* label, int width) {
  if (label->text().isEmpty()) return 0;
  // The rectangle is 1 << 20 pixels high, in effect without a limit, so the text wraps at width
  // and the result is its whole height. Empty text was counted as 0 above, which lets an empty
  // heading take no room.
  return label->fontMetrics()
      .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, label->text())
      .height();
}

Ost_Panel* plain_panel(QWidget* parent, int border) {
  auto* panel = new Ost_Panel(parent);
  panel->set_bevel_outer(Bevel_Cut::none);
  panel->set_border_width(border);
  return panel;
}

QLabel* new_message_label(QWidget* parent, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setAlignment(alignment);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Border plus bevel of a panel.
int frame_of(const Ost_Panel* panel) {
  // Each bevel other than none adds one bevel_width: a border of 4 with a single bevel of width 1
  // gives 5.
  const int bevels = (panel->bevel_outer() != Bevel_Cut::none ? 1 : 0) +
                     (panel->bevel_inner() != Bevel_Cut::none ? 1 : 0);
  return panel->border_width() + bevels * panel->bevel_width();
}

}  // namespace

Quit_Hold::Quit_Hold() {
  Quit_Filter* filter = quit_filter();
  // The outermost hold starts from an empty set, since entries of an earlier hold may stand for
  // windows long gone. A nested hold adds the windows open at its own start to those already
  // blocked.
  if (filter->depth++ == 0) filter->blocked.clear();
  // The windows open now are the ones the hold blocks; windows opened later (a warning shown
  // while the work runs) close as usual.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && dynamic_cast<Tdlg_wait_bar*>(window) == nullptr) {
      filter->blocked.insert(window);
    }
  }
}

bool Quit_Hold::active() { return quit_filter()->depth > 0; }

Quit_Hold::~Quit_Hold() {
  Quit_Filter* filter = quit_filter();
  if (--filter->depth == 0 && !filter->held.empty()) {
    // The requests are replayed from the event loop and not inside this destructor, where closing
    // a window could destroy objects the caller still uses. With the filter as context, the call
    // is dropped if the filter dies first.
    QTimer::singleShot(0, filter, [filter] { filter->replay(); });
  }
}

// --- the dialog

void Tdlg_wait_bar::set_clock(Wait_Clock clock) {
  // An empty function restores the steady clock, so pump can call the slot without testing it.
  clock_slot() = clock ? std::move(clock) : Wait_Clock(steady_ms);
}

namespace {

QPointer<QWidget>& main_form_slot() {
  // Null again once the form is destroyed; centre then goes on to its next candidate.
  static QPointer<QWidget> form;
  return form;
}

}  // namespace

void Tdlg_wait_bar::set_main_form(QWidget* form) { main_form_slot() = form; }

// The form gets no Qt parent; the owner is remembered for centre. Three alternative message panels
// are built here, and set_up later shows the one that suits the style. CustomizeWindowHint with
// just the title hint asks for a title bar without a close button.
Tdlg_wait_bar::Tdlg_wait_bar(QWidget* owner)
    : TSizeForm(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner) {
  setWindowTitle(qs(library_text(k_text_please_wait)));
  // The form's own font; the program's style, when one is registered, replaces it on showing.
  QFont form_font(QStringLiteral("MS Sans Serif"));
  form_font.setPixelSize(11);
  setFont(form_font);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  pnl_main_ = plain_panel(this, 2);
  auto* main_layout = new QVBoxLayout(pnl_main_);
  main_layout->setContentsMargins(2, 2, 2, 2);
  main_layout->setSpacing(0);

  pnl_message_ = plain_panel(pnl_main_, 0);
  txt_heading_ = new_message_label(pnl_message_, Qt::AlignLeft | Qt::AlignVCenter);
  txt_heading_->setText(qs(library_text(k_text_in_progress)));
  (new QVBoxLayout(pnl_message_))->addWidget(txt_heading_);
  pnl_message_->layout()->setContentsMargins(0, 0, 0, 0);

  pnl_anim_left_ = plain_panel(pnl_main_, 4);
  auto* left_layout = new QHBoxLayout(pnl_anim_left_);
  left_layout->setContentsMargins(4, 4, 4, 4);
  spinner_left_ = new Ost_progress_bar(pnl_anim_left_);
  spinner_left_->setFixedWidth(48);
  spinner_left_->set_color(clBtnFace);
  txt_message_right_ = new_message_label(pnl_anim_left_, Qt::AlignLeft | Qt::AlignVCenter);
  left_layout->addWidget(spinner_left_);
  left_layout->addWidget(txt_message_right_, 1);

  pnl_anim_top_ = plain_panel(pnl_main_, 4);
  pnl_anim_top_->set_bevel_outer(Bevel_Cut::lowered);
  auto* top_layout = new QVBoxLayout(pnl_anim_top_);
  top_layout->setContentsMargins(5, 5, 5, 5);
  spinner_top_ = new Ost_progress_bar(pnl_anim_top_);
  spinner_top_->setFixedHeight(50);
  spinner_top_->set_color(clBtnFace);
  txt_message_bottom_ = new_message_label(pnl_anim_top_, Qt::AlignCenter);
  top_layout->addWidget(spinner_top_);
  top_layout->addWidget(txt_message_bottom_, 1);

  pnl_no_anim_ = plain_panel(pnl_main_, 4);
  auto* text_layout = new QVBoxLayout(pnl_no_anim_);
  text_layout->setContentsMargins(4, 4, 4, 4);
  txt_message_ = new_message_label(pnl_no_anim_, Qt::AlignLeft | Qt::AlignVCenter);
  text_layout->addWidget(txt_message_);

  pnl_progress_bar_ = plain_panel(pnl_main_, 0);
  pnl_progress_bar_->setFixedHeight(18);
  auto* bar_layout = new QVBoxLayout(pnl_progress_bar_);
  bar_layout->setContentsMargins(0, 2, 0, 0);  // the 2-pixel space above the bar
  bar_progress_ = new QProgressBar(pnl_progress_bar_);
  // The same range that set_position clamps to; pump takes 100 as the end of the work.
  bar_progress_->setRange(0, 100);
  bar_progress_->setValue(0);
  bar_progress_->setTextVisible(false);
  // The bar keeps the red look of an error-state system bar.
  bar_progress_->setStyleSheet(QStringLiteral(
      "QProgressBar { border: 1px solid #a0a0a0; background: #e6e6e6; }"
      "QProgressBar::chunk { background: #d83030; }"));
  bar_layout->addWidget(bar_progress_);

  main_layout->addWidget(pnl_message_);
  // The three message panels have the same stretch, but a hidden one takes no room, so the visible
  // one gets what the fixed parts leave.
  main_layout->addWidget(pnl_anim_left_, 1);
  main_layout->addWidget(pnl_anim_top_, 1);
  main_layout->addWidget(pnl_no_anim_, 1);
  main_layout->addWidget(pnl_progress_bar_);

  pnl_separator_ = new Ost_Panel(this);
  pnl_separator_->set_bevel_outer(Bevel_Cut::lowered);
  pnl_separator_->setFixedHeight(2);

  pnl_stop_ = plain_panel(this, 0);
  pnl_stop_->set_tag(2);
  pnl_stop_->setFixedHeight(37);
  btn_stop_ = new QPushButton(qs(library_text(k_text_break)), pnl_stop_);
  btn_stop_->setFixedSize(90, 25);
  // keyPressEvent handles Enter itself, so the button is kept from becoming the dialog's default.
  btn_stop_->setAutoDefault(false);
  QObject::connect(btn_stop_, &QPushButton::clicked, this, [this] { stop_clicked(); });

  outer->addWidget(pnl_main_, 1);
  outer->addWidget(pnl_separator_);
  outer->addWidget(pnl_stop_);
  // apply_style works out the window size, and the layout must not force a minimum of its own on
  // it.
  outer->setSizeConstraint(QLayout::SetNoConstraint);
}

Tdlg_wait_bar::~Tdlg_wait_bar() {
  // The input block is a shared count that hide_modeless gives back. Without this call the other
  // windows would stay blocked after the dialog is gone.
  if (modeless_) hide_modeless();
}

// Puts the message into the label of the chosen layout and shows that panel. layout_ is remembered
// for pump, message_label and apply_style. The measuring comes last because it needs the final
// texts and has to know which parts are shown.
void Tdlg_wait_bar::set_up(const QString& heading, int style, int flags, int row,
                           Warning_Args args) {
  const QString text = qs(format_warning_text(row, args));
  txt_heading_->clear();
  // Styles 4 to 8 have the animation on top whatever the flags say; style 0 and those from 9 up
  // have it only with flag_animation. So style 5 gives layout_top, style 2 layout_left, and style
  // 0 without the flag layout_text_only.
  const bool top_shown = (style >= 4 && style <= 8) ||
                         ((style == 0 || style >= 9) && (flags & flag_animation) != 0);
  if (style >= 1 && style <= 3) {
    layout_ = layout_left;
    txt_message_right_->setText(text);
  } else if (top_shown) {
    layout_ = layout_top;
    txt_message_bottom_->setText(text);
  } else {
    layout_ = layout_text_only;
    txt_message_->setText(text);
  }
  pnl_anim_left_->setVisible(layout_ == layout_left);
  pnl_anim_top_->setVisible(layout_ == layout_top);
  pnl_no_anim_->setVisible(layout_ == layout_text_only);
  pnl_progress_bar_->setVisible((flags & flag_bar) != 0);
  pnl_stop_->setVisible((flags & flag_stop) != 0);
  pnl_separator_->setVisible((flags & flag_stop) != 0);
  txt_heading_->setText(heading);
  pnl_message_->setVisible(!heading.isEmpty());
  apply_style();
}

bool Tdlg_wait_bar::show_modeless(const QString& heading, int style, int flags, int row,
                                  Warning_Args args) {
  set_up(heading, style, flags, row, args);
  // Read before show(), since afterwards the active window may be the dialog itself. hide_modeless
  // gives the focus back to it.
  previous_active_ = QApplication::activeWindow();
  if (!hold_) hold_.emplace();
  // show() already handles events through showEvent and pump, so the hold and the block must be in
  // place before it. The two tests keep a repeated call from counting twice, as hide_modeless
  // releases each just once.
  if (!blocking_input_) block_input(true);
  blocking_input_ = true;
  modeless_ = true;
  show();
  raise();
  activateWindow();
  return true;
}

void Tdlg_wait_bar::hide_modeless() {
  modeless_ = false;
  hide();
  // Released before the previous window is activated: the activation of a window still blocked
  // would make the filter bring a wait dialog to the front. The hold ends last, so requests kept
  // during the work are replayed after the dialog is down.
  if (blocking_input_) block_input(false);
  blocking_input_ = false;
  if (previous_active_) previous_active_->activateWindow();
  hold_.reset();
}

// The work has to call this often, as repaints and clicks on Stop are handled only while events
// are processed here. The result is false once Stop was used, and it is up to the caller to end
// the work.
bool Tdlg_wait_bar::pump() {
  Ost_progress_bar* spinner =
      layout_ == layout_left ? spinner_left_ : (layout_ == layout_top ? spinner_top_ : nullptr);
  // Started here and not in set_up, so a spinner that hideEvent stopped runs again after the next
  // showing.
  if (spinner != nullptr && isVisible() && !spinner->running()) spinner->Start();
  const std::int64_t now = clock_slot()();
  // At 100 the interval is ignored, because no further call may come and the full bar would
  // otherwise not be painted.
  const bool at_end = bar_shown() && bar_progress_->value() == 100;
  if (at_end || !last_pump_ || now - *last_pump_ > pump_interval_ms) {
    // Stored before the events are handled, so that a pump called from one of them finds the
    // interval just begun.
    last_pump_ = now;
    QApplication::processEvents();
  }
  return !stopped_;
}

bool Tdlg_wait_bar::set_position(int value) {
  value = std::clamp(value, 0, 100);
  // An unchanged value is not set again, but pump runs in either case, so a caller stuck at one
  // percentage still sees Stop.
  if (bar_shown() && value != bar_progress_->value()) bar_progress_->setValue(value);
  return pump();
}

void Tdlg_wait_bar::set_text(int row, Warning_Args args) {
  txt_message_->setText(qs(format_warning_text(row, args)));
  set_position(0);
}

void Tdlg_wait_bar::set_caption(std::u16string_view caption) {
  setWindowTitle(qs(caption));
  pump();
}

void Tdlg_wait_bar::apply_style() {
  TSizeForm::apply_style();
  int width = 0;
  int height = 0;
  if (layout_ == layout_left) {
    const int frame = frame_of(pnl_anim_left_);
    // Room for 200 pixels of text beside a 50-pixel spinner column. With a frame of 4 and a
    // message 30 high this gives 258 by 58, the spinner deciding the height.
    width = 200 + 50 + 2 * frame;
    height = std::max(wrapped_height(txt_message_right_, 200), 50) + 2 * frame;
  } else if (layout_ == layout_top) {
    const int frame = frame_of(pnl_anim_top_);
    width = 300 + 2 * frame;
    // With a frame of 5 and a message 40 high: 40 + 20 + 50 = 110, and the width is 310. An empty
    // heading and a main frame of 2 make it 314 by 116; the Stop row of 37 and its separator of 2
    // raise the height to 155.
    height = wrapped_height(txt_message_bottom_, 300) + 4 * frame + 50;
  } else {
    const int frame = frame_of(pnl_no_anim_);
    width = 200 + 2 * frame;
    height = wrapped_height(txt_message_, 200) + 4 * frame;
  }
  const int heading = heading_height_for(width);
  pnl_message_->setFixedHeight(heading);
  height += heading + 2;  // the space above the bar
  if (bar_shown()) height += pnl_progress_bar_->height();
  const int main_frame = frame_of(pnl_main_);
  height += 2 * main_frame;
  width += 2 * main_frame;
  if (stop_shown()) height += pnl_stop_->height() + pnl_separator_->height();
  // Set before resize, since a minimum left from an earlier showing with a bar would keep the
  // window from getting narrower.
  setMinimumSize(bar_shown() ? bar_min_width : 0, 0);
  resize(bar_shown() ? std::max(width, bar_min_width) : width, height);
}

int Tdlg_wait_bar::heading_height_for(int width) const {
  return wrapped_height(txt_heading_, width);
}

QString Tdlg_wait_bar::message() const { return message_label()->text(); }
QString Tdlg_wait_bar::heading() const { return txt_heading_->text(); }
int Tdlg_wait_bar::heading_height() const {
  return pnl_message_->isHidden() ? 0 : pnl_message_->height();
}
// isHidden and not isVisible: the size is worked out before the dialog is on screen, when
// isVisible is still false for its children.
bool Tdlg_wait_bar::bar_shown() const { return !pnl_progress_bar_->isHidden(); }
bool Tdlg_wait_bar::stop_shown() const { return !pnl_stop_->isHidden(); }
int Tdlg_wait_bar::bar_position() const { return bar_progress_->value(); }

QLabel* Tdlg_wait_bar::message_label() const {
  switch (layout_) {
    case layout_left: return txt_message_right_;
    case layout_top: return txt_message_bottom_;
    case layout_text_only: break;
  }
  return txt_message_;
}

void Tdlg_wait_bar::stop_clicked() { stopped_ = true; }

// Esc and Enter belong to the Stop button: without it they do nothing.
void Tdlg_wait_bar::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (stop_shown()) stop_clicked();
    event->accept();
    return;
  }
  TSizeForm::keyPressEvent(event);
}

// Only hide_modeless hides the dialog: a closed one would leave the windows blocked and the
// timers paused while the work runs on. Closing counts as Stop when there is one.
void Tdlg_wait_bar::closeEvent(QCloseEvent* event) {
  if (stop_shown()) stop_clicked();
  event->ignore();
}

void Tdlg_wait_bar::showEvent(QShowEvent* event) {
  TSizeForm::showEvent(event);
  // The order counts: the timers must be stopped and the dialog in place before pump handles
  // events, or timers could fire into the running work and the dialog might first appear
  // elsewhere. Clearing last_pump_ makes this first pump process events at once.
  pause_timers();
  centre();
  last_pump_.reset();
  pump();
}

void Tdlg_wait_bar::hideEvent(QHideEvent* event) {
  TSizeForm::hideEvent(event);
  resume_timers();
  stop_and_forget(spinner_left_);
  stop_and_forget(spinner_top_);
}

void Tdlg_wait_bar::resizeEvent(QResizeEvent* event) {
  TSizeForm::resizeEvent(event);
  // The button is in no layout and is placed by hand: in a row of 314 by 37 the 90 by 25 button
  // goes to 112, 6.
  btn_stop_->move((pnl_stop_->width() - btn_stop_->width()) / 2,
                  (pnl_stop_->height() - btn_stop_->height()) / 2);
}

void Tdlg_wait_bar::pause_timers() {
  paused_timers_.clear();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == this) continue;
    for (QTimer* timer : window->findChildren<QTimer*>()) {
      // Idle timers are not recorded, or resume_timers would start ones that were not running.
      // Timers inside this dialog are left alone, and those that belong to no window are not
      // found.
      if (!timer->isActive()) continue;
      timer->stop();
      paused_timers_.emplace_back(timer);
    }
  }
}

void Tdlg_wait_bar::resume_timers() {
  for (const QPointer<QTimer>& timer : paused_timers_) {
    if (timer) timer->start();  // one destroyed meanwhile is skipped
  }
  paused_timers_.clear();
}

void Tdlg_wait_bar::centre() {
  // The owner; without one the main form, else the window that was active; else the screen.
  QRect area;
  for (QWidget* candidate : {owner_.data(), main_form_slot().data(), previous_active_.data()}) {
    // A candidate inside this dialog or in a window not on screen is passed over. The frame
    // geometry counts the title bar in.
    if (candidate && candidate->window() != this && candidate->window()->isVisible()) {
      area = candidate->window()->frameGeometry();
      break;
    }
  }
  if (!area.isValid()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  }
  if (area.isValid()) {
    // For an area 1000 wide starting at 100, a dialog 314 wide goes to 100 + 343 = 443. With no
    // window and no screen the position is left as it is.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
}
