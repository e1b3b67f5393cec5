// Geometry comparison of two revisions of a product, installed into Ifc_Product by
// geometry_init.
#include <array>
#include <cmath>

#include "geometry/geometry_run.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_solid_iterator.h"
#include "mesh/solid.h"

namespace {

double distance(const Vector3d& a, const Vector3d& b) { return (a - b).length(); }

// The product's meshes as its quantities see them (its own meshes, or world copies of its mapped
// items' meshes), listed once for both measures: the copies are the costly part of a revision's
// comparison, which runs over every product of both models.
class Product_Meshes {
 public:
  explicit Product_Meshes(const Ifc_Product& product) { meshes_.start(product); }
  // The product area of its quantities.
  double area() {
    double sum = 0;
    for (const OpenGL::Solid* mesh = meshes_.first(); mesh; mesh = meshes_.next())
      sum += mesh->area();
    return sum;
  }
  // The product extents of its quantities.
  std::array<double, 6> extents() {
    std::array<double, 6> sum{};
    for (const OpenGL::Solid* mesh = meshes_.first(); mesh; mesh = meshes_.next()) {
      double one[6];
      mesh->extents(one);
      for (int k = 0; k < 6; ++k) sum[size_t(k)] += one[k];
    }
    return sum;
  }

 private:
  Ifc_Solid_Iterator meshes_;
};

}  // namespace

bool product_geometry_differs(const Ifc_Product& newer, const Ifc_Product& older) {
  Vector3d new_min, new_max, old_min, old_max;
  const bool has_new = newer.get_local_box(new_min, new_max);
  const bool has_old = older.get_local_box(old_min, old_max);
  if (!has_new) return has_old;
  if (!has_old) return true;
  if (distance(new_min, old_min) >= 0.01 || distance(new_max, old_max) >= 0.01) return true;

  Product_Meshes new_meshes(newer);
  Product_Meshes old_meshes(older);
  if (std::fabs(new_meshes.area() - old_meshes.area()) >= 0.01) return true;

  const std::array<double, 6> e_new = new_meshes.extents();
  const std::array<double, 6> e_old = old_meshes.extents();
  for (size_t k = 0; k < 6; ++k) {
    const double limit = k < 3 ? 0.001 : 0.1;
    if (std::fabs(e_new[k] - e_old[k]) >= limit) return true;
  }
  return false;
}
