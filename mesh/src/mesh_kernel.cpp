/*
 * Sets up and tears down the kernel's shared resources; init leaves edge buffers that already have
 * capacity alone, while exit finishes every buffer.
 */
#include "mesh/mesh_kernel.h"

#include "mesh/edge_vct.h"
#include "mesh/face_pool.h"
#include "mesh/tessellator.h"

namespace OpenGL {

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

}  // namespace OpenGL
