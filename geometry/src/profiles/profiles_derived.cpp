// Derived profiles: a parent profile moved by a 2D transformation operator.
#include "common/busy_mark.h"
#include "geometry/mapped_items.h"
#include "geometry/profiles_arbitrary.h"
#include "ifc/ifc_entity_factory.h"

Ifc_Derived_Profile_Def::Ifc_Derived_Profile_Def(const Step_Entity* record)
    : Ifc_Profile_Def(record),
      parent_(dynamic_cast<Ifc_Profile_Def*>(ifc_attribute_object(record, 2))),
      operator_(
          dynamic_cast<Ifc_Cartesian_Transformation_Operator*>(ifc_attribute_object(record, 3))),
      label_(ifc_read_text(record, 4)) {}

void Ifc_Derived_Profile_Def::build_outline() {
  Busy_Mark mark(this);
  if (!mark.entered() || !parent_) return;
  parent_->build_outline();
  if (!matrix_) {
    matrix_.emplace();
    if (operator_) operator_->apply_matrix(*matrix_);
  }
}

Vector3d Ifc_Derived_Profile_Def::transformed(const Vector3d& p) const {
  return matrix_ ? matrix_->transform_point(p) : p;
}

// Each point operation asks the parent under the busy mark, so a parent chain that comes back
// to this profile answers an empty loop instead of recursing.
int Ifc_Derived_Profile_Def::outer_count() {
  Busy_Mark mark(this);
  return mark.entered() && parent_ ? parent_->outer_count() : 0;
}

Vector3d Ifc_Derived_Profile_Def::outer_point(int i) {
  Busy_Mark mark(this);
  return mark.entered() && parent_ ? transformed(parent_->outer_point(i)) : Vector3d{};
}

// The parent's holes are the derived profile's holes, moved like its outer loop.
int Ifc_Derived_Profile_Def::inner_loop_count() {
  Busy_Mark mark(this);
  return mark.entered() && parent_ ? parent_->inner_loop_count() : 0;
}

int Ifc_Derived_Profile_Def::inner_count(int loop) {
  Busy_Mark mark(this);
  return mark.entered() && parent_ ? parent_->inner_count(loop) : 0;
}

Vector3d Ifc_Derived_Profile_Def::inner_point(int loop, int j) {
  Busy_Mark mark(this);
  return mark.entered() && parent_ ? transformed(parent_->inner_point(loop, j)) : Vector3d{};
}

void Ifc_Derived_Profile_Def::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (parent_) parent_->move_to_model(target, source);
  if (operator_) operator_->move_to_model(target, source);
  Ifc_Profile_Def::move_references(target, source);
}
