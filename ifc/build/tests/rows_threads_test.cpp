// The generated rows sort their groups and find the objects with rows of their own on several
// threads: the model they leave is the same, byte for byte, as on one thread, and sorted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "foundation/text_util.h"
#include "ifc/generated_rows.h"
#include "model_dump.h"
#include "tree_fixture.h"
#include "ifc/ifc_schema_ids.h"

namespace {

namespace fs = std::filesystem;
using namespace tree_fixture;

std::string guid(int n) {
  std::string g = "0Row" + std::to_string(n);
  g.resize(22, '0');
  return "'" + g + "'";
}

// A storey of walls, each with two property sets of rows out of name order (letter case mixed),
// and wall types with property sets of their own: enough groups and objects that the work is
// split between threads.
std::string rows_model(int walls) {
  std::string t;
  int last = 0;
  auto add = [&](const std::string& record) {
    t += "#" + std::to_string(++last) + "=" + record + ";\n";
    return "#" + std::to_string(last);
  };
  const std::string unit = add("IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)");
  const std::string units = add("IFCUNITASSIGNMENT((" + unit + "))");
  const std::string project = add("IFCPROJECT(" + guid(0) + ",$,'Project',$,$,$,$,$," + units + ")");
  const std::string storey =
      add("IFCBUILDINGSTOREY(" + guid(1) + ",$,'Level',$,$,$,$,$,.ELEMENT.,0.)");
  add("IFCRELAGGREGATES(" + guid(2) + ",$,$,$," + project + ",(" + storey + "))");
  std::string contained;
  const char* row_names[] = {"delta", "Beta", "alpha", "Charlie"};
  auto pset = [&](int n, const std::string& name) {
    std::string rows;
    for (const char* row : row_names)
      rows += (rows.empty() ? "" : ",") +
              add(std::string("IFCPROPERTYSINGLEVALUE('") + row + "',$,IFCLABEL('v" +
                  std::to_string(n) + "'),$)");
    return add("IFCPROPERTYSET(" + guid(n) + ",$,'" + name + "',$,(" + rows + "))");
  };
  for (int w = 0; w < walls; ++w) {
    const std::string wall = add("IFCWALL(" + guid(1000 + w) + ",$,'Wall " + std::to_string(w) +
                                 "',$,$,$,$,$,.STANDARD.)");
    contained += (contained.empty() ? "" : ",") + wall;
    for (const char* name : {"zeta", "Alpha"}) {
      const std::string set = pset(100000 + 2 * w + (name[0] == 'z'), name);
      add("IFCRELDEFINESBYPROPERTIES(" + guid(200000 + 2 * w + (name[0] == 'z')) + ",$,$,$,(" +
          wall + ")," + set + ")");
    }
    if (w % 4 == 0) {
      const std::string own = pset(300000 + w, "Type set") + "," + pset(400000 + w, "another");
      const std::string type = add("IFCWALLTYPE(" + guid(500000 + w) + ",$,'Type " +
                                   std::to_string(w) + "',$,$,(" + own + "),$,$,$,.STANDARD.)");
      add("IFCRELDEFINESBYTYPE(" + guid(600000 + w) + ",$,$,$,(" + wall + ")," + type + ")");
    }
  }
  add("IFCRELCONTAINEDINSPATIALSTRUCTURE(" + guid(3) + ",$,$,$,(" + contained + ")," + storey +
      ")");
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
         "FILE_NAME('rows.ifc','2026-01-01T00:00:00',(''),(''),'','','');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n" +
         t + "ENDSEC;\nEND-ISO-10303-21;\n";
}

bool sorted_by_name(const Ifc_Tree_Node* parent) {
  const char16_t* before = nullptr;
  for (const Ifc_Tree_Node* c = parent->first_child_node(); c; c = c->next_sibling_node()) {
    const char16_t* name = c->get_name();
    if (before && wcsicmp_null(before, name) > 0) return false;
    before = name;
  }
  return true;
}

struct Rows {
  std::string dump;
  int unsorted = 0;    // groups (branches, sets, own nodes) whose children are out of order
  int own_groups = 0;  // groups below the objects' own nodes
};

Rows rows_with_threads(const std::string& path, int threads) {
  Loaded model(path);
  Rows r;
  EXPECT_TRUE(model.built());
  if (!model.built()) return r;
  add_element_specific_rows_all(model.tree(), threads);
  finish_object_rows(threads);
  auto check = [&r](const Ifc_Tree_Node* top) {
    const Smp_Node* end = top->next_after_subtree();
    for (const Smp_Node* s = top; s && s != end; s = s->next_in_tree())
      if (!sorted_by_name(static_cast<const Ifc_Tree_Node*>(s))) ++r.unsorted;
  };
  for (const Smp_Node* s = model.tree().first_root(); s; s = s->next_in_tree()) {
    const auto* n = static_cast<const Ifc_Tree_Node*>(s);
    if (n->type_id() == ifc_type::Ost_PropertyBranch) check(n);
  }
  // The own nodes are in no tree: their groups in order are added to the dump.
  std::string own_dump;
  Dptr_vct<Ifc_Node*>& objects = model.tree().objects();
  for (uint32_t id = 1; id < objects.count(); ++id) {
    const Ifc_Tree_Node* own = objects[id] ? objects[id]->get_tree_node() : nullptr;
    if (!own) continue;
    check(own);
    for (const Ifc_Tree_Node* g = own->first_child_node(); g; g = g->next_sibling_node()) {
      ++r.own_groups;
      own_dump += "own " + std::to_string(id) + " " + model_dump::utf8(g->get_name()) + ":";
      for (const Ifc_Tree_Node* row = g->first_child_node(); row; row = row->next_sibling_node())
        own_dump += " " + model_dump::utf8(row->get_name());
      own_dump += "\n";
    }
  }
  // The location rows come after the sorts, in their own order.
  add_location_rows_all(model.tree());
  r.dump = model_dump::dump(model.tree(), false) + own_dump;
  return r;
}

TEST(RowsThreads, SortedGroupsAndTypeRowsAreTheSameOnOneAndOnSeveralThreads) {
  const fs::path path = fs::temp_directory_path() /
                        ("corvane_rows_threads_" + std::to_string(getpid()) + ".ifc");
  {
    std::ofstream out(path, std::ios::binary);
    out << rows_model(300);
  }
  const Rows one = rows_with_threads(path.string(), 1);
  // Every wall type's rows: the type objects were found among the objects.
  EXPECT_GE(one.own_groups, 75);
  EXPECT_EQ(one.unsorted, 0);
  for (int threads : {2, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const Rows many = rows_with_threads(path.string(), threads);
    EXPECT_EQ(many.unsorted, 0);
    EXPECT_EQ(many.own_groups, one.own_groups);
    EXPECT_TRUE(many.dump == one.dump) << "the rows differ from those made on one thread";
  }
  fs::remove(path);
}

// Products that no spatial structure places are found on the build's one walk of the store and
// filed below their own node in file order, whatever the number of threads making objects ahead.
TEST(RowsThreads, ProductsLeftOutOfTheStructureAreFiledInFileOrderOnAnyNumberOfThreads) {
  // Walls with a shape, every other one in the storey: 2 records a wall, enough for blocks on
  // several threads.
  constexpr int walls = 12000;
  std::string t = "#1=IFCPROJECT(" + guid(0) + ",$,'Project',$,$,$,$,$,$);\n#2=IFCBUILDINGSTOREY(" +
                  guid(1) + ",$,'Level',$,$,$,$,$,.ELEMENT.,0.);\n#3=IFCRELAGGREGATES(" + guid(2) +
                  ",$,$,$,#1,(#2));\n";
  std::string contained;
  std::vector<uint64_t> unplaced;
  for (int w = 0; w < walls; ++w) {
    const int shape = 10 + 2 * w, wall = shape + 1;
    t += "#" + std::to_string(shape) + "=IFCPRODUCTDEFINITIONSHAPE($,$,());\n#" +
         std::to_string(wall) + "=IFCWALL(" + guid(1000 + w) + ",$,$,$,$,$,#" +
         std::to_string(shape) + ",$,.STANDARD.);\n";
    if (w % 2 == 0)
      contained += (contained.empty() ? "#" : ",#") + std::to_string(wall);
    else
      unplaced.push_back(uint64_t(wall));
  }
  t += "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE(" + guid(3) + ",$,$,$,(" + contained + "),#2);\n";
  const fs::path path = fs::temp_directory_path() /
                        ("corvane_unplaced_threads_" + std::to_string(getpid()) + ".ifc");
  {
    std::ofstream out(path, std::ios::binary);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('unplaced.ifc','2026-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
        << t << "ENDSEC;\nEND-ISO-10303-21;\n";
  }
  for (int threads : {1, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    Headless_Services services;
    Scoped_Ui_Services scope(services);
    Model_Load_Options options;
    options.tree_threads = threads;
    Model_Load load = load_model(utf8_to_utf16(path.string()), options);
    ASSERT_TRUE(load.built);
    const Ifc_Tree_Node* node = nullptr;
    for (const Ifc_Tree_Node* c =
             static_cast<const Ifc_Tree_Node*>(load.tree->first_root())->first_child_node();
         c; c = c->next_sibling_node())
      if (c->type_id() == ifc_type::Ost_Nieumieszczone) node = c;
    ASSERT_NE(node, nullptr);
    const Ifc_Tree_Node* category = node->first_child_node();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->type_id(), ifc_type::Ost_Sciany);
    std::vector<uint64_t> filed;
    for (const Ifc_Tree_Node* w = category->first_child_node(); w; w = w->next_sibling_node())
      filed.push_back(w->get_step_id());
    EXPECT_TRUE(filed == unplaced) << filed.size() << " walls filed of " << unplaced.size();
    EXPECT_TRUE(load.tree->products_without_object.empty());
    release_model_load(load);
  }
  fs::remove(path);
}

}  // namespace
