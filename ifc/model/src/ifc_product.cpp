#include "ifc/ifc_product.h"

#include <cmath>

#include "ifc/element_kind.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"

Ifc_Product::Ifc_Product(const Step_Entity* record) : Ifc_Object(record) {
  set_element_kind(ifc_kind::other);
  placement_ = dynamic_cast<Ifc_Object_Placement*>(ifc_attribute_object(record, 5));
  representation_ = dynamic_cast<Ifc_Product_Representation*>(ifc_attribute_object(record, 6));
}

Ifc_Product::~Ifc_Product() { clear_display_lists(); }

void Ifc_Product::clear_display_lists() {
  for (IfcGeometricObject& r : geometric_records_) r.delete_lists();
  geometric_records_.clear();
  // Instance records point at their mapped item's shared record; the item deletes those lists.
  mapped_records_.clear();
}

void Ifc_Product::reset_boxes() { box_set_ = false; }

bool Ifc_Product::has_geometry() const {
  return !geometric_records_.empty() || !mapped_records_.empty();
}

bool Ifc_Product::get_world_box(Vector3d& min, Vector3d& max) const {
  if (!box_set_) return false;
  min = world_min_;
  max = world_max_;
  return true;
}

void Ifc_Product::set_world_box(const Vector3d& min, const Vector3d& max) {
  world_min_ = min;
  world_max_ = max;
  box_set_ = true;
}

void Ifc_Product::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (placement_) placement_->move_to_model(target, source);
  if (representation_) representation_->move_to_model(target, source);
  ifc_move_all_to_model(classifications_, target, source);
}

void Ifc_Product::link_older(Ifc_Product* older) {
  if (!older || older == this) return;
  older_ = older;
  older->newer_ = this;
}

Ifc_Product* Ifc_Product::latest_revision() {
  Ifc_Product* p = this;
  // A chain only grows forwards, one revision at a time; the bound guards damaged links.
  for (size_t steps = 0; p->newer_ && steps < 1000000; ++steps) p = p->newer_;
  return p;
}

bool Ifc_Product::is_latest_revision() const { return !newer_ && (change_flags_ & 0x002) == 0; }

namespace {

double corner_distance(const Vector3d& a, const Vector3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool boxes_differ(const Ifc_Product& newer, const Ifc_Product& older) {
  Vector3d new_min, new_max, old_min, old_max;
  const bool has_new = newer.get_world_box(new_min, new_max);
  const bool has_old = older.get_world_box(old_min, old_max);
  if (!has_new) return has_old;
  if (!has_old) return true;
  return corner_distance(new_min, old_min) >= 0.01 || corner_distance(new_max, old_max) >= 0.01;
}

Ifc_Product::Geometry_Differs g_geometry_differs = boxes_differ;

}  // namespace

bool Ifc_Product::geometry_differs(const Ifc_Product& other) const {
  return g_geometry_differs(*this, other);
}

void Ifc_Product::set_geometry_differs(Geometry_Differs compare) {
  g_geometry_differs = compare ? compare : boxes_differ;
}
