#pragma once
// Model-tree subtrees of property sets, complex properties and quantity sets, and the property
// groups and rows that the viewer generates itself (attributes shown as if they were properties).
#include <cstdint>
#include <memory>

#include "ifc/ifc_node.h"

class Ifc_Tree_Node;
class Ifc_Property_Single_Value;

// Kinds of generated group nodes.
enum Ifc_Group_Kind : int {
  ifc_group_plain = 0,         // Ifc_Tree_Node: rows sorted with the rest of the grid
  ifc_group_not_sortable = 1,  // rows keep the order in which they were added
  ifc_group_calculated = 2,    // rows of the location grid
};

// The program setting: properties whose value counts as empty are left out. False without
// program settings.
bool ifc_remove_empty_property();

// Subtrees of a property set (HasProperties, attribute 4), a complex property (attribute 3) and
// a quantity set (Quantities, attribute 5). Null while properties are not read or when the
// factory makes no object. A set reached a second time comes back as a copy of its first
// subtree and is not filled again.
Ifc_Tree_Node* ifc_property_set_node(const Step_Entity* record);
Ifc_Tree_Node* ifc_complex_property_node(const Step_Entity* record);
Ifc_Tree_Node* ifc_element_quantity_node(const Step_Entity* record);

// A property set that exists only in the viewer, with a fresh id, registered. An empty name
// gives "<caption of type_id>". The node (type IfcPropertySet) is not in the id -> node table.
Ifc_Tree_Node* ifc_new_property_set_node(int32_t type_id, const char16_t* name, int node_kind);

// The same for a generated group, except that while a Shared_Row_Objects is alive, groups of
// one name share one object (each keeps its own node): callers never change the object.
Ifc_Tree_Node* ifc_new_generated_group_node(int32_t type_id, const char16_t* name, int node_kind);

// A row: a registered single value with the caption as Name, its node registered and appended
// to the parent. The caller sets the value. Null without a parent.
Ifc_Property_Single_Value* add_attribute_row(Ifc_Tree_Node* parent, const char16_t* caption);

// While one is alive, generated groups of one name share one registered object, and so do
// generated rows of equal caption and value (kind and value bytes; texts are pooled, so equal
// texts are one pointer); each group and row keeps its own node. A large model repeats the same
// few thousand rows for tens of thousands of elements, and an object with its two table slots
// costs more than the node. Only the first node of a shared row is in the id -> node table, as
// with a property set reached twice. The objects stay owned by the object table that was current
// when the scope began; rows made while another table is current get objects of their own.
// Scopes nest: an inner one leaves the outer in charge.
class Shared_Row_Objects {
 public:
  Shared_Row_Objects();
  ~Shared_Row_Objects();
  Shared_Row_Objects(const Shared_Row_Objects&) = delete;
  Shared_Row_Objects& operator=(const Shared_Row_Objects&) = delete;

  struct Index;

 private:
  std::unique_ptr<Index> index_;
};

// Typed rows; each returns its row (shared while a Shared_Row_Objects is alive: never changed
// afterwards), or null when the value gives no row.
// A text row for a non-empty text.
Ifc_Property_Single_Value* add_text_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              const char16_t* pooled);
// A text row with the literal of the index, except for -1 and 20 (NOTDEFINED).
Ifc_Property_Single_Value* add_enum_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              int32_t index);
// Always a row of the kind with the 8 value bytes given.
Ifc_Property_Single_Value* add_measure_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                                 const void* value_bytes, uint32_t kind);
Ifc_Property_Single_Value* add_bool_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              uint8_t value);
Ifc_Property_Single_Value* add_int_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                             int32_t value);
// A length (kind 9) or area (kind 10) row when the value is set.
Ifc_Property_Single_Value* add_length_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                                Opt_Double value);
Ifc_Property_Single_Value* add_area_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              Opt_Double value);

// The " Element Specific" group (type IfcOstPropertySet) as the first child of an object's own
// node; the own node (id 0, Ost_PropertyBranch) is made in the slot when it is empty.
Ifc_Tree_Node* element_specific_node(Ifc_Tree_Node*& own_node);
// Deletes an empty " Element Specific" group, then an own node left without children.
void drop_empty_element_specific(Ifc_Tree_Node*& own_node);
// Appends a generated group that has rows; deletes it otherwise.
void add_or_discard_node(Ifc_Tree_Node* parent, Ifc_Tree_Node* node);
