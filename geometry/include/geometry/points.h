#pragma once
// Points, directions and vectors: the values every placement, curve and solid refers to.
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"

class Ifc_Point : public Ifc_Representation_Item {
 public:
  Ifc_Point() = default;
  explicit Ifc_Point(const Step_Entity* record) : Ifc_Representation_Item(record) {}
  // The point's coordinates; (0, 0, 0) for a point without any.
  virtual Vector3d coordinates() const { return {}; }
};

class Ifc_Cartesian_Point : public Ifc_Point {
 public:
  Ifc_Cartesian_Point() = default;
  // Coordinates (attribute 0).
  explicit Ifc_Cartesian_Point(const Step_Entity* record);
  Vector3d coordinates() const override { return coordinates_; }
  // The stored coordinates, at an address that lives as long as the point (the tessellator
  // keeps vertex addresses).
  const Vector3d& position() const { return coordinates_; }

 private:
  Vector3d coordinates_;
};

class Ifc_Direction : public Ifc_Representation_Item {
 public:
  Ifc_Direction() = default;
  // DirectionRatios (attribute 0), not normalised.
  explicit Ifc_Direction(const Step_Entity* record);
  const Vector3d& ratios() const { return ratios_; }
  // All three ratios are 0.
  bool is_zero() const { return ratios_.x == 0 && ratios_.y == 0 && ratios_.z == 0; }

 private:
  Vector3d ratios_;
};

class Ifc_Vector : public Ifc_Representation_Item {
 public:
  Ifc_Vector() = default;
  // Orientation (attribute 0) and the absolute value of Magnitude (attribute 1).
  explicit Ifc_Vector(const Step_Entity* record);
  Ifc_Direction* orientation() const { return orientation_; }
  double magnitude() const { return magnitude_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Direction* orientation_ = nullptr;
  double magnitude_ = 0;
};

// x and y from elements 0 and 1 of list attribute i (0 when missing); z from element 2 only when
// the list has exactly three elements.
Vector3d ifc_read_coordinate_list(const Step_Entity* record, uint32_t i);

// Coordinates of a point object; (0, 0, 0) for null or an object that is not a point.
Vector3d ifc_point_coordinates(const Ifc_Node* point);
