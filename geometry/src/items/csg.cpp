// CSG primitives placed at their Position, and CSG solids built from their tree root.
#include "geometry/csg.h"

#include <cmath>

#include "../attribute_reads.h"
#include "common/busy_mark.h"
#include "csg_shapes.h"
#include "geometry/tessellation_settings.h"
#include "mesh/solid.h"

// Builds CSG primitives in local coordinates and moves them to their placement, and gives a CSG
// solid its mesh from its tree root. build_into is the shared path: it checks the sizes, lets the
// shape fill the mesh and then transforms it. A primitive runs it on its own mesh, and a CSG solid
// runs it on the solid's mesh when the root is a primitive. Any other root is generated first and
// its faces are copied.
Ifc_Csg_Primitive_3D::Ifc_Csg_Primitive_3D(const Step_Entity* record)
    : Ifc_Geometric_Representation_Item(record),
      position_(geometry_read_object<Ifc_Axis2_Placement3D>(record, 0)) {
  for (int i = 0; i < 3; ++i) dimensions_[i] = ifc_read_real(record, uint32_t(i + 1));
}

void Ifc_Csg_Primitive_3D::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_) position_->move_to_model(target, source);
}

bool Ifc_Csg_Primitive_3D::usable() const {
  if (!position_) return false;
  // Only the dimensions the shape uses are checked, so an unused slot may hold any value.
  for (int i = 0; i < dimensions_used(); ++i) {
    const double d = dimensions_[i];
    // Also false for NaN.
    if (!(d > 0 && d <= csg_max_dimension)) return false;
  }
  // A shape that uses no dimensions would pass the loop unchecked, so it is refused here.
  return dimensions_used() > 0;
}

void Ifc_Csg_Primitive_3D::build_into(OpenGL::Solid& mesh) const {
  if (!usable()) return;
  // The mesh should be empty on entry, because the transform below moves all its faces and not
  // just the new ones. Both callers check this.
  build_local(mesh);
  OpenGL::Matrix placement;
  position_->apply_matrix(placement);
  // An axis placement is a rotation and a shift: the faces stay outward.
  mesh.transform(placement);
  mesh.oriented = 1;
  mesh.shared_vertices = 1;
}

void Ifc_Csg_Primitive_3D::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count == 0) build_into(mesh(edit));
}

void Ifc_Block::build_local(OpenGL::Solid& mesh) const {
  build_block(mesh, dimension(0), dimension(1), dimension(2));
}

void Ifc_Rectangular_Pyramid::build_local(OpenGL::Solid& mesh) const {
  build_rectangular_pyramid(mesh, dimension(0), dimension(1), dimension(2));
}

void Ifc_Right_Circular_Cone::build_local(OpenGL::Solid& mesh) const {
  // The record gives the height before the radius, while the builder takes the radius first. The
  // builder wants segments, one fewer than circle_points(): 25 points would give 24 sides.
  build_cone(mesh, dimension(1), dimension(0), circle_points() - 1);
}

void Ifc_Right_Circular_Cylinder::build_local(OpenGL::Solid& mesh) const {
  build_cylinder(mesh, dimension(1), dimension(0), circle_points() - 1);
}

void Ifc_Sphere::build_local(OpenGL::Solid& mesh) const {
  // The builder derives the bands from the sides: 24 sides give 12 bands from pole to pole.
  build_sphere(mesh, dimension(0), circle_points() - 1);
}

Ifc_Csg_Solid::Ifc_Csg_Solid(const Step_Entity* record)
    : Ifc_Solid_Model(record), tree_root_expression_(ifc_attribute_object(record, 0)) {}

void Ifc_Csg_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (tree_root_expression_) tree_root_expression_->move_to_model(target, source);
}

std::vector<const Ifc_Geometric_Representation_Item*> Ifc_Csg_Solid::operand_items() const {
  if (!tree_root_expression_) return {};
  const Ifc_Geometric_Representation_Item* root = tree_root_expression_->as_geometric_item();
  if (!root) return {};
  return {root};
}

void Ifc_Csg_Solid::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0 || !tree_root_expression_) return;
  Ifc_Geometric_Representation_Item* root = tree_root_expression_->as_geometric_item();
  // Catches a solid that is its own root; longer loops are caught by the busy mark below.
  if (!root || root == this) return;
  if (auto* primitive = dynamic_cast<Ifc_Csg_Primitive_3D*>(root)) {
    // Straight into this mesh: the primitive's own mesh, which other items may share, is not
    // touched.
    primitive->build_into(m);
  } else {
    const Busy_Mark mark(this);
    if (!mark.entered()) {
      geometry_issues |= geometry_issue_operand_cycle;
      return;
    }
    // The run has built the root before this solid, maybe on another thread: only read it.
    root->generate_once(edit);
    geometry_issues |= root->geometry_issues;
    m.copy_faces(root->mesh());
  }
  // The root's colour is taken only when the solid has none of its own.
  if (!has_colour && root->has_colour) {
    has_colour = 1;
    style_colour = root->style_colour;
  }
}
