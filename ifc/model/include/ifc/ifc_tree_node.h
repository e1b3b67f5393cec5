#pragma once
// Nodes of the model tree: the entity id, type id, entity object and a state byte.
// Nodes never own their objects (the model tree's id -> object table does).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ifc/entity_deps.h"

class Ifc_Node;
class Ifc_Product;
class Ifc_Project;

class Ifc_Tree_Node : public Smp_Node {
 public:
  enum State : uint8_t {
    visible_bit = 0x01,
    has_elements_bit = 0x02,
    selected_bit = 0x04,
    transparent_bit = 0x08,
    active_bit = 0x10,
  };

  // Active and visible, children hidden, id 0, type 0, no object, check state 1.
  Ifc_Tree_Node();
  // Active and visible, id and type given.
  Ifc_Tree_Node(int32_t id, int32_t type);
  // Deep copy: id, type and object of the source; visible, not selected, not transparent,
  // active and check state as the source; children copied the same way.
  explicit Ifc_Tree_Node(const Ifc_Tree_Node& source);
  Ifc_Tree_Node& operator=(const Ifc_Tree_Node&) = delete;
  ~Ifc_Tree_Node() override;

  // A large model has millions of nodes: nodes of this size come from a pool of equal slots
  // (no heap header each); larger derived nodes from the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size);

  int get_check() const override { return get_check_state(); }
  void set_check(int state) override { set_check_state(state); }
  virtual int get_check_state() const;
  virtual void set_check_state(int state);
  // Appends the node as last child (a null node is ignored); splits a site with its own
  // geometry into a site node and an Ost_Podloze terrain child.
  virtual void add_child(Ifc_Tree_Node* node);
  virtual void insert_first_child(Ifc_Tree_Node* node);
  virtual bool is_calculated() const { return false; }

  int32_t entity_id() const { return entity_id_; }
  void set_entity_id(int32_t id) { entity_id_ = id; }
  int32_t type_id() const { return type_id_; }
  void set_type_id(int32_t type) { type_id_ = type; }
  Ifc_Node* object() const { return object_; }
  void set_object(Ifc_Node* object) { object_ = object; }
  uint8_t state() const { return state_; }

  Ifc_Tree_Node* parent_node() const { return static_cast<Ifc_Tree_Node*>(get_parent()); }
  Ifc_Tree_Node* first_child_node() const { return static_cast<Ifc_Tree_Node*>(first_child()); }
  Ifc_Tree_Node* next_sibling_node() const { return static_cast<Ifc_Tree_Node*>(next_sibling()); }

  uint64_t get_step_id() const;
  Ifc_Product* get_product() const;
  bool is_product() const;
  bool has_geometry(bool include_own) const;
  const char16_t* get_name() const;
  const char16_t* get_description() const;
  void set_name(const char16_t* text);
  void set_description(const char16_t* text);
  std::u16string get_caption() const;
  void get_value_text(std::u16string& out) const;
  const char* get_unit_text() const;

  bool is_active() const { return (state_ & active_bit) != 0; }
  bool has_elements() const { return (state_ & has_elements_bit) != 0; }
  bool is_visible() const { return (state_ & visible_bit) != 0; }
  bool is_selected() const { return (state_ & selected_bit) != 0; }
  bool is_transparent() const { return (state_ & transparent_bit) != 0; }
  void set_active(bool b);
  void set_visible(bool b);
  void set_selected(bool b);
  void set_transparent(bool b);
  void set_has_elements(bool b) { set_bit(has_elements_bit, b); }

  Ifc_Project* get_project() const;
  bool has_changed_product() const;
  uint16_t get_change_flags() const;
  Ifc_Tree_Node* find_property_branch() const;
  Ifc_Tree_Node* get_property_branch();
  bool update_has_elements();
  void reset_boxes();
  void get_state_bounds(Vector3d& min, Vector3d& max, bool visible_only) const;
  void get_bounds(Vector3d& min, Vector3d& max) const;
  bool is_opening() const;
  bool has_properties() const;
  Dptr_vct<Ifc_Node*>* get_classifications() const;

 protected:
  // Smp_Node's append, for classes that file children themselves.
  void append_child(Ifc_Tree_Node* node);

 private:
  void set_bit(uint8_t bit, bool b) { state_ = uint8_t(b ? (state_ | bit) : (state_ & ~bit)); }
  void split_site(Ifc_Tree_Node* site_node);

  // The state byte before the pointer fills what would be padding: a node is 8 bytes smaller.
  int32_t entity_id_ = 0;
  int32_t type_id_ = 0;
  uint8_t state_ = visible_bit | active_bit;
  Ifc_Node* object_ = nullptr;
};

// Property groups whose rows keep the order in which they were added.
class Ifc_Tree_Node_Not_Sortable : public Ifc_Tree_Node {
 public:
  using Ifc_Tree_Node::Ifc_Tree_Node;
  void sort_children(Compare, bool) override {}
};

// Generated property groups shown in the location grid.
class Ifc_Calculated_Properties : public Ifc_Tree_Node_Not_Sortable {
 public:
  using Ifc_Tree_Node_Not_Sortable::Ifc_Tree_Node_Not_Sortable;
  bool is_calculated() const override { return true; }
};

// Node of sites, buildings, storeys and spaces: files element children into category nodes.
class Tree_Ost_Building_Node : public Ifc_Tree_Node {
 public:
  // The category nodes, in their fixed order.
  enum Category {
    Ost_Belki,
    Ost_Building_Element_Part,
    Ost_Building_Element_Proxy,
    Ost_Drzwi,
    Ost_Gridy,
    Ost_Annotation,
    Ost_Okna,
    Ost_Meble,
    Ost_Sciany,
    Ost_ScianyOslonowe,
    Ost_Slupy,
    Ost_Dachy,
    Ost_Plyty,
    Ost_Schody,
    Ost_Lawy,
    Ost_Zbrojenie,
    Ost_Obszary,
    Ost_Wodkan,
    Ost_Elektr,
    Ost_Wentyl,
    Ost_CO,
    Ost_Gaz,
    Ost_Pozostale,
    Ost_Pale,
    Ost_Plyty_Grube,
    Ost_Zlozone,
    Ost_Proxy,
    Ost_Elementy,
    Ost_Ziemne,
    Ost_Geotechnika,
    Ost_Nawierzchnie,
    Ost_Tory,
    Ost_Pozycjonowanie,
    Ost_Geograficzne,
    category_count
  };

  using Ifc_Tree_Node::Ifc_Tree_Node;
  void add_child(Ifc_Tree_Node* node) override;
  Ifc_Tree_Node* category(Category c) const { return categories_[c]; }
  // The category node, created (empty) and appended when missing.
  Ifc_Tree_Node* get_category(Category c);
  // Deletes the empty Wodkan, Elektr, Wentyl, CO, Gaz, Pozostale and Elementy categories.
  void remove_empty_categories();

  // Pseudo-type id of a category; the category of an element type (-1: appended directly,
  // -2: never added).
  static int32_t category_type_id(Category c);
  static int category_of_type(int32_t type_id);

 protected:
  // A category node that leaves this node, moved or deleted by whatever path, is no longer named.
  void child_unlinked(Smp_Node* child) override;

 private:
  Ifc_Tree_Node* categories_[category_count] = {};
};

// Subtractions cut from their hosts rather than drawn: openings, voiding features and earthworks
// cuts.
bool is_opening_type(int32_t type_id);

// Deletes a subtree leaf first, without recursion (deep chains of a malformed file).
void ifc_delete_subtree(Smp_Node* node);

// The node after `node` in tree order, past its subtree when it is a property branch. Walks that
// look for products take this step: the branches hold the rows, most of a large model's nodes,
// and never a product.
Ifc_Tree_Node* next_past_rows(const Ifc_Tree_Node* node);
