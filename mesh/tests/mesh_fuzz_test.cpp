// Random and degenerate meshes thrown at the booleans, the plane cut, the measurements and the
// edge search: nothing may crash or hang, and closed inputs give a closed result unless the
// operation says it left the result open. The rounds are fixed, so the run time is bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mesh/solid.h"
#include "mesh_test_shapes.h"

using OpenGL::Cut_Status;
using OpenGL::Face;
using OpenGL::Solid;
using namespace mesh_test;
using OpenGL::Vector3f;

namespace {

class Mesh_Maker {
 public:
  explicit Mesh_Maker(unsigned seed) : random_(seed) {}

  double uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Vector3d point(double spread) {
    return {uniform(-spread, spread), uniform(-spread, spread), uniform(-spread, spread)};
  }

  // A closed, outward box: axis-aligned, turned about a random axis, or snapped to a coarse grid
  // so that faces of different boxes coincide.
  void closed_box(Solid& s) {
    const bool snapped = pick(3) == 0;
    Vector3d lo = point(1.0);
    Vector3d size(uniform(0.05, 1.5), uniform(0.05, 1.5), uniform(0.05, 1.5));
    if (snapped) {
      lo = {std::round(lo.x * 4) / 4, std::round(lo.y * 4) / 4, std::round(lo.z * 4) / 4};
      size = {0.25 * (1 + pick(5)), 0.25 * (1 + pick(5)), 0.25 * (1 + pick(5))};
    }
    Solid box;
    add_box(box, lo, lo + size);
    if (!snapped && pick(2)) rotate(box, point(1.0), uniform(0, 3.14));
    s.copy_faces(box);
  }

  // Faces of no shape: random triangles, zero-area faces, repeated corners, an open shell.
  void soup(Solid& s) {
    const int n = 1 + pick(40);
    for (int k = 0; k < n; ++k) {
      Vector3d a = point(1.5);
      Vector3d b = pick(4) == 0 ? a : point(1.5);
      Vector3d c = pick(4) == 0 ? a + (b - a) * 0.5 : point(1.5);
      Face* f = OpenGL::new_face();
      f->v0 = a;
      f->v1 = b;
      f->v2 = c;
      Vector3d normal = (b - a).cross(c - a);
      if (normal.length() > 0) normal /= normal.length();
      f->normal = Vector3f(normal);
      f->next = nullptr;
      s.add_face(f);
    }
    if (pick(2)) {
      Solid open;
      add_box(open, point(1), point(1) + Vector3d(1, 1, 1));
      Face* top = open.faces;  // drop one face: an open shell
      open.faces = top->next;
      --open.face_count;
      OpenGL::free_face(top);
      s.copy_faces(open);
    }
  }

 private:
  static void rotate(Solid& s, Vector3d axis, double angle) {
    axis.normalize();
    if (axis.length() == 0) return;
    const double c = std::cos(angle), sn = std::sin(angle);
    auto turn = [&](const Vector3d& v) {
      return v * c + axis.cross(v) * sn + axis * (axis.dot(v) * (1 - c));
    };
    for (Face* f = s.faces; f; f = f->next) {
      f->v0 = turn(f->v0);
      f->v1 = turn(f->v1);
      f->v2 = turn(f->v2);
      Vector3d n = (f->v1 - f->v0).cross(f->v2 - f->v0);
      n.normalize();
      f->normal = Vector3f(n);
    }
    s.reset_box();
  }

  std::mt19937 random_;
};

void exercise_queries(Solid& s) {
  bool open = false;
  const double v = s.volume(open);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_GE(v, 0.0);
  EXPECT_TRUE(std::isfinite(s.area()));
  double ext[6];
  s.extents(ext);
  s.fix_orientation();
  s.extract_edges(0);
  std::vector<OpenGL::Edge> edges;
  s.list_edges(edges);
  Vector3d p(0.1, 0.2, 0.3), q;
  s.nearest_edge(p, q);
  OpenGL::Plane_Face_Map planes;
  s.collect_faces_by_plane(planes);
}

}  // namespace

TEST(MeshFuzz, ClosedInputsGiveClosedResultsOrSayOtherwise) {
  Mesh_Maker make(20261213);
  int left_open = 0, rounds = 150;
  for (int round = 0; round < rounds; ++round) {
    Solid a, b;
    make.closed_box(a);
    make.closed_box(b);
    const bool a_clean = make.pick(3) != 0;
    if (!a_clean) make.closed_box(a);  // two boxes, maybe overlapping
    const double va = volume_of(a), vb = volume_of(b);
    const int op = make.pick(4);
    Cut_Status status;
    if (op == 0)
      status = a.subtract(b, make.pick(5));
    else if (op == 1)
      status = a.unite(b);
    else if (op == 2)
      status = a.intersect(b);
    else {
      OpenGL::Plane plane;
      Vector3d n = make.point(1);
      n.normalize();
      plane.normal = Vector3f(n);
      plane.distance = make.uniform(-1, 1);
      status = a.cut_by_plane(plane);
    }
    if (status == Cut_Status::left_open) ++left_open;
    if (a_clean && status == Cut_Status::done) {
      // Volumes of a result that says it is closed obey the set operation.
      const double v = volume_of(a), slack = 1e-6 + 0.01 * (va + vb);
      if (op == 1) {
        EXPECT_GE(v, std::max(va, vb) - slack) << "round " << round;
        EXPECT_LE(v, va + vb + slack) << "round " << round;
      } else {
        EXPECT_LE(v, (op == 2 ? std::min(va, vb) : va) + slack) << "round " << round;
      }
    }
    exercise_queries(a);
  }
  // The method is approximate, but boxes in general position come out closed.
  EXPECT_LT(left_open, rounds / 4);
}

TEST(MeshFuzz, DegenerateMeshesNeverCrash) {
  Mesh_Maker make(4242);
  for (int round = 0; round < 120; ++round) {
    Solid a, b;
    if (make.pick(2))
      make.soup(a);
    else
      make.closed_box(a);
    make.soup(b);
    switch (make.pick(4)) {
      case 0:
        a.subtract(b, 0);
        break;
      case 1:
        a.unite(b);
        break;
      case 2:
        a.intersect(b);
        break;
      default: {
        OpenGL::Plane plane;
        plane.normal = Vector3f(make.point(1));
        plane.distance = make.uniform(-1, 1);
        a.cut_by_plane(plane);
      }
    }
    exercise_queries(a);
    exercise_queries(b);
  }
}
