// Operations of the geometric base classes that the geometry run calls: the cached world matrix
// of object placements and the mesh, colour and display lists of geometric items.
#include <algorithm>
#include <cfloat>
#include <vector>

#include "ifc/geometry_quantities.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/step_store.h"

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

void Ifc_Object_Placement::prepare_chain() {
  std::vector<Ifc_Object_Placement*> seen;
  for (Ifc_Object_Placement* p = this; p; p = p->parent_placement()) {
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) break;
    seen.push_back(p);
    p->prepare_shared_parts();
  }
}

bool Ifc_Object_Placement::has_world_matrix() const { return world_[0] != DBL_MAX; }

int32_t Ifc_Object_Placement::unevaluable_type() const {
  // A chain that loops in a malformed file ends the walk.
  std::vector<const Ifc_Object_Placement*> seen;
  for (const Ifc_Object_Placement* p = this; p; p = p->parent_placement()) {
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) break;
    seen.push_back(p);
    if (p->unevaluable_parent_ != 0) return p->unevaluable_parent_;
  }
  return 0;
}

int32_t unevaluable_placement_type(const Step_Entity* record, const Ifc_Object_Placement* made) {
  if (!record || made || record->type_id == ifc_type::IfcGridPlacement) return 0;
  // A type the table lacks still counts; -1 stands for it.
  return record->type_id != 0 ? record->type_id : -1;
}

void Ifc_Geometric_Representation_Item::build_mesh(const Mesh_Gate::Edit& edit) {
  // A released mesh is empty again: generate makes it anew and its kept figures are void.
  released_figures_.reset();
  generated_.rewrite(this, [this, &edit] { generate(edit); });
  mesh_.has_colour = has_colour;
  mesh_.face_colour = style_colour;
  mesh_.edge_colour = edge_colour_of(style_colour, style_colour.a);
}

void Ifc_Geometric_Representation_Item::generate_once(const Mesh_Gate::Edit& edit) {
  generated_.write_once(this, [this, &edit] { generate(edit); });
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
  generated_.reset(this);
  mesh_.clear();
  std::vector<Vector3d>().swap(mesh_.edge_points);
  mesh_.edges_merged = 0;
  mesh_.shared_vertices = 0;
  mesh_.corners = OpenGL::VectorSet();
}

void Ifc_Geometric_Representation_Item::build_display_lists(Display_List_Compiler& compiler) {
  if (record_.built() || mesh_.face_count == 0) return;
  const uint32_t faces = compiler.compile_faces(mesh_);
  const uint32_t edges = compiler.compile_edges(mesh_);
  record_ = IfcGeometricObject::mesh_record(&mesh_, style_colour, has_colour, faces, edges);
  record_.face_colour = style_colour;
}
