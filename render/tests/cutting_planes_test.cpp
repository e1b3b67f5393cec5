// Cutting planes: the one way in (names, the limit, zero normals), the plane of a click in a
// cutting mode, the hover preview, the GL clip planes switched and the pixels they cut away.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_test_scene.h"
#include "render/highlight_colours.h"

namespace {

using frame_test::is_white;
using frame_test::near_colour;
using frame_test::Scene;

class Ribbon_Host : public NullRendererHost {
 public:
  void update_ribbon() override { ++ribbon_updates; }
  int ribbon_updates = 0;
};

CuttingPlane plane_at(Vector3d normal, Vector3d point) { return CuttingPlane{u"", normal, point}; }

TEST(CuttingPlanes, NamesRunFromAToZAndAgainAndStartOverAfterAClear) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.clear_cutting_planes();
  std::u16string names;
  for (int i = 0; i < 27; ++i) {
    ASSERT_TRUE(view.add_cutting_plane(plane_at({0, 0, 1}, {0, 0, double(i)})));
    names += view.view_options.planes.back().name;
    EXPECT_EQ(view.view_options.active_plane, int32_t(view.view_options.planes.size()) - 1);
    // The window removes the active plane without resetting the counter.
    view.view_options.planes.pop_back();
  }
  EXPECT_EQ(names, u"ABCDEFGHIJKLMNOPQRSTUVWXYZA");
  view.add_cutting_plane(plane_at({0, 0, 1}, {}));
  view.clear_cutting_planes();
  ASSERT_TRUE(view.add_cutting_plane(plane_at({1, 0, 0}, {})));
  EXPECT_EQ(view.view_options.planes.back().name, u"A");
}

TEST(CuttingPlanes, ASeventhPlaneAndAZeroNormalAreRefused) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.clear_cutting_planes();
  EXPECT_FALSE(view.add_cutting_plane(plane_at({0, 0, 0}, {1, 2, 3})));
  EXPECT_TRUE(view.view_options.planes.empty());
  EXPECT_EQ(cutting_plane_counter, 0);
  EXPECT_EQ(view.plane_limit(), 6);  // Mesa offers 8 clip planes
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(view.add_cutting_plane(plane_at({0, 1, 0}, {})));
  view.view_options.active_plane = 2;
  EXPECT_FALSE(view.add_cutting_plane(plane_at({0, 1, 0}, {})));
  EXPECT_EQ(view.view_options.planes.size(), 6u);
  EXPECT_EQ(cutting_plane_counter, 6);
  EXPECT_EQ(view.view_options.active_plane, 2);
  EXPECT_FALSE(view.view_options.can_add_plane());
}

// A left click released where it was pressed, over `hovered` at `point`, after a frame (which
// clears the preview's normal in a cutting mode).
void click(IfcRenderer& view, Ifc_Product* hovered, const Vector3d& point) {
  view.cutting.cut_preview.normal = Vector3d();
  view.pick.hover_product = hovered;
  view.pick.hover_point = point;
  view.navigation.press_point = View_Point{20, 20};
  view.release(Qt::LeftButton, Qt::NoModifier, 21, 20);
}

TEST(CuttingPlanes, AClickInACuttingModeCreatesThePlaneTowardsTheCursor) {
  Ribbon_Host host;
  Scene scene(host);
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  Ifc_Product& product = scene.add_quad(-2, -2, 2, 2, frame_test::grey, frame_test::black);
  view.clear_cutting_planes();
  view.view_options.cutting_enabled = true;

  // On empty background nothing is made and the mode stays.
  view.interaction.mode = InteractionMode::cut_z;
  click(view, nullptr, {});
  EXPECT_TRUE(view.view_options.planes.empty());
  EXPECT_EQ(view.interaction.mode, InteractionMode::cut_z);

  // The preview's normal reversed: a Z plane keeps the side below the point.
  click(view, &product, {0.5, 0.25, 0.75});
  ASSERT_EQ(view.view_options.planes.size(), 1u);
  const CuttingPlane& made = view.view_options.planes[0];
  EXPECT_EQ(made.name, u"A");
  EXPECT_EQ(made.normal, Vector3d(0, 0, -1));
  EXPECT_EQ(made.point, Vector3d(0.5, 0.25, 0.75));
  EXPECT_EQ(view.interaction.mode, InteractionMode::mode_none);
  EXPECT_EQ(host.ribbon_updates, 1);

  // A face or an edge mode with nothing under the cursor to take the plane from.
  for (InteractionMode mode : {InteractionMode::cut_face, InteractionMode::cut_edge}) {
    view.interaction.mode = mode;
    click(view, &product, {});
    EXPECT_EQ(view.view_options.planes.size(), 1u) << mode;
  }

  // At the limit a click creates nothing, leaves the cutting mode and refreshes the ribbon.
  for (int i = 0; i < 5; ++i) view.add_cutting_plane(plane_at({1, 0, 0}, {}));
  view.interaction.mode = InteractionMode::cut_x;
  const int updates = host.ribbon_updates;
  click(view, &product, {});
  EXPECT_EQ(view.view_options.planes.size(), 6u);
  EXPECT_EQ(view.interaction.mode, InteractionMode::mode_none);
  EXPECT_EQ(host.ribbon_updates, updates + 1);
  EXPECT_EQ(cutting_plane_counter, 6);
}

TEST(CuttingPlanes, PreviewByMode) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.pick.hover_point = Vector3d(1, 2, 3);
  CuttingPlane& preview = view.cutting.cut_preview;
  struct Case {
    InteractionMode mode;
    Vector3d normal;
  };
  for (const Case& c :
       {Case{InteractionMode::cut_x, {1, 0, 0}}, Case{InteractionMode::cut_y, {0, 1, 0}},
        Case{InteractionMode::cut_z, {0, 0, 1}}}) {
    view.interaction.mode = c.mode;
    EXPECT_TRUE(view.update_cut_preview());
    EXPECT_EQ(preview.normal, c.normal);
    EXPECT_EQ(preview.point, Vector3d(1, 2, 3));
  }
  // Another mode keeps the normal.
  view.interaction.mode = InteractionMode::measure_edge;
  EXPECT_TRUE(view.update_cut_preview());
  EXPECT_EQ(preview.normal, Vector3d(0, 0, 1));

  view.interaction.mode = InteractionMode::cut_edge;
  EXPECT_FALSE(view.update_cut_preview());
  Segment edge;
  edge.first.point = Vector3d(1, 1, 1);
  edge.second.point = Vector3d(1, 4, 5);
  view.measurements.preview_segments.push_back(edge);
  EXPECT_TRUE(view.update_cut_preview());
  EXPECT_NEAR(preview.normal.y, 0.6, 1e-12);
  EXPECT_NEAR(preview.normal.z, 0.8, 1e-12);
  // With a multiple measurement the hovered edge follows the measured ones.
  Segment hovered;
  hovered.second.point = Vector3d(2, 0, 0);
  view.measurements.preview_segments.push_back(hovered);
  EXPECT_TRUE(view.update_cut_preview());
  EXPECT_EQ(preview.normal, Vector3d(1, 0, 0));
  view.measurements.preview_segments.back().second.point = Vector3d();
  EXPECT_TRUE(view.update_cut_preview());
  EXPECT_EQ(preview.normal, Vector3d());

  view.interaction.mode = InteractionMode::cut_face;
  EXPECT_FALSE(view.update_cut_preview());
  auto* area = new SelectedArea;
  area->plane.normal = OpenGL::Vector3f(0, -1, 0);
  view.measurements.preview_areas.selected.insert(area);
  EXPECT_TRUE(view.update_cut_preview());
  EXPECT_EQ(preview.normal, Vector3d(0, -1, 0));
}

// From above: the preview square of a Z cut covers the view around the hovered product, tinted
// in the plane colour; an edge preview without direction draws nothing.
TEST(CuttingPlanes, PreviewIsDrawnOnlyWhenItCouldBeBuilt) {
  struct Case {
    InteractionMode mode;
    bool drawn;
  };
  for (const Case c :
       {Case{InteractionMode::cut_z, true}, Case{InteractionMode::cut_edge, false}}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    IfcRenderer& view = *scene.view;
    Ifc_Product& product = scene.add_quad(-1, -1, 1, 1, frame_test::grey, frame_test::black);
    Segment point_edge;  // both ends at one point: no direction
    view.measurements.preview_segments.push_back(point_edge);
    view.interaction.mode = c.mode;
    view.pick.hover_list.push_back(&product);
    view.pick.highlighted_product = &product;
    view.pick.hover_point = Vector3d(0, 0, 0.5);
    view.invalidate(false);
    const QImage image = scene.frame();
    gl_test::save_frame(image, c.drawn ? "cut_preview_z" : "cut_preview_none");
    const QRgb outside = image.pixel(scene.pixel_of({3, 2, 0}));
    // plane_fill_colour at 96/255 over white.
    EXPECT_EQ(near_colour(outside, 207, 207, 255, 4), c.drawn)
        << int(c.mode) << ": " << qRed(outside) << " " << qGreen(outside) << " " << qBlue(outside);
    EXPECT_EQ(is_white(outside), !c.drawn);
  }
}

TEST(CuttingPlanes, PreviewNormalPointsBackToWhereTheCursorCameFrom) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  view.make_current();
  view.interaction.mode = InteractionMode::cut_x;
  view.pick.hover_point = Vector3d(0, 0, 0);
  view.cutting.cut_preview.point = Vector3d(1, 0, 0);
  view.draw_cut_preview();
  EXPECT_EQ(view.cutting.cut_preview.normal, Vector3d(1, 0, 0));
  view.cutting.cut_preview.point = Vector3d(-1, 0, 0);
  view.draw_cut_preview();
  EXPECT_EQ(view.cutting.cut_preview.normal, Vector3d(-1, 0, 0));
  // A face keeps its own normal.
  auto* area = new SelectedArea;
  area->plane.normal = OpenGL::Vector3f(1, 0, 0);
  view.measurements.preview_areas.selected.insert(area);
  view.interaction.mode = InteractionMode::cut_face;
  view.cutting.cut_preview.point = Vector3d(-1, 0, 0);
  view.draw_cut_preview();
  EXPECT_EQ(view.cutting.cut_preview.normal, Vector3d(1, 0, 0));
}

std::vector<int> enabled_clip_planes() {
  GLint available = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &available);
  std::vector<int> on;
  for (int i = 0; i < available; ++i)
    if (glIsEnabled(GLenum(GL_CLIP_PLANE0 + i))) on.push_back(i);
  return on;
}

std::vector<double> equation(int plane) {
  GLdouble e[4];
  glGetClipPlane(GLenum(GL_CLIP_PLANE0 + plane), e);
  return {e[0], e[1], e[2], e[3]};
}

TEST(CuttingPlanes, ClipPlanesSwitchedAreOnlyTheUsedOnes) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  ViewOptions& o = view.view_options;
  view.make_current();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  o.cutting_enabled = true;
  o.planes = {plane_at({1, 0, 0}, {2, 0, 0}), plane_at({0, 1, 0}, {0, 3, 0}),
              plane_at({0, 0, -1}, {0, 0, 4})};
  using V = std::vector<int>;
  view.set_clip_planes();
  EXPECT_EQ(enabled_clip_planes(), (V{0, 1, 2}));
  EXPECT_EQ(equation(0), (std::vector<double>{1, 0, 0, -2}));
  EXPECT_EQ(equation(2), (std::vector<double>{0, 0, -1, 4}));
  view.enable_clip_planes(true, 1);
  EXPECT_EQ(enabled_clip_planes(), (V{0, 2}));
  view.enable_clip_planes(false, 1);
  EXPECT_EQ(enabled_clip_planes(), (V{1}));
  view.enable_clip_planes(false, -1);
  EXPECT_EQ(enabled_clip_planes(), V{});

  // A shorter list after a longer one.
  view.set_clip_planes();
  o.planes.resize(1);
  view.set_clip_planes();
  EXPECT_EQ(enabled_clip_planes(), (V{0}));

  // Slice mode: a slab of 0.1 at the active plane, out of range meaning the first.
  o.planes = {plane_at({1, 0, 0}, {2, 0, 0}), plane_at({0, 0, 1}, {0, 0, 4})};
  o.slice = true;
  o.active_plane = 7;
  view.set_clip_planes();
  EXPECT_EQ(enabled_clip_planes(), (V{0, 1}));
  EXPECT_EQ(equation(0), (std::vector<double>{1, 0, 0, -2}));
  const std::vector<double> far_side = equation(1);
  EXPECT_EQ(far_side[0], -1);
  EXPECT_NEAR(far_side[3], 2.1, 1e-6);  // the driver keeps floats
  view.enable_clip_planes(true, -1);
  EXPECT_EQ(enabled_clip_planes(), (V{0, 1}));

  // More planes than the view can clip with (a list filled past the one way in): never more
  // than six switched.
  o.slice = false;
  o.planes.assign(8, plane_at({0, 0, 1}, {}));
  view.set_clip_planes();
  view.enable_clip_planes(true, -1);
  EXPECT_EQ(enabled_clip_planes(), (V{0, 1, 2, 3, 4, 5}));
  view.enable_clip_planes(false, -1);
}

// From above, closer in: a quad cut at x = 0 keeps its left half; a slice at x = 0 keeps a slab
// 0.1 wide on the side the normal points to.
TEST(CuttingPlanes, CutAndSlicePixels) {
  struct Case {
    bool slice;
    Vector3d normal;
  };
  for (const Case c : {Case{false, {-1, 0, 0}}, Case{true, {1, 0, 0}}}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    IfcRenderer& view = *scene.view;
    view.camera.zoom = 10;
    scene.add_quad(-0.4, -0.3, 0.4, 0.3, Rgba{200, 0, 0, 255}, Rgba{0, 0, 0, 0});
    view.view_options.cutting_enabled = true;
    view.view_options.slice = c.slice;
    view.view_options.planes = {plane_at(c.normal, {0, 0, 0})};
    view.invalidate(false);
    const QImage image = scene.frame();
    gl_test::save_frame(image, c.slice ? "cut_slice" : "cut_half");
    auto red = [&](double x) {
      return near_colour(image.pixel(scene.pixel_of({x, 0, 0})), 200, 0, 0);
    };
    if (c.slice) {
      EXPECT_FALSE(red(-0.2));
      EXPECT_TRUE(red(0.05));
      EXPECT_FALSE(red(0.2));
    } else {
      EXPECT_TRUE(red(-0.2));
      EXPECT_FALSE(red(0.2));
    }
  }
}

}  // namespace
