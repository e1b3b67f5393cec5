// The alignment curves' kernel: parent curves, segments with their integration tables,
// composites and gradients. Nothing here is changed after construction.
#include "geometry/alignment_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace alignment {
namespace {

using std::numbers::pi;

// Two quadrature rules agreeing within this much per unit of stretch (or of the integral, where
// that is larger) end the splitting; the 15-point rule itself is far more exact than that.
constexpr double rule_tolerance = 1e-10;
// Bounds against hostile data (a spiral turning millions of times): the effort stays bounded and
// the answer merely coarser.
constexpr int max_depth = 48;
// Once this many stretches have been accepted, integrate_stretches takes each remaining piece as
// it comes, without halving it. The pending pieces are still added and emitted, so a table can end
// slightly longer than this.
constexpr size_t max_table_nodes = size_t(1) << 15;
// Sets the shortest step in Curve_Segment::sample_distances: a 65536 m segment is never stepped by
// less than 1 m, except for what is left at its end.
constexpr size_t max_samples = size_t(1) << 16;
// A spiral is first cut into stretches over which its heading turns at most this much, so that
// the error estimate never compares two rules that both miss a whole oscillation.
constexpr double max_turn_per_piece = 0.5;

bool finite(double v) { return std::isfinite(v); }
bool finite(Vec2 v) { return finite(v.x) && finite(v.y); }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double norm(Vec2 v) { return std::hypot(v.x, v.y); }
// The scalar counterpart of the vector norm lets integrate_stretches use one error test for both
// arc lengths and displacements.
double norm(double v) { return std::abs(v); }

// A zero vector, or one whose length is not finite, becomes the x axis, so callers get a usable
// direction without checking first.
Vec2 unit_or_x(Vec2 v) {
  const double len = norm(v);
  if (!finite(len) || !(len > 0)) return {1, 0};
  return v * (1.0 / len);
}

// Turns v anticlockwise by the angle whose cosine is c and sine is s. The pair must have unit
// length, otherwise v is scaled as well.
Vec2 rotate(Vec2 v, double c, double s) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

Vector3d flat(Vec2 v) { return {v.x, v.y, 0.0}; }

// Gauss-Kronrod 7/15 on [-1, 1]: the non-negative nodes, the Kronrod weights, and the Gauss
// weights of nodes 1, 3, 5 and 7 (the 7-point rule's).
constexpr double gk_nodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
// Same order as gk_nodes, with the centre last. The first seven count twice, once for each side,
// and with the centre they add up to 2, the length of [-1, 1].
constexpr double kronrod_weights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double gauss_weights[4] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

template <class V>
struct Rule_Pair {
  V kronrod;
  V gauss;
};

// Both rules share the same 15 evaluations, so the error estimate costs no extra calls of f. The
// ends a and b are not evaluated themselves, and b < a gives the integral with its sign reversed.
template <class V, class F>
Rule_Pair<V> gauss_kronrod(const F& f, double a, double b) {
  const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
  const V centre = f(mid);
  V k = centre * kronrod_weights[7];
  V g = centre * gauss_weights[3];
  for (int i = 0; i < 7; ++i) {
    const double dx = half * gk_nodes[i];
    const V sum = f(mid - dx) + f(mid + dx);
    k = k + sum * kronrod_weights[i];
    // Gauss nodes are the odd ones: i = 1, 3, 5 use gauss_weights 0, 1, 2, and the centre has
    // already used weight 3.
    if (i % 2 == 1) g = g + sum * gauss_weights[i / 2];
  }
  return {k * half, g * half};
}

// One application of the rule with no error check. It is meant for a range inside a stretch that
// integrate_stretches has already accepted, where the rule is known to be accurate enough.
template <class V, class F>
V kronrod(const F& f, double a, double b) {
  if (b == a) return V{} * 0.0;
  return gauss_kronrod<V>(f, a, b).kronrod;
}

// Integrates f over [a, b] by halving until the two rules agree, calling emit(end, running
// total) at the end of every accepted stretch.
template <class V, class F, class Emit>
void integrate_stretches(const F& f, double a, double b, int depth, V& total, size_t& stretches,
                         const Emit& emit) {
  const Rule_Pair<V> r = gauss_kronrod<V>(f, a, b);
  const double error = norm(r.kronrod - r.gauss);
  // For a reversed range b - a is negative, so the tolerance then rests on the size of the
  // integral alone.
  const double allowed = rule_tolerance * std::max(b - a, norm(r.kronrod));
  // A NaN error fails the first test at every level, so it is the depth and the stretch count that
  // end the recursion in that case.
  if (error <= allowed || depth >= max_depth || stretches >= max_table_nodes) {
    total = total + r.kronrod;
    ++stretches;
    emit(b, total);
    return;
  }
  const double m = 0.5 * (a + b);
  // The left half must go first: total is a running sum, and the tables filled by emit are later
  // searched with upper_bound, which needs their entries in ascending order.
  integrate_stretches(f, a, m, depth + 1, total, stretches, emit);
  integrate_stretches(f, m, b, depth + 1, total, stretches, emit);
}

template <class V, class F>
V integrate(const F& f, double a, double b) {
  V total = V{} * 0.0;
  size_t stretches = 0;
  if (b != a) integrate_stretches(f, a, b, 0, total, stretches, [](double, const V&) {});
  return total;
}

// The number of pieces a spiral stretch starts from: its heading's total turning over 64 probes.
template <class Heading>
int initial_pieces(const Heading& heading, double length) {
  // Absolute differences are summed, so a heading that swings out and back counts both ways. A
  // total turning of 1.2 rad gives ceil(1.2 / 0.5) = 3 pieces.
  constexpr int probes = 64;
  double turning = 0.0, last = heading(0.0);
  for (int i = 1; i <= probes; ++i) {
    const double h = heading(length * i / probes);
    turning += std::abs(h - last);
    last = h;
  }
  // A NaN would pass through the clamp, and converting it to int is undefined, so it is caught
  // here.
  if (!finite(turning)) return 1;
  return int(std::clamp(std::ceil(turning / max_turn_per_piece), 1.0, 1024.0));
}

// One spiral term: sign(A) / |A|^(power + 1), or 0 for an absent or zero term.
double spiral_term(std::optional<double> a, int power, Curve_Fault& fault) {
  // The fault is written only on failure, so one set earlier by the caller survives a good term.
  // For example, A = -100 with power 1 gives -1 / 100² = -0.0001.
  if (!a || *a == 0.0) return 0.0;
  if (!finite(*a)) {
    fault = Curve_Fault::not_finite;
    return 0.0;
  }
  const double c = std::copysign(1.0, *a) / std::pow(std::abs(*a), double(power + 1));
  // A very small A makes the power underflow to zero and the quotient infinite: 1e-200 with power
  // 1 ends here. A very large A merely gives a term of 0.
  if (!finite(c)) {
    fault = Curve_Fault::term_out_of_range;
    return 0.0;
  }
  return c;
}

// Horner's scheme, with c[i] the coefficient of t^i. An empty list gives 0, which is how a curve
// with coefficients for one coordinate only keeps the other at 0.
double polynomial(const std::vector<double>& c, double t) {
  double v = 0.0;
  for (size_t i = c.size(); i-- > 0;) v = v * t + c[i];
  return v;
}

// Horner's scheme on i * c[i], stopping before the constant. For {1, 2, 3} at t = 2 the value goes
// 6, then 6 * 2 + 2 = 14.
double derivative(const std::vector<double>& c, double t) {
  double v = 0.0;
  for (size_t i = c.size(); i-- > 1;) v = v * t + double(i) * c[i];
  return v;
}

double second_derivative(const std::vector<double>& c, double t) {
  double v = 0.0;
  for (size_t i = c.size(); i-- > 2;) v = v * t + double(i) * double(i - 1) * c[i];
  return v;
}

// The parameter of a polynomial curve at a signed arc length from t0 (marching outwards in
// doubling steps, then Newton in the last step).
double advance_parameter(const Parent_Curve& p, double t0, double signed_length) {
  const auto rate = [&](double t) {
    return std::hypot(derivative(p.x_coefficients(), t), derivative(p.y_coefficients(), t));
  };
  const double dir = signed_length < 0 ? -1.0 : 1.0;
  double remaining = std::abs(signed_length);
  if (remaining == 0.0) return t0;
  double t = t0;
  // The first step is exact for a curve of constant speed: length 10 at speed 2 gives a step of 5.
  // The floor avoids dividing by zero where the curve stands still at t0.
  double step = remaining / std::max(rate(t0), 1e-9);
  if (!finite(step) || step <= 0.0) step = 1.0;
  for (int i = 0; i < 200; ++i) {
    const double next = t + dir * step;
    // The non-finite parameter is handed back on purpose: the segment constructor tests for it and
    // reports the fault.
    if (!finite(next)) return next;
    // Marching backwards makes the integral negative, hence the absolute value.
    const double piece = std::abs(integrate<double>(rate, t, next));
    if (piece >= remaining) {
      // Newton within [t, next] on the arc length from t.
      double lo = 0.0, hi = step, u = step * remaining / std::max(piece, 1e-300);
      for (int k = 0; k < 60; ++k) {
        const double f = std::abs(integrate<double>(rate, t, t + dir * u)) - remaining;
        // f is the arc length reached minus the one wanted, so a negative f means u is too small
        // and becomes the new lower bound.
        if (std::abs(f) <= rule_tolerance * std::max(1.0, remaining)) break;
        if (f < 0)
          lo = u;
        else
          hi = u;
        const double r = rate(t + dir * u);
        double nu = r > 0 ? u - f / r : 0.5 * (lo + hi);
        // Written as a negation so that a NaN step also falls back to bisection, as does a Newton
        // step that leaves the bracket.
        if (!(nu > lo && nu < hi)) nu = 0.5 * (lo + hi);
        u = nu;
        if (hi - lo <= 1e-15 * std::max(1.0, std::abs(t))) break;
      }
      return t + dir * u;
    }
    remaining -= piece;
    t = next;
    step *= 2.0;
  }
  // Reached when 200 doublings do not gain the length, as with coefficients that are all constant:
  // the last parameter tried is returned.
  return t;
}

}  // namespace

// ---- Spiral law

double Spiral_Law::curvature(double s) const {
  // The polynomial part is the sum of c[n] * s^n by Horner's scheme; a sine or cosine wave is
  // added on top.
  double k = 0.0;
  for (size_t n = c.size(); n-- > 0;) k = k * s + c[n];
  // heading tests the same condition, where it also prevents a division by zero. The two tests
  // must stay alike, or the heading would no longer be the integral of the curvature.
  if (trig_amplitude != 0.0 && trig_frequency != 0.0)
    k += trig_amplitude *
         (trig_is_sine ? std::sin(trig_frequency * s) : std::cos(trig_frequency * s));
  return k;
}

double Spiral_Law::heading(double s) const {
  // The exact integral of curvature from 0 to s, so heading(0) is 0. Each c[n] is divided by n + 1
  // and the sum gets one more factor s: c[1] = 0.0001 at s = 100 gives 0.0001 * 100² / 2 = 0.5
  // rad.
  double h = 0.0;
  for (size_t n = c.size(); n-- > 0;) h = h * s + c[n] / double(n + 1);
  h *= s;
  if (trig_amplitude != 0.0 && trig_frequency != 0.0) {
    const double a = trig_amplitude / trig_frequency;
    // The sine's integral needs the 1 - cos form to start from 0.
    h += trig_is_sine ? a * (1.0 - std::cos(trig_frequency * s)) : a * std::sin(trig_frequency * s);
  }
  return h;
}

// ---- Parent curves

Parent_Curve Parent_Curve::placed(Parent_Kind kind, const Placement_2D& position) {
  // The shared start of the factories below. They carry on after a fault set here, so they must
  // keep p.fault_ unless they replace it with another fault.
  Parent_Curve p;
  p.kind_ = kind;
  if (!finite(position.location) || !finite(position.direction)) {
    p.fault_ = Curve_Fault::not_finite;
    return p;
  }
  p.origin_ = position.location;
  p.axis_ = unit_or_x(position.direction);
  return p;
}

Parent_Curve Parent_Curve::line(const Placement_2D& position, double magnitude) {
  Parent_Curve p = placed(Parent_Kind::line, position);
  // The magnitude turns a parameter into a length: with magnitude 5, parameter 2 lies 10 along the
  // line.
  if (!finite(magnitude)) p.fault_ = Curve_Fault::not_finite;
  // A vector of no length still gives the line its direction; its parameter is then the length.
  p.scale_ = finite(magnitude) && magnitude > 0 ? magnitude : 1.0;
  return p;
}

Parent_Curve Parent_Curve::circle(const Placement_2D& position, double radius) {
  Parent_Curve p = placed(Parent_Kind::circle, position);
  if (!finite(radius))
    p.fault_ = Curve_Fault::not_finite;
  else if (!(radius > 0))
    p.fault_ = Curve_Fault::bad_radius;
  // A faulty circle still stores a positive radius, so a division by it stays defined.
  p.scale_ = p.fault_ == Curve_Fault::none ? radius : 1.0;
  return p;
}

Parent_Curve Parent_Curve::clothoid(const Placement_2D& position, double constant) {
  Parent_Curve p = placed(Parent_Kind::clothoid, position);
  // The linear coefficient alone makes the curvature grow in proportion to the arc length,
  // starting from 0 at the curve's origin.
  p.law_.c[1] = spiral_term(constant, 1, p.fault_);
  return p;
}

Parent_Curve Parent_Curve::cosine_spiral(const Placement_2D& position, double cosine_term,
                                         std::optional<double> constant_term,
                                         double segment_length) {
  Parent_Curve p = placed(Parent_Kind::cosine_spiral, position);
  p.law_.c[0] = spiral_term(constant_term, 0, p.fault_);
  const double amplitude = spiral_term(cosine_term, 0, p.fault_);
  if (!finite(segment_length))
    p.fault_ = Curve_Fault::not_finite;
  else if (segment_length != 0.0) {
    p.law_.trig_amplitude = amplitude;
    // Half a wave over the segment length: the cosine part of the curvature runs from +amplitude
    // at 0 to -amplitude at the end, and its share of the heading is back to 0 there. A zero
    // length leaves the wave out.
    p.law_.trig_frequency = pi / std::abs(segment_length);
  }
  return p;
}

Parent_Curve Parent_Curve::sine_spiral(const Placement_2D& position, double sine_term,
                                       std::optional<double> linear_term,
                                       std::optional<double> constant_term, double segment_length) {
  Parent_Curve p = placed(Parent_Kind::sine_spiral, position);
  p.law_.c[0] = spiral_term(constant_term, 0, p.fault_);
  p.law_.c[1] = spiral_term(linear_term, 1, p.fault_);
  const double amplitude = spiral_term(sine_term, 0, p.fault_);
  p.law_.trig_is_sine = true;
  if (!finite(segment_length))
    p.fault_ = Curve_Fault::not_finite;
  else if (segment_length != 0.0) {
    p.law_.trig_amplitude = amplitude;
    // A whole wave over the segment length: the sine part of the curvature is 0 at both ends and
    // adds nothing to the heading at the end.
    p.law_.trig_frequency = 2.0 * pi / std::abs(segment_length);
  }
  return p;
}

Parent_Curve Parent_Curve::polynomial_spiral(const Placement_2D& position,
                                             const std::array<std::optional<double>, 8>& terms) {
  Parent_Curve p = placed(Parent_Kind::polynomial_spiral, position);
  // terms[n] becomes the coefficient of s^n, namely 1 / |A|^(n + 1) with the sign of A. Where
  // several terms fail, the last failure is the one reported.
  for (size_t n = 0; n < terms.size(); ++n) p.law_.c[n] = spiral_term(terms[n], int(n), p.fault_);
  return p;
}

Parent_Curve Parent_Curve::polynomial_curve(const Placement_2D& position, std::vector<double> x,
                                            std::vector<double> y) {
  Parent_Curve p = placed(Parent_Kind::polynomial_curve, position);
  const auto all_finite = [](const std::vector<double>& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
  };
  // One empty list is allowed and keeps that coordinate at 0; both empty leave no curve at all.
  if (x.empty() && y.empty())
    p.fault_ = Curve_Fault::no_coefficients;
  else if (!all_finite(x) || !all_finite(y))
    p.fault_ = Curve_Fault::not_finite;
  else {
    p.cx_ = std::move(x);
    p.cy_ = std::move(y);
  }
  return p;
}

bool Parent_Curve::is_spiral() const {
  return kind_ == Parent_Kind::clothoid || kind_ == Parent_Kind::cosine_spiral ||
         kind_ == Parent_Kind::sine_spiral || kind_ == Parent_Kind::polynomial_spiral;
}

// Gives the pose in the curve's own axes, before place moves it. s is an arc length for lines,
// circles and spirals but the raw parameter for polynomial curves. Only spirals use from: their
// point is the displacement travelled since that arc length.
Pose_2D Parent_Curve::local_at(double s, double from) const {
  if (fault_ != Curve_Fault::none || !finite(s)) return {};
  switch (kind_) {
    case Parent_Kind::line:
      return {{s, 0.0}, {1.0, 0.0}, 0.0};
    case Parent_Kind::circle: {
      // The centre is the local origin and the curve starts at (r, 0) going anticlockwise, so the
      // curvature is positive.
      const double r = scale_, a = s / r;
      return {{r * std::cos(a), r * std::sin(a)}, {-std::sin(a), std::cos(a)}, 1.0 / r};
    }
    case Parent_Kind::polynomial_curve: {
      const Vec2 d1{derivative(cx_, s), derivative(cy_, s)};
      const Vec2 d2{second_derivative(cx_, s), second_derivative(cy_, s)};
      const double speed = norm(d1);
      Pose_2D pose{{polynomial(cx_, s), polynomial(cy_, s)}, unit_or_x(d1), 0.0};
      // Through the unit tangent, so that large coefficients do not overflow on the way.
      if (speed > 0 && finite(speed)) pose.curvature = cross(pose.tangent, d2) / speed / speed;
      return pose;
    }
    default: {
      const auto unit = [this](double u) {
        const double h = law_.heading(u);
        return Vec2{std::cos(h), std::sin(h)};
      };
      const double h = law_.heading(s);
      // There is no table here, so the whole way from `from` to s is integrated on each call.
      // Curve_Segment keeps a table so that it need not do this.
      return {integrate<Vec2>(unit, from, s), {std::cos(h), std::sin(h)}, law_.curvature(s)};
    }
  }
}

// A rotation and a shift without mirroring, so the curvature keeps both its size and its sign.
Pose_2D Parent_Curve::place(const Pose_2D& local) const {
  return {origin_ + rotate(local.point, axis_.x, axis_.y), rotate(local.tangent, axis_.x, axis_.y),
          local.curvature};
}

Pose_2D Parent_Curve::at_parameter(double u) const {
  switch (kind_) {
    case Parent_Kind::line:
    case Parent_Kind::circle:
      // Lines and circles turn their parameter into arc length first, as local_at expects; an
      // angle of 0.5 on radius 200 becomes 100.
      return place(local_at(u * scale_));
    default:
      return place(local_at(u));
  }
}

// ---- Alignment curves

std::vector<Vector3d> Alignment_Curve::sample_points(double chord_tolerance) const {
  std::vector<Vector3d> out;
  for (double d : sample_distances(chord_tolerance)) out.push_back(frame_at(d).point);
  return out;
}

namespace {

// lateral is the tangent turned 90° to the left. The tangent must already be a unit vector for the
// frame to be orthonormal.
Curve_Frame plan_frame(const Pose_2D& p) {
  return {flat(p.point), flat(p.tangent), {-p.tangent.y, p.tangent.x, 0.0}, {0.0, 0.0, 1.0}};
}

// Goes on from a pose along its tangent (curvature 0 there).
Pose_2D extend(Pose_2D p, double by) {
  p.point = p.point + p.tangent * by;
  p.curvature = 0.0;
  return p;
}

}  // namespace

// ---- Polylines

Polyline_Curve::Polyline_Curve(const std::vector<Vector3d>& points) {
  nodes_.reserve(points.size());
  for (const Vector3d& p : points) {
    if (!finite(p.x) || !finite(p.y) || !finite(p.z)) continue;
    if (nodes_.empty()) {
      nodes_.push_back({p, 0.0});
      continue;
    }
    // Measured from the last point kept, so repeated points vanish without leaving a gap. (0,0,0),
    // (3,4,0), (3,4,0), (3,4,12) become three nodes at 0, 5 and 17.
    const double chord = (p - nodes_.back().point).length();
    const double along = nodes_.back().along + chord;
    if (!(chord > 0) || !finite(along)) continue;
    nodes_.push_back({p, along});
  }
}

Curve_Frame Polyline_Curve::frame_at(double distance) const {
  Curve_Frame f;
  if (nodes_.empty()) return f;
  if (nodes_.size() == 1) {
    f.point = nodes_.front().point;
    return f;
  }
  if (!finite(distance)) distance = 0.0;
  // The chord that holds the distance; before the start and past the end the first and last.
  const auto it = std::upper_bound(nodes_.begin(), nodes_.end(), distance,
                                   [](double d, const Node& n) { return d < n.along; });
  size_t i = it == nodes_.begin() ? 0 : size_t(it - nodes_.begin()) - 1;
  // Keeps node i + 1 in range. With nodes at 0, 5 and 17, distance 5 takes the second chord, 17
  // would give i = 2 and is pulled back to 1, and -3 runs the first chord backwards.
  i = std::min(i, nodes_.size() - 2);
  const Node& a = nodes_[i];
  const Node& b = nodes_[i + 1];
  const Vector3d tangent = (b.point - a.point) * (1.0 / (b.along - a.along));
  f.point = a.point + tangent * (distance - a.along);
  f.tangent = tangent;
  const double plan = std::hypot(tangent.x, tangent.y);
  // A vertical chord has no direction in plan, so a fixed lateral stands in and the division by
  // nearly zero is avoided.
  f.lateral = plan > 1e-12 ? Vector3d{-tangent.y / plan, tangent.x / plan, 0.0}
                           : Vector3d{0.0, 1.0, 0.0};
  // Unlike plan frames, up tilts with the slope here: it is perpendicular to both the chord and
  // the level lateral.
  f.up = f.tangent.cross(f.lateral);
  return f;
}

// The tolerance is ignored because the nodes describe the chords exactly. An empty polyline still
// gives one distance.
std::vector<double> Polyline_Curve::sample_distances(double) const {
  std::vector<double> out;
  out.reserve(std::max<size_t>(nodes_.size(), 1));
  for (const Node& n : nodes_) out.push_back(n.along);
  if (out.empty()) out.push_back(0.0);
  return out;
}

// ---- Curve segments

Curve_Segment::Curve_Segment(const Parent_Curve& parent, const Placement_2D& placement,
                             Curve_Measure start, Curve_Measure length)
    : parent_(parent), fault_(parent.fault()) {
  if (!finite(placement.location) || !finite(placement.direction) || !finite(start.value) ||
      !finite(length.value))
    fault_ = Curve_Fault::not_finite;
  location_ = finite(placement.location) ? placement.location : Vec2{};
  // Made before the first possible give_up, which uses it for the rotation.
  const Vec2 direction = unit_or_x(placement.direction);
  // What cannot be evaluated is a point with the placement's direction.
  const auto give_up = [&](Curve_Fault why) {
    fault_ = why;
    length_ = 0.0;
    sense_ = 1.0;
    table_.clear();
    cos_ = direction.x;
    sin_ = direction.y;
  };
  if (fault_ != Curve_Fault::none) {
    give_up(fault_);
    return;
  }
  const bool by_parameter = start.kind == Curve_Measure::Kind::parameter;
  const bool length_by_parameter = length.kind == Curve_Measure::Kind::parameter;
  double signed_length = length.value;
  switch (parent_.kind()) {
    case Parent_Kind::line:
    case Parent_Kind::circle: {
      // A line's parameter is a multiple of its vector, a circle's an angle.
      const double scale =
          parent_.kind() == Parent_Kind::line ? parent_.magnitude() : parent_.radius();
      start_ = by_parameter ? start.value * scale : start.value;
      signed_length = length_by_parameter ? length.value * scale : length.value;
      // relative_at subtracts this point so that the segment starts at zero. Spirals need no such
      // point, as their table already holds displacements from the start.
      origin_ = parent_.local_at(start_).point;
      break;
    }
    case Parent_Kind::polynomial_curve: {
      start_ = by_parameter ? start.value : advance_parameter(parent_, 0.0, start.value);
      // A length given as a parameter is simply added; one given as an arc length is marched from
      // the start parameter, backwards when negative.
      const double end = length_by_parameter ? start_ + length.value
                                             : advance_parameter(parent_, start_, length.value);
      if (!finite(start_) || !finite(end)) {
        give_up(Curve_Fault::not_finite);
        return;
      }
      origin_ = parent_.local_at(start_).point;
      const double span = std::abs(end - start_);
      // From here on tau is the parameter distance from the start. It grows with arc length in
      // either direction, and start_ + sense_ * tau gives the parameter back, so the table is
      // ascending for reversed segments too.
      sense_ = end < start_ ? -1.0 : 1.0;
      const auto rate = [this](double tau) {
        const double t = start_ + sense_ * tau;
        return std::hypot(derivative(parent_.x_coefficients(), t),
                          derivative(parent_.y_coefficients(), t));
      };
      table_.push_back({0.0, {0.0, 0.0}});
      double total = 0.0;
      size_t stretches = 0;
      if (span > 0)
        integrate_stretches(rate, 0.0, span, 0, total, stretches, [this](double tau, double s) {
          // Stored the other way round from how it is integrated: the arc length is the key and
          // tau the value, since lookups start from a distance. For spirals the value is a
          // displacement instead.
          table_.push_back({s, {tau, 0.0}});
        });
      // The length is the integrated one even when the caller gave an arc length, so that it
      // agrees with the last table entry.
      length_ = total;
      break;
    }
    default:
      // Spirals are measured by arc length whichever kind the measure is.
      start_ = start.value;
      break;
  }
  if (parent_.kind() != Parent_Kind::polynomial_curve) {
    if (!finite(start_) || !finite(signed_length)) {
      give_up(Curve_Fault::not_finite);
      return;
    }
    // From here the sign lives in sense_ alone and length_ is not negative.
    sense_ = signed_length < 0 ? -1.0 : 1.0;
    length_ = std::abs(signed_length);
  }
  if (parent_.is_spiral()) {
    const Spiral_Law& law = parent_.spiral_law();
    const auto heading = [&](double along) { return law.heading(start_ + sense_ * along); };
    const auto unit = [&](double along) {
      const double h = heading(along);
      return Vec2{std::cos(h), std::sin(h)};
    };
    table_.push_back({0.0, {0.0, 0.0}});
    if (length_ > 0) {
      const int pieces = initial_pieces(heading, length_);
      Vec2 total{};
      size_t stretches = 0;
      // total carries over from piece to piece, so each node holds the displacement from the
      // segment's start, not from its piece's start.
      for (int i = 0; i < pieces; ++i)
        integrate_stretches(unit, length_ * i / pieces, length_ * (i + 1) / pieces, 0, total,
                            stretches, [this](double along, Vec2 p) {
                              table_.push_back({along, p});
                            });
      // The last product can be off by rounding. With the exact value, a lookup at the end finds
      // this node and has nothing left to integrate.
      table_.back().along = length_;
    }
  }
  // The move that puts the start's tangent in the direction of travel on the placement.
  const Vec2 t0 = relative_at(0.0).tangent;
  cos_ = dot(t0, direction);
  // Dot and cross product give the cosine and sine of the turn from t0 to direction. A start
  // tangent (0, 1) placed along (1, 0) gives 0 and -1, a quarter turn clockwise.
  sin_ = cross(t0, direction);
  const double r = std::hypot(cos_, sin_);
  if (r > 0) {
    cos_ /= r;
    sin_ /= r;
  } else {
    cos_ = 1.0;
    sin_ = 0.0;
  }
  // Lengths or parameters so large that the curve overflows on the way.
  const Pose_2D last = end_pose();
  if (!finite(length_) || !finite(last.point) || !finite(last.tangent) || !finite(last.curvature))
    give_up(Curve_Fault::not_finite);
}

double Curve_Segment::polynomial_parameter(double along) const {
  // The stretch that holds the arc length, then Newton on it within the stretch.
  const auto it =
      std::upper_bound(table_.begin(), table_.end(), along,
                       [](double a, const Segment_Table_Node& n) { return a < n.along; });
  const size_t i = it == table_.begin() ? 0 : size_t(it - table_.begin()) - 1;
  const double tau0 = table_[i].value.x, s0 = table_[i].along;
  // At or past the last node there is no stretch to search, so its parameter is the answer.
  if (i + 1 >= table_.size()) return tau0;
  const double tau1 = table_[i + 1].value.x, s1 = table_[i + 1].along;
  const auto rate = [this](double tau) {
    const double t = start_ + sense_ * tau;
    return std::hypot(derivative(parent_.x_coefficients(), t),
                      derivative(parent_.y_coefficients(), t));
  };
  double lo = tau0, hi = tau1;
  // First guess by proportion: if arc length 10 to 20 covers tau 2 to 4, then 15 starts from 3.
  double tau = s1 > s0 ? tau0 + (tau1 - tau0) * (along - s0) / (s1 - s0) : tau0;
  for (int k = 0; k < 50; ++k) {
    // A single rule is enough because tau stays within a stretch that the constructor has already
    // accepted.
    const double f = s0 + kronrod<double>(rate, tau0, tau) - along;
    if (std::abs(f) <= rule_tolerance * std::max(1.0, along)) break;
    if (f < 0)
      lo = tau;
    else
      hi = tau;
    const double r = rate(tau);
    double next = r > 0 ? tau - f / r : 0.5 * (lo + hi);
    // The bracket keeps the result inside the stretch even where the speed nears zero and Newton
    // would jump far away.
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    tau = next;
    if (hi - lo <= 1e-15 * std::max(1.0, std::abs(tau1))) break;
  }
  return tau;
}

// The pose seen from the segment's start in the parent's axes, already in the direction of travel
// but before the placement's rotation and shift. Callers keep along within 0 and length_; pose_at
// deals with the rest.
Pose_2D Curve_Segment::relative_at(double along) const {
  if (fault_ != Curve_Fault::none) return {};
  Pose_2D p;
  switch (parent_.kind()) {
    case Parent_Kind::line:
    case Parent_Kind::circle:
      p = parent_.local_at(start_ + sense_ * along);
      p.point = p.point - origin_;
      break;
    case Parent_Kind::polynomial_curve: {
      const double t = start_ + sense_ * polynomial_parameter(along);
      p = parent_.local_at(t);
      p.point = p.point - origin_;
      break;
    }
    default: {
      const Spiral_Law& law = parent_.spiral_law();
      const auto unit = [&](double a) {
        const double h = law.heading(start_ + sense_ * a);
        return Vec2{std::cos(h), std::sin(h)};
      };
      const auto it =
          std::upper_bound(table_.begin(), table_.end(), along,
                           [](double a, const Segment_Table_Node& n) { return a < n.along; });
      // The last node at or before along; only the short rest from there is integrated, so a
      // lookup costs one rule whatever the length.
      const Segment_Table_Node& node = it == table_.begin() ? table_.front() : *(it - 1);
      const double s = start_ + sense_ * along;
      const double h = law.heading(s);
      // The table adds up the parent's own tangents. A reversed segment moves against them, so its
      // displacement changes sign.
      p.point = (node.value + kronrod<Vec2>(unit, node.along, along)) * sense_;
      p.tangent = {std::cos(h), std::sin(h)};
      p.curvature = law.curvature(s);
      break;
    }
  }
  p.tangent = p.tangent * sense_;
  // Travelling the other way turns a left bend into a right one.
  p.curvature *= sense_;
  return p;
}

Pose_2D Curve_Segment::pose_at(double along) const {
  if (!finite(along)) along = 0.0;
  // Rounding of the lengths (a radius times an angle) is no step past an end.
  const double noise = 1e-9 * std::max(1.0, length_);
  if (along < 0.0) return along < -noise ? extend(pose_at(0.0), along) : pose_at(0.0);
  if (along > length_)
    return along > length_ + noise ? extend(pose_at(length_), along - length_) : pose_at(length_);
  const Pose_2D r = relative_at(along);
  return {location_ + rotate(r.point, cos_, sin_), rotate(r.tangent, cos_, sin_), r.curvature};
}

// Skips the position, and so the integration, for all but polynomial curves, because
// sample_distances calls it many times per step. Distances outside the segment are clamped, not
// extended as in pose_at.
double Curve_Segment::curvature_at(double along) const {
  if (fault_ != Curve_Fault::none) return 0.0;
  along = std::clamp(finite(along) ? along : 0.0, 0.0, length_);
  switch (parent_.kind()) {
    case Parent_Kind::line:
      return 0.0;
    case Parent_Kind::circle:
      return sense_ / parent_.radius();
    case Parent_Kind::polynomial_curve:
      return relative_at(along).curvature;
    default:
      return sense_ * parent_.spiral_law().curvature(start_ + sense_ * along);
  }
}

Curve_Frame Curve_Segment::frame_at(double along) const { return plan_frame(pose_at(along)); }

std::vector<double> Curve_Segment::sample_distances(double chord_tolerance) const {
  std::vector<double> out{0.0};
  if (!(length_ > 0)) return out;
  // A straight segment needs only its two ends.
  if (fault_ != Curve_Fault::none || parent_.kind() == Parent_Kind::line) {
    out.push_back(length_);
    return out;
  }
  const double tolerance =
      chord_tolerance > 0 && finite(chord_tolerance) ? chord_tolerance : default_chord_tolerance;
  // A curve whose curvature stays below κ over an arc of length l leaves its chord by at most
  // κ l² / 8; the curvature is probed at five points of each step, with a margin.
  const auto step_for = [&](double k) {
    // With κ = 0.01 and tolerance 0.01 the step is 0.9 * √8 ≈ 2.55, which leaves the chord by
    // about 0.0081. No curvature allows a step of any length.
    return k > 0 ? 0.9 * std::sqrt(8.0 * tolerance / k) : HUGE_VAL;
  };
  const double min_step = length_ / double(max_samples);
  double along = 0.0;
  while (along < length_) {
    double k = std::abs(curvature_at(along));
    double step = step_for(k);
    // The curvature at the start may be lower than further on, as on a spiral getting tighter.
    // Each pass probes the quarter points and shortens the step until its own probes no longer ask
    // for less.
    for (int pass = 0; pass < 8; ++pass) {
      const double end = std::min(along + step, length_);
      double k_max = k;
      for (int q = 1; q <= 4; ++q)
        k_max = std::max(k_max, std::abs(curvature_at(along + (end - along) * q / 4)));
      const double tighter = step_for(k_max);
      if (tighter >= step * 0.999) break;
      step = tighter;
    }
    step = std::max(step, min_step);
    // A remainder that barely exceeds the step is taken in with it, so no sliver is left over and
    // the last distance is exactly length_.
    along = length_ - along <= step * 1.000001 ? length_ : along + step;
    out.push_back(along);
  }
  return out;
}

// ---- Composite curves

Composite_Curve::Composite_Curve(std::vector<Curve_Segment> segments)
    : segments_(std::move(segments)) {
  starts_.reserve(segments_.size());
  for (const Curve_Segment& s : segments_) {
    // Stored before the length is added, so lengths 100, 0 and 50 start at 0, 100 and 100 with a
    // total of 150.
    starts_.push_back(length_);
    length_ += s.length();
  }
}

size_t Composite_Curve::segment_at(double distance) const {
  if (segments_.empty()) return 0;
  const size_t n = segments_.size();
  if (distance >= length_) {
    // The last segment with a length, past any closing point.
    for (size_t i = n; i-- > 0;)
      if (segments_[i].length() > 0) return i;
    return n - 1;
  }
  // Of equal starts the last one wins, so a joint belongs to the segment that begins there: with
  // starts 0, 100 and 100, distance 100 selects the third. A negative distance selects the first.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
  size_t i = it == starts_.begin() ? 0 : size_t(it - starts_.begin()) - 1;
  while (i > 0 && segments_[i].length() == 0.0 &&
         starts_[i - 1] + segments_[i - 1].length() >= distance)
    --i;
  return i;
}

Pose_2D Composite_Curve::pose_at(double distance) const {
  if (segments_.empty()) return {};
  if (!finite(distance)) distance = 0.0;
  const size_t i = segment_at(distance);
  // Before the start or past the end, the local distance falls outside the segment and the
  // segment's own pose_at goes straight on.
  return segments_[i].pose_at(distance - starts_[i]);
}

Curve_Frame Composite_Curve::frame_at(double distance) const {
  return plan_frame(pose_at(distance));
}

std::vector<double> Composite_Curve::sample_distances(double chord_tolerance) const {
  std::vector<double> out{0.0};
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (!(segments_[i].length() > 0)) continue;
    for (double d : segments_[i].sample_distances(chord_tolerance)) {
      const double at = starts_[i] + d;
      // The end of one segment and the start of the next are the same distance; the strict
      // comparison keeps it once.
      if (at > out.back()) out.push_back(at);
    }
  }
  return out;
}

// ---- Gradient curves

Gradient_Curve::Gradient_Curve(Composite_Curve horizontal, std::vector<Curve_Segment> vertical)
    : horizontal_(std::move(horizontal)), vertical_(std::move(vertical)) {
  vertical_starts_.reserve(vertical_.size());
  // In a vertical segment x is the distance along the horizontal curve and y the height. The
  // search in vertical_at needs these starts ascending, so the segments must be given in that
  // order.
  for (const Curve_Segment& v : vertical_) vertical_starts_.push_back(v.start_pose().point.x);
}

size_t Gradient_Curve::vertical_at(double distance) const {
  const auto it = std::upper_bound(vertical_starts_.begin(), vertical_starts_.end(), distance);
  size_t i = it == vertical_starts_.begin() ? 0 : size_t(it - vertical_starts_.begin()) - 1;
  // Closing points carry no heights of their own: the segment before (or after) them does.
  while (i > 0 && vertical_[i].length() == 0.0) --i;
  while (i + 1 < vertical_.size() && vertical_[i].length() == 0.0) ++i;
  return i;
}

Gradient_Curve::Height Gradient_Curve::height_at(double distance) const {
  if (vertical_.empty()) return {};
  if (!finite(distance)) distance = 0.0;
  const Curve_Segment& v = vertical_[vertical_at(distance)];
  const auto height_of = [](const Pose_2D& p) {
    // The slope is the rise per unit of horizontal distance. A tangent that is vertical or points
    // backwards gives 0 instead of a huge or reversed slope.
    return Height{p.point.y, p.tangent.x > 1e-12 ? p.tangent.y / p.tangent.x : 0.0};
  };
  const Pose_2D first = v.start_pose(), last = v.end_pose();
  // Outside the segment: straight on along its end tangent.
  if (distance <= first.point.x || v.length() == 0.0) {
    // Turns a horizontal distance into one along the tangent: 8 along the direction (0.8, 0.6) is
    // a run of 10 and rises 6. Before the start the run is negative.
    const double run = first.tangent.x > 1e-12 ? (distance - first.point.x) / first.tangent.x : 0;
    return height_of(v.pose_at(run));
  }
  if (distance >= last.point.x) {
    const double run = last.tangent.x > 1e-12 ? (distance - last.point.x) / last.tangent.x : 0;
    return height_of(v.pose_at(v.length() + run));
  }
  // The distance along the vertical segment whose point lies over `distance`: Newton on
  // x(along), kept inside a bracket that bisection narrows whenever a step leaves it.
  double lo = 0.0, hi = v.length();
  // First guess by proportion, exact for a straight gradient. Both ends were handled above, so
  // distance lies strictly between the two x values and the divisor is positive.
  double along = v.length() * (distance - first.point.x) / (last.point.x - first.point.x);
  Pose_2D p = v.pose_at(along);
  for (int k = 0; k < 100; ++k) {
    const double f = p.point.x - distance;
    if (std::abs(f) <= 1e-10 * std::max(1.0, std::abs(distance))) break;
    if (f < 0)
      lo = along;
    else
      hi = along;
    // The tangent's x is the rate at which x grows with along, which is just the derivative Newton
    // needs.
    double next = p.tangent.x > 1e-12 ? along - f / p.tangent.x : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    along = next;
    p = v.pose_at(along);
    if (hi - lo <= 1e-13 * v.length()) break;
  }
  return height_of(p);
}

// distance is measured in plan, not along the sloping curve, so both parts can be asked at the
// same value.
Curve_Frame Gradient_Curve::frame_at(double distance) const {
  const Pose_2D plan = horizontal_.pose_at(distance);
  const Height h = height_at(distance);
  Curve_Frame f;
  f.point = {plan.point.x, plan.point.y, h.z};
  // With a unit plan tangent, a slope of 0.75 gives a vector of length 1.25, which normalises to
  // 0.8 in plan and 0.6 upwards.
  f.tangent = {plan.tangent.x, plan.tangent.y, h.slope};
  f.tangent.normalize();
  // Stays level, so the frame pitches with the slope but does not roll.
  f.lateral = {-plan.tangent.y, plan.tangent.x, 0.0};
  f.up = f.tangent.cross(f.lateral);
  return f;
}

std::vector<double> Gradient_Curve::sample_distances(double chord_tolerance) const {
  // Plan and height errors are perpendicular and add as √(a² + b²), so each may use the tolerance
  // divided by √2: 0.01 becomes about 0.00707 for each.
  const double tolerance =
      (chord_tolerance > 0 && finite(chord_tolerance) ? chord_tolerance : default_chord_tolerance) /
      std::sqrt(2.0);
  std::vector<double> all = horizontal_.sample_distances(tolerance);
  const double end = length();
  for (const Curve_Segment& v : vertical_)
    for (double along : v.sample_distances(tolerance)) {
      // Vertical samples are distances along the vertical segment and must be turned into
      // horizontal ones before merging. The ends are left to the horizontal samples.
      const double x = v.pose_at(along).point.x;
      if (x > 0.0 && x < end) all.push_back(x);
    }
  std::sort(all.begin(), all.end());
  std::vector<double> out;
  for (double d : all)
    if (out.empty() || d > out.back() + 1e-9) out.push_back(d);
  // The horizontal samples include 0, so out is not empty. The end can have been merged into a
  // sample just before it, and is then put back.
  if (out.back() < end) out.push_back(end);
  return out;
}

}  // namespace alignment
