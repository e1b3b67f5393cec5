// Material classes: single materials, layers, lists, layer sets, profiles and their usages.
#include <string>

#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_materials.h"
#include "foundation/text_util.h"
#include "ifc/step_access.h"

namespace {

// The null test lets callers pass optional references straight in: an attribute that resolved to
// nothing is skipped, and its owner still moves.
void move_if(Ifc_Node* object, Ifc_Tree* target, Ifc_Tree* source) {
  if (object) object->move_to_model(target, source);
}

// Objects of the ids listed in attribute i, one entry per element (null where none exists).
void read_objects_by_id(const Step_Entity* record, int i, Dptr_vct<Ifc_Node*>& out) {
  // Ids without an object still take a place, so positions in the list match positions in the
  // record. Code that walks such a list has to test for null, as get_value_text and
  // ifc_move_all_to_model do.
  const uint32_t n = step_param_list_size(record, i);
  out.reserve(out.count() + n);
  for (uint32_t j = 0; j < n; ++j)
    out.add(ifc_object_of_id(step_param_list_ref(record, i, int(j))));
}

}  // namespace

Ifc_Material::Ifc_Material(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_material), name_(ifc_read_text(record, 0)) {
  // A record with a single parameter has just a name; description and category are then left
  // unassigned, and the text below is made from their initial state.
  if (step_param_count(record) >= 2) {
    description_ = ifc_read_text(record, 1);
    category_ = ifc_read_text(record, 2);
  }
  // Made once here, so the description query needs no shared buffer.
  if (wcs_empty(category_)) {
    formatted_description_ = description_;
  } else {
    std::u16string text = description_;
    // The category follows without a space: description "Beam" and category "Steel" give
    // "Beam(Steel)". The string is local, so the member has to keep the pooled copy that
    // ifc_intern returns.
    text += u'(';
    text += category_;
    text += u')';
    formatted_description_ = ifc_intern(text.c_str());
  }
}

void Ifc_Material::get_value_text(std::u16string& out) const { out = name_ ? name_ : u""; }

// The cast turns a reference to something other than a material into null; such a layer keeps its
// thickness but has no material name.
Ifc_Material_Layer::Ifc_Material_Layer(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_layer),
      material_(dynamic_cast<Ifc_Material*>(ifc_attribute_object(record, 0))),
      thickness_(step_param_real(record, 1)) {
  // The name is taken once, at construction. get_value_text reads this copy, so renaming the
  // material later does not change the layer's text.
  if (material_) material_name_ = material_->name();
  // Two fields are needed to tell a stated "not ventilated" from an attribute the file left out.
  if (step_param_present(record, 2)) {
    is_ventilated_set_ = 1;
    is_ventilated_ = step_param_bool(record, 2);
  }
}

void Ifc_Material_Layer::get_value_text(std::u16string& out) const {
  out = material_name_ ? material_name_ : u"";
}

// The thickness is stored in file units and scaled at the time of the call, so the context of the
// same model must be current. With a scale of 0.001, a thickness of 200 gives 0.2.
double Ifc_Material_Layer::get_depth() const {
  return thickness_ * ifc_context().units.length_scale;
}

void Ifc_Material_Layer::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_if(material_, target, source);
}

Ifc_Material_Layer_With_Offsets::Ifc_Material_Layer_With_Offsets(const Step_Entity* record)
    : Ifc_Material_Layer(record), offset_direction(step_param_enum(record, 7)) {
  // The base constructor has already set kind_layer, so the more specific kind has to be set
  // afterwards.
  set_kind(kind_layer_with_offsets);
  offset_values[0] = step_param_list_real(record, 8, 0);
  // The offset list may hold one value or two. With a single 5.0 the pair becomes 5.0 and 0.0.
  offset_values[1] = step_param_list_size(record, 8) > 1 ? step_param_list_real(record, 8, 1) : 0.0;
}

Ifc_Material_List::Ifc_Material_List(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_list) {
  read_objects_by_id(record, 0, materials_);
}

// The separator depends on whether an entry has been written, not on the index, so a null in front
// leaves no stray "; ": null, "Steel", "Glass" gives "Steel; Glass". An object without a name
// still counts as an entry and leaves an empty place.
void Ifc_Material_List::get_value_text(std::u16string& out) const {
  out.clear();
  bool first = true;
  for (Ifc_Node* m : materials_) {
    if (!m) continue;
    if (!first) out += u"; ";
    first = false;
    if (const char16_t* name = m->get_name()) out += name;
  }
}

void Ifc_Material_List::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(materials_, target, source);
}

Ifc_Material_Layer_Set::Ifc_Material_Layer_Set(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_layer_set), layer_set_name_(ifc_read_text(record, 1)) {
  read_objects_by_id(record, 0, layers_);
}

void Ifc_Material_Layer_Set::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(layers_, target, source);
}

Ifc_Material_Layer_Set_Usage::Ifc_Material_Layer_Set_Usage(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_layer_set_usage),
      layer_set_(dynamic_cast<Ifc_Material_Layer_Set*>(ifc_attribute_object(record, 0))) {}

// Moving a usage reaches the set, then its layers, then their materials. The moved mark in
// Ifc_Node::move_to_model lets several usages share one set without moving it twice.
void Ifc_Material_Layer_Set_Usage::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_if(layer_set_, target, source);
}

// The initializers do not follow the order of the record: category is attribute 5, behind
// material, profile and priority. Material and profile are kept as plain nodes, without the type
// test that a layer applies to its material.
Ifc_Material_Profile::Ifc_Material_Profile(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_profile),
      name(ifc_read_text(record, 0)),
      description(ifc_read_text(record, 1)),
      category(ifc_read_text(record, 5)),
      material(ifc_attribute_object(record, 2)),
      profile(ifc_attribute_object(record, 3)),
      priority(step_param_int(record, 4)) {}

void Ifc_Material_Profile::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_if(material, target, source);
  move_if(profile, target, source);
}

Ifc_Material_Profile_Set::Ifc_Material_Profile_Set(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_profile_set),
      name(ifc_read_text(record, 0)),
      description(ifc_read_text(record, 1)) {
  read_objects_by_id(record, 2, profiles);
  composite_profile = ifc_attribute_object(record, 3);
}

void Ifc_Material_Profile_Set::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(profiles, target, source);
  move_if(composite_profile, target, source);
}

// The reference extent is kept as the file gives it; no length scale is applied here, unlike in
// Ifc_Material_Layer::get_depth.
Ifc_Material_Profile_Set_Usage::Ifc_Material_Profile_Set_Usage(const Step_Entity* record)
    : Ifc_Material_Definition(record, kind_profile_set_usage),
      profile_set(dynamic_cast<Ifc_Material_Profile_Set*>(ifc_attribute_object(record, 0))),
      cardinal_point(step_param_int(record, 1)),
      reference_extent(step_param_real(record, 2)) {}

void Ifc_Material_Profile_Set_Usage::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_if(profile_set, target, source);
}

Ifc_Material_Definition_Representation::Ifc_Material_Definition_Representation(
    const Step_Entity* record)
    : Ifc_Product_Representation(record), represented_material_(ifc_attribute_object(record, 3)) {}
