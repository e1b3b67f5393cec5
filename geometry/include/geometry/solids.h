#pragma once
// Solid models: the swept-area base, extruded and revolved solids, swept disks and the
// surface-curve swept solid. Meshes are built once, on the main thread, into the item's own
// mesh; extruded, revolved and swept-disk meshes come out closed, outward and with their feature
// edges (edges_merged and oriented set); surface-curve sweeps closed and outward, their edges
// found later.
#include "geometry/placements.h"

class Ifc_Profile_Def;
class Ifc_Curve;
class Ifc_Axis1_Placement;
class Ifc_Axis2_Placement3D;
class Ifc_Direction;

// Item kind of solids, half-spaces, booleans, surface models and B-reps.
inline constexpr int32_t geometry_solid_item_kind = 295;

class Ifc_Solid_Model : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Solid_Model() { set_item_kind(geometry_solid_item_kind); }
  explicit Ifc_Solid_Model(const Step_Entity* record) : Ifc_Geometric_Representation_Item(record) {
    set_item_kind(geometry_solid_item_kind);
  }
};

class Ifc_Swept_Area_Solid : public Ifc_Solid_Model {
 public:
  Ifc_Swept_Area_Solid() = default;
  // SweptArea (0): a profile; Position (1): an axis placement.
  explicit Ifc_Swept_Area_Solid(const Step_Entity* record);
  Ifc_Profile_Def* swept_area() const { return swept_area_; }
  Ifc_Axis2_Placement3D* position() const { return position_; }
  // The profile's outline (and the curves it is made of), which solids sharing the profile read.
  void prepare_shared_parts() override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // The profile's section area, perimeter and (circles) radius into the record.
  void add_section_quantities(Geometry_Quantities& q) const;
  // Position's matrix onto the mesh, faces flipped back outward under a mirroring placement;
  // marks the mesh's edges merged and its orientation known.
  void place_and_seal(const Mesh_Gate::Edit& edit);

 private:
  Ifc_Profile_Def* swept_area_ = nullptr;
  Ifc_Axis2_Placement3D* position_ = nullptr;
};

class Ifc_Extruded_Area_Solid : public Ifc_Swept_Area_Solid {
 public:
  Ifc_Extruded_Area_Solid() = default;
  // ExtrudedDirection (2), Depth (3).
  explicit Ifc_Extruded_Area_Solid(const Step_Entity* record);
  // Builds nothing without a profile or without ExtrudedDirection (a malformed item: the
  // profile plane's own X axis would give a flat solid).
  void generate(const Mesh_Gate::Edit& edit) override;
  void add_quantities(Geometry_Quantities& q) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Direction* extruded_direction_ = nullptr;
  double depth_ = 0.0;
};

class Ifc_Revolved_Area_Solid : public Ifc_Swept_Area_Solid {
 public:
  Ifc_Revolved_Area_Solid() = default;
  // Axis (2): an axis-1 placement; Angle (3) in the model's plane-angle unit.
  explicit Ifc_Revolved_Area_Solid(const Step_Entity* record);
  // Outward whatever the angle's sign or the profile's side of the axis; a full turn has no caps.
  void generate(const Mesh_Gate::Edit& edit) override;
  void add_quantities(Geometry_Quantities& q) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Axis1_Placement* axis_ = nullptr;
  double angle_ = 0.0;
};

// StartParam or EndParam of a sweep: a parameter of the directrix, or in IFC 4.3 (a curve
// measure) a length along it; the kind is kept with the value.
struct Sweep_Curve_Measure {
  double value = 0.0;
  bool length = false;  // a length measure, not a parameter
};
Sweep_Curve_Measure sweep_read_curve_measure(const Step_Entity* record, uint32_t i);

// The profile swept along the whole directrix (StartParam and EndParam are kept, not used, as
// for the swept disk) with its x axis on the reference surface's normal and its y axis to the
// right of the way, mitred at the bends, capped at the ends of an open directrix. Only planes
// are read as reference surfaces; the directrix is put on the plane along its normal.
class Ifc_Surface_Curve_Swept_Area_Solid : public Ifc_Swept_Area_Solid {
 public:
  Ifc_Surface_Curve_Swept_Area_Solid() = default;
  // Directrix (2), StartParam (3), EndParam (4), ReferenceSurface (5).
  explicit Ifc_Surface_Curve_Swept_Area_Solid(const Step_Entity* record);
  const Sweep_Curve_Measure& start_param() const { return start_param_; }
  const Sweep_Curve_Measure& end_param() const { return end_param_; }
  void generate(const Mesh_Gate::Edit& edit) override;
  // The profile's outline and the directrix's points.
  void prepare_shared_parts() override;
  // A reference surface other than a plane is a kind not drawn; no profile, no directrix or a
  // directrix without two distinct points are unusable values.
  Undrawn_Geometry undrawn_geometry() const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Curve* directrix_ = nullptr;
  Sweep_Curve_Measure start_param_;
  Sweep_Curve_Measure end_param_;
  Ifc_Node* reference_surface_ = nullptr;
  // The last generate found no two distinct points on the directrix.
  bool directrix_unusable_ = false;
};

class Ifc_Swept_Disk_Solid : public Ifc_Solid_Model {
 public:
  Ifc_Swept_Disk_Solid() = default;
  // Directrix (0), Radius (1), InnerRadius (2, optional), StartParam (3), EndParam (4). The
  // whole directrix is swept.
  explicit Ifc_Swept_Disk_Solid(const Step_Entity* record);
  const Sweep_Curve_Measure& start_param() const { return start_param_; }
  const Sweep_Curve_Measure& end_param() const { return end_param_; }
  void generate(const Mesh_Gate::Edit& edit) override;
  // The directrix's points.
  void prepare_shared_parts() override;
  // Section of a hollow tube: the ring between Radius and a usable InnerRadius.
  void add_quantities(Geometry_Quantities& q) override;

  double radius() const { return radius_; }
  // InnerRadius when it makes a bore (0 < InnerRadius < Radius), else 0.
  double bore_radius() const;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Curve* directrix_ = nullptr;
  double radius_ = 0.0;
  Opt_Double inner_radius_;
  Sweep_Curve_Measure start_param_;
  Sweep_Curve_Measure end_param_;
};

// The IFC4 polygonal variant: FilletRadius (5) is kept; the corners stay sharp.
class Ifc_Swept_Disk_Solid_Polygonal : public Ifc_Swept_Disk_Solid {
 public:
  Ifc_Swept_Disk_Solid_Polygonal() = default;
  explicit Ifc_Swept_Disk_Solid_Polygonal(const Step_Entity* record);

 private:
  Opt_Double fillet_radius_;
};
