// Grid axes: one line record per axis and the axis tags at both ends.
#include "ifc/ifc_grid.h"

#include "ifc/geometry_run_context.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_spatial.h"
#include "ifc/step_access.h"

namespace {

constexpr uint32_t u_axes_attribute = 7;
constexpr uint32_t v_axes_attribute = 8;
constexpr uint32_t w_axes_attribute = 9;

void read_axes(const Step_Entity* record, uint32_t i, Dptr_vct<Ifc_Grid_Axis*>& out) {
  const uint32_t n = step_param_list_size(record, int(i));
  for (uint32_t j = 0; j < n; ++j) {
    auto* axis =
        dynamic_cast<Ifc_Grid_Axis*>(ifc_object_of_id(step_param_list_ref(record, int(i), int(j))));
    if (axis) out.add(axis);
  }
}

// The axis's curve as a line item, its points computed: a conic or a trimmed or composite
// curve has none until then, and drawing it before would show nothing or fail. Axes are not
// items of the geometry run: their points are computed here, on the main thread, with the
// model's plane angle unit.
Ifc_Geometric_Representation_Item* axis_curve(const Ifc_Grid_Axis* axis) {
  if (!axis || !axis->axis_curve()) return nullptr;
  Ifc_Geometric_Representation_Item* curve = axis->axis_curve()->as_geometric_item();
  if (curve) {
    Geometry_Run_Context axes = current_geometry_run();
    axes.plane_angle_degrees = ifc_context().plane_angle_degrees != 0;
    const Geometry_Run_Scope model_units(axes);
    // A curve keeps its points when it prepares what it shares; no mesh is made here.
    curve->prepare_shared_parts();
  }
  return curve;
}

// The first and the last point of the lines a curve draws, and how many points it has.
class End_Points : public Line_Sink {
 public:
  void line_strip(const Vector3d* points, size_t n) override {
    if (n == 0) return;
    if (count == 0) first = points[0];
    last = points[n - 1];
    count += n;
  }
  Vector3d first;
  Vector3d last;
  size_t count = 0;
};

}  // namespace

Ifc_Grid::Ifc_Grid(const Step_Entity* record) : Ifc_Product(record) {
  read_axes(record, u_axes_attribute, u_axes_);
  read_axes(record, v_axes_attribute, v_axes_);
  read_axes(record, w_axes_attribute, w_axes_);
}

void Ifc_Grid::compile_axes(Display_List_Compiler& compiler, const OpenGL::Matrix& display_matrix) {
  for (const Dptr_vct<Ifc_Grid_Axis*>* axes : {&u_axes_, &v_axes_, &w_axes_}) {
    for (Ifc_Grid_Axis* axis : *axes) {
      Ifc_Geometric_Representation_Item* curve = axis_curve(axis);
      if (!curve) continue;
      geometric_records().push_back(IfcGeometricObject::lines_record(
          curve->style_colour, curve->has_colour, compiler.compile_lines(*curve, display_matrix)));
    }
  }
}

void Ifc_Grid::build_display_lists(Display_List_Compiler& compiler) {
  clear_display_lists();
  OpenGL::Matrix display;
  get_display_matrix(display);
  compile_axes(compiler, display);
  lists_stale = 0;
}

void Ifc_Grid::place_axis_labels(Text_Sink& sink, const OpenGL::Matrix& display_matrix) {
  for (const Dptr_vct<Ifc_Grid_Axis*>* axes : {&v_axes_, &u_axes_, &w_axes_}) {
    for (Ifc_Grid_Axis* axis : *axes) {
      Ifc_Geometric_Representation_Item* curve = axis_curve(axis);
      if (!curve) continue;
      End_Points ends;
      curve->draw_lines(ends);
      if (ends.count < 2) continue;
      const char16_t* tag = axis->axis_tag() ? axis->axis_tag() : u"";
      sink.draw_text_at(tag, display_matrix.transform_point(ends.first));
      sink.draw_text_at(tag, display_matrix.transform_point(ends.last));
    }
  }
}

void Ifc_Grid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (const Dptr_vct<Ifc_Grid_Axis*>* axes : {&u_axes_, &v_axes_, &w_axes_})
    for (Ifc_Grid_Axis* axis : *axes)
      if (axis) axis->move_to_model(target, source);
  Ifc_Product::move_references(target, source);
}
