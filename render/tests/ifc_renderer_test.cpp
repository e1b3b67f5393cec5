// The renderer object: model attachment (products, storeys, what attaching clears), redraw
// requests, the render-ready event and the antialiasing switch.
#include "render/ifc_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gl_test_support.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "ifc/layer_tree_build.h"
#include "render/gl_info_texts.h"
#include "render/opengl_control.h"
#include "render/render.h"
#include "renderer_fixture.h"

namespace {

using renderer_fixture::name_of;

class Recording_Host : public NullRendererHost {
 public:
  void show_active_selection_button(bool shown) override { button_shown = shown ? 1 : 0; }
  Lay_Tree* layer_tree() const override { return layers; }
  int model_file_count() const override { return files; }

  int button_shown = -1;
  Lay_Tree* layers = nullptr;
  int files = 1;
};

std::vector<std::string> names(const std::vector<Ifc_Product*>& products) {
  std::vector<std::string> v;
  for (Ifc_Product* p : products) v.push_back(name_of(p));
  return v;
}

std::vector<std::string> names(const Storey_Set& set) {
  std::vector<std::string> v;
  for (const Storey& s : set)
    v.push_back(s.node ? name_of(s.node) : renderer_fixture::narrow(s.layer_node->get_name()));
  return v;
}

TEST(IfcRenderer, AttachingCollectsProductsInTreeOrderAndStoreysByHeight) {
  gl_test::app();
  renderer_fixture::Model model;
  ASSERT_NE(model.tree(), nullptr);
  IfcRenderer renderer(nullptr, 0);
  renderer.set_model(model.tree());

  // Pre-order of the model tree: a storey's space and elements before the next storey, an
  // opening under its wall, the spatial elements themselves products too.
  EXPECT_EQ(names(renderer.scene.products),
            (std::vector<std::string>{"Site", "Building A", "A0", "WA0", "O1", "D1", "G1", "A1",
                                      "S1", "WA1", "N1", "A2", "WA2", "Building B", "B1", "WB1",
                                      "C1", "C2", "B0", "WB0"}));
  EXPECT_EQ(renderer.scene.draw_order.size(), renderer.scene.products.size());

  // B0 (-3), A0 (0), A1 and B1 (both at 3, kept in tree order), A2 (no elevation, box at 6).
  EXPECT_EQ(names(renderer.scene.storeys),
            (std::vector<std::string>{"B0", "A0", "A1", "B1", "A2"}));
  const Storey& a2 = *renderer.scene.storeys.rbegin();
  EXPECT_FALSE(a2.has_elevation);
  EXPECT_DOUBLE_EQ(a2.min.z, 6);

  // The model box is computed from the products and written back into the tree.
  EXPECT_DOUBLE_EQ(renderer.scene.model_box.min.z, -3);
  EXPECT_DOUBLE_EQ(renderer.scene.model_box.max.x, 24);
  EXPECT_DOUBLE_EQ(model.tree()->box_min.z, -3);
  EXPECT_TRUE(renderer.scene.merged_storeys.empty());  // no layer tree
}

TEST(IfcRenderer, MergedStoreysComeFromTheLayerTree) {
  gl_test::app();
  renderer_fixture::Model model;
  ASSERT_NE(model.tree(), nullptr);
  Lay_Tree layers;
  build_storey_branch(*model.tree(), layers);
  Recording_Host host;
  host.layers = &layers;
  IfcRenderer renderer(nullptr, 0, host);
  renderer.set_model(model.tree());

  ASSERT_EQ(renderer.scene.merged_storeys.size(), 5u);
  double last = -1e300;
  for (const Storey& s : renderer.scene.merged_storeys) {
    EXPECT_EQ(s.node, nullptr);
    ASSERT_NE(s.layer_node, nullptr);
    EXPECT_GE(s.height_key(), last);
    last = s.height_key();
  }
  // With several files the spread uses the merged set; spreading and reassembling moves the
  // products back to no shift.
  host.files = 2;
  renderer.spread_storeys(0, 0, 1);
  EXPECT_DOUBLE_EQ(model.product("WB0")->display_shift.z, 0);  // the lowest storey stays
  EXPECT_GT(model.product("WA2")->display_shift.z, 0);
  renderer.spread_storeys(0, 0, 0);
  EXPECT_DOUBLE_EQ(model.product("WA2")->display_shift.z, 0);
  EXPECT_FLOAT_EQ(model.product("WA2")->elevation_value, 6.0f);
}

TEST(IfcRenderer, AttachingNullEmptiesEverythingButTheCamera) {
  gl_test::app();
  renderer_fixture::Model model;
  ASSERT_NE(model.tree(), nullptr);
  IfcRenderer renderer(nullptr, 0);
  renderer.set_model(model.tree());

  Ifc_Tree_Node* wall = model.node("WA0");
  wall->set_selected(true);
  renderer.rebuild_selection();
  ASSERT_EQ(renderer.selecting.selection.count(), 1u);
  Ifc_Product* column = model.product("C1");
  renderer.measurements.volume_selection.add(column);
  renderer.measurements.segments.push_back(Segment{});
  renderer.measurements.preview_segments.push_back(Segment{});
  renderer.measurements.areas.selected.insert(new SelectedArea);
  renderer.view_options.planes.push_back(CuttingPlane{u"A", {0, 0, 1}, {0, 0, 1}});
  renderer.view_options.cutting_enabled = true;
  renderer.interaction.mode = 8;
  renderer.pick.highlighted_product = column;
  renderer.pick.hover_list.push_back(column);
  renderer.camera.zoom = 3;
  renderer.camera.eye = Vector3d(1, 2, 3);
  renderer.camera.angle_z = 12;

  renderer.set_model(nullptr);

  EXPECT_EQ(renderer.scene.model, nullptr);
  EXPECT_TRUE(renderer.scene.products.empty());
  EXPECT_TRUE(renderer.scene.draw_order.empty());
  EXPECT_TRUE(renderer.scene.storeys.empty());
  EXPECT_TRUE(renderer.scene.merged_storeys.empty());
  EXPECT_TRUE(renderer.scene.model_box.is_empty());
  EXPECT_EQ(renderer.selecting.selection.count(), 0u);
  EXPECT_FALSE(wall->is_selected());
  EXPECT_EQ(renderer.measurements.volume_selection.count(), 0u);
  EXPECT_FALSE(column->measured);
  EXPECT_TRUE(renderer.measurements.segments.empty());
  EXPECT_TRUE(renderer.measurements.preview_segments.empty());
  EXPECT_TRUE(renderer.measurements.areas.empty());
  EXPECT_TRUE(renderer.view_options.planes.empty());
  EXPECT_FALSE(renderer.view_options.cutting_enabled);
  EXPECT_EQ(renderer.interaction.mode, 0);
  EXPECT_EQ(renderer.pick.highlighted_product, nullptr);
  EXPECT_TRUE(renderer.pick.hover_list.empty());
  EXPECT_DOUBLE_EQ(renderer.camera.zoom, 3);
  EXPECT_DOUBLE_EQ(renderer.camera.eye.y, 2);
  EXPECT_DOUBLE_EQ(renderer.camera.angle_z, 12);
}

TEST(IfcRenderer, InvalidateResortsOnlyWhenAskedAndDepthSortingIsOn) {
  gl_test::app();
  renderer_fixture::Model model;
  ASSERT_NE(model.tree(), nullptr);
  IfcRenderer renderer(nullptr, 0);
  renderer.set_model(model.tree());
  // Looking along +x from far in front: building B (x 20..24) is farther than building A.
  renderer.camera.field_of_view = 0;
  renderer.camera.zoom = 1;
  renderer.camera.angle_x = renderer.camera.angle_y = renderer.camera.angle_z = 0;
  renderer.camera.eye = Vector3d(-100, 0, 0);
  CameraDirection view;
  renderer.camera.get_direction(view);
  ASSERT_LT(view.direction.x, -0.99);  // all angles 0 look along -x: the eye stands at +x
  renderer.camera.eye = Vector3d(100, 0, 0);

  const std::vector<Ifc_Product*> tree_order = renderer.scene.products;
  renderer.frame.stage = Frame_Stage::projection_1;
  renderer.frame.stage_position = 7;
  renderer.scene.draw_order = tree_order;
  renderer.invalidate(false);
  EXPECT_EQ(renderer.scene.draw_order, tree_order);
  EXPECT_EQ(renderer.frame.stage, Frame_Stage::opaque_faces);
  EXPECT_EQ(renderer.frame.stage_position, 0u);

  renderer.scene.depth_sorting = false;
  renderer.invalidate(true);
  EXPECT_EQ(renderer.scene.draw_order, tree_order);

  renderer.scene.depth_sorting = true;
  renderer.invalidate(true);
  EXPECT_NE(renderer.scene.draw_order, tree_order);
  // Farthest first: every wall of building A (x 0..4) before those of building B (x 20..24).
  auto position = [&](const char* name) {
    return std::find(renderer.scene.draw_order.begin(), renderer.scene.draw_order.end(),
                     model.product(name)) -
           renderer.scene.draw_order.begin();
  };
  EXPECT_LT(position("WA1"), position("WB1"));
  EXPECT_LT(position("WA0"), position("WB0"));
  EXPECT_EQ(renderer.scene.products, tree_order);  // the pick order stays
}

TEST(IfcRenderer, RenderReadySetsTheCameraBackgroundAndDriverTexts) {
  gl_test::app();
  Recording_Host host;
  QWidget window;
  IfcRenderer renderer(&window, 0, host);
  renderer.background_scheme = 4;
  window.resize(64, 48);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return renderer.render != nullptr; }, test_support::event_bound_ms));

  EXPECT_EQ(renderer.render, renderer.control->render());
  EXPECT_EQ(renderer.render->camera, &renderer.camera);
  EXPECT_EQ(host.button_shown, renderer.render->offscreen_ok() ? 1 : 0);
  EXPECT_EQ(renderer.render->background_top, (Rgba{45, 45, 45, 255}));
  const std::u16string report = opengl_report_text();
  EXPECT_EQ(report.rfind(u"Renderer : ", 0), 0u);
  EXPECT_NE(report.find(u"\nVendor   : "), std::u16string::npos);
  EXPECT_NE(opengl_info_text().find(u"\nOpenGL "), std::u16string::npos);

  // Other schemes change no colour; the scheme is remembered all the same.
  renderer.set_background(9);
  EXPECT_EQ(renderer.background_scheme, 9);
  EXPECT_EQ(renderer.render->background_top, (Rgba{45, 45, 45, 255}));
  renderer.set_background(2);
  EXPECT_TRUE(renderer.render->three_colour_background);
  EXPECT_EQ(renderer.render->background_bottom, (Rgba{212, 255, 206, 255}));
}

TEST(IfcRenderer, AntialiasingToggleKeepsControlModelAndDisplayLists) {
  gl_test::app();
  renderer_fixture::Model model;
  ASSERT_NE(model.tree(), nullptr);
  QWidget window;
  IfcRenderer renderer(&window, 0);
  window.resize(64, 48);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return renderer.render != nullptr; }, test_support::event_bound_ms));
  renderer.set_model(model.tree());
  model.node("WA1")->set_selected(true);
  renderer.rebuild_selection();
  renderer.camera.zoom = 7;

  ASSERT_TRUE(renderer.make_current());
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_POINTS);
  glVertex3d(0, 0, 0);
  glEnd();
  glEndList();
  OpenGL::TOpenGl* control = renderer.control.data();
  OpenGL::Render* render = renderer.render;

  renderer.set_antialiasing(8);
  EXPECT_EQ(renderer.control.data(), control);
  EXPECT_EQ(renderer.control->render(), render);
  if (render->offscreen_ok()) {
    EXPECT_GT(render->multisample_count(), 0);
  }
  renderer.set_antialiasing(0);
  EXPECT_EQ(render->multisample_count(), 0);

  ASSERT_TRUE(renderer.make_current());
  EXPECT_EQ(glIsList(list), GL_TRUE);
  glDeleteLists(list, 1);
  EXPECT_EQ(renderer.scene.model, model.tree());
  EXPECT_EQ(renderer.selecting.selection.count(), 1u);
  EXPECT_DOUBLE_EQ(renderer.camera.zoom, 7);
  renderer.set_model(nullptr);
}

}  // namespace
