// The frame's stage passes on a small scene, by pixel reads: opaque, hidden and transparent
// faces, section caps, dashed grids, projections and the hover highlight.
#include <gtest/gtest.h>

#include "frame_test_scene.h"
#include "ifc/ifc_schema_ids.h"

namespace {

using frame_test::is_white;
using frame_test::near_colour;
using frame_test::Scene;

constexpr Rgba no_edge{0, 0, 0, 0};

TEST(FrameStages, OpaqueFacesShowHiddenOnesAreAbsentTransparentOnesBlend) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  scene.add_quad(-3, -1, -1, 1, Rgba{200, 0, 0, 255}, no_edge);
  scene.add_quad(-1, -1, 1, 1, Rgba{0, 200, 0, 0}, no_edge);
  scene.add_quad(1, -1, 3, 1, Rgba{0, 0, 200, 128}, no_edge);
  scene.view->invalidate(false);
  const QImage image = scene.frame();
  gl_test::save_frame(image, "stages_opaque");
  EXPECT_TRUE(near_colour(image.pixel(scene.pixel_of({-2, 0, 0})), 200, 0, 0));
  EXPECT_TRUE(is_white(image.pixel(scene.pixel_of({0, 0, 0}))));
  // Half of (0, 0, 200) over white.
  EXPECT_TRUE(near_colour(image.pixel(scene.pixel_of({2, 0, 0})), 127, 127, 227, 4));
}

// Cut at half height, seen from above: the closed box shows the cap's colour inside, the door
// (same box) shows its own inside faces.
TEST(FrameStages, ClosedBoxGetsAFilledCapADoorNone) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  scene.add_box(-3, -1, -1, 1, Rgba{200, 0, 0, 255});
  scene.add_box(1, -1, 3, 1, Rgba{0, 200, 0, 255}, ifc_type::IfcDoor);
  ViewOptions& o = scene.view->view_options;
  o.planes.push_back({u"A", Vector3d(0, 0, -1), Vector3d(0, 0, 0.5)});
  o.cutting_enabled = true;
  o.fill_section = true;
  scene.view->invalidate(false);
  const QImage image = scene.frame();
  gl_test::save_frame(image, "stages_caps");
  EXPECT_TRUE(near_colour(image.pixel(scene.pixel_of({-2, 0, 0})), 128, 128, 255));
  EXPECT_TRUE(near_colour(image.pixel(scene.pixel_of({2, 0, 0})), 0, 200, 0));
}

// Fraction of the columns along a horizontal line at world y whose pixels near it are drawn.
double drawn_fraction(Scene& scene, const QImage& image, double x0, double x1, double y) {
  const QPoint a = scene.pixel_of({x0, y, 0});
  const QPoint b = scene.pixel_of({x1, y, 0});
  int drawn = 0, columns = 0;
  for (int x = std::min(a.x(), b.x()) + 2; x <= std::max(a.x(), b.x()) - 2; ++x) {
    ++columns;
    bool any = false;
    for (int dy = -1; dy <= 1; ++dy) {
      const int row = a.y() + dy;
      if (row >= 0 && row < image.height() && !is_white(image.pixel(x, row))) any = true;
    }
    drawn += any;
  }
  return columns ? double(drawn) / columns : 0;
}

TEST(FrameStages, GridIsDashedOnlyWhenItsEdgesAreOpaque) {
  struct Case {
    uint8_t edge_alpha;
    bool dashed;
  };
  for (const Case c : {Case{255, true}, Case{128, false}}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    scene.add_line(-4, 4, 0.5, Rgba{0, 0, 0, c.edge_alpha}, ifc_type::IfcGrid);
    scene.view->invalidate(false);
    const QImage image = scene.frame();
    const double fraction = drawn_fraction(scene, image, -4, 4, 0.5);
    if (c.dashed) {
      EXPECT_GT(fraction, 0.3) << "alpha " << int(c.edge_alpha);
      EXPECT_LT(fraction, 0.8) << "alpha " << int(c.edge_alpha);
    } else {
      EXPECT_GT(fraction, 0.95) << "alpha " << int(c.edge_alpha);
    }
  }
}

// The projection that flattens the model's y extent beside it: from above, the unselected
// product becomes a line in its face colour (not in its edge colour) below the model.
TEST(FrameStages, ProjectionDrawsAnUnselectedProductAsEdgesInItsFaceColour) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  scene.add_quad(0.5, 0.5, 2.5, 2.5, Rgba{200, 0, 0, 255}, Rgba{0, 0, 150, 255});
  ViewOptions& o = scene.view->view_options;
  o.projections = 1;
  o.projection_layout = 2;
  o.projection_centre = Vector3d(1.5, 1.5, 0);
  o.projection_half_size = Vector3d(1, 1, 0.5);
  o.projection_spacing = 3;
  scene.view->invalidate(false);
  const QImage image = scene.frame();
  gl_test::save_frame(image, "stages_projection");

  // The flattened copy lies on y = centre - half size - spacing = -2.5.
  const double face_part = drawn_fraction(scene, image, 0.5, 2.5, -2.5);
  EXPECT_GT(face_part, 0.9);
  const QPoint a = scene.pixel_of({0.7, -2.5, 0}), b = scene.pixel_of({2.3, -2.5, 0});
  int face_coloured = 0, edge_coloured = 0;
  for (int x = a.x(); x <= b.x(); ++x) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QRgb c = image.pixel(x, a.y() + dy);
      face_coloured += near_colour(c, 200, 0, 0, 4);
      edge_coloured += near_colour(c, 0, 0, 150, 4);
    }
  }
  EXPECT_GT(face_coloured, 5);
  EXPECT_EQ(edge_coloured, 0);
}

// The highlight's face alpha is the product's limited to 16..64.
TEST(FrameStages, HoverHighlightAlphaIsClamped) {
  struct Case {
    uint8_t face_alpha;
    int r, g, b;  // expected colour at the product's centre
  };
  // Opaque blue under (128, 255, 128) at 64/255; a hidden product: the highlight at 16/255 over
  // white.
  const Case cases[] = {{255, 32, 64, 223}, {0, 247, 255, 247}};
  for (const Case& c : cases) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    Ifc_Product& product = scene.add_quad(-2, -2, 2, 2, Rgba{0, 0, 255, c.face_alpha}, no_edge);
    scene.view->pick.hover_list.push_back(&product);
    scene.view->pick.highlighted_product = &product;
    scene.view->invalidate(false);
    const QImage image = scene.frame();
    gl_test::save_frame(image,
                        c.face_alpha ? "stages_highlight_opaque" : "stages_highlight_hidden");
    const QRgb pixel = image.pixel(scene.pixel_of({0, 0, 0}));
    EXPECT_TRUE(near_colour(pixel, c.r, c.g, c.b, 4))
        << "alpha " << int(c.face_alpha) << ": " << qRed(pixel) << " " << qGreen(pixel) << " "
        << qBlue(pixel);
  }
}

}  // namespace
