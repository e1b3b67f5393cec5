// Tube meshes around a polyline: `sides`-gon sections, mitred at bends (sharp bends bevelled
// so the section never stretches into a spike), flat or annular caps at open ends.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <vector>

#include "mesh/face_pool.h"
#include "mesh/solid.h"
#include "swept_builders.h"

namespace {

using std::numbers::pi;
// Consecutive directrix points closer than this (squared) are one point.
constexpr double same_point_squared = 1e-12;
// A point whose tangent is this close to perpendicular to the incoming side is skipped.
constexpr double skip_cosine = 0.001;
// Below this cosine a mitre would stretch the section more than 4 times: bevel instead.
constexpr double mitre_limit_cosine = 0.25;
// Hexagonal sections report the volume of the round section.
constexpr double hexagon_volume_factor = 1.2091995761561452;
constexpr int min_sides = 3;
constexpr int reference_attempts = 1000;

// The section's reference direction comes from this generator, always seeded with 42, so the
// same file gives the same tubes. Private to one build: no shared generator is touched.
class Section_Random {
 public:
  explicit Section_Random(uint32_t seed) : state_(seed) {}
  int draw() {
    state_ = state_ * 22695477u + 1u;
    return int((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

Vector3d unit(Vector3d v) {
  v.normalize();
  return v;
}

// A face straight from the pool (caps are built without the area limit).
void add_cap_face(OpenGL::Solid& mesh, const Vector3d& a, const Vector3d& b, const Vector3d& c) {
  OpenGL::Face* f = OpenGL::new_face();
  f->v0 = a;
  f->v1 = b;
  f->v2 = c;
  Vector3d n = (b - a).cross(c - a);
  n.normalize();
  f->normal = OpenGL::Vector3f(n);
  f->next = nullptr;
  mesh.add_face(f);
}

struct Rings {
  std::vector<Vector3d> outer, inner;
};

class Tube_Builder {
 public:
  Tube_Builder(OpenGL::Solid& mesh, int sides, double radius, double bore)
      : mesh_(mesh), m_(sides), radius_(radius), bore_(bore) {}

  void build(const std::vector<Vector3d>& p);

 private:
  bool hollow() const { return bore_ > 0; }
  std::vector<Vector3d> circle(const Vector3d& centre, const Vector3d& a, const Vector3d& b,
                               double r) const;
  void ring_edges(const std::vector<Vector3d>& ring);
  void join(const Rings& from, const Rings& to, bool bevel);
  void start_cap(const Vector3d& centre, const Rings& rings);
  void end_cap(const Vector3d& centre, const Rings& rings);

  OpenGL::Solid& mesh_;
  int m_;
  double radius_;
  double bore_;
};

std::vector<Vector3d> Tube_Builder::circle(const Vector3d& centre, const Vector3d& a,
                                           const Vector3d& b, double r) const {
  std::vector<Vector3d> ring(static_cast<size_t>(m_));
  for (int k = 0; k < m_; ++k) {
    const double t = k * 2 * pi / m_;
    ring[size_t(k)] = centre + a * (r * std::cos(t)) + b * (r * std::sin(t));
  }
  return ring;
}

void Tube_Builder::ring_edges(const std::vector<Vector3d>& ring) {
  for (int k = 0; k < m_; ++k) {
    mesh_.edge_points.push_back(ring[size_t(k)]);
    mesh_.edge_points.push_back(ring[size_t((k + 1) % m_)]);
  }
}

// Side faces from one pair of rings to the next. Bevel bands are added as single triangles:
// points near the bevel's hinge make one half of a quad degenerate but not the other.
void Tube_Builder::join(const Rings& from, const Rings& to, bool bevel) {
  auto quad = [&](const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
    if (bevel) {
      mesh_.add_triangle(a, b, c);
      mesh_.add_triangle(c, d, a);
    } else {
      mesh_.add_quad(a, b, c, d);
    }
  };
  ring_edges(to.outer);
  for (int j = 0; j < m_; ++j) {
    const size_t a = size_t(j), b = size_t((j + 1) % m_);
    mesh_.edge_points.push_back(from.outer[a]);
    mesh_.edge_points.push_back(to.outer[a]);
    quad(from.outer[a], to.outer[a], to.outer[b], from.outer[b]);
  }
  if (!hollow()) return;
  ring_edges(to.inner);
  for (int j = 0; j < m_; ++j) {
    const size_t a = size_t(j), b = size_t((j + 1) % m_);
    mesh_.edge_points.push_back(from.inner[a]);
    mesh_.edge_points.push_back(to.inner[a]);
    quad(from.inner[b], to.inner[b], to.inner[a], from.inner[a]);
  }
}

void Tube_Builder::start_cap(const Vector3d& centre, const Rings& r) {
  for (int k = 0; k < m_; ++k) {
    const size_t a = size_t(k), b = size_t((k + 1) % m_);
    if (hollow()) {
      add_cap_face(mesh_, r.inner[a], r.outer[a], r.outer[b]);
      add_cap_face(mesh_, r.inner[a], r.outer[b], r.inner[b]);
    } else {
      add_cap_face(mesh_, centre, r.outer[a], r.outer[b]);
    }
  }
}

void Tube_Builder::end_cap(const Vector3d& centre, const Rings& r) {
  for (int k = 0; k < m_; ++k) {
    const size_t a = size_t(k), b = size_t((k + 1) % m_);
    if (hollow()) {
      add_cap_face(mesh_, r.inner[a], r.outer[b], r.outer[a]);
      add_cap_face(mesh_, r.inner[a], r.inner[b], r.outer[b]);
    } else {
      add_cap_face(mesh_, centre, r.outer[b], r.outer[a]);
    }
  }
}

// Moves every point of the ring along u onto the plane through `centre` with normal `n`
// (c = n . u, not near 0).
void carry(std::vector<Vector3d>& ring, const Vector3d& u, const Vector3d& centre,
           const Vector3d& n, double c) {
  for (Vector3d& q : ring) q = q + u * (n.dot(centre - q) / c);
}

void rotate_ring(std::vector<Vector3d>& ring, const OpenGL::Matrix& r) {
  for (Vector3d& q : ring) q = r.transform_point(q);
}

// The rotation about `centre` that turns the unit vector u onto the unit vector v; for
// opposite vectors, a half turn about `fallback_axis`.
OpenGL::Matrix turn(const Vector3d& centre, const Vector3d& u, const Vector3d& v,
                    const Vector3d& fallback_axis) {
  Vector3d axis = u.cross(v);
  const double sine = axis.length();
  const double angle = std::atan2(sine, u.dot(v)) * 180.0 / pi;
  axis = sine > 1e-9 ? axis / sine : fallback_axis;
  OpenGL::Matrix r;
  r.translate(centre.x, centre.y, centre.z);
  r.rotate(angle, axis.x, axis.y, axis.z);
  r.translate(-centre.x, -centre.y, -centre.z);
  return r;
}

void Tube_Builder::build(const std::vector<Vector3d>& p) {
  const size_t n = p.size();
  const bool closed = (p[0] - p[n - 1]).squared_length() < same_point_squared;

  std::vector<Vector3d> s(n - 1), g(n);
  for (size_t i = 0; i + 1 < n; ++i) s[i] = unit(p[i + 1] - p[i]);
  g[0] = s[0];
  for (size_t k = 1; k + 1 < n; ++k) g[k] = s[k - 1] + s[k];
  g[n - 1] = s[n - 2];
  if (closed) {
    g[0] = s[0] + s[n - 2];
    g[n - 1] = g[0];
  }
  for (Vector3d& t : g) t.normalize();

  // Reference direction: a random point around P0 not too close to the tangent's line.
  Section_Random random(42);
  // The first section is square to the first side. On a closed directrix the tangent at P0
  // bisects the corner where the ends meet; a circle drawn in that plane would come out
  // squashed along the first side, so the square section is carried onto it instead (the
  // mitre the last side arrives at).
  const Vector3d d0 = closed ? unit(s[0]) : g[0];
  Vector3d q = p[0], w;
  for (int attempt = 0; attempt < reference_attempts; ++attempt) {
    double scale = std::max({std::fabs(d0.x), std::fabs(d0.y), std::fabs(d0.z)});
    if (scale == 0) scale = 1;
    q = p[0];
    q.x += (50 - random.draw() % 100) * scale / 50;
    q.y += (50 - random.draw() % 100) * scale / 50;
    q.z += (50 - random.draw() % 100) * scale / 50;
    w = unit(q - p[0]);
    if (w.squared_length() > 0 && std::fabs(d0.dot(w)) <= 0.9) break;
  }
  const Vector3d a = unit((q - p[0]).cross(d0));
  const Vector3d b = unit(a.cross(d0));

  Rings rings;
  rings.outer = circle(p[0], a, b, radius_);
  if (hollow()) rings.inner = circle(p[0], a, b, bore_);
  const Vector3d winding = unit((rings.outer[0] - p[0]).cross(rings.outer[1] - rings.outer[0]));
  const bool flip_at_end = winding.dot(d0) > 0;
  if (closed) {
    // A sharp closing corner keeps the square section: the last side is bevelled onto it.
    const double c0 = g[0].dot(d0);
    if (std::fabs(c0) >= mitre_limit_cosine) {
      carry(rings.outer, d0, p[0], g[0], c0);
      if (hollow()) carry(rings.inner, d0, p[0], g[0], c0);
    }
  }
  if (!closed) start_cap(p[0], rings);
  ring_edges(rings.outer);
  if (hollow()) ring_edges(rings.inner);

  for (size_t k = 1; k < n; ++k) {
    const Vector3d u = unit(p[k] - p[k - 1]);
    const double c = g[k].dot(u);
    if (std::fabs(c) <= skip_cosine) continue;
    Rings next = rings;
    const bool has_next = k + 1 < n || closed;
    if (std::fabs(c) >= mitre_limit_cosine || !has_next) {
      carry(next.outer, u, p[k], g[k], c);
      if (hollow()) carry(next.inner, u, p[k], g[k], c);
      join(rings, next, false);
      rings = std::move(next);
      continue;
    }
    // Sharp bend: a true section square to the incoming side, then the same section turned
    // about P_k to square with the outgoing side.
    carry(next.outer, u, p[k], u, 1.0);
    if (hollow()) carry(next.inner, u, p[k], u, 1.0);
    join(rings, next, false);
    const Vector3d v = k + 1 < n ? unit(p[k + 1] - p[k]) : s[0];
    const OpenGL::Matrix r = turn(p[k], u, v, unit(next.outer[0] - p[k]));
    Rings turned = next;
    rotate_ring(turned.outer, r);
    if (hollow()) rotate_ring(turned.inner, r);
    join(next, turned, true);
    rings = std::move(turned);
  }
  if (!closed) end_cap(p[n - 1], rings);
  if (m_ == 6) mesh_.volume_factor = hexagon_volume_factor;
  if (flip_at_end) mesh_.flip();
  mesh_.reset_box();
  mesh_.oriented = 1;
  mesh_.edges_merged = 1;
}

}  // namespace

void build_tube(OpenGL::Solid& mesh, const std::vector<Vector3d>& points, int sides, double radius,
                double bore) {
  if (points.size() < 2) return;
  Tube_Builder(mesh, std::max(sides, min_sides), radius, bore).build(points);
}
