// Snapping queries of the measuring tools: nearest face plane, faces grouped by plane, nearest
// vertex, nearest edge and longest edge.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "mesh/plane_grouper.h"
#include "mesh/solid.h"

namespace OpenGL {

namespace {

// Limit on |cos| of the angle between directions; it corresponds to about 0.001 radians.
constexpr double snap_parallel_limit = 0.9999995;

Plane plane_of(const Face& f) {
  Plane p;
  p.normal = f.normal;
  // Chosen so that normal·x + distance is 0 on the face: normal (0,0,1) through z = 5 gives -5.
  p.distance = -Vector3d(f.normal).dot(f.v0);
  return p;
}

bool plane_less(const Plane& a, const Plane& b) {
  const double av[4] = {a.normal.x, a.normal.y, a.normal.z, a.distance};
  const double bv[4] = {b.normal.x, b.normal.y, b.normal.z, b.distance};
  return std::lexicographical_compare(av, av + 4, bv, bv + 4);
}

// Equal under the point tolerance of the corner set (1e-6 per coordinate).
bool same_point(const Vector3d& a, const Vector3d& b) {
  return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
         std::fabs(a.z - b.z) <= 1e-6;
}

Vector3d unit(const Vector3d& v) {
  Vector3d u = v;
  u.normalize();
  return u;
}

}  // namespace

double Solid::nearest_face_plane(const Vector3d& p, Plane& plane) {
  // The sign of a returned plane follows the face normal, so orientation is settled before any
  // normal is read.
  fix_orientation();
  double best = DBL_MAX;
  for (const Face* f = faces; f; f = f->next) {
    // contains_point ignores height above the face, so this keeps the faces that p projects onto.
    // If there are none, plane stays untouched and DBL_MAX is returned.
    if (!f->is_valid() || !f->contains_point(p)) continue;
    const Plane candidate = plane_of(*f);
    const double distance = std::fabs(candidate.signed_distance(p));
    if (distance < best) {
      best = distance;
      plane = candidate;
    }
  }
  return best;
}

void Solid::collect_faces_by_plane(Plane_Face_Map& map) {
  fix_orientation();
  map.clear();
  Plane_Grouper grouper;
  for (Face* f = faces; f; f = f->next) {
    const size_t group = grouper.group_of(plane_of(*f));
    // Group numbers double as indices into map, a new group being numbered map.size(). Sorting
    // therefore has to wait until all faces are placed.
    if (group == map.size()) map.push_back({grouper.representative(group), {}});
    map[group].faces.push_back(f);
  }
  std::stable_sort(map.begin(), map.end(), [](const Plane_Faces& a, const Plane_Faces& b) {
    return plane_less(a.plane, b.plane);
  });
}

void Solid::nearest_vertex(Vector3d& p) {
  double best = DBL_MAX;
  // consider() overwrites p, so distances must be taken from a copy of the original point.
  const Vector3d probe = p;
  auto consider = [&](const Vector3d& c) {
    const double d = (c - probe).length();
    if (d < best) {
      best = d;
      p = c;
    }
  };
  if (edges_merged) {
    for (const Vector3d& c : edge_points) consider(c);
  } else {
    find_corners();
    for (const Vector3d& c : corners) consider(c);
  }
}

double Solid::nearest_edge(Vector3d& p, Vector3d& q) {
  double best = DBL_MAX;
  size_t winner = SIZE_MAX;
  for (size_t k = 0; k + 1 < edge_points.size(); k += 2) {
    const Vector3d &s = edge_points[k], &e = edge_points[k + 1];
    // A zero-length piece would make the division below fail.
    if (s == e) continue;
    const double length = (e - s).length();
    // t is a length along the piece, not a fraction. For s = (0,0,0), e = (4,0,0), p = (1,3,0) it
    // is 1, the foot is (1,0,0) and sq is 9.
    const double t = (e - s).dot(p - s) / length;
    if (!(t >= 0 && t <= length)) continue;
    const Vector3d foot = s + (e - s) * (t / length);
    const double sq = (p - foot).squared_length();
    if (sq < best) {
      best = sq;
      winner = k;
    }
  }
  if (winner == SIZE_MAX) return DBL_MAX;
  // p and q are moved below, while the piece's original ends are still needed for comparison. The
  // returned value stays the squared distance to this piece.
  const Vector3d seg_start = edge_points[winner], seg_end = edge_points[winner + 1];
  p = seg_start;
  q = seg_end;
  if (edges_merged) return best;
  // Unmerged pieces: widen the piece to the whole straight edge between corners.
  const Vector3d u = unit(p - q);
  // Taken before p moves: the direction from the new p through this midpoint tells on which side
  // the far corner must lie.
  const Vector3d mid = (p + q) * 0.5;
  find_corners();
  if (!corners.contains(p)) {
    double nearest = DBL_MAX;
    Vector3d found = p;
    for (const Vector3d& c : corners) {
      // The absolute value accepts corners on either side of p along the edge's line; the nearest
      // one becomes the new start.
      if (std::fabs(u.dot(unit(p - c))) < snap_parallel_limit) continue;
      const double sq = (c - p).squared_length();
      if (sq < nearest) {
        nearest = sq;
        found = c;
      }
    }
    p = found;
  }
  const Vector3d w = unit(mid - p);
  const bool start_is_corner = corners.contains(seg_start);
  double nearest = DBL_MAX;
  Vector3d found = q;
  for (const Vector3d& c : corners) {
    if (start_is_corner && same_point(c, seg_start)) continue;
    // For unit vectors the squared difference is 2 - 2cos, so 1e-6 is the same angular limit as
    // snap_parallel_limit, but signed: corners behind p fail.
    if ((w - unit(c - p)).squared_length() >= 1e-6) continue;
    const double sq = (c - seg_end).squared_length();
    if (sq < nearest) {
      nearest = sq;
      found = c;
    }
  }
  q = found;
  return best;
}

double Solid::longest_edge(Vector3d& r, Vector3d& end, double& squared_length) {
  squared_length = 0;
  double best = DBL_MAX;
  std::vector<Edge> edges;
  // list_edges merges the pieces first, so whole edges are compared. Its entries point into
  // edge_points, which must not change while they are in use.
  list_edges(edges);
  const Vector3d from = r;
  for (const Edge& e : edges) {
    const double sq = (*e.end - *e.start).squared_length();
    if (!(sq > 0)) continue;
    const double near_end =
        std::min((from - *e.end).squared_length(), (from - *e.start).squared_length());
    // Equal lengths are decided by the squared distance from the point passed in r to the nearer
    // end; that distance is also the return value.
    if (sq > squared_length || (sq == squared_length && near_end < best)) {
      squared_length = sq;
      r = *e.start;
      end = *e.end;
      best = near_end;
    }
  }
  return best;
}

}  // namespace OpenGL
