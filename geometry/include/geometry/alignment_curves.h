#pragma once
// The curves of road and rail axes: lines, circles, transition spirals and polynomial curves as
// parent curves, curve segments cut from them and put in place, composites of segments end to
// end, and the gradient curve that gives heights over a horizontal composite. Plain geometry in
// doubles, in the units of the data given (lengths in one unit, angles in radians); it knows
// nothing of the records the data came from.
//
// Every object is complete when constructed, integration tables included, and is only read
// afterwards: all methods are const and nothing is filled in lazily, so one curve may be shared
// by any number of placements and sweeps evaluating it on worker threads at once.
//
// Bad data never gives NaN or an endless loop: a parent or segment that cannot be evaluated says
// why in fault() and is evaluated as a zero-length piece at its placement.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "math/vector3.h"

namespace alignment {

// Sampling for drawing: the largest distance between the curve and its chords.
inline constexpr double default_chord_tolerance = 0.01;

struct Vec2 {
  double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }

// A location and a reference direction in the plane; the direction need not be of unit length
// (a zero one counts as the x axis, as an absent one does).
struct Placement_2D {
  Vec2 location;
  Vec2 direction{1, 0};
};

// Point, unit tangent in the direction of travel and signed curvature (positive turning left).
struct Pose_2D {
  Vec2 point;
  Vec2 tangent{1, 0};
  double curvature = 0;
};

// An orthonormal frame on a curve: `lateral` is horizontal and to the left of the tangent's plan
// direction, `up` = tangent × lateral (the plan's +z where the curve is level).
struct Curve_Frame {
  Vector3d point;
  Vector3d tangent{1, 0, 0};
  Vector3d lateral{0, 1, 0};
  Vector3d up{0, 0, 1};
};

enum class Curve_Fault {
  none,
  not_finite,         // a number is infinite or not a number
  bad_radius,         // a circle's radius is not above 0
  term_out_of_range,  // a spiral term so small that its curvature overflows
  no_coefficients,    // a polynomial curve without two axes of coefficients
};

enum class Parent_Kind {
  line,
  circle,
  clothoid,
  cosine_spiral,
  sine_spiral,
  polynomial_spiral,  // second-, third- and seventh-order polynomial spirals
  polynomial_curve,
};

// The curvature of a spiral along its arc length s, from the spiral's start (s = 0, heading 0):
// κ(s) = Σ c[n] sⁿ + trig_amplitude × (cos or sin)(trig_frequency × s). The heading is its
// closed-form integral; only the position needs integrating.
struct Spiral_Law {
  std::array<double, 8> c{};
  double trig_amplitude = 0;
  double trig_frequency = 0;
  bool trig_is_sine = false;

  double curvature(double s) const;
  double heading(double s) const;
};

// A parent curve in its own placement (Position; for a line: its point and direction).
//
// Parameters, as curve segments measure them: a line's parameter u is the distance u × its
// vector's magnitude; a circle's is the angle in radians from the placement's x axis,
// counter-clockwise; a spiral's is its arc length from the spiral's start; a polynomial curve's
// is the polynomials' own variable t.
//
// Spiral terms are lengths A as written in the records: a term of sⁿ adds sign(A) sⁿ / |A|ⁿ⁺¹ to
// the curvature (the clothoid's constant is the term of s). A term of 0 adds nothing, as an
// absent one: the curvature it would stand for is infinite, and files that mean "no term" or an
// infinite radius write either. The cosine and sine spirals' trigonometric term spans the length
// L of the segment that uses the spiral: κ = 1/A0 + cos(π s / L) / A_cos, and
// κ = 1/A0 + sign(A1) s / A1² + sin(2π s / L) / A_sin.
class Parent_Curve {
 public:
  static Parent_Curve line(const Placement_2D& position, double magnitude = 1.0);
  static Parent_Curve circle(const Placement_2D& position, double radius);
  static Parent_Curve clothoid(const Placement_2D& position, double constant);
  static Parent_Curve cosine_spiral(const Placement_2D& position, double cosine_term,
                                    std::optional<double> constant_term, double segment_length);
  static Parent_Curve sine_spiral(const Placement_2D& position, double sine_term,
                                  std::optional<double> linear_term,
                                  std::optional<double> constant_term, double segment_length);
  // terms[n] is the term of sⁿ: [0] ConstantTerm .. [7] SepticTerm.
  static Parent_Curve polynomial_spiral(const Placement_2D& position,
                                        const std::array<std::optional<double>, 8>& terms);
  // Coefficients of t⁰, t¹, ... per axis of the placement (a missing axis is all zero).
  static Parent_Curve polynomial_curve(const Placement_2D& position, std::vector<double> x,
                                       std::vector<double> y);

  Parent_Kind kind() const { return kind_; }
  Curve_Fault fault() const { return fault_; }
  bool is_spiral() const;

  // The pose at parameter u (see above), in the coordinates the placement is given in.
  // Spirals are integrated from their start on every call: a segment keeps a table instead.
  Pose_2D at_parameter(double u) const;

  // What curve segments read; the same data as given to the named constructors.
  const Spiral_Law& spiral_law() const { return law_; }
  double radius() const { return scale_; }
  double magnitude() const { return scale_; }
  const std::vector<double>& x_coefficients() const { return cx_; }
  const std::vector<double>& y_coefficients() const { return cy_; }
  // The pose in the parent's own axes, before its placement: at arc length s from the start
  // (lines, circles, spirals: spirals' points relative to `from`, integrated from there), or at
  // t (polynomial curves).
  Pose_2D local_at(double s_or_t, double from = 0.0) const;

 private:
  static Parent_Curve placed(Parent_Kind kind, const Placement_2D& position);
  Pose_2D place(const Pose_2D& local) const;

  Parent_Kind kind_ = Parent_Kind::line;
  Curve_Fault fault_ = Curve_Fault::none;
  Vec2 origin_;
  Vec2 axis_{1, 0};
  // Line: its vector's magnitude; circle: the radius.
  double scale_ = 1.0;
  Spiral_Law law_;
  std::vector<double> cx_, cy_;
};

// SegmentStart and SegmentLength: a length along the parent curve or one of its parameters.
struct Curve_Measure {
  enum class Kind { length, parameter };
  double value = 0;
  Kind kind = Kind::length;

  static Curve_Measure length(double v) { return {v, Kind::length}; }
  static Curve_Measure parameter(double v) { return {v, Kind::parameter}; }
};

// What placements and sweeps ask of a curve: its frame at a distance along it, and the distances
// at which to sample it for drawing.
class Alignment_Curve {
 public:
  virtual ~Alignment_Curve() = default;
  // The distance range is [0, length()]; beyond it a curve goes on straight along its end
  // tangent, so that a station a hair past the end keeps its offsets.
  virtual double length() const = 0;
  virtual Curve_Frame frame_at(double distance) const = 0;
  // Increasing distances from 0 to length() (both ends included) between which no chord is
  // farther than `chord_tolerance` from the curve.
  virtual std::vector<double> sample_distances(
      double chord_tolerance = default_chord_tolerance) const = 0;
  std::vector<Vector3d> sample_points(double chord_tolerance = default_chord_tolerance) const;
};

// A polyline as a path: the distance along is the sum of its chords, each chord gives the
// frame along it (tangent along the chord, lateral horizontal and to its left, up as in
// Curve_Frame; a vertical chord takes +y as lateral). Points repeating the one before are
// dropped; a single point is a path of no length heading along +x.
class Polyline_Curve final : public Alignment_Curve {
 public:
  explicit Polyline_Curve(const std::vector<Vector3d>& points);

  double length() const override { return nodes_.empty() ? 0.0 : nodes_.back().along; }
  Curve_Frame frame_at(double distance) const override;
  // The vertices' distances: the chords are the curve.
  std::vector<double> sample_distances(
      double chord_tolerance = default_chord_tolerance) const override;

 private:
  struct Node {
    Vector3d point;
    double along = 0;  // the distance at the point
  };
  // One array, so that the path of every plain curve of a large model costs one allocation.
  std::vector<Node> nodes_;
};

// One node of a segment's table: where a stretch of the integration starts.
struct Segment_Table_Node {
  double along = 0;  // distance along the segment
  // Spirals: the integrated position there; polynomial curves: x = the parameter t there.
  Vec2 value;
};

// A piece of a parent curve, from SegmentStart over SegmentLength, moved so that the parent's
// point and its tangent in the direction of travel at SegmentStart fall on `placement`. A
// negative length runs against the parent's sense (a right-hand arc as a circle's negative
// angle, a clothoid's piece before its start); a zero length is a point with the placement's
// direction.
//
// Spirals are integrated once, when the segment is made: an adaptive 7/15-point Gauss-Kronrod
// rule on cos and sin of the (closed-form) heading splits the segment until the two rules agree
// within 1e-10 per metre of stretch, and the table keeps each stretch's start and the position
// there. A point at distance d then costs one 15-point rule from the start of its stretch to d:
// the error stays below a micrometre over a kilometre, and no evaluation integrates from the
// segment's start again. Polynomial curves keep the same kind of table of arc length over t.
class Curve_Segment final : public Alignment_Curve {
 public:
  Curve_Segment(const Parent_Curve& parent, const Placement_2D& placement, Curve_Measure start,
                Curve_Measure length);

  Curve_Fault fault() const { return fault_; }
  const Parent_Curve& parent() const { return parent_; }
  // Arc length, never negative.
  double length() const override { return length_; }
  // +1 along the parent's sense, -1 against it.
  double sense() const { return sense_; }

  Pose_2D pose_at(double distance) const;
  double curvature_at(double distance) const;
  Pose_2D start_pose() const { return pose_at(0.0); }
  Pose_2D end_pose() const { return pose_at(length_); }

  Curve_Frame frame_at(double distance) const override;
  std::vector<double> sample_distances(
      double chord_tolerance = default_chord_tolerance) const override;

  size_t table_size() const { return table_.size(); }

 private:
  // Pose relative to the start, in the parent's own axes, in the direction of travel.
  Pose_2D relative_at(double along) const;
  double polynomial_parameter(double along) const;

  Parent_Curve parent_;
  Curve_Fault fault_ = Curve_Fault::none;
  // The parent's arc length (polynomial curves: its parameter t) at SegmentStart.
  double start_ = 0.0;
  double sense_ = 1.0;
  double length_ = 0.0;
  // The parent's point at the start, in its own axes (lines, circles, polynomial curves).
  Vec2 origin_;
  // The move: rotate by (cos, sin), then translate to the placement's location.
  Vec2 location_;
  double cos_ = 1.0, sin_ = 0.0;
  std::vector<Segment_Table_Node> table_;
};

// Segments end to end, each where its own placement puts it; the distance along is the sum of
// the arc lengths before it. A zero-length segment is used only where no other covers the
// distance.
class Composite_Curve final : public Alignment_Curve {
 public:
  explicit Composite_Curve(std::vector<Curve_Segment> segments);

  double length() const override { return length_; }
  const std::vector<Curve_Segment>& segments() const { return segments_; }
  double segment_start(size_t i) const { return starts_[i]; }
  // The segment that holds the distance (a binary search of the starts).
  size_t segment_at(double distance) const;

  Pose_2D pose_at(double distance) const;
  Curve_Frame frame_at(double distance) const override;
  std::vector<double> sample_distances(
      double chord_tolerance = default_chord_tolerance) const override;

 private:
  std::vector<Curve_Segment> segments_;
  std::vector<double> starts_;
  double length_ = 0.0;
};

// Heights over a horizontal composite: the vertical segments lie in the plane of (distance
// along the horizontal, height), each placed by its own placement; the distance along a
// gradient curve is the horizontal one.
class Gradient_Curve final : public Alignment_Curve {
 public:
  Gradient_Curve(Composite_Curve horizontal, std::vector<Curve_Segment> vertical);

  struct Height {
    double z = 0;
    double slope = 0;  // dz / d(distance)
  };

  const Composite_Curve& horizontal() const { return horizontal_; }
  const std::vector<Curve_Segment>& vertical() const { return vertical_; }
  double length() const override { return horizontal_.length(); }
  Height height_at(double distance) const;
  Curve_Frame frame_at(double distance) const override;
  // The horizontal's distances and the vertical's together, each with the tolerance over √2.
  std::vector<double> sample_distances(
      double chord_tolerance = default_chord_tolerance) const override;

 private:
  size_t vertical_at(double distance) const;

  Composite_Curve horizontal_;
  std::vector<Curve_Segment> vertical_;
  // The horizontal distance at each vertical segment's start.
  std::vector<double> vertical_starts_;
};

}  // namespace alignment
