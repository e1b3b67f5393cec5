// The products of infrastructure models (bridges, roads, railways) are products like any other:
// listed under a category of their family, drawn, coloured by their kind, typed; what the program
// cannot draw of them is told in one warning. A terrain of an IFC4 file is listed and drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/element_kind.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/open_file.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;

// A bridge girder and its bearing, a road's course, pavement and kerb, a rail, a track element
// and a signal, all contained in the site and each an extrusion of 1 m x 1 m x 1 m at its own
// x; the course is typed by a course type and has a property set.
constexpr const char* infrastructure = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('ViewDefinition [Alignment-based Reference View]'),'2;1');
FILE_NAME('infrastructure.ifc','2026-01-01T00:00:00',(''),(''),'','','');
FILE_SCHEMA(('IFC4X3_ADD2'));
ENDSEC;
DATA;
#1=IFCPROJECT('2InfraProject000000001',$,'Lines',$,$,$,$,(#54),#81);
#2=IFCRELAGGREGATES('2InfraAggregate0000001',$,$,$,#1,(#10));
#3=IFCRELCONTAINEDINSPATIALSTRUCTURE('2InfraContained000001',$,$,$,(#20,#21,#22,#23,#24,#25,#26,#27),#10);
#4=IFCRELDEFINESBYTYPE('2InfraTyped00000000001',$,$,$,(#22),#30);
#5=IFCRELDEFINESBYPROPERTIES('2InfraProps00000000001',$,$,$,(#22),#32);
#10=IFCSITE('2InfraSite000000000001',$,'Site',$,$,#52,$,$,.ELEMENT.,$,$,$,$,$);
#20=IFCBEAM('2InfraGirder0000000001',$,'Girder',$,$,#101,#62,$,.GIRDER_SEGMENT.);
#21=IFCBEARING('2InfraBearing000000001',$,'Bearing',$,$,#102,#62,$,.POT.);
#22=IFCCOURSE('2InfraCourse0000000001',$,'Course',$,$,#103,#62,$,.PAVEMENT.);
#23=IFCPAVEMENT('2InfraPavement00000001',$,'Pavement',$,$,#104,#62,$,.FLEXIBLE.);
#24=IFCKERB('2InfraKerb000000000001',$,'Kerb',$,$,#105,#62,$,.NOTDEFINED.);
#25=IFCRAIL('2InfraRail000000000001',$,'Rail',$,$,#106,#62,$,.RAIL.);
#26=IFCTRACKELEMENT('2InfraTrack00000000001',$,'Sleeper',$,$,#107,#62,$,.SLEEPER.);
#27=IFCSIGNAL('2InfraSignal0000000001',$,'Signal',$,$,#108,#62,$,.VISUAL.);
#30=IFCCOURSETYPE('2InfraCourseType000001',$,'Wearing course',$,$,$,$,$,$,.PAVEMENT.);
#31=IFCPROPERTYSINGLEVALUE('Thickness',$,IFCLENGTHMEASURE(0.04),$);
#32=IFCPROPERTYSET('2InfraPset000000000001',$,'Pset_CourseCommon',$,(#31));
#51=IFCCARTESIANPOINT((0.,0.,0.));
#52=IFCLOCALPLACEMENT($,#53);
#53=IFCAXIS2PLACEMENT3D(#51,$,$);
#54=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#53,$);
#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,1.,1.);
#56=IFCDIRECTION((0.,0.,1.));
#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,1.);
#61=IFCSHAPEREPRESENTATION(#54,'Body','SweptSolid',(#60));
#62=IFCPRODUCTDEFINITIONSHAPE($,$,(#61));
#80=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);
#81=IFCUNITASSIGNMENT((#80));
#91=IFCCARTESIANPOINT((0.,0.,0.));
#92=IFCCARTESIANPOINT((2.,0.,0.));
#93=IFCCARTESIANPOINT((4.,0.,0.));
#94=IFCCARTESIANPOINT((6.,0.,0.));
#95=IFCCARTESIANPOINT((8.,0.,0.));
#96=IFCCARTESIANPOINT((10.,0.,0.));
#97=IFCCARTESIANPOINT((12.,0.,0.));
#98=IFCCARTESIANPOINT((14.,0.,0.));
#101=IFCLOCALPLACEMENT(#52,#111);
#102=IFCLOCALPLACEMENT(#52,#112);
#103=IFCLOCALPLACEMENT(#52,#113);
#104=IFCLOCALPLACEMENT(#52,#114);
#105=IFCLOCALPLACEMENT(#52,#115);
#106=IFCLOCALPLACEMENT(#52,#116);
#107=IFCLOCALPLACEMENT(#52,#117);
#108=IFCLOCALPLACEMENT(#52,#118);
#111=IFCAXIS2PLACEMENT3D(#91,$,$);
#112=IFCAXIS2PLACEMENT3D(#92,$,$);
#113=IFCAXIS2PLACEMENT3D(#93,$,$);
#114=IFCAXIS2PLACEMENT3D(#94,$,$);
#115=IFCAXIS2PLACEMENT3D(#95,$,$);
#116=IFCAXIS2PLACEMENT3D(#96,$,$);
#117=IFCAXIS2PLACEMENT3D(#97,$,$);
#118=IFCAXIS2PLACEMENT3D(#98,$,$);
ENDSEC;
END-ISO-10303-21;
)";

// An alignment's curve for linear placements and a sectioned solid along it, as the bridge and
// railway files of the shared corpus have them.
constexpr const char* along_the_line = R"(#200=IFCPOLYLINE((#91,#98));
#201=IFCPOINTBYDISTANCEEXPRESSION(IFCNONNEGATIVELENGTHMEASURE(5.),2.,1.,0.,#200);
#202=IFCAXIS2PLACEMENTLINEAR(#201,$,$);
#203=IFCLINEARPLACEMENT($,#202,$);
#204=IFCOPENCROSSPROFILEDEF(.AREA.,$,.T.,(1.),(0.),$,$);
#205=IFCDISTANCEEXPRESSION(0.,$,$,$,$);
#206=IFCSECTIONEDSOLIDHORIZONTAL(#200,(#204,#204),(#202,#202));
#207=IFCSHAPEREPRESENTATION(#54,'Body','AdvancedSweptSolid',(#206));
#208=IFCPRODUCTDEFINITIONSHAPE($,$,(#207));
)";

std::string with_edits(std::string text,
                       const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// The file opened by the open pipeline; the warnings' texts through `warnings`.
Opened_Model open_text(const std::string& text, std::vector<std::u16string>& warnings) {
  const std::string path =
      ::testing::TempDir() + "later_products_" + std::to_string(getpid()) + ".ifc";
  std::ofstream(path, std::ios::binary) << text;
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Opened_Model model = open_model_file(utf8_to_utf16(path));
  std::remove(path.c_str());
  for (const auto& w : services.warnings()) warnings.push_back(w.request.text);
  return model;
}

const char* const site_path = "IfcProject:Lines / IfcSite:Site / ";

}  // namespace

TEST(LaterProducts, BridgeRoadAndRailProductsAreListedByFamilyAndDrawn) {
  geometry_init();
  std::vector<std::u16string> warnings;
  Opened_Model model = open_text(infrastructure, warnings);
  ASSERT_NE(model.tree, nullptr);
  EXPECT_EQ(warnings, std::vector<std::u16string>{});
  const struct {
    std::string path;
    int32_t type, kind;
  } products[] = {
      {"Ost_Belki / IfcBeam:Girder", ifc_type::IfcBeam, ifc_kind::beams},
      {"Ost_Pozostale / IfcBearing:Bearing", ifc_type::IfcBearing,
       ifc_kind::members_and_distribution},
      {"Ost_Nawierzchnie / IfcCourse:Course", ifc_type::IfcCourse, ifc_kind::pavements_and_courses},
      {"Ost_Nawierzchnie / IfcPavement:Pavement", ifc_type::IfcPavement,
       ifc_kind::pavements_and_courses},
      {"Ost_Nawierzchnie / IfcKerb:Kerb", ifc_type::IfcKerb, ifc_kind::pavements_and_courses},
      {"Ost_Tory / IfcRail:Rail", ifc_type::IfcRail, ifc_kind::track},
      {"Ost_Tory / IfcTrackElement:Sleeper", ifc_type::IfcTrackElement, ifc_kind::track},
      {"Ost_Elektr / IfcSignal:Signal", ifc_type::IfcSignal, ifc_kind::electrical},
  };
  for (const auto& p : products) {
    SCOPED_TRACE(p.path);
    const Ifc_Tree_Node* node = nullptr;
    for (const Ifc_Tree_Node* n : all_nodes(*model.tree))
      if (path(n) == site_path + p.path) node = n;
    ASSERT_NE(node, nullptr) << "not in the tree";
    const Ifc_Product* product = node->get_product();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->type_id(), p.type);
    EXPECT_EQ(product->element_kind(), p.kind);
    EXPECT_TRUE(product->has_geometry());
    Vector3d lo, hi;
    ASSERT_TRUE(product->get_world_box(lo, hi));
    EXPECT_NEAR(hi.z - lo.z, 1.0, 1e-9);
  }
  // The course is typed: its type and its property set hang below it.
  const Ifc_Tree_Node* course = find_one(*model.tree, "IfcCourse:Course");
  ASSERT_NE(course, nullptr);
  bool typed = false;
  for (const Ifc_Tree_Node* n : all_nodes(*model.tree))
    if (label(n) == "IfcCourseType:Wearing course") typed = true;
  EXPECT_TRUE(typed);
  bool pset = false;
  for (const Ifc_Tree_Node* n : all_nodes(*model.tree))
    if (label(n) == "IfcPropertySet:Pset_CourseCommon" && path(n).find("IfcCourse:Course") != std::string::npos)
      pset = true;
  EXPECT_TRUE(pset);
}

TEST(LaterProducts, WhatIsPlacedAlongALineIsDrawnAndAnUnknownItemIsToldOnce) {
  geometry_init();
  const std::string records = std::string(along_the_line) + "ENDSEC;\nEND-ISO-10303-21;";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> undrawn;
    std::vector<std::u16string> warnings;
  } cases[] = {
      {"a signal placed along the alignment",
       {{"'Signal',$,$,#108,", "'Signal',$,$,#203,"}},
       {},
       {}},
      {"a local placement relative to one along the alignment",
       {{"#107=IFCLOCALPLACEMENT(#52,#117);", "#107=IFCLOCALPLACEMENT(#203,#117);"}},
       {},
       {}},
      // Both sections stand at one position: nothing between them to sweep.
      {"a rail and a girder swept along the alignment, the rail placed along it too",
       {{"'Rail',$,$,#106,#62,", "'Rail',$,$,#203,#208,"},
        {"'Girder',$,$,#101,#62,", "'Girder',$,$,#101,#208,"}},
       {"IfcBeam:Girder", "IfcRail:Rail"},
       {u"2 products have geometry of a kind that is not drawn (IfcSectionedSolidHorizontal "
        u"with unusable values: 2).\nThe first: #20, #25."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = with_edits(infrastructure, c.edits);
    text.replace(text.find("ENDSEC;\nEND-ISO"), std::string::npos, records);
    std::vector<std::u16string> warnings;
    Opened_Model model = open_text(text, warnings);
    ASSERT_NE(model.tree, nullptr);
    EXPECT_EQ(warnings, c.warnings);
    // The products not drawn stay listed; everything else is drawn.
    for (Ifc_Tree_Node* n : all_nodes(*model.tree)) {
      Ifc_Product* p = n->get_product();
      if (!p || !p->representation()) continue;
      const bool undrawn =
          std::find(c.undrawn.begin(), c.undrawn.end(), label(n)) != c.undrawn.end();
      Vector3d lo, hi;
      EXPECT_EQ(p->get_world_box(lo, hi), !undrawn) << label(n);
      EXPECT_EQ(p->meshes().empty(), undrawn) << label(n);
    }
  }
}

// A terrain (IfcGeographicElement) is a product in IFC4 files too: listed under its family's
// category and drawn.
TEST(LaterProducts, AGeographicElementOfAnIfc4FileIsListedAndDrawn) {
  geometry_init();
  std::string text = with_edits(
      infrastructure,
      {{"FILE_SCHEMA(('IFC4X3_ADD2'));", "FILE_SCHEMA(('IFC4'));"},
       {"(#20,#21,#22,#23,#24,#25,#26,#27),#10);", "(#28),#10);"},
       {"#30=IFCCOURSETYPE", "#28=IFCGEOGRAPHICELEMENT('2InfraTerrain000000001',$,'Terrain',$,$,"
                             "#101,#62,$,.TERRAIN.);\n#30=IFCCOURSETYPE"}});
  for (const char* later : {"#4=", "#20=", "#21=", "#22=", "#23=", "#24=", "#25=", "#26=", "#27=",
                            "#30="}) {
    const size_t at = text.find(later);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find('\n', at) + 1 - at);
  }
  std::vector<std::u16string> warnings;
  Opened_Model model = open_text(text, warnings);
  ASSERT_NE(model.tree, nullptr);
  EXPECT_EQ(warnings, std::vector<std::u16string>{});
  const Ifc_Tree_Node* terrain = find_one(*model.tree, "IfcGeographicElement:Terrain");
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(path(terrain), std::string(site_path) + "Ost_Geograficzne / IfcGeographicElement:Terrain");
  EXPECT_EQ(terrain->get_product()->element_kind(), ifc_kind::geographic);
  EXPECT_TRUE(terrain->get_product()->has_geometry());
}
