// Unit assignment -> project scales and codes; millimetre and metre models measure the same.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/shell_services.h"
#include "ifc/grp_tree_node.h"
#include "ifc/ifc_units.h"
#include "model_fixture.h"

namespace {

using model_fixture::Model;
using model_fixture::Temp_Step_File;

struct Expect_Kind {
  double scale;
  int32_t code;
};

struct Unit_Case {
  const char* what;
  std::string units;  // unit records #10.. and the list of the assignment
  std::string list;   // "" for a project without a unit assignment
  Expect_Kind length{1.0, 0};
  Expect_Kind area{1.0, 0};
  Expect_Kind volume{1.0, 0};
  Expect_Kind mass{1.0, 0};
  uint8_t degrees = 1;
  bool force_mm = false;
};

std::string project_with(const Unit_Case& c) {
  std::string data = c.units;
  if (c.list.empty()) {
    data += "#1=IFCPROJECT('0a',$,'P',$,$,$,$,$,$);\n";
  } else {
    data += "#2=IFCUNITASSIGNMENT((" + c.list + "));\n";
    data += "#1=IFCPROJECT('0a',$,'P',$,$,$,$,$,#2);\n";
  }
  return data;
}

void expect_kind(const char* kind, double scale, int32_t code, const Expect_Kind& e) {
  EXPECT_NEAR(scale, e.scale, std::fabs(e.scale) * 1e-12) << kind;
  EXPECT_EQ(code, e.code) << kind;
}

const std::string metre = "#10=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n";
const std::string radian = "#19=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n";

std::vector<Unit_Case> unit_cases() {
  std::vector<Unit_Case> cases;
  auto add = [&cases](Unit_Case c) { cases.push_back(std::move(c)); };
  add({.what = "no unit assignment", .units = "", .list = ""});
  add({.what = "metre", .units = metre, .list = "#10", .length = {1.0, 2}});
  add({.what = "millimetre",
       .units = "#10=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n",
       .list = "#10",
       .length = {0.001, 4}});
  add({.what = "decimetre",
       .units = "#10=IFCSIUNIT(*,.LENGTHUNIT.,.DECI.,.METRE.);\n",
       .list = "#10",
       .length = {0.1, 17}});
  add({.what = "attometre",
       .units = "#10=IFCSIUNIT(*,.LENGTHUNIT.,.ATTO.,.METRE.);\n",
       .list = "#10",
       .length = {1e-18, 0}});
  // Areas and volumes scale by the square and the cube of the prefix.
  add({.what = "square and cubic millimetre",
       .units = "#11=IFCSIUNIT(*,.AREAUNIT.,.MILLI.,.SQUARE_METRE.);\n"
                "#12=IFCSIUNIT(*,.VOLUMEUNIT.,.MILLI.,.CUBIC_METRE.);\n",
       .list = "#11,#12",
       .area = {1e-6, 8},
       .volume = {1e-9, 12}});
  add({.what = "square and cubic centimetre",
       .units = "#11=IFCSIUNIT(*,.AREAUNIT.,.CENTI.,.SQUARE_METRE.);\n"
                "#12=IFCSIUNIT(*,.VOLUMEUNIT.,.CENTI.,.CUBIC_METRE.);\n",
       .list = "#11,#12",
       .area = {1e-4, 7},
       .volume = {1e-6, 11}});
  add({.what = "square and cubic metre",
       .units = "#11=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                "#12=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);\n",
       .list = "#11,#12",
       .area = {1.0, 6},
       .volume = {1.0, 10}});
  add({.what = "kilogram",
       .units = "#13=IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.);\n",
       .list = "#13",
       .mass = {1000.0, 14}});
  add({.what = "tonne",
       .units = "#13=IFCSIUNIT(*,.MASSUNIT.,.MEGA.,.GRAM.);\n",
       .list = "#13",
       .mass = {1e6, 13}});
  add({.what = "foot in metres",
       .units = metre + "#20=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.3048),#10);\n"
                        "#21=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'FOOT',#20);\n",
       .list = "#21",
       .length = {0.3048, 21}});
  add({.what = "foot in millimetres, name in lower case",
       .units = "#10=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n"
                "#20=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(304.8),#10);\n"
                "#21=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'foot',#20);\n",
       .list = "#21",
       .length = {0.3048, 21}});
  add({.what = "inch",
       .units = metre + "#20=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.0254),#10);\n"
                        "#21=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'INCH',#20);\n",
       .list = "#21",
       .length = {0.0254, 27}});
  add({.what = "square and cubic foot",
       .units = "#11=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                "#12=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);\n"
                "#20=IFCMEASUREWITHUNIT(IFCAREAMEASURE(0.09290304),#11);\n"
                "#21=IFCCONVERSIONBASEDUNIT(*,.AREAUNIT.,'SQUARE FOOT',#20);\n"
                "#22=IFCMEASUREWITHUNIT(IFCVOLUMEMEASURE(0.028316846592),#12);\n"
                "#23=IFCCONVERSIONBASEDUNIT(*,.VOLUMEUNIT.,'CUBIC_FOOT',#22);\n",
       .list = "#21,#23",
       .area = {0.09290304, 22},
       .volume = {0.028316846592, 23}});
  add({.what = "pound",
       .units = "#13=IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.);\n"
                "#20=IFCMEASUREWITHUNIT(IFCMASSMEASURE(0.45359237),#13);\n"
                "#21=IFCCONVERSIONBASEDUNIT(*,.MASSUNIT.,'POUND',#20);\n",
       .list = "#21",
       .mass = {453.59237, 24}});
  add({.what = "unknown conversion name: scale without label",
       .units = metre + "#20=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(201.168),#10);\n"
                        "#21=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'FURLONG',#20);\n",
       .list = "#21",
       .length = {201.168, 0}});
  add({.what = "factor in another conversion-based unit is not converted",
       .units = metre + "#20=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.3048),#10);\n"
                        "#21=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'FOOT',#20);\n"
                        "#22=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(3.),#21);\n"
                        "#23=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'YARD',#22);\n",
       .list = "#23",
       .length = {-1.0, 0}});
  add({.what = "factor of the wrong unit type is not converted",
       .units = "#11=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n"
                "#20=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.3048),#11);\n"
                "#21=IFCCONVERSIONBASEDUNIT(*,.LENGTHUNIT.,'FOOT',#20);\n",
       .list = "#21",
       .length = {-1.0, 0}});
  add({.what = "two length units: the later decides",
       .units = metre + "#11=IFCSIUNIT(*,.LENGTHUNIT.,.CENTI.,.METRE.);\n",
       .list = "#10,#11",
       .length = {0.01, 3}});
  add({.what = "plane angle in radians", .units = radian, .list = "#19", .degrees = 0});
  add({.what = "plane angle in degrees",
       .units = radian + "#20=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.0174532925199433),#19);\n"
                         "#21=IFCCONVERSIONBASEDUNIT(*,.PLANEANGLEUNIT.,'DEGREE',#20);\n",
       .list = "#21",
       .degrees = 1});
  // Exporters name the degree freely; its factor tells what it is.
  add({.what = "plane angle named otherwise, one degree in radians",
       .units = radian + "#20=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.0174533),#19);\n"
                         "#21=IFCCONVERSIONBASEDUNIT(*,.PLANEANGLEUNIT.,'Degrees',#20);\n",
       .list = "#21",
       .degrees = 1});
  add({.what = "plane angle in grads",
       .units = radian + "#20=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.015707963),#19);\n"
                         "#21=IFCCONVERSIONBASEDUNIT(*,.PLANEANGLEUNIT.,'GRAD',#20);\n",
       .list = "#21",
       .degrees = 0});
  add({.what = "unsupported and missing entries change nothing",
       .units = "#14=IFCDERIVEDUNIT((),.USERDEFINED.,'x');\n"
                "#15=IFCMONETARYUNIT(.EUR.);\n",
       .list = "#14,#15,#99"});
  add({.what = "-force_mm on a metre file",
       .units = metre,
       .list = "#10",
       .length = {0.001, 4},
       .force_mm = true});
  add({.what = "-force_mm without a length unit",
       .units = "#11=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);\n",
       .list = "#11",
       .area = {1.0, 6},
       .force_mm = true});
  return cases;
}

TEST(IfcUnits, UnitAssignmentGivesScalesAndCodes) {
  for (const Unit_Case& c : unit_cases()) {
    SCOPED_TRACE(c.what);
    if (c.force_mm)
      set_command_line({"corvane-view", "-force_mm"});
    else
      reset_shell_services();
    Temp_Step_File file("IFC2X3", project_with(c));
    Model model(file.path());
    ASSERT_TRUE(model.loaded());
    auto* project = model.get<Ifc_Project>(1);
    ASSERT_NE(project, nullptr);
    expect_kind("length", project->length_scale, project->length_code, c.length);
    expect_kind("area", project->area_scale, project->area_code, c.area);
    expect_kind("volume", project->volume_scale, project->volume_code, c.volume);
    expect_kind("mass", project->mass_scale, project->mass_code, c.mass);
    EXPECT_EQ(ifc_context().plane_angle_degrees, c.degrees);
  }
  reset_shell_services();
}

TEST(IfcUnits, SiUnitLabelsAndScales) {
  struct Case {
    const char* prefix;
    const char* name;
    const char* label;  // null: no label
    double scale;
  };
  const Case cases[] = {
      {"$", ".METRE.", "m", 1.0},
      {".KILO.", ".METRE.", "km", 1e3},
      {".CENTI.", ".METRE.", "cm", 1e-2},
      {".MILLI.", ".METRE.", "mm", 1e-3},
      {".MEGA.", ".METRE.", nullptr, 1e6},
      {".DECI.", ".METRE.", nullptr, 0.1},
      {".MILLI.", ".SQUARE_METRE.", "mm2", 1e-6},
      {".KILO.", ".SQUARE_METRE.", "km2", 1e6},
      {".MILLI.", ".CUBIC_METRE.", "mm3", 1e-9},
      {"$", ".CUBIC_METRE.", "m3", 1.0},
      {".KILO.", ".GRAM.", "kg", 1e3},
      {".MEGA.", ".GRAM.", "t", 1e6},
      {".CENTI.", ".GRAM.", nullptr, 1e-2},
      {".MILLI.", ".GRAM.", "mg", 1e-3},
      {"$", ".SECOND.", nullptr, 1.0},
  };
  std::string data;
  int id = 10;
  for (const Case& c : cases)
    data += "#" + std::to_string(id++) + "=IFCSIUNIT(*,.LENGTHUNIT.," + c.prefix + "," + c.name +
            ");\n";
  Temp_Step_File file("IFC2X3", data);
  Model model(file.path());
  ASSERT_TRUE(model.loaded());
  id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + c.name);
    auto* unit = model.get<Ifc_SI_Unit>(uint32_t(id++));
    ASSERT_NE(unit, nullptr);
    if (c.label)
      EXPECT_STREQ(unit->get_label(), c.label);
    else
      EXPECT_EQ(unit->get_label(), nullptr);
    EXPECT_NEAR(unit->get_scale(), c.scale, c.scale * 1e-12);
  }
}

// The same house in metres and in millimetres (lengths, areas and volumes) must measure alike.
TEST(IfcUnits, MillimetreModelMeasuresLikeMetreModel) {
  struct Measured {
    double door_width, door_height, layer_depth, length, area, volume, mass_g;
    double property_area;
  };
  auto measure = [](const char* name) {
    Model model(model_fixture::data_path(name));
    EXPECT_TRUE(model.loaded()) << name;
    Measured m{};
    auto* project = model.get<Ifc_Project>(1);
    if (!project) {
      ADD_FAILURE() << name;
      return m;
    }
    project->make_current_units();
    m.door_width = model.get(20)->get_width();
    m.door_height = model.get(20)->get_height();
    m.layer_depth = model.get(31)->get_depth();
    const Ifc_Current_Units& u = ifc_context().units;
    m.length = step_param_real(model.record(40), 3) * u.length_scale;
    m.area = step_param_real(model.record(41), 3) * u.area_scale;
    m.volume = step_param_real(model.record(42), 3) * u.volume_scale;
    m.mass_g = step_param_real(model.record(43), 3) * u.mass_scale;
    // A value with its own unit converts through that unit's scale.
    m.property_area = step_param_real(model.record(50), 2) * model.get<Ifc_Unit>(51)->get_scale();
    return m;
  };
  const Measured metres = measure("units-metre.ifc");
  const Measured millimetres = measure("units-millimetre.ifc");
  const std::pair<double, double> pairs[] = {
      {metres.door_width, 0.9},      {millimetres.door_width, 0.9},
      {metres.door_height, 2.1},     {millimetres.door_height, 2.1},
      {metres.layer_depth, 0.24},    {millimetres.layer_depth, 0.24},
      {metres.length, 4.5},          {millimetres.length, 4.5},
      {metres.area, 12.25},          {millimetres.area, 12.25},
      {metres.volume, 2.94},         {millimetres.volume, 2.94},
      {metres.mass_g, 1.5e6},        {millimetres.mass_g, 1.5e6},
      {metres.property_area, 12.25}, {millimetres.property_area, 12.25},
  };
  for (const auto& [got, want] : pairs) EXPECT_NEAR(got, want, want * 1e-9);
}

TEST(IfcUnits, ConversionUnitNamesIgnoreCase) {
  EXPECT_EQ(ifc_conversion_unit_code(u"INCH"), 27);
  EXPECT_EQ(ifc_conversion_unit_code(u"Foot"), 21);
  EXPECT_EQ(ifc_conversion_unit_code(u"square_foot"), 22);
  EXPECT_EQ(ifc_conversion_unit_code(u"ton us"), 26);
  EXPECT_EQ(ifc_conversion_unit_code(u"YARD"), 0);
  EXPECT_EQ(ifc_conversion_unit_code(u"FOOTX"), 0);
  EXPECT_EQ(ifc_conversion_unit_code(nullptr), 0);
}

}  // namespace
