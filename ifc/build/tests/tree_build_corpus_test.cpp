// Every file of the shared corpus of public IFC files builds its model tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <algorithm>

#include "ifc/tree_counts.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
namespace fs = std::filesystem;

struct Expected_Counts {
  const char* file;
  Ifc_Tree_Counts counts;  // nodes not compared
};

// Counted by hand from the files' text: the spatial records, and the elements listed by the
// containment relationships (openings, placed by their voids records, not counted).
const Expected_Counts hand_counted[] = {
    // Project, site, building, storey; a wall and a window; the opening is below the wall.
    {"wall-with-opening-and-window.ifc", {1, 1, 1, 1, 0, 2, 0, 0, 0}},
    // A project with a building and no site or storey; one beam in the building.
    {"beam-revolved-solid.ifc", {1, 0, 1, 0, 0, 1, 0, 0, 0}},
    // One storey holding 10 beams, 25 columns and the grid.
    {"grid-placement.ifc", {1, 1, 1, 1, 0, 36, 0, 0, 0}},
};

// Files without an IfcProject record: reading succeeds, the build answers false.
bool has_no_project(const std::string& name) { return name == "encoding.ifc"; }

TEST(TreeBuildCorpus, EveryFileBuildsItsTree) {
  const fs::path dir = CORVANE_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ifc" || ext == ".ifczip") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    Loaded model(file.string());
    ASSERT_TRUE(model.read_ok()) << name;
    EXPECT_FALSE(model.threw()) << name;
    if (has_no_project(name)) {
      EXPECT_FALSE(model.built()) << name;
      continue;
    }
    ASSERT_TRUE(model.built()) << name;
    const Ifc_Tree_Counts c = ifc_count_tree(model.tree());
    std::printf(
        "%-50s projects=%llu sites=%llu buildings=%llu storeys=%llu spaces=%llu "
        "elements=%llu\n",
        name.c_str(), (unsigned long long)c.projects, (unsigned long long)c.sites,
        (unsigned long long)c.buildings, (unsigned long long)c.storeys,
        (unsigned long long)c.spaces, (unsigned long long)c.elements);
    EXPECT_EQ(c.projects, 1u) << name;
    for (const Expected_Counts& e : hand_counted) {
      if (name != e.file) continue;
      EXPECT_EQ(c.sites, e.counts.sites) << name;
      EXPECT_EQ(c.buildings, e.counts.buildings) << name;
      EXPECT_EQ(c.storeys, e.counts.storeys) << name;
      EXPECT_EQ(c.spaces, e.counts.spaces) << name;
      EXPECT_EQ(c.elements, e.counts.elements) << name;
    }
  }
  EXPECT_FALSE(files.empty());
}

// Every node in pre-order with its entity id and its path: the ids and the order of siblings.
std::vector<std::string> tree_snapshot(Ifc_Tree& tree) {
  std::vector<std::string> lines;
  for (Ifc_Tree_Node* node : all_nodes(tree))
    lines.push_back(std::to_string(node->entity_id()) + " " + path(node));
  return lines;
}

// Loading a file again gives the same ids and the same tree, sibling order included. The files
// are those whose trees came out in another order from load to load, and one whose ids lie far
// apart.
TEST(TreeBuildCorpus, EveryLoadGivesTheSameIdsAndTree) {
  const fs::path dir = CORVANE_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  for (const char* name : {"acad2010_objects.ifc", "revit2012_janesville_restaurant.ifczip",
                           "Github_issue_512b.ifc"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> first;
    for (int round = 0; round < 3; ++round) {
      Loaded model((dir / name).string());
      ASSERT_TRUE(model.built());
      const std::vector<std::string> snapshot = tree_snapshot(model.tree());
      if (round == 0)
        first = snapshot;
      else
        ASSERT_EQ(snapshot, first) << "load " << round;
    }
    EXPECT_GT(first.size(), 10u);
  }
}

}  // namespace
