#include "foundation/gui/ini_form.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>

#include "foundation/gui/window_helpers.h"

namespace {

Ost_windows_config* g_window_list = nullptr;

// All screens together; without a screen, a desktop that keeps every stored position.
Desktop_Rect desktop_rect() {
  QRect all;
  for (const QScreen* screen : QGuiApplication::screens()) all = all.united(screen->geometry());
  if (all.isEmpty())
    return Desktop_Rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
  return Desktop_Rect{all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
}

Window_State form_state(const QWidget& form) {
  return form.isMaximized() ? Window_State::wsMaximized : Window_State::wsNormal;
}

void set_form_state(QWidget& form, Window_State state) {
  const Qt::WindowStates states = form.windowState();
  form.setWindowState(state == Window_State::wsMaximized ? (states | Qt::WindowMaximized)
                                                         : (states & ~Qt::WindowMaximized));
}

}  // namespace

TIniForm::TIniForm(QWidget* parent)
    : TSizeForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                            Qt::WindowCloseButtonHint) {}

void TIniForm::set_window_list(Ost_windows_config* list) { g_window_list = list; }

Ost_windows_config* TIniForm::window_list() { return g_window_list; }

void TIniForm::load_placement(const std::string& form_id, int min_client_width,
                              std::string& stored_data, const char* key_name, Window_State state,
                              int client_width, int client_height, int min_client_height) {
  form_id_ = form_id;
  key_name_ = key_name != nullptr ? key_name : "";

  QSize size = this->size();
  if (client_width != 0) size.setWidth(std::max(client_width, min_client_width));
  if (client_height != 0) size.setHeight(std::max(client_height, min_client_height));
  resize(size);

  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->geometry();
    move(area.left() + center_x(width(), area.width()),
         area.top() + center_y(height(), area.height()));
  }
  set_form_state(*this, state);
  set_min_size(min_client_width, min_client_height);

  stored_data.clear();
  if (g_window_list == nullptr || g_window_list->find(form_id_) == nullptr) return;
  // Client rectangles throughout, so that a stored placement comes back unchanged.
  const QRect client = geometry();
  Window_Placement placement{client.x(), client.y(), client.width(), client.height(),
                             form_state(*this)};
  stored_data = g_window_list->restore(form_id_, placement, desktop_rect());
  setGeometry(placement.left, placement.top, std::max(placement.width, min_client_width),
              std::max(placement.height, min_client_height));
  set_form_state(*this, placement.state);
}

void TIniForm::save_placement(const std::string& stored_data) {
  if (g_window_list == nullptr || form_id_.empty()) return;
  // A maximised window keeps the rectangle it comes back to.
  QRect normal = geometry();
  if ((isMaximized() || isMinimized() || isFullScreen()) && normalGeometry().isValid()) {
    normal = normalGeometry();
  }
  const Window_Placement placement{normal.x(), normal.y(), normal.width(), normal.height(),
                                   form_state(*this)};
  g_window_list->store(form_id_, placement, stored_data);
}
