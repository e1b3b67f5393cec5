#include "geometry/geometry_init.h"

#include <mutex>

#include "geometry/geometry_run.h"
#include "mesh/mesh_kernel.h"
#include "ifc/ifc_product.h"
#include "geometry/tessellation_settings.h"
#include "ifc/ifc_element_kinds.h"

void geometry_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    OpenGL::mesh_kernel_init();
    geometry_register_entity_classes();
    set_segment_params_setter(&set_segment_params);
    Ifc_Tree::set_geometry_run(&run_model_geometry);
    Ifc_Product::set_geometry_differs(&product_geometry_differs);
  });
}
