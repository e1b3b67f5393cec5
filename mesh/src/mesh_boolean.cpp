// Mesh booleans: each mesh is split along the other's face planes, and every fragment stays or
// goes by an inside test of a point just beside it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "mesh_boolean_parts.h"
#include "mesh_volume_sums.h"
#include "ray_parity.h"

namespace OpenGL {

namespace mesh_detail {

BoundingBox face_box(const Face& f) {
  BoundingBox b;
  b.add(f.v0);
  b.add(f.v1);
  b.add(f.v2);
  return b;
}

void free_list(Face* f) {
  while (f) {
    Face* next = f->next;
    free_face(f);
    f = next;
  }
}

Vector3d beside(const Face& f, double side, double epsilon) {
  Vector3d centre;
  f.centroid(centre);
  return centre + Vector3d(f.normal) * (side * epsilon);
}

}  // namespace mesh_detail

using namespace mesh_detail;

namespace {

// How far a face may lie from a cutter and still touch it: the touch test shifts the cutter by
// epsilon and treats distances below 1e-6 as zero.
BoundingBox touch_box(const Face& cutter, double epsilon) {
  const BoundingBox b = face_box(cutter);
  const double scale = std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.min.z),
                                 std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z)});
  return grown(b, std::fabs(epsilon) + 2e-6 + 1e-9 * scale);
}

// The direction of an inside test's ray from beside a fragment: its normal, tilted a little off
// every axis. A ray along an axis-aligned normal runs inside the planes of the model's other
// axis-aligned faces, and a ray grazing a face along its plane counts the crossings of the
// face's edges wrongly.
Vector3d probe_direction(const Vector3f& normal) {
  Vector3d d(normal);
  d += Vector3d(1.4142135e-3, 1.7320508e-3, 2.2360679e-3);
  d.normalize();
  return d;
}

// Classifies the fragments of the mesh being cut (A') against B.
void classify_own_fragments(Solid& fragments, const Solid& b, int op, double epsilon) {
  const Inside_Tester inside_b(b, fragments.face_count);
  keep_faces_if(fragments, [&](const Face& f) {
    const bool inside = inside_b.contains_point(beside(f, -1, epsilon), probe_direction(f.normal));
    return op == boolean_intersection ? inside : !inside;
  });
}

// Classifies the operand's fragments (B') against A as it was before the operation.
void classify_operand_fragments(Solid& fragments, const Solid& a, int op, double epsilon) {
  const Inside_Tester inside_a(a, size_t(fragments.face_count) * 2);
  keep_faces_if(fragments, [&](const Face& f) {
    const Vector3d n = probe_direction(f.normal);
    const bool outer_inside = inside_a.contains_point(beside(f, 1, epsilon), n);
    if (op == boolean_union) return !outer_inside;
    if (op == boolean_intersection) return outer_inside;
    return outer_inside && inside_a.contains_point(beside(f, -1, epsilon), n);
  });
}

// Old segments of the mesh whose box does not reach into `region`.
std::vector<Vector3d> segments_outside(const std::vector<Vector3d>& points,
                                       const BoundingBox& region) {
  std::vector<Vector3d> kept;
  for (size_t k = 0; k + 1 < points.size(); k += 2) {
    BoundingBox b;
    b.add(points[k]);
    b.add(points[k + 1]);
    if (overlaps_strictly(region, b)) continue;
    kept.push_back(points[k]);
    kept.push_back(points[k + 1]);
  }
  return kept;
}

}  // namespace

void Solid::split_by_face(const Face& cutter, double epsilon) {
  Plane plane;
  plane.normal = cutter.normal;
  plane.distance = -Vector3d(cutter.normal).dot(cutter.v0);
  const BoundingBox reach = touch_box(cutter, epsilon);
  for (Face* g = faces; g;) {
    if (!overlaps_closed(reach, face_box(*g)) || !g->touches(cutter, epsilon)) {
      g = g->next;
      continue;
    }
    Face* second = nullptr;
    Face* third = nullptr;
    Face* first = g->split_by_plane(plane, second, third);
    if (!first) {
      g = g->next;
      continue;
    }
    g->assign(*first);
    free_face(first);
    Face* last = g;
    for (Face* piece : {second, third}) {
      if (!piece) continue;
      insert_face_after(last, piece);
      last = piece;
    }
    g = last->next;  // new pieces are not split again by the same cutter
  }
}

void Solid::split_copy(const Solid& source, const Solid& cutter, double epsilon) {
  clear();
  copy_faces(source);
  if (face_count == 0) return;
  const BoundingBox own = current_box();
  for (const Face* f = cutter.faces; f; f = f->next)
    if (overlaps_closed(touch_box(*f, epsilon), own)) split_by_face(*f, epsilon);
}

void Solid::partition_by_box(const BoundingBox& region, Solid& near, Solid& far) const {
  near.clear();
  far.clear();
  for (const Face* f = faces; f; f = f->next) {
    Face* copy = new_face();
    copy->assign(*f);
    (overlaps_strictly(region, face_box(*f)) ? near : far).add_face(copy);
  }
}

void mesh_detail::boolean_core(Solid& a, const Solid& b, int op, int worker, double epsilon) {
  const uint8_t was_oriented = a.oriented;
  Solid near, far, a_parts, b_parts;
  const bool large = op == boolean_difference && a.face_count > 64;
  BoundingBox region;
  if (large) {
    a.extract_edges(worker);
    region = grown_relative(b.current_box(), 0.05);
    a.partition_by_box(region, near, far);
    a_parts.split_copy(near, b, epsilon);
    b_parts.split_copy(b, near, epsilon);
  } else {
    a_parts.split_copy(a, b, epsilon);
    b_parts.split_copy(b, a, epsilon);
  }
  classify_own_fragments(a_parts, b, op, epsilon);
  classify_operand_fragments(b_parts, a, op, epsilon);
  std::vector<Vector3d> old_segments;
  if (large) old_segments = segments_outside(a.edge_points, region);
  a.take_faces(a_parts);
  if (op == boolean_difference) b_parts.flip();
  a.append_faces(b_parts);
  a.edge_points.clear();
  if (large) {
    // The fragments share no corners any more: find their edges on the general path.
    a.shared_vertices = 0;
    a.extract_edges(worker);
    a.edge_points.insert(a.edge_points.end(), old_segments.begin(), old_segments.end());
  }
  a.append_faces(far);
  a.edges_merged = 0;
  a.shared_vertices = 0;
  a.oriented = was_oriented;
  a.volume_factor = 1.0;
  a.reset_box();
}

Cut_Status mesh_detail::cut_outcome(bool inputs_closed, const Solid& result) {
  if (inputs_closed && result.face_count != 0 && !is_closed(result)) return Cut_Status::left_open;
  return Cut_Status::done;
}

Cut_Status Solid::boolean_op(const Solid& b, int op, int worker, double epsilon) {
  if (b.face_count == 0 && op == boolean_difference) return Cut_Status::done;
  const bool inputs_closed = is_closed(*this) && is_closed(b);
  boolean_core(*this, b, op, worker, epsilon);
  return cut_outcome(inputs_closed, *this);
}

Cut_Status Solid::unite(const Solid& b, double epsilon) {
  const Cut_Status status = boolean_op(b, boolean_union, 0, epsilon);
  reset_box();
  return status;
}

Cut_Status Solid::intersect(const Solid& b, double epsilon) {
  const Cut_Status status = boolean_op(b, boolean_intersection, 0, epsilon);
  reset_box();
  return status;
}

Cut_Status Solid::subtract(const Solid& b, int worker, double epsilon) {
  if (b.face_count == 0) return Cut_Status::done;  // nothing to take away
  const bool inputs_closed = is_closed(*this) && is_closed(b);
  boolean_core(*this, b, boolean_difference, worker, epsilon);
  keep_faces_if(*this, [](const Face& f) { return f.is_valid(); });
  reset_box();
  return cut_outcome(inputs_closed, *this);
}

}  // namespace OpenGL
