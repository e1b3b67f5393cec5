#pragma once
// Mapped items, representation maps, Cartesian transformation operators and the bounding box
// item. A mapped item places the items of a shared representation: a point of the mapped
// representation goes through the target operator, then the origin placement.
//
// Malformed files can make a mapped representation reach itself; every walk through mapped
// items runs inside a Mapping_Guard and stops at a representation already on its path.
#include "geometry/placements.h"
#include "ifc/ifc_geom_representation.h"
#include "math/matrix.h"

class Ifc_Representation;
class Ifc_Direction;
class Ifc_Cartesian_Point;
class Ifc_Placement;

// Item kind of mapped items (the type id of IfcMappedItem).
inline constexpr int32_t geometry_mapped_item_kind = 332;

class Ifc_Representation_Map : public Ifc_Node {
 public:
  Ifc_Representation_Map() = default;
  // MappingOrigin (0): an axis placement; MappedRepresentation (1).
  explicit Ifc_Representation_Map(const Step_Entity* record);
  Ifc_Placement* mapping_origin() const { return mapping_origin_; }
  Ifc_Representation* mapped_representation() const { return mapped_representation_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Placement* mapping_origin_ = nullptr;
  Ifc_Representation* mapped_representation_ = nullptr;
};

// Maps p to LocalOrigin + B x S x p. The basis B is derived as IFC derives it: the given axes
// normalised and made orthogonal (missing, zero or parallel axes take their defaults, so a
// basis never collapses). The matrix is computed when the record is read and never changes,
// so any thread may apply it.
class Ifc_Cartesian_Transformation_Operator : public Ifc_Node {
 public:
  Ifc_Cartesian_Transformation_Operator() = default;
  // Axis1 (0), Axis2 (1), LocalOrigin (2), Scale (3: 1.0 when absent or 0).
  explicit Ifc_Cartesian_Transformation_Operator(const Step_Entity* record);
  // M = M x the operator's matrix.
  void apply_matrix(OpenGL::Matrix& m) const;
  const OpenGL::Matrix& matrix() const { return matrix_; }
  double scale() const { return scale_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // Post-multiplies M by this operator's own matrix (nothing for the abstract base).
  virtual void build_matrix(OpenGL::Matrix& m) const;
  // Computes the cached matrix; each concrete class's constructor calls it once it has read
  // its own attributes.
  void compute_matrix();
  // The direction ratios of Axis1 (i = 0) or Axis2 (i = 1) as given, null when absent.
  const Vector3d* axis(int i) const { return has_axis_[i] ? &axis_[i] : nullptr; }
  // M = M x translate(LocalOrigin) when it is set.
  void translate_to_origin(OpenGL::Matrix& m) const;

 private:
  Ifc_Direction* axis1_ = nullptr;
  Ifc_Direction* axis2_ = nullptr;
  Ifc_Cartesian_Point* local_origin_ = nullptr;
  double scale_ = 1.0;
  Vector3d axis_[2];
  bool has_axis_[2] = {false, false};
  Vector3d origin_;
  bool has_origin_ = false;
  OpenGL::Matrix matrix_;
};

class Ifc_Cartesian_Transformation_Operator_2D : public Ifc_Cartesian_Transformation_Operator {
 public:
  Ifc_Cartesian_Transformation_Operator_2D() = default;
  explicit Ifc_Cartesian_Transformation_Operator_2D(const Step_Entity* record);

 protected:
  void build_matrix(OpenGL::Matrix& m) const override;
  virtual double scale2() const { return scale(); }
};

class Ifc_Cartesian_Transformation_Operator_2D_non_Uniform
    : public Ifc_Cartesian_Transformation_Operator_2D {
 public:
  Ifc_Cartesian_Transformation_Operator_2D_non_Uniform() = default;
  // Scale2 (4): Scale when absent or 0.
  explicit Ifc_Cartesian_Transformation_Operator_2D_non_Uniform(const Step_Entity* record);

 protected:
  double scale2() const override { return scale2_; }

 private:
  double scale2_ = 1.0;
};

class Ifc_Cartesian_Transformation_Operator_3D : public Ifc_Cartesian_Transformation_Operator {
 public:
  Ifc_Cartesian_Transformation_Operator_3D() = default;
  // Axis3 (4).
  explicit Ifc_Cartesian_Transformation_Operator_3D(const Step_Entity* record);

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  void build_matrix(OpenGL::Matrix& m) const override;
  virtual double scale2() const { return scale(); }
  virtual double scale3() const { return scale(); }

 private:
  Ifc_Direction* axis3_ = nullptr;
  Vector3d axis3_ratios_;
  bool has_axis3_ = false;
};

class Ifc_Cartesian_Transformation_Operator_3D_non_Uniform
    : public Ifc_Cartesian_Transformation_Operator_3D {
 public:
  Ifc_Cartesian_Transformation_Operator_3D_non_Uniform() = default;
  // Scale2 (5), Scale3 (6): each Scale when absent or 0.
  explicit Ifc_Cartesian_Transformation_Operator_3D_non_Uniform(const Step_Entity* record);

 protected:
  double scale2() const override { return scale2_; }
  double scale3() const override { return scale3_; }

 private:
  double scale2_ = 1.0;
  double scale3_ = 1.0;
};

// The basis of an operator as IFC derives it (IfcBaseAxis): columns x, y and z of a unit,
// orthogonal basis. Null or zero axes count as absent; an axis parallel to one already fixed
// is replaced by its default.
void operator_base_axes_2d(const Vector3d* axis1, const Vector3d* axis2, Vector3d& x, Vector3d& y);
void operator_base_axes_3d(const Vector3d* axis1, const Vector3d* axis2, const Vector3d* axis3,
                           Vector3d& x, Vector3d& y, Vector3d& z);

class Ifc_Mapped_Item : public Ifc_Representation_Item {
 public:
  Ifc_Mapped_Item() { set_item_kind(geometry_mapped_item_kind); }
  // MappingSource (0), MappingTarget (1).
  explicit Ifc_Mapped_Item(const Step_Entity* record);

  // The mapped representation's item meshes (each item builds once).
  void build_mesh(const Mesh_Gate::Edit& edit) override;
  bool has_faces() const override;
  bool assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) override;
  void add_quantities(Geometry_Quantities& q) override;
  // The instances drawn for this item take the colour unless their own items carry one.
  void set_style_colour(const Rgba& colour) override {
    style_colour = colour;
    has_colour = 1;
  }
  Rgba item_style_colour() const override { return style_colour; }
  uint8_t item_has_colour() const override { return has_colour; }
  void apply_mapping(OpenGL::Matrix& m) const override { get_matrix(m); }

  // M = M x MappingOrigin's matrix x MappingTarget's matrix (each only when set).
  void get_matrix(OpenGL::Matrix& m) const;
  Ifc_Representation_Map* mapping_source() const { return mapping_source_; }
  Ifc_Cartesian_Transformation_Operator* mapping_target() const { return mapping_target_; }
  // The representation this item places; null without source or representation.
  Ifc_Representation* mapped_representation() const override;

  Rgba style_colour;
  uint8_t has_colour = 0;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Representation_Map* mapping_source_ = nullptr;
  Ifc_Cartesian_Transformation_Operator* mapping_target_ = nullptr;
};

// IfcBoundingBox: kept for the model; no mesh.
class Ifc_Bounding_Box : public Ifc_Representation_Item {
 public:
  Ifc_Bounding_Box() = default;
  // Corner (0), XDim (1), YDim (2), ZDim (3).
  explicit Ifc_Bounding_Box(const Step_Entity* record);
  double x_dim = 0, y_dim = 0, z_dim = 0;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Cartesian_Point* corner_ = nullptr;
};
