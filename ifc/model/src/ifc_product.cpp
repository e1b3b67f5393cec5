/*
 * Keeps what an element in space has beyond a plain object: placement, representation, meshes with
 * their boxes, display lists and links between revisions. Changes to the meshes from outside need
 * an edit token, and they reset the boxes so that later box queries do not answer from old
 * geometry. Whether two revisions differ in shape is decided by a replaceable function, by default
 * a comparison of world boxes. The model offset and that function are shared by the whole process.
 */
#include "ifc/ifc_product.h"

#include <cmath>
#include <string>

#include "foundation/hash.h"
#include "mesh/solid.h"
#include "ifc/element_kind.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/step_access.h"

namespace {
Vector3d g_model_offset;
}  // namespace

Vector3d model_offset() { return g_model_offset; }
void set_model_offset(const Vector3d& offset) { g_model_offset = offset; }

Ifc_Product::Ifc_Product(const Step_Entity* record) : Ifc_Object(record) {
  set_element_kind(ifc_kind::other);
  placement_ = dynamic_cast<Ifc_Object_Placement*>(ifc_attribute_object(record, 5));
  // The raw entity is passed along with the cast result, because placement_ is null both when the
  // file gives no placement and when the one given could not be used.
  unevaluable_placement_ = unevaluable_placement_type(step_param_entity(record, 5), placement_);
  representation_ = dynamic_cast<Ifc_Product_Representation*>(ifc_attribute_object(record, 6));
}

Ifc_Product::~Ifc_Product() {
  // Deleted with its model, whose deletion is an edit of the meshes.
  free_meshes();
  clear_display_lists();
}

// The product owns the mesh from here on, since free_meshes deletes it. A null mesh adds nothing
// but still resets the boxes.
void Ifc_Product::add_mesh(const Mesh_Gate::Edit&, OpenGL::Solid* mesh) {
  if (mesh) meshes_.add(mesh);
  boxes_.reset(this);
}

void Ifc_Product::delete_meshes(const Mesh_Gate::Edit&) { free_meshes(); }

void Ifc_Product::free_meshes() {
  for (OpenGL::Solid* mesh : meshes_) delete mesh;
  meshes_.clear();
  boxes_.reset(this);
}

void Ifc_Product::clear_display_lists() {
  for (IfcGeometricObject& r : geometric_records_) r.delete_lists();
  geometric_records_.clear();
  // Instance records point at their mapped item's shared record; the item deletes those lists.
  mapped_records_.clear();
  lists_stale = 1;
}

void Ifc_Product::reset_boxes() { boxes_.reset(this); }

// A type found at construction wins over what the placement reports now; 0 means that neither
// names one.
int32_t Ifc_Product::unevaluable_placement() const {
  if (unevaluable_placement_ != 0) return unevaluable_placement_;
  return placement_ ? placement_->unevaluable_type() : 0;
}

// Index 0 keeps the plain object key. For global id "abc" and index 2 the hashed text is "abc2",
// so revisions of one element get separate keys.
uint64_t Ifc_Product::key() const {
  if (revision_index_ < 1) return Ifc_Object::get_key();
  std::u16string text = global_id() ? global_id() : u"";
  for (char c : std::to_string(revision_index_)) text += char16_t(c);
  return hash64_wcs(std::u16string_view(text));
}

void Ifc_Product::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (placement_) placement_->move_to_model(target, source);
  if (representation_) representation_->move_to_model(target, source);
  ifc_move_all_to_model(classifications_, target, source);
}

// Both directions are set together. Linking a product to itself is refused, as latest_revision
// would then circle until its bound.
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

// A product without a successor still does not count as latest while bit 0x002 of its change flags
// is set; latest_revision follows the links alone.
bool Ifc_Product::is_latest_revision() const { return !newer_ && (change_flags_ & 0x002) == 0; }

namespace {

double corner_distance(const Vector3d& a, const Vector3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One box without the other counts as a difference, two missing boxes do not. Otherwise either
// corner has to move by 0.01 or more: a shift of (0.003, 0.004, 0) is 0.005 and passes as equal. A
// change of shape inside the same box goes unnoticed.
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
  // Null restores the default, so geometry_differs can call through the pointer without a test.
  g_geometry_differs = compare ? compare : boxes_differ;
}
