#pragma once
// Element classes: building, distribution, furnishing, reinforcing and other elements.
// Classes that only carry their identity so far; their families fill in attributes.
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"

class Ifc_Element : public Ifc_Product {
 public:
  Ifc_Element() = default;
  // Tag (7).
  explicit Ifc_Element(const Step_Entity* record);
  const char16_t* get_tag() const override { return tag_; }

 private:
  const char16_t* tag_ = nullptr;
};
class Ifc_Building_Element : public Ifc_Element {
 public:
  Ifc_Building_Element() = default;
  // PredefinedType: attribute 10 of doors and windows, 12 of stair flights, else 8.
  explicit Ifc_Building_Element(const Step_Entity* record);
  int32_t predefined_type() const { return predefined_type_; }

 private:
  int32_t predefined_type_ = ifc_enum::NOTDEFINED;
};
IFC_ENTITY_CLASS(Ifc_Distribution_Element, Ifc_Element);
IFC_ENTITY_CLASS(Ifc_Electrical_Element, Ifc_Element);
IFC_ENTITY_CLASS(Ifc_Element_Assembly, Ifc_Element);
IFC_ENTITY_CLASS(Ifc_Element_Component, Ifc_Element);
IFC_ENTITY_CLASS(Ifc_Equipment_Element, Ifc_Element);
class Ifc_Furnishing_Element : public Ifc_Element {
 public:
  Ifc_Furnishing_Element() = default;
  // PredefinedType (8).
  explicit Ifc_Furnishing_Element(const Step_Entity* record);

  int32_t predefined_type = ifc_enum::NOTDEFINED;
};
IFC_ENTITY_CLASS(Ifc_Opening_Element, Ifc_Element);
IFC_ENTITY_CLASS(Ifc_Transport_Element, Ifc_Element);
IFC_ENTITY_CLASS(Ifc_Beam, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Building_Element_Proxy, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Chimney, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Column, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Covering, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Discrete_Accessory, Ifc_Element_Component);
class Ifc_Distribution_Control_Element_4 : public Ifc_Distribution_Element {
 public:
  Ifc_Distribution_Control_Element_4() = default;
  // PredefinedType (8).
  explicit Ifc_Distribution_Control_Element_4(const Step_Entity* record);

  int32_t predefined_type = ifc_enum::NOTDEFINED;
};
class Ifc_Distribution_Flow_Element : public Ifc_Distribution_Element {
 public:
  Ifc_Distribution_Flow_Element() = default;
  // PredefinedType (8), read only from IFC4 and IFC 4.3 files; -1 for IFC2X3.
  explicit Ifc_Distribution_Flow_Element(const Step_Entity* record);

  int32_t predefined_type = -1;
};
// Door and window: OverallHeight (8) and OverallWidth (9); the width and height queries answer
// them in metres.
class Ifc_Door : public Ifc_Building_Element {
 public:
  Ifc_Door() = default;
  explicit Ifc_Door(const Step_Entity* record);
  double get_width() const override;
  double get_height() const override;

  Opt_Double overall_height;
  Opt_Double overall_width;
};
IFC_ENTITY_CLASS(Ifc_Fastener, Ifc_Element_Component);
IFC_ENTITY_CLASS(Ifc_Footing, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Furniture, Ifc_Furnishing_Element);
IFC_ENTITY_CLASS(Ifc_Member, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Opening_Standard_Case, Ifc_Opening_Element);
IFC_ENTITY_CLASS(Ifc_Pile, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Plate, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Railing, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Ramp, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Ramp_Flight, Ifc_Building_Element);
class Ifc_Reinforcing_Element : public Ifc_Building_Element {
 public:
  Ifc_Reinforcing_Element() = default;
  // SteelGrade (8).
  explicit Ifc_Reinforcing_Element(const Step_Entity* record);

  const char16_t* steel_grade = nullptr;
};
IFC_ENTITY_CLASS(Ifc_Roof, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Shading_Device, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Slab, Ifc_Building_Element);
IFC_ENTITY_CLASS(Ifc_Stair, Ifc_Building_Element);
class Ifc_Stair_Flight : public Ifc_Building_Element {
 public:
  Ifc_Stair_Flight() = default;
  // NumberOfRiser (8), NumberOfTreads (9), RiserHeight (10), TreadLength (11).
  explicit Ifc_Stair_Flight(const Step_Entity* record);

  Opt_Int number_of_risers;
  Opt_Int number_of_treads;
  Opt_Double riser_height;
  Opt_Double tread_length;
};
IFC_ENTITY_CLASS(Ifc_System_Furniture_Element, Ifc_Furnishing_Element);
IFC_ENTITY_CLASS(Ifc_Wall, Ifc_Building_Element);
class Ifc_Window : public Ifc_Building_Element {
 public:
  Ifc_Window() = default;
  explicit Ifc_Window(const Step_Entity* record);
  double get_width() const override;
  double get_height() const override;

  Opt_Double overall_height;
  Opt_Double overall_width;
};
IFC_ENTITY_CLASS(Ifc_Actuator, Ifc_Distribution_Control_Element_4);
IFC_ENTITY_CLASS(Ifc_Alarm, Ifc_Distribution_Control_Element_4);
IFC_ENTITY_CLASS(Ifc_Beam_Standard_Case, Ifc_Beam);
IFC_ENTITY_CLASS(Ifc_Column_Standard_Case, Ifc_Column);
IFC_ENTITY_CLASS(Ifc_Controller, Ifc_Distribution_Control_Element_4);
IFC_ENTITY_CLASS(Ifc_Door_Standard_Case, Ifc_Door);
IFC_ENTITY_CLASS(Ifc_Electric_Flow_Storage_Device, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Energy_Conversion_Device, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Flow_Controller, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Flow_Fitting, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Flow_Instrument, Ifc_Distribution_Control_Element_4);
IFC_ENTITY_CLASS(Ifc_Flow_Moving_Device, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Flow_Segment, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Flow_Terminal, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Flow_Treatment_Device, Ifc_Distribution_Flow_Element);
class Ifc_Mechanical_Fastener : public Ifc_Fastener {
 public:
  Ifc_Mechanical_Fastener() = default;
  // NominalDiameter (8) and NominalLength (9): the depth and length queries in metres.
  explicit Ifc_Mechanical_Fastener(const Step_Entity* record);
  double get_depth() const override;
  double get_length() const override;

  double nominal_diameter = 0.0;
  double nominal_length = 0.0;
};
IFC_ENTITY_CLASS(Ifc_Member_Standard_Case, Ifc_Member);
IFC_ENTITY_CLASS(Ifc_Plate_Standard_Case, Ifc_Plate);
IFC_ENTITY_CLASS(Ifc_Protective_Device_Tripping_Unit, Ifc_Distribution_Control_Element_4);
class Ifc_Reinforcing_Bar : public Ifc_Reinforcing_Element {
 public:
  Ifc_Reinforcing_Bar() = default;
  // NominalDiameter (9), CrossSectionArea (10), BarLength (11), BarRole or PredefinedType (12),
  // BarSurface (13).
  explicit Ifc_Reinforcing_Bar(const Step_Entity* record);
  double get_length() const override;

  double nominal_diameter = 0.0;
  double cross_section_area = 0.0;
  Opt_Double bar_length;
  int32_t bar_role = ifc_enum::NOTDEFINED;
  Opt_Int bar_surface;
};
class Ifc_Reinforcing_Mesh : public Ifc_Reinforcing_Element {
 public:
  Ifc_Reinforcing_Mesh() = default;
  // MeshLength (9), MeshWidth (10) and the bar diameters, areas and spacings (11 to 16).
  explicit Ifc_Reinforcing_Mesh(const Step_Entity* record);
  double get_length() const override;
  double get_width() const override;

  Opt_Double mesh_length;
  Opt_Double mesh_width;
  double longitudinal_bar_nominal_diameter = 0.0;
  double transverse_bar_nominal_diameter = 0.0;
  double longitudinal_bar_cross_section_area = 0.0;
  double transverse_bar_cross_section_area = 0.0;
  double longitudinal_bar_spacing = 0.0;
  double transverse_bar_spacing = 0.0;
};
IFC_ENTITY_CLASS(Ifc_Sensor, Ifc_Distribution_Control_Element_4);
IFC_ENTITY_CLASS(Ifc_Slab_Elemented_Case, Ifc_Slab);
IFC_ENTITY_CLASS(Ifc_Slab_Standard_Case, Ifc_Slab);
IFC_ENTITY_CLASS(Ifc_Tank, Ifc_Distribution_Flow_Element);
IFC_ENTITY_CLASS(Ifc_Tendon, Ifc_Reinforcing_Element);
IFC_ENTITY_CLASS(Ifc_Tendon_Anchor, Ifc_Reinforcing_Element);
IFC_ENTITY_CLASS(Ifc_Unitary_Control_Element, Ifc_Distribution_Control_Element_4);
IFC_ENTITY_CLASS(Ifc_Wall_Elemented_Case, Ifc_Wall);
IFC_ENTITY_CLASS(Ifc_Wall_Standard_Case, Ifc_Wall);
IFC_ENTITY_CLASS(Ifc_Window_Standard_Case, Ifc_Window);
IFC_ENTITY_CLASS(Ifc_Air_Terminal, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Air_Terminal_Box, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Air_To_Air_Heat_Recovery, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Audio_Visual_Appliance, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Boiler, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Burner, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Cable_Carrier_Fitting, Ifc_Flow_Fitting);
IFC_ENTITY_CLASS(Ifc_Cable_Carrier_Segment, Ifc_Flow_Segment);
IFC_ENTITY_CLASS(Ifc_Cable_Fitting, Ifc_Flow_Fitting);
IFC_ENTITY_CLASS(Ifc_Cable_Segment, Ifc_Flow_Segment);
IFC_ENTITY_CLASS(Ifc_Chiller, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Coil, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Communications_Appliance, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Compressor, Ifc_Flow_Moving_Device);
IFC_ENTITY_CLASS(Ifc_Condenser, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Cooled_Beam, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Cooling_Tower, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Damper, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Duct_Fitting, Ifc_Flow_Fitting);
IFC_ENTITY_CLASS(Ifc_Duct_Segment, Ifc_Flow_Segment);
IFC_ENTITY_CLASS(Ifc_Duct_Silencer, Ifc_Flow_Treatment_Device);
IFC_ENTITY_CLASS(Ifc_Electric_Appliance, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Electric_Distribution_Board, Ifc_Flow_Controller);
class Ifc_Electric_Distribution_Point : public Ifc_Flow_Controller {
 public:
  Ifc_Electric_Distribution_Point() = default;
  // DistributionPointFunction (8), UserDefinedFunction (9).
  explicit Ifc_Electric_Distribution_Point(const Step_Entity* record);

  int32_t distribution_point_function = -1;
  const char16_t* user_defined_function = nullptr;
};
IFC_ENTITY_CLASS(Ifc_Electric_Generator, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Electric_Motor, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Electric_Time_Control, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Engine, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Evaporative_Cooler, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Evaporator, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Fan, Ifc_Flow_Moving_Device);
IFC_ENTITY_CLASS(Ifc_Filter, Ifc_Flow_Treatment_Device);
IFC_ENTITY_CLASS(Ifc_Fire_Suppression_Terminal, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Flow_Meter, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Heat_Exchanger, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Humidifier, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Interceptor, Ifc_Flow_Treatment_Device);
IFC_ENTITY_CLASS(Ifc_Junction_Box, Ifc_Flow_Fitting);
IFC_ENTITY_CLASS(Ifc_Lamp, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Light_Fixture, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Medical_Device, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Motor_Connection, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Outlet, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Pipe_Fitting, Ifc_Flow_Fitting);
IFC_ENTITY_CLASS(Ifc_Pipe_Segment, Ifc_Flow_Segment);
IFC_ENTITY_CLASS(Ifc_Protective_Device, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Pump, Ifc_Flow_Moving_Device);
IFC_ENTITY_CLASS(Ifc_Sanitary_Terminal, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Solar_Device, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Space_Heater, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Stack_Terminal, Ifc_Flow_Terminal);
IFC_ENTITY_CLASS(Ifc_Switching_Device, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Transformer, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Tube_Bundle, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Unitary_Equipment, Ifc_Energy_Conversion_Device);
IFC_ENTITY_CLASS(Ifc_Valve, Ifc_Flow_Controller);
IFC_ENTITY_CLASS(Ifc_Waste_Terminal, Ifc_Flow_Terminal);
// Members and connections of a structural analysis model: products whose shapes are topological
// (a face, an edge or a vertex in a topology representation).
IFC_ENTITY_CLASS(Ifc_Structural_Item, Ifc_Product);
IFC_ENTITY_CLASS(Ifc_Structural_Member, Ifc_Structural_Item);
IFC_ENTITY_CLASS(Ifc_Structural_Connection, Ifc_Structural_Item);
// A boundary or division that is no physical object (a virtual space boundary, a cell's face).
IFC_ENTITY_CLASS(Ifc_Virtual_Element, Ifc_Element);
