// A model never opens to an empty or partly empty view without a word: products of a type the
// program makes no object for, and products whose geometry is of a kind that is not drawn, are
// told in the warning table when the file is opened. Products that no spatial structure places
// are shown like any other, below a node of their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/open_file.h"
#include "step_edits.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;

// Reads the file in binary mode, so its bytes, line ends included, reach the edits unchanged. A
// file that cannot be opened gives an empty string and no error here; the tests check for empty
// text before they use it.
std::string fixture_text(const char* name) {
  std::ifstream in(std::string(IFC_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The texts of the warnings shown while the STEP text is opened, in order; the model's tree
// through `tree_out` when asked.
std::vector<std::u16string> warnings_on_open(const std::string& text,
                                             std::unique_ptr<Ifc_Tree>* tree_out = nullptr) {
  // The process id keeps test programs running side by side from writing to each other's file.
  // Within one process every call uses the same name, so the calls must come one after another, as
  // they do here.
  const std::string path = ::testing::TempDir() + "unshown_" + std::to_string(getpid()) + ".ifc";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file. Held in a named variable, it could still have text in its buffer when the model is
  // opened from this path.
  std::ofstream(path, std::ios::binary) << text;
  // Declared before the scope and the model, so it is destroyed after both. The scope has to be in
  // place before the open, because the warnings are read back from this object afterwards.
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Opened_Model model = open_model_file(utf8_to_utf16(path));
  // The file is deleted as soon as the open returns, before a check can fail, so no run leaves it
  // behind. Whatever the caller does with the tree later happens without the file on disk.
  std::remove(path.c_str());
  // An ASSERT cannot stand here, since it returns without a value and this function returns one.
  // The failure is recorded and the function goes on, so callers that use the tree test it for
  // null themselves.
  EXPECT_NE(model.tree, nullptr);
  std::vector<std::u16string> shown;
  // The texts are copied out because the services object is gone when this function returns.
  for (const auto& w : services.warnings()) shown.push_back(w.request.text);
  // Moving the tree out keeps it alive past the model, which ends with this function. A caller
  // that passes no pointer lets the tree go with the model and gets the warnings alone.
  if (tree_out) *tree_out = std::move(model.tree);
  return shown;
}

// One row of the first test: a fixture, the changes made to its text, and the complete list of
// warnings that opening the result must show. An empty list of warnings is a claim too: the open
// must say nothing.
struct Unshown_Case {
  // Used only to name the row in failure messages, so it should tell the rows apart.
  const char* what;
  // A file name below IFC_FIXTURES_DIR, not a path.
  const char* fixture;
  // Pairs of the text to find and the text to put in its place, applied in the order given. The
  // order matters where one edit changes what an earlier one has inserted.
  std::vector<std::pair<std::string, std::string>> edits;
  // The texts of the warnings the open shows, in order.
  std::vector<std::u16string> warnings;
};

// Two placements along the polyline #99 from (0, 0, 0) to (10, 0, 0): #96 at 5 m with offsets
// 1 m left and 2 m up, its CartesianPosition 5 cm higher; #103 at 2 m, its CartesianPosition
// 0.5 mm higher.
const std::string linear_placements =
    "#96=IFCLINEARPLACEMENT($,#97,#100);\n"
    "#97=IFCAXIS2PLACEMENTLINEAR(#98,$,$);\n"
    "#98=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(5.),1.,2.,$,#99);\n"
    "#99=IFCPOLYLINE((#51,#101));\n"
    "#101=IFCCARTESIANPOINT((10.,0.,0.));\n"
    "#100=IFCAXIS2PLACEMENT3D(#102,$,$);\n"
    "#102=IFCCARTESIANPOINT((5.,1.,2.05));\n"
    "#103=IFCLINEARPLACEMENT($,#104,#105);\n"
    "#104=IFCAXIS2PLACEMENTLINEAR(#106,$,$);\n"
    "#106=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(2.),$,$,$,#99);\n"
    "#105=IFCAXIS2PLACEMENT3D(#107,$,$);\n"
    "#107=IFCCARTESIANPOINT((2.,0.,0.0005));\n";

}  // namespace

// Rewrites the fixture's STEP text row by row, opens the result as a file and compares all
// warnings with the expected ones. A warning too many, a missing one, another order or another
// wording fails the row.
TEST(UnshownProducts, TheOpenTellsWhatTheViewLeavesOut) {
  // These tests have no fixture class to do this once for the suite, so each one calls it before
  // opening a model and can also be run alone.
  geometry_init();
  // The wall #20 and the slab #21 of unplaced_products.ifc share placement #52 and shape #62, so
  // one changed solid #60 is told for 2 products; a row that means one product edits that
  // product's own record. The curve rows work out so: #96 is computed at (5, 1, 2) and given as
  // (5, 1, 2.05), 50 mm apart, so it is told. #103 is computed at (2, 0, 0); a given height of
  // 0.0005 is 0.5 mm away and silent, 0.002 is 2 mm away and told.
  const Unshown_Case cases[] = {
      {"two elements in no storey", "unplaced_products.ifc", {}, {}},
      {"one element in no storey, one of a type without an object",
       "unplaced_products.ifc",
       {{"#21=IFCSLAB('0UnplacedSlab000000001',$,'Lost slab',$,$,#52,#62,$,.FLOOR.);",
         "#21=IFCSTRUCTURALCURVEACTION('0UnplacedSlab000000001',$,'Lost slab',$,$,#52,#62,$,"
         ".LOCAL_COORDS.,.F.,.TRUE_LENGTH.,.CONST.);"}},
       {u"1 product is of a type this program does not show (#21)."}},
      {"two elements of a type without an object, one of them in its storey",
       "unplaced_products.ifc",
       {{"#10=IFCSITE",
         "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('0UnplacedContained0001',$,$,$,"
         "(#21),#12);\n#10=IFCSITE"},
        {"#20=IFCWALL('0UnplacedWall000000001',$,'Lost wall',$,$,#52,#62,$,.STANDARD.);",
         "#20=IFCSTRUCTURALCURVEACTION('0UnplacedWall000000001',$,'Lost wall',$,$,#52,#62,$,"
         ".LOCAL_COORDS.,.F.,.TRUE_LENGTH.,.CONST.);"},
        {"#21=IFCSLAB('0UnplacedSlab000000001',$,'Lost slab',$,$,#52,#62,$,.FLOOR.);",
         "#21=IFCSTRUCTURALCURVEACTION('0UnplacedSlab000000001',$,'Lost slab',$,$,#52,#62,$,"
         ".LOCAL_COORDS.,.F.,.TRUE_LENGTH.,.CONST.);"}},
       {u"2 products are of a type this program does not show (the first: #20, #21)."}},
      {"a CSG solid and a block drawn beside a curved advanced B-rep",
       "undrawn_geometry.ifc",
       {},
       {u"1 product has geometry of a kind that is not drawn (IfcAdvancedBrep with curved "
        u"surfaces: 1): #23."}},
      {"a CSG solid of a block without a length and a block without a placement",
       "undrawn_geometry.ifc",
       {{"#69=IFCBLOCK(#53,1.,1.,1.);", "#69=IFCBLOCK(#53,0.,1.,1.);"},
        {"#73=IFCBLOCK(#53,2.,2.,2.);", "#73=IFCBLOCK($,2.,2.,2.);"},
        {"'AdvancedBrep',(#171));", "'SweptSolid',(#60));"}},
       {u"2 products have geometry of a kind that is not drawn (IfcBlock with unusable values: "
        u"2).\nThe first: #21, #22."}},
      {"a curved advanced B-rep cut from an extrusion",
       "undrawn_geometry.ifc",
       {{"'AdvancedBrep',(#171));",
         "'CSG',(#190));\n#190=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#171);"}},
       {u"1 product has geometry of a kind that is not drawn (IfcAdvancedBrep with curved "
        u"surfaces: 1): #23."}},
      // Each product with a body that is not drawn is told once, those with a body first.
      {"a body of an item the program does not know",
       "unplaced_products.ifc",
       {{"#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,3.);", "#60=IFCSECTIONEDSPINE($,(#55),(#53));"}},
       {u"2 products have geometry of a kind that is not drawn (unknown "
        u"IfcSectionedSpine: 2).\nThe first: #20, #21."}},
      {"a fixed-reference sweep, an IFC 4.3 solid that IFC4 has as well, is drawn",
       "unplaced_products.ifc",
       {{"#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,3.);",
         "#60=IFCFIXEDREFERENCESWEPTAREASOLID(#55,#53,#90,$,$,#56);\n"
         "#90=IFCPOLYLINE((#51,#91));\n#91=IFCCARTESIANPOINT((10.,0.,0.));"}},
       {}},
      {"sections of different point counts cannot be joined",
       "unplaced_products.ifc",
       {{"FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA(('IFC4X3_ADD2'));"},
        {"#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,3.);",
         "#60=IFCSECTIONEDSOLIDHORIZONTAL(#90,(#55,#92),(#94,#96));\n"
         "#90=IFCPOLYLINE((#51,#91));\n#91=IFCCARTESIANPOINT((10.,0.,0.));\n"
         "#92=IFCCIRCLEPROFILEDEF(.AREA.,$,$,0.5);\n"
         "#93=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(0.),$,$,$,#90);\n"
         "#94=IFCAXIS2PLACEMENTLINEAR(#93,$,$);\n"
         "#95=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(10.),$,$,$,#90);\n"
         "#96=IFCAXIS2PLACEMENTLINEAR(#95,$,$);"}},
       {u"2 products have geometry of a kind that is not drawn (IfcSectionedSolidHorizontal "
        u"with sections of different point counts: 2).\nThe first: #20, #21."}},
      {"an unknown item beside an axis is no body", "unplaced_products.ifc",
       {{"'Body','SweptSolid',(#60));",
         "'Axis','Curve3D',(#92));\n#92=IFCSECTIONEDSPINE($,(#55),(#53));"}},
       {}},
      {"a placement relative to a record that is no placement",
       "unplaced_products.ifc",
       {{"#20=IFCWALL('0UnplacedWall000000001',$,'Lost wall',$,$,#52,",
         "#20=IFCWALL('0UnplacedWall000000001',$,'Lost wall',$,$,#93,"},
        {"#51=IFCCARTESIANPOINT", "#93=IFCLOCALPLACEMENT(#51,#53);\n#51=IFCCARTESIANPOINT"}},
       {u"1 product has geometry of a kind that is not drawn (placed by IfcCartesianPoint: "
        u"1): #20."}},
      // Placed along a curve: where computed, and told once when the file's own position
      // (CartesianPosition) lies more than 1 mm away; along no curve: not drawn, and told.
      {"a placement along a curve 5 cm from the position given beside it, one within 1 mm",
       "unplaced_products.ifc",
       {{"FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA(('IFC4X3_ADD2'));"},
        {"'Lost wall',$,$,#52,", "'Lost wall',$,$,#96,"},
        {"'Lost slab',$,$,#52,", "'Lost slab',$,$,#103,"},
        {"#51=IFCCARTESIANPOINT", linear_placements + "#51=IFCCARTESIANPOINT"}},
       {u"1 placement along a curve lies more than 1 mm from the position the file gives beside "
        u"it (#96). It is drawn where computed."}},
      {"two placements along a curve away from the positions given beside them",
       "unplaced_products.ifc",
       {{"FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA(('IFC4X3_ADD2'));"},
        {"'Lost wall',$,$,#52,", "'Lost wall',$,$,#103,"},
        {"'Lost slab',$,$,#52,", "'Lost slab',$,$,#96,"},
        {"#51=IFCCARTESIANPOINT", linear_placements + "#51=IFCCARTESIANPOINT"},
        {"#107=IFCCARTESIANPOINT((2.,0.,0.0005));", "#107=IFCCARTESIANPOINT((2.,0.,0.002));"}},
       {u"2 placements along a curve lie more than 1 mm from the position the file gives beside "
        u"them (the first: #96). They are drawn where computed."}},
      {"a placement along a curve the file does not hold",
       "unplaced_products.ifc",
       {{"FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA(('IFC4X3_ADD2'));"},
        {"'Lost wall',$,$,#52,", "'Lost wall',$,$,#96,"},
        {"#51=IFCCARTESIANPOINT", linear_placements + "#51=IFCCARTESIANPOINT"},
        {"1.,2.,$,#99);", "1.,2.,$,#900);"}},
       {u"1 product has geometry of a kind that is not drawn (placed by IfcLinearPlacement: "
        u"1): #20."}},
      {"of two records without an object the one with a body is named first",
       "unplaced_products.ifc",
       {{"#20=IFCWALL('0UnplacedWall000000001',$,'Lost wall',$,$,#52,#62,$,.STANDARD.);",
         "#20=IFCSTRUCTURALCURVEACTION('0UnplacedWall000000001',$,'Axis',$,$,#52,#95,$,.LOCAL_COORDS.,"
         ".F.,.TRUE_LENGTH.,.CONST.);\n#94=IFCSHAPEREPRESENTATION(#54,'Axis','Curve3D',(#90));\n"
         "#95=IFCPRODUCTDEFINITIONSHAPE($,$,(#94));\n#90=IFCPOLYLINE((#51,#51));"},
        {"#21=IFCSLAB('0UnplacedSlab000000001',$,'Lost slab',$,$,#52,#62,$,.FLOOR.);",
         "#21=IFCSTRUCTURALCURVEACTION('0UnplacedSlab000000001',$,'Body',$,$,#52,#62,$,.LOCAL_COORDS.,"
         ".F.,.TRUE_LENGTH.,.CONST.);"}},
       {u"2 products are of a type this program does not show (the first: #21, #20)."}},
      // A spatial relation the build cannot follow is told once, naming the first; what it
      // relates stays in the tree.
      {"a containment in a record of a type the program makes no object of",
       "unplaced_products.ifc",
       {{"#10=IFCSITE",
         "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('0UnplacedContained0001',$,$,$,(#20),#6);\n"
         "#6=IFCPROJECTLIBRARY('0UnplacedLibrary000001',$,'Library',$,$,$,$,$,$);\n#10=IFCSITE"}},
       {u"1 spatial relation could not be followed; what it relates is listed where the rest of "
        u"the file places it (#5)."}},
      {"an aggregation that would close a loop, and one relating nothing",
       "unplaced_products.ifc",
       {{"#10=IFCSITE",
         "#7=IFCRELAGGREGATES('0UnplacedAggregate0004',$,$,$,#12,(#10));\n"
         "#8=IFCRELAGGREGATES('0UnplacedAggregate0005',$,$,$,$,(#21));\n#10=IFCSITE"}},
       {u"2 spatial relations could not be followed; what they relate is listed where the rest "
        u"of the file places it (the first: #7)."}},
      {"an aggregation of a plan's schedule is no spatial relation",
       "unplaced_products.ifc",
       {{"#10=IFCSITE",
         "#5=IFCRELAGGREGATES('0UnplacedAggregate0009',$,$,$,#6,(#7));\n"
         "#6=IFCWORKPLAN('0UnplacedWorkPlan00001',$,'Plan',$,$,$,'2025-01-01T00:00:00',$,$,$,$,"
         "'2025-01-01T00:00:00',$,.NOTDEFINED.);\n"
         "#7=IFCWORKSCHEDULE('0UnplacedSchedule00001',$,'Schedule',$,$,$,'2025-01-01T00:00:00',$,$,"
         "$,$,'2025-01-01T00:00:00',$,.NOTDEFINED.);\n#10=IFCSITE"}},
       {}},
      {"a reference and a nesting of an alignment that relate no object",
       "unplaced_products.ifc",
       {{"FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA(('IFC4X3_ADD2'));"},
        {"#10=IFCSITE",
         "#5=IFCRELREFERENCEDINSPATIALSTRUCTURE('0UnplacedReference0001',$,$,$,(#20),$);\n"
         "#6=IFCALIGNMENT('0UnplacedAlignment0001',$,'A',$,$,$,$,.NOTDEFINED.);\n"
         "#7=IFCRELNESTS('0UnplacedNests00000001',$,$,$,#6,(#6));\n#10=IFCSITE"}},
       {u"2 spatial relations could not be followed; what they relate is listed where the rest "
        u"of the file places it (the first: #5)."}},
  };
  // Every row reads its fixture anew, so no edit carries over into the next row. A failed ASSERT
  // in the body ends the whole test, not just the row, while a failed EXPECT lets the remaining
  // rows run.
  for (const Unshown_Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = fixture_text(c.fixture);
    ASSERT_FALSE(text.empty());
    // Each edit replaces the first match in the text as the edits before it left it. So the row
    // with the missing curve can first insert linear_placements and then turn its #99 into #900.
    // Rows add records by replacing the start of an existing one, such as #10=IFCSITE, with the
    // new records followed by that same start.
    for (const auto& [from, to] : c.edits) {
      const size_t at = text.find(from);
      // An edit that matches nothing would leave the model as it was, and a row expecting no
      // warnings could then pass without testing its case. The message prints the text that was
      // not found.
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    std::unique_ptr<Ifc_Tree> tree;
    // The tree is filled by the same call that returns the warnings, so both come from one open.
    // The vectors are compared whole, which checks number, order and wording together.
    EXPECT_EQ(warnings_on_open(text, &tree), c.warnings);
    // The loop below reads the tree, so a failed open has to end the test here. The curved B-rep
    // is not among that loop's labels because it has a mesh and an undrawn item at once, which the
    // equality there would reject; the test of the advanced B-rep covers it.
    ASSERT_NE(tree, nullptr);
    // What is placed and drawable is in the tree with its mesh, whatever else is told.
    for (const char* label : {"IfcWall:Drawn wall", "IfcBuildingElementProxy:CSG solid",
                              "IfcBuildingElementProxy:Block"})
      for (const Ifc_Tree_Node* n : find_all(*tree, label))
        EXPECT_EQ(n->get_product()->has_geometry(), n->get_product()->undrawn_items().empty())
            << label;
  }
}

namespace {

// Does for the placement cases what the edit loop of the first test does, but as an expression, so
// that it can be used inside the table. The text is taken by value, so the caller's fixture stays
// unchanged. An empty replacement deletes the matched text, which is how a case removes the
// aggregation #2.
std::string edited(std::string text,
                   const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    // No assertion can stop the test from inside the table, so an edit without a match gives an
    // empty text, which the loop over the cases then reports. Going on would make replace throw,
    // as the position lies outside the text.
    if (at == std::string::npos) return {};
    text.replace(at, from.size(), to);
  }
  return text;
}

// A product library file: a site and one piece of furniture that nothing places, an extruded
// body 1 m x 0.5 m x 0.8 m standing at (10, 20, 0) m.
constexpr const char* site_and_furniture = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('a site and one unplaced piece of furniture'),'2;1');
FILE_NAME('site_and_furniture.ifc','2026-01-01T00:00:00',(''),(''),'','','');
FILE_SCHEMA(('IFC4'));
ENDSEC;
DATA;
#1=IFCPROJECT('1LibraryProject0000001',$,'Library',$,$,$,$,(#54),#81);
#2=IFCRELAGGREGATES('1LibraryAggregate00001',$,$,$,#1,(#10));
#10=IFCSITE('1LibrarySite0000000001',$,'Site',$,$,#52,$,$,.ELEMENT.,$,$,$,$,$);
#20=IFCFURNITURE('1LibraryDesk0000000001',$,'Desk',$,$,#57,#62,$,.TABLE.);
#51=IFCCARTESIANPOINT((0.,0.,0.));
#52=IFCLOCALPLACEMENT($,#53);
#53=IFCAXIS2PLACEMENT3D(#51,$,$);
#54=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#53,$);
#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,1.,0.5);
#56=IFCDIRECTION((0.,0.,1.));
#57=IFCLOCALPLACEMENT(#52,#58);
#58=IFCAXIS2PLACEMENT3D(#59,$,$);
#59=IFCCARTESIANPOINT((10.,20.,0.));
#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,0.8);
#61=IFCSHAPEREPRESENTATION(#54,'Body','SweptSolid',(#60));
#62=IFCPRODUCTDEFINITIONSHAPE($,$,(#61));
#80=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);
#81=IFCUNITASSIGNMENT((#80));
ENDSEC;
END-ISO-10303-21;
)";

constexpr const char* project_label = "IfcProject:Project";
// The expected paths in the cases below spell this label out, so a change here has to be made in
// them as well.
constexpr const char* unplaced_label = "Ost_Nieumieszczone";

// The labels of the project node's children in their order, past its property branch.
std::vector<std::string> project_children(const Ifc_Tree& tree) {
  std::vector<std::string> v;
  // The tree must have a root, since the cast is used without a test; callers check the tree
  // pointer first. The root is taken by position and not by label, because the project of the
  // library file bears another name.
  const auto* project = static_cast<const Ifc_Tree_Node*>(tree.first_root());
  // Walks the direct children only, in sibling order. That order is part of what the cases check:
  // the node for unplaced products has to come after the sites.
  for (const Ifc_Tree_Node* c = project->first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() != ifc_type::Ost_PropertyBranch) v.push_back(label(c));
  return v;
}

}  // namespace

// A product that no spatial relation places is listed below one node after the project's sites,
// filed by kind, drawn where the file puts it; what it aggregates comes with it, and a second
// project or a site outside the project brings its whole structure.
TEST(UnshownProducts, ProductsOutsideTheStructureAreListedAndDrawnBelowANodeOfTheirOwn) {
  geometry_init();
  // Read once for all cases. If it cannot be read, the cases built from it get an empty text and
  // the check at the top of the loop fails.
  const std::string fixture = fixture_text("unplaced_products.ifc");
  // Puts the slab #21 into the storey #12 and leaves the wall #20 without a place. It ends with
  // the text it replaces, so the relation lands in front of the site's record and that record
  // stays whole.
  const std::string contained =
      "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('0UnplacedContained0001',$,$,$,(#21),#12);\n"
      "#10=IFCSITE";
  // A case holds finished STEP text and not a list of edits, because one of them is a file of its
  // own and not a changed fixture. A case checks both ends: the full path of each product, and the
  // row of nodes directly below the project.
  struct Placement_Case {
    const char* what;
    std::string text;
    // The paths of the products that must be drawn, and the project node's children in order.
    std::vector<std::string> drawn;
    std::vector<std::string> project_children;
  } cases[] = {
      {"two elements in no storey",
       fixture,
       {"IfcProject:Project / Ost_Nieumieszczone / Ost_Sciany / IfcWall:Lost wall",
        "IfcProject:Project / Ost_Nieumieszczone / Ost_Plyty_Grube / IfcSlab:Lost slab"},
       {"IfcSite:Site", unplaced_label}},
      {"one element in its storey, one in none",
       edited(fixture, {{"#10=IFCSITE", contained}}),
       {"IfcProject:Project / Ost_Nieumieszczone / Ost_Sciany / IfcWall:Lost wall",
        "IfcProject:Project / IfcSite:Site / IfcBuilding:Building / IfcBuildingStorey:Level 1 / "
        "Ost_Plyty_Grube / IfcSlab:Lost slab"},
       {"IfcSite:Site", unplaced_label}},
      {"every element in its storey: no node",
       edited(fixture, {{"#10=IFCSITE",
                         "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('0UnplacedContained0001',$,"
                         "$,$,(#20,#21),#12);\n#10=IFCSITE"}}),
       {"IfcProject:Project / IfcSite:Site / IfcBuilding:Building / IfcBuildingStorey:Level 1 / "
        "Ost_Sciany / IfcWall:Lost wall"},
       {"IfcSite:Site"}},
      {"an assembly in no storey brings its parts",
       edited(fixture,
              {{"#21=IFCSLAB('0UnplacedSlab000000001',$,'Lost slab',$,$,#52,#62,$,.FLOOR.);",
                "#21=IFCMEMBER('0UnplacedSlab000000001',$,'Post',$,$,#52,#62,$,.POST.);\n"
                "#22=IFCELEMENTASSEMBLY('0UnplacedFrame00000001',$,'Frame',$,$,#52,$,$,"
                ".NOTDEFINED.,.NOTDEFINED.);\n"
                "#23=IFCRELAGGREGATES('0UnplacedFrameParts001',$,$,$,#22,(#20,#21));"}}),
       {"IfcProject:Project / Ost_Nieumieszczone / Ost_Zlozone / IfcElementAssembly:Frame / "
        "IfcWall:Lost wall",
        "IfcProject:Project / Ost_Nieumieszczone / Ost_Zlozone / IfcElementAssembly:Frame / "
        "IfcMember:Post"},
       {"IfcSite:Site", unplaced_label}},
      {"a site outside the project brings its structure",
       edited(fixture, {{"#2=IFCRELAGGREGATES('0UnplacedAggregate0001',$,$,$,#1,(#10));", ""},
                        {"#10=IFCSITE", contained}}),
       {"IfcProject:Project / Ost_Nieumieszczone / Ost_Sciany / IfcWall:Lost wall",
        "IfcProject:Project / Ost_Nieumieszczone / IfcSite:Site / IfcBuilding:Building / "
        "IfcBuildingStorey:Level 1 / Ost_Plyty_Grube / IfcSlab:Lost slab"},
       {unplaced_label}},
      {"a second project's site goes below the node, the project does not",
       edited(fixture, {{"#2=IFCRELAGGREGATES('0UnplacedAggregate0001',$,$,$,#1,(#10));",
                         "#2=IFCRELAGGREGATES('0UnplacedAggregate0001',$,$,$,#6,(#10));\n"
                         "#6=IFCPROJECT('0UnplacedProject000002',$,'Second',$,$,$,$,(#54),#81);\n"
                         "#7=IFCRELAGGREGATES('0UnplacedAggregate0004',$,$,$,#1,());"},
                        {"#10=IFCSITE", contained}}),
       {"IfcProject:Project / Ost_Nieumieszczone / Ost_Sciany / IfcWall:Lost wall",
        "IfcProject:Project / Ost_Nieumieszczone / IfcSite:Site / IfcBuilding:Building / "
        "IfcBuildingStorey:Level 1 / Ost_Plyty_Grube / IfcSlab:Lost slab"},
       {unplaced_label}},
      {"a product library: a site and one piece of furniture",
       site_and_furniture,
       {"IfcProject:Library / Ost_Nieumieszczone / Ost_Meble / IfcFurniture:Desk"},
       {"IfcSite:Site", unplaced_label}},
  };
  for (const Placement_Case& c : cases) {
    // Names the case in every failure below, which otherwise would show only paths and labels.
    SCOPED_TRACE(c.what);
    // Empty here means that the fixture was not read or that the text of an edit was not found in
    // it.
    ASSERT_FALSE(c.text.empty());
    std::unique_ptr<Ifc_Tree> tree;
    // No case may show a warning. A product that no relation places is neither of an unknown type
    // nor undrawn, so listing it below its own node is all the open has to do.
    EXPECT_EQ(warnings_on_open(c.text, &tree), std::vector<std::u16string>{});
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> children = project_children(*tree);
    EXPECT_EQ(children, c.project_children);
    // Compares the number of such nodes in the whole tree with the number directly below the
    // project. They differ if one turns up deeper in the tree; together with the list checked
    // above, this means none at all when everything is in its storey.
    EXPECT_EQ(find_all(*tree, unplaced_label).size(),
              std::count(children.begin(), children.end(), unplaced_label));
    // The paths are matched in full, from the project down to the product, so a product filed
    // under the wrong kind or the wrong storey counts as not found.
    for (const std::string& wanted : c.drawn) {
      std::vector<std::string> found;
      for (const Ifc_Tree_Node* n : all_nodes(*tree))
        if (n->get_product() && path(n) == wanted) {
          found.push_back(wanted);
          EXPECT_TRUE(n->get_product()->has_geometry()) << wanted;
        }
      // The scan does not stop at the first match, so the count also catches a product listed
      // twice under one path. Zero means it is missing or stands elsewhere.
      EXPECT_EQ(found.size(), 1u) << wanted << " is not in the tree";
    }
  }
  // The furniture stands where the file puts it (the view's frame is moved by the project
  // offset).
  std::unique_ptr<Ifc_Tree> tree;
  // The warnings are not looked at here, as the last case above has checked them for this same
  // text. Only the tree is wanted.
  warnings_on_open(site_and_furniture, &tree);
  ASSERT_NE(tree, nullptr);
  const Ifc_Tree_Node* desk = find_one(*tree, "IfcFurniture:Desk");
  ASSERT_NE(desk, nullptr);
  Vector3d lo, hi;
  // ASSERT, because without a box the two corners would hold no result to compare.
  ASSERT_TRUE(desk->get_product()->get_world_box(lo, hi));
  // Added back to each corner below, since the box is in the moved frame and the expected values
  // are the file's own coordinates.
  const Vector3d offset = tree->project_offset();
  // The profile of 1 m x 0.5 m is centred on its origin and placed at (10, 20, 0), so x runs from
  // 10 - 0.5 to 10 + 0.5 and y from 20 - 0.25 to 20 + 0.25. The extrusion goes up from the
  // placement, so z runs from 0 to 0.8.
  EXPECT_NEAR(lo.x + offset.x, 9.5, 1e-9);
  EXPECT_NEAR(lo.y + offset.y, 19.75, 1e-9);
  EXPECT_NEAR(lo.z + offset.z, 0, 1e-9);
  EXPECT_NEAR(hi.x + offset.x, 10.5, 1e-9);
  EXPECT_NEAR(hi.y + offset.y, 20.25, 1e-9);
  EXPECT_NEAR(hi.z + offset.z, 0.8, 1e-9);
  EXPECT_TRUE(find_one(*tree, unplaced_label)->has_elements());
}

// The advanced B-rep's plane face is drawn, its face bounded by one circle is what is left out.
TEST(UnshownProducts, AnAdvancedBrepKeepsItsPlaneFacesAndSaysItLeftCurvedOnesOut) {
  // The fixture is opened where it lies, without a temporary copy, because its text is not edited.
  // Its warning is already checked in the first test; this one looks at the product behind it.
  geometry_init();
  // Must outlive the model, which is kept here to the end of the test, so both it and its scope
  // are declared first.
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Opened_Model model =
      open_model_file(utf8_to_utf16(std::string(IFC_FIXTURES_DIR) + "/undrawn_geometry.ifc"));
  ASSERT_NE(model.tree, nullptr);
  const Ifc_Tree_Node* node = find_one(*model.tree, "IfcBuildingElementProxy:Curved B-rep");
  ASSERT_NE(node, nullptr);
  const Ifc_Product* brep = node->get_product();
  // A mesh and an undrawn item together are what sets this product apart: leaving out one face
  // must not drop the faces that can be drawn.
  EXPECT_TRUE(brep->has_geometry());
  const std::vector<const Ifc_Geometric_Representation_Item*> left_out = brep->undrawn_items();
  // ASSERT, as the next line reads the first entry.
  ASSERT_EQ(left_out.size(), 1u);
  EXPECT_EQ(left_out[0]->undrawn_geometry(), Undrawn_Geometry::curved_faces_left_out);
  // The list belongs to the single product: a wall that is drawn completely has an empty one,
  // though another product of the same file does not.
  EXPECT_TRUE(find_one(*model.tree, "IfcWall:Drawn wall")->get_product()->undrawn_items().empty());
}

namespace {

// Records added to the bundled house (lengths in mm): a block as large as the ground floor's
// south wall #81, a niche-sized extrusion and block, a sphere, a half-space, and booleans over
// them. #76 is the house's up direction, #77 the wall's own extrusion, #14 the origin placement,
// #16 the body context.
constexpr const char* boolean_records = R"(#1000=IFCCARTESIANPOINT((0.,-150.,0.));
#1001=IFCAXIS2PLACEMENT3D(#1000,$,$);
#1002=IFCBLOCK(#1001,10000.,300.,3000.);
#1003=IFCCARTESIANPOINT((7500.,0.));
#1004=IFCAXIS2PLACEMENT2D(#1003,$);
#1005=IFCRECTANGLEPROFILEDEF(.AREA.,$,#1004,1000.,400.);
#1006=IFCCARTESIANPOINT((0.,0.,500.));
#1007=IFCAXIS2PLACEMENT3D(#1006,$,$);
#1008=IFCEXTRUDEDAREASOLID(#1005,#1007,#76,1000.);
#1009=IFCCARTESIANPOINT((2000.,-200.,500.));
#1010=IFCAXIS2PLACEMENT3D(#1009,$,$);
#1011=IFCBLOCK(#1010,1000.,400.,1000.);
#1012=IFCSPHERE(#1010,300.);
#1013=IFCCSGSOLID(#1011);
#1014=IFCCARTESIANPOINT((0.,0.,2500.));
#1015=IFCAXIS2PLACEMENT3D(#1014,$,$);
#1016=IFCPLANE(#1015);
#1017=IFCHALFSPACESOLID(#1016,.F.);
#1020=IFCBOOLEANRESULT(.DIFFERENCE.,#1002,#1008);
#1021=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1011);
#1022=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#1002,#1017);
#1023=IFCBOOLEANRESULT(.DIFFERENCE.,#1020,#1011);
#1024=IFCBOOLEANRESULT(.UNION.,#1008,#1011);
#1025=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1024);
#1026=IFCBOOLEANRESULT(.INTERSECTION.,#77,#1002);
#1027=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1013);
#1028=IFCBOOLEANRESULT(.DIFFERENCE.,#1002,#1012);
#1029=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1008);
#1030=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#77,#1017);
#1031=IFCBOOLEANRESULT(.DIFFERENCE.,#1032,#1008);
#1032=IFCBOOLEANRESULT(.DIFFERENCE.,#1031,#1011);
#1033=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#1020,#1017);
#1034=IFCBLOCK(#1010,1000.,0.,1000.);
#1035=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1034);
#1036=IFCCSGSOLID(#1034);
#1037=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1036);
#1038=IFCBOOLEANRESULT(.DIFFERENCE.,#1034,#1008);
#1040=IFCSHAPEREPRESENTATION(#16,'Body','CSG',(#1020));
#1041=IFCREPRESENTATIONMAP(#14,#1040);
#1042=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#13,$,$);
#1043=IFCMAPPEDITEM(#1041,#1042);
)";

// The house with the south wall's body (#79) made of the one item given.
std::string house_with_wall_body(const std::string& item, const char* representation_type) {
  std::string text =
      step_edits::read_step_text(std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc");
  // The header section ends with ENDSEC; too, so the search runs from the back to find the end of
  // the data section. A house that could not be read is empty, finds nothing and gives an empty
  // text.
  const size_t data_end = text.rfind("ENDSEC;");
  if (data_end == std::string::npos) return {};
  // Inserted before the attributes of #79 are changed, because the position was taken from the
  // unchanged text and a replacement of another length would shift it.
  text.insert(data_end, boolean_records);
  // Attributes count from 0: 2 is the representation type and 3 the list of items, hence the
  // parentheses put around the single item. The type has to come with its STEP quotes, as the
  // cases write it. If either cannot be replaced, the result is empty.
  if (!step_edits::replace_attribute(text, 79, 2, representation_type) ||
      !step_edits::replace_attribute(text, 79, 3, "(" + item + ")"))
    return {};
  return text;
}

}  // namespace

// Primitives are drawn as boolean operands, at any depth and through mapped items, and the open
// says nothing of them. A boolean takes what its operands leave out: over a block whose values
// make no solid, the body is empty or its cut is not made, and the product is told under it.
TEST(UnshownProducts, ABooleanIsToldUnderTheOperandItLeavesOut) {
  geometry_init();
  // Names the wall #81 and not the block or the boolean: the product is what is told, and the
  // block only gives the reason. The block meant is #1034, whose second length is 0.
  const std::u16string unusable =
      u"1 product has geometry of a kind that is not drawn (IfcBlock with unusable values: 1): "
      u"#81.";
  // Each row makes one record of boolean_records the wall's whole body. The tools pass right
  // through the wall: the block #1002 spans y from -150 to 150, while the extrusion #1008 spans x
  // 7000 to 8000 and the block #1011 x 2000 to 3000, both from y -200 to 200 and z 500 to 1500. In
  // the row for #1032, #1031 and #1032 are each the first operand of the other, so following
  // operands has to come to an end there.
  struct Boolean_Case {
    const char* what;
    // A reference with its number sign; house_with_wall_body adds the parentheses of the list.
    const char* item;
    const char* representation_type;
    std::vector<std::u16string> warnings;
  } cases[] = {
      {"a block minus an extrusion", "#1020", "'CSG'", {}},
      {"the same through a mapped item", "#1043", "'MappedRepresentation'", {}},
      {"an extrusion minus a block", "#1021", "'CSG'", {}},
      {"a block clipped by a half-space", "#1022", "'Clipping'", {}},
      {"a nested difference over a block, flattened", "#1023", "'CSG'", {}},
      {"a clipping of a difference over a block", "#1033", "'Clipping'", {}},
      {"a block in a union that is cut away", "#1025", "'CSG'", {}},
      {"an extrusion intersected with a block", "#1026", "'CSG'", {}},
      {"a block among operands that refer back to their result", "#1032", "'CSG'", {}},
      {"an extrusion minus a CSG solid", "#1027", "'CSG'", {}},
      {"a block minus a sphere", "#1028", "'CSG'", {}},
      {"an extrusion minus an extrusion", "#1029", "'CSG'", {}},
      {"an extrusion clipped by a half-space", "#1030", "'Clipping'", {}},
      {"an extrusion minus a block without a width", "#1035", "'CSG'", {unusable}},
      {"an extrusion minus a CSG solid of that block", "#1037", "'CSG'", {unusable}},
      {"that block minus an extrusion", "#1038", "'CSG'", {unusable}},
  };
  for (const Boolean_Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = house_with_wall_body(c.item, c.representation_type);
    // Empty when the house could not be read or #79 could not be changed.
    ASSERT_FALSE(text.empty());
    // No tree is asked for, so this checks what the open tells and not the shape: a cut made in
    // the wrong place would not be noticed here.
    EXPECT_EQ(warnings_on_open(text), c.warnings);
  }
}
