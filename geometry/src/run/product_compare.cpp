// Geometry comparison of two revisions of a product, installed into Ifc_Product by
// geometry_init.
#include <cmath>

#include "geometry/geometry_run.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_product.h"

namespace {

double distance(const Vector3d& a, const Vector3d& b) { return (a - b).length(); }

Geometry_Quantities measure(const Ifc_Product& product, bool area) {
  Geometry_Quantities q;
  q.want_area = area ? 1 : 0;
  q.want_extents = area ? 0 : 1;
  // Quantities only read the product's meshes (the iterator works on copies or on own meshes
  // with no option that changes them).
  const_cast<Ifc_Product&>(product).quantities(q);
  return q;
}

}  // namespace

bool product_geometry_differs(const Ifc_Product& newer, const Ifc_Product& older) {
  Vector3d new_min, new_max, old_min, old_max;
  const bool has_new = newer.get_local_box(new_min, new_max);
  const bool has_old = older.get_local_box(old_min, old_max);
  if (!has_new) return has_old;
  if (!has_old) return true;
  if (distance(new_min, old_min) >= 0.01 || distance(new_max, old_max) >= 0.01) return true;

  const double area_new = measure(newer, true).product_area;
  const double area_old = measure(older, true).product_area;
  if (std::fabs(area_new - area_old) >= 0.01) return true;

  const Geometry_Quantities e_new = measure(newer, false);
  const Geometry_Quantities e_old = measure(older, false);
  for (int k = 0; k < 6; ++k) {
    const double limit = k < 3 ? 0.001 : 0.1;
    if (std::fabs(e_new.product_extents[k] - e_old.product_extents[k]) >= limit) return true;
  }
  return false;
}
