// The first show and first paint of the main window, and the sizes of its side panel.
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QShowEvent>
#include <QDockWidget>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "foundation/shell_services.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "window_messages.h"

namespace {

// Brings the main window from its first show to its first paint and carries its layout between
// runs through the program's settings. The first show restores the stored placement, sizes the
// side panel and starts the update check; the first paint then hands over any file named on the
// command line. Storing is the reverse path, and it skips the panel sizes until the window has
// been shown once. Without settings the window keeps its own geometry and the panels take fixed
// default sizes.
constexpr char k_placement_id[] = "Widok 3D";

Desktop_Rect desktop_rect() {
  QRect all;
  for (QScreen* screen : QGuiApplication::screens()) all = all.united(screen->geometry());
  // Right and bottom are left + width and top + height, because QRect::right() is one less: a lone
  // 1920-wide screen at 0 gives 1920, not 1919.
  return {all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
}

}  // namespace

// The file named first on the command line, when there is one: a switch begins with "-".
std::u16string command_line_file() {
  const auto& args = command_line_arguments();
  // Only the argument after the program's name is looked at, so a file that follows a switch is
  // not found.
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-') return {};
  return utf8_to_utf16(args[1]);
}

int panel_size(int available, int stored) {
  // The least size is applied last and wins in a small window. With 400 available and 365 stored,
  // the result is 300, provided the least size is no larger.
  return std::max(panel_least_size, std::min(available - 100, stored));
}

void Tfrm_ifc_view::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore after minimising, and must
  // not run the set-up again.
  if (event->spontaneous() || shown_once_) return;
  shown_once_ = true;
  form_show();
  if (start_hooks().on_shown) {
    // After the show has returned, so that the window is really on the screen.
    QMetaObject::invokeMethod(
        this, [this] { if (start_hooks().on_shown) start_hooks().on_shown(*this); },
        Qt::QueuedConnection);
  }
}

void Tfrm_ifc_view::form_show() {
  compute_measurement_result();
  if (renderer) renderer->camera.zoom = 0;
  workspace_.saved_3d_camera.zoom = 0;
  workspace_.saved_2d_camera.zoom = 0;
  update_side_panel();
  if (Ifc_Config* config = program_config()) {
    const QRect now = geometry();
    Window_Placement placement{now.x(), now.y(), now.width(), now.height(),
                               Window_State::wsNormal};
    if (config->okna.find(k_placement_id)) {
      config->okna.restore(k_placement_id, placement, desktop_rect());
      // The normal geometry goes in before maximising, so that un-maximising has a size to return
      // to.
      setGeometry(placement.left, placement.top, placement.width, placement.height);
      if (placement.state == Window_State::wsMaximized) setWindowState(Qt::WindowMaximized);
    }
  }
  apply_panel_sizes();
  // Once the layout has given the panels their real sizes.
  QMetaObject::invokeMethod(this, [this] { apply_panel_sizes(); }, Qt::QueuedConnection);
  setAcceptDrops(true);
  // The notifications wait for the check to answer.
  ribbon->set_enabled(set_up_controls_.notification_gallery, false);
  if (update_checker) update_checker->start();
  load_metallic_texture();
  if (host_mode) post_window_message(this, WM_HIDE_VIEWER);
}

void Tfrm_ifc_view::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (!first_paint_pending_) return;
  // Cleared before the file is queued, so later paints can't open it again.
  first_paint_pending_ = false;
  std::u16string file = command_line_file();
  if (!file.empty()) open_later(std::move(file));
}

void Tfrm_ifc_view::apply_panel_sizes() {
  const Ifc_Config* config = program_config();
  const int stored_width = config ? config->panel_grid_width : 365;
  const int stored_height = config ? config->panel_prop_height : 180;
  const int width = panel_size(this->width(), stored_width);
  if (!pnl_grid->isFloating()) resizeDocks({pnl_grid}, {width}, Qt::Horizontal);
  const int height = panel_size(pnl_grid->height(), stored_height);
  // At least one pixel is left for the upper part, even when the splitter is still shorter than
  // the lower panel.
  const int room = std::max(panel_splitter->height() - panel_splitter->handleWidth(), height + 1);
  panel_splitter->setSizes({room - height, height});
}

void Tfrm_ifc_view::store_window_layout() {
  Ifc_Config* config = program_config();
  if (!config) return;
  // A maximised window stores its un-maximised rectangle, with the state kept separately.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  Window_Placement placement{normal.x(), normal.y(), normal.width(), normal.height(),
                             isMaximized() ? Window_State::wsMaximized : Window_State::wsNormal};
  config->okna.store(k_placement_id, placement, {});
  store_panel_sizes();
}

void Tfrm_ifc_view::store_panel_sizes() {
  Ifc_Config* config = program_config();
  // Before the first show the stored sizes haven't been applied, and saving would overwrite them.
  if (!config || !shown_once_) return;
  // A floating or closed panel keeps the docked width of before.
  if (!pnl_grid->isFloating() && pnl_grid->isVisible()) config->panel_grid_width = pnl_grid->width();
  if (page_control->isVisible()) config->panel_prop_height = page_control->height();
}
