#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ifc/ifc_schema.h"
#include "schema_tables.h"

namespace {

std::string upper(const char* s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

TEST(Schema, TypeLookupIgnoresCaseAndNeedsTheWholeName) {
  struct Row {
    const char* name;
    int32_t id;
  } rows[] = {
      {"IfcWall", ifc_type::IfcWall},
      {"IFCWALL", ifc_type::IfcWall},
      {"ifcwall", ifc_type::IfcWall},
      {"iFcWaLl", ifc_type::IfcWall},
      {"IfcWallX", 0},
      {"IfcWal", 0},
      {"", 0},
      {"Ost_Belki", 1},
      {"ost_elementy", 935},
      {"aaa_no_ifc_type", 0},
      {"IFCBRIDGEPART", ifc_type::IfcBridgePart},
      {"IfcBuiltElement", ifc_type::IfcBuiltElement},
      {"IfcStructuralLoadSingleDisplacementDistortio",
       ifc_type::IfcStructuralLoadSingleDisplacementDistortio},
      {"IfcStructuralLoadSingleDisplacementDistortion",
       ifc_type::IfcStructuralLoadSingleDisplacementDistortion},
  };
  for (const Row& r : rows) EXPECT_EQ(ifc_type_of_name(r.name), r.id) << r.name;
  EXPECT_EQ(ifc_type_of_name(nullptr), 0);
  EXPECT_EQ(ifc_type_of_name("IFCWALLSTANDARDCASE", 7), ifc_type::IfcWall);  // a prefix by length
  EXPECT_NE(ifc_type::IfcStructuralLoadSingleDisplacementDistortio,
            ifc_type::IfcStructuralLoadSingleDisplacementDistortion);
}

TEST(Schema, EveryTypeNameFindsItsOwnIdAndTheSortedTableIsSorted) {
  for (int32_t id = 0; id < ifc_type_count; ++id) {
    ASSERT_NE(ifc_type_name(id), nullptr);
    EXPECT_EQ(ifc_type_of_name(ifc_type_name(id)), id) << ifc_type_name(id);
  }
  for (int k = 1; k < ifc_type_count; ++k)
    EXPECT_LT(upper(ifc_type_names[ifc_type_sorted[k - 1]]),
              upper(ifc_type_names[ifc_type_sorted[k]]));
  EXPECT_EQ(ifc_type_name(-1), nullptr);
  EXPECT_EQ(ifc_type_name(ifc_type_count), nullptr);
}

TEST(Schema, EnumLookupIsCaseSensitive) {
  EXPECT_EQ(ifc_enum_index("NOTDEFINED"), 20);
  EXPECT_EQ(ifc_enum_index("USERDEFINED"), 19);
  EXPECT_EQ(ifc_enum_index("notdefined"), -1);
  EXPECT_EQ(ifc_enum_index("NOTDEFINEDX"), -1);
  EXPECT_EQ(ifc_enum_index(""), -1);
  EXPECT_EQ(ifc_enum_index(nullptr), -1);
  EXPECT_EQ(ifc_enum_literal(-1), nullptr);
  EXPECT_EQ(ifc_enum_literal(ifc_enum_count), nullptr);
  EXPECT_EQ(std::u16string(ifc_enum_literal(20)), u"NOTDEFINED");
  // Literals kept as the table has them: the full word is not in the IFC4 rows (IFC 4.3 has it).
  EXPECT_GE(ifc_enum_index("BREAKPRESSUR"), 0);
  EXPECT_GE(ifc_enum_index("BREAKPRESSURE"), 601);
  EXPECT_GE(ifc_enum_index("TRIPLEPANELVERTICA"), 0);
  EXPECT_EQ(ifc_enum_index("TRIPLEPANELVERTICAL"), -1);
  // IFC 4.3 literals are kept (PredefinedType values of facilities and new products).
  EXPECT_GE(ifc_enum_index("SUPERSTRUCTURE"), 601);
  EXPECT_GE(ifc_enum_index("TRACKPART"), 601);
  for (int32_t i = 0; i < ifc_enum_count; ++i) {
    EXPECT_EQ(ifc_enum_index(ifc_enum_literal_ascii(i)), i);
    std::u16string wide(ifc_enum_literal(i));
    EXPECT_EQ(std::string(wide.begin(), wide.end()), ifc_enum_literal_ascii(i));
  }
  for (int k = 1; k < ifc_enum_count; ++k)
    EXPECT_LT(std::strcmp(ifc_enum_literals_ascii[ifc_enum_sorted[k - 1]],
                          ifc_enum_literals_ascii[ifc_enum_sorted[k]]),
              0);
}

// Ids and indexes that other code relies on, tied to their names.
TEST(Schema, FixedIdsAndIndexesKeepTheirNames) {
  struct Pin {
    int32_t id;
    const char* name;
  } types[] = {
      {0, "aaa_no_ifc_type"},
      {1, "Ost_Belki"},
      {10, "Ost_LayerNode"},
      {17, "Ost_PropertyBranch"},
      {27, "Ost_Zbrojenie"},
      {28, "Ifc2DCompositeCurve"},
      {39, "IfcAnnotation"},
      {59, "IfcAsymmetricIShapeProfileDef"},
      {81, "IfcBuilding"},
      {88, "IfcBuildingStorey"},
      {186, "IfcDistributionControlElement"},
      {197, "IfcDoor"},
      {228, "IfcElementQuantity"},
      {298, "IfcGrid"},
      {310, "IfcIShapeProfileDef"},
      {334, "IfcMaterialClassificationRelationship"},
      {340, "IfcMaterialProperties"},
      {362, "IfcOpeningElement"},
      {408, "IfcPresentationLayerAssignment"},
      {409, "IfcPresentationLayerWithStyle"},
      {420, "IfcProject"},
      {434, "IfcPropertySet"},
      {436, "IfcPropertySingleValue"},
      {465, "IfcRelAggregates"},
      {470, "IfcRelAssignsToGroup"},
      {478, "IfcRelAssociatesClassification"},
      {482, "IfcRelAssociatesMaterial"},
      {496, "IfcRelContainedInSpatialStructure"},
      {501, "IfcRelDefinesByProperties"},
      {502, "IfcRelDefinesByType"},
      {503, "IfcRelFillsElement"},
      {514, "IfcRelSpaceBoundary"},
      {515, "IfcRelVoidsElement"},
      {542, "IfcSite"},
      {550, "IfcSpace"},
      {674, "IfcWindow"},
      {682, "IfcZShapeProfileDef"},
      {683, "Ost_Nowe_Obiekty"},
      {690, "Ost_Groups"},
      {691, "Ost_Systems"},
      {692, "Ost_Zones"},
      {693, "Ost_Layers"},
      {695, "Ost_Proxy"},
      {696, "IfcActuator"},
      {825, "IfcOpeningStandardCase"},
      {933, "IfcWorkTime"},
      {934, "IfcOstPropertySet"},
      {935, "Ost_Elementy"},
      {936, "Ost_Nieumieszczone"},
  };
  for (const Pin& p : types) EXPECT_STREQ(ifc_type_name(p.id), p.name) << p.id;
  EXPECT_EQ(ifc_type::IfcProject, 420);
  EXPECT_EQ(ifc_type::IfcPropertySet, 434);
  // The IFC 4.3 entities follow the rows of IFC2X3 and IFC4; those ids never move.
  EXPECT_STREQ(ifc_type_name(937), "IfcAlignment");
  EXPECT_EQ(ifc_type::IfcAlignment, 937);
  // The program's own category types of the infrastructure families come after them.
  EXPECT_EQ(ifc_type::Ost_Ziemne, 1053);
  EXPECT_EQ(ifc_type::Ost_Geograficzne, 1058);
  EXPECT_EQ(ifc_type_count, 1059);

  Pin literals[] = {
      {0, "F"},
      {1, "T"},
      {2, "U"},
      {19, "USERDEFINED"},
      {20, "NOTDEFINED"},
      {80, "AREAUNIT"},
      {93, "LENGTHUNIT"},
      {98, "MASSUNIT"},
      {99, "PLANEANGLEUNIT"},
      {106, "VOLUMEUNIT"},
      {107, "EXA"},
      {112, "KILO"},
      {116, "DECI"},
      {117, "CENTI"},
      {118, "MILLI"},
      {123, "ATTO"},
      {128, "CUBIC_METRE"},
      {131, "GRAM"},
      {139, "METRE"},
      {148, "SQUARE_METRE"},
      {600, "FACTORY"},
  };
  for (const Pin& p : literals) EXPECT_STREQ(ifc_enum_literal_ascii(p.id), p.name) << p.id;
  EXPECT_EQ(ifc_enum::NOTDEFINED, 20);
  EXPECT_STREQ(ifc_enum_literal_ascii(601), "EMAIL");  // the first IFC 4.3 literal
  EXPECT_EQ(ifc_enum_count, 1581);
}

TEST(Schema, CaptionsComeFromTheLocalisationTable) {
  EXPECT_EQ(ifc_type_caption(ifc_type::Ost_Sciany), u"Ost_Sciany");  // no language file: the key
  EXPECT_EQ(ifc_type_caption(-5), u"");
}

TEST(Schema, UnitTables) {
  EXPECT_STREQ(ifc_unit_labels[0], "");
  EXPECT_STREQ(ifc_unit_labels[2], "m");
  EXPECT_STREQ(ifc_unit_labels[14], "kg");
  EXPECT_STREQ(ifc_unit_labels[25], "l.t.");
  EXPECT_STREQ(ifc_unit_labels[28], "dgr");
  EXPECT_EQ(ifc_conversion_units[0].label_index, 27);
  EXPECT_STREQ(ifc_conversion_units[0].name, "INCH");
  EXPECT_STREQ(ifc_conversion_units[19].name, "DEGREE");
  EXPECT_EQ(ifc_conversion_units[19].label_index, 28);
  EXPECT_STREQ(ifc_conversion_units[33].name, "CUBIC_FOOT");
  EXPECT_EQ(ifc_conversion_units[33].label_index, 23);
}

}  // namespace
