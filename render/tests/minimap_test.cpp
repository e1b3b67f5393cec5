// The minimap over a corner of the view: not drawn when the view is smaller than its square or
// shows no product, only its background while a frame is incomplete, the plan of the storey in
// black with doors outlined in brown and their plan symbols in black, and the view camera given
// back as it was.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "frame_test_scene.h"
#include "ifc/ifc_schema_ids.h"

namespace {

using frame_test::near_colour;
using frame_test::Scene;

constexpr int side = 200;
constexpr int map_size = 160;

// A wall and a door (faces with their outline) on one storey at elevation 0, in a 200 x 200
// view with a 160-pixel minimap in the bottom left corner.
struct Minimap_Scene {
  Minimap_Scene() : scene(NullRendererHost::instance(), NullPluginEvents::instance(), side, side) {
    if (!scene.ok) return;
    IfcRenderer& view = *scene.view;
    Ifc_Product& wall =
        scene.add_quad(-4, -1, 0, 1, frame_test::grey, frame_test::grey, ifc_type::IfcWall);
    wall.set_world_box({-4, -1, 0}, {0, 1, 0});
    Ifc_Product& door =
        scene.add_quad(1, -1, 4, 1, frame_test::grey, frame_test::grey, ifc_type::IfcDoor);
    door.set_world_box({1, -1, 0}, {4, 1, 0});
    Storey storey;
    storey.has_elevation = 1;
    storey.min = Vector3d(-4, -1, 0);
    storey.max = Vector3d(4, 1, 0);
    view.scene.storeys.insert(storey);
    view.minimap.visible = true;
    view.minimap.size = map_size;
    view.minimap.position = 0;
    // The view looks elsewhere: only the minimap shows the products.
    view.camera.eye = Vector3d(1000, 1000, 0);
  }

  // The minimap drawn alone on white outside a paint, read back (y from the top).
  QImage draw(bool complete) {
    IfcRenderer& view = *scene.view;
    view.make_current();
    glViewport(0, 0, side, side);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view.frame.stage = complete ? frame_stage_count : Frame_Stage::edges;
    view.draw_minimap();
    return view.read_pixels_bitmap(false).convertToFormat(QImage::Format_RGBA8888);
  }

  // Pixel of the minimap's square (x from its left, y from its bottom).
  static QPoint at(int x, int y) { return QPoint(x, side - 1 - y); }

  Scene scene;
};

int count(const QImage& image, int r, int g, int b) {
  int n = 0;
  for (int y = side - map_size; y < side; ++y)
    for (int x = 0; x < map_size; ++x) n += near_colour(image.pixel(x, y), r, g, b, 3);
  return n;
}

TEST(Minimap, PlanInBlackDoorsOutlinedAndTheCameraGivenBack) {
  Minimap_Scene m;
  ASSERT_TRUE(m.scene.ok);
  IfcRenderer& view = *m.scene.view;
  const CentralCam before = view.camera;
  const QImage image = m.draw(true);
  gl_test::save_frame(image, "minimap_plan");
  // The square's outline, the wall's face in black; the door only in its brown outline.
  EXPECT_TRUE(near_colour(image.pixel(Minimap_Scene::at(map_size / 2, 0)), 0, 0, 0));
  EXPECT_GT(count(image, 0, 0, 0), 1000);
  EXPECT_GT(count(image, 193, 138, 108), 20);
  // Inside the door there is no black.
  const QPoint door_inside = Minimap_Scene::at(map_size * 3 / 4 - 4, map_size / 2);
  EXPECT_FALSE(near_colour(image.pixel(door_inside), 0, 0, 0));
  EXPECT_FALSE(near_colour(image.pixel(door_inside), 193, 138, 108));
  // The view camera is as it was; the minimap keeps its own fitted camera.
  EXPECT_EQ(view.camera.eye, before.eye);
  EXPECT_EQ(view.camera.zoom, before.zoom);
  EXPECT_EQ(view.camera.field_of_view, before.field_of_view);
  EXPECT_EQ(view.camera.pivot, before.pivot);
  EXPECT_FALSE(view.minimap.needs_fit);
  EXPECT_EQ(view.minimap.camera.field_of_view, 0);
  EXPECT_GT(view.minimap.marker_size, 0);
  // The viewport is the view's again.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], side);
  EXPECT_EQ(view.render->viewport_width(), side);
}

// A door's plan symbol, a line record, is part of the plan: black, and not outlined.
TEST(Minimap, ADoorShowsItsPlanSymbolInBlack) {
  Minimap_Scene m;
  ASSERT_TRUE(m.scene.ok);
  const QImage without = m.draw(true);
  m.scene.add_line(1.5, 3.5, 0.5, frame_test::grey, ifc_type::IfcDoor);
  const QImage with = m.draw(true);
  gl_test::save_frame(with, "minimap_door_symbol");
  EXPECT_GT(count(with, 0, 0, 0), count(without, 0, 0, 0) + 10);
  EXPECT_EQ(count(with, 193, 138, 108), count(without, 193, 138, 108));
}

TEST(Minimap, OnlyTheBackgroundWhileTheFrameIsIncomplete) {
  Minimap_Scene m;
  ASSERT_TRUE(m.scene.ok);
  const QImage image = m.draw(false);
  EXPECT_TRUE(near_colour(image.pixel(Minimap_Scene::at(map_size / 2, 0)), 0, 0, 0));
  EXPECT_LT(count(image, 0, 0, 0), 4 * map_size);  // the outline alone
  EXPECT_EQ(count(image, 193, 138, 108), 0);
  EXPECT_TRUE(m.scene.view->minimap.needs_fit);
}

TEST(Minimap, NothingWhenTheViewIsSmallerThanTheSquare) {
  Minimap_Scene m;
  ASSERT_TRUE(m.scene.ok);
  m.scene.view->minimap.size = side + 1;
  const QImage image = m.draw(true);
  for (int x = 0; x < side; ++x) EXPECT_TRUE(frame_test::is_white(image.pixel(x, side - 1)));
  m.scene.view->minimap.size = map_size;
  m.scene.view->minimap.visible = false;
  EXPECT_TRUE(frame_test::is_white(m.draw(true).pixel(Minimap_Scene::at(map_size / 2, 0))));
}

// A view that shows no product (no model, or every file of it taken out) gets no empty square.
TEST(Minimap, NothingOverAViewWithoutProducts) {
  Minimap_Scene m;
  ASSERT_TRUE(m.scene.ok);
  m.scene.view->scene.products.clear();
  for (const bool complete : {true, false}) {
    const QImage image = m.draw(complete);
    EXPECT_EQ(count(image, 255, 255, 255), map_size * map_size) << complete;
  }
}

}  // namespace
