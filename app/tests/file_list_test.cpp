// The file list's shown flags applied to the model tree.
#include <gtest/gtest.h>

#include <vector>

#include <QImage>

#include "app_test_support.h"
#include "ifc/ifc_tree.h"
#include "render/ifc_renderer.h"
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

namespace {

// The view's whole frame with the minimap switched on and off.
struct Minimap_Pictures {
  QImage with, without;
};
Minimap_Pictures minimap_pictures(Tfrm_ifc_view& w) {
  IfcRenderer& view = *w.get_renderer();
  Minimap_Pictures pictures;
  view.minimap.visible = true;
  pictures.with = app_test::view_pixels(view);
  view.minimap.visible = false;
  pictures.without = app_test::view_pixels(view);
  return pictures;
}

}  // namespace

// However the view comes to show no model, the caption names no file and no minimap frame is left
// over the empty view; a file ticked again brings both back.
TEST(FileList, AViewWithoutAModelNamesNoFileAndDrawsNoMinimap) {
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  app_test::Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  app_test::show_framed(w, 900, 700);
  const QString bare_title = w.windowTitle();

  // Never a model.
  Minimap_Pictures empty = minimap_pictures(w);
  ASSERT_FALSE(empty.with.isNull());
  EXPECT_TRUE(empty.with == empty.without) << "a minimap over a view that never had a model";

  // The only file of the model taken out through the file list.
  const std::u16string path = app_test::sample_path("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(path));
  EXPECT_TRUE(w.windowTitle().endsWith(QString::fromStdU16String(path)));
  Minimap_Pictures loaded = minimap_pictures(w);
  EXPECT_FALSE(loaded.with == loaded.without);
  app_test::save_shot(w, "file_list_model_with_minimap");

  Ifc_File_List& files = w.get_model_tree()->opened_files();
  files.at(0)->shown = 0;
  w.apply_shown_files();
  EXPECT_EQ(w.windowTitle().toStdString(), bare_title.toStdString());
  empty = minimap_pictures(w);
  EXPECT_TRUE(empty.with == empty.without) << "a minimap over the view whose last file went";
  w.get_renderer()->minimap.visible = true;
  app_test::view_pixels(*w.get_renderer());
  app_test::save_shot(w, "file_list_last_file_taken_out");

  files.at(0)->shown = 1;
  w.apply_shown_files();
  EXPECT_TRUE(w.windowTitle().endsWith(QString::fromStdU16String(path)));
  loaded = minimap_pictures(w);
  EXPECT_FALSE(loaded.with == loaded.without);
}
