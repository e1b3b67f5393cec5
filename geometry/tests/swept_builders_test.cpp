// The swept-solid mesh builders on plain loops and polylines: triangle counts, feature edges,
// volumes, closedness and orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "geometry_test_support.h"
#include "items/swept_builders.h"

namespace {

using std::numbers::pi;

// A closed counter-clockwise rectangle loop.
void rectangle(Dptr_vct<Vector3d>& loop, double x0, double y0, double x1, double y1) {
  loop.set_count(0);
  for (const Vector3d& p : {Vector3d(x0, y0, 0), Vector3d(x1, y0, 0), Vector3d(x1, y1, 0),
                            Vector3d(x0, y1, 0), Vector3d(x0, y0, 0)})
    loop.add(p);
}

class Swept_Builders : public ::testing::Test {
 protected:
  void SetUp() override { OpenGL::mesh_kernel_init(); }
};

TEST_F(Swept_Builders, ExtrusionTable) {
  struct Case {
    const char* name;
    bool hole;
    Vector3d d;
    uint32_t triangles;
    size_t edge_segments;
    double volume;
  };
  const Case cases[] = {
      {"box up", false, {0, 0, 2}, 12, 12, 2.0},      {"box down", false, {0, 0, -2}, 12, 12, 2.0},
      {"box slanted", false, {1, 0, 2}, 12, 12, 2.0}, {"hole up", true, {0, 0, 3}, 32, 24, 36.0},
      {"hole down", true, {0, 0, -3}, 32, 24, 36.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile_Loops loops;
    if (c.hole) {
      rectangle(loops.outer, 0, 0, 4, 4);
      rectangle(loops.add_inner(), 1, 1, 3, 3);
    } else {
      rectangle(loops.outer, 0, 0, 1, 1);
    }
    OpenGL::Solid m;
    build_extrusion(m, loops, c.d);
    EXPECT_EQ(m.face_count, c.triangles);
    EXPECT_EQ(m.edge_points.size(), 2 * c.edge_segments);
    EXPECT_NEAR(geometry_test::signed_volume(m), c.volume, 1e-9);
    EXPECT_TRUE(geometry_test::closed(m));
    for (const OpenGL::Face* f = m.faces; f; f = f->next) {
      Vector3d n = (f->v1 - f->v0).cross(f->v2 - f->v0);
      n.normalize();
      EXPECT_NEAR(n.dot(Vector3d(f->normal)), 1.0, 1e-6);
    }
  }
}

TEST_F(Swept_Builders, RevolutionStepCounts) {
  struct Case {
    double angle;
    int step;
    int count;
  };
  const Case cases[] = {{90, 5, 18},  {100, 30, 4}, {0.5, 5, 1}, {-90, 5, 18},
                        {360, 5, 72}, {0, 5, 1},    {90, 0, 90}, {1e300, 5, 1000000}};
  for (const Case& c : cases)
    EXPECT_EQ(revolution_step_count(c.angle, c.step), c.count) << c.angle << " / " << c.step;
  EXPECT_EQ(revolution_step_count(std::nan(""), 5), 1);
  // A malformed angle is a full turn.
  Profile_Loops loops;
  rectangle(loops.outer, 2, 0, 3, 1);
  OpenGL::Solid m;
  build_revolution(m, loops, Vector3d(), Vector3d(0, 1, 0), 1e300, 5);
  EXPECT_EQ(m.face_count, 8u * 72u);
}

// A 1 x 1 square at x in [2, 3] (or [-3, -2]) turned about the y axis: volume = angle x 2.5.
TEST_F(Swept_Builders, RevolutionIsOutwardOnEitherSideAtAnyAngle) {
  struct Case {
    double x0;
    double degrees;
  };
  const Case cases[] = {{2, 90},    {2, 270}, {-3, 90},  {-3, 270}, {2, -90},
                        {-3, -270}, {2, 360}, {-3, 360}, {2, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << " " << c.degrees);
    Profile_Loops loops;
    rectangle(loops.outer, c.x0, 0, c.x0 + 1, 1);
    OpenGL::Solid m;
    build_revolution(m, loops, Vector3d(), Vector3d(0, 1, 0), c.degrees, 5);
    const bool full = std::fabs(c.degrees) == 360;
    const int steps = revolution_step_count(c.degrees, 5);
    EXPECT_EQ(m.face_count, uint32_t(8 * steps + (full ? 0 : 4)));
    EXPECT_TRUE(geometry_test::closed(m));
    // The polygonal rings lie inside the true ones: within 0.2 %.
    const double exact = std::fabs(c.degrees) * pi / 180 * 2.5;
    EXPECT_NEAR(geometry_test::signed_volume(m), exact, exact * 2e-3);
  }
}

TEST_F(Swept_Builders, RevolutionWithAHole) {
  Profile_Loops loops;
  rectangle(loops.outer, 2, 0, 6, 4);
  rectangle(loops.add_inner(), 3, 1, 5, 3);
  OpenGL::Solid m;
  build_revolution(m, loops, Vector3d(), Vector3d(0, 1, 0), 180, 5);
  EXPECT_TRUE(geometry_test::closed(m));
  const double exact = pi * 4.0 * (16 - 4);
  EXPECT_NEAR(geometry_test::signed_volume(m), exact, exact * 2e-3);
}

// Volume of an m-sided section inscribed in a circle of radius r, over length l.
TEST_F(Swept_Builders, StraightTube) {
  OpenGL::Solid m;
  build_tube(m, {{0, 0, 0}, {10, 0, 0}}, 36, 0.5, 0);
  // 72 side triangles and two fans of 36.
  EXPECT_EQ(m.face_count, 144u);
  EXPECT_TRUE(geometry_test::closed(m));
  EXPECT_NEAR(geometry_test::signed_volume(m), geometry_test::prism_volume(36, 0.5, 10), 1e-9);
  // Ring edges at both ends and one longitudinal edge per side.
  EXPECT_EQ(m.edge_points.size(), 2u * (36 + 36 + 36));
  EXPECT_EQ(m.oriented, 1);
  EXPECT_EQ(m.edges_merged, 1);
}

TEST_F(Swept_Builders, TubeTable) {
  struct Case {
    const char* name;
    std::vector<Vector3d> points;
    int sides;
    double bore;
    bool caps;
    double volume;  // < 0: only positive
    double reach;   // farthest a vertex may lie from the points' box
  };
  const double hollow =
      geometry_test::prism_volume(36, 1, 10) - geometry_test::prism_volume(36, 0.5, 10);
  const Case cases[] = {
      {"hollow", {{0, 0, 0}, {0, 0, 10}}, 36, 0.5, true, hollow, 1},
      {"too few sides",
       {{0, 0, 0}, {10, 0, 0}},
       1,
       0,
       true,
       geometry_test::prism_volume(3, 1, 10),
       1},
      // A mitre at a right angle stretches the section by sqrt(2).
      {"right-angle bend", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 36, 0, true, -1, std::sqrt(2)},
      // A mitre here would reach 40 radii: the bend is bevelled instead.
      {"near reversal", {{0, 0, 0}, {10, 0, 0}, {0, 0.5, 0}}, 36, 0, true, -1, 1},
      {"hollow near reversal", {{0, 0, 0}, {10, 0, 0}, {0, 0.5, 0}}, 36, 0.5, true, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenGL::Solid m;
    build_tube(m, c.points, c.sides, 1, c.bore);
    EXPECT_TRUE(geometry_test::closed(m));
    const double v = geometry_test::signed_volume(m);
    if (c.volume >= 0)
      EXPECT_NEAR(v, c.volume, 1e-9);
    else
      EXPECT_GT(v, 0);
    OpenGL::BoundingBox box;
    for (const Vector3d& p : c.points) box.add(p);
    double reach = 0;
    for (const OpenGL::Face* f = m.faces; f; f = f->next)
      for (const Vector3d* p : {&f->v0, &f->v1, &f->v2}) {
        const Vector3d outside(std::max({box.min.x - p->x, p->x - box.max.x, 0.0}),
                               std::max({box.min.y - p->y, p->y - box.max.y, 0.0}),
                               std::max({box.min.z - p->z, p->z - box.max.z, 0.0}));
        reach = std::max(reach, outside.length());
      }
    EXPECT_LE(reach, c.reach + 1e-9);
  }
}

TEST_F(Swept_Builders, ClosedTubeHasNoCapsAndHairpinPointIsSkipped) {
  OpenGL::Solid ring;
  build_tube(ring, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, 36, 0.5, 0);
  EXPECT_EQ(ring.face_count, 4u * 72u);
  EXPECT_GT(geometry_test::signed_volume(ring), 0);

  // The middle point turns exactly back: its tangent is zero and it gets no ring.
  OpenGL::Solid hairpin;
  build_tube(hairpin, {{5, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 36, 0.5, 0);
  EXPECT_EQ(hairpin.face_count, 144u);
  for (const OpenGL::Face* f = hairpin.faces; f; f = f->next)
    for (const Vector3d* p : {&f->v0, &f->v1, &f->v2}) EXPECT_LE(p->x, 5 + 1e-9);
}

// A closed directrix that starts at a corner: the sides meeting there keep their full round
// section (a mitred square frame holds section area x centre-line length).
TEST_F(Swept_Builders, ClosedTubeKeepsItsSectionAtTheStartCorner) {
  OpenGL::Solid frame;
  build_tube(frame, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, 36, 0.5, 0);
  EXPECT_TRUE(geometry_test::closed(frame));
  EXPECT_NEAR(geometry_test::signed_volume(frame), geometry_test::prism_volume(36, 0.5, 40), 1e-6);
  OpenGL::BoundingBox box;
  for (const OpenGL::Face* f = frame.faces; f; f = f->next)
    for (const Vector3d* p : {&f->v0, &f->v1, &f->v2}) box.add(*p);
  for (double v : {box.min.x, box.min.y}) EXPECT_NEAR(v, -0.5, 0.01);
  for (double v : {box.max.x, box.max.y}) EXPECT_NEAR(v, 10.5, 0.01);
}

}  // namespace
