// The order of the product list after a press: nearest to the pivot first, so that a frame
// restarted while the button is held draws what is around the pivot first.
#include <algorithm>

#include "ifc/ifc_product.h"
#include "render/ifc_renderer.h"

void IfcRenderer::sort_by_pivot_distance() {
  if (!scene.depth_sorting) return;
  for (Ifc_Product* product : scene.products)
    product->sort_key = float((product->centre() - camera.pivot).squared_length());
  std::vector<Ifc_Product*> sorted = scene.products;
  std::sort(sorted.begin(), sorted.end(),
            [](const Ifc_Product* a, const Ifc_Product* b) { return a->sort_key < b->sort_key; });

  // Small products away from the pivot go last: they add little to the first slices.
  constexpr float near_key = 4.0f;
  constexpr double small_diagonal_squared = 0.25;
  std::vector<Ifc_Product*> tail;
  scene.products.clear();
  for (Ifc_Product* product : sorted) {
    Vector3d min, max;
    const bool small_and_far = product->sort_key >= near_key && product->get_world_box(min, max) &&
                               (max - min).squared_length() < small_diagonal_squared;
    (small_and_far ? tail : scene.products).push_back(product);
  }
  scene.products.insert(scene.products.end(), tail.begin(), tail.end());
}
