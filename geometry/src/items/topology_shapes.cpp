// Topological items that stand as shapes of their own in topology representations: the faces
// of structural surface members meshed, the edges of curve members and connections drawn as
// lines.
#include "geometry/solids.h"
#include "geometry/topology.h"
#include "ifc/ifc_tree.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "mesh/solid.h"

Ifc_Topology_Shape_Item::Ifc_Topology_Shape_Item(Ifc_Topological_Representation_Item* item)
    : item_(item) {
  set_type_id(item->type_id());
  if (!dynamic_cast<const Ifc_Edge*>(item)) set_item_kind(geometry_solid_item_kind);
}

bool Ifc_Topology_Shape_Item::gives_shape(const Ifc_Representation_Item* item) {
  return dynamic_cast<const Ifc_Face*>(item) || dynamic_cast<const Ifc_Connected_Face_Set*>(item) ||
         dynamic_cast<const Ifc_Edge*>(item);
}

void Ifc_Topology_Shape_Item::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count != 0) return;
  if (auto* face = dynamic_cast<Ifc_Face*>(item_)) {
    face->tessellate_into(mesh(edit));
  } else if (auto* faces = dynamic_cast<Ifc_Connected_Face_Set*>(item_)) {
    faces->tessellate_into(mesh(edit));
  } else {
    return;
  }
  mesh(edit).shared_vertices = 1;
}

void Ifc_Topology_Shape_Item::prepare_shared_parts() {
  const auto* edge = dynamic_cast<const Ifc_Edge*>(item_);
  if (!edge || !edge_points_.empty()) return;
  if (!edge->edge_points(edge_points_) || edge_points_.size() < 2) edge_points_.clear();
}

void Ifc_Topology_Shape_Item::draw_lines(Line_Sink& sink) const {
  if (is_drawable()) sink.line_strip(edge_points_.data(), edge_points_.size());
}

void Ifc_Topology_Shape_Item::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  item_->move_to_model(target, source);
}

Ifc_Topology_Shape_Representation::Ifc_Topology_Shape_Representation(const Step_Entity* record)
    : Ifc_Topology_Representation(record) {
  for (Ifc_Representation_Item*& item : items()) {
    if (!Ifc_Topology_Shape_Item::gives_shape(item)) continue;
    auto* shape =
        new Ifc_Topology_Shape_Item(static_cast<Ifc_Topological_Representation_Item*>(item));
    // A fresh id never names a record or an object; the model owns the shape item as it owns
    // every object.
    uint32_t id = step_id_new();
    while (step_store_get(id) || find_object(id)) id = step_id_new();
    shape->set_id(id);
    register_object(shape);
    item = shape;
  }
}
