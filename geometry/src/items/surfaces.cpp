/*
 * Builds surface objects from the attributes of STEP records and passes a move between models on
 * to the objects they refer to. A derived constructor reads only its own attributes, after its
 * base has read the shared ones, and a move handles the class's own references before it calls the
 * base. Most surfaces just store what they read. The B-spline ones also load a control net, build
 * one basis per direction and set a usable flag, which the rational form has to work out again
 * after adding its weights.
 */
#include "geometry/surfaces.h"

#include "geometry/curves_bspline.h"
#include "geometry/points.h"
#include "ifc/step_access.h"

// An attribute 0 of another type becomes null in the cast, so position_ has to be tested before
// use, as move_references does.
Ifc_Elementary_Surface::Ifc_Elementary_Surface(const Step_Entity* record)
    : Ifc_Surface(record),
      position_(dynamic_cast<Ifc_Axis2_Placement3D*>(ifc_attribute_object(record, 0))) {}

void Ifc_Elementary_Surface::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_) position_->move_to_model(target, source);
  Ifc_Surface::move_references(target, source);
}

Ifc_Curve_Bounded_Plane::Ifc_Curve_Bounded_Plane(const Step_Entity* record)
    : Ifc_Bounded_Surface(record),
      basis_surface_(ifc_attribute_object(record, 0)),
      outer_boundary_(ifc_attribute_object(record, 1)) {
  ifc_read_object_list(record, 2, inner_boundaries_, false, true);
}

void Ifc_Curve_Bounded_Plane::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (basis_surface_) basis_surface_->move_to_model(target, source);
  if (outer_boundary_) outer_boundary_->move_to_model(target, source);
  ifc_move_all_to_model(inner_boundaries_, target, source);
  Ifc_Bounded_Surface::move_references(target, source);
}

Ifc_Swept_Surface::Ifc_Swept_Surface(const Step_Entity* record)
    : Ifc_Surface(record),
      swept_curve_(ifc_attribute_object(record, 0)),
      position_(dynamic_cast<Ifc_Axis2_Placement3D*>(ifc_attribute_object(record, 1))) {}

void Ifc_Swept_Surface::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (swept_curve_) swept_curve_->move_to_model(target, source);
  if (position_) position_->move_to_model(target, source);
  Ifc_Surface::move_references(target, source);
}

// The swept base takes attributes 0 and 1, so the indices here start at 2.
Ifc_Surface_Of_Linear_Extrusion::Ifc_Surface_Of_Linear_Extrusion(const Step_Entity* record)
    : Ifc_Swept_Surface(record),
      extruded_direction_(dynamic_cast<Ifc_Direction*>(ifc_attribute_object(record, 2))),
      depth_(ifc_read_real(record, 3)) {}

void Ifc_Surface_Of_Linear_Extrusion::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (extruded_direction_) extruded_direction_->move_to_model(target, source);
  Ifc_Swept_Surface::move_references(target, source);
}

Ifc_Surface_Of_Revolution::Ifc_Surface_Of_Revolution(const Step_Entity* record)
    : Ifc_Swept_Surface(record),
      axis_position_(dynamic_cast<Ifc_Axis1_Placement*>(ifc_attribute_object(record, 2))) {}

void Ifc_Surface_Of_Revolution::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis_position_) axis_position_->move_to_model(target, source);
  Ifc_Swept_Surface::move_references(target, source);
}

// ---- Curved surfaces

Ifc_Cylindrical_Surface::Ifc_Cylindrical_Surface(const Step_Entity* record)
    : Ifc_Elementary_Surface(record), radius_(ifc_read_real(record, 1)) {}

Ifc_Spherical_Surface::Ifc_Spherical_Surface(const Step_Entity* record)
    : Ifc_Elementary_Surface(record), radius_(ifc_read_real(record, 1)) {}

Ifc_Toroidal_Surface::Ifc_Toroidal_Surface(const Step_Entity* record)
    : Ifc_Elementary_Surface(record),
      major_radius_(ifc_read_real(record, 1)),
      minor_radius_(ifc_read_real(record, 2)) {}

namespace {

// Rows of list-of-list attribute i; `per_row` elements read by `read` into `out` in row order.
// False when the rows are ragged or the net is beyond the size limit.
template <class Read>
bool read_net(const Step_Entity* record, uint32_t i, int& rows, int& columns, Read read) {
  // Two passes: the whole shape is checked before the first call of read, so a ragged or oversized
  // net leaves the caller's containers untouched.
  rows = int(step_param_list_size(record, int(i)));
  columns = 0;
  for (int r = 0; r < rows; ++r) {
    const Step_Param* row = step_param_list_item(record, int(i), r);
    const int n = row ? int(step_value_list_size(*row)) : 0;
    if (r == 0) columns = n;
    if (n != columns || n == 0) return false;
    // Multiplied in 64 bits, since two large int counts could overflow before the limit is
    // compared.
    if (int64_t(rows) * columns > max_bspline_surface_points) return false;
  }
  // The first pass refused missing and empty rows, so row can be dereferenced here. A failing read
  // stops the pass, and elements already taken stay with the caller.
  for (int r = 0; r < rows; ++r) {
    const Step_Param* row = step_param_list_item(record, int(i), r);
    for (int c = 0; c < columns; ++c)
      if (!read(step_value_list_item(*row, c))) return false;
  }
  return rows > 0;
}

}  // namespace

Ifc_BSpline_Surface_With_Knots::Ifc_BSpline_Surface_With_Knots(const Step_Entity* record)
    : Ifc_Bounded_Surface(record) {
  int rows = 0, columns = 0;
  const bool net_ok = read_net(record, 2, rows, columns, [&](const Step_Param* p) {
    auto* point =
        p ? dynamic_cast<Ifc_Cartesian_Point*>(ifc_get_or_create(step_value_entity(*p))) : nullptr;
    if (!point) return false;
    // The objects are kept so that move_references can move them; the checks and bases work on
    // data_.
    control_points_.add(point);
    data_.points.push_back(point->coordinates());
    return true;
  });
  // The order matters: rows and columns count only once the net is accepted. A net of 3 rows of 4
  // points gives u a count of 3 and v a count of 4.
  basis_ok_ =
      net_ok &&
      make_bspline_basis(int(step_param_int(record, 0)), rows, bspline_read_ints(record, 7),
                         bspline_read_reals(record, 9), data_.u) &&
      make_bspline_basis(int(step_param_int(record, 1)), columns, bspline_read_ints(record, 8),
                         bspline_read_reals(record, 10), data_.v);
  check();
}

// Has to run again after any change to data_ or basis_ok_, or usable_ keeps the earlier answer.
void Ifc_BSpline_Surface_With_Knots::check() {
  usable_ = basis_ok_ && bspline_surface_valid(data_);
}

void Ifc_BSpline_Surface_With_Knots::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Cartesian_Point* p : control_points_) p->move_to_model(target, source);
  Ifc_Bounded_Surface::move_references(target, source);
}

Ifc_Rational_BSpline_Surface_With_Knots::Ifc_Rational_BSpline_Surface_With_Knots(
    const Step_Entity* record)
    : Ifc_BSpline_Surface_With_Knots(record) {
  int rows = 0, columns = 0;
  const bool ok = read_net(record, 12, rows, columns, [&](const Step_Param* p) {
    // A missing weight is stored as 0 but also ends the read with false, so the surface becomes
    // unusable.
    data_.weights.push_back(p ? step_value_real(*p) : 0.0);
    return p != nullptr;
  });
  // The shape is compared, not just the total: 4 rows of 3 weights do not fit 3 rows of 4 points,
  // though both hold 12.
  basis_ok_ = basis_ok_ && ok && rows == data_.u.count && columns == data_.v.count;
  check();
}
