#include "mesh/vector_set.h"

#include <cmath>

namespace OpenGL {

namespace {
// A little wider than the tolerance, so that points within it are never two cells apart after
// the rounding of the division.
constexpr double cell_size = VectorSet::tolerance * 1.01;

// Cell index of one coordinate; far-out and non-finite values share the outermost cells.
int64_t cell_index(double v, double size) {
  double q = std::floor(v / size);
  constexpr double limit = 4.0e18;
  if (!(q > -limit)) return int64_t(-limit);
  if (q > limit) return int64_t(limit);
  return int64_t(q);
}

size_t mix(size_t h, int64_t v) {
  return h ^ (std::hash<int64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

bool near(const Vector3d& a, const Vector3d& b) {
  return std::fabs(a.x - b.x) < VectorSet::tolerance &&
         std::fabs(a.y - b.y) < VectorSet::tolerance && std::fabs(a.z - b.z) < VectorSet::tolerance;
}
}  // namespace

size_t VectorSet::Cell_Hash::operator()(const Cell& c) const {
  return mix(mix(mix(0, c.x), c.y), c.z);
}

VectorSet::Cell VectorSet::cell_of(const Vector3d& p) {
  return {cell_index(p.x, cell_size), cell_index(p.y, cell_size), cell_index(p.z, cell_size)};
}

const Vector3d* VectorSet::find_near(const Vector3d& p, const Cell& cell) const {
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dz = -1; dz <= 1; ++dz) {
        auto it = cells_.find(Cell{cell.x + dx, cell.y + dy, cell.z + dz});
        if (it == cells_.end()) continue;
        for (uint32_t i : it->second)
          if (near(points_[i], p)) return &points_[i];
      }
  return nullptr;
}

bool VectorSet::insert(const Vector3d& p) {
  Cell cell = cell_of(p);
  if (find_near(p, cell) != nullptr) return false;
  cells_[cell].push_back(uint32_t(points_.size()));
  points_.push_back(p);
  return true;
}

bool VectorSet::contains(const Vector3d& p) const { return find_near(p, cell_of(p)) != nullptr; }

void VectorSet::clear() {
  points_.clear();
  cells_.clear();
}

}  // namespace OpenGL
