#pragma once
// Base classes of every IFC entity object: Ifc_Node and the root classes Ifc_Root,
// Ifc_Object_Definition, Ifc_Object, the relationship objects, the optional values and the
// attribute readers that record constructors use.
//
// Ownership: a model tree's id -> object table owns every object (see ifc_tree.h); references
// between objects are plain non-owning pointers; pooled texts belong to the model's text pool.
#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <string>

#include "ifc/entity_deps.h"

class Ifc_Node;
class Ifc_Tree;
class Ifc_Tree_Node;
class Ifc_Product;
class Ifc_Geometric_Representation_Item;
struct Geometry_Quantities;

using Ifc_Item_Product_Map = std::map<Ifc_Node*, Ifc_Product*>;

// Optional real of the entity classes.
struct Opt_Double {
  uint8_t set = 0;
  double value = 0.0;
};

// Optional integer of the entity classes.
struct Opt_Int {
  uint8_t set = 0;
  int32_t value = 0;
};

class Ifc_Node {
 public:
  Ifc_Node() = default;
  // Copies the record's new id and type id; the moved mark starts clear.
  explicit Ifc_Node(const Step_Entity* record);
  Ifc_Node(const Ifc_Node&) = delete;
  Ifc_Node& operator=(const Ifc_Node&) = delete;

  // A large model holds millions of small objects: those come from pools of equal slots (no
  // heap header each), larger ones from the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size);
  // Slots are aligned to 8 only: a class that needs more comes from the heap.
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* object, std::size_t size, std::align_val_t alignment);

  // Virtual operations in their fixed order; the defaults answer "nothing".
  virtual ~Ifc_Node();
  // Moves the object and what it references from `source` into `target` (see move_references).
  virtual void move_to_model(Ifc_Tree* target, Ifc_Tree* source);
  virtual void add_type_attributes();
  virtual const char16_t* get_name() const;
  virtual const char16_t* get_description() const;
  virtual void get_value_text(std::u16string& out) const;
  virtual const char* get_unit_label() const;
  virtual void add_quantities(Geometry_Quantities& quantities);
  virtual double get_depth() const;
  virtual double get_length() const;
  virtual double get_width() const;
  virtual double get_height() const;
  virtual double get_radius() const;
  virtual void reset_boxes();
  virtual bool is_property_set_definition() const;
  virtual bool is_product() const;
  virtual bool assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map);
  virtual Ifc_Tree_Node* get_tree_node() const;
  virtual Ifc_Geometric_Representation_Item* as_geometric_item();
  virtual Dptr_vct<Ifc_Node*>* get_classifications();

  uint32_t id() const { return id_; }
  void set_id(uint32_t id) { id_ = id; }
  int32_t type_id() const { return type_id_; }
  void set_type_id(int32_t type_id) { type_id_ = type_id; }
  bool moved() const { return moved_ != 0; }
  void clear_moved_mark() { moved_ = 0; }

 protected:
  // Moves the objects this one references (null references skipped); each class that holds
  // references overrides it and calls its base class's version where its order says so.
  // move_to_model sets the mark before it calls this, so a reference cycle ends here.
  virtual void move_references(Ifc_Tree* target, Ifc_Tree* source);

 private:
  uint32_t id_ = 0;
  int32_t type_id_ = 0;
  uint8_t moved_ = 0;
};

// Calls move_to_model on every non-null element, in order.
void ifc_move_all_to_model(Dptr_vct<Ifc_Node*>& objects, Ifc_Tree* target, Ifc_Tree* source);

// When `item` is a key of the map, stores `product` as its value and answers true.
bool ifc_item_assign_product(Ifc_Node* item, Ifc_Item_Product_Map& map, Ifc_Product* product);

class Ifc_Root : public Ifc_Node {
 public:
  Ifc_Root() = default;
  // Name (attribute 2, trimmed of trailing ":digits" groups) and Description (attribute 3).
  explicit Ifc_Root(const Step_Entity* record);
  const char16_t* get_name() const override;
  const char16_t* get_description() const override;

  int32_t element_kind() const { return element_kind_; }
  void set_element_kind(int32_t kind) { element_kind_ = kind; }
  const char16_t* name() const { return name_; }
  const char16_t* description() const { return description_; }
  void set_name(const char16_t* pooled) { name_ = pooled; }
  void set_description(const char16_t* pooled) { description_ = pooled; }
  // When parameter i of the record is a text: Name := "<old name> - <text>", interned.
  void append_name(const Step_Entity* record, uint32_t i);

 private:
  int32_t element_kind_ = 0;
  const char16_t* name_ = nullptr;
  const char16_t* description_ = nullptr;
};

// The Name trimming of record constructors, on a copy: trailing groups of a colon followed by
// digits are cut (the first character is never examined).
std::u16string ifc_trim_name(const char16_t* text);

class Ifc_Object_Definition : public Ifc_Root {
 public:
  Ifc_Object_Definition() = default;
  explicit Ifc_Object_Definition(const Step_Entity* record) : Ifc_Root(record) {}
};

class Ifc_Object : public Ifc_Object_Definition {
 public:
  Ifc_Object() = default;
  // GlobalId (attribute 0), ObjectType (attribute 4) and the record's file id.
  explicit Ifc_Object(const Step_Entity* record);
  // 64-bit key: hash64_wcs of the GlobalId.
  virtual uint64_t get_key() const;

  const char16_t* global_id() const { return global_id_; }
  void set_global_id(const char16_t* pooled) { global_id_ = pooled; }
  const char16_t* object_type() const { return object_type_; }
  uint64_t file_id() const { return file_id_; }
  void set_file_id(uint64_t file_id) { file_id_ = file_id; }

 private:
  const char16_t* global_id_ = nullptr;
  const char16_t* object_type_ = nullptr;
  uint64_t file_id_ = 0;  // instance numbers are unbounded: up to 2^63 - 1 are read
};

class Ifc_Relationship : public Ifc_Root {
 public:
  Ifc_Relationship() = default;
  explicit Ifc_Relationship(const Step_Entity* record) : Ifc_Root(record) {}
};

class Ifc_Rel_Connects : public Ifc_Relationship {
 public:
  Ifc_Rel_Connects() = default;
  explicit Ifc_Rel_Connects(const Step_Entity* record) : Ifc_Relationship(record) {}
};

class Ifc_Rel_Assigns : public Ifc_Relationship {
 public:
  Ifc_Rel_Assigns() = default;
  // RelatedObjects (attribute 4): the objects the factory could make; the others skipped.
  explicit Ifc_Rel_Assigns(const Step_Entity* record);
  Dptr_vct<Ifc_Node*>& related_objects() { return related_objects_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> related_objects_{1};
};

class Ifc_Rel_Defines : public Ifc_Relationship {
 public:
  Ifc_Rel_Defines() = default;
  // RelatedObjects (attribute 4) by id: one entry per element, null where no object exists.
  explicit Ifc_Rel_Defines(const Step_Entity* record);
  Dptr_vct<Ifc_Node*>& related_objects() { return related_objects_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> related_objects_{1};
};

// ---- Attribute readers: an absent or unusable attribute gives the empty value of its kind.

// Text interned in the current model pool; the shared empty text when absent.
const char16_t* ifc_read_text(const Step_Entity* record, uint32_t i);
// Interns a text in the current model pool (null and "" give the shared empty text).
const char16_t* ifc_intern(const char16_t* text);
// Enumeration index, -1 when absent.
int32_t ifc_read_enum(const Step_Entity* record, uint32_t i);
// Enumeration index, 20 (NOTDEFINED) when absent.
int32_t ifc_read_enum_or_default(const Step_Entity* record, uint32_t i);
// Real (integers widened, measures included), 0.0 when absent.
double ifc_read_real(const Step_Entity* record, uint32_t i);
// Set when the attribute is present (any kind but unset), with ifc_read_real's value.
Opt_Double ifc_read_opt_real(const Step_Entity* record, uint32_t i);
// Set only for a plain real (a typed measure stays unset).
Opt_Double ifc_read_plain_real(const Step_Entity* record, uint32_t i);
int32_t ifc_read_int(const Step_Entity* record, uint32_t i);
uint8_t ifc_read_bool(const Step_Entity* record, uint32_t i);
// Objects of list attribute i, made through the factory. With `by_id` the elements are
// resolved by id (ifc_object_of_id), else as references (ifc_get_or_create); `keep_null`
// stores a null entry for an element without an object.
void ifc_read_object_list(const Step_Entity* record, uint32_t i, Dptr_vct<Ifc_Node*>& out,
                          bool by_id, bool keep_null);

// An entity class that is its base under its own name: a default constructor and a record
// constructor that runs the base's.
#define IFC_ENTITY_CLASS(Name, Base)                           \
  class Name : public Base {                                   \
   public:                                                     \
    Name() = default;                                          \
    explicit Name(const Step_Entity* record) : Base(record) {} \
  }
