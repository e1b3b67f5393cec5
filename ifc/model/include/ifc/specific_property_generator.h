#pragma once
// Property groups the viewer computes itself (" Element Specific", " Location", " Geometry",
// " Changes", " Membership", ...): a synthesised property set hung under an element's property
// branch, made only when its first row arrives, each row a synthesised single value.
#include <cstdint>
#include <string>

#include "ifc/ifc_node.h"
#include "ifc/ifc_property_nodes.h"

class Ifc_Tree_Node;

class Ifc_Specific_Property_Generator {
 public:
  // With `reuse`, the first group under the target's existing property branch whose name equals
  // the caption becomes this generator's group, so rows can be added to it from several passes.
  // A terrain target (Ost_Podloze) gets no group and no rows.
  Ifc_Specific_Property_Generator(Ifc_Tree_Node* target, const char16_t* caption, int kind,
                                  bool reuse);
  Ifc_Specific_Property_Generator(const Ifc_Specific_Property_Generator&) = delete;
  Ifc_Specific_Property_Generator& operator=(const Ifc_Specific_Property_Generator&) = delete;

  // A text row; nothing for a null or empty text.
  void add_text(const char16_t* caption, const char16_t* text);
  // A text row unless the group already holds a text row with this caption and value.
  void add_text_unique(const char16_t* caption, const char16_t* text);
  // A length (kind 9) or area (kind 10) row.
  void add_measure(const char16_t* caption, double value, uint32_t kind);
  void add_bool(const char16_t* caption, uint8_t value);
  void add_integer(const char16_t* caption, int32_t value);
  // The literal of the enumeration index; the group is made even when -1 or NOTDEFINED give no
  // row.
  void add_enum(const char16_t* caption, int32_t index);

  // Null until the first row (or the reused group).
  Ifc_Tree_Node* group_node() const { return group_; }
  Ifc_Tree_Node* target_node() const { return target_; }

 private:
  Ifc_Tree_Node* group();

  Ifc_Tree_Node* group_ = nullptr;
  Ifc_Tree_Node* target_ = nullptr;
  std::u16string caption_;
  int kind_ = ifc_group_plain;
};

// A measure row only when the value is present.
void add_optional_measure(Ifc_Specific_Property_Generator& generator, const char16_t* caption,
                          Opt_Double value, uint32_t kind);

// A new group of the kind under the node's property branch (made when missing), appended last.
Ifc_Tree_Node* create_generated_group(Ifc_Tree_Node* node, const char16_t* caption, int kind);
