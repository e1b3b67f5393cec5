#include "ifc/ifc_entity_factory.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "entity_factory_entries.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_tree.h"
#include "prepared_objects_access.h"

namespace {

// Marks a record as being built for the lifetime of its construction.
class Construction_Mark {
 public:
  explicit Construction_Mark(uint32_t id) : id_(id) {
    Ifc_Context& c = ifc_context();
    c.under_construction.push_back(id_);
    ++c.construction_depth;
  }
  ~Construction_Mark() {
    Ifc_Context& c = ifc_context();
    c.under_construction.pop_back();
    --c.construction_depth;
  }
  Construction_Mark(const Construction_Mark&) = delete;
  Construction_Mark& operator=(const Construction_Mark&) = delete;

 private:
  uint32_t id_;
};

// Creators installed over the fixed table (written at start, read while models load).
Ifc_Entity_Creator installed_creators[ifc_type_count] = {};

// The made-ahead session handed to the factory for the build that runs (build's thread), or
// null.
Prepared_Objects* handed_session = nullptr;

// The table's "ahead" column by type id.
const std::array<bool, ifc_type_count> table_made_ahead = [] {
  std::array<bool, ifc_type_count> column{};
  for (size_t i = 0; i < ifc_made_ahead_type_count; ++i)
    column[size_t(ifc_made_ahead_types[i])] = true;
  return column;
}();

// The path is short but for malformed files, and the innermost records are the likeliest.
bool is_under_construction(uint32_t id) {
  const std::vector<uint32_t>& path = ifc_context().under_construction;
  return std::find(path.rbegin(), path.rend(), id) != path.rend();
}

// The object made ahead for the record, asked for the first time. Its constructor's requests
// are asked again, in their order and at this depth, as a construction here would ask them;
// when each gives the object made ahead, it is the object a construction here makes, and it is
// taken. Otherwise the record's object is made afresh.
Ifc_Node* take_made_ahead(Prepared_Objects& session, const Step_Entity* record, Ifc_Node* made) {
  // Not made yet as far as the build knows: the checks of a first request apply.
  if (is_under_construction(record->new_id)) return nullptr;
  if (ifc_context().construction_depth >= ifc_max_construction_depth) return nullptr;
  bool same = false;
  {
    Construction_Mark mark(record->new_id);
    same = prepared_each_made_reference(session, record, [](uint32_t id) {
      return ifc_get_or_create(step_store_get(id)) != nullptr && prepared_was_taken(id);
    });
  }
  prepared_settle(session, record->new_id, same);
  if (same) return made;
  Ifc_Node* object = nullptr;
  {
    Construction_Mark mark(record->new_id);
    object = ifc_run_entry(record);
  }
  if (object) prepared_register(session, object);
  return object;
}

}  // namespace

Ifc_Node* ifc_run_entry(const Step_Entity* record) {
  Ifc_Entity_Creator installed = installed_creators[record->type_id];
  return installed ? installed(record) : ifc_dispatch_table[record->type_id](record);
}

bool ifc_type_never_has_object(int32_t type_id) {
  return type_id < 0 || type_id >= ifc_type_count ||
         (installed_creators[type_id] == nullptr && ifc_dispatch_table[type_id] == ifc_create_none);
}

Ifc_Node* ifc_get_or_create(const Step_Entity* record) {
  // A constructor running ahead on a worker asks the objects made before it.
  if (Making_Ahead* making = Making_Ahead::here()) return making->request(record);
  if (!record) return nullptr;
  Ifc_Context& c = ifc_context();
  if (!c.objects) return nullptr;
  if (handed_session)
    if (Ifc_Node* made = prepared_claim(*handed_session, record->new_id))
      return take_made_ahead(*handed_session, record, made);
  if (Ifc_Node* object = find_object(record->new_id)) return object;
  // A record reached again while its own constructor runs (a cycle in a malformed file), or
  // references nested beyond any sane model: the inner request yields null.
  if (is_under_construction(record->new_id)) return nullptr;
  if (c.construction_depth >= ifc_max_construction_depth) return nullptr;
  if (record->type_id < 0 || record->type_id >= ifc_type_count) return nullptr;
  Ifc_Node* object = nullptr;
  {
    Construction_Mark mark(record->new_id);
    object = ifc_run_entry(record);
  }
  if (object) register_object(object);
  return object;
}

void ifc_install_entity_creator(int32_t type_id, Ifc_Entity_Creator creator) {
  if (type_id < 0 || type_id >= ifc_type_count) return;
  installed_creators[type_id] = creator;
}

bool ifc_type_made_ahead(int32_t type_id) {
  return type_id >= 0 && type_id < ifc_type_count && table_made_ahead[size_t(type_id)];
}

void prepared_refuse_second_session() {
  if (handed_session)
    throw std::logic_error("a second made-ahead session while one runs: one build at a time");
}

void prepared_hand_to_factory(Prepared_Objects& session) {
  prepared_refuse_second_session();
  handed_session = &session;
}

void prepared_take_from_factory(const Prepared_Objects& session) {
  if (handed_session == &session) handed_session = nullptr;
}

Prepared_Objects* prepared_session() { return handed_session; }

bool ifc_type_is_property(int32_t type_id) {
  return type_id >= 0 && type_id < ifc_type_count && installed_creators[type_id] == nullptr &&
         ifc_dispatch_table[type_id] == ifc_create_property;
}

Ifc_Entity_Creator ifc_installed_entity_creator(int32_t type_id) {
  if (type_id < 0 || type_id >= ifc_type_count) return nullptr;
  return installed_creators[type_id];
}

Ifc_Node* ifc_attribute_object(const Step_Entity* record, uint32_t i) {
  return ifc_get_or_create(step_param_entity(record, i));
}

Ifc_Node* ifc_object_of_id(int64_t id) {
  if (id < 0 || id >= int64_t(step_store_count())) return nullptr;
  return ifc_get_or_create(step_store_get(uint32_t(id)));
}

Ifc_Node* ifc_create_schema_variant(const Step_Entity* record) {
  bool ifc2x = ifc_context().schema == 1;
  switch (record->type_id) {
    // The geometry kernel installs the profile classes of both schemas over these; without
    // it a profile is a plain node.
    case ifc_type::IfcAsymmetricIShapeProfileDef:
      return ifc_create<Ifc_Node>(record);
    case ifc_type::IfcDistributionControlElement:
      return ifc2x ? ifc_create_with_kind<Ifc_Distribution_Element, 2>(record)
                   : ifc_create_with_kind<Ifc_Distribution_Control_Element_4, 2>(record);
    case ifc_type::IfcIShapeProfileDef:
      return ifc_create<Ifc_Node>(record);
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
    {ifc_type::IfcComplexProperty, ifc_create<Ifc_Complex_Property>},
    {ifc_type::IfcPropertyBoundedValue, ifc_create<Ifc_Property_Bounded_Value>},
    {ifc_type::IfcPropertyEnumeratedValue, ifc_create<Ifc_Property_Enumerated_Value>},
    {ifc_type::IfcPropertyListValue, ifc_create<Ifc_Property_List_Value>},
    {ifc_type::IfcPropertyReferenceValue, ifc_create<Ifc_Property_Reference_Value>},
    {ifc_type::IfcPropertySet, ifc_create<Ifc_Property_Set>},
    {ifc_type::IfcPropertySingleValue, ifc_create<Ifc_Property_Single_Value>},
    {ifc_type::IfcQuantityArea, ifc_create<Ifc_Quantity_Area>},
    {ifc_type::IfcQuantityCount, ifc_create<Ifc_Quantity_Count>},
    {ifc_type::IfcQuantityLength, ifc_create<Ifc_Quantity_Length>},
    {ifc_type::IfcQuantityTime, ifc_create<Ifc_Quantity_Time>},
    {ifc_type::IfcQuantityVolume, ifc_create<Ifc_Quantity_Volume>},
    {ifc_type::IfcQuantityWeight, ifc_create<Ifc_Quantity_Weight>},
};

template <class C>
Ifc_Node* create_empty() {
  return new C();
}
struct Empty_Entry {
  int32_t type;
  Ifc_Node* (*create)();
};
const Empty_Entry empty_entries[] = {
    {ifc_type::IfcPropertySet, create_empty<Ifc_Property_Set>},
    {ifc_type::IfcPropertySingleValue, create_empty<Ifc_Property_Single_Value>},
    {ifc_type::Ost_Groups, create_empty<Ifc_Node>},
    {ifc_type::Ost_Systems, create_empty<Ifc_Node>},
    {ifc_type::Ost_Zones, create_empty<Ifc_Node>},
    {ifc_type::Ost_Layers, create_empty<Ifc_Node>},
};
}  // namespace

Ifc_Node* ifc_create_property(const Step_Entity* record) {
  // Properties are made ahead only when they are read.
  if (Making_Ahead::here() == nullptr && ifc_context().dont_read_properties) return nullptr;
  for (const Property_Entry& e : property_entries)
    if (e.type == record->type_id) return e.create(record);
  return nullptr;
}

Ifc_Node* ifc_create_by_type(int32_t type) {
  for (const Empty_Entry& e : empty_entries)
    if (e.type == type) {
      Ifc_Node* object = e.create();
      object->set_type_id(type);
      return object;
    }
  return nullptr;
}
