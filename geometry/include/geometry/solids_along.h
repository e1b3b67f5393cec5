#pragma once
// Solids and surfaces swept along a path (IFC 4.3): cross-sections at linear positions along a
// directrix with the outline interpolated point by point between them, and a profile swept along
// a directrix with a fixed or a directrix-derived reference. The directrix is sampled at its
// path's distances (a chord tolerance of 1 cm); closed profiles give closed solids, capped at both
// ends, open profiles surfaces. What the meshes read of the directrix (its points and path) and
// of the profiles (their outlines) is prepared on the main thread before the workers build.
#include <optional>
#include <vector>

#include "geometry/alignment_curves.h"
#include "geometry/solids.h"
#include "geometry/surfaces.h"

// A position along a curve (IfcAxis2PlacementLinear with its IfcPointByDistanceExpression):
// DistanceAlong, the lateral, vertical and longitudinal offsets, and Axis and RefDirection as
// components in the curve's frame (along, lateral, up) when the record gives them.
struct Linear_Position {
  Sweep_Curve_Measure along;
  double lateral = 0;
  double vertical = 0;
  double longitudinal = 0;
  std::optional<Vector3d> axis;
  std::optional<Vector3d> ref_direction;
};

// What the sectioned solids and surfaces share: the directrix, the sections and where they stand.
class Sections_Along {
 public:
  // Directrix and CrossSections (profiles) of list attribute `sections`.
  void read(const Step_Entity* record, uint32_t directrix, uint32_t sections);
  // CrossSectionPositions of list attribute i; a position that is not a linear placement with
  // a point by distance is read as a distance of 0.
  void read_positions(const Step_Entity* record, uint32_t i);
  void prepare();
  // The mesh of the sections joined point by point, each profile standing with its x axis to
  // the left of the way and its y axis vertical (`vertical`) or on the curve's up; closed
  // profiles capped at both ends, open ones a surface.
  void build(OpenGL::Solid& mesh, bool vertical);
  void move_references(Ifc_Tree* target, Ifc_Tree* source);
  Undrawn_Geometry undrawn() const;

 private:
  Ifc_Curve* directrix_ = nullptr;
  Dptr_vct<Ifc_Profile_Def*> sections_{1};
  // One per section; none: the sections spread evenly from the start of the directrix to its
  // end.
  std::vector<Linear_Position> positions_;
  // What the last build found: sections of different shapes, or no way to place them; a
  // directrix of a kind not read, or one without points to measure along.
  bool unequal_ = false;
  bool unusable_ = false;
  bool directrix_unknown_ = false;
};

// An abstract base in the schema: sections spread evenly along the directrix (Directrix (0),
// CrossSections (1)), standing on the curve's up.
class Ifc_Sectioned_Solid : public Ifc_Solid_Model {
 public:
  Ifc_Sectioned_Solid() = default;
  explicit Ifc_Sectioned_Solid(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;
  void prepare_shared_parts() override { sections_.prepare(); }
  // Sections of different point counts (or loops) cannot be joined: nothing is drawn; nor is
  // anything along a directrix that cannot be measured along (see Sections_Along).
  Undrawn_Geometry undrawn_geometry() const override { return sections_.undrawn(); }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  virtual bool vertical_sections() const { return false; }

  Sections_Along sections_;
};

// Sections at CrossSectionPositions (2), standing vertical.
class Ifc_Sectioned_Solid_Horizontal : public Ifc_Sectioned_Solid {
 public:
  Ifc_Sectioned_Solid_Horizontal() = default;
  explicit Ifc_Sectioned_Solid_Horizontal(const Step_Entity* record);

 protected:
  bool vertical_sections() const override { return true; }
};

// Directrix (0), CrossSectionPositions (1), CrossSections (2), usually open profiles: the
// surface through them, standing vertical.
class Ifc_Sectioned_Surface : public Ifc_Surface {
 public:
  Ifc_Sectioned_Surface() { set_item_kind(geometry_solid_item_kind); }
  explicit Ifc_Sectioned_Surface(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;
  void prepare_shared_parts() override { sections_.prepare(); }
  Undrawn_Geometry undrawn_geometry() const override { return sections_.undrawn(); }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Sections_Along sections_;
};

// The profile swept along the directrix from StartParam (3) to EndParam (4) (a length along it,
// or a parameter: a polyline's parameter counts its points from 0, other curves' are read as
// lengths; absent: its start and end), its plane normal to the directrix and mitred where the
// directrix bends, then placed by Position. The schema's base (abstract) stands the profile as
// the sections stand: x to the left of the way, y on the curve's up.
class Ifc_Directrix_Curve_Swept_Area_Solid : public Ifc_Swept_Area_Solid {
 public:
  Ifc_Directrix_Curve_Swept_Area_Solid() = default;
  // Directrix (2), StartParam (3), EndParam (4).
  explicit Ifc_Directrix_Curve_Swept_Area_Solid(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;
  void prepare_shared_parts() override;
  // No profile, no directrix or nothing between the ends are unusable values; a directrix of a
  // kind not read, or one without points, is a kind not drawn.
  Undrawn_Geometry undrawn_geometry() const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // The profile's x and y axes at a point of the path with the given frame; `start` is the
  // frame where the sweep starts.
  struct Axes {
    Vector3d x, y;
  };
  virtual Axes profile_axes(const alignment::Curve_Frame& frame,
                            const alignment::Curve_Frame& start) const;

 private:
  Ifc_Curve* directrix_ = nullptr;
  std::optional<Sweep_Curve_Measure> start_param_;
  std::optional<Sweep_Curve_Measure> end_param_;
  bool directrix_unknown_ = false;
  bool unusable_ = false;
};

// The profile's x axis on FixedReference (5) projected onto the plane normal to the directrix,
// its y axis the directrix's tangent × x. Also an IFC4 entity.
class Ifc_Fixed_Reference_Swept_Area_Solid : public Ifc_Directrix_Curve_Swept_Area_Solid {
 public:
  Ifc_Fixed_Reference_Swept_Area_Solid() = default;
  explicit Ifc_Fixed_Reference_Swept_Area_Solid(const Step_Entity* record);

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  Axes profile_axes(const alignment::Curve_Frame& frame,
                    const alignment::Curve_Frame& start) const override;

 private:
  Ifc_Direction* fixed_reference_ = nullptr;
};

// As the fixed reference, turned about the tangent by as much as the directrix's own frame has
// rolled (cant) since the start of the sweep.
class Ifc_Directrix_Derived_Reference_Swept_Area_Solid
    : public Ifc_Fixed_Reference_Swept_Area_Solid {
 public:
  Ifc_Directrix_Derived_Reference_Swept_Area_Solid() = default;
  explicit Ifc_Directrix_Derived_Reference_Swept_Area_Solid(const Step_Entity* record)
      : Ifc_Fixed_Reference_Swept_Area_Solid(record) {}

 protected:
  Axes profile_axes(const alignment::Curve_Frame& frame,
                    const alignment::Curve_Frame& start) const override;
};
