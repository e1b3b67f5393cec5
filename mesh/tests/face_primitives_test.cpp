/*
 * Checks the geometric primitives on hand-made triangles: splitting a face by a plane, crossing a
 * segment with a plane, rejecting slivers, locating a point, and testing two faces for
 * intersection or touch. Tests build their input with face_of and plane_of, and several run a
 * table of cases whose label is printed on failure. Most results hinge on boundaries, such as a
 * corner lying in the plane or a segment ending on it.
 */
#include <gtest/gtest.h>

#include "mesh/face.h"
#include "mesh/mesh_kernel.h"

using OpenGL::Face;
using OpenGL::Plane;

namespace {

// Returns the face by value, so a test has nothing to free. Only the pieces made by split_by_plane
// are passed to free_face.
Face face_of(Vector3d a, Vector3d b, Vector3d c) {
  Face f;
  f.v0 = a;
  f.v1 = b;
  f.v2 = c;
  f.normal = OpenGL::triangle_normal(a, b, c);
  return f;
}

// Points p of the plane satisfy n·p + d = 0, so {1, 0, 0} with -2 is the plane x = 2. The normal
// is not scaled here; callers pass one of unit length.
Plane plane_of(Vector3d n, double d) {
  Plane p;
  p.normal = OpenGL::Vector3f(n);
  p.distance = d;
  return p;
}

double area_of(const Face* f) { return 0.5 * (f->v1 - f->v0).cross(f->v2 - f->v0).length(); }

TEST(FaceSplit, PieceCountsByWhereThePlaneCuts) {
  Face f = face_of({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  struct Case {
    const char* what;
    Plane plane;
    int pieces;
  } cases[] = {
      // x + y = 1 crosses edges v0-v1 and v2-v0.
      {"crosses two edges", plane_of({0.70710678, 0.70710678, 0}, -0.70710678), 3},
      {"through v0 and the opposite midpoint", plane_of({0.70710678, -0.70710678, 0}, 0), 2},
      {"touches a corner only", plane_of({1, 0, 0}, -2), 0},
      {"misses", plane_of({1, 0, 0}, 5), 0},
      {"contains the face", plane_of({0, 0, 1}, 0), 0},
  };
  for (const Case& c : cases) {
    // Both pointers start uninitialised and are read after each call, so split_by_plane has to set
    // them even when it cuts nothing.
    Face *second, *third;
    Face* first = f.split_by_plane(c.plane, second, third);
    int pieces = (first != nullptr) + (second != nullptr) + (third != nullptr);
    EXPECT_EQ(pieces, c.pieces) << c.what;
    double area = 0;
    for (Face* p : {first, second, third})
      if (p != nullptr) {
        area += area_of(p);
        EXPECT_EQ(p->normal, f.normal) << c.what;
        OpenGL::free_face(p);
      }
    // With no pieces the sum stays 0 and there is nothing to compare. Otherwise the pieces must
    // cover the parent's area, 2 * 2 / 2 = 2, without gap or overlap.
    if (pieces > 0) {
      EXPECT_NEAR(area, 2.0, 1e-12) << c.what;
    }
  }
}

TEST(SegmentPlane, EndsAreExcluded) {
  Plane z0 = plane_of({0, 0, 1}, 0);
  Vector3d out;
  // z runs from -1 to 3, so the crossing is at t = 1/4, strictly inside the segment.
  EXPECT_TRUE(OpenGL::segment_plane_intersection({0, 0, -1}, {0, 0, 3}, z0, out));
  EXPECT_EQ(out, Vector3d(0, 0, 0));
  EXPECT_FALSE(OpenGL::segment_plane_intersection({0, 0, 0}, {0, 0, 3}, z0, out));   // t = 0
  EXPECT_FALSE(OpenGL::segment_plane_intersection({0, 0, -3}, {0, 0, 0}, z0, out));  // t = 1
  EXPECT_FALSE(OpenGL::segment_plane_intersection({0, 0, 1}, {1, 0, 1}, z0, out));   // parallel
  EXPECT_FALSE(OpenGL::segment_plane_intersection({0, 0, 1}, {0, 0, 2}, z0, out));   // beyond
}

// Both rejected slivers are 1e-7 high, one of them with a side of length 1, so a long side alone
// does not make a face valid. The accepted one is 1e-3 high.
TEST(FaceValidity, SliverTable) {
  struct Case {
    const char* what;
    Face f;
    bool valid;
  } cases[] = {
      {"right triangle, legs 1", face_of({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), true},
      {"corners 1e-7 apart", face_of({0, 0, 0}, {1e-7, 0, 0}, {0, 1e-7, 0}), false},
      {"1 long and 1e-7 high", face_of({0, 0, 0}, {1, 0, 0}, {0.5, 1e-7, 0}), false},
      {"thin but fine", face_of({0, 0, 0}, {1, 0, 0}, {0.5, 1e-3, 0}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.f.is_valid(), c.valid) << c.what;
}

TEST(FaceContainsPoint, InsideEdgeOutside) {
  Face f = face_of({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  EXPECT_TRUE(f.contains_point({0.5, 0.5, 0}));
  EXPECT_TRUE(f.contains_point({1, 1, 0}));  // on the edge
  EXPECT_TRUE(f.contains_point({0, 0, 0}));  // a corner
  EXPECT_FALSE(f.contains_point({1.5, 1.5, 0}));
  EXPECT_FALSE(f.contains_point({-0.1, 0.5, 0}));
}

// The piercing case overlaps along y on the line x = 0.5, z = 0: the base covers 0 to 1.5, the
// other face -2 to 0.5. The corner case gives the intervals [2, 2] and [2, 3] along x, whose
// overlap has no length.
TEST(TrianglesIntersect, Table) {
  Face base = face_of({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  struct Case {
    const char* what;
    Face other;
    bool want;
  } cases[] = {
      {"coplanar and overlapping", face_of({0.5, 0.5, 0}, {3, 0.5, 0}, {0.5, 3, 0}), false},
      {"piercing", face_of({0.5, 0.5, -1}, {0.5, 0.5, 1}, {0.5, -2, 0}), true},
      {"shares an edge, other plane", face_of({0, 0, 0}, {2, 0, 0}, {0, 0, 2}), true},
      {"wholly above", face_of({0, 0, 1}, {2, 0, 1}, {0, 2, 2}), false},
      {"crosses the plane beside it", face_of({3, 3, -1}, {4, 3, 1}, {3, 4, 1}), false},
      {"touches at a corner", face_of({2, 0, 0}, {3, 0, 1}, {3, 1, -1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenGL::triangles_intersect(base.v0, base.v1, base.v2, base.normal, c.other.v0,
                                          c.other.v1, c.other.v2, c.other.normal),
              c.want)
        << c.what;
    // The two triangles play different parts in the calculation, so each case must give the same
    // answer in either order.
    EXPECT_EQ(OpenGL::triangles_intersect(c.other.v0, c.other.v1, c.other.v2, c.other.normal,
                                          base.v0, base.v1, base.v2, base.normal),
              c.want)
        << c.what << " (swapped)";
  }
}

TEST(FaceTouches, WithinTheKernelEpsilon) {
  Face base = face_of({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  // Coplanar neighbours only touch once shifted: not here, a shifted coplanar face is parallel.
  Face near_below = face_of({0.5, 0.5, -0.00005}, {0.5, 0.5, -1}, {1, 0.5, -1});
  Face far_below = face_of({0.5, 0.5, -0.01}, {0.5, 0.5, -1}, {1, 0.5, -1});
  EXPECT_TRUE(base.touches(near_below, OpenGL::display_epsilon));
  EXPECT_FALSE(base.touches(far_below, OpenGL::display_epsilon));
}

}  // namespace
