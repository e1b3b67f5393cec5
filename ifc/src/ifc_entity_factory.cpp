/*
 * Turns parsed STEP records into objects on demand, building each through a table indexed by its
 * type id. ifc_get_or_create() is the central path: it returns an already registered object or
 * constructs and registers a new one, and constructors that resolve references through it recurse.
 * The context shared by these functions holds the construction flags and depth that bound this
 * recursion. Separate creators choose a class by schema, build property records, or make empty
 * objects that have no record behind them.
 */
#include "ifc/ifc_entity_factory.h"

#include "entity_factory_entries.h"
#include "ifc/entity_type_ids.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_tree.h"

namespace {

// Marks a record as being built for the lifetime of its construction.
class Construction_Mark {
 public:
  // The flag vector grows on demand to cover the id, and new slots start at 0. The flag stops a
  // record from re-entering its own construction, while the depth counts all constructions
  // currently nested.
  explicit Construction_Mark(uint32_t id) : id_(id) {
    Ifc_Context& c = ifc_context();
    if (id_ >= c.under_construction.size()) c.under_construction.resize(size_t(id_) + 1, 0);
    c.under_construction[id_] = 1;
    ++c.construction_depth;
  }
  // Looks the slot up again by id, because nested constructions may have resized the vector and
  // moved its storage. As a destructor it also clears the mark when a constructor throws.
  ~Construction_Mark() {
    Ifc_Context& c = ifc_context();
    c.under_construction[id_] = 0;
    --c.construction_depth;
  }
  Construction_Mark(const Construction_Mark&) = delete;
  Construction_Mark& operator=(const Construction_Mark&) = delete;

 private:
  uint32_t id_;
};

// An id past the end of the vector has never been marked, so the query answers false without
// growing it.
bool is_under_construction(uint32_t id) {
  const Ifc_Context& c = ifc_context();
  return id < c.under_construction.size() && c.under_construction[id];
}

}  // namespace

// Null means no object could be made, and callers must expect it. Example: record 5 refers to 7,
// and 7 refers back to 5. Building 5 starts 7, whose request for 5 returns null; 7 is then
// registered without that link, and 5 after it. A null result is not remembered, so a later
// request tries again.
Ifc_Node* ifc_get_or_create(const Step_Entity* record) {
  if (!record) return nullptr;
  Ifc_Context& c = ifc_context();
  if (!c.objects) return nullptr;
  if (Ifc_Node* object = find_object(record->new_id)) return object;
  // A record reached again while its own constructor runs (a cycle in a malformed file), or
  // references nested beyond any sane model: the inner request yields null.
  if (is_under_construction(record->new_id)) return nullptr;
  if (c.construction_depth >= ifc_max_construction_depth) return nullptr;
  // The type id indexes the dispatch table directly, so it has to be in range first.
  if (record->type_id < 0 || record->type_id >= ifc_type_count) return nullptr;
  Ifc_Node* object = nullptr;
  {
    // The inner scope ends the mark before the object is registered.
    Construction_Mark mark(record->new_id);
    object = ifc_dispatch_table[record->type_id](record);
  }
  if (object) register_object(object);
  return object;
}

Ifc_Node* ifc_attribute_object(const Step_Entity* record, uint32_t i) {
  return ifc_get_or_create(step_param_entity(record, i));
}

Ifc_Node* ifc_object_of_id(int64_t id) {
  // The range is checked on the 64-bit value, before the cast to 32 bits could wrap a large or
  // negative id onto a valid slot.
  if (id < 0 || id >= int64_t(step_store_count())) return nullptr;
  return ifc_get_or_create(step_store_at(uint32_t(id)));
}

Ifc_Node* ifc_create_schema_variant(const Step_Entity* record) {
  // Only schema value 1 selects the first alternative of each pair; every other value gets the
  // second. The record must not be null here.
  bool ifc2x = ifc_context().schema == 1;
  switch (record->type_id) {
    case type_id::IfcAsymmetricIShapeProfileDef:
      return ifc2x ? ifc_create<Ifc_Asymmetric_IShape_Profile_Def_3>(record)
                   : ifc_create<Ifc_Asymmetric_IShape_Profile_Def_4>(record);
    case type_id::IfcDistributionControlElement:
      return ifc2x ? ifc_create_with_kind<Ifc_Distribution_Element, 2>(record)
                   : ifc_create_with_kind<Ifc_Distribution_Control_Element_4, 2>(record);
    case type_id::IfcIShapeProfileDef:
      return ifc2x ? ifc_create<Ifc_IShape_Profile_Def_3>(record)
                   : ifc_create<Ifc_IShape_Profile_Def_4>(record);
    default:
      return nullptr;
  }
}

namespace {
struct Property_Entry {
  int32_t type;
  Ifc_Create_Entry create;
};
// IfcPropertyDefinition, IfcPropertyEnumeration, IfcPropertySetDefinition and
// IfcSimpleProperty have no entry here and yield null.
const Property_Entry property_entries[] = {
    {type_id::IfcComplexProperty, ifc_create<Ifc_Complex_Property>},
    {type_id::IfcPropertyBoundedValue, ifc_create<Ifc_Property_Bounded_Value>},
    {type_id::IfcPropertyEnumeratedValue, ifc_create<Ifc_Property_Enumerated_Value>},
    {type_id::IfcPropertyListValue, ifc_create<Ifc_Property_List_Value>},
    {type_id::IfcPropertyReferenceValue, ifc_create<Ifc_Property_Reference_Value>},
    {type_id::IfcPropertySet, ifc_create<Ifc_Property_Set>},
    {type_id::IfcPropertySingleValue, ifc_create<Ifc_Property_Single_Value>},
    {type_id::IfcQuantityArea, ifc_create<Ifc_Quantity_Area>},
    {type_id::IfcQuantityCount, ifc_create<Ifc_Quantity_Count>},
    {type_id::IfcQuantityLength, ifc_create<Ifc_Quantity_Length>},
    {type_id::IfcQuantityTime, ifc_create<Ifc_Quantity_Time>},
    {type_id::IfcQuantityVolume, ifc_create<Ifc_Quantity_Volume>},
    {type_id::IfcQuantityWeight, ifc_create<Ifc_Quantity_Weight>},
};

template <class C>
Ifc_Node* create_empty() {
  return new C();
}
struct Empty_Entry {
  int32_t type;
  Ifc_Node* (*create)();
};
// The Ost_ entries all create a plain Ifc_Node, so only the type id set by ifc_create_by_type()
// tells them apart.
const Empty_Entry empty_entries[] = {
    {type_id::IfcPropertySet, create_empty<Ifc_Property_Set>},
    {type_id::IfcPropertySingleValue, create_empty<Ifc_Property_Single_Value>},
    {type_id::Ost_Groups, create_empty<Ifc_Node>},
    {type_id::Ost_Systems, create_empty<Ifc_Node>},
    {type_id::Ost_Zones, create_empty<Ifc_Node>},
    {type_id::Ost_Layers, create_empty<Ifc_Node>},
};
}  // namespace

Ifc_Node* ifc_create_property(const Step_Entity* record) {
  if (ifc_context().dont_read_properties) return nullptr;
  for (const Property_Entry& e : property_entries)
    if (e.type == record->type_id) return e.create(record);
  return nullptr;
}

// The new object is not registered here and has no record behind it. Types outside the table yield
// null.
Ifc_Node* ifc_create_by_type(int32_t type) {
  for (const Empty_Entry& e : empty_entries)
    if (e.type == type) {
      Ifc_Node* object = e.create();
      object->set_type_id(type);
      return object;
    }
  return nullptr;
}
