// Spatial structure, addresses, zones and systems, grid axes and product representations.
#include "ifc/ifc_spatial.h"

#include <string>

#include "foundation/text_util.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"

namespace {

void append_number(std::u16string& out, int32_t value) {
  // The decimal text holds only digits and a minus sign, so widening each char by itself gives
  // valid UTF-16.
  for (char c : std::to_string(value)) out.push_back(char16_t(c));
}

// Position of RepresentationIdentifier in an IfcRepresentation record.
constexpr int representation_identifier = 1;

bool is_axis_representation(const Ifc_Node* representation) {
  // Goes back to the stored record by the object's id and reads the identifier there, so the
  // record must still be in the step store when this runs.
  const Step_Entity* record = step_store_get(representation->id());
  const char16_t* identifier = step_param_text(record, representation_identifier);
  // A missing identifier is not "Axis" (a null text sorts before every text).
  return identifier && wcsicmp_null(identifier, u"Axis") == 0;
}

}  // namespace

// Writes the parts as whole numbers without padding: (52, 30, 15) becomes 52°30'15". A list of
// fewer than three parts gives an empty text, and a fourth part is added only when the list has
// exactly four.
std::u16string ifc_angle_list_text(const Step_Entity* record, int i) {
  std::u16string text;
  const uint32_t n = step_param_list_size(record, i);
  if (n < 3) return text;
  append_number(text, step_value_int(*step_param_list_item(record, i, 0)));
  text.push_back(u'\u00B0');
  append_number(text, step_value_int(*step_param_list_item(record, i, 1)));
  text.push_back(u'\'');
  append_number(text, step_value_int(*step_param_list_item(record, i, 2)));
  text.push_back(u'"');
  if (n == 4) append_number(text, step_value_int(*step_param_list_item(record, i, 3)));
  return text;
}

const char16_t* ifc_read_joined_lines(const Step_Entity* record, int i) {
  const uint32_t n = step_param_list_size(record, i);
  // An empty or absent list gives null, not an empty text.
  if (n == 0) return nullptr;
  std::u16string text;
  for (uint32_t j = 0; j < n; ++j) {
    // The separator goes in before the line is looked up, so a line without text still keeps its
    // place: "A", nothing, "B" gives A, an empty line, then B.
    if (j > 0) text.push_back(u'\n');
    if (const char16_t* line = step_param_list_text(record, i, int(j))) text += line;
  }
  // The joined text is local to this call; interning gives the caller a pointer that outlives it.
  return ifc_intern(text.c_str());
}

Ifc_Address::Ifc_Address(const Step_Entity* record)
    : Ifc_Node(record),
      description(ifc_read_text(record, 1)),
      user_defined_purpose(ifc_read_text(record, 2)) {
  // An enum value alone cannot tell an absent purpose from a given one, so set is raised only when
  // the attribute is present.
  if (step_param_present(record, 0)) {
    purpose.set = 1;
    purpose.value = step_param_enum(record, 0);
  }
}

// Attributes 0 to 2 belong to the address base and are read there; the postal ones follow from 3.
Ifc_Postal_Address::Ifc_Postal_Address(const Step_Entity* record)
    : Ifc_Address(record),
      internal_location(ifc_read_text(record, 3)),
      address_lines(ifc_read_joined_lines(record, 4)),
      postal_box(ifc_read_text(record, 5)),
      town(ifc_read_text(record, 6)),
      region(ifc_read_text(record, 7)),
      postal_code(ifc_read_text(record, 8)),
      country(ifc_read_text(record, 9)) {}

Ifc_Grid_Axis::Ifc_Grid_Axis(const Step_Entity* record)
    : Ifc_Node(record),
      axis_tag_(ifc_read_text(record, 0)),
      axis_curve_(ifc_attribute_object(record, 1)),
      same_sense_(step_param_bool(record, 2)) {}

void Ifc_Grid_Axis::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis_curve_) axis_curve_->move_to_model(target, source);
}

Ifc_Product_Representation::Ifc_Product_Representation(const Step_Entity* record)
    : Ifc_Node(record), name_(ifc_read_text(record, 0)), description_(ifc_read_text(record, 1)) {
  const uint32_t n = step_param_list_size(record, 2);
  for (uint32_t j = 0; j < n; ++j) {
    // The cast drops references that give no object or an object of another class, so the list
    // holds no nulls and the loops below need no check.
    auto* representation =
        dynamic_cast<Ifc_Representation*>(ifc_object_of_id(step_param_list_ref(record, 2, int(j))));
    // Axis representations are left out here, once, so they take no part in assigning products, in
    // measuring or in moving to another model.
    if (representation && !is_axis_representation(representation))
      representations_.add(representation);
  }
}

// Stops at the first representation that accepts the product; later ones are not asked.
bool Ifc_Product_Representation::assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) {
  for (Ifc_Representation* r : representations_)
    if (r->assign_product(product, map)) return true;
  return false;
}

// The first kept representation answers for the whole product, here and in the length and height
// below. With "Axis" listed first and "Body" second, index 0 is the body. A product with no kept
// representation measures 0.
double Ifc_Product_Representation::get_depth() const {
  return representations_.count() ? representations_[0]->get_depth() : 0.0;
}

double Ifc_Product_Representation::get_length() const {
  return representations_.count() ? representations_[0]->get_length() : 0.0;
}

double Ifc_Product_Representation::get_height() const {
  return representations_.count() ? representations_[0]->get_height() : 0.0;
}

void Ifc_Product_Representation::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Representation* r : representations_) r->move_to_model(target, source);
}

Ifc_Proxy::Ifc_Proxy(const Step_Entity* record)
    : Ifc_Product(record), proxy_type_(ifc_read_enum(record, 7)), tag_(ifc_read_text(record, 8)) {}

// The long name of a zone is attribute 5, after the five that Ifc_Object's entity and IfcGroup
// define.
Ifc_Zone::Ifc_Zone(const Step_Entity* record) : Ifc_Object(record) { append_name(record, 5); }

Ifc_Distribution_System::Ifc_Distribution_System(const Step_Entity* record) : Ifc_Object(record) {
  append_name(record, 5);
}

Ifc_Building_System::Ifc_Building_System(const Step_Entity* record) : Ifc_Object(record) {
  // IfcBuildingSystem has its predefined type at 5, so its long name is one place further on than
  // in the zone and the distribution system.
  append_name(record, 6);
}

Ifc_Spatial_Element::Ifc_Spatial_Element(const Step_Entity* record)
    : Ifc_Product(record), long_name_(ifc_read_text(record, 7)) {}

Ifc_Site::Ifc_Site(const Step_Entity* record)
    : Ifc_Spatial_Structure_Element(record),
      ref_latitude(ifc_intern(ifc_angle_list_text(record, 9).c_str())),
      ref_longitude(ifc_intern(ifc_angle_list_text(record, 10).c_str())),
      ref_elevation(ifc_read_opt_real(record, 11)),
      land_title_number(ifc_read_text(record, 12)),
      site_address(dynamic_cast<Ifc_Address*>(ifc_attribute_object(record, 13))) {}

// Hands the identity and site data of one site over to this one. Everything is copied first and
// then cleared in the source, so the two must be different objects: a site passed to itself would
// lose its name, global id and address.
void Ifc_Site::take_site_attributes(Ifc_Site& from) {
  set_name(from.name());
  set_description(from.description());
  set_global_id(from.global_id());
  set_file_id(from.file_id());
  ref_latitude = from.ref_latitude;
  ref_longitude = from.ref_longitude;
  ref_elevation = from.ref_elevation;
  land_title_number = from.land_title_number;
  site_address = from.site_address;
  // Emptying the source leaves the texts and the address with one holder. Its file id is not
  // cleared.
  from.set_name(nullptr);
  from.set_description(nullptr);
  from.set_global_id(nullptr);
  from.ref_latitude = nullptr;
  from.ref_longitude = nullptr;
  from.ref_elevation = Opt_Double{};
  from.land_title_number = nullptr;
  from.site_address = nullptr;
}

Ifc_Building::Ifc_Building(const Step_Entity* record)
    : Ifc_Spatial_Structure_Element(record),
      elevation_of_ref_height(ifc_read_opt_real(record, 9)),
      elevation_of_terrain(ifc_read_opt_real(record, 10)),
      building_address(dynamic_cast<Ifc_Address*>(ifc_attribute_object(record, 11))) {}

Ifc_Building_Storey::Ifc_Building_Storey(const Step_Entity* record)
    : Ifc_Spatial_Structure_Element(record), elevation(ifc_read_opt_real(record, 9)) {}

Ifc_Space::Ifc_Space(const Step_Entity* record)
    : Ifc_Spatial_Structure_Element(record),
      space_type(step_param_enum(record, 9)),
      elevation_with_flooring(ifc_read_opt_real(record, 10)) {}

Ifc_Facility::Ifc_Facility(const Step_Entity* record)
    : Ifc_Spatial_Structure_Element(record), predefined_type(step_param_enum(record, 9)) {}

Ifc_Facility_Part::Ifc_Facility_Part(const Step_Entity* record)
    : Ifc_Spatial_Structure_Element(record) {
  // The type decides the order of the last two attributes, so it must be tested before either is
  // read.
  if (record && record->type_id == ifc_type::IfcFacilityPart) {
    // Only the pre-release schemas made IfcFacilityPart itself: a typed PredefinedType (9),
    // whose literal the reader does not keep, then UsageType (10).
    usage_type = step_param_enum(record, 10);
    return;
  }
  // Every other part type has the usage at 9 and its own predefined type at 10.
  usage_type = step_param_enum(record, 9);
  predefined_type = step_param_enum(record, 10);
}
