// Ray-parity inside tests over all faces and over a bounding-volume tree of them.
#include "ray_parity.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace OpenGL {

namespace mesh_detail {

void Ray_Hits::test_face(const Face& f, const Vector3d& p, const Vector3d& d) {
  const Vector3d n(f.normal);
  const double s = n.dot(d);
  if (s == 0) return;
  // Solves n·(p + d·t) = n·v0 for t. With n = (0,0,1), a face at z = 5, p at z = 2 and d =
  // (0,0,2), s is 2 and t is (5 - 2) / 2 = 1.5. The zero test above keeps a ray parallel to the
  // face's plane out of this division.
  const double t = (n.dot(f.v0) - n.dot(p)) / s;
  // Written as a negation so that a NaN is turned away as well; t = 0 passes, so a start point
  // lying on the face counts as a crossing.
  if (!(t >= 0)) return;
  const Vector3d x = p + d * t;
  if (!f.contains_point(x)) return;
  // 1e-12 is the square of the merge distance 1e-6. Without the merge, a ray through an edge
  // shared by two faces would count twice and turn an odd result even.
  for (const Vector3d& h : points_)
    if ((h - x).squared_length() < 1e-12) return;
  points_.push_back(x);
}

const Solid& inside_test_faces(const Solid& mesh) {
  return mesh.reference ? *mesh.reference : mesh;
}

namespace {
constexpr uint32_t leaf_size = 4;
constexpr int max_depth = 60;
}  // namespace

Ray_Index::Ray_Index(const Solid& mesh) {
  faces_.reserve(mesh.face_count);
  for (const Face* f = mesh.faces; f; f = f->next) faces_.push_back(f);
  boxes_.resize(faces_.size() * 6);
  for (size_t k = 0; k < faces_.size(); ++k) {
    const Face& f = *faces_[k];
    double* b = &boxes_[6 * k];
    const double lo[3] = {std::min({f.v0.x, f.v1.x, f.v2.x}), std::min({f.v0.y, f.v1.y, f.v2.y}),
                          std::min({f.v0.z, f.v1.z, f.v2.z})};
    const double hi[3] = {std::max({f.v0.x, f.v1.x, f.v2.x}), std::max({f.v0.y, f.v1.y, f.v2.y}),
                          std::max({f.v0.z, f.v1.z, f.v2.z})};
    for (int a = 0; a < 3; ++a) {
      // Grown so that a crossing computed with rounding on the face's border still meets it.
      const double grow = 1e-7 + 1e-9 * std::max(std::fabs(lo[a]), std::fabs(hi[a]));
      // At a coordinate of 1000 grow is 1e-7 + 1e-6 = 1.1e-6. It also gives a face lying flat
      // across an axis a box with some thickness.
      b[a] = lo[a] - grow;
      b[3 + a] = hi[a] + grow;
    }
  }
  order_.resize(faces_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  if (!faces_.empty()) {
    nodes_.reserve(2 * faces_.size() / leaf_size + 2);
    build(0, uint32_t(faces_.size()), 0);
  }
}

uint32_t Ray_Index::build(uint32_t begin, uint32_t end, int depth) {
  const uint32_t index = uint32_t(nodes_.size());
  // The slot is taken before the children are built, which puts the root at index 0, where
  // contains_point starts. The values are gathered in a local Node and stored by index at the end,
  // because the recursive calls can make nodes_ reallocate and would leave a reference dangling.
  nodes_.push_back({});
  Node node;
  for (int a = 0; a < 3; ++a) {
    node.min[a] = HUGE_VAL;
    node.max[a] = -HUGE_VAL;
  }
  for (uint32_t k = begin; k < end; ++k) {
    const double* b = &boxes_[6 * order_[k]];
    for (int a = 0; a < 3; ++a) {
      node.min[a] = std::min(node.min[a], b[a]);
      node.max[a] = std::max(node.max[a], b[3 + a]);
    }
  }
  // A count of 0 marks an inner node, so a leaf must hold at least one face. That holds because
  // the constructor skips an empty list and a range is split only above four faces: five become
  // two and three.
  if (end - begin <= leaf_size || depth >= max_depth) {
    node.first = begin;
    node.count = end - begin;
    nodes_[index] = node;
    return index;
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (node.max[a] - node.min[a] > node.max[axis] - node.min[axis]) axis = a;
  const uint32_t mid = begin + (end - begin) / 2;
  // Splits at the median of the box centres along the longest axis; min + max is twice the centre,
  // which sorts the same. Halving by count ends even when all centres coincide. Order within each
  // half is not kept, so order_ no longer follows the face list.
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                   [&](uint32_t x, uint32_t y) {
                     return boxes_[6 * x + axis] + boxes_[6 * x + 3 + axis] <
                            boxes_[6 * y + axis] + boxes_[6 * y + 3 + axis];
                   });
  node.left = build(begin, mid, depth + 1);
  node.right = build(mid, end, depth + 1);
  node.count = 0;
  nodes_[index] = node;
  return index;
}

bool Ray_Index::ray_meets_box(const Node& node, const Vector3d& p, const Vector3d& d) const {
  // Narrows the stretch of t that lies between the box planes of each axis in turn. If x allows 2
  // to 4 and y allows 1 to 3, then 2 to 3 remains and the box is met. Starting t_min at 0 drops
  // boxes behind the start point.
  double t_min = 0, t_max = HUGE_VAL;
  const double origin[3] = {p.x, p.y, p.z}, dir[3] = {d.x, d.y, d.z};
  for (int a = 0; a < 3; ++a) {
    // A ray that does not move along this axis must already start between the two planes; dividing
    // by zero could give NaN for a start exactly on one of them.
    if (dir[a] == 0) {
      if (origin[a] < node.min[a] || origin[a] > node.max[a]) return false;
      continue;
    }
    double t1 = (node.min[a] - origin[a]) / dir[a];
    double t2 = (node.max[a] - origin[a]) / dir[a];
    if (t1 > t2) std::swap(t1, t2);
    t_min = std::max(t_min, t1);
    t_max = std::min(t_max, t2);
    if (!(t_min <= t_max)) return false;
  }
  return true;
}

bool Ray_Index::contains_point(const Vector3d& p, const Vector3d& d) const {
  if (nodes_.empty()) return false;
  std::vector<uint32_t> met;
  // Each inner node pops one entry and pushes two, so the stack grows by at most one per level.
  // With max_depth 60 it needs no more than 61 of its 136 places; raising max_depth means checking
  // this size.
  uint32_t stack[2 * 64 + 8];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (!ray_meets_box(node, p, d)) continue;
    if (node.count > 0) {
      met.insert(met.end(), order_.begin() + node.first, order_.begin() + node.first + node.count);
    } else {
      stack[top++] = node.left;
      stack[top++] = node.right;
    }
  }
  // Restores list order, since merging depends on it. Crossings at 0, 0.8e-6 and 1.6e-6 along a
  // line leave two points when taken in that order, but one when the middle comes first, which
  // would change the parity.
  std::sort(met.begin(), met.end());
  Ray_Hits hits;
  for (uint32_t k : met) hits.test_face(*faces_[k], p, d);
  return hits.odd();
}

// Keeps a reference to the chosen mesh, not a copy, so that mesh must outlive the tester with its
// face list unchanged. Both limits are strict: 32 expected queries still walk the faces, while 34
// build the tree if there are more than 64 faces.
Inside_Tester::Inside_Tester(const Solid& mesh, size_t expected_queries)
    : mesh_(inside_test_faces(mesh)) {
  // A tree costs about as much as a few dozen walks over all faces.
  if (expected_queries > 32 && mesh_.face_count > 64) index_ = std::make_unique<Ray_Index>(mesh_);
}

bool Inside_Tester::contains_point(const Vector3d& p, const Vector3d& d) const {
  if (index_) return index_->contains_point(p, d);
  Ray_Hits hits;
  for (const Face* f = mesh_.faces; f; f = f->next) hits.test_face(*f, p, d);
  return hits.odd();
}

}  // namespace mesh_detail

bool Solid::contains_point(const Vector3d& p, const Vector3f& d) const {
  const Vector3d dir(d);
  mesh_detail::Ray_Hits hits;
  for (const Face* f = mesh_detail::inside_test_faces(*this).faces; f; f = f->next)
    hits.test_face(*f, p, dir);
  return hits.odd();
}

}  // namespace OpenGL
