/*
 * Adds generated property rows to a tree node, gathered in one captioned group under the node's
 * property branch. The group is either found at construction, when reuse is asked for, or created
 * when the first row needs it, so a generator that adds nothing leaves no empty group behind. The
 * typed add methods obtain the group through group() and pass it to the matching attribute
 * function.
 */
#include "ifc/specific_property_generator.h"

#include <string_view>

#include "ifc/ifc_properties.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"

namespace {

// Null becomes an empty view, so a null text and an empty one compare as equal in the searches
// below.
std::u16string_view view_of(const char16_t* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// The first group under the node's property branch named exactly `caption`.
Ifc_Tree_Node* existing_group(const Ifc_Tree_Node* target, std::u16string_view caption) {
  const Ifc_Tree_Node* branch = target->find_property_branch();
  if (!branch) return nullptr;
  for (Ifc_Tree_Node* c = branch->first_child_node(); c; c = c->next_sibling_node())
    if (c->object() && view_of(c->object()->get_name()) == caption) return c;
  return nullptr;
}

bool holds_text_row(const Ifc_Tree_Node* group, std::u16string_view caption,
                    std::u16string_view text) {
  for (const Ifc_Tree_Node* c = group->first_child_node(); c; c = c->next_sibling_node()) {
    const auto* row = dynamic_cast<const Ifc_Property_Single_Value*>(c->object());
    // Rows of other kinds are skipped before value.text is read, because the text member is meant
    // only for the text kind.
    if (!row || row->value().kind != step_kind_text) continue;
    if (view_of(row->get_name()) == caption && view_of(row->value().value.text) == text)
      return true;
  }
  return false;
}

}  // namespace

Ifc_Specific_Property_Generator::Ifc_Specific_Property_Generator(Ifc_Tree_Node* target,
                                                                 const char16_t* caption, int kind,
                                                                 bool reuse)
    // A terrain node carries no rows of any kind: its site's node has them.
    : target_(target && target->type_id() != ifc_type::Ost_Podloze ? target : nullptr),
      caption_(view_of(caption)),
      kind_(kind) {
  // Finding no group here is not an error: group_ stays null and the first row creates it.
  if (reuse && target_ && caption) group_ = existing_group(target_, caption_);
}

Ifc_Tree_Node* Ifc_Specific_Property_Generator::group() {
  if (!group_ && target_) group_ = create_generated_group(target_, caption_.c_str(), kind_);
  return group_;
}

void Ifc_Specific_Property_Generator::add_text(const char16_t* caption, const char16_t* text) {
  // Leaving before group() is called keeps an empty text from creating a group.
  if (!text || !*text) return;
  add_text_attribute(group(), caption, ifc_intern(text));
}

void Ifc_Specific_Property_Generator::add_text_unique(const char16_t* caption,
                                                      const char16_t* text) {
  // Without a group there can be no duplicate yet, so the search is skipped and add_text creates
  // the group. Both caption and text must match: the same text under another caption is still
  // added.
  if (group_ && holds_text_row(group_, view_of(caption), view_of(text))) return;
  add_text(caption, text);
}

void Ifc_Specific_Property_Generator::add_measure(const char16_t* caption, double value,
                                                  uint32_t kind) {
  add_measure_attribute(group(), caption, &value, kind);
}

void Ifc_Specific_Property_Generator::add_bool(const char16_t* caption, uint8_t value) {
  add_bool_attribute(group(), caption, value);
}

void Ifc_Specific_Property_Generator::add_integer(const char16_t* caption, int32_t value) {
  add_int_attribute(group(), caption, value);
}

void Ifc_Specific_Property_Generator::add_enum(const char16_t* caption, int32_t index) {
  add_enum_attribute(group(), caption, index);
}

void add_optional_measure(Ifc_Specific_Property_Generator& generator, const char16_t* caption,
                          Opt_Double value, uint32_t kind) {
  if (value.set) generator.add_measure(caption, value.value, kind);
}

Ifc_Tree_Node* create_generated_group(Ifc_Tree_Node* node, const char16_t* caption, int kind) {
  if (!node) return nullptr;
  Ifc_Tree_Node* branch = node->get_property_branch();
  Ifc_Tree_Node* group = ifc_new_generated_group_node(node->type_id(), caption, kind);
  branch->add_child(group);
  return group;
}
