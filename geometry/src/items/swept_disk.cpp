// Swept-disk solids: a tube of `circle_points` - 1 sides around the directrix points.
#include <numbers>
#include <vector>

#include "../attribute_reads.h"
#include "geometry/curves.h"
#include "mesh/solid.h"
#include "geometry/solids.h"
#include "ifc/geometry_quantities.h"
#include "ifc/step_access.h"
#include "geometry/tessellation_settings.h"
#include "swept_builders.h"

namespace {
// Consecutive directrix points closer than this (squared) are one point.
constexpr double directrix_same_point_squared = 1e-12;
}  // namespace

Sweep_Curve_Measure sweep_read_curve_measure(const Step_Entity* record, uint32_t i) {
  return {ifc_read_real(record, i), step_param_at(record, int(i)).kind() == step_kind_length};
}

Ifc_Swept_Disk_Solid::Ifc_Swept_Disk_Solid(const Step_Entity* record)
    : Ifc_Solid_Model(record),
      directrix_(geometry_read_object<Ifc_Curve>(record, 0)),
      radius_(ifc_read_real(record, 1)),
      inner_radius_(ifc_read_opt_real(record, 2)),
      start_param_(sweep_read_curve_measure(record, 3)),
      end_param_(sweep_read_curve_measure(record, 4)) {}

double Ifc_Swept_Disk_Solid::bore_radius() const {
  const bool bore = inner_radius_.set && inner_radius_.value > 0 && inner_radius_.value < radius_;
  return bore ? inner_radius_.value : 0.0;
}

void Ifc_Swept_Disk_Solid::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (!directrix_ || !(radius_ > 0) || m.face_count != 0) return;
  // Consecutive duplicates would give a zero tangent and a collapsed section frame.
  std::vector<Vector3d> points;
  for (const Vector3d& pt : directrix_->points())
    if (points.empty() || (pt - points.back()).squared_length() >= directrix_same_point_squared)
      points.push_back(pt);
  build_tube(m, points, circle_points() - 1, radius_, bore_radius());
}

void Ifc_Swept_Disk_Solid::prepare_shared_parts() {
  if (directrix_) directrix_->keep_points();
}

void Ifc_Swept_Disk_Solid::add_quantities(Geometry_Quantities& q) {
  Ifc_Solid_Model::add_quantities(q);
  const double r = bore_radius();
  q.section_perimeter = 2 * std::numbers::pi * (radius_ + r);
  q.section_area = std::numbers::pi * (radius_ * radius_ - r * r);
  q.radius = radius_;
}

void Ifc_Swept_Disk_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (directrix_) directrix_->move_to_model(target, source);
}

Ifc_Swept_Disk_Solid_Polygonal::Ifc_Swept_Disk_Solid_Polygonal(const Step_Entity* record)
    : Ifc_Swept_Disk_Solid(record), fillet_radius_(ifc_read_opt_real(record, 5)) {}
