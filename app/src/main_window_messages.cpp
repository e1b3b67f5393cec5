// The main window's own messages, keys, the wheel over the view, gestures, dropped files and
// closing.
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QSessionManager>
#include <QTouchEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

#include "foundation/codepage.h"
#include "foundation/thread_handoff.h"
#include "main_window.h"
#include "plugin_host/main_thread_call.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"
#include "ui/wait_dialog.h"
#include "workspace_commands.h"
#include "dialogs/update_event.h"
#include "window_messages.h"

namespace {

// Brings input and messages from several sources into the main window: posted messages, keys, the
// wheel, touch, dropped files and requests to close. Work that must not run during a load or save
// goes through run_when_idle, which queues it while Quit_Hold is active; plug-in calls, dropped
// files and closing all use it. Keys arrive through eventFilter, which passes them to
// form_key_down and form_key_up by reference; a handler sets the key to 0 to mark it as used.
// Wheel and touch change the renderer's camera and view options directly.
constexpr int vk_back = 8, vk_control = 17, vk_escape = 27, vk_insert = 45, vk_delete = 46;

// The key codes the handlers know, from Qt's keys; other keys keep Qt's code.
int virtual_key(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Escape: return vk_escape;
    case Qt::Key_Control: return vk_control;
    case Qt::Key_Backspace: return vk_back;
    case Qt::Key_Insert: return vk_insert;
    case Qt::Key_Delete: return vk_delete;
    default: return qt_key;
  }
}

// Text fields keep every key they edit with.
bool is_text_input(const QWidget* widget) {
  // Null means that no widget has the focus, so the keys go to the view.
  if (!widget) return false;
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  // A combo box that only offers a list takes no text and does not hold keys back.
  return combo && combo->isEditable();
}

// Keep this list in step with the cases in handle_message: a type missing here never reaches them.
// Each listed type must be sent as a Window_Message_Event, because event() casts it without a
// check.
bool is_window_message(int type) {
  switch (type) {
    case WM_VIEW_REPAINT:
    case WM_VIEW_RESET_ANIMATION:
    case WM_PLUGIN_UPDATES_AVAILABLE:
    case WM_PLUGIN_CALL:
    case WM_PROGRAM_UPDATE_AVAILABLE:
    case WM_NEWER_VERSION_NOTICE:
    case WM_HIDE_VIEWER:
    case WM_UPDATE_CHECK_DONE:
    case WM_SHOW_NOTIFICATION_POPUP:
    case WM_DEFERRED_FREE_GALLERY_ITEM:
    case WM_DEFERRED_FREE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool Tfrm_ifc_view::event(QEvent* event) {
  // Messages and update outcomes come from other threads.
  thread_handoff::received(event);
  const int type = int(event->type());
  if (auto* update = dynamic_cast<Update_Event*>(event)) {
    handle_update_event(*update);
    return true;
  }
  if (is_window_message(type)) {
    handle_message(static_cast<Window_Message_Event&>(*event));
    return true;
  }
  // The base class handles activation first, then the view is redrawn.
  const bool result = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate && renderer) renderer->invalidate(false);
  return result;
}

void Tfrm_ifc_view::handle_message(Window_Message_Event& message) {
  switch (int(message.type())) {
    case WM_VIEW_REPAINT:
      if (renderer && renderer->control) renderer->control->update();
      break;
    case WM_VIEW_RESET_ANIMATION:
      if (renderer) {
        renderer->navigation.double_click_pending = false;
        renderer->navigation.moved_since_press = false;
      }
      break;
    case WM_PLUGIN_UPDATES_AVAILABLE:
      if (!no_update_notices) {
        pnl_update_plugins->show();
        btn_update_plugins->setToolTip(QString::fromStdU16String(plugins.get_update_list_text()));
      }
      fill_notification_gallery();
      break;
    case WM_PLUGIN_CALL:
      if (message.call) {
        // A call that arrives while a load runs waits until it has ended.
        std::shared_ptr<plugin::Main_Thread_Call> call = message.call;
        // The copied shared_ptr keeps the call alive when the work is queued, since the event is
        // gone by then.
        run_when_idle([this, call] { plugins.dispatch_call(*call); });
      }
      break;
    case WM_PROGRAM_UPDATE_AVAILABLE:
      if (!no_update_notices) {
        // The program's panel stands above the plug-ins' one.
        if (pnl_update_plugins->isVisible()) {
          auto* layout = view_panel->layout();
          layout->removeWidget(pnl_update);
          // Index 0 is the top of the layout. The cast needs view_panel to have a box layout.
          static_cast<QBoxLayout*>(layout)->insertWidget(0, pnl_update);
        }
        pnl_update->show();
        workspace_.update_available = true;
      }
      fill_notification_gallery();
      update_ribbon();
      break;
    case WM_NEWER_VERSION_NOTICE:
      // Sets the same flag as an available update but shows no panel.
      if (!no_update_notices) workspace_.update_available = true;
      fill_notification_gallery();
      update_ribbon();
      break;
    case WM_HIDE_VIEWER:
      hide();
      break;
    case WM_UPDATE_CHECK_DONE:
      fill_notification_gallery();
      break;
    case WM_SHOW_NOTIFICATION_POPUP:
      show_notification_popup();
      break;
    case WM_DEFERRED_FREE_GALLERY_ITEM:
      // Here lparam is the id of the item to remove and wparam the id of its group, or 0 when no
      // group needs a redraw.
      ribbon->remove(int(message.lparam));
      // The gallery redraws when its group is shown again.
      if (message.wparam) {
        ribbon->set_visible(int(message.wparam), false);
        ribbon->set_visible(int(message.wparam), true);
      }
      break;
    case WM_DEFERRED_FREE:
      ribbon->remove(int(message.lparam));
      break;
  }
}

// Runs the work at once only if no hold is active and nothing is queued. Testing the queue as well
// keeps the order: new work cannot overtake work that is still waiting. Otherwise a timer tries
// again every 20 ms.
void Tfrm_ifc_view::run_when_idle(std::function<void()> work) {
  if (!Quit_Hold::active() && deferred_.empty()) {
    work();
    return;
  }
  deferred_.push_back(std::move(work));
  if (!deferred_timer_) {
    deferred_timer_ = new QTimer(this);
    deferred_timer_->setInterval(20);
    connect(deferred_timer_, &QTimer::timeout, this, [this] { run_deferred(); });
  }
  deferred_timer_->start();
}

void Tfrm_ifc_view::run_deferred() {
  // The hold is tested before each item, since the item just run may have started a load.
  while (!deferred_.empty() && !Quit_Hold::active()) {
    // The item leaves the queue before it runs. Work may open a dialog or load a file and let the
    // timer fire again meanwhile, and the same item must not run twice.
    std::function<void()> work = std::move(deferred_.front());
    deferred_.erase(deferred_.begin());
    work();
  }
  if (deferred_.empty() && deferred_timer_) deferred_timer_->stop();
}

void Tfrm_ifc_view::open_later(std::u16string path) {
  // The zero timer lets the caller return to the event loop first. As this is the timer's context
  // object, nothing runs if the window is destroyed before then.
  QTimer::singleShot(0, this, [this, path = std::move(path)] {
    run_when_idle([this, path] { open_file ? open_file(path) : bool(load_file(path)); });
  });
}

// ---- keys

bool Tfrm_ifc_view::eventFilter(QObject* watched, QEvent* event) {
  // The program's filter sees the messages from other threads before the window does.
  thread_handoff::received(event);
  const QEvent::Type type = event->type();
  // Touches on the view's control end here; view_touch returns true, so the control does not get
  // them.
  if (renderer && watched == renderer->control.data() &&
      (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd))
    return view_touch(static_cast<QTouchEvent&>(*event));
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return QMainWindow::eventFilter(watched, event);
  // Only the window's own key events, once each: those sent to its native window.
  if (watched != static_cast<QObject*>(windowHandle())) return false;
  auto& key_event = static_cast<QKeyEvent&>(*event);
  const int qt_key = key_event.key();
  if (qt_key == Qt::Key_Alt) return false;
  int key = virtual_key(qt_key);
  // Escape is handled before the test for text fields, so it ends a cut even while a field has the
  // focus. The press that ends the cut is used up; its release finds no cut mode and passes on.
  if (key == vk_escape) {
    // Press and release alike, as a keyboard hook sees them.
    form_key_down(key, key_event.modifiers());
    return key == 0;
  }
  if (is_text_input(QApplication::focusWidget())) return false;
  if (type == QEvent::KeyPress) {
    // Only the first UTF-16 unit of the typed text is passed on, or 0 for keys without text.
    form_key_down(key, key_event.modifiers(), key_event.text().isEmpty() ? u'\0' : char16_t(key_event.text().at(0).unicode()));
  } else {
    form_key_up(key, key_event.modifiers());
  }
  return key == 0;
}

void Tfrm_ifc_view::form_key_down(int& key, Qt::KeyboardModifiers, char16_t character) {
  if (!renderer) return;
  InteractionMode& mode = renderer->interaction.mode;
  if (key == vk_escape && InteractionMode::is_cut(mode)) {
    mode = InteractionMode::mode_none;
    renderer->invalidate(false);
    update_ribbon();
    key = 0;
    return;
  }
  // Holding Ctrl turns multiple measuring on for as long as it is held. ctrl_multiple_measure
  // records that the key did it, so form_key_up does not switch off a mode that was already on.
  if (key == vk_control && held_key_control(Qt::Key_Control) != 0 &&
      mode != InteractionMode::measure_centroid && mode != InteractionMode::measure_plane_distance) {
    if (!renderer->interaction.multiple_measure) {
      workspace_.ctrl_multiple_measure = true;
      commands::set_multiple_measure(workspace_, true);
      update_ribbon();
    }
  }
  // Backspace is passed as '\b' whatever text the event carries.
  const char16_t pressed = key == vk_back ? u'\b' : character;
  if (pressed) renderer->key_press(pressed);
  // These three keys stop here; other keys go on to Qt even after the renderer has seen their
  // character.
  if (key == vk_back || key == vk_insert || key == vk_delete) key = 0;
}

void Tfrm_ifc_view::form_key_up(int& key, Qt::KeyboardModifiers) {
  if (!renderer) return;
  const InteractionMode mode = renderer->interaction.mode;
  if (key == vk_control && workspace_.ctrl_multiple_measure &&
      mode != InteractionMode::measure_centroid && mode != InteractionMode::measure_plane_distance) {
    workspace_.ctrl_multiple_measure = false;
    commands::set_multiple_measure(workspace_, false);
    update_ribbon();
  }
}

// ---- the wheel over the view

void Tfrm_ifc_view::renderer_mouse_wheel(QWheelEvent& event, bool& handled) {
  // The modifiers choose the action: Ctrl and Shift pick the next cutting plane, Ctrl alone cycles
  // the cut or spreads the projections, Shift alone moves the active plane, and neither zooms. The
  // wheel counts as handled even when nothing changes.
  handled = true;
  IfcRenderer& view = *renderer;
  ViewOptions& options = view.view_options;
  const Qt::KeyboardModifiers shift = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  const int delta = event.angleDelta().y();
  if (shift == (Qt::ShiftModifier | Qt::ControlModifier)) {
    const int count = int(options.planes.size());
    if (options.cutting_enabled && count > 1) {
      // Steps forward whichever way the wheel turns and wraps round: with three planes, 2 is
      // followed by 0.
      options.active_plane = (options.active_plane + 1) % count;
      view.invalidate(false);
      update_ribbon();
    }
    return;
  }
  if (shift == Qt::ControlModifier) {
    // An active cut takes the wheel first; the projection spacing changes only if cycle_cut
    // returns false.
    if (InteractionMode::cycle_cut(view.interaction.mode, delta < 0 ? -1 : 1)) {
      view.pick_at_cursor();
      update_ribbon();
      return;
    }
    if (options.projections != 1 || delta == 0) return;
    if (delta < 0) {
      options.projection_spacing *= 1.1;
      options.projection_spacing_factor *= 1.1;
      // Multiplying cannot lead away from 0, so the factor restarts at 0.1. The other direction
      // mirrors this: 0.1 / 1.1 is about 0.091, below the limit, and becomes 0.
      if (options.projection_spacing_factor == 0 && options.projection_layout <= 3) {
        options.projection_spacing_factor = 0.1;
        view.update_projection_planes();
      }
    } else {
      options.projection_spacing /= 1.1;
      options.projection_spacing_factor /= 1.1;
      if (options.projection_spacing_factor < 0.1 && options.projection_layout <= 3) {
        options.projection_spacing_factor = 0;
        view.update_projection_planes();
      }
    }
    view.invalidate(false);
    return;
  }
  if (shift == Qt::ShiftModifier) {
    const int active = options.active_plane;
    if (active < 0 || active >= int(options.planes.size())) return;
    // Turning the wheel forward moves the plane against its normal, turning it back moves it along
    // the normal.
    double distance = workspace_.cut_step * (delta > 0 ? -1.0 : 1.0);
    // Scales the step to the zoom. With a cut_step of 0.5 and a zoom of 2 the plane moves 0.25; if
    // field_of_view is 0 the divisor is 1000 and it moves 0.0005. A zoom of 0 leaves the step as
    // it is, which avoids dividing by zero.
    if (view.camera.zoom != 0)
      distance /= view.camera.field_of_view != 0 ? view.camera.zoom : 1000.0;
    CuttingPlane& plane = options.planes[size_t(active)];
    plane.point = plane.point + plane.normal * distance;
    // The pivot moves by the same vector and so keeps its place relative to the plane.
    view.camera.pivot = view.camera.pivot + plane.normal * distance;
    view.invalidate(false);
    return;
  }
  const QPointF at = event.position();
  // The delta is negated, so zoom_at gets negative values for a forward turn; the pinch below
  // follows the same sign.
  view.zoom_at(-delta, int(at.x()), int(at.y()), false, true);
}

// ---- touch gestures on the view: two fingers zoom, turn, or tap for the view's menu

bool Tfrm_ifc_view::view_touch(QTouchEvent& event) {
  const auto& points = event.points();
  IfcRenderer& view = *renderer;
  if (event.type() == QEvent::TouchBegin) {
    touch_start_ms_ = event.timestamp();
    touch_moved_ = false;
    touch_two_fingers_ = false;
    return true;
  }
  if (points.size() == 2) {
    const QPointF a = points[0].position(), b = points[1].position();
    const double distance = std::hypot(a.x() - b.x(), a.y() - b.y());
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI;
    // Turns logical into device pixels: fingers at (100, 200) and (300, 200) with a ratio of 2
    // give (400, 400).
    const QPointF centre = (a + b) / 2 * view.control->devicePixelRatioF();
    if (!touch_two_fingers_) {
      // The gesture begins: pick the point under the fingers.
      touch_two_fingers_ = true;
      pinch_distance_ = distance;
      rotation_angle_ = angle;
      // A delta of 0 sets the point without zooming. The pinch calls pass false as the last
      // argument and so keep this point.
      view.zoom_at(0, int(centre.x()), int(centre.y()), false, true);
      return true;
    }
    // The stored distance changes only when the limit is passed, so slow movement adds up. From
    // 200, a distance of 206 does nothing and 212 then zooms by -12.
    if (std::abs(distance - pinch_distance_) > 10) {
      touch_moved_ = true;
      view.zoom_at(int(pinch_distance_ - distance), int(centre.x()), int(centre.y()), false, false);
      pinch_distance_ = distance;
    }
    const double turn = rotation_angle_ - angle;
    // Works like the pinch, with a limit of one degree: from 30 to 33 degrees the turn is -3.
    if (std::abs(turn) > 1) {
      touch_moved_ = true;
      rotation_angle_ = angle;
      view.camera.orbit(view.camera.pivot * view.camera.zoom, 0, turn);
      view.invalidate(false);
    }
  }
  if (event.type() == QEvent::TouchEnd) {
    // A short two-finger touch that neither zoomed nor turned is a tap.
    if (touch_two_fingers_ && !touch_moved_ && event.timestamp() - touch_start_ms_ < 400) {
      // Stays in logical pixels, as mapToGlobal expects, unlike the centre used for zooming.
      const QPointF at = points.isEmpty() ? QPointF() : points[0].position();
      ribbon->popup(set_up_controls_.view_popup, view.control->mapToGlobal(at.toPoint()));
    }
    touch_two_fingers_ = false;
  }
  return true;
}

// ---- dropped files

void Tfrm_ifc_view::dragEnterEvent(QDragEnterEvent* event) {
  // One local file among the items is enough to accept the drag; drop_files makes the actual
  // choice.
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
  }
}

void Tfrm_ifc_view::dropEvent(QDropEvent* event) {
  if (drop_files(event->mimeData()->urls())) event->acceptProposedAction();
}

// Returns true once a file has been scheduled, not once it has loaded.
bool Tfrm_ifc_view::drop_files(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (path.isEmpty()) continue;
    // Only the first file opens, after the drop has returned.
    open_later(path.toStdU16String());
    return true;
  }
  return false;
}

// ---- closing

void Tfrm_ifc_view::btn_close_app_click(int) { close(); }

void Tfrm_ifc_view::closeEvent(QCloseEvent* event) {
  if (Quit_Hold::active()) {
    // A load or save runs: the close comes after it.
    event->ignore();
    // With the hold active this is queued, and the later close() passes through closeEvent again
    // with all its checks.
    run_when_idle([this] { close(); });
    return;
  }
  // query_unsaved_data returns true when the user cancels. A close for the system skips the
  // question.
  if (!closing_for_system_ && query_unsaved_data()) {
    // Cancelled at a prompt: a language chosen before restarts at the next close.
    event->ignore();
    return;
  }
  // The panels' sizes can only be read while they are shown.
  store_window_layout();
  QMainWindow::closeEvent(event);
}

void Tfrm_ifc_view::close_for_system() {
  // Set before close(), because closeEvent reads it. It stays set, so a close put off by a running
  // load also skips the prompts.
  closing_for_system_ = true;
  close();
}

// close() also returns false while a load or save runs, since closeEvent ignores the event then.
// The session end is cancelled in that case too, and the window closes when the work is done.
void Tfrm_ifc_view::commit_data(QSessionManager& manager) {
  // The session ends: the ordinary close with its prompts; a refusal keeps the session.
  if (!close()) manager.cancel();
}
