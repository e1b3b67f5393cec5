// The IFC4 indexed poly curve.
#include <algorithm>

#include "../attribute_reads.h"
#include "geometry/indexed_poly_curve.h"

Ifc_Indexed_Poly_Curve::Ifc_Indexed_Poly_Curve(const Step_Entity* record)
    : Ifc_Bounded_Curve(record),
      points_(geometry_read_object<Ifc_Cartesian_Point_List>(record, 0)),
      self_intersect_(step_param_bool(record, 2) == 1) {
  const uint32_t n = step_param_list_size(record, 1);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Param* element = step_param_list_item(record, 1, int(j));
    if (!element) continue;
    Segment s;
    s.indexes = tessellated_read_index_list(element);
    s.is_line = element->kind() != step_kind_arc_index;
    segments_.push_back(std::move(s));
  }
  // Without segments the points are the list's, fixed when the record is read.
  if (segments_.empty()) {
    Dptr_vct<Vector3d> listed;
    std::vector<Vector3d> line;
    collect_points(line);
    listed.reserve(uint32_t(line.size()));
    for (const Vector3d& p : line) listed.add(p);
    keep_fixed_points(std::move(listed));
  }
}

bool Ifc_Indexed_Poly_Curve::sample(std::vector<Vector3d>& out) const {
  collect_points(out);
  return out.size() >= 2;
}

void Ifc_Indexed_Poly_Curve::collect_points(std::vector<Vector3d>& line) const {
  line.clear();
  if (!points_) return;
  if (segments_.empty()) {
    for (uint32_t i = 0; i < points_->point_count(); ++i) line.push_back(*points_->point(i));
    return;
  }
  const std::vector<int32_t> no_pn_index;
  const Face_Set_Indexer ix(points_, no_pn_index);
  // Consecutive segments share their end and start index: each adds all but its last point,
  // the last segment adds its last point too.
  for (size_t s = 0; s < segments_.size(); ++s) {
    const std::vector<int32_t>& idx = segments_[s].indexes;
    const size_t end =
        s + 1 == segments_.size() ? idx.size() : idx.size() - std::min<size_t>(1, idx.size());
    for (size_t k = 0; k < end; ++k)
      if (const Vector3d* p = ix.vertex(idx[k])) line.push_back(*p);
  }
}

void Ifc_Indexed_Poly_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (points_) points_->move_to_model(target, source);
}
