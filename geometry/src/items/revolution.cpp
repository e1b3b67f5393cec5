// Revolved area solids: the profile turned about the Axis by Angle, then placed.
#include <cmath>
#include <numbers>

#include "../attribute_reads.h"
#include "mesh/solid.h"
#include "geometry/solids.h"
#include "geometry/tessellation_settings.h"
#include "ifc/geometry_quantities.h"
#include "ifc/geometry_run_context.h"
#include "profile_loops.h"

namespace {
using std::numbers::pi;
}  // namespace

Ifc_Revolved_Area_Solid::Ifc_Revolved_Area_Solid(const Step_Entity* record)
    : Ifc_Swept_Area_Solid(record),
      axis_(geometry_read_object<Ifc_Axis1_Placement>(record, 2)),
      angle_(ifc_read_real(record, 3)) {}

void Ifc_Revolved_Area_Solid::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0 || !swept_area()) return;
  Vector3d origin, direction(0, 0, 1);
  if (axis_) {
    origin = ifc_point_coordinates(axis_->location());
    direction = ifc_direction_or(axis_->axis(), direction);
    direction.normalize();
  }
  const double degrees = current_geometry_run().plane_angle_degrees ? angle_ : angle_ * 180.0 / pi;
  if (!std::isfinite(degrees)) return;
  Profile_Loops loops;
  if (!read_profile_loops(*swept_area(), loops)) return;
  build_revolution(m, loops, origin, direction, degrees, revolve_step());
  place_and_seal(edit);
}

void Ifc_Revolved_Area_Solid::add_quantities(Geometry_Quantities& q) {
  Ifc_Swept_Area_Solid::add_quantities(q);
  add_section_quantities(q);
}

void Ifc_Revolved_Area_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis_) axis_->move_to_model(target, source);
  Ifc_Swept_Area_Solid::move_references(target, source);
}
