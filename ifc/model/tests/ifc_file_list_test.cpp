// The loaded-file list: display names, unique paths, shown roots, archive paths; change colours.
#include "ifc/ifc_file_list.h"

#include <gtest/gtest.h>

#include "foundation/smp_tree.h"

namespace {

// The name is what follows the last separator, be it a slash, a backslash or the bar that divides
// an archive from its entry. For "a.zip|sub/b.ifc" that is "b.ifc".
TEST(IfcFileList, DisplayNamesTable) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
  };
  const Case cases[] = {
      {u"/home/u/models/Plan.ifc", u"Plan.ifc"},
      {u"/home/u/a.zip|b.ifc", u"b.ifc"},
      {u"/home/u/a.zip|sub/b.ifc", u"b.ifc"},
      {u"C:\\models\\Old.ifc", u"Old.ifc"},
      {u"plain.ifc", u"plain.ifc"},
  };
  for (const Case& c : cases) EXPECT_EQ(ifc_file_display_name(c.path), c.name);
}

TEST(IfcFileList, AppendAddUniqueAndFindAreCaseSensitive) {
  Ifc_File_List list;
  Ifc_File* first = list.append(u"/m/Plan.ifc");
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(first->shown, 1);
  EXPECT_GT(first->load_time, 40000.0);  // a date after 2009
  // A path already in the list gives null and adds no record, so callers have to check the result.
  EXPECT_EQ(list.add_unique(u"/m/Plan.ifc"), nullptr);
  Ifc_File* other_case = list.add_unique(u"/m/plan.ifc");  // another file on Linux
  ASSERT_NE(other_case, nullptr);
  EXPECT_EQ(other_case->index, 1);
  EXPECT_EQ(list.find(u"/m/plan.ifc"), 1);
  EXPECT_EQ(list.find(u"/m/none.ifc"), -1);
}

TEST(IfcFileList, RepeatedDisplayNamesBecomeUnique) {
  Ifc_File_List list;
  list.append(u"/a/Plan.ifc");
  list.append(u"/b/Plan.ifc");
  list.append(u"/c/Plan.ifc");
  list.append(u"/d/Other.IFC");
  list.append(u"/e/x.zip|plan.ifc");
  // Names are compared without regard to case, so four of the five repeat "plan.ifc". The first
  // keeps its spelling, and the later ones are lower-cased and numbered 1 to 3 in list order,
  // before the extension. "Other.IFC" is not repeated and stays as it is.
  list.make_display_names_unique();
  EXPECT_EQ(list.at(0)->display_name, u"Plan.ifc");
  EXPECT_EQ(list.at(1)->display_name, u"plan 1.ifc");
  EXPECT_EQ(list.at(2)->display_name, u"plan 2.ifc");
  EXPECT_EQ(list.at(3)->display_name, u"Other.IFC");
  EXPECT_EQ(list.at(4)->display_name, u"plan 3.ifc");
}

TEST(IfcFileList, ShownRootsArchivePathsAndHiddenRecords) {
  Smp_Tree tree;
  Smp_Node* root_a = tree.add_root(new Smp_Node);
  Smp_Node* root_c = tree.add_root(new Smp_Node);
  Ifc_File_List list;
  list.append(u"/m/A.ifc")->root_node = root_a;
  list.append(u"/m/B.ifc")->shown = 0;
  list.append(u"/m/C.ifc")->root_node = root_c;
  // The search covers the records before the given index and not the one at it. Index 0 therefore
  // has nothing to find, while 3, the record count, is allowed and reaches the last record.
  EXPECT_EQ(list.last_shown_root(0), nullptr);
  EXPECT_EQ(list.last_shown_root(2), root_a);  // B is not shown
  EXPECT_EQ(list.last_shown_root(3), root_c);
  // With an empty display name, the entry name in the archive has to come from the path, here
  // "C.ifc".
  list.at(2)->display_name = u"";
  list.set_archive_paths(u"/p/project.qpf");
  EXPECT_EQ(list.at(0)->path, u"/p/project.qpf|A.ifc");
  EXPECT_EQ(list.at(1)->path, u"/m/B.ifc");  // hidden records keep their paths
  EXPECT_EQ(list.at(2)->path, u"/p/project.qpf|C.ifc");
  // Removal closes the gaps: C moves from position 2 to 1, so positions noted earlier no longer
  // hold.
  list.remove_hidden();
  ASSERT_EQ(list.count(), 2u);
  EXPECT_EQ(list.at(0)->root_node, root_a);
  EXPECT_EQ(list.at(1)->root_node, root_c);
}

TEST(IfcFileList, ChangeColoursFirstMatchingRowDecides) {
  struct Case {
    uint16_t flags;
    uint32_t light;
    uint32_t dark;
  };
  const Case cases[] = {
      {0x002 | 0x008, 0xC1C1FF, 0x9797FE},  // deleted wins over geometry
      {0x004, 0xFFCAB5, 0xFEA689},
      {0x010, 0xFFAEDB, 0xDA6EAB},
      {0x080, 0xA6DAFF, 0x6BC1FE},
      {0x040 | 0x100, 0xA6DAFF, 0x6BC1FE},  // properties come before identity
      {0x020, 0xFCFFB5, 0xF7FE72},
      {0x001, k_no_change_colour, k_no_change_colour},
      {0x000, k_no_change_colour, k_no_change_colour},
  };
  // Bit 0x001 alone has no colour and answers the same as no bits at all.
  for (const Case& c : cases) {
    EXPECT_EQ(change_color_light(c.flags), c.light) << c.flags;
    EXPECT_EQ(change_color_dark(c.flags), c.dark) << c.flags;
  }
}

}  // namespace
