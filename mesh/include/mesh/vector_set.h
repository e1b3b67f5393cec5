#pragma once
// Set of points in which points closer than 1e-6 in every coordinate count as one (the first
// inserted stays). Kept as a hash grid of 1e-6 cells searched with their neighbours, because a
// tolerance comparator is not a strict weak ordering and cannot key a std::set.
// Iteration is in insertion order.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "math/vector3.h"

namespace OpenGL {

class VectorSet {
 public:
  static constexpr double tolerance = 1e-6;

  // Adds p unless a point within the tolerance is already held; true when added.
  bool insert(const Vector3d& p);
  bool contains(const Vector3d& p) const;
  size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  void clear();

  const std::vector<Vector3d>& points() const { return points_; }
  std::vector<Vector3d>::const_iterator begin() const { return points_.begin(); }
  std::vector<Vector3d>::const_iterator end() const { return points_.end(); }

 private:
  struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell&) const = default;
  };
  struct Cell_Hash {
    size_t operator()(const Cell& c) const;
  };
  static Cell cell_of(const Vector3d& p);
  const Vector3d* find_near(const Vector3d& p, const Cell& cell) const;

  std::vector<Vector3d> points_;
  std::unordered_map<Cell, std::vector<uint32_t>, Cell_Hash> cells_;
};

}  // namespace OpenGL
