#include "foundation/gui/size_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "foundation/gui/insert_mode.h"

namespace {

// How long after the last reported move or size window_moving stays raised.
constexpr int kMoveQuietMs = 250;

bool g_window_moving = false;

struct Registered_Style {
  Form_Style_Callback callback;
  Form_Style_Params params;
};

Registered_Style& registered_style() {
  static Registered_Style style;
  return style;
}

// One timer for all forms, owned by the application (made again for a new application).
QTimer* move_quiet_timer() {
  static QPointer<QTimer> timer;
  if (timer.isNull() && QCoreApplication::instance() != nullptr) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(kMoveQuietMs);
    QObject::connect(timer.data(), &QTimer::timeout, [] { g_window_moving = false; });
  }
  return timer.data();
}

// Hidden by the program (not merely inside a window that is not shown yet).
bool explicitly_hidden(const QWidget* widget) {
  return widget->testAttribute(Qt::WA_WState_Hidden) &&
         widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

}  // namespace

bool window_moving() { return g_window_moving; }

void note_window_move_or_size() {
  QTimer* timer = move_quiet_timer();
  if (timer == nullptr) return;
  g_window_moving = true;
  timer->start();
}

Window_Sizing_Scope::Window_Sizing_Scope() { g_window_moving = true; }
Window_Sizing_Scope::~Window_Sizing_Scope() { g_window_moving = false; }

TOstForm::TOstForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

TSizeForm::TSizeForm(QWidget* parent, Qt::WindowFlags flags)
    : TOstForm(parent, flags), style_params_(registered_style().params) {}

void TSizeForm::set_min_size(int width, int height) {
  min_width_ = std::max(width, 0);
  min_height_ = std::max(height, 0);
  design_width_ = this->width();
  design_height_ = this->height();
  setMinimumSize(min_width_, min_height_);
}

void TSizeForm::apply_style() { apply_style_to(this); }

void TSizeForm::apply_style_to(QObject* component) {
  const Form_Style_Callback& callback = registered_style().callback;
  if (callback) callback(component, true, style_params_);
}

void TSizeForm::set_insert_mode(bool insert) { set_insert_mode_all(this, insert); }

void TSizeForm::set_style_callback(Form_Style_Callback callback, const Form_Style_Params& params) {
  registered_style() = Registered_Style{std::move(callback), params};
}

void TSizeForm::setVisible(bool visible) {
  if (visible && !isVisible()) {
    // Controls are made by the derived constructors, so the mode is asked for at the first show.
    if (!insert_mode_set_) {
      insert_mode_set_ = true;
      set_insert_mode(query_application_insert_mode());
    }
    apply_style();
  }
  TOstForm::setVisible(visible);
}

bool TSizeForm::event(QEvent* event) {
  // Only the window system's reports: the program's own resizes are not a user's drag.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && event->spontaneous() &&
      isVisible()) {
    note_window_move_or_size();
  }
  return TOstForm::event(event);
}

void set_active_control_safe(QWidget* control) {
  if (control == nullptr || !control->isEnabled()) return;
  for (const QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
    if (explicitly_hidden(widget) || !widget->isEnabled()) return;
    if (widget->isWindow()) break;
  }
  control->setFocus(Qt::OtherFocusReason);
}
