// Surface models and boundary representations: every face set or shell tessellated into the
// item's one mesh.
#include "geometry/brep.h"

#include "../attribute_reads.h"
#include "mesh/solid.h"

namespace {
// The faces that gave no triangles.
uint32_t tessellate_all(Dptr_vct<Ifc_Connected_Face_Set*>& sets, OpenGL::Solid& mesh) {
  uint32_t empty = 0;
  // Each set adds its triangles to the same mesh, and its return value is summed into the count.
  for (Ifc_Connected_Face_Set* s : sets) empty += s->tessellate_into(mesh);
  return empty;
}
}  // namespace

Ifc_Face_Based_Surface_Model::Ifc_Face_Based_Surface_Model(const Step_Entity* record)
    : Ifc_Geometric_Representation_Item(record) {
  set_item_kind(geometry_solid_item_kind);
  geometry_read_list(record, 0, faces_);
}

void Ifc_Face_Based_Surface_Model::generate(const Mesh_Gate::Edit& edit) {
  // Tessellation appends, so a second run on a filled mesh would double every face.
  if (mesh(edit).face_count == 0) tessellate_all(faces_, mesh(edit));
  mesh(edit).shared_vertices = 1;
}

void Ifc_Face_Based_Surface_Model::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(faces_, target, source);
}

Ifc_Shell_Based_Surface_Model::Ifc_Shell_Based_Surface_Model(const Step_Entity* record)
    : Ifc_Geometric_Representation_Item(record) {
  set_item_kind(geometry_solid_item_kind);
  geometry_read_list(record, 0, shells_);
}

void Ifc_Shell_Based_Surface_Model::generate(const Mesh_Gate::Edit& edit) {
  // The shells go one after another into the same mesh, and only while it is still empty.
  if (mesh(edit).face_count == 0) tessellate_all(shells_, mesh(edit));
  mesh(edit).shared_vertices = 1;
}

void Ifc_Shell_Based_Surface_Model::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(shells_, target, source);
}

Ifc_Manifold_Solid_Brep::Ifc_Manifold_Solid_Brep(const Step_Entity* record)
    : Ifc_Solid_Model(record), outer_(geometry_read_object<Ifc_Connected_Face_Set>(record, 0)) {}

// Returns the number of outer faces without triangles, but 0 when the mesh was already filled.
// Callers that store the count must therefore check for an existing mesh first.
uint32_t Ifc_Manifold_Solid_Brep::build_outer(const Mesh_Gate::Edit& edit) {
  uint32_t empty = 0;
  if (mesh(edit).face_count == 0 && outer_) empty = outer_->tessellate_into(mesh(edit));
  mesh(edit).shared_vertices = 1;
  return empty;
}

void Ifc_Manifold_Solid_Brep::generate(const Mesh_Gate::Edit& edit) { build_outer(edit); }

void Ifc_Manifold_Solid_Brep::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (outer_) outer_->move_to_model(target, source);
}

Ifc_Faceted_Brep_With_Voids::Ifc_Faceted_Brep_With_Voids(const Step_Entity* record)
    : Ifc_Manifold_Solid_Brep(record) {
  geometry_read_list(record, 1, voids_);
}

void Ifc_Faceted_Brep_With_Voids::generate(const Mesh_Gate::Edit& edit) {
  // build_outer has its own guard but the voids do not: without this return, a second call would
  // skip the outer shell and append the voids again.
  if (mesh(edit).face_count != 0) return;
  build_outer(edit);
  // The void shells are added as further faces beside the outer shell; no boolean subtraction
  // takes place.
  tessellate_all(voids_, mesh(edit));
  mesh(edit).shared_vertices = 1;
}

void Ifc_Faceted_Brep_With_Voids::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(voids_, target, source);
  // The base class moves the outer shell, which this class does not hold itself.
  Ifc_Manifold_Solid_Brep::move_references(target, source);
}

void Ifc_Advanced_Brep::generate(const Mesh_Gate::Edit& edit) {
  // Also protects the stored count, which a repeated build_outer would overwrite with 0.
  if (mesh(edit).face_count != 0) return;
  faces_left_out_ = build_outer(edit);
}

Ifc_Advanced_Brep_With_Voids::Ifc_Advanced_Brep_With_Voids(const Step_Entity* record)
    : Ifc_Advanced_Brep(record) {
  // Attribute 0, the outer shell, has been read by the base class.
  geometry_read_list(record, 1, voids_);
}

void Ifc_Advanced_Brep_With_Voids::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count != 0) return;
  faces_left_out_ = build_outer(edit);
  // Added to the outer count and not assigned: 2 outer faces and 1 void face without triangles
  // give 3.
  faces_left_out_ += tessellate_all(voids_, mesh(edit));
  mesh(edit).shared_vertices = 1;
}

void Ifc_Advanced_Brep_With_Voids::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(voids_, target, source);
  Ifc_Advanced_Brep::move_references(target, source);
}
