/*
 * Builds the maps between 3D points and surface parameters (u, v) that divide_face_on_surface
 * works with, in both directions. make_surface_map picks a class from the surface's dynamic type,
 * checks its dimensions and hands over the finished map, or leaves the output null and returns the
 * reason. Analytic and swept surfaces work in the coordinates of their placement, and a common
 * base converts points on the way in and out. B-spline surfaces are evaluated directly and
 * inverted by iteration. The maps keep no memory between queries: a bound stays continuous across
 * a seam only through the neighbour's parameters passed as near.
 */
#include "surface_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/curves.h"
#include "geometry/curves_bspline.h"
#include "geometry/placements.h"
#include "geometry/points.h"
#include "geometry/profiles_arbitrary.h"
#include "geometry/surfaces.h"
#include "geometry/tessellation_settings.h"
#include "math/matrix.h"

namespace {

using std::numbers::pi;
// The most breaks one direction of a face gets.
constexpr size_t max_breaks = 2048;

// A whole turn is cut into arc_segments() steps but never fewer than 3, as two would flatten a
// round section: 36 segments give steps of 10 degrees.
double angle_step() { return 2.0 * pi / std::max(arc_segments(), 3); }

// A map whose surface is given in the coordinates of a placement.
class Placed_Map : public Surface_Map {
 public:
  explicit Placed_Map(const OpenGL::Matrix& m) : m_(m) {
    // params() needs the inverse, so a placement that cannot be inverted marks the map as not ok,
    // and take() then refuses to hand it out.
    if (!OpenGL::Matrix::invert(m_, inverse_)) ok_ = false;
  }
  // Subclasses see placement coordinates only: what local() returns leaves through the matrix, and
  // a query point enters through the inverse. The parameters themselves pass unconverted.
  Vector3d point(double u, double v) const final { return m_.transform_point(local(u, v)); }
  bool params(const Vector3d& p, const double* near, double& u, double& v) const final {
    return local_params(inverse_.transform_point(p), near, u, v);
  }
  bool ok() const { return ok_; }

 protected:
  virtual Vector3d local(double u, double v) const = 0;
  virtual bool local_params(const Vector3d& q, const double* near, double& u, double& v) const = 0;

 private:
  OpenGL::Matrix m_;
  OpenGL::Matrix inverse_;
  bool ok_ = true;
};

OpenGL::Matrix matrix_of(const Ifc_Placement* position) {
  OpenGL::Matrix m;
  if (position) position->apply_matrix(m);
  return m;
}

// Without a neighbour the angle is atan2's own, from -pi to pi. With one, whole turns are added so
// that a bound crossing the seam runs on without a jump: for a = -3.1 and near[0] = 3.1 the
// quotient 0.99 rounds to 1, giving about 3.18. Only near[0] is read, whichever parameter is
// wanted.
double angle_of(double y, double x, const double* near) {
  const double a = std::atan2(y, x);
  if (!near) return a;
  // The representative nearest the neighbour's angle.
  return a + 2.0 * pi * std::round((near[0] - a) / (2.0 * pi));
}

class Plane_Map : public Placed_Map {
 public:
  using Placed_Map::Placed_Map;
  // Flat triangles already lie on a plane, so it needs no inner grid lines.
  void breaks(int, double, double, std::vector<double>&) const override {}

 protected:
  Vector3d local(double u, double v) const override { return {u, v, 0.0}; }
  // Dropping q.z projects a point slightly off the plane straight onto it.
  bool local_params(const Vector3d& q, const double*, double& u, double& v) const override {
    u = q.x;
    v = q.y;
    return true;
  }
};

class Cylinder_Map : public Placed_Map {
 public:
  Cylinder_Map(const OpenGL::Matrix& m, double r) : Placed_Map(m), r_(r) { period[0] = 2 * pi; }
  void breaks(int d, double a, double b, std::vector<double>& out) const override {
    // The cylinder bends only in u; along v it is straight and gets no breaks.
    if (d == 0) step_breaks(angle_step(), a, b, out);
  }

 protected:
  Vector3d local(double u, double v) const override {
    return {r_ * std::cos(u), r_ * std::sin(u), v};
  }
  bool local_params(const Vector3d& q, const double* near, double& u, double& v) const override {
    u = angle_of(q.y, q.x, near);
    v = q.z;
    return true;
  }

 private:
  double r_;
};

class Sphere_Map : public Placed_Map {
 public:
  Sphere_Map(const OpenGL::Matrix& m, double r) : Placed_Map(m), r_(r) {
    // Only u is periodic: v comes from atan2 with a non-negative second argument, so it stays
    // between the poles.
    period[0] = 2 * pi;
    lo[0] = 0;
    hi[0] = 2 * pi;
    lo[1] = -pi / 2;
    hi[1] = pi / 2;
  }
  void breaks(int, double a, double b, std::vector<double>& out) const override {
    step_breaks(angle_step(), a, b, out);
  }

 protected:
  Vector3d local(double u, double v) const override {
    return {r_ * std::cos(v) * std::cos(u), r_ * std::cos(v) * std::sin(u), r_ * std::sin(v)};
  }
  bool local_params(const Vector3d& q, const double* near, double& u, double& v) const override {
    const double rho = std::hypot(q.x, q.y);
    // v is set before the pole test because map_loop uses it even when false is returned; only u
    // is undefined there, and it is left untouched. The limit grows with the radius: for r_ = 5 it
    // is 5e-9 from the axis.
    v = std::atan2(q.z, rho);
    if (rho <= 1e-9 * r_) return false;
    u = angle_of(q.y, q.x, near);
    return true;
  }

 private:
  double r_;
};

class Torus_Map : public Placed_Map {
 public:
  Torus_Map(const OpenGL::Matrix& m, double major, double minor)
      : Placed_Map(m), major_(major), minor_(minor) {
    period[0] = period[1] = 2 * pi;
    lo[0] = lo[1] = 0;
    hi[0] = hi[1] = 2 * pi;
  }
  void breaks(int, double a, double b, std::vector<double>& out) const override {
    step_breaks(angle_step(), a, b, out);
  }

 protected:
  Vector3d local(double u, double v) const override {
    const double rho = major_ + minor_ * std::cos(v);
    return {rho * std::cos(u), rho * std::sin(u), minor_ * std::sin(v)};
  }
  bool local_params(const Vector3d& q, const double* near, double& u, double& v) const override {
    u = angle_of(q.y, q.x, near);
    // angle_of reads near[0], which is u's neighbour, so v's neighbour is moved into that place.
    // The angle is measured about the tube's centre circle and is 0 on the outside: with major_ =
    // 10, a point 12 from the axis at q.z = 0 gives atan2(0, 2) = 0.
    const double nv[1] = {near ? near[1] : 0.0};
    v = angle_of(q.z, std::hypot(q.x, q.y) - major_, near ? nv : nullptr);
    return true;
  }

 private:
  double major_, minor_;
};

// A polyline with the parameter s: point i at s = i, straight between.
struct Profile_Line {
  std::vector<Vector3d> points;

  Vector3d at(double s) const {
    // Needs at least two points, which profile_points ensures. The index stops at the last
    // segment, so the end is reached with fraction 1: with three points, s = 2 gives i = 1 and
    // lands on points[2].
    const double last = double(points.size() - 1);
    s = std::clamp(s, 0.0, last);
    const size_t i = std::min(size_t(s), points.size() - 2);
    return points[i] + (points[i + 1] - points[i]) * (s - double(i));
  }
  // The parameter of the point nearest q.
  double nearest(const Vector3d& q) const { return polyline_nearest_position(points, q); }
  // A step of 1 puts the breaks on the polyline's own vertices, where it bends, unless step_breaks
  // has to widen the step.
  void breaks(double a, double b, std::vector<double>& out) const { step_breaks(1.0, a, b, out); }
};

// The swept curve of a swept surface: an open or closed arbitrary profile's curve, in the
// surface's Position coordinates.
bool profile_points(const Ifc_Node* profile, Profile_Line& out) {
  const Ifc_Curve* curve = nullptr;
  // Another kind of profile leaves curve null, which makes the function return false.
  if (const auto* open = dynamic_cast<const Ifc_Arbitrary_Open_Profile_Def*>(profile))
    curve = open->curve();
  else if (const auto* closed = dynamic_cast<const Ifc_Arbitrary_Closed_Profile_Def*>(profile))
    curve = closed->outer_curve();
  // Taken as written: some files give the swept curve in 3D.
  return curve && curve->sample(out.points) && out.points.size() >= 2;
}

class Extrusion_Map : public Placed_Map {
 public:
  Extrusion_Map(const OpenGL::Matrix& m, Profile_Line line, const Vector3d& d)
      : Placed_Map(m), line_(std::move(line)), d_(d) {
    // u counts profile points, so its range ends at the index of the last one. v is a length along
    // d_, and no range is set for it here.
    lo[0] = 0;
    hi[0] = double(line_.points.size() - 1);
  }
  void breaks(int d, double a, double b, std::vector<double>& out) const override {
    if (d == 0) line_.breaks(a, b, out);
  }

 protected:
  Vector3d local(double u, double v) const override { return line_.at(u) + d_ * v; }
  bool local_params(const Vector3d& q, const double*, double& u, double& v) const override {
    // With the profile in the plane z = 0, height comes only from the shift along d_, so q.z fixes
    // v, and undoing the shift leads back to the profile. For d_ = (0, 0.6, 0.8) and q.z = 4, v is
    // 5 and the point moves back by (0, 3, 4). The division relies on make_surface_map rejecting
    // directions with almost no z.
    v = q.z / d_.z;
    u = line_.nearest(q - d_ * v);
    return true;
  }

 private:
  Profile_Line line_;
  Vector3d d_;
};

// Rotation of p by angle a about the axis through o along the unit vector k (Rodrigues).
Vector3d rotate_about(const Vector3d& p, const Vector3d& o, const Vector3d& k, double a) {
  // k must have length 1. The part of r along k is kept and the rest turns counter-clockwise about
  // it: r = (1, 0, 0), k = (0, 0, 1) and a quarter turn give (0, 1, 0).
  const Vector3d r = p - o;
  const double c = std::cos(a), s = std::sin(a);
  return o + r * c + k.cross(r) * s + k * (k.dot(r) * (1 - c));
}

class Revolution_Map : public Placed_Map {
 public:
  Revolution_Map(const OpenGL::Matrix& m, Profile_Line line, const Vector3d& o, const Vector3d& k)
      : Placed_Map(m), line_(std::move(line)), o_(o), k_(k) {
    period[0] = 2 * pi;
    lo[0] = 0;
    hi[0] = 2 * pi;
    lo[1] = 0;
    hi[1] = double(line_.points.size() - 1);
    // The profile's own half-plane gives angle 0: its point farthest from the axis.
    double best = -1;
    // Removing the part along k_ leaves the offset from the axis. A profile lying wholly on the
    // axis ends with best = 0, so ok_radius_ stays false and ref_ is not divided by zero.
    for (const Vector3d& p : line_.points) {
      Vector3d r = p - o_;
      r -= k_ * k_.dot(r);
      if (r.length() > best) {
        best = r.length();
        ref_ = r;
      }
    }
    ok_radius_ = best > 0;
    if (ok_radius_) ref_ = ref_ / best;
  }
  bool ok_radius() const { return ok_radius_; }
  void breaks(int d, double a, double b, std::vector<double>& out) const override {
    if (d == 0)
      step_breaks(angle_step(), a, b, out);
    else
      line_.breaks(a, b, out);
  }

 protected:
  Vector3d local(double u, double v) const override { return rotate_about(line_.at(v), o_, k_, u); }
  bool local_params(const Vector3d& q, const double* near, double& u, double& v) const override {
    Vector3d r = q - o_;
    r -= k_ * k_.dot(r);
    // ref_ and side span the plane across the axis, so the dot products with them give the angle's
    // cosine and sine parts, growing in the sense in which rotate_about turns.
    const Vector3d side = k_.cross(ref_);
    // On the axis every angle gives the same point, so u is left unset, but v is still found for
    // the caller's pole handling.
    if (r.length() <= 1e-12) {
      v = line_.nearest(q);
      return false;
    }
    u = angle_of(r.dot(side), r.dot(ref_), near);
    // Turning q back by u brings it to where the profile lies at angle 0, so u has to be known
    // before v.
    v = line_.nearest(rotate_about(q, o_, k_, -u));
    return true;
  }

 private:
  Profile_Line line_;
  Vector3d o_, k_, ref_;
  bool ok_radius_ = false;
};

class Bspline_Map : public Surface_Map {
 public:
  explicit Bspline_Map(const Bspline_Surface_Data& data) : s_(data) {
    // Both ranges must be filled before the next loop, because closed_in() for one direction also
    // samples along the other.
    for (int d = 0; d < 2; ++d) {
      const Bspline_Basis& b = d == 0 ? s_.u : s_.v;
      lo[d] = b.t_min();
      hi[d] = b.t_max();
    }
    for (int d = 0; d < 2; ++d) {
      const Bspline_Basis& b = d == 0 ? s_.u : s_.v;
      pieces_[d] = bspline_pieces_per_span(b, s_.control_turning(d));
      knots_[d] = b.breaks();
      if (closed_in(d)) period[d] = hi[d] - lo[d];
    }
    // The start grid of the inversion.
    const int nu = std::min(8 * spans(0), max_seeds), nv = std::min(8 * spans(1), max_seeds);
    // Three spans give 24 steps and 25 samples. spans() is at least 1, so the divisions by nu and
    // nv hold, and the cap limits the list to 65 x 65 seeds, which a full search scans one by one.
    for (int i = 0; i <= nu; ++i)
      for (int j = 0; j <= nv; ++j) {
        const double u = lo[0] + (hi[0] - lo[0]) * i / nu;
        const double v = lo[1] + (hi[1] - lo[1]) * j / nv;
        seeds_.push_back({u, v, s_.at(u, v)});
      }
  }

  Vector3d point(double u, double v) const override { return s_.at(u, v); }

  bool params(const Vector3d& p, const double* near, double& u, double& v) const override {
    if (near) {
      // Usually the neighbour's parameters lead straight to the point.
      u = near[0];
      v = near[1];
      refine(p, u, v);
      // The quick result counts only if it really lands on the point, within a tolerance relative
      // to the point's size; otherwise the search starts again from the closest seed.
      if ((s_.at(u, v) - p).length() <= 1e-7 * (1 + p.length())) return true;
    }
    double best_u = lo[0], best_v = lo[1], best_d = HUGE_VAL;
    for (const Seed& s : seeds_) {
      const double d = (s.p - p).dot(s.p - p);
      if (d < best_d) {
        best_d = d;
        best_u = s.u;
        best_v = s.v;
      }
    }
    refine(p, best_u, best_v);
    if (near) {
      // A start at the neighbour's parameters finds the same sheet across a seam.
      double nu = near[0], nv = near[1];
      refine(p, nu, nv);
      // The neighbour's result wins ties: on a closed surface both ends of the range evaluate to
      // the same point, and the distance alone could not choose the side the bound is on.
      if ((s_.at(nu, nv) - p).length() <=
          (s_.at(best_u, best_v) - p).length() * (1 + 1e-9) + 1e-12) {
        best_u = nu;
        best_v = nv;
      }
    }
    u = best_u;
    v = best_v;
    return true;
  }

  void breaks(int d, double a, double b, std::vector<double>& out) const override {
    const std::vector<double>& k = knots_[d];
    // Each span adds its start knot but not its end, which the next span adds, so shared knots are
    // not doubled. The cap counts what out already holds, such as the low end put in by
    // grid_lines.
    for (size_t s = 0; s + 1 < k.size(); ++s)
      for (int i = 0; i < pieces_[d]; ++i) {
        const double t = k[s] + (k[s + 1] - k[s]) * i / pieces_[d];
        if (t > a && t < b && out.size() < max_breaks) out.push_back(t);
      }
  }

 private:
  // Seeds of the inversion per direction at most.
  static constexpr int max_seeds = 64;
  struct Seed {
    double u, v;
    Vector3d p;
  };

  int spans(int d) const { return std::max<int>(1, int(knots_[d].size()) - 1); }

  // Closed when the first and last rows (columns) of points evaluate the same curve.
  bool closed_in(int d) const {
    for (int k = 0; k <= 4; ++k) {
      const double t = d == 0 ? lo[1] + (hi[1] - lo[1]) * k / 4 : lo[0] + (hi[0] - lo[0]) * k / 4;
      const Vector3d a = d == 0 ? s_.at(lo[0], t) : s_.at(t, lo[1]);
      const Vector3d b = d == 0 ? s_.at(hi[0], t) : s_.at(t, hi[1]);
      if ((a - b).length() > 1e-9 * (1 + a.length())) return false;
    }
    return true;
  }

  // Gauss-Newton on |S(u, v) - p|² with difference quotients, kept inside the range.
  void refine(const Vector3d& p, double& u, double& v) const {
    // At an edge of the range the quotient becomes one-sided, which is why it is divided by the
    // actual distance u1 - u0 and not by 2 * hu.
    const double hu = (hi[0] - lo[0]) * 1e-7, hv = (hi[1] - lo[1]) * 1e-7;
    for (int it = 0; it < 12; ++it) {
      const Vector3d s = s_.at(u, v);
      const Vector3d e = p - s;
      const double u1 = std::min(u + hu, hi[0]), u0 = std::max(u - hu, lo[0]);
      const double v1 = std::min(v + hv, hi[1]), v0 = std::max(v - hv, lo[1]);
      const Vector3d su = (s_.at(u1, v) - s_.at(u0, v)) / (u1 - u0);
      const Vector3d sv = (s_.at(u, v1) - s_.at(u, v0)) / (v1 - v0);
      const double a = su.dot(su), b = su.dot(sv), c = sv.dot(sv);
      const double det = a * c - b * b;
      // The determinant vanishes where the two derivatives are parallel or one is zero. The step
      // cannot be solved there, so the last parameters are kept; the negated test also stops on
      // NaN.
      if (!(std::fabs(det) > 1e-30)) break;
      const double ru = su.dot(e), rv = sv.dot(e);
      const double du = (c * ru - b * rv) / det, dv = (a * rv - b * ru) / det;
      u = std::clamp(u + du, lo[0], hi[0]);
      v = std::clamp(v + dv, lo[1], hi[1]);
      // Converged once both steps fall below 1e-10 of their ranges.
      if (std::fabs(du) < hu * 1e-3 && std::fabs(dv) < hv * 1e-3) break;
    }
  }

  // Held by reference, so the data must outlive the map.
  const Bspline_Surface_Data& s_;
  int pieces_[2] = {1, 1};
  std::vector<double> knots_[2];
  std::vector<Seed> seeds_;
};

template <class Map>
Surface_Map_Result take(std::unique_ptr<Map> map, std::unique_ptr<Surface_Map>& out) {
  if (!map->ok()) return Surface_Map_Result::unusable;
  out = std::move(map);
  return Surface_Map_Result::made;
}

bool positive(double r) { return std::isfinite(r) && r > 0.0; }

}  // namespace

void step_breaks(double step, double a, double b, std::vector<double>& out) {
  // An empty, reversed or non-finite range adds nothing; grid_lines still has its two ends then.
  if (!(step > 0.0) || !(b > a) || !std::isfinite(a) || !std::isfinite(b)) return;
  // Widening the step bounds the number of breaks: a range of 4096 with step 1 is walked with step
  // 2.
  if ((b - a) / step > double(max_breaks)) step = (b - a) / double(max_breaks);
  // Breaks are multiples of the step, not offsets from a, and lie strictly inside the range: step
  // 0.5 over 0.5 to 2 gives 1 and 1.5. The second test drops a multiple that rounding puts on a.
  for (double k = std::floor(a / step) + 1; k * step < b; ++k)
    if (k * step > a) out.push_back(k * step);
}

Surface_Map_Result make_surface_map(const Ifc_Node* surface, std::unique_ptr<Surface_Map>& out) {
  out.reset();
  if (const auto* e = dynamic_cast<const Ifc_Elementary_Surface*>(surface)) {
    const OpenGL::Matrix m = matrix_of(e->position());
    if (const auto* c = dynamic_cast<const Ifc_Cylindrical_Surface*>(e)) {
      if (!positive(c->radius())) return Surface_Map_Result::unusable;
      return take(std::make_unique<Cylinder_Map>(m, c->radius()), out);
    }
    if (const auto* s = dynamic_cast<const Ifc_Spherical_Surface*>(e)) {
      if (!positive(s->radius())) return Surface_Map_Result::unusable;
      return take(std::make_unique<Sphere_Map>(m, s->radius()), out);
    }
    if (const auto* t = dynamic_cast<const Ifc_Toroidal_Surface*>(e)) {
      if (!positive(t->major_radius()) || !positive(t->minor_radius()))
        return Surface_Map_Result::unusable;
      return take(std::make_unique<Torus_Map>(m, t->major_radius(), t->minor_radius()), out);
    }
    if (dynamic_cast<const Ifc_Plane*>(e)) return take(std::make_unique<Plane_Map>(m), out);
    return Surface_Map_Result::not_a_surface_kind;
  }
  if (const auto* x = dynamic_cast<const Ifc_Surface_Of_Linear_Extrusion*>(surface)) {
    Profile_Line line;
    Vector3d d = ifc_direction_or(x->extruded_direction(), Vector3d(0, 0, 1));
    // Unit length makes v a distance along the extrusion and gives the limit on d.z the same
    // meaning for every input.
    d.normalize();
    if (!profile_points(x->swept_curve(), line) || !(std::fabs(d.z) > 1e-9))
      return Surface_Map_Result::unusable;
    return take(std::make_unique<Extrusion_Map>(matrix_of(x->position()), std::move(line), d), out);
  }
  if (const auto* r = dynamic_cast<const Ifc_Surface_Of_Revolution*>(surface)) {
    Profile_Line line;
    const Ifc_Axis1_Placement* axis = r->axis_position();
    if (!axis || !profile_points(r->swept_curve(), line)) return Surface_Map_Result::unusable;
    const Vector3d o = ifc_point_coordinates(axis->location());
    Vector3d k = ifc_direction_or(axis->axis(), Vector3d(0, 0, 1));
    // rotate_about and the projections in Revolution_Map need a unit axis.
    k.normalize();
    auto map = std::make_unique<Revolution_Map>(matrix_of(r->position()), std::move(line), o, k);
    // take() only checks the placement, so the radius has to be tested before it.
    if (!map->ok_radius()) return Surface_Map_Result::unusable;
    return take(std::move(map), out);
  }
  if (const auto* b = dynamic_cast<const Ifc_BSpline_Surface_With_Knots*>(surface)) {
    if (!b->usable()) return Surface_Map_Result::unusable;
    // This map has no placement and no ok(), so it does not go through take(); usable() was
    // checked instead.
    out = std::make_unique<Bspline_Map>(b->data());
    return Surface_Map_Result::made;
  }
  return Surface_Map_Result::not_a_surface_kind;
}
