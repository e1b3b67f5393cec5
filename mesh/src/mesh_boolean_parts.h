#pragma once
// Pieces shared by the mesh booleans and the plane cut.
#include "mesh/solid.h"

namespace OpenGL::mesh_detail {

BoundingBox face_box(const Face& f);
// Returns a whole face list to the pool.
void free_list(Face* f);
// The centroid of f moved by side x epsilon along its normal (side +1 or -1).
Vector3d beside(const Face& f, double side, double epsilon);

// Unlinks every face for which keep(face) is false and returns it to the pool; the order of the
// kept faces does not change.
template <class Keep>
void keep_faces_if(Solid& mesh, Keep&& keep) {
  Face** link = &mesh.faces;
  while (Face* f = *link) {
    if (keep(*f)) {
      link = &f->next;
      continue;
    }
    *link = f->next;
    free_face(f);
    --mesh.face_count;
  }
}

// The boolean itself, without the closedness report.
void boolean_core(Solid& a, const Solid& b, int op, int worker, double epsilon);
// left_open when the inputs were closed and the result (with faces) no longer is.
Cut_Status cut_outcome(bool inputs_closed, const Solid& result);

}  // namespace OpenGL::mesh_detail
