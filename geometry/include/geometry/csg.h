#pragma once
// Constructive solid geometry: the five primitives of IFC (block, rectangular pyramid, right
// circular cylinder and cone, sphere) at their Position, and the CSG solid that holds one
// primitive or boolean result as its tree root. Primitives come out closed and outward, round
// ones as the polyhedra inscribed in them with `circle_points` - 1 segments to a full circle;
// they are boolean operands like any other solid.
#include <cstdint>
#include <vector>

#include "geometry/solids.h"

// Dimensions beyond this many file units (a thousand kilometres in millimetres) are taken for a
// fault of the file rather than a building.
inline constexpr double csg_max_dimension = 1e9;

class Ifc_Csg_Primitive_3D : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Csg_Primitive_3D() = default;
  // Position (0), then the dimensions the subclasses name (1, 2, 3; unused ones 0).
  explicit Ifc_Csg_Primitive_3D(const Step_Entity* record);
  double dimension(int i) const { return dimensions_[i]; }
  Ifc_Axis2_Placement3D* position() const { return position_; }

  // The shape into the item's own mesh, once.
  void generate(const Mesh_Gate::Edit& edit) override;
  // The shape at Position into `mesh` (which should have no faces): oriented, vertices shared.
  // Nothing when the primitive is not usable. Reads only the primitive's own values and the
  // calling thread's segment settings, and writes only `mesh`.
  void build_into(OpenGL::Solid& mesh) const;
  // Position is an axis placement and every dimension the kind uses is finite, above 0 and at
  // most csg_max_dimension.
  bool usable() const;
  Undrawn_Geometry undrawn_geometry() const override {
    return usable() ? Undrawn_Geometry::none : Undrawn_Geometry::values_unusable;
  }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // How many dimensions (attributes 1, 2, ...) the kind uses.
  virtual int dimensions_used() const { return 0; }
  // The shape in the primitive's own coordinates; nothing here.
  virtual void build_local(OpenGL::Solid& mesh) const { (void)mesh; }

 private:
  Ifc_Axis2_Placement3D* position_ = nullptr;
  double dimensions_[3] = {0, 0, 0};
};

// XLength (1), YLength (2), ZLength (3) from the corner at Position.
class Ifc_Block : public Ifc_Csg_Primitive_3D {
 public:
  Ifc_Block() = default;
  explicit Ifc_Block(const Step_Entity* record) : Ifc_Csg_Primitive_3D(record) {}

 protected:
  int dimensions_used() const override { return 3; }
  void build_local(OpenGL::Solid& mesh) const override;
};

// XLength (1), YLength (2) of the base from the corner at Position; Height (3) of the apex
// above the base's centre.
class Ifc_Rectangular_Pyramid : public Ifc_Csg_Primitive_3D {
 public:
  Ifc_Rectangular_Pyramid() = default;
  explicit Ifc_Rectangular_Pyramid(const Step_Entity* record) : Ifc_Csg_Primitive_3D(record) {}

 protected:
  int dimensions_used() const override { return 3; }
  void build_local(OpenGL::Solid& mesh) const override;
};

// Height (1), BottomRadius (2): the base centred on Position, the apex on its z axis.
class Ifc_Right_Circular_Cone : public Ifc_Csg_Primitive_3D {
 public:
  Ifc_Right_Circular_Cone() = default;
  explicit Ifc_Right_Circular_Cone(const Step_Entity* record) : Ifc_Csg_Primitive_3D(record) {}

 protected:
  int dimensions_used() const override { return 2; }
  void build_local(OpenGL::Solid& mesh) const override;
};

// Height (1), Radius (2): the base centred on Position, the axis along its z axis.
class Ifc_Right_Circular_Cylinder : public Ifc_Csg_Primitive_3D {
 public:
  Ifc_Right_Circular_Cylinder() = default;
  explicit Ifc_Right_Circular_Cylinder(const Step_Entity* record) : Ifc_Csg_Primitive_3D(record) {}

 protected:
  int dimensions_used() const override { return 2; }
  void build_local(OpenGL::Solid& mesh) const override;
};

// Radius (1), centred on Position.
class Ifc_Sphere : public Ifc_Csg_Primitive_3D {
 public:
  Ifc_Sphere() = default;
  explicit Ifc_Sphere(const Step_Entity* record) : Ifc_Csg_Primitive_3D(record) {}

 protected:
  int dimensions_used() const override { return 1; }
  void build_local(OpenGL::Solid& mesh) const override;
};

class Ifc_Csg_Solid : public Ifc_Solid_Model {
 public:
  Ifc_Csg_Solid() = default;
  // TreeRootExpression (0): a primitive or a boolean result.
  explicit Ifc_Csg_Solid(const Step_Entity* record);
  // The tree root's shape into the mesh, once, with the root's colour when the solid has none.
  // A primitive root is built straight into this mesh; any other root builds its own mesh,
  // which is copied.
  void generate(const Mesh_Gate::Edit& edit) override;
  // The tree root: what it leaves out, the solid leaves out too.
  std::vector<const Ifc_Geometric_Representation_Item*> operand_items() const override;
  Ifc_Node* tree_root_expression() const { return tree_root_expression_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* tree_root_expression_ = nullptr;
};
