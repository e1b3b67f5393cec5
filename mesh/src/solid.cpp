// Construction, destruction and the O(1) list operations of a mesh.
#include "mesh/solid.h"

#include <utility>

namespace OpenGL {

// Every geometric item holds a mesh, most never get edge points: nothing is taken up front.
Solid::Solid() = default;

Solid::~Solid() {
  Face* f = faces;
  while (f != nullptr) {
    Face* next = f->next;
    free_face(f);
    f = next;
  }
}

// Edge points, edges_merged and shared_vertices are left as they were; a caller replacing the
// whole mesh resets them itself, as cut_by_plane does.
void Solid::clear() {
  Face* f = faces;
  while (f != nullptr) {
    Face* next = f->next;
    free_face(f);
    f = next;
  }
  faces = nullptr;
  face_count = 0;
  oriented = 0;
  volume_factor = 1.0;
  box.reset();
}

// Adds at the head, so the list runs in reverse order of adding. The box and oriented are not
// touched; add_triangle and add_quad call mark_changed for that.
void Solid::add_face(Face* face) {
  face->next = faces;
  faces = face;
  ++face_count;
}

void Solid::insert_face_after(Face* after, Face* face) {
  face->next = after->next;
  after->next = face;
  ++face_count;
}

void Solid::take_faces(Solid& other) {
  // Without this test, clear would free the very faces about to be taken.
  if (&other == this) return;
  clear();
  faces = other.faces;
  face_count = other.face_count;
  oriented = other.oriented;
  other.faces = nullptr;
  other.face_count = 0;
}

// Ownership of the nodes moves without copying, and other ends up empty so that its destructor
// does not free them again. Box and orientation stay as they were, for the caller to update.
void Solid::append_faces(Solid& other) {
  if (&other == this || other.faces == nullptr) return;
  if (faces == nullptr) {
    faces = other.faces;
  } else {
    Face* last = faces;
    while (last->next != nullptr) last = last->next;
    last->next = other.faces;
  }
  face_count += other.face_count;
  other.faces = nullptr;
  other.face_count = 0;
}

void Solid::take_edges(Solid& other) {
  edge_points.clear();
  edges_merged = other.edges_merged;
  shared_vertices = other.shared_vertices;
  other.edges_merged = 0;
  other.shared_vertices = 0;
  if (&other != this) std::swap(edge_points, other.edge_points);
}

}  // namespace OpenGL
