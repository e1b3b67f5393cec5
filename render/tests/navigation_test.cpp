// Mouse and wheel navigation: zoom factors and limits, the pivot held on screen while zooming in
// perspective, orbit angles per pixel, fitting a box, right click versus right drag, the release
// after a double click and the fly step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <cfloat>
#include <cmath>

#include "frame_test_scene.h"
#include "render/camera_dolly.h"

namespace {

using frame_test::black;
using frame_test::grey;
using frame_test::Scene;

Vector3d pivot_on_screen(IfcRenderer& view) {
  view.camera.apply_view();
  return view.render->project(view.camera.pivot);
}

// Limits from the near setting (at least 1) and the model's diagonal.
TEST(Navigation, ProjectionLimits) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.make_current();
  struct Case {
    int32_t near_setting;
    bool model;
    double near_distance, max_zoom, min_zoom;
  };
  const double diagonal = std::sqrt(10.0 * 10 + 10 * 10 + 2 * 2);
  const Case cases[] = {
      {10, true, 10, 400, 4 / diagonal},
      {0, true, 1, 4000, 4 / diagonal},
      {-5, false, 1, 4000, 1e-6},
      {1000, true, 1000, 4, 4 / diagonal},
  };
  const OpenGL::BoundingBox box = view.scene.model_box;
  for (const Case& c : cases) {
    view.navigation.near_setting = c.near_setting;
    view.scene.model_box = box;
    if (!c.model) view.scene.model_box.reset();
    view.camera.field_of_view = 0;
    view.camera.zoom = 1e9;
    view.set_projection(true);
    EXPECT_EQ(view.camera.near_distance, c.near_distance) << c.near_setting;
    EXPECT_DOUBLE_EQ(view.navigation.max_zoom, c.max_zoom) << c.near_setting;
    EXPECT_DOUBLE_EQ(view.navigation.min_zoom, c.min_zoom) << c.near_setting;
    EXPECT_DOUBLE_EQ(view.camera.zoom, c.max_zoom) << "orthographic zoom clamped";
  }
}

// A notch scales by exactly 0.8 (out) or 1.2 (in) whatever its size, within the limits.
TEST(Navigation, OrthographicZoomFactorsAndClamps) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  const QPoint centre = scene.pixel_of(Vector3d());
  struct Case {
    double zoom;
    int32_t steps;
    double expected;
  };
  const double min_zoom = 4 / std::sqrt(204.0);
  const Case cases[] = {
      {1, 1, 0.8},    {1, 120, 0.8},           {1, -1, 1.2}, {1, -480, 1.2}, {399, -1, 400},
      {400, -1, 400}, {min_zoom, 1, min_zoom}, {1, 0, 1},
  };
  for (const Case& c : cases) {
    view.camera.zoom = c.zoom;
    view.zoom_at(c.steps, centre.x(), centre.y(), false, false);
    EXPECT_DOUBLE_EQ(view.camera.zoom, c.expected) << c.zoom << " " << c.steps;
  }
  EXPECT_TRUE(view.frame.zooming);
}

// Perspective: a quarter of the pivot's depth in, a third out, and the pivot keeps its pixel.
TEST(Navigation, PerspectiveZoomKeepsThePivotOnScreen) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.make_current();
  view.camera.field_of_view = 65;
  view.camera.reset_angles();
  view.zoom_to_box(Vector3d(-3, -2, 0), Vector3d(3, 2, 1), 5);
  view.camera.pivot = Vector3d(1.5, -1, 0.5);
  scene.pixel_of(Vector3d());
  const Vector3d start = pivot_on_screen(view);
  for (int32_t steps : {-1, -1, -1, 1, -1, 1, 1, -3}) {
    const Vector3d axis = view.camera.view_axis();
    const double depth = axis.dot(view.camera.eye - view.camera.pivot * view.camera.zoom);
    const Vector3d eye = view.camera.eye;
    view.zoom_at(steps, 10, 10, false, false);
    const double moved = axis.dot(view.camera.eye - eye);
    const double expected = steps < 0 ? -std::max(view.camera.near_distance, depth / 4)
                                      : std::max(view.camera.near_distance, depth / 3);
    EXPECT_NEAR(moved, expected, 1e-6 * std::fabs(expected)) << steps;
    const Vector3d now = pivot_on_screen(view);
    EXPECT_NEAR(now.x, start.x, 0.5) << steps;
    EXPECT_NEAR(now.y, start.y, 0.5) << steps;
  }
}

// Half a degree per pixel, odd pixel counts rounding towards zero; always from the press camera.
TEST(Navigation, OrbitByHalfADegreePerPixel) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  scene.add_quad(-3, -2, 3, 2, grey, black);
  IfcRenderer& view = *scene.view;
  view.camera.field_of_view = 65;
  view.camera.reset_angles();
  view.zoom_to_box(Vector3d(-3, -2, 0), Vector3d(3, 2, 1), 5);
  struct Case {
    int dx, dy;
    double azimuth, tilt;
  };
  const Case cases[] = {{2, 0, -1, 0}, {3, 0, -1, 0}, {-3, 0, 1, 0}, {1, 0, 0, 0},
                        {4, 0, -2, 0}, {0, 2, 0, -1}, {0, -5, 0, 2}};
  for (const Case& c : cases) {
    const int x0 = 30, y0 = 20;
    view.press(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, x0, y0);
    const CentralCam at_press = view.navigation.press_camera;
    view.move(Qt::LeftButton, Qt::NoModifier, x0 + c.dx / 2, y0 + c.dy / 2);
    view.move(Qt::LeftButton, Qt::NoModifier, x0 + c.dx, y0 + c.dy);
    EXPECT_DOUBLE_EQ(view.camera.angle_z - at_press.angle_z, -c.azimuth) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(view.camera.angle_y - at_press.angle_y, -c.tilt) << c.dx << "," << c.dy;
    view.release(Qt::LeftButton, Qt::NoModifier, x0 + c.dx, y0 + c.dy);
  }
}

// Every corner inside the margin, perspective and orthographic; a margin that leaves no room
// ends after the bounded steps with the camera far away.
TEST(Navigation, ZoomToBoxPutsEveryCornerInsideTheMargin) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.make_current();
  const Vector3d min(-30, 5, 2), max(10, 25, 12);
  view.scene.model_box.min = min;
  view.scene.model_box.max = max;
  for (double fov : {65.0, 0.0}) {
    view.camera.field_of_view = fov;
    view.camera.reset_angles();
    view.zoom_to_box(min, max, 6);
    view.set_projection(true);
    view.camera.apply_view();
    const int w = view.render->viewport_width(), h = view.render->viewport_height();
    for (int i = 0; i < 8; ++i) {
      const Vector3d corner(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
      const Vector3d p = view.render->project(corner);
      EXPECT_GE(p.x, 6) << fov;
      EXPECT_LE(p.x, w - 6) << fov;
      EXPECT_GE(p.y, 6) << fov;
      EXPECT_LE(p.y, h - 6) << fov;
    }
    if (fov == 0) {
      EXPECT_NEAR(view.camera.pivot.x, -10, 1e-9);
      EXPECT_NEAR(view.camera.pivot.z, 7, 1e-9);
    }
  }
  view.camera.field_of_view = 65;
  view.zoom_to_box(min, max, 40);  // twice the margin is wider than the 48-pixel height
  EXPECT_GT((view.camera.eye / view.camera.zoom - (min + max) * 0.5).length(), 1e6);

  // Without a box the eye goes to the origin at zoom 1000.
  view.zoom_to_box(Vector3d(DBL_MAX, 0, 0), Vector3d(-DBL_MAX, 0, 0), 6);
  EXPECT_EQ(view.camera.eye.length(), 0);
  EXPECT_EQ(view.camera.zoom, 1000);
}

TEST(Navigation, CameraDollySteps) {
  CentralCam camera;
  camera.field_of_view = 0;
  camera.zoom = 2;
  camera.eye = Vector3d(4, 6, 8);
  CameraDolly dolly(camera);
  EXPECT_EQ(dolly.origin.x, 2);
  dolly.step_away(2);
  EXPECT_EQ(camera.zoom, 5e5);
  EXPECT_EQ(camera.eye.y, 1.5e6);
  dolly.step_closer(2);
  EXPECT_EQ(camera.zoom, 1e6);
  dolly.step_away(0);
  EXPECT_EQ(camera.zoom, 1e6);
}

// A right click opens the held-back menu; a right drag pans and opens nothing. The control gets
// its menu back either way.
TEST(Navigation, RightClickOpensTheMenuRightDragPans) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  QMenu menu;
  menu.addAction("item");
  view.control->PopupMenu = &menu;
  scene.pixel_of(Vector3d());

  view.press(Qt::RightButton, Qt::RightButton, Qt::NoModifier, 30, 20);
  EXPECT_EQ(view.control->PopupMenu, nullptr);
  const Vector3d eye = view.camera.eye;
  view.move(Qt::RightButton, Qt::NoModifier, 36, 20);
  view.release(Qt::RightButton, Qt::NoModifier, 36, 20);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_NE(view.camera.eye.x, eye.x);
  EXPECT_EQ(view.control->PopupMenu, &menu);

  view.press(Qt::RightButton, Qt::RightButton, Qt::NoModifier, 30, 20);
  view.release(Qt::RightButton, Qt::NoModifier, 32, 21);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(view.control->PopupMenu, &menu);
  menu.hide();
}

// A pan drag moves the picture with the cursor: the pivot's image follows by the same pixels.
TEST(Navigation, PanFollowsTheCursor) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  for (double fov : {0.0, 65.0}) {
    view.camera.field_of_view = fov;
    view.camera.reset_angles();
    view.zoom_to_box(Vector3d(-3, -2, 0), Vector3d(3, 2, 1), 5);
    scene.pixel_of(Vector3d());
    const Vector3d before = pivot_on_screen(view);
    view.press(Qt::MiddleButton, Qt::MiddleButton, Qt::AltModifier, 30, 20);
    view.move(Qt::MiddleButton, Qt::NoModifier, 37, 16);
    view.release(Qt::MiddleButton, Qt::NoModifier, 37, 16);
    const Vector3d after = pivot_on_screen(view);
    EXPECT_NEAR(after.x - before.x, 7, 0.05) << fov;
    EXPECT_NEAR(after.y - before.y, -4, 0.05) << fov;
  }
}

// Qt delivers press, release, double click, release: the double click runs the press slot once
// (the second press) and the release that ends it is ignored.
TEST(Navigation, ReleaseAfterADoubleClickIsIgnored) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  scene.pixel_of(Vector3d());
  int clicks = 0, double_clicks = 0, presses = 0;
  view.AfterMouseEnent = [&](IfcRenderer&) { ++clicks; };
  view.OnDblClick = [&](IfcRenderer&) { ++double_clicks; };
  auto send = [&](QEvent::Type type) {
    const QPointF at(20, 15);
    QMouseEvent event(type, at, view.control->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.control, &event);
  };
  auto counting_down = view.control->OnMouseDown;
  view.control->OnMouseDown = [&](QMouseEvent& e) {
    ++presses;
    counting_down(e);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 1);
  send(QEvent::MouseButtonDblClick);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(double_clicks, 1);
  EXPECT_TRUE(view.navigation.double_click_pending);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(view.navigation.double_click_pending);
  EXPECT_FALSE(view.frame.fast_frames);
}

// Fly mode with nothing under the cursor: each wheel step moves the eye horizontally by exactly
// the largest step, and the view is not panned.
TEST(Navigation, FlyStepEqualsTheLargestStep) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.make_current();
  view.camera.field_of_view = 65;
  view.camera.reset_angles();
  view.camera.zoom = 1000;
  view.camera.eye = Vector3d(0, 0, 5000);
  view.camera.pivot = Vector3d(2, 3, 0);
  view.navigation.fly_mode = true;
  view.pick.hover_product = nullptr;
  scene.pixel_of(Vector3d());
  for (double largest : {10000.0, 500.0}) {
    view.navigation.fly_max_step = largest;
    for (int32_t steps : {-1, 1}) {
      const Vector3d eye = view.camera.eye;
      view.zoom_at(steps, 10, 10, false, false);
      const Vector3d moved = view.camera.eye - eye;
      EXPECT_NEAR(moved.length(), largest, 1e-6 * largest) << largest << " " << steps;
      EXPECT_NEAR(moved.z, 0, 1e-9);
    }
  }
  // Straight down there is no horizontal direction: the eye stays where it is.
  view.camera.angle_y = 90;
  const Vector3d eye = view.camera.eye;
  view.zoom_at(-1, 10, 10, false, false);
  EXPECT_TRUE(std::isfinite(view.camera.eye.x));
  EXPECT_NEAR((view.camera.eye - eye).length(), 0, 1e-6);
}

// The turn adds the angle to the azimuth; orthographic azimuths stay in [0, 360).
TEST(Navigation, TurnAddsTheAngle) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.camera.field_of_view = 0;
  view.camera.angle_z = 300;
  view.turn(90, false);
  EXPECT_DOUBLE_EQ(view.camera.angle_z, 30);
  view.turn(-90, true);
  EXPECT_DOUBLE_EQ(view.camera.angle_z, 300);
  EXPECT_FALSE(view.frame.fast_frames);
  view.camera.field_of_view = 65;
  view.camera.reset_angles();
  const double azimuth = view.camera.angle_z;
  view.turn(90, false);
  EXPECT_DOUBLE_EQ(view.camera.angle_z, azimuth + 90);
}

}  // namespace
