// Taking one boolean operand away from a mesh.
#include "ifc/geometry_run_context.h"
#include "items/boolean_operand.h"

#include "geometry/boolean_results.h"
#include "geometry/half_spaces.h"
#include "ifc/geometry_issues.h"
#include "ifc/ifc_schema_ids.h"

// Takes one operand away from a mesh by one of two routes. Plain and boxed half-spaces are told
// apart by type id and end as a single cut along their plane, while other operands are first
// turned into a mesh and then subtracted. subtract_operand picks the route, and operand_mesh_for
// supplies the mesh for the second one. Failures are or-ed into the caller's issue bits, and the
// host mesh then stays as it was.
bool cuts_by_plane(const Ifc_Geometric_Representation_Item& operand) {
  return operand.type_id() == ifc_type::IfcHalfSpaceSolid ||
         operand.type_id() == ifc_type::IfcBoxedHalfSpace;
}

void record_cut(OpenGL::Cut_Status status, uint8_t& issues) {
  if (status == OpenGL::Cut_Status::left_open) issues |= geometry_issue_result_open;
}

const OpenGL::Solid* operand_mesh_for(const Mesh_Gate::Edit& edit, const OpenGL::Solid& host,
                                      Ifc_Geometric_Representation_Item& operand,
                                      OpenGL::Solid& prism, uint8_t& issues) {
  auto* bounded = dynamic_cast<Ifc_Polygonal_Bounded_Half_Space*>(&operand);
  if (bounded) {
    // The host's stored box can be empty although it has faces, so it is then gathered from the
    // triangle corners. Working on a copy leaves the const host untouched.
    OpenGL::BoundingBox box = host.box;
    if (box.is_empty()) {
      for (const OpenGL::Face* f = host.faces; f; f = f->next) {
        box.add(f->v0);
        box.add(f->v1);
        box.add(f->v2);
      }
    }
    if (box.is_empty()) return nullptr;  // nothing to cut
    bounded->build_prism(bounded->depth_reaching(box.min, box.max), prism);
    prism.fix_orientation(current_geometry_run().epsilon);
  } else {
    operand.generate_once(edit);
  }
  const OpenGL::Solid& taken = bounded ? prism : operand.mesh();
  // An empty mesh is reported here and turned into null, so a non-null result has at least one
  // face.
  if (taken.face_count == 0) {
    issues |= geometry_issue_operand_missing;
    return nullptr;
  }
  return &taken;
}

void subtract_operand(const Mesh_Gate::Edit& edit, OpenGL::Solid& mesh,
                      Ifc_Geometric_Representation_Item& operand,
                      uint8_t& issues) {
  if (cuts_by_plane(operand)) {
    OpenGL::Plane plane;
    auto* half_space = dynamic_cast<Ifc_Half_Space_Solid*>(&operand);
    if (!half_space || !half_space->kept_side_plane(plane)) {
      issues |= geometry_issue_operand_missing;  // a half-space on a surface other than a plane
      return;
    }
    record_cut(mesh.cut_by_plane(plane, current_geometry_run().epsilon), issues);
    return;
  }
  // Declared outside the condition because the returned pointer may refer to it until the
  // subtraction is done.
  OpenGL::Solid prism;
  if (const OpenGL::Solid* taken = operand_mesh_for(edit, mesh, operand, prism, issues))
    record_cut(
        mesh.subtract(*taken, current_geometry_run().edge_buffer, current_geometry_run().epsilon),
        issues);
}
