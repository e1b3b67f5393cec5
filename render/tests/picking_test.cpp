// Picking through the identifier image: ids across byte boundaries with their 3D points, the
// background and plug-in objects, which products are pickable, the press pick (pivot, Alt, the
// nearest-first order), the hover and its guard against a stale image, and band selection.
#include <gtest/gtest.h>

#include <QRubberBand>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "frame_test_scene.h"
#include "ifc/ifc_schema_ids.h"

namespace {

using frame_test::black;
using frame_test::grey;
using frame_test::Scene;

// Nodes carry their products, so that selections reach them; each product gets its world box.
Ifc_Product& add_linked_quad(Scene& scene, double x0, double y0, double x1, double y1, double z = 0,
                             int32_t type = 0) {
  Ifc_Product& product = scene.add_quad(x0, y0, x1, y1, grey, black, type, z);
  scene.products.back().node->set_object(&product);
  product.set_world_box(Vector3d(x0, y0, z), Vector3d(x1, y1, z));
  return product;
}

// The identifier image around the pixel of `at` and the pick there, as a press makes them.
Ifc_Product* pick_at(Scene& scene, const Vector3d& at, bool hover_only = true) {
  const QPoint p = scene.pixel_of(at);
  scene.view->render_pick_image(false, p.x(), p.y());
  return scene.view->read_pick(p.x(), p.y(), hover_only);
}

void expect_near(const Vector3d& got, const Vector3d& want, double xy, double z) {
  EXPECT_NEAR(got.x, want.x, xy);
  EXPECT_NEAR(got.y, want.y, xy);
  EXPECT_NEAR(got.z, want.z, z);
}

class Recording_Plugins : public NullPluginEvents {
 public:
  explicit Recording_Plugins(IfcRenderer** view) : view_(view) {}
  void set_pass(int32_t pass) override { last_pass = pass; }
  // The first plug-in draws its object 7 as a square in the pick pass.
  void fire_draw(uint32_t id_base) override {
    if (last_pass != pass_pick || !*view_) return;
    const uint32_t id = id_base + 7;
    glLoadMatrixd((*view_)->camera.view_matrix);
    glColor3ub(GLubyte(id & 0xFF), GLubyte((id >> 8) & 0xFF), GLubyte((id >> 16) & 0xFF));
    glBegin(GL_QUADS);
    glVertex3d(2, 2, 0);
    glVertex3d(3, 2, 0);
    glVertex3d(3, 3, 0);
    glVertex3d(2, 3, 0);
    glEnd();
  }
  void fire_draw_object_click(uint32_t id) override { clicks.push_back(id); }
  void fire_hover(Ifc_Product* product, const Vector3d&) override { hovers.push_back(product); }

  int32_t last_pass = -1;
  std::vector<uint32_t> clicks;
  std::vector<Ifc_Product*> hovers;

 private:
  IfcRenderer** view_;
};

// Products 255, 256, 257 and 299 of 300 at their own places and heights (the others far outside
// the view): each pick decodes across the byte boundary and unprojects its point.
TEST(Picking, IdsCrossByteBoundariesWithTheirPoints) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  struct Placed {
    size_t index;
    double x, y, z;
  };
  const Placed placed[] = {
      {255, -3, -2, 0.5}, {256, 1, -2, -0.25}, {257, -3, 1, 0}, {299, 1, 1, 0.75}};
  for (size_t i = 0; i < 300; ++i) {
    double x = 200 + double(i), y = 200, z = 0;
    for (const Placed& p : placed)
      if (p.index == i) x = p.x, y = p.y, z = p.z;
    add_linked_quad(scene, x, y, x + 2, y + 1.5, z);
  }
  for (const Placed& p : placed) {
    const Vector3d at(p.x + 1, p.y + 0.75, p.z);
    Ifc_Product* got = pick_at(scene, at, false);
    ASSERT_EQ(got, scene.view->scene.products[p.index]) << "product " << p.index;
    expect_near(scene.view->pick.hover_point, at, 0.25, 0.01);
    expect_near(scene.view->camera.pivot, at, 0.25, 0.01);
  }
}

TEST(Picking, BackgroundIsNullAndPluginObjectsGoToTheirClick) {
  IfcRenderer* view = nullptr;
  Recording_Plugins plugins(&view);
  Scene scene(NullRendererHost::instance(), plugins);
  ASSERT_TRUE(scene.ok);
  view = scene.view.get();
  add_linked_quad(scene, -3, -2, -1, 0);
  add_linked_quad(scene, -1, -2, 1, 0);

  EXPECT_EQ(pick_at(scene, Vector3d(2.5, 2.5, 0), false), nullptr);
  EXPECT_EQ(plugins.last_pass, PluginEvents::pass_pick);
  // The background decodes to white, beyond every plug-in: the container ignores that id.
  EXPECT_EQ(pick_at(scene, Vector3d(-2.5, 2.5, 0), false), nullptr);
  EXPECT_EQ(plugins.clicks, (std::vector<uint32_t>{7, 16777215u - 2}));

  // A hover pick sends no clicks; the pass is skipped while a model is being announced.
  plugins.clicks.clear();
  EXPECT_EQ(pick_at(scene, Vector3d(2.5, 2.5, 0), true), nullptr);
  EXPECT_TRUE(plugins.clicks.empty());
  view->frame.model_announce_pending = true;
  plugins.last_pass = -1;
  pick_at(scene, Vector3d(2.5, 2.5, 0), false);
  EXPECT_EQ(plugins.last_pass, -1);
  EXPECT_EQ(plugins.clicks, (std::vector<uint32_t>{16777215u - 2}));
}

// Openings only while selected; transparent products not with opaque-only picking; with changes
// shown only products whose change bits meet the class mask; hidden and inactive ones never.
TEST(Picking, PickableRules) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  Ifc_Product& wall = add_linked_quad(scene, -3, -2, 3, 2, 0);
  Ifc_Product& opening = add_linked_quad(scene, -1, -1, 1, 1, 0.5, ifc_type::IfcOpeningElement);
  Ifc_Tree_Node& node = *opening.tree_node();
  IfcRenderer& view = *scene.view;
  const Vector3d inside(0, 0, 0.5);

  EXPECT_EQ(pick_at(scene, inside), &wall);
  node.set_selected(true);
  EXPECT_EQ(pick_at(scene, inside), &opening);

  node.set_transparent(true);
  EXPECT_EQ(pick_at(scene, inside), &opening);
  view.view_options.opaque_only_picking = true;
  EXPECT_EQ(pick_at(scene, inside), &wall);
  view.view_options.opaque_only_picking = false;

  opening.set_change_flags(4);
  view.view_options.show_changes = true;
  view.view_options.class_mask = 3;
  EXPECT_EQ(pick_at(scene, inside), &wall);
  view.view_options.class_mask = 4;
  EXPECT_EQ(pick_at(scene, inside), &opening);
  view.view_options.show_changes = false;

  node.set_visible(false);
  EXPECT_EQ(pick_at(scene, inside), &wall);
  node.set_visible(true);
  node.set_active(false);
  EXPECT_EQ(pick_at(scene, inside), &wall);
}

// A cut-away part cannot be picked: the pick falls through to what lies behind the cut.
TEST(Picking, CutAwayPartsAreNotPicked) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  Ifc_Product& low = add_linked_quad(scene, -3, -2, 3, 2, 0);
  Ifc_Product& high = add_linked_quad(scene, -3, -2, 3, 2, 0.5);
  IfcRenderer& view = *scene.view;
  EXPECT_EQ(pick_at(scene, Vector3d(0, 0, 0)), &high);
  // Keeps what is below z 0.25.
  view.view_options.planes.push_back({u"A", Vector3d(0, 0, -1), Vector3d(0, 0, 0.25)});
  view.view_options.cutting_enabled = true;
  view.make_current();
  view.camera.apply_view();
  view.set_clip_planes();
  EXPECT_EQ(pick_at(scene, Vector3d(0, 0, 0)), &low);
}

// The press moves the pivot to the picked point and puts the nearest products first (small ones
// far away last); with Alt the pivot stays.
TEST(Picking, PressPicksThePivotAndOrdersNearestFirst) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  scene.view->render->disable_offscreen();
  Ifc_Product& a = add_linked_quad(scene, -4, -2, -3, 2);
  Ifc_Product& tiny = add_linked_quad(scene, -2.2, 0, -2, 0.2);
  Ifc_Product& b = add_linked_quad(scene, -1, -2, 1, 2);
  Ifc_Product& c = add_linked_quad(scene, 3, -2, 4, 2, 0.5);
  IfcRenderer& view = *scene.view;

  const QPoint on_c = scene.pixel_of(Vector3d(3.5, 0, 0.5));
  const Vector3d pivot_before = view.camera.pivot;
  view.press(Qt::LeftButton, Qt::LeftButton, Qt::AltModifier, on_c.x(), on_c.y());
  view.release(Qt::LeftButton, Qt::AltModifier, on_c.x(), on_c.y());
  EXPECT_EQ(view.pick.hover_product, nullptr);
  expect_near(view.camera.pivot, pivot_before, 0, 0);

  view.press(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, on_c.x(), on_c.y());
  EXPECT_EQ(view.pick.hover_product, &c);
  expect_near(view.camera.pivot, Vector3d(3.5, 0, 0.5), 0.25, 0.01);
  EXPECT_EQ(view.navigation.press_camera.pivot.x, view.camera.pivot.x);
  EXPECT_EQ(view.scene.products, (std::vector<Ifc_Product*>{&c, &b, &a, &tiny}));
}

// Runs paints until the frame is complete.
void complete_frame(Scene& scene) {
  for (int i = 0; i < 50 && !scene.view->frame.complete(); ++i) scene.frame();
  ASSERT_EQ(scene.view->frame.stage, scene.view->frame.stage_count);
}

// The hover reads the complete frame's image; a click reorders the product list (the ids), and
// until a new frame completes the hover reads nothing rather than a stale id.
TEST(Picking, HoverAfterAClickNeverReadsAStaleImage) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  if (!scene.view->render->offscreen_on()) GTEST_SKIP() << "no framebuffers";
  Ifc_Product& left = add_linked_quad(scene, -4, -1, -2, 1);
  Ifc_Product& middle = add_linked_quad(scene, -1, -1, 1, 1);
  Ifc_Product& right = add_linked_quad(scene, 2, -1, 4, 1);
  IfcRenderer& view = *scene.view;
  const QPoint on_left = scene.pixel_of(Vector3d(-3, 0, 0));
  const QPoint on_right = scene.pixel_of(Vector3d(3, 0, 0));

  view.invalidate(false);
  complete_frame(scene);
  view.move(Qt::NoButton, Qt::NoModifier, on_left.x(), on_left.y());
  EXPECT_EQ(view.pick.highlighted_product, &left);
  EXPECT_EQ(view.pick.hover_list, (std::vector<Ifc_Product*>{&left}));

  view.press(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, on_right.x(), on_right.y());
  view.release(Qt::LeftButton, Qt::NoModifier, on_right.x(), on_right.y());
  ASSERT_EQ(view.scene.products, (std::vector<Ifc_Product*>{&right, &middle, &left}));
  // Id 0 of the old image is `right` in the new order.
  view.move(Qt::NoButton, Qt::NoModifier, on_left.x() + 1, on_left.y());
  EXPECT_NE(view.pick.highlighted_product, &right);

  complete_frame(scene);
  view.move(Qt::NoButton, Qt::NoModifier, on_left.x(), on_left.y());
  EXPECT_EQ(view.pick.highlighted_product, &left);
  view.move(Qt::NoButton, Qt::NoModifier, on_right.x(), on_right.y());
  EXPECT_EQ(view.pick.highlighted_product, &right);
  view.mouse_leave();
  EXPECT_EQ(view.pick.highlighted_product, nullptr);
  EXPECT_TRUE(view.pick.hover_list.empty());
}

// In a measuring mode the highlight is the product just picked, not the one of the move before.
TEST(Picking, MeasuringHoverHighlightsTheProductJustPicked) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  if (!scene.view->render->offscreen_on()) GTEST_SKIP() << "no framebuffers";
  Ifc_Product& left = add_linked_quad(scene, -4, -1, -2, 1);
  Ifc_Product& right = add_linked_quad(scene, 2, -1, 4, 1);
  IfcRenderer& view = *scene.view;
  view.interaction.mode = 8;
  view.invalidate(false);
  complete_frame(scene);
  const QPoint on_left = scene.pixel_of(Vector3d(-3, 0, 0));
  const QPoint on_right = scene.pixel_of(Vector3d(3, 0, 0));
  view.move(Qt::NoButton, Qt::NoModifier, on_left.x(), on_left.y());
  EXPECT_EQ(view.pick.highlighted_product, &left);
  EXPECT_EQ(view.pick.hover_product, &left);
  view.move(Qt::NoButton, Qt::NoModifier, on_right.x(), on_right.y());
  EXPECT_EQ(view.pick.highlighted_product, &right);
  EXPECT_EQ(view.pick.hover_list, (std::vector<Ifc_Product*>{&right}));
}

// One point against a band through a perspective camera: inside, outside, behind the eye, on the
// cut-away side of a plane (which slice mode ignores).
TEST(BandSelection, PointInBandTable) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.make_current();
  view.camera.field_of_view = 65;
  view.camera.zoom = 1;
  view.camera.eye = Vector3d(0, 0, 50);
  scene.pixel_of(Vector3d());  // viewport and projection
  const int32_t viewport[4] = {0, 0, view.render->viewport_width(), view.render->viewport_height()};
  double projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  view.navigation.band_rect = View_Rect{10, 10, 54, 38};

  struct Case {
    const char* what;
    Vector3d point;
    bool cutting;
    bool slice;
    bool inside;
  };
  const Case cases[] = {
      {"in front, in the band", {0, 0, 0}, false, false, true},
      {"also in the band", {5, 0, 0}, false, false, true},
      {"outside the band", {40, 0, 0}, false, false, false},
      {"behind the eye on the axis", {0, 0, 80}, false, false, false},
      {"cut away", {0, 0, 0}, true, false, false},
      {"cut away, slice mode", {0, 0, 0}, true, true, true},
      {"kept side", {0, 0, 2}, true, false, true},
  };
  view.view_options.planes.push_back({u"A", Vector3d(0, 0, 1), Vector3d(0, 0, 1)});
  for (const Case& c : cases) {
    view.view_options.cutting_enabled = c.cutting;
    view.view_options.slice = c.slice;
    view.camera.apply_view();
    EXPECT_EQ(view.point_in_band(c.point, view.camera, viewport, projection), c.inside) << c.what;
  }
}

std::vector<std::string> selected_names(Scene& scene, const std::vector<Ifc_Product*>& named,
                                        const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i]->tree_node()->is_selected()) out.push_back(names[i]);
  (void)scene;
  return out;
}

// Dragged right and down only products wholly inside are selected; dragged left or up also those
// touched by a corner, and one whose centre alone lies in the band.
TEST(BandSelection, WindowAndCrossingSelections) {
  struct Case {
    bool crossing;
    std::vector<std::string> selected;
  };
  for (const Case& c : {Case{false, {"inside"}}, Case{true, {"inside", "partly", "around"}}}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    scene.view->render->disable_offscreen();
    std::vector<Ifc_Product*> named = {
        &add_linked_quad(scene, -1, -1, 0, 0),    // inside
        &add_linked_quad(scene, 0.5, 0.5, 3, 3),  // partly
        &add_linked_quad(scene, 20, 20, 21, 21),  // outside
    };
    // Around the band: its corners lie outside, its centre inside.
    Ifc_Product& around = add_linked_quad(scene, -40, -30, 40, 30, -0.5);
    named.push_back(&around);
    const std::vector<std::string> names = {"inside", "partly", "outside", "around"};
    IfcRenderer& view = *scene.view;
    const QPoint a = scene.pixel_of(Vector3d(-1.5, 1.5, 0));
    const QPoint b = scene.pixel_of(Vector3d(1.5, -1.5, 0));
    const QPoint from = c.crossing ? b : a;
    const QPoint to = c.crossing ? a : b;
    int selections = 0;
    view.OnSelectNode = [&](IfcRenderer&) { ++selections; };
    view.press(Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, from.x(), from.y());
    view.move(Qt::LeftButton, Qt::ControlModifier, (from.x() + to.x()) / 2, from.y());
    view.move(Qt::LeftButton, Qt::ControlModifier, to.x(), to.y());
    EXPECT_TRUE(view.navigation.band_active);
    EXPECT_EQ(view.navigation.band_crossing, c.crossing);
    const QRubberBand* band = view.control->findChild<QRubberBand*>();
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->isVisible());
    view.release(Qt::LeftButton, Qt::ControlModifier, to.x(), to.y());
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ(selected_names(scene, named, names), c.selected) << "crossing " << c.crossing;
    EXPECT_EQ(selections, 1);
  }
}

}  // namespace
