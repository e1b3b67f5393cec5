// Representations: the item list and the operations the geometry run asks of it.
#include <algorithm>
#include <vector>

#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/geometry_quantities.h"

namespace {
// The representations entered through mapped items on this thread, outermost first.
thread_local std::vector<const Ifc_Representation*> mapping_path;
}  // namespace

Mapping_Guard::Mapping_Guard(const Ifc_Representation* representation) {
  if (!representation || int(mapping_path.size()) >= max_depth) return;
  if (std::find(mapping_path.begin(), mapping_path.end(), representation) != mapping_path.end())
    return;
  mapping_path.push_back(representation);
  entered_ = true;
}

Mapping_Guard::~Mapping_Guard() {
  if (entered_) mapping_path.pop_back();
}

Ifc_Representation::Ifc_Representation(const Step_Entity* record)
    : Ifc_Node(record), identifier_(ifc_read_text(record, 1)) {
  const uint32_t n = step_param_list_size(record, 3);
  items_.reserve(n);
  for (uint32_t j = 0; j < n; ++j)
    if (auto* item = dynamic_cast<Ifc_Representation_Item*>(
            ifc_get_or_create(step_param_list_entity(record, 3, int(j)))))
      items_.add(item);
}

void Ifc_Representation::build_item_meshes(const Mesh_Gate::Edit& edit) {
  for (Ifc_Representation_Item* item : items_) item->build_mesh(edit);
}

bool Ifc_Representation::has_faces() const {
  for (const Ifc_Representation_Item* item : items_)
    if (item->has_faces()) return true;
  return false;
}

bool Ifc_Representation::assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) {
  if (ifc_item_assign_product(this, map, product)) return true;
  for (Ifc_Representation_Item* item : items_)
    if (item->assign_product(product, map)) return true;
  return false;
}

void Ifc_Representation::add_quantities(Geometry_Quantities& quantities) {
  for (Ifc_Representation_Item* item : items_) item->add_quantities(quantities);
  if (items_.count() != 0) quantities.item_count += int32_t(items_.count()) - 1;
}

void Ifc_Representation::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Representation_Item* item : items_) item->move_to_model(target, source);
}
