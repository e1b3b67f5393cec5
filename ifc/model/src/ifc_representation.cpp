// Representations: the item list and the operations the geometry run asks of it.
#include <algorithm>
#include <vector>

#include "foundation/text_util.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/geometry_quantities.h"
#include "ifc/step_access.h"

namespace {
// The representations entered through mapped items on this thread, outermost first.
thread_local std::vector<const Ifc_Representation*> mapping_path;
}  // namespace

// Refuses a null representation, a path already max_depth long, or a representation already on
// this thread's path. If A maps B and B maps A again, the path is A, B and the second A is turned
// away, which ends the recursion. A refused guard leaves entered_ unset and the path as it was.
Mapping_Guard::Mapping_Guard(const Ifc_Representation* representation) {
  if (!representation || int(mapping_path.size()) >= max_depth) return;
  if (std::find(mapping_path.begin(), mapping_path.end(), representation) != mapping_path.end())
    return;
  mapping_path.push_back(representation);
  entered_ = true;
}

// Pops only what this guard pushed. pop_back takes the innermost entry, so guards on one thread
// must end in the reverse order of their making.
Mapping_Guard::~Mapping_Guard() {
  if (entered_) mapping_path.pop_back();
}

// The type is judged before the identifier: "Curve2D" is no body even when its identifier is
// "Body". A record with no identifier counts as a body unless its type is a drawing kind.
bool is_body_representation(const Step_Entity* record) {
  if (!record) return false;
  if (const char16_t* type = step_param_text(record, 2)) {
    for (const char16_t* drawing : {u"Point", u"PointCloud", u"Curve", u"Curve2D", u"Curve3D",
                                    u"Segment", u"GeometricCurveSet", u"Annotation2D",
                                    u"BoundingBox"})
      if (wcsicmp_null(type, drawing) == 0) return false;
  }
  const char16_t* identifier = step_param_text(record, 1);
  return wcs_empty(identifier) || wcsicmp_null(identifier, u"Body") == 0;
}

Ifc_Representation::Ifc_Representation(const Step_Entity* record)
    : Ifc_Node(record), identifier_(ifc_read_text(record, 1)), body_(is_body_representation(record)) {
  const uint32_t n = step_param_list_size(record, 3);
  items_.reserve(n);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Entity* entity = step_param_list_entity(record, 3, int(j));
    if (auto* item = dynamic_cast<Ifc_Representation_Item*>(ifc_get_or_create(entity))) {
      items_.add(item);
    } else if (entity && unknown_item_type_ == 0 && body_) {
      // Keeps the first unreadable item type of a body only. 0 means none was found, so an entity
      // whose own type id is 0 is stored as -1.
      unknown_item_type_ = entity->type_id != 0 ? entity->type_id : -1;
    }
  }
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
  // Raises the count by one less than the number of items: three items add 2. An empty list is
  // skipped, since it would otherwise take one off.
  if (items_.count() != 0) quantities.item_count += int32_t(items_.count()) - 1;
}

void Ifc_Representation::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Representation_Item* item : items_) item->move_to_model(target, source);
}
