#pragma once
// Start and end of the mesh kernel, and the kernel's epsilon.
namespace OpenGL {

// Creates the face pool, the five edge buffers and the calling thread's tessellator (no GL
// context needed). Idempotent.
void mesh_kernel_init();
// Deletes the calling thread's tessellator and releases the edge buffers. The face pool stays
// (faces of live meshes keep their addresses until the process ends).
void mesh_kernel_exit();

// The kernel's epsilon: 1e-4 in display units; the geometry run sets 1e-4 / length factor while
// it builds meshes in file units. Set before workers start, read by them.
double mesh_epsilon();
void set_mesh_epsilon(double epsilon);

}  // namespace OpenGL
