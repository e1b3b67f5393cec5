// IFC 4.3 facilities and alignments in the model tree, the storeys branch and the rows, on
// models written at test time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "facility_fixtures.h"
#include "ifc/generated_rows.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/layer_tree_build.h"
#include "ifc/lay_tree.h"
#include "ifc/spatial_types.h"
#include "temp_folder.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
using Labels = std::vector<std::string>;

// The infra model (with `extra` records before its end) written to a file of its own and loaded.
class Infra_Model {
 public:
  // Calling it without an argument loads the plain model, since inserting an empty string leaves
  // the text as it is. The file is written and loaded before the constructor body runs, so a test
  // has only to check built() before it reads the tree.
  explicit Infra_Model(const std::string& extra = {})
      : path_(write(folder_, facility_fixtures::infra_model(), extra)), model_(path_) {}
  Loaded& loaded() { return model_; }
  Ifc_Tree& tree() { return model_.tree(); }
  Ifc_Tree_Node* one(const std::string& wanted) { return find_one(model_.tree(), wanted); }

 private:
  // Static with the folder passed in, because it runs while the object is still being constructed.
  // It takes text by value because it edits it.
  static std::string write(const Temp_Folder& folder, std::string text, const std::string& extra) {
    // The header section ends with "ENDSEC;" as well, so the search runs from the back: the
    // records must land at the end of the DATA section. Each extra record has to bring its own
    // line end.
    text.insert(text.rfind("ENDSEC;"), extra);
    folder.write("infra.ifc", text);
    return (folder / "infra.ifc").string();
  }
  // The order of these three members matters, as they are initialised in declaration order: the
  // folder must exist before write() uses it, and the path before the model loads it. On
  // destruction the model goes first and the folder last.
  Temp_Folder folder_;
  std::string path_;
  Loaded model_;
};

// The labels of the node's children in their order, without its property branch.
Labels ordered_children(const Ifc_Tree_Node* node) {
  // The node must not be null, as it is dereferenced at once. The property branch is an ordinary
  // sibling among the children, so it is told apart by its type id.
  Labels v;
  for (const Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() != ifc_type::Ost_PropertyBranch) v.push_back(label(c));
  return v;
}

// "Caption=value" of the node's " Element Specific" rows, in their order.
Labels element_rows(Ifc_Tree_Node* node) {
  // Generates the rows for this one node first, because the lookup below finds only what is
  // already in the tree. That is why the node is not const here.
  add_element_specific_rows(node);
  Labels rows;
  const Ifc_Tree_Node* branch = node->find_property_branch();
  // A node without a property branch gives an empty list, which the caller's size check then
  // reports.
  for (const Ifc_Tree_Node* g = branch ? branch->first_child_node() : nullptr; g;
       g = g->next_sibling_node()) {
    // The leading space belongs to the caption. A group without an object is skipped before its
    // name is read.
    if (!g->object() || narrow(g->object()->get_name()) != " Element Specific") continue;
    for (const Ifc_Tree_Node* r = g->first_child_node(); r; r = r->next_sibling_node()) {
      // Declared inside the loop so that no row starts with the text of the one before.
      std::u16string value;
      r->object()->get_value_text(value);
      rows.push_back(narrow(r->object()->get_name()) + "=" + narrow(value.c_str()));
    }
  }
  return rows;
}

const std::string infra_site = "IfcProject:Infra / IfcSite:Site";
// Built from the string above. Both are in one source file, so they are initialised in the order
// written.
const std::string infra_bridge = infra_site + " / IfcBridge:B1";

// Compares whole paths, so a wrong parent at any level fails. Facilities and parts hang directly
// under their parent, while a product has a family node in between: G1 is contained in Deck by #56
// and is expected at Deck / Ost_Belki / IfcBeam:G1.
TEST(FacilityTree, FacilitiesAndTheirPartsHoldTheirProductsWhereTheFilePlacesThem) {
  Infra_Model model;
  ASSERT_TRUE(model.loaded().built());
  struct Case {
    const char* node;
    std::string path;
  };
  const Case cases[] = {
      // Aggregated into the site, not "not in the spatial structure".
      {"IfcBridge:B1", infra_bridge},
      {"IfcBridgePart:Deck", infra_bridge + " / IfcBridgePart:Deck"},
      {"IfcBridgePart:Pier", infra_bridge + " / IfcBridgePart:Pier"},
      {"IfcBeam:G1", infra_bridge + " / IfcBridgePart:Deck / Ost_Belki / IfcBeam:G1"},
      {"IfcSlab:S1", infra_bridge + " / IfcBridgePart:Deck / Ost_Plyty_Grube / IfcSlab:S1"},
      {"IfcColumn:C1", infra_bridge + " / IfcBridgePart:Pier / Ost_Slupy / IfcColumn:C1"},
      {"IfcBearing:Bearing",
       infra_bridge + " / IfcBridgePart:Pier / Ost_Pozostale / IfcBearing:Bearing"},
      {"IfcRoad:R1", infra_site + " / IfcRoad:R1"},
      {"IfcRoadPart:Carriageway", infra_site + " / IfcRoad:R1 / IfcRoadPart:Carriageway"},
      {"IfcSlab:Pavement",
       infra_site + " / IfcRoad:R1 / IfcRoadPart:Carriageway / Ost_Plyty_Grube / IfcSlab:Pavement"},
      {"IfcCourse:Base",
       infra_site + " / IfcRoad:R1 / IfcRoadPart:Carriageway / Ost_Nawierzchnie / IfcCourse:Base"},
      {"IfcPavement:Surface", infra_site +
           " / IfcRoad:R1 / IfcRoadPart:Carriageway / Ost_Nawierzchnie / IfcPavement:Surface"},
      {"IfcKerb:Kerb",
       infra_site + " / IfcRoad:R1 / IfcRoadPart:Carriageway / Ost_Nawierzchnie / IfcKerb:Kerb"},
      {"IfcRailway:W1", "IfcProject:Infra / IfcRailway:W1"},
      {"IfcRailwayPart:Track", "IfcProject:Infra / IfcRailway:W1 / IfcRailwayPart:Track"},
      {"IfcMember:Sleeper",
       "IfcProject:Infra / IfcRailway:W1 / IfcRailwayPart:Track / Ost_Elementy / IfcMember:Sleeper"},
      {"IfcRail:Rail",
       "IfcProject:Infra / IfcRailway:W1 / IfcRailwayPart:Track / Ost_Tory / IfcRail:Rail"},
      {"IfcTrackElement:Frog",
       "IfcProject:Infra / IfcRailway:W1 / IfcRailwayPart:Track / Ost_Tory / IfcTrackElement:Frog"},
      {"IfcSignal:Signal",
       "IfcProject:Infra / IfcRailway:W1 / IfcRailwayPart:Track / Ost_Elektr / IfcSignal:Signal"},
  };
  for (const Case& c : cases) {
    const Ifc_Tree_Node* n = model.one(c.node);
    // Stops the test before path() is asked about a missing node; the label in the message names
    // the case.
    ASSERT_NE(n, nullptr) << c.node;
    EXPECT_EQ(path(n), c.path);
  }
  // Also covers nodes outside the table, such as alignments and their segments: none may be left
  // without a known type.
  for (const Ifc_Tree_Node* n : all_nodes(model.tree()))
    EXPECT_NE(n->type_id(), ifc_type::aaa_no_ifc_type) << path(n);
}

TEST(FacilityTree, AlignmentsListTheirLayoutsSegmentsReferentsAndChildrenInNestingOrder) {
  Infra_Model model;
  ASSERT_TRUE(model.loaded().built());
  const Ifc_Tree_Node* a1 = model.one("IfcAlignment:A1");
  ASSERT_NE(a1, nullptr);
  // Aggregated under the project and referenced in the site: the aggregation places it.
  EXPECT_EQ(path(a1), "IfcProject:Infra / IfcAlignment:A1");
  // The six children come from three relationships: #130 nests the layouts, #134 the referents,
  // and #137 aggregates A1.1. Comparing the full list checks the order and also that nothing else,
  // such as a family node, stands between or beside them.
  EXPECT_EQ(ordered_children(a1),
            (Labels{"IfcAlignmentHorizontal:H1", "IfcAlignmentVertical:V1", "IfcAlignmentCant:C1L",
                    "IfcReferent:Start", "IfcReferent:Km 0+100", "IfcAlignment:A1.1"}));
  // #131 lists #112 before #114, so the line comes before the arc. The parameter records #111 and
  // #113 do not show up as children.
  EXPECT_EQ(ordered_children(model.one("IfcAlignmentHorizontal:H1")),
            (Labels{"IfcAlignmentSegment:H1 line", "IfcAlignmentSegment:H1 arc"}));
  EXPECT_EQ(ordered_children(model.one("IfcAlignmentVertical:V1")),
            (Labels{"IfcAlignmentSegment:V1 grade"}));
  EXPECT_EQ(ordered_children(model.one("IfcAlignmentCant:C1L")),
            (Labels{"IfcAlignmentSegment:C1 cant"}));
  // Only referenced in the road: listed there, filed by its family as the road's products are.
  EXPECT_EQ(path(model.one("IfcAlignment:A2")),
            infra_site + " / IfcRoad:R1 / Ost_Pozycjonowanie / IfcAlignment:A2");
  // Related to nothing, with a shape: not in the spatial structure.
  EXPECT_EQ(path(model.one("IfcAlignment:A3")),
            "IfcProject:Infra / Ost_Nieumieszczone / Ost_Pozycjonowanie / IfcAlignment:A3");
}

TEST(FacilityTree, ReferencesPlaceOnlyWhatNoOtherRelationshipPlaces) {
  // The site references the girder and the alignment's referent after they were placed, and a
  // later containment moves a product that a reference placed first.
  const std::string extra =
      "#900=IFCRELREFERENCEDINSPATIALSTRUCTURE('0Ref000000000000000900',$,$,$,(#40,#120,#43),#20);\n"
      "#901=IFCRELCONTAINEDINSPATIALSTRUCTURE('0Cont00000000000000901',$,$,$,(#43),#22);\n";
  // G1, Start and Pavement already have a place from #56, #134 and #58 when #900 references all
  // three in the site.
  Infra_Model model(extra);
  ASSERT_TRUE(model.loaded().built());
  // The containment in Deck holds against the later reference in the site.
  EXPECT_EQ(path(model.one("IfcBeam:G1")),
            infra_bridge + " / IfcBridgePart:Deck / Ost_Belki / IfcBeam:G1");
  // Nesting under A1 holds in the same way as a containment does.
  EXPECT_EQ(path(model.one("IfcReferent:Start")),
            "IfcProject:Infra / IfcAlignment:A1 / IfcReferent:Start");
  // Pavement is contained in Carriageway by #58, referenced in the site by #900 and contained in
  // Deck by #901. The expected path follows #901, so a later containment moves a product although
  // a reference does not.
  EXPECT_EQ(path(model.one("IfcSlab:Pavement")),
            infra_bridge + " / IfcBridgePart:Deck / Ost_Plyty_Grube / IfcSlab:Pavement");
}

TEST(FacilityTree, AttributesOfFacilitiesPartsAndAlignmentsAreRows) {
  Infra_Model model;
  ASSERT_TRUE(model.loaded().built());
  struct Case {
    const char* node;
    Labels rows;  // the rows before those every product gets
  };
  // An attribute given as $ makes no row, while a zero does: "H1 arc" has no tags and starts at
  // its point, but "H1 line" lists both radii as 0. A segment's rows come from its parameter
  // record, #111 for "H1 line", and the point is split into X and Y. The order is not always the
  // file's: B1 has its LongName before its PredefinedType in the record, and the rows the other
  // way round.
  const Case cases[] = {
      {"IfcBridge:B1", {"PredefinedType=GIRDER", "LongName=Bridge one"}},
      {"IfcBridgePart:Deck", {"UsageType=LONGITUDINAL", "PredefinedType=DECK"}},
      {"IfcRailwayPart:Track", {"UsageType=LONGITUDINAL", "PredefinedType=TRACK"}},
      {"IfcReferent:Start", {"PredefinedType=STATION"}},
      {"IfcAlignmentCant:C1L", {"RailHeadDistance=1.5"}},
      {"IfcAlignmentSegment:H1 line",
       {"StartTag=P0", "EndTag=P1", "StartPoint X=100", "StartPoint Y=200", "StartDirection=0.5",
        "StartRadiusOfCurvature=0", "EndRadiusOfCurvature=0", "SegmentLength=120",
        "PredefinedType=LINE"}},
      {"IfcAlignmentSegment:H1 arc",
       {"StartPoint X=100", "StartPoint Y=200", "StartDirection=0.5",
        "StartRadiusOfCurvature=300", "EndRadiusOfCurvature=300", "SegmentLength=40",
        "PredefinedType=CIRCULARARC"}},
      {"IfcAlignmentSegment:V1 grade",
       {"StartDistAlong=0", "HorizontalLength=160", "StartHeight=12.5", "StartGradient=0.02",
        "EndGradient=-0.01", "RadiusOfCurvature=900", "PredefinedType=PARABOLICARC"}},
      {"IfcAlignmentSegment:C1 cant",
       {"StartDistAlong=0", "HorizontalLength=160", "StartCantLeft=0", "EndCantLeft=0.075",
        "StartCantRight=0", "EndCantRight=0", "PredefinedType=LINEARTRANSITION"}},
  };
  for (const Case& c : cases) {
    Ifc_Tree_Node* node = model.one(c.node);
    ASSERT_NE(node, nullptr) << c.node;
    Labels rows = element_rows(node);
    // Needed before the resize, which would otherwise pad a short list with empty strings.
    ASSERT_GE(rows.size(), c.rows.size()) << c.node;
    // Cuts off the rows shared by products, so C1L is compared by its single RailHeadDistance row.
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows) << c.node;
  }
}

// The storeys branch's nodes below a node, as "label" with their children in brackets.
std::string storeys_outline(const Lay_Tree_Node* node) {
  // Recurses depth first and keeps sibling order. A node with no listed children gets no brackets,
  // so a bridge with two parts reads "B1 [Deck, Pier]".
  std::string s;
  for (const Lay_Tree_Node* c = node->first_child_lay(); c; c = c->next_sibling_lay()) {
    // Skipping a node skips everything below it too, which keeps products and their groups out of
    // the outline.
    if (!ifc_is_facility_type(c->type_id()) && !ifc_is_facility_part_type(c->type_id()) &&
        c->type_id() != ifc_type::IfcSite)
      continue;
    // The text is empty until the first listed child is added, so skipped nodes leave no stray
    // comma.
    if (!s.empty()) s += ", ";
    s += narrow(c->get_name());
    const std::string inner = storeys_outline(c);
    if (!inner.empty()) s += " [" + inner + "]";
  }
  return s;
}

TEST(FacilityTree, FacilityPartsStandForStoreysInEveryMergeMode) {
  // A second bridge with two parts: by elevation, parts merge by their place among their
  // facility's parts; by name, only equal names merge.
  const std::string second_bridge =
      "#910=IFCBRIDGE('0Bridge000000000000002',$,'B2',$,$,#9,$,$,.ELEMENT.,.ARCHED.);\n"
      "#911=IFCBRIDGEPART('0BridgeDeck00000000002',$,'Deck',$,$,#9,$,$,.PARTIAL.,.LONGITUDINAL.,.DECK.);\n"
      "#912=IFCBRIDGEPART('0BridgePier00000000002',$,'Pylon',$,$,#9,$,$,.PARTIAL.,.VERTICAL.,.PYLON.);\n"
      "#913=IFCRELAGGREGATES('0Agg000000000000000913',$,$,$,#20,(#910));\n"
      "#914=IFCRELAGGREGATES('0Agg000000000000000914',$,$,$,#910,(#911,#912));\n"
      "#915=IFCBEAM('0Girder000000000000002',$,'G2',$,$,#9,#33,$,.GIRDER_SEGMENT.);\n"
      "#916=IFCRELCONTAINEDINSPATIALSTRUCTURE('0Cont00000000000000916',$,$,$,(#915),#912);\n";
  // The added ids start at #910, clear of the base model's, which end at #160. The new records
  // reuse its placement #9, site #20 and shape #33.
  Infra_Model model(second_bridge);
  ASSERT_TRUE(model.loaded().built());
  // Mode 0 merges nothing. Mode 1 pairs parts by position: Deck with Deck, then Pier with Pylon,
  // which keeps the later name. Mode 2 pairs them by name, so only the two Decks merge and Pier
  // and Pylon both stay. In modes 1 and 2 the merged bridge is called B2 but keeps B1's place
  // before R1.
  const struct {
    int32_t mode;
    std::string outline;
  } cases[] = {
      {0, "Site [B1 [Deck, Pier], R1 [Carriageway], B2 [Deck, Pylon]], W1 [Track]"},
      // Facilities merge by type alone and keep the last one's name.
      {1, "Site [B2 [Deck, Pylon], R1 [Carriageway]], W1 [Track]"},
      {2, "Site [B2 [Deck, Pier, Pylon], R1 [Carriageway]], W1 [Track]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Has to be set before the branch is built. The model is loaded once and shared by the three
    // modes.
    model.tree().storey_merge_mode = c.mode;
    // A new layer tree for each mode, so no nodes of the previous mode are left in the outline.
    Lay_Tree layers;
    build_storey_branch(model.tree(), layers);
    // The outline starts below the project, which is why its name is not in the expected strings.
    const Lay_Tree_Node* project = layers.storeys_root()->first_child_lay();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(storeys_outline(project), c.outline);
  }
}

}  // namespace
