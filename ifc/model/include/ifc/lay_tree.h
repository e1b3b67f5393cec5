#pragma once
// The layer tree: the second view of a loaded model beside the model tree. Products grouped by
// entity type, the spatial structure with the storeys of several files or revisions merged, and
// the presentation layers, systems, zones and groups with their members. Its nodes link to
// model-tree nodes and own nothing of the model.
#include <cstdint>

#include "ifc/entity_deps.h"

class Ifc_Tree_Node;
class Ifc_Product;

class Lay_Tree_Node : public Smp_Node {
 public:
  // No type, no link, no texts; check state 1.
  Lay_Tree_Node();
  // A group node of the type (an entity type or a pseudo-type); check state 1.
  explicit Lay_Tree_Node(int32_t type_id);
  // Linked to the model node: its type, its active bit as check state, its expanded flag. A null
  // node gives type 0 and check state 1.
  explicit Lay_Tree_Node(Ifc_Tree_Node* linked);

  int get_check() const override { return get_check_state(); }
  // The linked node's active bit when it holds a product; else 3 (no check box).
  virtual int get_check_state() const;

  // The own name when not empty; else the linked node's object's name; else the type caption.
  const char16_t* get_name() const;
  // The own description when not empty; else the linked node's object's; null when not linked.
  const char16_t* get_description() const;

  int32_t type_id() const { return type_id_; }
  Ifc_Tree_Node* linked_node() const { return linked_; }
  void set_own_name(const char16_t* pooled) { own_name_ = pooled; }
  void set_own_description(const char16_t* pooled) { own_description_ = pooled; }
  const char16_t* own_name() const { return own_name_; }
  const char16_t* own_description() const { return own_description_; }

  Lay_Tree_Node* parent_lay() const { return static_cast<Lay_Tree_Node*>(get_parent()); }
  Lay_Tree_Node* first_child_lay() const { return static_cast<Lay_Tree_Node*>(first_child()); }
  Lay_Tree_Node* next_sibling_lay() const { return static_cast<Lay_Tree_Node*>(next_sibling()); }

 private:
  int32_t type_id_ = 0;
  Ifc_Tree_Node* linked_ = nullptr;
  const char16_t* own_name_ = nullptr;
  const char16_t* own_description_ = nullptr;
};

class Lay_Tree : public Smp_Tree {
 public:
  // The three roots (types, storeys, container) and the four branches of the container root.
  Lay_Tree();

  // The child of the container root with that type (layers, systems, zones, groups), or null.
  Lay_Tree_Node* find_branch(int32_t type_id) const;

  Lay_Tree_Node* types_root() const { return types_root_; }
  Lay_Tree_Node* storeys_root() const { return storeys_root_; }
  Lay_Tree_Node* container_root() const { return container_root_; }
  Lay_Tree_Node* layers_branch() const { return layers_; }
  Lay_Tree_Node* systems_branch() const { return systems_; }
  Lay_Tree_Node* zones_branch() const { return zones_; }
  Lay_Tree_Node* groups_branch() const { return groups_; }

  // Set while a build fills the tree (a build asked for meanwhile is skipped).
  bool building = false;

 private:
  Lay_Tree_Node* types_root_ = nullptr;
  Lay_Tree_Node* storeys_root_ = nullptr;
  Lay_Tree_Node* container_root_ = nullptr;
  Lay_Tree_Node* layers_ = nullptr;
  Lay_Tree_Node* systems_ = nullptr;
  Lay_Tree_Node* zones_ = nullptr;
  Lay_Tree_Node* groups_ = nullptr;
};

// Walks from the node's first child in tree order to the end of the tree; the first layer-tree
// node whose linked node holds the product, else null.
Lay_Tree_Node* find_lay_node_of_product(const Lay_Tree_Node* node, const Ifc_Product* product);
