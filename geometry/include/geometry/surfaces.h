#pragma once
// Surfaces: read so that half-spaces can take a plane's Position, advanced faces can be divided
// on them and the model keeps them; they never have a mesh of their own.
#include "geometry/bspline_math.h"
#include "geometry/placements.h"

class Ifc_Surface : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Surface() = default;
  explicit Ifc_Surface(const Step_Entity* record) : Ifc_Geometric_Representation_Item(record) {}
};

class Ifc_Elementary_Surface : public Ifc_Surface {
 public:
  Ifc_Elementary_Surface() = default;
  // Position (attribute 0).
  explicit Ifc_Elementary_Surface(const Step_Entity* record);
  Ifc_Axis2_Placement3D* position() const { return position_; }
  void set_position(Ifc_Axis2_Placement3D* position) { position_ = position; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Axis2_Placement3D* position_ = nullptr;
};

class Ifc_Plane : public Ifc_Elementary_Surface {
 public:
  Ifc_Plane() = default;
  explicit Ifc_Plane(const Step_Entity* record) : Ifc_Elementary_Surface(record) {}
};

class Ifc_Bounded_Surface : public Ifc_Surface {
 public:
  Ifc_Bounded_Surface() = default;
  explicit Ifc_Bounded_Surface(const Step_Entity* record) : Ifc_Surface(record) {}
};

class Ifc_Curve_Bounded_Plane : public Ifc_Bounded_Surface {
 public:
  Ifc_Curve_Bounded_Plane() = default;
  // BasisSurface (0), OuterBoundary (1), InnerBoundaries (2, null entries kept).
  explicit Ifc_Curve_Bounded_Plane(const Step_Entity* record);
  Ifc_Node* basis_surface() const { return basis_surface_; }
  Ifc_Node* outer_boundary() const { return outer_boundary_; }
  Dptr_vct<Ifc_Node*>& inner_boundaries() { return inner_boundaries_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* basis_surface_ = nullptr;
  Ifc_Node* outer_boundary_ = nullptr;
  Dptr_vct<Ifc_Node*> inner_boundaries_{1};
};

class Ifc_Swept_Surface : public Ifc_Surface {
 public:
  Ifc_Swept_Surface() = default;
  // SweptCurve (0), Position (1).
  explicit Ifc_Swept_Surface(const Step_Entity* record);
  Ifc_Node* swept_curve() const { return swept_curve_; }
  Ifc_Axis2_Placement3D* position() const { return position_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* swept_curve_ = nullptr;
  Ifc_Axis2_Placement3D* position_ = nullptr;
};

class Ifc_Surface_Of_Linear_Extrusion : public Ifc_Swept_Surface {
 public:
  Ifc_Surface_Of_Linear_Extrusion() = default;
  // ExtrudedDirection (2), Depth (3).
  explicit Ifc_Surface_Of_Linear_Extrusion(const Step_Entity* record);
  Ifc_Direction* extruded_direction() const { return extruded_direction_; }
  double depth() const { return depth_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Direction* extruded_direction_ = nullptr;
  double depth_ = 0;
};

class Ifc_Surface_Of_Revolution : public Ifc_Swept_Surface {
 public:
  Ifc_Surface_Of_Revolution() = default;
  // AxisPosition (2).
  explicit Ifc_Surface_Of_Revolution(const Step_Entity* record);
  Ifc_Axis1_Placement* axis_position() const { return axis_position_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Axis1_Placement* axis_position_ = nullptr;
};

// ---- Curved surfaces of advanced faces: read when the record is read, evaluated by the face
// tessellation (surface_map.h) without any cache.

class Ifc_Cylindrical_Surface : public Ifc_Elementary_Surface {
 public:
  Ifc_Cylindrical_Surface() = default;
  // Radius (1).
  explicit Ifc_Cylindrical_Surface(const Step_Entity* record);
  double radius() const { return radius_; }

 private:
  double radius_ = 0;
};

class Ifc_Spherical_Surface : public Ifc_Elementary_Surface {
 public:
  Ifc_Spherical_Surface() = default;
  // Radius (1).
  explicit Ifc_Spherical_Surface(const Step_Entity* record);
  double radius() const { return radius_; }

 private:
  double radius_ = 0;
};

class Ifc_Toroidal_Surface : public Ifc_Elementary_Surface {
 public:
  Ifc_Toroidal_Surface() = default;
  // MajorRadius (1), MinorRadius (2).
  explicit Ifc_Toroidal_Surface(const Step_Entity* record);
  double major_radius() const { return major_radius_; }
  double minor_radius() const { return minor_radius_; }

 private:
  double major_radius_ = 0;
  double minor_radius_ = 0;
};

// IfcBSplineSurfaceWithKnots and its rational subtype. The data are checked when read; an
// unusable surface (knots, weights, size beyond max_bspline_surface_points) gives no faces.
class Ifc_BSpline_Surface_With_Knots : public Ifc_Bounded_Surface {
 public:
  Ifc_BSpline_Surface_With_Knots() = default;
  // UDegree (0), VDegree (1), ControlPointsList (2, rows along u), UClosed (4), VClosed (5),
  // UMultiplicities (7), VMultiplicities (8), UKnots (9), VKnots (10).
  explicit Ifc_BSpline_Surface_With_Knots(const Step_Entity* record);
  bool usable() const { return usable_; }
  const Bspline_Surface_Data& data() const { return data_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // Sets `usable` from the data as they stand.
  void check();

  Bspline_Surface_Data data_;
  bool basis_ok_ = false;

 private:
  Dptr_vct<Ifc_Cartesian_Point*> control_points_{1};
  bool usable_ = false;
};

class Ifc_Rational_BSpline_Surface_With_Knots : public Ifc_BSpline_Surface_With_Knots {
 public:
  Ifc_Rational_BSpline_Surface_With_Knots() = default;
  // WeightsData (12): rows like the control points.
  explicit Ifc_Rational_BSpline_Surface_With_Knots(const Step_Entity* record);
};
