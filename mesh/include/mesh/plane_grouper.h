#pragma once
// Groups planes whose normal components and distances all differ by at most 0.001 (the
// equality of ComparePlanesStandard). A plane joins the group of the first-added representative
// within that tolerance; found through a hash grid of 0.001 cells and their neighbours, which is
// correct where a std::map keyed by the tolerance comparator is undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "math/plane.h"

namespace OpenGL {

class Plane_Grouper {
 public:
  // Index of the group the plane belongs to; a new group (index = group_count() - 1) when no
  // representative is within the tolerance.
  size_t group_of(const Plane& plane);
  size_t group_count() const { return representatives_.size(); }
  const Plane& representative(size_t group) const { return representatives_[group]; }
  void clear();

 private:
  struct Cell {
    int64_t k[4];
    bool operator==(const Cell&) const = default;
  };
  struct Cell_Hash {
    size_t operator()(const Cell& c) const;
  };
  std::vector<Plane> representatives_;
  std::unordered_map<Cell, std::vector<uint32_t>, Cell_Hash> cells_;
};

}  // namespace OpenGL
