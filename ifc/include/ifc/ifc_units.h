#pragma once
// Units, unit assignment and the project.
// Classes that only carry their identity so far; their families fill in attributes.
#include "ifc/ifc_node.h"

IFC_ENTITY_CLASS(Ifc_Measure_With_Unit, Ifc_Node);
class Ifc_Unit : public Ifc_Node {
 public:
  Ifc_Unit() = default;
  explicit Ifc_Unit(const Step_Entity* record) : Ifc_Node(record) {}
  // Label of the unit (null) and its scale (1.0) unless a unit class computes them.
  virtual const char* get_label() const { return nullptr; }
  virtual double get_scale() const { return 1.0; }
};
IFC_ENTITY_CLASS(Ifc_Unit_Assignment, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Named_Unit, Ifc_Unit);
IFC_ENTITY_CLASS(Ifc_Conversion_Based_Unit, Ifc_Named_Unit);
IFC_ENTITY_CLASS(Ifc_SI_Unit, Ifc_Named_Unit);
class Ifc_Project : public Ifc_Object {
 public:
  Ifc_Project() = default;
  explicit Ifc_Project(const Step_Entity* record) : Ifc_Object(record) {}
  // Copies the project's scales and codes into the current units.
  void make_current_units() const;

  double length_scale = 1.0;
  double area_scale = 1.0;
  double volume_scale = 1.0;
  double mass_scale = 1.0;
  int32_t length_code = 0;
  int32_t area_code = 0;
  int32_t volume_code = 0;
  int32_t mass_code = 0;
  Vector3d model_offset;
};
