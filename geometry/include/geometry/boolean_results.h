#pragma once
// Boolean results and clipping results: the first operand cut, united or intersected by the
// second. Nested differences are flattened into one list of operands taken away in turn.
#include <cstdint>
#include <vector>

#include "foundation/dptr_vct.h"
#include "mesh/mesh_results.h"
#include "ifc/ifc_geom_items.h"

class Ifc_Boolean_Result : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Boolean_Result() = default;
  // Operator (0), FirstOperand (1), SecondOperand (2, the first entry of the operand list);
  // item kind 295.
  explicit Ifc_Boolean_Result(const Step_Entity* record);

  // Builds the result into the mesh (nothing when it has faces). Problems are recorded in
  // geometry_issues: an operand that cannot be built, a cut that left the mesh open, operands
  // that refer back to this result.
  void generate(const Mesh_Gate::Edit& edit) override;

  // The Operator's enumeration literal (ifc_enum::UNION, INTERSECTION, DIFFERENCE; -1 unset).
  int32_t operator_literal() const { return operator_; }
  Ifc_Node* first_operand() const { return first_operand_; }
  // The second operands: one after reading, more once nested differences are flattened.
  const Dptr_vct<Ifc_Node*>& operands() const { return operands_; }
  std::vector<const Ifc_Geometric_Representation_Item*> operand_items() const override;
  // Flattens nested differences ahead of generate (as generate would; it then finds them
  // flattened), so that the geometry run knows every operand before the meshes are built.
  void prepare_shared_parts() override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // The first operand as a geometric item, built and copied into the mesh; null when there is
  // none (recorded).
  Ifc_Geometric_Representation_Item* copy_first_operand(const Mesh_Gate::Edit& edit);
  // The first operand's colour when the item has none of its own.
  void take_first_operand_colour();

  int32_t operator_ = -1;
  Ifc_Node* first_operand_ = nullptr;
  Dptr_vct<Ifc_Node*> operands_{1};

 private:
  void flatten_differences();
  void subtract_operands(const Mesh_Gate::Edit& edit);
};

class Ifc_Boolean_Clipping_Result : public Ifc_Boolean_Result {
 public:
  Ifc_Boolean_Clipping_Result() = default;
  explicit Ifc_Boolean_Clipping_Result(const Step_Entity* record) : Ifc_Boolean_Result(record) {}

  // The first operand minus the half-space of the second (the Operator is not consulted).
  void generate(const Mesh_Gate::Edit& edit) override;
  // A clipping result flattens nothing.
  void prepare_shared_parts() override {}
  Ifc_Geometric_Representation_Item* operand_oriented_in_place() const override;
};

// Takes one boolean operand away from a mesh: a plain or boxed half-space cuts the mesh by its
// plane; a polygonal bounded half-space subtracts its prism, made deep enough to reach the whole
// mesh; any other item subtracts its mesh (built here). Records an operand that cannot be built
// and a cut that leaves the mesh open in `issues` (geometry_issue_* bits).
void subtract_operand(const Mesh_Gate::Edit& edit, OpenGL::Solid& mesh,
                      Ifc_Geometric_Representation_Item& operand, uint8_t& issues);
