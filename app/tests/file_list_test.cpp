// The file list's shown flags applied to the model tree.
#include <gtest/gtest.h>

#include <vector>

#include "app_test_support.h"
#include "ifc/ifc_tree.h"
#include "ui/headless_services.h"

namespace {

std::vector<Smp_Node*> roots(const Ifc_Tree& tree) {
  std::vector<Smp_Node*> list;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_sibling()) list.push_back(n);
  return list;
}

}  // namespace

TEST(FileList, AnUntickedFileLeavesTheTreeAndComesBackInItsPlace) {
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  app_test::Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  ASSERT_TRUE(w.load_file(app_test::sample_path("house-ifc4.ifc")));
  w.add_files({app_test::sample_path("house-ifc2x3.ifc"), app_test::sample_path("house-ifc4-rev2.ifc")});
  Ifc_File_List& files = w.get_model_tree()->opened_files();
  ASSERT_EQ(files.count(), 3u);
  const std::vector<Smp_Node*> all = roots(*w.get_model_tree());
  ASSERT_EQ(all.size(), 3u);
  for (size_t i = 0; i < 3; ++i) ASSERT_EQ(files.at(i)->root_node, all[i]);

  files.at(1)->shown = 0;
  w.apply_shown_files();
  EXPECT_EQ(roots(*w.get_model_tree()), (std::vector<Smp_Node*>{all[0], all[2]}));
  EXPECT_EQ(w.get_renderer()->scene.model, w.get_model_tree());

  files.at(1)->shown = 1;
  w.apply_shown_files();
  EXPECT_EQ(roots(*w.get_model_tree()), all);

  // Every file unticked leaves an empty, usable view; the model still owns the roots it left
  // out (the sanitizer run sees a leak otherwise).
  for (size_t i = 0; i < 3; ++i) files.at(i)->shown = 0;
  w.apply_shown_files();
  EXPECT_EQ(w.get_model_tree()->first_root(), nullptr);
  w.get_renderer()->repaint();
}
