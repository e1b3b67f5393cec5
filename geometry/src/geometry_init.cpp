/*
 * Sets up the geometry code once per process: the mesh kernel, the entity creators, then the
 * callbacks for Ifc_Tree and Ifc_Product.
 */
#include "geometry/geometry_init.h"

#include <mutex>

#include "geometry/geometry_run.h"
#include "mesh/mesh_kernel.h"
#include "ifc/ifc_product.h"

void geometry_init() {
  static std::once_flag once;
  // Concurrent callers wait until the first has finished. If a step throws, the flag stays unset
  // and the next call runs the whole block again.
  std::call_once(once, [] {
    OpenGL::mesh_kernel_init();
    geometry_register_entity_classes();
    Ifc_Tree::set_geometry_run(&run_model_geometry);
    Ifc_Product::set_geometry_differs(&product_geometry_differs);
  });
}
