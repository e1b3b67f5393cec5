#pragma once
// The IFC4 indexed poly curve: a polyline through points of a coordinate list.
#include <vector>

#include "geometry/curves.h"
#include "geometry/tessellated.h"

// A polyline through the listed points of a point list; arc segments become two straight
// pieces through their three points.
class Ifc_Indexed_Poly_Curve : public Ifc_Bounded_Curve {
 public:
  struct Segment {
    std::vector<int32_t> indexes;
    bool is_line = true;
  };
  Ifc_Indexed_Poly_Curve() = default;
  // Points (0), Segments (1), SelfIntersect (2).
  explicit Ifc_Indexed_Poly_Curve(const Step_Entity* record);
  // Its points: with segments those they list (kept as `sample` gives them); without, every point
  // of the list, fixed when the record is read.
  bool sample(std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  void collect_points(std::vector<Vector3d>& out) const;

  Ifc_Cartesian_Point_List* points_ = nullptr;
  std::vector<Segment> segments_;
  bool self_intersect_ = false;
};
