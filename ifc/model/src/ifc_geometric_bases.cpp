// Operations of the geometric base classes that the geometry run calls: the cached world matrix
// of object placements and the mesh, colour and display lists of geometric items.
#include <cfloat>

#include "ifc/geometry_quantities.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entities.h"

OpenGL::Matrix Ifc_Object_Placement::world_matrix_unset() {
  OpenGL::Matrix m;
  m[0] = DBL_MAX;
  return m;
}

void Ifc_Object_Placement::apply_relative(OpenGL::Matrix&) const {}
void Ifc_Object_Placement::apply_parents(OpenGL::Matrix&) const {}
Ifc_Object_Placement* Ifc_Object_Placement::parent_placement() const { return nullptr; }

void Ifc_Object_Placement::apply_matrix(OpenGL::Matrix& m) const {
  // Products on several geometry workers may ask for one placement at once.
  std::call_once(world_once_, [this] {
    OpenGL::Matrix world;
    apply_parents(world);
    apply_relative(world);
    world_ = world;
  });
  m.multiply(world_);
}

bool Ifc_Object_Placement::has_world_matrix() const { return world_[0] != DBL_MAX; }

void Ifc_Geometric_Representation_Item::build_mesh(const Mesh_Gate::Edit& edit) {
  // A released mesh is empty again: generate makes it anew and its kept figures are void.
  released_figures_.reset();
  generate(edit);
  generated_ = true;
  mesh_.has_colour = has_colour;
  mesh_.face_colour = style_colour;
  mesh_.edge_colour = edge_colour_of(style_colour, style_colour.a);
}

void Ifc_Geometric_Representation_Item::generate_once(const Mesh_Gate::Edit& edit) {
  if (generated_) return;
  generate(edit);
  generated_ = true;
}

void Ifc_Geometric_Representation_Item::add_quantities(Geometry_Quantities& quantities) {
  if (const Released_Figures* kept = released_figures_.get()) {
    if (quantities.want_area) quantities.area += kept->area;
    if (quantities.want_volume) quantities.volume += kept->volume;
    if (quantities.want_extents)
      for (int k = 0; k < 6; ++k) quantities.extents[k] += kept->extents[k];
    return;
  }
  if (quantities.want_area) quantities.area += mesh_.area();
  if (quantities.want_volume) {
    bool not_closed = false;
    quantities.volume += mesh_.volume(not_closed, current_geometry_run().epsilon);
  }
  if (quantities.want_extents) {
    double extents[6];
    mesh_.extents(extents);
    for (int k = 0; k < 6; ++k) quantities.extents[k] += extents[k];
  }
}

void Ifc_Geometric_Representation_Item::release_mesh(const Mesh_Gate::Edit&) {
  if (mesh_released() || mesh_.face_count == 0) return;
  auto kept = std::make_unique<Released_Figures>();
  kept->area = mesh_.area();
  bool not_closed = false;
  kept->volume = mesh_.volume(not_closed, current_geometry_run().epsilon);
  mesh_.extents(kept->extents);
  released_figures_ = std::move(kept);
  generated_ = false;
  mesh_.clear();
  std::vector<Vector3d>().swap(mesh_.edge_points);
  mesh_.edges_merged = 0;
  mesh_.shared_vertices = 0;
  mesh_.corners = OpenGL::VectorSet();
}

void Ifc_Geometric_Representation_Item::build_display_lists(Display_List_Compiler& compiler) {
  if (record_.face_list != 0 || mesh_.face_count == 0) return;
  record_.kind = Record_Kind::mesh;
  record_.run_length = 1;
  record_.triangle_count = mesh_.face_count;
  record_.base_colour = style_colour;
  record_.face_colour = style_colour;
  record_.has_own_colour = has_colour;
  record_.face_list = compiler.compile_faces(mesh_);
  record_.edge_list = compiler.compile_edges(mesh_);
  record_.mesh = &mesh_;
}
