#include "render/model_picture.h"

#include <GL/gl.h>

#include <chrono>

#include "ifc/ifc_product.h"
#include "render/gl_display_list_compiler.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/product_colours.h"
#include "render/render.h"

namespace {

// The camera of each view: field of view (0 orthographic) and the tilt and turn angles.
struct View_Angles {
  std::string_view name;
  double field_of_view;
  double angle_y;
  double angle_z;
};

constexpr View_Angles views[] = {
    {"iso", 65, 30, -45},
    {"top", 0, 90, 90},
    {"front", 0, 0, 90},
    {"side", 0, 0, 0},
};

const View_Angles* find_view(std::string_view name) {
  for (const View_Angles& v : views)
    if (v.name == name) return &v;
  return nullptr;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds every product's display lists and colours them, as the first frame would; the
// triangles of the records.
uint64_t build_lists(IfcRenderer& view) {
  Gl_Display_List_Compiler compiler;
  uint64_t triangles = 0;
  for (Ifc_Product* product : view.scene.products) {
    if (product->lists_stale) product->build_display_lists(compiler);
    if (product_colour_function) product_colour_function(*product, view.view_options);
    for (const IfcGeometricObject& record : product->geometric_records())
      triangles += record.triangle_count;
    for (const IfcMappedObject& instance : product->mapped_records())
      if (instance.shared) triangles += instance.shared->triangle_count;
  }
  return triangles;
}

// Paints without the screenshot flag until the frame is complete; the number of paints.
int progressive_frame(IfcRenderer& view) {
  constexpr int most_slices = 100000;
  int slices = 0;
  view.invalidate(false);
  do {
    view.control->grabFramebuffer();
    ++slices;
  } while (!view.frame.complete() && slices < most_slices);
  return slices;
}

// The clicks of the measuring mode, as the mouse would make them.
void measure_clicks(IfcRenderer& view, const Model_Picture_Options& options) {
  if (!InteractionMode::is_measure(options.measure_mode)) return;
  view.interaction.mode = options.measure_mode;
  view.interaction.result_mode = options.measure_mode;
  const Qt::KeyboardModifiers modifiers =
      options.measure_add ? Qt::ControlModifier : Qt::NoModifier;
  for (const Picture_Pixel& click : options.measure_clicks) {
    // The press picks from a fresh identifier image, not one left by an earlier picture.
    view.invalidate(false);
    view.press(Qt::LeftButton, Qt::LeftButton, modifiers, click.x, click.y);
    view.release(Qt::LeftButton, modifiers, click.x, click.y);
  }
}

}  // namespace

void Measuring_Host::compute_measurement_result() {
  result_ = view_ ? ::measurement_result(*view_) : MeasurementResult{};
}

bool is_model_picture_view(std::string_view view) { return find_view(view) != nullptr; }

QImage take_model_picture(IfcRenderer& view, Ifc_Tree* tree, const Model_Picture_Options& options,
                          Model_Picture_Figures* figures) {
  Model_Picture_Figures local;
  Model_Picture_Figures& f = figures ? *figures : local;
  if (!view.control || !view.make_current() || !view.render) return QImage();
  view.view_options.edges = options.edges;
  view.set_model(tree);
  const View_Angles* angles = find_view(options.view);
  if (!angles) angles = &views[0];
  view.camera.field_of_view = angles->field_of_view;
  view.camera.angle_x = 0;
  view.camera.angle_y = angles->angle_y;
  view.camera.angle_z = angles->angle_z;

  const auto lists_start = std::chrono::steady_clock::now();
  f.triangles = build_lists(view);
  f.lists_s = seconds_since(lists_start);

  constexpr int margin = 40;
  glViewport(0, 0, view.render->viewport_width(), view.render->viewport_height());
  view.zoom_to_box(view.scene.model_box.min, view.scene.model_box.max, margin);
  view.sort_by_depth();
  measure_clicks(view, options);

  if (options.bench) {
    const auto start = std::chrono::steady_clock::now();
    f.slices = progressive_frame(view);
    f.first_frame_s = seconds_since(start);
  }
  const auto frame_start = std::chrono::steady_clock::now();
  view.frame.offscreen_render = true;
  view.frame.offscreen_mode = 0;
  view.invalidate(false);
  QImage image = view.control->grabFramebuffer();
  view.frame.offscreen_render = false;
  f.frame_s = seconds_since(frame_start);
  return image.convertToFormat(QImage::Format_RGBA8888);
}
