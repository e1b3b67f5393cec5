/*
 * Gives model objects their identity, their memory and their move from one tree to another, with
 * neutral answers for queries that a subclass may override. An object takes its id and type from
 * its record. move_to_model carries it to the target tree, and move_references is the hook through
 * which a subclass sends along what it refers to. Rooted entities add a pooled name and
 * description, and objects a key hashed from their global id.
 */
#include "ifc/ifc_node.h"

#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_tree.h"
#include "ifc/step_store.h"
#include "prepared_objects_access.h"
#include "slot_pools.h"

// An object built without a record starts with id 0 and type 0, until set_id and set_type_id give
// it others.
Ifc_Node::Ifc_Node(const Step_Entity* record)
    : id_(record ? record->new_id : 0), type_id_(record ? record->type_id : 0) {}

Ifc_Node::~Ifc_Node() = default;

void* Ifc_Node::operator new(std::size_t size) {
  if (CORVANE_SLOT_POOLS && size <= slot_pool_max_size) return slot_pool_allocate_here(size);
  return ::operator new(size);
}

// Nothing in the block tells where it came from, so this test has to match the one in operator new
// exactly. It relies on delete passing the full object's size, which the language ensures for a
// virtual destructor.
void Ifc_Node::operator delete(void* object, std::size_t size) {
  if (CORVANE_SLOT_POOLS && size <= slot_pool_max_size) {
    slot_pool_release(object, size);
    return;
  }
  ::operator delete(object, size);
}

// Over-aligned types bypass the pools whatever their size, and the aligned delete below does the
// same.
void* Ifc_Node::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}

void Ifc_Node::operator delete(void* object, std::size_t size, std::align_val_t alignment) {
  ::operator delete(object, size, alignment);
}

// Marks first, so that a reference cycle reaching this object again stops at the mark; the
// object itself is taken, renumbered and registered after what it references.
void Ifc_Node::move_to_model(Ifc_Tree* target, Ifc_Tree* source) {
  // The mark is not cleared here, so a second call does nothing, even with another target tree.
  if (moved_) return;
  moved_ = 1;
  move_references(target, source);
  // The source tree is asked for the object by its old id, so this comes before the renumbering;
  // registration waits until the new id is in place.
  source->take_object(id_);
  id_ = step_id_renumber(id_);
  target->register_object(this);
}

void Ifc_Node::move_references(Ifc_Tree*, Ifc_Tree*) {}
void Ifc_Node::add_type_attributes() {}
const char16_t* Ifc_Node::get_name() const { return nullptr; }
const char16_t* Ifc_Node::get_description() const { return nullptr; }
// Clearing matters to callers that reuse one buffer, as text from the previous object would
// otherwise remain.
void Ifc_Node::get_value_text(std::u16string& out) const { out.clear(); }
const char* Ifc_Node::get_unit_label() const { return nullptr; }
void Ifc_Node::add_quantities(Geometry_Quantities&) {}
double Ifc_Node::get_depth() const { return 0.0; }
double Ifc_Node::get_length() const { return 0.0; }
double Ifc_Node::get_width() const { return 0.0; }
double Ifc_Node::get_height() const { return 0.0; }
double Ifc_Node::get_radius() const { return 0.0; }
void Ifc_Node::reset_boxes() {}
bool Ifc_Node::is_property_set_definition() const { return false; }
bool Ifc_Node::is_product() const { return false; }
bool Ifc_Node::assign_product(Ifc_Product*, Ifc_Item_Product_Map&) { return true; }
Ifc_Tree_Node* Ifc_Node::get_tree_node() const { return nullptr; }
Ifc_Geometric_Representation_Item* Ifc_Node::as_geometric_item() { return nullptr; }
Dptr_vct<Ifc_Node*>* Ifc_Node::get_classifications() { return nullptr; }

void ifc_move_all_to_model(Dptr_vct<Ifc_Node*>& objects, Ifc_Tree* target, Ifc_Tree* source) {
  for (uint32_t i = 0; i < objects.count(); ++i)
    if (Ifc_Node* o = *objects.at(i)) o->move_to_model(target, source);
}

// The map must be seeded with the items of interest first, as Ifc_Project::resolve_layer_items
// does with layer members; an item not in it is refused with false. If two products claim the same
// item, the later one replaces the earlier.
bool ifc_item_assign_product(Ifc_Node* item, Ifc_Item_Product_Map& map, Ifc_Product* product) {
  auto it = map.find(item);
  if (it == map.end()) return false;
  it->second = product;
  return true;
}

// Removes number tags from the end: "Wall:Basic:1234" becomes "Wall:Basic", and "A:1:2" becomes
// "A". "Wall 12" is unchanged, because the walk stops at the space before a colon is met. The
// first character is not examined, so ":12" stays whole and a nonempty name is not cut to nothing.
std::u16string ifc_trim_name(const char16_t* text) {
  std::u16string s = text ? text : u"";
  // Walk back to the second character: digits are passed over, a colon cuts the text there.
  for (size_t i = s.size(); i-- > 1;) {
    char16_t c = s[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c != u':') break;
    s.resize(i);
  }
  return s;
}

Ifc_Root::Ifc_Root(const Step_Entity* record) : Ifc_Node(record) {
  std::u16string name = ifc_trim_name(step_param_text(record, 2));
  name_ = ifc_intern(name.c_str());
  description_ = ifc_read_text(record, 3);
}

const char16_t* Ifc_Root::get_name() const { return name_; }
const char16_t* Ifc_Root::get_description() const { return description_; }

// Turns "Office" and "101" into "Office - 101". An absent text leaves the name alone, while an
// absent name gives a result that starts with the separator.
void Ifc_Root::append_name(const Step_Entity* record, uint32_t i) {
  const char16_t* text = step_param_text(record, i);
  if (!text) return;
  std::u16string joined = name_ ? name_ : u"";
  joined += u" - ";
  joined += text;
  name_ = ifc_intern(joined.c_str());
}

Ifc_Object::Ifc_Object(const Step_Entity* record)
    : Ifc_Object_Definition(record),
      global_id_(ifc_read_text(record, 0)),
      object_type_(ifc_read_text(record, 4)),
      file_id_(record ? step_file_id(*record) : 0) {}

// The key depends on the global id alone, so revisions of one object share it; Ifc_Product::key
// adds the revision index.
uint64_t Ifc_Object::get_key() const { return hash64_wcs(global_id_); }

Ifc_Rel_Assigns::Ifc_Rel_Assigns(const Step_Entity* record) : Ifc_Relationship(record) {
  ifc_read_object_list(record, 4, related_objects_, false, false);
}

void Ifc_Rel_Assigns::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(related_objects_, target, source);
}

Ifc_Rel_Defines::Ifc_Rel_Defines(const Step_Entity* record) : Ifc_Relationship(record) {
  ifc_read_object_list(record, 4, related_objects_, true, true);
}

void Ifc_Rel_Defines::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(related_objects_, target, source);
}
