#pragma once
// Ray-parity inside tests. `Solid::contains_point` walks every face; `Ray_Index` gives the same
// answer from a bounding-volume tree, for the algorithms that test many points against one mesh
// (orientation repair, boolean classification, cap selection).
#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/solid.h"

namespace OpenGL::mesh_detail {

// Crossings of one ray, each point counted once: a ray through an edge shared by two faces or
// through a vertex meets them at one point.
class Ray_Hits {
 public:
  // Adds the point where the ray from p along d meets face f (t >= 0, inside the triangle), when
  // it does and no earlier crossing lies within 1e-6 of it.
  void test_face(const Face& f, const Vector3d& p, const Vector3d& d);
  bool odd() const { return (points_.size() & 1) != 0; }
  void clear() { points_.clear(); }

 private:
  std::vector<Vector3d> points_;
};

// The faces an inside test of `mesh` uses: its reference copy's when it has one.
const Solid& inside_test_faces(const Solid& mesh);

// Tree of face boxes over one face list; the list must not change while the index is used.
class Ray_Index {
 public:
  explicit Ray_Index(const Solid& mesh);
  // Parity of the crossings of the ray from p along d, equal to Solid::contains_point on the
  // indexed faces (faces are tested in list order, so coinciding crossings merge alike).
  bool contains_point(const Vector3d& p, const Vector3d& d) const;

 private:
  struct Node {
    double min[3], max[3];
    uint32_t first = 0, count = 0;  // leaf: the range of order_ holding its faces
    uint32_t left = 0, right = 0;   // inner node (count 0): its two children
  };
  uint32_t build(uint32_t begin, uint32_t end, int depth);
  bool ray_meets_box(const Node& node, const Vector3d& p, const Vector3d& d) const;

  std::vector<const Face*> faces_;  // list order
  std::vector<double> boxes_;       // six values per face: grown min xyz, max xyz
  std::vector<uint32_t> order_;     // face indices grouped by leaf
  std::vector<Node> nodes_;
};

// Inside tests of many points against one mesh (its reference copy's faces when it has one):
// through a Ray_Index when enough points are expected to repay building it, else face by face.
class Inside_Tester {
 public:
  Inside_Tester(const Solid& mesh, size_t expected_queries);
  bool contains_point(const Vector3d& p, const Vector3d& d) const;

 private:
  const Solid& mesh_;
  std::unique_ptr<Ray_Index> index_;
};

}  // namespace OpenGL::mesh_detail
