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

class Ifc_Window : public Ifc_Building_Element {
 public:
  Ifc_Window() = default;
  explicit Ifc_Window(const Step_Entity* record);
  double get_width() const override;
  double get_height() const override;

  Opt_Double overall_height;
  Opt_Double overall_width;
};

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

class Ifc_Reinforcing_Element : public Ifc_Building_Element {
 public:
  Ifc_Reinforcing_Element() = default;
  // SteelGrade (8).
  explicit Ifc_Reinforcing_Element(const Step_Entity* record);

  const char16_t* steel_grade = nullptr;
};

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

class Ifc_Furnishing_Element : public Ifc_Element {
 public:
  Ifc_Furnishing_Element() = default;
  // PredefinedType (8).
  explicit Ifc_Furnishing_Element(const Step_Entity* record);

  int32_t predefined_type = ifc_enum::NOTDEFINED;
};

class Ifc_Distribution_Flow_Element : public Ifc_Distribution_Element {
 public:
  Ifc_Distribution_Flow_Element() = default;
  // PredefinedType (8), read only from IFC4 files; -1 for IFC2X3.
  explicit Ifc_Distribution_Flow_Element(const Step_Entity* record);

  int32_t predefined_type = -1;
};

class Ifc_Distribution_Control_Element_4 : public Ifc_Distribution_Element {
 public:
  Ifc_Distribution_Control_Element_4() = default;
  // PredefinedType (8).
  explicit Ifc_Distribution_Control_Element_4(const Step_Entity* record);

  int32_t predefined_type = ifc_enum::NOTDEFINED;
};

class Ifc_Electric_Distribution_Point : public Ifc_Flow_Controller {
 public:
  Ifc_Electric_Distribution_Point() = default;
  // DistributionPointFunction (8), UserDefinedFunction (9).
  explicit Ifc_Electric_Distribution_Point(const Step_Entity* record);

  int32_t distribution_point_function = -1;
  const char16_t* user_defined_function = nullptr;
};
