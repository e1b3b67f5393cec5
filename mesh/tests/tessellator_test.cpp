#include "mesh/tessellator.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "mesh_test_shapes.h"

using OpenGL::Face;
using OpenGL::Solid;

namespace {

std::vector<const Face*> faces_in_order(const Solid& s) {
  std::vector<const Face*> out;
  for (const Face* f = s.faces; f != nullptr; f = f->next) out.push_back(f);
  std::reverse(out.begin(), out.end());  // faces are pushed at the head
  return out;
}

void feed(unsigned type, std::vector<Vector3d>& points, Solid& target) {
  OpenGL::set_tess_target(&target);
  OpenGL::tess_begin_cb(type);
  for (Vector3d& p : points) OpenGL::tess_vertex_cb(&p.x);
  OpenGL::tess_end_cb();
  OpenGL::set_tess_target(nullptr);
}

TEST(TessellatorCallbacks, StripAlternatesAndKeepsOneSide) {
  std::vector<Vector3d> p = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  Solid s;
  feed(GL_TRIANGLE_STRIP, p, s);
  auto f = faces_in_order(s);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0]->v0, p[0]);
  EXPECT_EQ(f[0]->v1, p[1]);
  EXPECT_EQ(f[0]->v2, p[2]);
  EXPECT_EQ(f[1]->v0, p[1]);
  EXPECT_EQ(f[1]->v1, p[3]);
  EXPECT_EQ(f[1]->v2, p[2]);
  EXPECT_EQ(f[2]->v0, p[2]);
  EXPECT_EQ(f[2]->v1, p[3]);
  EXPECT_EQ(f[2]->v2, p[4]);
  for (const Face* face : f) EXPECT_EQ(face->normal, f[0]->normal);
}

TEST(TessellatorCallbacks, FanKeepsItsCentre) {
  std::vector<Vector3d> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}};
  Solid s;
  feed(GL_TRIANGLE_FAN, p, s);
  auto f = faces_in_order(s);
  ASSERT_EQ(f.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f[i]->v0, p[0]);
    EXPECT_EQ(f[i]->v1, p[i + 1]);
    EXPECT_EQ(f[i]->v2, p[i + 2]);
    EXPECT_FLOAT_EQ(f[i]->normal.z, 1);
  }
}

// A degenerate strip triangle makes no face but still flips the parity for the next one.
TEST(TessellatorCallbacks, CollinearStripTriangleStillTogglesParity) {
  std::vector<Vector3d> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
  Solid s;
  feed(GL_TRIANGLE_STRIP, p, s);
  auto f = faces_in_order(s);
  ASSERT_EQ(f.size(), 1u);
  // Second triangle (p1, p2, p3) is odd: its v1 and v2 are exchanged.
  EXPECT_EQ(f[0]->v0, p[1]);
  EXPECT_EQ(f[0]->v1, p[3]);
  EXPECT_EQ(f[0]->v2, p[2]);
  EXPECT_FLOAT_EQ(f[0]->normal.z, -1);
}

// Runs without any display or GL context: the tessellator is plain CPU code.
TEST(Tessellator, SquareWithHoleHasTheRightAreaAndWinding) {
  OpenGL::mesh_kernel_init();
  Vector3d outer[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  Vector3d hole[4] = {{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
  Solid s;
  s.oriented = 1;
  s.volume_factor = 3;
  s.begin_polygon();
  EXPECT_EQ(s.oriented, 0);
  EXPECT_EQ(s.volume_factor, 1.0);
  for (auto& v : outer) OpenGL::tess_vertex(&v);
  OpenGL::next_contour();
  for (auto& v : hole) OpenGL::tess_vertex(&v);
  OpenGL::end_polygon();
  EXPECT_NEAR(mesh_test::area(s), 12.0, 1e-9);
  for (const Face* f = s.faces; f != nullptr; f = f->next) EXPECT_FLOAT_EQ(f->normal.z, 1);

  // The same outline given clockwise gives triangles facing the other way.
  Solid cw;
  cw.begin_polygon();
  for (int i = 3; i >= 0; --i) OpenGL::tess_vertex(&outer[i]);
  OpenGL::end_polygon();
  EXPECT_NEAR(mesh_test::area(cw), 16.0, 1e-9);
  for (const Face* f = cw.faces; f != nullptr; f = f->next) EXPECT_FLOAT_EQ(f->normal.z, -1);
}

// Self-intersecting outline: GLU makes a vertex at the crossing through the combine callback.
TEST(Tessellator, BowTieUsesCombinedVertex) {
  Vector3d bow[4] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
  Solid s;
  s.begin_polygon();
  for (auto& v : bow) OpenGL::tess_vertex(&v);
  OpenGL::tess_vertex(nullptr);  // ignored
  OpenGL::end_polygon();
  EXPECT_NEAR(mesh_test::area(s), 2.0, 1e-9);
  bool centre_used = false;
  for (const Face* f = s.faces; f != nullptr; f = f->next)
    for (const Vector3d* v : {&f->v0, &f->v1, &f->v2})
      if (std::fabs(v->x - 1) < 1e-12 && std::fabs(v->y - 1) < 1e-12) centre_used = true;
  EXPECT_TRUE(centre_used);
}

// Each thread has its own tessellator; polygons on two threads do not mix.
TEST(Tessellator, ThreadsHaveTheirOwnState) {
  auto square = [](double size, double* area) {
    Vector3d v[4] = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
    for (int round = 0; round < 200; ++round) {
      Solid s;
      s.begin_polygon();
      for (auto& p : v) OpenGL::tess_vertex(&p);
      OpenGL::end_polygon();
      *area = mesh_test::area(s);
    }
    OpenGL::delete_tessellator();
  };
  double a = 0, b = 0;
  std::thread t1(square, 1.0, &a), t2(square, 3.0, &b);
  t1.join();
  t2.join();
  EXPECT_NEAR(a, 1.0, 1e-12);
  EXPECT_NEAR(b, 9.0, 1e-12);
}

}  // namespace
