// An IFC 4.3 model of facilities and alignments in the window: the facility parts among the
// view's storeys, a revision with a renamed part, and a project file of both read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "facility_fixtures.h"
#include "foundation/codepage.h"
#include "foundation/revision_flags.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "ifc/spatial_types.h"
#include "main_window.h"
#include "render/ifc_renderer.h"
#include "ui/headless_services.h"

namespace {

std::string facility_text(const char16_t* text) {
  return text ? utf16_to_utf8(text) : std::string();
}

// "Type:Name" of the facilities and facility parts below the first root, each with the path of
// its facilities and parts above it, in tree order.
std::vector<std::string> facility_outline(const Ifc_Tree& tree) {
  std::vector<std::string> out;
  const Smp_Node* root = tree.first_root();
  for (const Smp_Node* n = root; n && n != root->next_after_subtree(); n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    if (!ifc_is_facility_type(node->type_id()) && !ifc_is_facility_part_type(node->type_id()))
      continue;
    std::string s;
    for (const Ifc_Tree_Node* up = node; up; up = up->parent_node())
      if (ifc_is_facility_type(up->type_id()) || ifc_is_facility_part_type(up->type_id()))
        s = std::string(ifc_type_name(up->type_id())) + ":" + facility_text(up->get_name()) +
            (s.empty() ? "" : " / " + s);
    out.push_back(s);
  }
  return out;
}

// The names of the view's storeys (lowest first), from the model's or the merged set.
std::vector<std::string> storey_names(const Storey_Set& set) {
  std::vector<std::string> names;
  for (const Storey& s : set) {
    const Ifc_Tree_Node* node = s.node ? s.node : (s.layer_node ? s.layer_node->linked_node() : nullptr);
    names.push_back(node ? facility_text(node->get_name()) : "?");
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Names and flags of the products a revision flagged changed, in tree order.
std::vector<std::string> facility_changes(const Ifc_Tree& tree) {
  std::vector<std::string> out;
  for (const Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    const Ifc_Product* p = node->get_product();
    if (p && (p->change_flags() & ~revision_flag::unchanged))
      out.push_back(facility_text(node->get_name()) + " " + std::to_string(p->change_flags()));
  }
  return out;
}

}  // namespace

TEST(FacilityWindow, PartsAreStoreysARenamedPartIsChangedAndAProjectKeepsThem) {
  app_test::Window_Fixture fixture;
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  app_test::Temp_Dir dir;
  Tfrm_ifc_view& w = fixture.window();
  const std::filesystem::path base = dir.path() / "infra.ifc";
  const std::filesystem::path revision = dir.path() / "infra-2.ifc";
  std::string text = facility_fixtures::infra_model();
  std::ofstream(base, std::ios::binary) << text;
  text.replace(text.find("'Pier'"), 6, "'Pier 1'");
  std::ofstream(revision, std::ios::binary) << text;

  ASSERT_TRUE(w.load_file(utf8_to_utf16(base.string())));
  const std::vector<std::string> outline = {
      "IfcBridge:B1", "IfcBridge:B1 / IfcBridgePart:Deck", "IfcBridge:B1 / IfcBridgePart:Pier",
      "IfcRoad:R1",   "IfcRoad:R1 / IfcRoadPart:Carriageway",
      "IfcRailway:W1", "IfcRailway:W1 / IfcRailwayPart:Track"};
  EXPECT_EQ(facility_outline(*w.get_model_tree()), outline);
  // The parts with products are the view's storeys (spread apart and shown alone as storeys are).
  EXPECT_EQ(storey_names(w.get_renderer()->scene.storeys),
            (std::vector<std::string>{"Carriageway", "Deck", "Pier", "Track"}));

  w.open_revisions(utf8_to_utf16(revision.string()));
  const std::vector<std::string> changes = facility_changes(*w.get_model_tree());
  // The renamed part is changed on both sides; nothing else is.
  std::string listed;
  for (const std::string& c : changes) listed += c + "; ";
  ASSERT_EQ(changes.size(), 2u) << listed;
  EXPECT_EQ(changes[0].rfind("Pier ", 0), 0u) << changes[0];
  EXPECT_EQ(changes[1].rfind("Pier 1 ", 0), 0u) << changes[1];
  EXPECT_FALSE(storey_names(w.get_renderer()->scene.merged_storeys).empty());

  const std::u16string project = utf8_to_utf16((dir.path() / "infra.qpf").string());
  ASSERT_TRUE(w.write_project_file(project));
  ASSERT_TRUE(w.load_file(project));
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 2u);
  EXPECT_EQ(facility_outline(*w.get_model_tree()), outline);
  EXPECT_EQ(facility_changes(*w.get_model_tree()), changes);
}
