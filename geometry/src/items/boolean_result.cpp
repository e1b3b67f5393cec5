// Boolean results and clipping results.
#include <memory>
#include <vector>

#include "ifc/geometry_run_context.h"
#include "common/busy_mark.h"
#include "geometry/boolean_results.h"
#include "geometry/solids.h"
#include "geometry/half_spaces.h"
#include "ifc/geometry_issues.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "items/boolean_operand.h"

namespace {

// A fresh frozen copy of the mesh for the inside tests of the cuts that follow.
void refresh_reference(OpenGL::Solid& mesh) {
  // The copy is complete before it replaces the previous reference, which is released by the
  // assignment.
  auto copy = std::make_unique<OpenGL::Solid>();
  copy->copy_faces(mesh);
  mesh.reference = std::move(copy);
}

}  // namespace

Ifc_Boolean_Result::Ifc_Boolean_Result(const Step_Entity* record)
    : Ifc_Geometric_Representation_Item(record) {
  operator_ = ifc_read_enum(record, 0);
  first_operand_ = ifc_attribute_object(record, 1);
  // The list starts with the second operand alone; flatten_differences appends to it.
  operands_.add(ifc_attribute_object(record, 2));
  set_item_kind(geometry_solid_item_kind);
}

void Ifc_Boolean_Result::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (first_operand_) first_operand_->move_to_model(target, source);
  ifc_move_all_to_model(operands_, target, source);
  Ifc_Geometric_Representation_Item::move_references(target, source);
}

std::vector<const Ifc_Geometric_Representation_Item*> Ifc_Boolean_Result::operand_items() const {
  std::vector<const Ifc_Geometric_Representation_Item*> out;
  if (first_operand_)
    if (const Ifc_Geometric_Representation_Item* g = first_operand_->as_geometric_item())
      out.push_back(g);
  for (Ifc_Node* operand : operands_)
    if (operand)
      if (const Ifc_Geometric_Representation_Item* g = operand->as_geometric_item())
        out.push_back(g);
  return out;
}

void Ifc_Boolean_Result::prepare_shared_parts() {
  // A mesh with faces means generate has already flattened this item.
  if (mesh().face_count != 0) return;
  Busy_Mark mark(this);
  if (mark.entered()) flatten_differences();
}

void Ifc_Boolean_Result::flatten_differences() {
  // DIFFERENCE(DIFFERENCE(A, B), C) becomes A minus [C, B]. A nested result flattened before
  // brings its whole list, so nothing it took over is lost.
  std::vector<const Ifc_Node*> seen{this};
  // Walks down the chain of first operands. When it ends normally, the first operand is no longer
  // a nested difference, so a later call finds nothing to append and both prepare_shared_parts and
  // generate may call this.
  while (first_operand_ && first_operand_->type_id() == ifc_type::IfcBooleanResult) {
    auto* nested = dynamic_cast<Ifc_Boolean_Result*>(first_operand_);
    if (!nested || nested->operator_ != ifc_enum::DIFFERENCE) break;
    // The list of visited items starts with this one, so a chain that leads back to itself ends
    // here instead of looping forever. Dropping the first operand makes generate stop as well.
    for (const Ifc_Node* s : seen) {
      if (s == nested) {
        geometry_issues |= geometry_issue_operand_cycle;
        first_operand_ = nullptr;
        return;
      }
    }
    seen.push_back(nested);
    // The check above has ruled out that nested is this item, so the list being read is not the
    // one that grows. The nested item keeps its own list unchanged.
    for (uint32_t i = 0; i < nested->operands_.count(); ++i) operands_.add(nested->operands_[i]);
    first_operand_ = nested->first_operand_;
  }
}

Ifc_Geometric_Representation_Item* Ifc_Boolean_Result::copy_first_operand(
    const Mesh_Gate::Edit& edit) {
  Ifc_Geometric_Representation_Item* first =
      first_operand_ ? first_operand_->as_geometric_item() : nullptr;
  if (!first) {
    geometry_issues |= geometry_issue_operand_missing;
    return nullptr;
  }
  // The operand must be built before its mesh and issue bits are read, since building is what
  // fills them. The faces are then copied, so later cuts change this item's mesh and not the
  // operand's, which other items may use.
  first->generate_once(edit);
  if (first->mesh().face_count == 0) geometry_issues |= geometry_issue_operand_missing;
  geometry_issues |= first->geometry_issues;
  mesh(edit).copy_faces(first->mesh());
  return first;
}

// A colour of the item's own wins. After flattening, the first operand is the innermost one, so
// for A minus [C, B] the colour comes from A.
void Ifc_Boolean_Result::take_first_operand_colour() {
  if (has_colour) return;
  Ifc_Geometric_Representation_Item* first =
      first_operand_ ? first_operand_->as_geometric_item() : nullptr;
  if (!first) return;
  has_colour = first->has_colour;
  if (has_colour) style_colour = first->style_colour;
}

void Ifc_Boolean_Result::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count != 0) return;
  Busy_Mark mark(this);
  // Reaching this item again while it is being built means that it is, directly or through others,
  // its own operand.
  if (!mark.entered()) {
    geometry_issues |= geometry_issue_operand_cycle;
    return;
  }
  flatten_differences();
  // Checked after flattening, because a cycle found there clears the first operand.
  if (!first_operand_ || operands_.count() == 0 || !operands_[0]) {
    geometry_issues |= geometry_issue_operand_missing;
    take_first_operand_colour();
    return;
  }
  copy_first_operand(edit);
  if (operator_ == ifc_enum::DIFFERENCE) {
    subtract_operands(edit);
  } else if (operator_ == ifc_enum::UNION || operator_ == ifc_enum::INTERSECTION) {
    // Only the first entry takes part: nested unions and intersections are not flattened.
    Ifc_Geometric_Representation_Item* second = operands_[0]->as_geometric_item();
    if (second) second->generate_once(edit);
    if (!second || second->mesh().face_count == 0) {
      geometry_issues |= geometry_issue_operand_missing;
      // An intersection with nothing is empty, so the copy of the first operand is removed. A
      // union keeps that copy as its result.
      if (operator_ == ifc_enum::INTERSECTION) mesh(edit).clear();
    } else {
      const double epsilon = current_geometry_run().epsilon;
      record_cut(operator_ == ifc_enum::UNION ? mesh(edit).unite(second->mesh(), epsilon)
                                              : mesh(edit).intersect(second->mesh(), epsilon),
                 geometry_issues);
    }
  }
  // Done last because a first operand may itself receive its colour only while it is generated.
  take_first_operand_colour();
}

void Ifc_Boolean_Result::subtract_operands(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  const uint32_t k = operands_.count();
  std::vector<OpenGL::BoundingBox> boxes(k);
  // With a single operand no earlier cut can have changed the mesh, so no copy is taken up front.
  if (k > 1) refresh_reference(m);
  // This does not wrap below zero, as generate has already turned away an empty list.
  uint32_t last = k - 1;  // the entry after which the reference copy was last taken
  // Runs from the end to the front, because flattening puts the innermost operands last: for [C,
  // B], B is taken from A first and C second, as the nested differences say. The test comes before
  // the decrement, so the unsigned index stops cleanly after entry 0.
  for (uint32_t i = k; i-- > 0;) {
    Ifc_Geometric_Representation_Item* operand =
        operands_[i] ? operands_[i]->as_geometric_item() : nullptr;
    if (!operand) {
      geometry_issues |= geometry_issue_operand_missing;
      continue;
    }
    // A plane cut can change the mesh anywhere, so the copy is renewed straight after it instead
    // of comparing boxes. The entry's box stays empty.
    if (cuts_by_plane(*operand)) {
      subtract_operand(edit, m, *operand, geometry_issues);
      refresh_reference(m);
      last = i;
      continue;
    }
    OpenGL::Solid prism;
    const OpenGL::Solid* taken = operand_mesh_for(edit, m, *operand, prism, geometry_issues);
    if (!taken) continue;
    // Read only now, because operand_mesh_for may have built the operand just before.
    geometry_issues |= operand->geometry_issues;
    boxes[i] = taken->current_box();
    // Inside tests may use the frozen copy only while earlier cuts cannot have changed the
    // region this operand reaches.
    const OpenGL::BoundingBox reach = OpenGL::grown_relative(boxes[i], 0.05);
    // Only cuts made since the copy was taken matter. With three mesh operands, entry 2 is cut
    // with the first copy. If entry 1 overlaps box 2, the copy is renewed before entry 1 is cut
    // and last becomes 1. Entry 0 is then compared with box 1 alone, since the copy already
    // contains cut 2.
    for (uint32_t j = last; j > i; --j) {
      Ifc_Geometric_Representation_Item* earlier =
          operands_[j] ? operands_[j]->as_geometric_item() : nullptr;
      if (!earlier || cuts_by_plane(*earlier) || boxes[j].is_empty()) continue;
      if (!OpenGL::overlaps_strictly(boxes[j], reach)) continue;
      refresh_reference(m);
      last = i;
      break;
    }
    record_cut(
        m.subtract(*taken, current_geometry_run().edge_buffer, current_geometry_run().epsilon),
        geometry_issues);
  }
  // The copy served the cuts only; a result keeps no frozen copy.
  m.reference.reset();
}

// Names the item whose own mesh generate reorients, which a caller cannot tell from the operands
// being otherwise only read.
Ifc_Geometric_Representation_Item* Ifc_Boolean_Clipping_Result::operand_oriented_in_place() const {
  return first_operand_ ? first_operand_->as_geometric_item() : nullptr;
}

void Ifc_Boolean_Clipping_Result::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count != 0) return;
  Busy_Mark mark(this);
  if (!mark.entered()) {
    geometry_issues |= geometry_issue_operand_cycle;
    return;
  }
  Ifc_Geometric_Representation_Item* first =
      first_operand_ ? first_operand_->as_geometric_item() : nullptr;
  auto* half_space = operands_.count() && operands_[0]
                         ? dynamic_cast<Ifc_Half_Space_Solid*>(operands_[0])
                         : nullptr;
  // A second operand that is not a half-space is reported as missing, and no mesh is made.
  if (!first || !half_space) {
    geometry_issues |= geometry_issue_operand_missing;
    return;
  }
  first->generate_once(edit);
  // This changes the first operand's own mesh, not a copy. It has to come before copy_faces so
  // that the cut works on oriented faces.
  first->mesh(edit).fix_orientation(current_geometry_run().epsilon);
  geometry_issues |= first->geometry_issues;
  if (first->mesh().face_count == 0) geometry_issues |= geometry_issue_operand_missing;
  OpenGL::Solid& m = mesh(edit);
  m.copy_faces(first->mesh());
  if (dynamic_cast<Ifc_Polygonal_Bounded_Half_Space*>(half_space)) {
    OpenGL::Solid scratch;
    if (const OpenGL::Solid* prism =
            operand_mesh_for(edit, m, *half_space, scratch, geometry_issues))
      record_cut(
          m.subtract(*prism, current_geometry_run().edge_buffer, current_geometry_run().epsilon),
          geometry_issues);
  } else {
    OpenGL::Plane plane;
    // Without a plane the mesh stays an uncut copy of the first operand.
    if (!half_space->kept_side_plane(plane)) {
      geometry_issues |= geometry_issue_operand_missing;
      return;
    }
    record_cut(m.cut_by_plane(plane, current_geometry_run().epsilon), geometry_issues);
  }
  take_first_operand_colour();
}
