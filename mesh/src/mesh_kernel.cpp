#include "mesh/mesh_kernel.h"

#include <atomic>

#include "mesh/edge_vct.h"
#include "mesh/face_pool.h"
#include "mesh/tessellator.h"

namespace OpenGL {

namespace {
std::atomic<double> kernel_epsilon{1e-4};
}

void mesh_kernel_init() {
  face_pool();
  for (int i = 0; i < preallocated_edge_buffers; ++i)
    if (edge_buffer(i).capacity() == 0) edge_buffer(i).start();
  create_tessellator();
}

void mesh_kernel_exit() {
  delete_tessellator();
  for (int i = 0; i < edge_buffer_count; ++i) edge_buffer(i).finish();
}

double mesh_epsilon() { return kernel_epsilon.load(std::memory_order_relaxed); }
void set_mesh_epsilon(double epsilon) { kernel_epsilon.store(epsilon, std::memory_order_relaxed); }

}  // namespace OpenGL
