// Attributes that element classes keep of their own (shown as element-specific rows).
#include "ifc/ifc_context.h"
#include "ifc/ifc_elements.h"
#include "ifc/ifc_schema.h"
#include "ifc/step_access.h"

namespace {

double current_length_scale() { return ifc_context().units.length_scale; }

// Position of PredefinedType by the record's type.
int predefined_type_position(int32_t type_id) {
  switch (type_id) {
    case ifc_type::IfcDoor:
    case ifc_type::IfcDoorStandardCase:
    case ifc_type::IfcWindow:
    case ifc_type::IfcWindowStandardCase:
      return 10;
    case ifc_type::IfcStairFlight:
      return 12;
    default:
      return 8;
  }
}

Opt_Int read_opt_int(const Step_Entity* record, int i) {
  Opt_Int v;
  if (step_param_present(record, i)) {
    v.set = 1;
    v.value = step_param_int(record, i);
  }
  return v;
}

}  // namespace

Ifc_Element::Ifc_Element(const Step_Entity* record)
    : Ifc_Product(record), tag_(ifc_read_text(record, 7)) {}

Ifc_Building_Element::Ifc_Building_Element(const Step_Entity* record)
    : Ifc_Element(record),
      predefined_type_(
          step_param_enum_or_default(record, predefined_type_position(record->type_id))) {}

Ifc_Door::Ifc_Door(const Step_Entity* record)
    : Ifc_Building_Element(record),
      overall_height(ifc_read_opt_real(record, 8)),
      overall_width(ifc_read_opt_real(record, 9)) {}

double Ifc_Door::get_width() const { return overall_width.value * current_length_scale(); }
double Ifc_Door::get_height() const { return overall_height.value * current_length_scale(); }

Ifc_Window::Ifc_Window(const Step_Entity* record)
    : Ifc_Building_Element(record),
      overall_height(ifc_read_opt_real(record, 8)),
      overall_width(ifc_read_opt_real(record, 9)) {}

double Ifc_Window::get_width() const { return overall_width.value * current_length_scale(); }
double Ifc_Window::get_height() const { return overall_height.value * current_length_scale(); }

Ifc_Stair_Flight::Ifc_Stair_Flight(const Step_Entity* record)
    : Ifc_Building_Element(record),
      number_of_risers(read_opt_int(record, 8)),
      number_of_treads(read_opt_int(record, 9)),
      riser_height(ifc_read_opt_real(record, 10)),
      tread_length(ifc_read_opt_real(record, 11)) {}

Ifc_Reinforcing_Element::Ifc_Reinforcing_Element(const Step_Entity* record)
    : Ifc_Building_Element(record), steel_grade(ifc_read_text(record, 8)) {}

Ifc_Reinforcing_Bar::Ifc_Reinforcing_Bar(const Step_Entity* record)
    : Ifc_Reinforcing_Element(record),
      nominal_diameter(step_param_real(record, 9)),
      cross_section_area(step_param_real(record, 10)),
      bar_length(ifc_read_opt_real(record, 11)),
      bar_role(step_param_enum_or_default(record, 12)) {
  bar_surface.set = 1;
  bar_surface.value = step_param_enum_or_default(record, 13);
}

double Ifc_Reinforcing_Bar::get_length() const { return bar_length.value * current_length_scale(); }

Ifc_Reinforcing_Mesh::Ifc_Reinforcing_Mesh(const Step_Entity* record)
    : Ifc_Reinforcing_Element(record),
      mesh_length(ifc_read_opt_real(record, 9)),
      mesh_width(ifc_read_opt_real(record, 10)),
      longitudinal_bar_nominal_diameter(step_param_real(record, 11)),
      transverse_bar_nominal_diameter(step_param_real(record, 12)),
      longitudinal_bar_cross_section_area(step_param_real(record, 13)),
      transverse_bar_cross_section_area(step_param_real(record, 14)),
      longitudinal_bar_spacing(step_param_real(record, 15)),
      transverse_bar_spacing(step_param_real(record, 16)) {}

double Ifc_Reinforcing_Mesh::get_length() const {
  return mesh_length.value * current_length_scale();
}
double Ifc_Reinforcing_Mesh::get_width() const { return mesh_width.value * current_length_scale(); }

Ifc_Mechanical_Fastener::Ifc_Mechanical_Fastener(const Step_Entity* record)
    : Ifc_Fastener(record),
      nominal_diameter(step_param_real(record, 8)),
      nominal_length(step_param_real(record, 9)) {}

double Ifc_Mechanical_Fastener::get_depth() const {
  return nominal_diameter * current_length_scale();
}
double Ifc_Mechanical_Fastener::get_length() const {
  return nominal_length * current_length_scale();
}

Ifc_Furnishing_Element::Ifc_Furnishing_Element(const Step_Entity* record)
    : Ifc_Element(record), predefined_type(step_param_enum_or_default(record, 8)) {}

Ifc_Distribution_Flow_Element::Ifc_Distribution_Flow_Element(const Step_Entity* record)
    : Ifc_Distribution_Element(record),
      predefined_type(ifc_context().schema >= 2 ? step_param_enum_or_default(record, 8) : -1) {}

Ifc_Distribution_Control_Element_4::Ifc_Distribution_Control_Element_4(const Step_Entity* record)
    : Ifc_Distribution_Element(record), predefined_type(step_param_enum_or_default(record, 8)) {}

Ifc_Electric_Distribution_Point::Ifc_Electric_Distribution_Point(const Step_Entity* record)
    : Ifc_Flow_Controller(record),
      distribution_point_function(step_param_enum(record, 8)),
      user_defined_function(ifc_read_text(record, 9)) {}
