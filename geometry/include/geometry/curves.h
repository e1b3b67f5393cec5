#pragma once
// Curves: every curve is turned into a polyline, a list of 3D points in the curve's model
// coordinates. `keep_points` computes what a curve keeps (once; main thread, before the geometry
// run's workers start: a Prepared_Part), `point_count`, `point_at` and `points` read the points
// on any thread; `sample` and `sample_between` compute them afresh without keeping anything.
// Lines, conics and the curve base are here; trimmed curves in curves_trimmed.h; offset curves,
// composite curves and geometric sets in curves_composite.h.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/dptr_vct.h"
#include "foundation/shared_parts.h"
#include "geometry/alignment_curves.h"
#include "ifc/ifc_geom_items.h"
#include "math/matrix.h"
#include "math/vector3.h"

class Ifc_Cartesian_Point;
class Ifc_Direction;
class Ifc_Placement;
class Ifc_Vector;

inline constexpr char curve_points_part[] = "a curve's points";
inline constexpr char curve_path_part[] = "a curve's path";

class Ifc_Curve : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Curve();
  // Item kind 162 (curve).
  explicit Ifc_Curve(const Step_Entity* record);

  // True when the curve has points.
  bool is_drawable() const override;
  // One line strip through the points.
  void draw_lines(Line_Sink& sink) const override;
  // A curve item's points, and those of a curve that other items and profiles read: kept here,
  // with the segment settings of the first product that reaches the curve.
  void generate() final { keep_points(); }
  void prepare_shared_parts() final { keep_points(); }

  // Computes the points (make_points) with the calling thread's segment settings and keeps
  // them; once, later calls do nothing. The only writer of a curve's points: the main thread
  // keeps every curve an item reaches before the workers start (a worker that would keep them
  // stops the thread checks). A curve whose references lead back to itself finds it busy and
  // takes nothing from it.
  void keep_points();
  // The points once kept (lines and polylines have theirs from the start, conics compute theirs
  // on request); a point outside 0 .. point_count - 1 reads as (0, 0, 0). A worker asking a curve for points it never kept
  // stops the thread checks. Not virtual: a kind gives its points through make_points (or on
  // request), never through a reader of its own.
  int point_count() const;
  Vector3d point_at(int i) const;
  std::vector<Vector3d> points() const;

  // The curve as a path measured by distance along it, which placements and sweeps evaluate:
  // kept by keep_points together with the points (after them), read on any thread; null when
  // the curve has no points. A worker asking a curve for a path it never kept stops the thread
  // checks. Not virtual, as the points: a kind gives its path through make_path.
  const alignment::Alignment_Curve* path() const { return path_.get().get(); }

  // The whole curve as a polyline into `out` (emptied first), computed from what the record
  // gave without keeping anything, so that edges and surfaces shared by items building on
  // different threads may sample it at once. False when the curve cannot be sampled so.
  virtual bool sample(std::vector<Vector3d>& out) const;
  // The piece of the curve from `from` to `to` (points on the curve, normally its edge's
  // vertices), running with the curve when `forward` and against it otherwise; on a closed
  // curve equal ends give the whole turn. The ends are `from` and `to` themselves. By default
  // cut from `sample`.
  virtual bool sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                              std::vector<Vector3d>& out) const;

 protected:
  // A kind whose points are computed on every request from what its record gave and the calling
  // thread's segment settings, keeping nothing (conics), says so at construction; its points
  // then come from count_on_request and point_on_request, which must keep nothing either.
  struct Points_On_Request {};
  explicit Ifc_Curve(Points_On_Request);
  Ifc_Curve(const Step_Entity* record, Points_On_Request);
  virtual int count_on_request() const { return 0; }
  virtual Vector3d point_on_request(int) const { return {}; }

  // The points to keep, into `out` (empty): by default every point `sample` gives.
  virtual void make_points(Dptr_vct<Vector3d>& out);
  // Kinds whose points are fixed when the record is read keep them at construction.
  void keep_fixed_points(Dptr_vct<Vector3d>&& fixed);
  // The path to keep: by default the points (kept or on request) as a polyline; null without
  // points. Runs on the main thread, once, after make_points; a kind whose points come from its
  // path makes the path in make_points through keep_path, and keep_points then keeps that one.
  virtual std::unique_ptr<const alignment::Alignment_Curve> make_path();
  // Keeps the path (make_path) unless kept already, and gives it; main thread only.
  const alignment::Alignment_Curve* keep_path();

 private:
  // The points can be read once prepared: kept, or fixed from the start.
  Prepared_Part<Dptr_vct<Vector3d>, curve_points_part> curve_points_;
  Prepared_Part<std::unique_ptr<const alignment::Alignment_Curve>, curve_path_part> path_;
  bool on_request_ = false;
};

// The piece of a polyline from the point nearest `from` to the point nearest `to` (see
// Ifc_Curve::sample_between); false when the polyline has fewer than two points or the ends
// coincide on a curve that is not closed.
// Where on the polyline the point nearest p lies: the segment's index plus the fraction along it
// (0 for fewer than two points).
double polyline_nearest_position(const std::vector<Vector3d>& line, const Vector3d& p);
bool cut_polyline(std::vector<Vector3d> line, const Vector3d& from, const Vector3d& to,
                  bool forward, std::vector<Vector3d>& out);

class Ifc_Bounded_Curve : public Ifc_Curve {
 public:
  Ifc_Bounded_Curve() = default;
  explicit Ifc_Bounded_Curve(const Step_Entity* record) : Ifc_Curve(record) {}
};

// Points (0): its Cartesian points in order, their coordinates taken when the record is read
// (nothing to keep).
class Ifc_Polyline : public Ifc_Bounded_Curve {
 public:
  Ifc_Polyline() { keep_fixed_points(Dptr_vct<Vector3d>()); }
  explicit Ifc_Polyline(const Step_Entity* record);

  const Dptr_vct<Ifc_Cartesian_Point*>& cartesian_points() const { return points_; }
  bool sample(std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Cartesian_Point*> points_{1};
};

// Two points fixed when the record is read: Pnt (0) and Pnt + Dir (1).
class Ifc_Line : public Ifc_Curve {
 public:
  Ifc_Line();
  explicit Ifc_Line(const Step_Entity* record);

  bool sample(std::vector<Vector3d>& out) const override;
  // The straight segment between the two points.
  bool sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                      std::vector<Vector3d>& out) const override;

  // Dir with an orientation.
  bool has_direction() const { return has_direction_; }
  // The line's parameterisation Pnt + t × Dir: false without Pnt or without an orientation.
  bool has_parameterisation() const { return pnt_ && has_direction_; }
  // Pnt's coordinates ((0, 0, 0) without Pnt).
  Vector3d origin() const { return start_; }
  // Dir's orientation normalised (unchanged when its length is 0).
  Vector3d unit_direction() const { return unit_direction_; }
  // Dir's magnitude (0 without Dir).
  double magnitude() const { return magnitude_; }
  // Pnt + t × Magnitude × unit direction.
  Vector3d point_at_parameter(double t) const;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  // Its two points, kept from the start.
  void keep_line_points();

  Ifc_Cartesian_Point* pnt_ = nullptr;
  Ifc_Vector* dir_ = nullptr;
  Vector3d start_;
  Vector3d end_;
  bool has_direction_ = false;
  Vector3d unit_direction_;
  double magnitude_ = 0.0;
};

// Circles and ellipses: points computed on demand from the placement matrix, with the current
// `circle_points` per full turn (first point repeated at the end).
class Ifc_Conic : public Ifc_Curve {
 public:
  Ifc_Conic() : Ifc_Curve(Points_On_Request{}) {}
  // Position (0): a 2D or 3D axis placement.
  explicit Ifc_Conic(const Step_Entity* record);

  // The point at angle θ (radians) of the conic's own parameterisation.
  Vector3d point_at_angle(double theta) const {
    return matrix_.transform_point(local_point(theta));
  }
  // The placement matrix applied to (0, 0, 0).
  Vector3d centre() const;
  // The placement matrix, taken when the record is read.
  const OpenGL::Matrix& matrix() const { return matrix_; }
  // The parameter angle (radians) of the conic point nearest to p's direction from the centre,
  // measured in the conic's own plane; 0 when the placement is degenerate.
  double angle_of_point(const Vector3d& p) const;
  // A full turn with `circle_points`.
  bool sample(std::vector<Vector3d>& out) const override;
  // The arc between the angles of the two points, counter-clockwise when `forward`, with
  // `arc_segments` per full turn used proportionally; equal ends give the whole turn.
  bool sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                      std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // `circle_points` of the calling thread, the last repeating the first.
  int count_on_request() const override;
  Vector3d point_on_request(int i) const override;
  // The point at angle θ in the conic's own coordinates (before the placement).
  virtual Vector3d local_point(double theta) const;
  // Scales a point of the conic's own plane to the unit circle of its parameterisation.
  virtual Vector3d to_unit_circle(const Vector3d& local) const { return local; }

 private:
  Ifc_Placement* position_ = nullptr;
  OpenGL::Matrix matrix_;
};

class Ifc_Circle : public Ifc_Conic {
 public:
  Ifc_Circle() = default;
  // Radius (1), absolute value.
  explicit Ifc_Circle(const Step_Entity* record);
  double radius() const { return radius_; }

 protected:
  Vector3d local_point(double theta) const override;

 private:
  double radius_ = 0.0;
};

class Ifc_Ellipse : public Ifc_Conic {
 public:
  Ifc_Ellipse() = default;
  // SemiAxis1 (1), SemiAxis2 (2), absolute values.
  explicit Ifc_Ellipse(const Step_Entity* record);
  double semi_axis1() const { return semi_axis1_; }
  double semi_axis2() const { return semi_axis2_; }

 protected:
  Vector3d local_point(double theta) const override;
  Vector3d to_unit_circle(const Vector3d& local) const override;

 private:
  double semi_axis1_ = 0.0;
  double semi_axis2_ = 0.0;
};
