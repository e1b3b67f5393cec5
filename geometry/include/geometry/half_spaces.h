#pragma once
// Half-space solids: the plain half-space (a plane and the side its material lies on), the
// boxed half-space (the same half-space with a box that only bounds it for computation) and
// the polygonal bounded half-space (the half-space limited to a prism over a polygon).
#include <cstdint>

#include "ifc/ifc_geom_items.h"
#include "math/matrix.h"
#include "math/plane.h"

class Ifc_Half_Space_Solid : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Half_Space_Solid() = default;
  // BaseSurface (0), AgreementFlag (1); item kind 295.
  explicit Ifc_Half_Space_Solid(const Step_Entity* record);

  // The base plane: normal = its Position's Axis normalised ((0, 0, 1) without one), distance
  // -(normal . Location). False when BaseSurface is not a plane.
  bool base_plane(OpenGL::Plane& out) const;
  // The base plane turned to point away from the material (reversed when AgreementFlag is
  // false): cutting a mesh by it keeps what the half-space takes nothing from. False without a
  // plane.
  bool kept_side_plane(OpenGL::Plane& out) const;

  Ifc_Node* base_surface() const { return base_surface_; }
  uint8_t agreement_flag() const { return agreement_flag_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* base_surface_ = nullptr;
  uint8_t agreement_flag_ = 0;
};

class Ifc_Boxed_Half_Space : public Ifc_Half_Space_Solid {
 public:
  Ifc_Boxed_Half_Space() = default;
  // Enclosure (2): Corner, XDim, YDim, ZDim.
  explicit Ifc_Boxed_Half_Space(const Step_Entity* record);

  // The enclosure as a closed box mesh, placed by the base plane's Position (reversed when
  // AgreementFlag is true). Nothing when the mesh has faces or there is no enclosure.
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* enclosure_ = nullptr;
  Vector3d corner_;
  Vector3d size_;
};

class Ifc_Polygonal_Bounded_Half_Space : public Ifc_Half_Space_Solid {
 public:
  Ifc_Polygonal_Bounded_Half_Space() = default;
  // Position (3D placement, 2), PolygonalBoundary (bounded curve, 3).
  explicit Ifc_Polygonal_Bounded_Half_Space(const Step_Entity* record);

  // A bounded half-space has no mesh of its own: its extent depends on what it cuts.
  void generate(const Mesh_Gate::Edit&) override {}
  // Replaces `out` by the half-space limited to a prism of the given depth over the boundary,
  // centred on the boundary's plane and cut by the base plane; empty without a boundary of at
  // least three points. The item's own mesh stays empty: results that share the half-space
  // each build the prism their host needs.
  void build_prism(double depth, OpenGL::Solid& out) const;
  // Computes the boundary's points, which build_prism reads.
  void prepare_shared_parts() override;
  // The depth a prism needs to reach every point of a box (min, max) from the boundary's plane.
  double depth_reaching(const Vector3d& min, const Vector3d& max) const;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  // The Position's matrix (the identity without one).
  OpenGL::Matrix position_matrix() const;

  Ifc_Node* position_ = nullptr;
  Ifc_Node* boundary_ = nullptr;
};
