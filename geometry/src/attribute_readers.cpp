// generated from geometry/gen/attribute_readers.tsv by geometry/gen/gen_attribute_readers.py, do not edit
#include "geometry/profiles_parameterized.h"
#include "ifc/step_access.h"

Ifc_Rectangle_Profile_Def::Ifc_Rectangle_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      x_dim_(step_param_abs_real(record, 3)),
      y_dim_(step_param_abs_real(record, 4)) {}

Ifc_Rounded_Rectangle_Profile_Def::Ifc_Rounded_Rectangle_Profile_Def(const Step_Entity* record)
    : Ifc_Rectangle_Profile_Def(record),
      rounding_radius_(step_param_abs_real(record, 5)) {}

Ifc_Rectangle_Hollow_Profile_Def::Ifc_Rectangle_Hollow_Profile_Def(const Step_Entity* record)
    : Ifc_Rectangle_Profile_Def(record),
      wall_thickness_(step_param_abs_real(record, 5)),
      inner_fillet_radius_(step_param_abs_real(record, 6)),
      outer_fillet_radius_(step_param_abs_real(record, 7)) {}

Ifc_Trapezium_Profile_Def::Ifc_Trapezium_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      bottom_x_dim_(step_param_abs_real(record, 3)),
      top_x_dim_(step_param_abs_real(record, 4)),
      y_dim_(step_param_abs_real(record, 5)),
      top_x_offset_(step_param_real(record, 6)) {}

Ifc_Circle_Profile_Def::Ifc_Circle_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      radius_(step_param_abs_real(record, 3)) {}

Ifc_Circle_Hollow_Profile_Def::Ifc_Circle_Hollow_Profile_Def(const Step_Entity* record)
    : Ifc_Circle_Profile_Def(record),
      wall_thickness_(step_param_abs_real(record, 4)) {}

Ifc_Ellipse_Profile_Def::Ifc_Ellipse_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      semi_axis1_(step_param_abs_real(record, 3)),
      semi_axis2_(step_param_abs_real(record, 4)) {}

Ifc_IShape_Profile_Def_3::Ifc_IShape_Profile_Def_3(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      overall_width_(step_param_abs_real(record, 3)),
      overall_depth_(step_param_abs_real(record, 4)),
      web_thickness_(step_param_abs_real(record, 5)),
      flange_thickness_(step_param_abs_real(record, 6)),
      fillet_radius_(step_param_abs_real(record, 7)) {}

Ifc_Asymmetric_IShape_Profile_Def_3::Ifc_Asymmetric_IShape_Profile_Def_3(const Step_Entity* record)
    : Ifc_IShape_Profile_Def_3(record),
      top_flange_width_(step_param_abs_real(record, 8)),
      top_flange_thickness_(step_param_abs_real(record, 9)) {}

Ifc_IShape_Profile_Def_4::Ifc_IShape_Profile_Def_4(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      overall_width_(step_param_abs_real(record, 3)),
      overall_depth_(step_param_abs_real(record, 4)),
      web_thickness_(step_param_abs_real(record, 5)),
      flange_thickness_(step_param_abs_real(record, 6)),
      fillet_radius_(step_param_abs_real(record, 7)),
      flange_edge_radius_(step_param_abs_real(record, 8)) {}

Ifc_Asymmetric_IShape_Profile_Def_4::Ifc_Asymmetric_IShape_Profile_Def_4(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      bottom_flange_width_(step_param_real(record, 3)),
      overall_depth_(step_param_real(record, 4)),
      web_thickness_(step_param_real(record, 5)),
      bottom_flange_thickness_(step_param_real(record, 6)),
      top_flange_width_(step_param_real(record, 8)),
      top_flange_thickness_(step_param_real(record, 9)) {}

Ifc_UShape_Profile_Def::Ifc_UShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      depth_(step_param_abs_real(record, 3)),
      flange_width_(step_param_abs_real(record, 4)),
      web_thickness_(step_param_abs_real(record, 5)),
      flange_thickness_(step_param_abs_real(record, 6)) {}

Ifc_CShape_Profile_Def::Ifc_CShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      depth_(step_param_abs_real(record, 3)),
      width_(step_param_abs_real(record, 4)),
      wall_thickness_(step_param_abs_real(record, 5)),
      girth_(step_param_abs_real(record, 6)) {}

Ifc_ZShape_Profile_Def::Ifc_ZShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      depth_(step_param_abs_real(record, 3)),
      flange_width_(step_param_abs_real(record, 4)),
      web_thickness_(step_param_abs_real(record, 5)),
      flange_thickness_(step_param_abs_real(record, 6)) {}

Ifc_TShape_Profile_Def::Ifc_TShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      depth_(step_param_abs_real(record, 3)),
      flange_width_(step_param_abs_real(record, 4)),
      web_thickness_(step_param_abs_real(record, 5)),
      flange_thickness_(step_param_abs_real(record, 6)) {}

Ifc_Crane_Rail_FShape_Profile_Def::Ifc_Crane_Rail_FShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      overall_height_(step_param_abs_real(record, 3)),
      head_width_(step_param_abs_real(record, 4)),
      head_depth2_(step_param_abs_real(record, 6)),
      web_thickness_(step_param_abs_real(record, 8)),
      base_depth2_(step_param_abs_real(record, 10)) {}

Ifc_Crane_Rail_AShape_Profile_Def::Ifc_Crane_Rail_AShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      overall_height_(step_param_abs_real(record, 3)),
      base_width2_(step_param_abs_real(record, 4)),
      head_width_(step_param_abs_real(record, 6)),
      head_depth2_(step_param_abs_real(record, 7)),
      web_thickness_(step_param_abs_real(record, 9)),
      base_depth1_(step_param_abs_real(record, 11)) {}
