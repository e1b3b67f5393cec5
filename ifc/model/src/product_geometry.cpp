// The geometric side of products: the representation walk, boxes, display matrix, quantities,
// item meshes and shared edges.
#include <algorithm>
#include <utility>
#include <vector>

#include "mesh/solid.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_element_kinds.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_solid_iterator.h"
#include "ifc/ifc_tree_node.h"
#include "representation_walk.h"

namespace {

// Recurses through nested mappings. A null mapped_by means the items belong to the product itself,
// otherwise it is the mapped item whose representation is being walked. Null items are skipped.
void walk_items(const Ifc_Representation& representation, const OpenGL::Matrix& current,
                Representation_Visitor& visitor, Ifc_Representation_Item* mapped_by) {
  for (Ifc_Representation_Item* item : representation.items()) {
    if (!item) continue;
    if (item->item_kind() == ifc_type::IfcMappedItem) {
      Ifc_Representation* inner = item->mapped_representation();
      Mapping_Guard guard(inner);
      // A representation already on the path is not entered, so A mapping B mapping A ends at the
      // second A instead of recursing forever. inner is dereferenced only past this check.
      if (!guard.entered()) continue;
      // Nested mapped items are placed by every mapping above them.
      OpenGL::Matrix instance = current;
      // The mapping is applied to a copy, so the items after this one still start from the
      // unchanged current.
      item->apply_mapping(instance);
      // With nested mappings the visitor is given the innermost mapped item, while the matrix
      // carries all the levels above it.
      walk_items(*inner, instance, visitor, item);
    } else if (mapped_by) {
      // Items that are not geometric are dropped here, whereas direct_item receives every kind and
      // has to test for itself.
      if (Ifc_Geometric_Representation_Item* g = item->as_geometric_item())
        visitor.mapped_item(*mapped_by, *g, current);
    } else {
      visitor.direct_item(*item, current);
    }
  }
}

// The length factor of the product's project; a factor that is not positive counts as 1.
double project_length_factor(const Ifc_Product& product) {
  const Ifc_Tree_Node* node = product.tree_node();
  const Ifc_Project* project = node ? node->get_project() : nullptr;
  const double f = project ? project->length_scale : 1.0;
  // The comparison is also false for NaN, so that falls back to 1 as well; a factor of 0 would
  // collapse the display matrix.
  return f > 0 ? f : 1.0;
}

}  // namespace

void walk_product_representations(const Ifc_Product& product, const OpenGL::Matrix& start,
                                  Representation_Visitor& visitor) {
  const Ifc_Product_Representation* shape = product.representation();
  if (!shape) return;
  for (Ifc_Representation* r : shape->representations()) {
    Mapping_Guard guard(r);
    if (guard.entered()) walk_items(*r, start, visitor, nullptr);
  }
}

// Lists each item once, even when several mapped items place it, because seen_ lasts for the whole
// walk. The matrices play no part, so the walk starts from a default one.
std::vector<const Ifc_Geometric_Representation_Item*> Ifc_Product::undrawn_items() const {
  class Collect : public Representation_Visitor {
   public:
    void direct_item(Ifc_Representation_Item& item, const OpenGL::Matrix&) override {
      if (const Ifc_Geometric_Representation_Item* g = item.as_geometric_item()) note(*g);
    }
    void mapped_item(Ifc_Representation_Item&, Ifc_Geometric_Representation_Item& item,
                     const OpenGL::Matrix&) override {
      note(item);
    }
    std::vector<const Ifc_Geometric_Representation_Item*> items;

   private:
    // An operand of a kind not drawn leaves its boolean's body empty or its cut not made, so it
    // is noted too. Operands may refer back to a result that uses them: each item is seen once.
    void note(const Ifc_Geometric_Representation_Item& item) {
      std::vector<const Ifc_Geometric_Representation_Item*> pending{&item};
      while (!pending.empty()) {
        const Ifc_Geometric_Representation_Item* at = pending.back();
        pending.pop_back();
        // This test is what ends the loop when operands form a cycle; it must come before the
        // operands are pushed.
        if (std::find(seen_.begin(), seen_.end(), at) != seen_.end()) continue;
        seen_.push_back(at);
        if (at->undrawn_geometry() != Undrawn_Geometry::none) items.push_back(at);
        const std::vector<const Ifc_Geometric_Representation_Item*> operands = at->operand_items();
        // Pushed in reverse because the stack is popped from the back: for operands A, B the push
        // order is B, A, so A and everything below it is noted before B.
        pending.insert(pending.end(), operands.rbegin(), operands.rend());
      }
    }
    std::vector<const Ifc_Geometric_Representation_Item*> seen_;
  } collect;
  walk_product_representations(*this, OpenGL::Matrix{}, collect);
  // items is a member of collect, not a local variable, so without the move the vector would be
  // copied.
  return std::move(collect.items);
}

namespace {
// Depth first: the representation's own unknown type wins over those of the representations it
// maps. The first nonzero type ends the search, and 0 means none was found.
int32_t unknown_item_in(const Ifc_Representation& representation) {
  if (representation.unknown_item_type() != 0) return representation.unknown_item_type();
  for (const Ifc_Representation_Item* item : representation.items()) {
    if (!item || item->item_kind() != ifc_type::IfcMappedItem) continue;
    const Ifc_Representation* inner = item->mapped_representation();
    Mapping_Guard guard(inner);
    if (!guard.entered()) continue;
    if (const int32_t type = unknown_item_in(*inner)) return type;
  }
  return 0;
}
}  // namespace

int32_t Ifc_Product::unknown_item_type() const {
  if (!representation_) return 0;
  for (const Ifc_Representation* r : representation_->representations()) {
    Mapping_Guard guard(r);
    if (!guard.entered()) continue;
    if (const int32_t type = unknown_item_in(*r)) return type;
  }
  return 0;
}

bool Ifc_Product::has_body_representation() const {
  if (!representation_) return false;
  for (const Ifc_Representation* r : representation_->representations())
    if (r && r->is_body()) return true;
  return false;
}

// Multiplies onto m without resetting it, so callers pass a newly constructed matrix. The offset,
// scale and placement do not commute, so their order must stay.
void Ifc_Product::get_display_matrix(OpenGL::Matrix& m) const {
  const Vector3d offset = model_offset();
  m.translate(-offset.x, -offset.y, -offset.z);
  const double f = project_length_factor(*this);
  m.scale(f, f, f);
  if (placement_) placement_->apply_matrix(m);
}

// A mesh counts here even if it has no faces, so a product can have geometry and still get an
// empty box.
bool Ifc_Product::has_geometry() const {
  if (meshes_.count() != 0) return true;
  if (!representation_) return false;
  for (const Ifc_Representation* r : representation_->representations())
    if (r && r->has_faces()) return true;
  return false;
}

// Fills the cached boxes: local leaves display_shift out, world includes it. The getters call this
// when nothing has been written yet.
void Ifc_Product::compute_boxes() const {
  Boxes& boxes = boxes_.write(this);
  boxes.local.reset();
  for (OpenGL::Solid* mesh : meshes_) {
    Vector3d a, b;
    if (mesh->face_count != 0 && mesh->get_box(a, b)) {
      boxes.local.add(a);
      boxes.local.add(b);
    }
  }
  // Once mapped items are replaced, their cut copies are among meshes_, and walking the instances
  // too would bring the uncut extents back. Direct items need no visit, as their meshes are in
  // meshes_ already.
  if (representation_ && !mapped_items_replaced) {
    struct Mapped_Boxes : Representation_Visitor {
      OpenGL::BoundingBox* box;
      void mapped_item(Ifc_Representation_Item&, Ifc_Geometric_Representation_Item& item,
                       const OpenGL::Matrix& instance) override {
        Vector3d a, b;
        if (item.mesh().face_count != 0 && item.mesh().get_box_transformed(instance, a, b)) {
          box->add(a);
          box->add(b);
        }
      }
    } mapped;
    mapped.box = &boxes.local;
    OpenGL::Matrix start;
    get_display_matrix(start);
    walk_product_representations(*this, start, mapped);
  }
  boxes.world = boxes.local;
  if (!boxes.world.is_empty()) {
    boxes.world.min = boxes.world.min + display_shift;
    boxes.world.max = boxes.world.max + display_shift;
  }
}

// Returns false for a product without a box and then leaves min and max untouched.
bool Ifc_Product::get_local_box(Vector3d& min, Vector3d& max) const {
  if (!boxes_.written()) compute_boxes();
  const OpenGL::BoundingBox& local = boxes_.get().local;
  if (local.is_empty()) return false;
  min = local.min;
  max = local.max;
  return true;
}

bool Ifc_Product::get_world_box(Vector3d& min, Vector3d& max) const {
  if (!boxes_.written()) compute_boxes();
  const OpenGL::BoundingBox& world = boxes_.get().world;
  if (world.is_empty()) return false;
  min = world.min;
  max = world.max;
  return true;
}

// Without a box the answer is a default vector, which a caller cannot tell from a real centre;
// get_world_box makes that distinction.
Vector3d Ifc_Product::centre() const {
  Vector3d min, max;
  if (!get_world_box(min, max)) return Vector3d{};
  return (min + max) * 0.5;
}

// Derives local back from world so that a later apply_shift stays right: world min x 12 with shift
// 2 stores local 10, and a shift of 5 then gives world 15.
void Ifc_Product::set_world_box(const Vector3d& min, const Vector3d& max) {
  Boxes& boxes = boxes_.write(this);
  boxes.world.min = min;
  boxes.world.max = max;
  boxes.local.min = min - display_shift;
  boxes.local.max = max - display_shift;
}

// To be called after display_shift changes. World is rebuilt from local rather than moved by a
// difference, so repeated calls do not add up.
void Ifc_Product::apply_shift() {
  instance_matrix.set_identity();
  instance_matrix.translate(display_shift.x, display_shift.y, display_shift.z);
  if (!boxes_.written()) {
    // compute_boxes already adds the current shift, so going on would gain nothing.
    compute_boxes();
    return;
  }
  Boxes& boxes = boxes_.write(this);
  boxes.world = boxes.local;
  if (!boxes.world.is_empty()) {
    boxes.world.min = boxes.local.min + display_shift;
    boxes.world.max = boxes.local.max + display_shift;
  }
}

// The want flags are input and stay as the caller set them; the results are cleared first, so q
// can be reused from product to product.
void Ifc_Product::quantities(Geometry_Quantities& q) {
  q.item_count = 0;
  q.not_closed = 0;
  q.length = q.section_area = q.section_perimeter = q.radius = 0;
  q.area = q.volume = q.product_area = q.product_volume = 0;
  for (int k = 0; k < 6; ++k) q.extents[k] = q.product_extents[k] = 0;

  Ifc_Solid_Iterator meshes;
  meshes.start(*this);
  for (const OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next()) {
    if (q.want_area) q.product_area += mesh->area();
    if (q.want_volume) {
      bool not_closed = false;
      q.product_volume += mesh->volume(not_closed);
      if (not_closed) q.not_closed = 1;
    }
    if (q.want_extents) {
      double extents[6];
      mesh->extents(extents);
      // Extents are summed mesh by mesh; they are not those of one box around the product.
      for (int k = 0; k < 6; ++k) q.product_extents[k] += extents[k];
    }
  }
  if (representation_ && !mapped_items_replaced) {
    for (Ifc_Representation* r : representation_->representations()) {
      q.item_count = 1;
      r->add_quantities(q);
    }
  }
  // One open mesh makes the whole sum unreliable, so no partial volume is reported.
  if (q.not_closed) q.product_volume = 0;
}

void Ifc_Product::collect_item_issues() {
  if (!representation_) return;
  struct Issues : Representation_Visitor {
    uint8_t bits = 0;
    void direct_item(Ifc_Representation_Item& item, const OpenGL::Matrix&) override {
      if (Ifc_Geometric_Representation_Item* g = item.as_geometric_item())
        bits |= g->geometry_issues;
    }
    void mapped_item(Ifc_Representation_Item&, Ifc_Geometric_Representation_Item& item,
                     const OpenGL::Matrix&) override {
      bits |= item.geometry_issues;
    }
  } issues;
  walk_product_representations(*this, OpenGL::Matrix(), issues);
  // Bits are only added, so issues recorded earlier, such as those from cutting openings, are
  // kept.
  geometry_issues |= issues.bits;
}

// Appends to out without clearing it. An item placed by two mapped items is listed twice, and
// mapped_items_replaced is not consulted.
void Ifc_Product::list_mapped_items(std::vector<Ifc_Geometric_Representation_Item*>& out) const {
  struct Placed : Representation_Visitor {
    std::vector<Ifc_Geometric_Representation_Item*>* out;
    void mapped_item(Ifc_Representation_Item&, Ifc_Geometric_Representation_Item& item,
                     const OpenGL::Matrix&) override {
      out->push_back(&item);
    }
  } placed;
  placed.out = &out;
  walk_product_representations(*this, OpenGL::Matrix(), placed);
}

// Visits only instances with faces, each with its full display matrix; display_shift is not part
// of it.
void Ifc_Product::for_each_mapped_mesh(const Mapped_Mesh_Visit& visit) const {
  if (!representation_ || mapped_items_replaced) return;
  struct Meshes : Representation_Visitor {
    const Mapped_Mesh_Visit* visit;
    void mapped_item(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                     const OpenGL::Matrix& instance) override {
      if (item.mesh().face_count != 0) (*visit)(mapped, item, instance);
    }
  } meshes;
  meshes.visit = &visit;
  OpenGL::Matrix display;
  get_display_matrix(display);
  walk_product_representations(*this, display, meshes);
}

// Only neighbours are joined, so mesh order is kept: red, red, blue, red gives runs of 2, 1 and 1.
// A run points into meshes_, so visit must not add or remove meshes.
void Ifc_Product::for_each_mesh_run(const std::function<void(Mesh_Run run)>& visit) const {
  const uint32_t count = meshes_.count();
  const auto same_colour = [](const OpenGL::Solid& a, const OpenGL::Solid& b) {
    return a.has_colour == b.has_colour && a.face_colour == b.face_colour;
  };
  for (uint32_t first = 0; first < count;) {
    uint32_t end = first + 1;
    while (end < count && same_colour(*meshes_[first], *meshes_[end])) ++end;
    visit(Mesh_Run(meshes_.at(first), end - first));
    first = end;
  }
}

// Drops the copies of the faces that cut_opening keeps when asked to refresh. The edit is not used
// in the body; requiring it means only a caller holding one can get here.
void Ifc_Product::free_reference_copies(const Mesh_Gate::Edit&) {
  for (OpenGL::Solid* mesh : meshes_) mesh->reference.reset();
}
