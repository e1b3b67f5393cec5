/*
 * Turns offset curves, composite curves and geometric sets from STEP records into points or drawn
 * elements. Constructors resolve the referenced objects through the entity factory, and a
 * reference of an unexpected class becomes null or is left out, so later steps work with what
 * remains. Point making pulls from the curves below: an offset curve shifts its basis points
 * sideways, and a composite curve chains its segments' points or samples a path built from kernel
 * segments. Geometric sets pass each request on to their elements, with a busy mark against sets
 * that contain themselves.
 */
#include "geometry/curves_composite.h"

#include <algorithm>

#include "common/busy_mark.h"
#include "geometry/curves_alignment.h"
#include "geometry/points.h"
#include "curve_offset.h"
#include "curve_reading.h"
#include "ifc/ifc_entity_factory.h"

namespace {

// Both constructors pass this, so a set built without a record has the same item kind as one read
// from a file.
constexpr int geometric_set_item_kind = 297;
// Squared distance below which consecutive points of a composite curve are one point.
constexpr double join_squared_distance = 1e-6;

// Appends without clearing out. The caller runs keep_points on the curve first, because this just
// reads the points already there.
void collect_points(const Ifc_Curve& curve, Dptr_vct<Vector3d>& out) {
  int n = curve.point_count();
  for (int i = 0; i < n; ++i) out.add(curve.point_at(i));
}

}  // namespace

// ---- offset curves

Ifc_Offset_Curve::Ifc_Offset_Curve(const Step_Entity* record)
    : Ifc_Curve(record),
      basis_(dynamic_cast<Ifc_Curve*>(ifc_attribute_object(record, 0))),
      distance_(ifc_read_real(record, 1)),
      self_intersect_(ifc_read_bool(record, 2)) {}

// The 2D and 3D classes share this method and differ in side_of, which turns a tangent into the
// offset direction. Without a basis curve nothing is added to out.
void Ifc_Offset_Curve::make_points(Dptr_vct<Vector3d>& out) {
  if (!basis_) return;
  basis_->keep_points();
  Dptr_vct<Vector3d> basis_points;
  collect_points(*basis_, basis_points);
  offset_polyline(
      basis_points, distance_, [this](const Vector3d& tangent) { return side_of(tangent); }, out);
}

void Ifc_Offset_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (basis_) basis_->move_to_model(target, source);
  Ifc_Curve::move_references(target, source);
}

// The tangent turned a quarter turn counterclockwise in the XY plane: (1, 0, 0) gives (0, 1, 0),
// the left side. Any z of the tangent is ignored.
Vector3d Ifc_Offset_Curve_2D::side_of(const Vector3d& tangent) const {
  Vector3d side{-tangent.y, tangent.x, 0.0};
  side.normalize();
  return side;
}

Ifc_Offset_Curve_3D::Ifc_Offset_Curve_3D(const Step_Entity* record)
    : Ifc_Offset_Curve(record),
      ref_direction_(dynamic_cast<Ifc_Direction*>(ifc_attribute_object(record, 3))) {}

Vector3d Ifc_Offset_Curve_3D::side_of(const Vector3d& tangent) const {
  if (!ref_direction_) return {};
  // The operand order decides the side: swapping the two would negate the vector.
  Vector3d side = tangent.cross(ref_direction_->ratios());
  side.normalize();
  return side;
}

// The base method already moves the basis curve, so just the direction is left to move here.
void Ifc_Offset_Curve_3D::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  Ifc_Offset_Curve::move_references(target, source);
  if (ref_direction_) ref_direction_->move_to_model(target, source);
}

// ---- composite curves

Ifc_Composite_Curve_Segment::Ifc_Composite_Curve_Segment(const Step_Entity* record)
    : Ifc_Representation_Item(record),
      transition_(ifc_read_enum(record, 0)),
      same_sense_(curve_read_sense(record, 1)),
      parent_curve_(dynamic_cast<Ifc_Curve*>(ifc_attribute_object(record, 2))) {}

void Ifc_Composite_Curve_Segment::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (parent_curve_) parent_curve_->move_to_model(target, source);
  Ifc_Representation_Item::move_references(target, source);
}

Ifc_Composite_Curve::Ifc_Composite_Curve(const Step_Entity* record)
    : Ifc_Bounded_Curve(record), self_intersect_(ifc_read_bool(record, 1)) {
  uint32_t n = step_param_list_size(record, 0);
  for (uint32_t j = 0; j < n; ++j) {
    // Entries go into two lists by class, and anything else is skipped. Each list keeps the file's
    // order, but the order between the lists is lost: A1, K1, A2 becomes {A1, A2} and {K1}. That
    // is why a curve with both kinds is flagged as mixed and gets no points.
    Ifc_Node* entry = ifc_get_or_create(step_param_list_entity(record, 0, int(j)));
    if (auto* segment = dynamic_cast<Ifc_Composite_Curve_Segment*>(entry))
      segments_.add(segment);
    else if (auto* piece = dynamic_cast<Ifc_Curve_Segment*>(entry))
      curve_segments_.add(piece);
  }
  mixed_segments_ = segments_.count() != 0 && curve_segments_.count() != 0;
}

std::unique_ptr<const alignment::Alignment_Curve> Ifc_Composite_Curve::make_path() {
  if (curve_segments_.count() == 0 || mixed_segments_) return Ifc_Bounded_Curve::make_path();
  std::vector<alignment::Curve_Segment> pieces;
  // Fills pieces and records in the same step whether any segment was unusable. The flag is set
  // before the empty check, so undrawn_geometry can report the problem even when no path results;
  // until this line has run, it has nothing new to report.
  unusable_segments_ = !keep_kernel_segments(curve_segments_, pieces);
  if (pieces.empty()) return nullptr;
  return std::make_unique<alignment::Composite_Curve>(std::move(pieces));
}

Undrawn_Geometry Ifc_Composite_Curve::undrawn_geometry() const {
  return unusable_segments_ ? Undrawn_Geometry::values_unusable : Undrawn_Geometry::none;
}

void Ifc_Composite_Curve::make_points(Dptr_vct<Vector3d>& out) {
  if (mixed_segments_) return;  // no points: the curve is not drawn
  if (curve_segments_.count() != 0) {
    sample_kept_path(keep_path(), out);
    return;
  }
  // Parent points are gathered first and joined afterwards, so the joining test works the same
  // within a segment and across a seam. A segment without a parent curve is skipped, which makes
  // its neighbours' points consecutive.
  Dptr_vct<Vector3d> collected;
  for (Ifc_Composite_Curve_Segment* segment : segments_) {
    Ifc_Curve* parent = segment->parent_curve();
    if (!parent) continue;
    parent->keep_points();
    // A segment against its parent's sense is read backwards: with n = 4 the indices run 3, 2, 1,
    // 0.
    int n = parent->point_count();
    for (int i = 0; i < n; ++i)
      collected.add(parent->point_at(segment->same_sense() ? i : n - 1 - i));
  }
  for (const Vector3d& p : collected) {
    // The comparison is with the last point kept, not the last one seen, so tiny steps add up.
    // With points at 0, 0.0004, 0.0008 and 0.0012 along a line, the middle two are dropped
    // (squared distances 1.6e-7 and 6.4e-7) and the last is kept (1.44e-6).
    if (out.count() != 0 && (p - out[out.count() - 1]).squared_length() < join_squared_distance)
      continue;
    out.add(p);
  }
  uint32_t m = out.count();
  // A nearly closed curve gets an end exactly equal to its start, so exact comparison sees it as
  // closed.
  if (m != 0 && (out[m - 1] - out[0]).squared_length() < join_squared_distance) out[m - 1] = out[0];
}

// The const counterpart of make_points: it asks the parents for fresh samples instead of using
// their kept points. Curves with kernel segments are refused here. On false after a failed parent,
// out is empty, not partly filled.
bool Ifc_Composite_Curve::sample(std::vector<Vector3d>& out) const {
  out.clear();
  if (curve_segments_.count() != 0) return false;
  // A file whose segments lead back to this curve finds it busy: the sample fails.
  const Busy_Mark mark(this);
  if (!mark.entered()) return false;
  std::vector<Vector3d> piece;
  bool ok = true;
  for (const Ifc_Composite_Curve_Segment* segment : segments_) {
    const Ifc_Curve* parent = segment->parent_curve();
    if (!parent) continue;
    if (!parent->sample(piece)) {
      ok = false;
      break;
    }
    if (!segment->same_sense()) std::reverse(piece.begin(), piece.end());
    for (const Vector3d& p : piece)
      if (out.empty() || (p - out.back()).squared_length() >= join_squared_distance)
        out.push_back(p);
  }
  // One failed parent discards the points of the earlier segments too, so a caller cannot take a
  // fragment for the whole curve.
  if (!ok) out.clear();
  if (out.size() > 1 && (out.back() - out.front()).squared_length() < join_squared_distance)
    out.back() = out.front();
  return out.size() >= 2;
}

void Ifc_Composite_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Composite_Curve_Segment* segment : segments_) segment->move_to_model(target, source);
  for (Ifc_Curve_Segment* segment : curve_segments_) segment->move_to_model(target, source);
  Ifc_Bounded_Curve::move_references(target, source);
}

// ---- geometric sets

Ifc_Geometric_Set::Ifc_Geometric_Set() { set_item_kind(geometric_set_item_kind); }

Ifc_Geometric_Set::Ifc_Geometric_Set(const Step_Entity* record)
    : Ifc_Geometric_Representation_Item(record) {
  set_item_kind(geometric_set_item_kind);
  uint32_t n = step_param_list_size(record, 0);
  elements_.reserve(n);
  for (uint32_t j = 0; j < n; ++j) {
    Ifc_Node* element = ifc_get_or_create(step_param_list_entity(record, 0, int(j)));
    // Null entries and entries that are not geometric items are dropped here, which is why the
    // loops over elements_ need no null check.
    if (Ifc_Geometric_Representation_Item* item = element ? element->as_geometric_item() : nullptr)
      elements_.add(item);
  }
}

void Ifc_Geometric_Set::generate(const Mesh_Gate::Edit& edit) {
  Busy_Mark mark(this);
  // A set reached again through its own elements stops here, which ends the recursion; the outer
  // call goes on with its remaining elements.
  if (!mark.entered()) return;
  for (Ifc_Geometric_Representation_Item* element : elements_) element->generate(edit);
}

void Ifc_Geometric_Set::prepare_shared_parts() {
  Busy_Mark mark(this);
  if (!mark.entered()) return;
  for (Ifc_Geometric_Representation_Item* element : elements_) element->prepare_shared_parts();
}

bool Ifc_Geometric_Set::is_drawable() const {
  Busy_Mark mark(this);
  // The inner visit of a set that contains itself answers false, so the result rests on the other
  // elements.
  if (!mark.entered()) return false;
  for (Ifc_Geometric_Representation_Item* element : elements_)
    if (element->is_drawable()) return true;
  return false;
}

void Ifc_Geometric_Set::draw_lines(Line_Sink& sink) const {
  Busy_Mark mark(this);
  if (!mark.entered()) return;
  for (Ifc_Geometric_Representation_Item* element : elements_) element->draw_lines(sink);
}

void Ifc_Geometric_Set::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Geometric_Representation_Item* element : elements_)
    element->move_to_model(target, source);
  Ifc_Geometric_Representation_Item::move_references(target, source);
}
