// The model-tree build on a hand-written file: project root, category split, Stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "ifc/ifc_schema_ids.h"
#include "temp_folder.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
using Labels = std::vector<std::string>;

const std::string building_path = "IfcProject:First project / IfcSite:Site / IfcBuilding:Building";

TEST(TreeBuild, ProjectAfterItsRelationshipsAndTheSecondProjectIgnored) {
  Loaded model(data_path("tree_build.ifc"));
  ASSERT_TRUE(model.read_ok());
  ASSERT_TRUE(model.built());
  Ifc_Tree& tree = model.tree();
  ASSERT_NE(tree.first_root(), nullptr);
  EXPECT_EQ(tree.first_root()->next_sibling(), nullptr);
  auto* root = static_cast<Ifc_Tree_Node*>(tree.first_root());
  EXPECT_EQ(label(root), "IfcProject:First project");
  EXPECT_EQ(child_labels(root), Labels{"IfcSite:Site"});
  // Nothing of the second project is in the tree.
  EXPECT_TRUE(find_all(tree, "IfcProject:Second project").empty());
  EXPECT_TRUE(find_all(tree, "IfcSite:Other site").empty());
  EXPECT_TRUE(root->has_elements());
  EXPECT_EQ(tree.geometry_generated, 0);
  EXPECT_EQ(tree.update_lock(), 0);
}

TEST(TreeBuild, OtherElementsMoveByKindAlsoAfterTheSpacesCategory) {
  Loaded model(data_path("tree_build.ifc"));
  ASSERT_TRUE(model.built());
  Ifc_Tree& tree = model.tree();
  // The building lists its spaces category before its storeys; all of them are split.
  EXPECT_EQ(child_labels(find_one(tree, "IfcBuilding:Building")),
            (Labels{"IfcBuildingStorey:Level 1", "IfcBuildingStorey:Level 2", "Ost_Obszary"}));
  struct Case {
    const char* node;
    std::string path;
  };
  const Case cases[] = {
      {"IfcTransportElement:Lift",
       building_path + " / IfcBuildingStorey:Level 1 / Ost_Building_Element_Proxy / "
                       "IfcTransportElement:Lift"},
      {"IfcTransportElement:Lift 2",
       building_path + " / IfcBuildingStorey:Level 2 / Ost_Building_Element_Proxy / "
                       "IfcTransportElement:Lift 2"},
      {"IfcTransportElement:Hall lift",
       building_path + " / Ost_Obszary / IfcSpace:Hall / Ost_Building_Element_Proxy / "
                       "IfcTransportElement:Hall lift"},
      // Kind 3 stays among the other elements.
      {"IfcFlowTerminal:Terminal",
       building_path + " / IfcBuildingStorey:Level 2 / Ost_Pozostale / IfcFlowTerminal:Terminal"},
  };
  for (const Case& c : cases) {
    Ifc_Tree_Node* n = find_one(tree, c.node);
    ASSERT_NE(n, nullptr) << c.node;
    EXPECT_EQ(path(n), c.path);
  }
  // The hall's other-elements category was emptied by the split and is gone.
  EXPECT_EQ(child_labels(find_one(tree, "IfcSpace:Hall")), Labels{"Ost_Building_Element_Proxy"});
}

TEST(TreeBuild, StopEndsTheUpdateAndFails) {
  Loaded model(data_path("tree_build.ifc"), 1);
  ASSERT_TRUE(model.read_ok());
  EXPECT_FALSE(model.built());
  EXPECT_TRUE(model.services().stop_reported());
  EXPECT_EQ(model.tree().update_lock(), 0);
}

TEST(TreeBuild, FileWithoutProjectFails) {
  Loaded model(data_path("tree_no_project.ifc"));
  ASSERT_TRUE(model.read_ok());
  EXPECT_FALSE(model.built());
  EXPECT_FALSE(model.threw());
  EXPECT_EQ(model.tree().first_root(), nullptr);
}

// The fixture's instance numbers moved up: every fourth stays, the others go around 2^31 (both
// sides of 2^31 - 1), above 2^32 and above 2^40.
std::uint64_t moved_number(std::uint64_t n) {
  switch (n % 4) {
    case 1:
      return (std::uint64_t{1} << 31) - 40 + n;
    case 2:
      return (std::uint64_t{1} << 32) + n;
    case 3:
      return (std::uint64_t{1} << 40) + n;
    default:
      return n;
  }
}

// The STEP text with every "#n" outside strings and comments renumbered by moved_number.
std::string with_moved_numbers(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {  // a string, with '' inside it
      std::size_t end = i + 1;
      while (end < text.size() &&
             !(text[end] == '\'' && (end + 1 >= text.size() || text[end + 1] != '\'')))
        end += text[end] == '\'' ? 2 : 1;
      out.append(text, i, end + 1 - i);
      i = end + 1;
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      out.append(text, i, end + 2 - i);
      i = end + 2;
    } else if (c == '#' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      std::size_t end = i + 1;
      std::uint64_t n = 0;
      for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end)
        n = n * 10 + std::uint64_t(text[end] - '0');
      out += "#" + std::to_string(moved_number(n));
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// One line per node in pre-order: its path and the instance number it shows, the small file's
// numbers moved as the large file's were.
std::vector<std::string> tree_lines(Ifc_Tree& tree, bool move) {
  std::vector<std::string> lines;
  for (Ifc_Tree_Node* n : all_nodes(tree)) {
    const std::uint64_t id = n->get_step_id();
    lines.push_back(path(n) + " #" + std::to_string(move && id != 0 ? moved_number(id) : id));
  }
  return lines;
}

TEST(TreeBuild, LargeInstanceNumbersGiveTheSameTree) {
  std::ifstream in(data_path("tree_build.ifc"), std::ios::binary);
  const std::string small_text((std::istreambuf_iterator<char>(in)), {});
  Temp_Folder folder;
  folder.write("large.ifc", with_moved_numbers(small_text));
  ASSERT_NE(folder.read("large.ifc").find("#1099511627779="), std::string::npos);

  Loaded small(data_path("tree_build.ifc"));
  ASSERT_TRUE(small.built());
  const std::vector<std::string> expected = tree_lines(small.tree(), true);
  Loaded large((folder / "large.ifc").string());
  ASSERT_TRUE(large.built());
  EXPECT_TRUE(large.services().warnings().empty());
  EXPECT_EQ(tree_lines(large.tree(), false), expected);
  // The walls' numbers: 22 around 2^32, 23 around 2^40.
  EXPECT_EQ(find_one(large.tree(), "IfcWall:Styled wall")->get_step_id(), 4294967318u);
  EXPECT_EQ(find_one(large.tree(), "IfcWall:Plain wall")->get_step_id(), 1099511627799u);
}

}  // namespace
