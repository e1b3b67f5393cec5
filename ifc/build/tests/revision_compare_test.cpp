// Revision comparison on pairs of small hand-written revisions of one model.
#include "ifc/revision_compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "foundation/codepage.h"
#include "foundation/hash.h"
#include "foundation/ifc_config.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/layer_tree_build.h"
#include "ifc/lay_tree.h"
#include "ifc/model_load.h"
#include "revision_identity_types.h"
#include "tree_fixture.h"
#include "ui/headless_services.h"
#include "unplaced_house.h"
#include "facility_fixtures.h"
#include "temp_folder.h"

namespace {

using tree_fixture::find_one;
namespace flag = revision_flag;
using Edits = std::vector<std::pair<std::string, std::string>>;

// The file is read in binary so its bytes come back unaltered and an edit pattern matches exactly
// what is on disk. A file that can't be opened gives an empty string, which then shows up as
// failed lookups in replaced() when there are edits to apply.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Edits run in order, each on the text the earlier ones left, and each replaces only the first
// occurrence. A pattern therefore has to be long enough to hit the intended record first. A
// pattern that isn't found fails the test with its text as the message, but the remaining edits
// are still applied.
std::string replaced(std::string text,
                     const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// Reads a file and builds its tree, interning its texts in the pool of `pool_owner` (or its own);
// the store is released as after the geometry run.
std::unique_ptr<Ifc_Tree> load_tree(const std::string& path, Ifc_Tree* pool_owner) {
  Model_Load_Options options;
  options.pool_owner = pool_owner;
  Model_Load load = load_model(utf8_to_utf16(path), options);
  // The tree is moved out before the load is released, so it outlives it. A load that built
  // nothing gives null, which Revision_Pair checks after each call.
  std::unique_ptr<Ifc_Tree> tree = load.built ? std::move(load.tree) : nullptr;
  release_model_load(load);
  return tree;
}

// The base model and one revision of it, compared.
class Revision_Pair {
 public:
  // All the work happens here: write the edited copy, load both files, compare, drop the revision
  // tree. Settings that affect the comparison must thus be installed before a pair is constructed.
  // If a load fails, the constructor returns early and revision_root_ stays null, so later lookups
  // on the new side find nothing.
  Revision_Pair(const std::vector<std::pair<std::string, std::string>>& edits,
                const std::function<void(Ifc_Tree&, Ifc_Tree&)>& before_compare = {},
                const std::string& base_path = tree_fixture::data_path("revision_base.ifc"))
      : scope_(services_) {
    // One file per test and process: ctest runs the tests of this binary side by side.
    revision_path_ = ::testing::TempDir() + "revision_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                     std::to_string(getpid()) + ".ifc";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_tree reads it.
    std::ofstream(revision_path_, std::ios::binary) << replaced(read_text(base_path), edits);
    current_ = load_tree(base_path, nullptr);
    EXPECT_TRUE(current_);
    if (!current_) return;
    // The revision interns its texts in the base tree's pool, so the base must be loaded first and
    // must outlive the revision.
    revision_ = load_tree(revision_path_, current_.get());
    EXPECT_TRUE(revision_);
    if (!revision_) return;
    ifc_set_current_strings(&current_->text_pool());
    // The two paths go into separate lists. The revision is the first entry of its own list, which
    // is why its products report revision index 0.
    current_->opened_files().append(utf8_to_utf16(base_path));
    current_->revision_files().append(utf8_to_utf16(revision_path_));
    // This is the one moment when both trees are complete and not yet compared, so a test can set
    // up differences that the file text doesn't carry, such as world boxes.
    if (before_compare) before_compare(*current_, *revision_);
    // The returned root belongs to the current tree, as its last root, and stays valid after the
    // revision tree is destroyed on the next line.
    revision_root_ = compare_revisions(current_.get(), revision_.get());
    revision_.reset();
  }
  Revision_Pair(const Revision_Pair&) = delete;
  Revision_Pair& operator=(const Revision_Pair&) = delete;
  // The tree goes first, then the context, then the temporary file. The services and their scope
  // are members, so they are still in place while all three steps run.
  ~Revision_Pair() {
    current_.reset();
    ifc_context_reset();
    std::remove(revision_path_.c_str());
  }

  Ifc_Tree& tree() { return *current_; }
  Ifc_Tree_Node* revision_root() { return revision_root_; }
  // The old product of the label (first root), or the new one (revision root).
  Ifc_Product* old_product(const std::string& label) { return product_under(first_root(), label); }
  // Null means either that there is no revision root or that no node under it has the label. The
  // second is the normal result for an unchanged product, whose node was pruned.
  Ifc_Product* new_product(const std::string& label) {
    return product_under(revision_root_, label);
  }
  // 0xFFFF marks a label that wasn't found, so a missing product shows up as a failed comparison
  // in the test instead of a null dereference.
  uint16_t old_flags(const std::string& label) {
    Ifc_Product* p = old_product(label);
    return p ? p->change_flags() : 0xFFFF;
  }
  uint16_t new_flags(const std::string& label) {
    Ifc_Product* p = new_product(label);
    return p ? p->change_flags() : 0xFFFF;
  }

 private:
  Ifc_Tree_Node* first_root() { return static_cast<Ifc_Tree_Node*>(current_->first_root()); }
  // Walks the tree in document order and stops at the first node after the subtree, so a search
  // below the first root never strays into the revision root. For the last root that end is null,
  // hence the separate test of n. The first node with the label wins; labels have the form
  // "IfcWall:W1".
  static Ifc_Product* product_under(Ifc_Tree_Node* root, const std::string& label) {
    if (!root) return nullptr;
    const Smp_Node* end = root->next_after_subtree();
    for (Smp_Node* n = root; n && n != end; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      if (tree_fixture::label(node) == label) return node->get_product();
    }
    return nullptr;
  }

  // scope_ is built from services_, so services_ must be declared before it; destruction then runs
  // in the opposite order.
  Headless_Services services_;
  Scoped_Ui_Services scope_;
  std::string revision_path_;
  std::unique_ptr<Ifc_Tree> current_;
  std::unique_ptr<Ifc_Tree> revision_;
  // Not owned: the node lives in current_ and is gone once that tree is reset.
  Ifc_Tree_Node* revision_root_ = nullptr;
};

// Program settings with a revision tolerance, installed for one test.
class Scoped_Revision_Round {
 public:
  // The settings in force are remembered before the new ones are installed, and the destructor
  // puts them back. The program holds a pointer to config_, so this object must outlive every
  // comparison that should use the tolerance.
  explicit Scoped_Revision_Round(double percent) : previous_(program_config()) {
    config_.revision_round = percent;
    set_program_config(&config_);
  }
  ~Scoped_Revision_Round() { set_program_config(previous_); }

 private:
  Ifc_Config config_{u""};  // no file: nothing read or written
  Ifc_Config* previous_;
};

// Products of the base model that take part in the comparison. The space is checked separately
// because it is not comparable.
const char* const k_compared[] = {
    "IfcWall:W1",   "IfcWall:W2",  "IfcDoor:D1", "IfcSlab:S1", "IfcElementAssembly:A1",
    "IfcMember:M1", "IfcMember:M2"};

// Without edits the revision is a byte-for-byte copy of the base. Everything below its root is
// pruned, but the root itself remains as a record of the revision.
TEST(RevisionCompare, IdenticalRevisionKeepsOnlyItsRootAsLastRoot) {
  Revision_Pair pair(Edits{});
  ASSERT_NE(pair.revision_root(), nullptr);
  EXPECT_EQ(pair.tree().last_root(), pair.revision_root());
  EXPECT_EQ(pair.revision_root()->first_child(), nullptr);
  for (const char* label : k_compared) EXPECT_EQ(pair.old_flags(label), flag::unchanged) << label;
  EXPECT_EQ(pair.old_flags("IfcSpace:Room"), flag::unchanged);
}

// With a tolerance of 0.5, a change from 100 to 100.4 is off by 0.4 percent and counts as equal,
// while 100.6 is off by 0.6 percent and flags both versions of the wall.
TEST(RevisionCompare, PropertyValueWithinAndBeyondTheTolerance) {
  Scoped_Revision_Round round(0.5);
  {
    Revision_Pair pair(Edits{{"IFCREAL(100.)", "IFCREAL(100.4)"}});
    EXPECT_EQ(pair.old_flags("IfcWall:W1"), flag::unchanged);
    EXPECT_EQ(pair.new_product("IfcWall:W1"), nullptr);  // pruned with the unchanged nodes
  }
  {
    Revision_Pair pair(Edits{{"IFCREAL(100.)", "IFCREAL(100.6)"}});
    EXPECT_EQ(pair.old_flags("IfcWall:W1"), flag::properties_old);
    EXPECT_EQ(pair.new_flags("IfcWall:W1"), flag::properties_new);
    Ifc_Product* older = pair.old_product("IfcWall:W1");
    Ifc_Product* newer = pair.new_product("IfcWall:W1");
    ASSERT_TRUE(older && newer);
    // The two versions are linked in both directions, and with a single revision the newer one is
    // also the latest.
    EXPECT_EQ(older->newer_revision(), newer);
    EXPECT_EQ(newer->older_revision(), older);
    EXPECT_EQ(older->latest_revision(), newer);
    EXPECT_EQ(newer->revision_index(), 0);  // the first revision file
    EXPECT_EQ(pair.old_flags("IfcWall:W2"), flag::unchanged);
  }
}

TEST(RevisionCompare, PropertyChangesTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
  };
  // None of these edits changes a number, so no tolerance comes into play. The first one extends
  // the set's list and, in the same replacement, adds the record #48 that the list now names.
  const Case cases[] = {
      {"a property set gains a property",
       {{"(#44,#45));",
         "(#44,#45,#48));\n#48=IFCPROPERTYSINGLEVALUE('Extra',$,IFCINTEGER(1),$);"}}},
      {"a text value changes", {{"IFCLABEL('Plaster')", "IFCLABEL('Paint')"}}},
      {"a property is renamed", {{"'Finish'", "'Surface'"}}},
  };
  for (const Case& c : cases) {
    Revision_Pair pair(c.edits);
    EXPECT_EQ(pair.old_flags("IfcWall:W1"), flag::properties_old) << c.what;
    EXPECT_EQ(pair.new_flags("IfcWall:W1"), flag::properties_new) << c.what;
  }
}

// A material change counts as a change of identity, not of properties. It also rises from the
// member to the assembly that holds it, and both versions of the assembly are kept and linked
// although its own record is the same.
TEST(RevisionCompare, RenamedMaterialFlagsTheElementAndItsAssembly) {
  Revision_Pair pair(Edits{{"IFCMATERIAL('Steel'", "IFCMATERIAL('Iron'"}});
  EXPECT_EQ(pair.old_flags("IfcMember:M1"), flag::identity_old);
  EXPECT_EQ(pair.new_flags("IfcMember:M1"), flag::identity_new);
  EXPECT_EQ(pair.old_flags("IfcElementAssembly:A1"), flag::identity_old);
  EXPECT_EQ(pair.new_flags("IfcElementAssembly:A1"), flag::identity_new);
  ASSERT_NE(pair.new_product("IfcElementAssembly:A1"), nullptr);
  EXPECT_EQ(pair.new_product("IfcElementAssembly:A1")->older_revision(),
            pair.old_product("IfcElementAssembly:A1"));
  EXPECT_EQ(pair.old_flags("IfcMember:M2"), flag::unchanged);
}

TEST(RevisionCompare, DeletedAndAddedProducts) {
  // The door is swapped for one with another GlobalId, both in the list that holds it and in its
  // record. Nothing pairs the two, so the result is one deletion and one addition without links,
  // rather than a renamed door.
  Revision_Pair pair(Edits{{"(#20,#21,#22,#23,#30)", "(#20,#21,#25,#23,#30)"},
                           {"#22=IFCDOOR('0RevDoor10000000000001',$,'D1'",
                            "#25=IFCDOOR('0RevDoor20000000000001',$,'D2'"}});
  EXPECT_EQ(pair.old_flags("IfcDoor:D1"), flag::deleted);
  ASSERT_NE(pair.old_product("IfcDoor:D1"), nullptr);
  ASSERT_NE(pair.new_product("IfcDoor:D2"), nullptr);
  EXPECT_EQ(pair.old_product("IfcDoor:D1")->newer_revision(), nullptr);
  EXPECT_EQ(pair.new_flags("IfcDoor:D2"), flag::added);
  EXPECT_EQ(pair.new_product("IfcDoor:D2")->older_revision(), nullptr);
  EXPECT_EQ(pair.old_flags("IfcWall:W1"), flag::unchanged);
}

// Both names differ between the files, yet neither product is flagged. On a wall the same kind of
// edit would give identity_old.
TEST(RevisionCompare, SpatialElementsAndSpacesAreNeverCompared) {
  Revision_Pair pair(Edits{{"'Room'", "'Hall'"}, {"'Level 1'", "'Ground'"}});
  EXPECT_EQ(pair.old_flags("IfcSpace:Room"), flag::unchanged);
  EXPECT_EQ(pair.old_flags("IfcBuildingStorey:Level 1"), flag::unchanged);
  EXPECT_FALSE(is_comparable_product(pair.old_product("IfcSpace:Room")));
  EXPECT_FALSE(is_comparable_product(pair.old_product("IfcSite:Site")));
}

TEST(RevisionCompare, MovedGeometryAgainstTheBoxTolerance) {
  struct Case {
    double shift;
    uint16_t old_flags;
  };
  for (const Case& c : {Case{0.005, flag::unchanged}, Case{0.01, flag::geometry_old}}) {
    // The files are identical, so the boxes set here are the only difference. The newer box keeps
    // its size and moves along x: a shift of 0.005 is tolerated, whereas 0.01, giving x from 0.01
    // to 4.01, counts as moved.
    auto set_boxes = [&](Ifc_Tree& current, Ifc_Tree& revision) {
      Ifc_Product* older = tree_fixture::find_one(current, "IfcWall:W2")->get_product();
      Ifc_Product* newer = tree_fixture::find_one(revision, "IfcWall:W2")->get_product();
      older->set_world_box({0, 0, 0}, {4, 0.2, 3});
      newer->set_world_box({c.shift, 0, 0}, {4 + c.shift, 0.2, 3});
    };
    Revision_Pair pair(Edits{}, set_boxes);
    EXPECT_EQ(pair.old_flags("IfcWall:W2"), c.old_flags) << c.shift;
    // The new side is asked only when a change is expected, since an unchanged wall is pruned
    // there and would read as 0xFFFF.
    if (c.old_flags != flag::unchanged) {
      EXPECT_EQ(pair.new_flags("IfcWall:W2"), flag::geometry_new);
    }
  }
}

TEST(RevisionCompare, MergedNodesGetFreshIdsInTheCurrentTree) {
  Revision_Pair pair(Edits{{"'Finish'", "'Surface'"}});
  Ifc_Product* newer = pair.new_product("IfcWall:W1");
  Ifc_Product* older = pair.old_product("IfcWall:W1");
  ASSERT_TRUE(newer && older);
  EXPECT_NE(newer->id(), older->id());
  // The product must also be registered in the tree under its new id, not merely carry it.
  EXPECT_EQ(pair.tree().object_at(newer->id()), newer);
  EXPECT_GT(newer->id(), older->id());  // new ids start after the current tree's largest
}

// A second revision of the bundled sample house, edited by hand: the back door deleted and the
// net volume of the south wall changed.
TEST(RevisionCompare, EditedRevisionOfTheSampleHouse) {
  const std::string house = std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc";
  // Deleting the door takes more than removing its record #193: the lists that name it are
  // shortened, and the relation #194 that puts it into its opening #185 goes too. The last edit
  // changes a quantity of the wall, from 7.83 to 8.5, which is reported as a property change.
  const Edits edits = {
      {",#177,#193,#208,", ",#177,#208,"},
      {"(#98,#193),#41);", "(#98),#41);"},
      {"(#98,#193),#625);", "(#98),#625);"},
      {"#193=IFCDOOR('1aDFWy2bTH38M2dV6471tL',#5,'Back door',$,$,#187,#192,'Door 0-N-1',2100.,"
       "900.,.DOOR.,.SINGLE_SWING_LEFT.,$);",
       ""},
      {"#194=IFCRELFILLSELEMENT('00mXOREuzJPPofNbfpgN3G',#5,$,$,#185,#193);", ""},
      {"IFCQUANTITYVOLUME('NetVolume',$,$,7.83,$)", "IFCQUANTITYVOLUME('NetVolume',$,$,8.5,$)"},
  };
  Revision_Pair pair(edits, {}, house);
  EXPECT_EQ(pair.old_flags("IfcDoor:Back door"), flag::deleted);
  EXPECT_EQ(pair.old_flags("IfcDoor:Front door"), flag::unchanged);
  EXPECT_EQ(pair.old_flags("IfcWall:Ground floor south wall"), flag::properties_old);
  EXPECT_EQ(pair.new_flags("IfcWall:Ground floor south wall"), flag::properties_new);
  EXPECT_EQ(pair.old_flags("IfcSpace:Living room"), flag::unchanged);
  // Untouched walls keep their property sets in the same order on both loads.
  for (const char* wall : {"IfcWall:Ground floor east wall", "IfcWall:Ground floor north wall",
                           "IfcWall:Ground floor west wall", "IfcWall:First floor south wall"})
    EXPECT_EQ(pair.old_flags(wall), flag::unchanged) << wall;
}

// The house with a wall and an assembly that no storey holds, its revision with that wall renamed:
// the products below the node of unplaced products are compared by GlobalId like any other, and
// the storeys branch of the revisions merges the node of both files, listing both versions.
TEST(RevisionCompare, ProductsOutsideTheStructureAreComparedAndMergedInTheStoreysBranch) {
  const std::string base =
      ::testing::TempDir() + "revision_unplaced_" + std::to_string(getpid()) + ".ifc";
  std::ofstream(base, std::ios::binary) << unplaced_house::text(CORVANE_SAMPLES_DIR);
  {
    // The inner block destroys the pair before the base file it was loaded from is removed.
    Revision_Pair pair(Edits{{"'Unplaced wall'", "'Renamed wall'"}}, {}, base);
    ASSERT_NE(pair.revision_root(), nullptr);
    EXPECT_EQ(pair.old_flags("IfcWall:Unplaced wall"), flag::identity_old);
    EXPECT_EQ(pair.new_flags("IfcWall:Renamed wall"), flag::identity_new);
    EXPECT_EQ(pair.old_flags("IfcMember:Unplaced post A"), flag::unchanged);
    const Ifc_Tree_Node* renamed = nullptr;
    const Smp_Node* end = pair.revision_root()->next_after_subtree();
    for (const Smp_Node* n = pair.revision_root(); n && n != end; n = n->next_in_tree())
      if (tree_fixture::label(static_cast<const Ifc_Tree_Node*>(n)) == "IfcWall:Renamed wall")
        renamed = static_cast<const Ifc_Tree_Node*>(n);
    ASSERT_NE(renamed, nullptr);
    // The changed wall keeps its whole chain of parents in the revision's part of the tree,
    // although the unchanged posts beside it are not flagged.
    EXPECT_EQ(tree_fixture::path(renamed),
              "IfcProject:Sample house / Ost_Nieumieszczone / Ost_Sciany / IfcWall:Renamed wall");

    // Merged by revision, and by GlobalId, elevation and name as after adding files.
    for (int32_t mode : {3, 0, 1, 2}) {
      SCOPED_TRACE(mode);
      // The mode is a field of the tree, so it is set before each build. A fresh layer tree per
      // mode keeps the counts below from adding up across rounds.
      pair.tree().storey_merge_mode = mode;
      Lay_Tree layers;
      build_storey_branch(pair.tree(), layers);
      std::vector<const Lay_Tree_Node*> merged;
      std::vector<std::string> walls;
      for (Smp_Node* n = layers.storeys_root(); n; n = n->next_in_tree()) {
        const auto* lay = static_cast<const Lay_Tree_Node*>(n);
        if (lay->type_id() == ifc_type::Ost_Nieumieszczone) merged.push_back(lay);
        const Ifc_Tree_Node* linked = lay->linked_node();
        // A wall sits under a category node, which in turn sits under the node of unplaced
        // products, so the grandparent decides whether it counts. Walls in ordinary storeys are
        // skipped this way.
        const Smp_Node* owner = lay->get_parent() ? lay->get_parent()->get_parent() : nullptr;
        if (linked && linked->type_id() == ifc_type::IfcWall && owner &&
            static_cast<const Lay_Tree_Node*>(owner)->type_id() == ifc_type::Ost_Nieumieszczone)
          walls.push_back(tree_fixture::label(linked));
      }
      ASSERT_EQ(merged.size(), 1u) << "the node of each revision merges into one";
      // The order matters: the old version is listed before the renamed one in every mode.
      EXPECT_EQ(walls, (std::vector<std::string>{"IfcWall:Unplaced wall", "IfcWall:Renamed wall"}));
    }
  }
  std::remove(base.c_str());
}

// A storey that keeps a changed wall while its other-elements category holds only an unchanged
// covering: pruning empties and deletes that category, and the storey must no longer name it
// when the revision's categories are split afterwards (once a use after free).
TEST(RevisionCompare, AStoreyForgetsTheCategoryNodeThatPruningDeleted) {
  const std::string base = ::testing::TempDir() + "revision_covering_" + std::to_string(getpid()) +
                           ".ifc";
  // The covering is written into the base itself, so both revisions contain it and it compares as
  // unchanged. It needs two edits: its id in the storey's list and its record, placed just before
  // #24.
  std::ofstream(base, std::ios::binary) << replaced(
      read_text(tree_fixture::data_path("revision_base.ifc")),
      {{"(#20,#21,#22,#23,#30),#12);", "(#20,#21,#22,#23,#30,#25),#12);"},
       {"#24=IFCSPACE",
        "#25=IFCCOVERING('0RevCovering0000000001',$,'C1',$,$,#52,#62,$,.CEILING.);\n"
        "#24=IFCSPACE"}});
  {
    Revision_Pair pair(Edits{{"'W1'", "'X'"}}, {}, base);
    ASSERT_NE(pair.revision_root(), nullptr);
    EXPECT_EQ(pair.new_flags("IfcWall:X"), flag::identity_new);
    EXPECT_EQ(pair.old_flags("IfcCovering:C1"), flag::unchanged);
    const Tree_Ost_Building_Node* storey = nullptr;
    const Smp_Node* end = pair.revision_root()->next_after_subtree();
    for (const Smp_Node* n = pair.revision_root(); n && n != end; n = n->next_in_tree()) {
      const auto* node = static_cast<const Ifc_Tree_Node*>(n);
      EXPECT_NE(node->type_id(), ifc_type::Ost_Pozostale) << "an emptied category stayed";
      // The cast gives null if the storey's node is of another class, and the assertion after the
      // loop then fails.
      if (node->type_id() == ifc_type::IfcBuildingStorey)
        storey = dynamic_cast<const Tree_Ost_Building_Node*>(node);
    }
    ASSERT_NE(storey, nullptr);
    // The type id checked in the loop and this enumerator share a name but differ in role: the
    // first finds nodes in the tree, the second selects the pointer that the storey keeps to its
    // category.
    EXPECT_EQ(storey->category(Tree_Ost_Building_Node::Ost_Pozostale), nullptr);
    const Ifc_Tree_Node* walls = storey->category(Tree_Ost_Building_Node::Ost_Sciany);
    ASSERT_NE(walls, nullptr);
    // The surviving category must agree with the storey in both directions.
    EXPECT_EQ(walls->get_parent(), storey);
  }
  std::remove(base.c_str());
}

TEST(RevisionCompare, IdentityTypeTableKnowsEveryName) {
  // The count pins the size of the table, so adding or removing a type has to be matched here.
  // Membership goes by the exact type: IfcWall is in, its supertype IfcProduct is not, and the
  // tree's own node types can be listed too.
  EXPECT_EQ(identity_relevant_type_count(), 323u);
  EXPECT_TRUE(is_identity_relevant_type(ifc_type::IfcWall));
  EXPECT_TRUE(is_identity_relevant_type(ifc_type::Ost_LayerNode));
  EXPECT_FALSE(is_identity_relevant_type(ifc_type::IfcProduct));
}

}  // namespace

TEST(RevisionCompare, ARenamedFacilityPartIsChangedAndItsFacilityIsNot) {
  Temp_Folder folder;
  folder.write("infra.ifc", facility_fixtures::infra_model());
  // The quotes in the pattern make it match the whole name only. The folder is declared before the
  // pair, so the base file exists for as long as the pair does.
  Revision_Pair pair(Edits{{"'Pier'", "'Pier 1'"}}, {}, (folder / "infra.ifc").string());
  EXPECT_EQ(pair.old_flags("IfcBridgePart:Pier"), flag::identity_old);
  EXPECT_EQ(pair.new_flags("IfcBridgePart:Pier 1"), flag::identity_new);
  // The part holds the column; a part is no host that its change would flag.
  EXPECT_EQ(pair.old_flags("IfcBridge:B1"), flag::unchanged);
  EXPECT_EQ(pair.old_flags("IfcBridgePart:Deck"), flag::unchanged);
  EXPECT_EQ(pair.old_flags("IfcColumn:C1"), flag::unchanged);
}
