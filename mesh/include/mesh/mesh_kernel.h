#pragma once
// Start and end of the mesh kernel, and the kernel's epsilon.
namespace OpenGL {

// Creates the face pool, the five edge buffers and the calling thread's tessellator (no GL
// context needed). Idempotent.
void mesh_kernel_init();
// Deletes the calling thread's tessellator and releases the edge buffers. The face pool stays
// (faces of live meshes keep their addresses until the process ends).
void mesh_kernel_exit();

// The kernel's epsilon in display units (metres). Meshes in a file's own length unit are worked
// on with display_epsilon / length factor: the operations that need an epsilon take it from
// their caller, so two runs in different units never share one.
inline constexpr double display_epsilon = 1e-4;

}  // namespace OpenGL
