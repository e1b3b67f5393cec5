// Extruded area solids: the profile swept along ExtrudedDirection by Depth, then placed.
#include <cmath>

#include "../attribute_reads.h"
#include "mesh/solid.h"
#include "geometry/solids.h"
#include "ifc/geometry_quantities.h"
#include "profile_loops.h"

namespace {
// ExtrudedDirection normalised, (1, 0, 0) without one.
Vector3d unit_direction(const Ifc_Direction* direction) {
  Vector3d d(1, 0, 0);
  if (direction) {
    d = direction->ratios();
    d.normalize();
  }
  return d;
}
}  // namespace

Ifc_Extruded_Area_Solid::Ifc_Extruded_Area_Solid(const Step_Entity* record)
    : Ifc_Swept_Area_Solid(record),
      extruded_direction_(geometry_read_object<Ifc_Direction>(record, 2)),
      depth_(ifc_read_real(record, 3)) {}

void Ifc_Extruded_Area_Solid::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0 || !swept_area() || !extruded_direction_) return;
  const Vector3d d = unit_direction(extruded_direction_);
  // A direction within the profile plane sweeps no volume: the item is malformed.
  if (d.z == 0) return;
  Profile_Loops loops;
  if (!read_profile_loops(*swept_area(), loops)) return;
  build_extrusion(m, loops, d * depth_);
  place_and_seal(edit);
}

void Ifc_Extruded_Area_Solid::add_quantities(Geometry_Quantities& q) {
  Ifc_Swept_Area_Solid::add_quantities(q);
  q.length = std::fabs(unit_direction(extruded_direction_).z * depth_);
  add_section_quantities(q);
}

void Ifc_Extruded_Area_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (extruded_direction_) extruded_direction_->move_to_model(target, source);
  Ifc_Swept_Area_Solid::move_references(target, source);
}
