#include "render/model_picture.h"

#include <GL/gl.h>

#include <chrono>

#include "display_list_workers.h"
#include "foundation/codepage.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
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
  build_stale_lists([&view] { return view.list_workers(); }, view.scene.products,
                    view.mesh_gate());
  uint64_t triangles = 0;
  for (Ifc_Product* product : view.scene.products) {
    if (product_colour_function) product_colour_function(*product, view.view_options);
    for (const IfcGeometricObject& record : product->geometric_records())
      triangles += record.triangle_count;
    for (const IfcMappedObject& instance : product->mapped_records())
      if (instance.shared) triangles += instance.shared->triangle_count;
  }
  return triangles;
}

// Paints without the screenshot flag until the frame is complete; the number of paints. The
// last paint's picture goes to `last` when given, the seconds of the first paint to
// `first_slice_s`.
int progressive_frame(IfcRenderer& view, QImage* last = nullptr, double* first_slice_s = nullptr) {
  constexpr int most_slices = 100000;
  int slices = 0;
  const auto start = std::chrono::steady_clock::now();
  view.invalidate(false);
  do {
    QImage image = view.control->grabFramebuffer();
    if (slices == 0 && first_slice_s) *first_slice_s = seconds_since(start);
    if (last) *last = std::move(image);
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

// The planes of the options through the view's one way in; cutting and caps on.
void add_cuts(IfcRenderer& view, const Model_Picture_Options& options) {
  if (options.cuts.empty()) return;
  const Vector3d offset = model_offset();
  const OpenGL::BoundingBox& box = view.scene.model_box;
  for (const Picture_Cut& cut : options.cuts) {
    Vector3d normal, point = (box.min + box.max) * 0.5;
    const double axis_offset = cut.axis == 0 ? offset.x : cut.axis == 1 ? offset.y : offset.z;
    const double at = cut.middle ? 0 : cut.value - axis_offset;
    double& n = cut.axis == 0 ? normal.x : cut.axis == 1 ? normal.y : normal.z;
    double& p = cut.axis == 0 ? point.x : cut.axis == 1 ? point.y : point.z;
    n = cut.above ? 1 : -1;
    if (!cut.middle) p = at;
    view.add_cutting_plane(CuttingPlane{u"", normal, point});
  }
  view.view_options.cutting_enabled = true;
  view.view_options.fill_section = true;
  view.view_options.slice = options.slice;
}

Ifc_Tree_Node* storey_named(const IfcRenderer& view, const std::string& name) {
  for (const Storey& storey : view.scene.storeys)
    if (storey.node &&
        utf16_to_utf8(storey.node->get_name() ? storey.node->get_name() : u"") == name)
      return storey.node;
  return nullptr;
}

std::string storey_list(const IfcRenderer& view) {
  std::string list;
  for (const Storey& storey : view.scene.storeys) {
    if (!storey.node) continue;
    if (!list.empty()) list += ", ";
    list += "\"" + utf16_to_utf8(storey.node->get_name() ? storey.node->get_name() : u"") + "\"";
  }
  return list.empty() ? "none" : list;
}

}  // namespace

void Measuring_Host::compute_measurement_result() {
  result_ = view_ ? ::measurement_result(*view_) : MeasurementResult{};
}

std::string picture_size_refusal(int width, int height, int largest_width, int largest_height) {
  if (width <= largest_width && height <= largest_height) return std::string();
  return "the size " + std::to_string(width) + "x" + std::to_string(height) +
         " is beyond the largest framebuffer the context offers, " +
         std::to_string(largest_width) + "x" + std::to_string(largest_height);
}

bool is_model_picture_view(std::string_view view) { return find_view(view) != nullptr; }

QImage take_model_picture(IfcRenderer& view, Ifc_Tree* tree, const Model_Picture_Options& options,
                          Model_Picture_Figures* figures) {
  Model_Picture_Figures local;
  Model_Picture_Figures& f = figures ? *figures : local;
  if (!view.control || !view.make_current() || !view.render) return QImage();
  view.view_options.edges = options.edges;
  // Attaching a large model compiles its lists: they count as the lists' time.
  const auto lists_start = std::chrono::steady_clock::now();
  view.set_model(tree);
  const View_Angles* angles = find_view(options.view);
  if (!angles) angles = &views[0];
  view.camera.field_of_view = angles->field_of_view;
  view.camera.angle_x = 0;
  view.camera.angle_y = angles->angle_y;
  view.camera.angle_z = angles->angle_z;

  f.triangles = build_lists(view);
  f.lists_s = seconds_since(lists_start);

  Ifc_Tree_Node* isolated = nullptr;
  if (!options.isolate_storey.empty()) {
    isolated = storey_named(view, options.isolate_storey);
    if (!isolated) {
      f.refused =
          "no storey \"" + options.isolate_storey + "\"; the storeys are " + storey_list(view);
      return QImage();
    }
  }

  constexpr int margin = 40;
  glViewport(0, 0, view.render->viewport_width(), view.render->viewport_height());
  view.zoom_to_box(view.scene.model_box.min, view.scene.model_box.max, margin);
  if (isolated) {
    view.select_only(isolated);
    view.isolate_selection();
    view.zoom_to_selection();
    // The products keep their own colours. With the minimap the storey stays selected, as in the
    // window, whose minimap shows the selection's storey; without it nothing is selected.
    view.view_options.selection_colour = false;
    if (options.minimap == 0) view.clear_selection();
    view.update_colors(&view.view_options);
  }
  if (options.explode) {
    const Vector3d& x = options.explode_factors;
    view.spread_storeys(x.x, x.y, x.z);
    view.zoom_all();
  }
  add_cuts(view, options);
  view.sort_by_depth();
  measure_clicks(view, options);

  if (options.bench) {
    const auto start = std::chrono::steady_clock::now();
    f.slices = progressive_frame(view, nullptr, &f.first_slice_s);
    f.first_frame_s = seconds_since(start);
  }
  const auto frame_start = std::chrono::steady_clock::now();
  QImage image;
  if (options.minimap > 0) {
    view.minimap.visible = true;
    view.minimap.size = options.minimap;
    view.minimap.position = 0;
    view.minimap.needs_fit = true;
    progressive_frame(view, &image);
  } else {
    view.make_current();
    image = view.render_screenshot(view.render->viewport_width(), view.render->viewport_height(),
                                   nullptr, 0, 0);
  }
  f.frame_s = seconds_since(frame_start);
  return image.convertToFormat(QImage::Format_RGBA8888);
}
