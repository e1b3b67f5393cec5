// What a plug-in asks of the window around it: the theme's colours, the touch and centre-view
// settings, the active ribbon tab, where the 3D view lies on the screen, the structure tree, and
// screenshots of the 3D view at a size and style of its choice.
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/ifc_config.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"
#include "ui/ribbon/ribbon.h"
#include "theme_palette.h"

namespace plugin {

namespace {

// The palette rows plug-ins reach, by their colour index.
constexpr std::array<int, 19> palette_row_of_index = {6,  7,  8,  9,  2,  3,  10, 12, 4, 5,
                                                      13, 14, 15, 16, 17, 18, 19, 20, 21};

int32_t current_skin() {
  const Ifc_Config* config = program_config();
  return config ? int32_t(config->skin) : 0;
}

}  // namespace

uint32_t Plugin::get_gui_color(int32_t index) {
  DisableEvents guard(*this);
  if (index < 0 || size_t(index) >= palette_row_of_index.size()) return 0;
  return theme_palette_colour(palette_row_of_index[size_t(index)], current_skin());
}

int32_t Plugin::get_gui_theme() {
  switch (SkinType(current_skin())) {
    case SkinType::Blue:
      return 1;
    case SkinType::Black2010:
      return 2;
    default:
      return 0;
  }
}

bool Plugin::is_touch_mode() {
  const Ifc_Config* config = program_config();
  return config && config->touch_mode;
}

bool Plugin::is_center_view() {
  const Ifc_Config* config = program_config();
  return config && config->center_view;
}

int32_t Plugin::get_active_tab() {
  DisableEvents guard(*this);
  constexpr int32_t other_tab = -13;
  Ribbon* bar = ribbon();
  const int active = bar ? bar->active_tab() : 0;
  if (active == 0) return other_tab;
  // The window's own tabs first, then this plug-in's in creation order (index from 1).
  static constexpr std::pair<const char*, int32_t> shell_tabs[] = {
      {"tab_plugins", 0}, {"tab_view", -1}, {"tab_objects", -2}, {"tab_measure", -11}};
  for (const auto& [name, code] : shell_tabs)
    if (control(name) == active) return code;
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].id == active) return int32_t(i + 1);
  return other_tab;
}

void Plugin::get_view_rect(ViewRect* out) {
  if (out == nullptr) return;
  IfcRenderer* view = container->renderer();
  QWidget* control = view ? view->control.data() : nullptr;
  if (control == nullptr) {
    *out = ViewRect{0, 0, 0, 0};
    return;
  }
  // In device pixels, as the screenshot limit.
  const qreal ratio = control->devicePixelRatioF();
  const QPoint corner = control->mapToGlobal(QPoint(0, 0));
  const int32_t left = int32_t(corner.x() * ratio);
  const int32_t top = int32_t(corner.y() * ratio);
  const int32_t width = int32_t(control->width() * ratio);
  const int32_t height = int32_t(control->height() * ratio);
  out->left = left;
  out->top = top;
  out->right = width == 0 ? left : left + width - 1;
  out->bottom = height == 0 ? top : top + height - 1;
}

void Plugin::show_ifc_structure_grid(bool with_properties) {
  DisableEvents guard(*this);
  if (Shell* shell = container->shell()) shell->plugin_show_structure_grid(with_properties);
}

void Plugin::set_screenshot_style(int32_t style) { screenshot_style = style; }

bool Plugin::render_screenshot(uint32_t width, uint32_t height, uint8_t* pixels) {
  DisableEvents guard(*this);
  // The plug-in's own drawing takes part in its screenshot: its calls are let through for the
  // render, and held back again afterwards, also when the render throws.
  struct Nesting {
    int32_t& count;
    int32_t saved;
    ~Nesting() { count = saved; }
  } nesting{nesting_count, nesting_count};
  nesting_count = 0;

  // A screenshot from inside a draw callback would draw a frame inside the frame.
  if (pixels == nullptr || container->drawing_plugin != nullptr) return false;
  IfcRenderer* view = container->renderer();
  if (view == nullptr || width == 0 || height == 0 || !view->make_current() || !view->render)
    return false;
  const OpenGL::Render& render = *view->render;
  const int32_t most_w = std::min(render.viewport_width(), render.max_viewport_width());
  const int32_t most_h = std::min(render.viewport_height(), render.max_viewport_height());
  if (width > uint32_t(std::max(0, most_w)) || height > uint32_t(std::max(0, most_h))) return false;
  // The caller sized the buffer w x h x 3, as the interface header says.
  const size_t bytes = size_t(width) * size_t(height) * 3;
  view->render_screenshot(int32_t(width), int32_t(height), pixels, bytes, screenshot_style);
  return true;
}

}  // namespace plugin
