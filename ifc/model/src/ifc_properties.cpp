// Property and quantity classes: attributes, value texts and unit labels.
#include "ifc/ifc_properties.h"

#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_units.h"

namespace {

// A value attribute: a list gives its elements, anything else is one value.
void read_values(const Step_Entity* record, uint32_t i, Dptr_vct<Ifc_Value>& out) {
  // The output can be shorter than the list in the file, because items that yield no parameter are
  // skipped. An unset attribute gives no values, and a single value becomes a list of one.
  const Step_Param& p = step_param_at(record, int(i));
  if (p.kind() != step_kind_list) {
    if (p.kind() != step_kind_unset) out.add(ifc_value_of_param(p));
    return;
  }
  for (uint32_t j = 0; j < p.count(); ++j)
    if (const Step_Param* item = step_value_list_item(p, int(j)))
      out.add(ifc_value_of_param(*item));
}

// A missing unit and a reference to something that is not a unit both come back as null, and
// callers then fall back to the current units.
Ifc_Unit* read_unit(const Step_Entity* record, uint32_t i) {
  return dynamic_cast<Ifc_Unit*>(ifc_attribute_object(record, i));
}

// The first value speaks for the whole list, so the label fits when the values share one kind. An
// empty list has no label.
const char* first_value_label(const Dptr_vct<Ifc_Value>& values) {
  return values.count() ? ifc_current_unit_label(values[0].kind) : nullptr;
}

void move_one(Ifc_Node* object, Ifc_Tree* target, Ifc_Tree* source) {
  if (object) object->move_to_model(target, source);
}

}  // namespace

Ifc_Property::Ifc_Property(const Step_Entity* record)
    : Ifc_Node(record), name_(ifc_read_text(record, 0)) {}

Ifc_Property_Single_Value::Ifc_Property_Single_Value(const Step_Entity* record)
    : Ifc_Simple_Property(record),
      value_(ifc_value_of_param(step_param_at(record, 2))),
      unit_(read_unit(record, 3)) {}

// A property with its own unit is written with that unit's scale, otherwise the value is written
// without one. get_unit_label makes the same choice; the two have to stay in step, or a number
// would appear beside the wrong unit.
void Ifc_Property_Single_Value::get_value_text(std::u16string& out) const {
  out = unit_ ? measure_text(value_, unit_->get_scale()) : value_text(value_);
}

const char* Ifc_Property_Single_Value::get_unit_label() const {
  return unit_ ? unit_->get_label() : ifc_current_unit_label(value_.kind);
}

void Ifc_Property_Single_Value::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_one(unit_, target, source);
}

// The record gives the upper bound first, in attribute 2, and the lower in attribute 3.
Ifc_Property_Bounded_Value::Ifc_Property_Bounded_Value(const Step_Entity* record)
    : Ifc_Simple_Property(record),
      upper_(ifc_value_of_param(step_param_at(record, 2))),
      lower_(ifc_value_of_param(step_param_at(record, 3))) {}

// The lower bound is written first, whatever the record's order: upper "10" and lower "2" give
// "[2; 10]".
void Ifc_Property_Bounded_Value::get_value_text(std::u16string& out) const {
  out = u"[" + value_text(lower_) + u"; " + value_text(upper_) + u"]";
}

Ifc_Property_Enumerated_Value::Ifc_Property_Enumerated_Value(const Step_Entity* record)
    : Ifc_Simple_Property(record) {
  read_values(record, 2, values_);
}

// The index can decide on the separator here, because read_values leaves no gaps in the list.
void Ifc_Property_Enumerated_Value::get_value_text(std::u16string& out) const {
  out.clear();
  for (uint32_t j = 0; j < values_.count(); ++j) {
    if (j) out += u"; ";
    out += value_text(values_[j]);
  }
}

const char* Ifc_Property_Enumerated_Value::get_unit_label() const {
  return first_value_label(values_);
}

Ifc_Property_List_Value::Ifc_Property_List_Value(const Step_Entity* record)
    : Ifc_Simple_Property(record), unit_(read_unit(record, 3)) {
  read_values(record, 2, values_);
}

// One unit applies to the whole list, so its scale is used for each value in turn; without it the
// values are written as in an enumerated property.
void Ifc_Property_List_Value::get_value_text(std::u16string& out) const {
  out.clear();
  for (uint32_t j = 0; j < values_.count(); ++j) {
    if (j) out += u"; ";
    out += unit_ ? measure_text(values_[j], unit_->get_scale()) : value_text(values_[j]);
  }
}

const char* Ifc_Property_List_Value::get_unit_label() const {
  return unit_ ? unit_->get_label() : first_value_label(values_);
}

void Ifc_Property_List_Value::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_one(unit_, target, source);
}

Ifc_Property_Reference_Value::Ifc_Property_Reference_Value(const Step_Entity* record)
    : Ifc_Simple_Property(record), reference_(ifc_attribute_object(record, 3)) {}

// The text is that of the referenced object, and an object that does not override the query clears
// the buffer. The branch without a reference clears it too, so no earlier text survives.
void Ifc_Property_Reference_Value::get_value_text(std::u16string& out) const {
  if (reference_)
    reference_->get_value_text(out);
  else
    out.clear();
}

// A referenced object moves along with the property, so that the reference does not lead back into
// the source tree.
void Ifc_Property_Reference_Value::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  move_one(reference_, target, source);
}

Ifc_Complex_Property::Ifc_Complex_Property(const Step_Entity* record)
    : Ifc_Property(record), usage_name_(ifc_read_text(record, 2)) {
  ifc_read_object_list(record, 3, has_properties_, true, true);
}

// The text is just the usage name; the members are shown through nodes of their own, built by
// property_container_node.
void Ifc_Complex_Property::get_value_text(std::u16string& out) const {
  out = usage_name_ ? usage_name_ : u"";
}

// Complex properties may nest or even refer back to themselves; the moved mark, set before
// references are followed, ends such a cycle.
void Ifc_Complex_Property::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(has_properties_, target, source);
}

Ifc_Physical_Quantity::Ifc_Physical_Quantity(const Step_Entity* record)
    : Ifc_Node(record), name_(ifc_read_text(record, 0)) {}

// In the schema, length, area, volume, count, weight and time quantities all have their value in
// attribute 3, so one constructor serves them.
Ifc_Physical_Simple_Quantity::Ifc_Physical_Simple_Quantity(const Step_Entity* record)
    : Ifc_Physical_Quantity(record), value_(step_param_real(record, 3)) {}

// The number is written as stored, with no unit scale applied.
void Ifc_Physical_Simple_Quantity::get_value_text(std::u16string& out) const {
  out = ifc_real_text(value_);
}
