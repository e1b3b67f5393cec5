// The swept-area base: profile and position, the section quantities, and the placement that
// finishes every swept mesh.
#include "../attribute_reads.h"
#include "mesh/solid.h"
#include "geometry/profile_def.h"
#include "geometry/profiles_parameterized.h"
#include "geometry/solids.h"
#include "ifc/geometry_quantities.h"

Ifc_Swept_Area_Solid::Ifc_Swept_Area_Solid(const Step_Entity* record)
    : Ifc_Solid_Model(record),
      swept_area_(geometry_read_object<Ifc_Profile_Def>(record, 0)),
      position_(geometry_read_object<Ifc_Axis2_Placement3D>(record, 1)) {}

// An override has to call this as well, as the surface-curve solid does, or the profile outline is
// not built at this stage.
void Ifc_Swept_Area_Solid::prepare_shared_parts() {
  if (swept_area_) swept_area_->build_outline();
}

void Ifc_Swept_Area_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_) position_->move_to_model(target, source);
  if (swept_area_) swept_area_->move_to_model(target, source);
}

void Ifc_Swept_Area_Solid::add_section_quantities(Geometry_Quantities& q) const {
  // Without a profile q keeps the values it came with.
  if (!swept_area_) return;
  q.section_area = swept_area_->area();
  q.section_perimeter = swept_area_->perimeter();
  if (auto* circle = dynamic_cast<Ifc_Circle_Profile_Def*>(swept_area_))
    q.radius = circle->radius();
}

void Ifc_Swept_Area_Solid::place_and_seal(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  OpenGL::Matrix placement;
  if (position_) position_->apply_matrix(placement);
  m.transform(placement);
  // A mirroring placement, such as one that negates a single axis (determinant -1), turns outward
  // faces inward. The flip restores them, provided the builder left them facing outward.
  if (placement.determinant3() < 0) m.flip();
  // Suits builders that append their own feature edges, as extrusion and revolution do; the
  // surface-curve solid finishes its mesh itself and leaves this flag alone.
  m.edges_merged = 1;
  m.oriented = 1;
}
