#pragma once
// A triangle mesh: a singly linked list of pool faces, the feature-edge segments drawn over
// them, a cached bounding box and a few state flags. A mesh has no lock: one thread works on a
// given mesh at a time. It owns its faces (returned to the pool), its reference copy and its
// edge and corner containers.
#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/face.h"
#include "mesh/mesh_kernel.h"
#include "mesh/mesh_results.h"
#include "mesh/vector_set.h"
#include "math/bounding_box.h"
#include "math/matrix.h"
#include "math/rgba.h"

namespace OpenGL {

class Solid {
 public:
  Solid();
  virtual ~Solid();
  Solid(const Solid&) = delete;
  Solid& operator=(const Solid&) = delete;

  // The mesh carries a colour of its own (from a style).
  uint8_t has_colour = 0;
  Rgba face_colour;
  Rgba edge_colour;
  // Feature-edge segments, two consecutive points per segment.
  std::vector<Vector3d> edge_points;
  uint8_t edges_merged = 0;
  // Orientation repair has run since the faces last changed.
  uint8_t oriented = 0;
  double volume_factor = 1.0;
  // Triangles share exact corner coordinates (selects the vertex-pair edge extraction).
  uint8_t shared_vertices = 0;
  // Optional frozen copy for inside tests while this mesh is being cut.
  std::unique_ptr<Solid> reference;
  // Corner points of the edge network.
  VectorSet corners;
  // Cached box of all face vertices; empty until get_box computes it.
  BoundingBox box;
  Face* faces = nullptr;
  uint32_t face_count = 0;

  // ---- list operations (the box is left alone by add/insert/append)
  // Returns every face to the pool; oriented 0, volume_factor 1, box emptied. Edges untouched.
  void clear();
  // Pushes the face at the head of the list.
  void add_face(Face* face);
  // Links the face behind `after`, a face of this mesh.
  void insert_face_after(Face* after, Face* face);
  // Clears this mesh, then takes other's faces, count and oriented flag; other keeps no faces.
  void take_faces(Solid& other);
  // Links other's list behind this mesh's last face; other keeps no faces.
  void append_faces(Solid& other);
  // This mesh takes other's edge points, edges_merged and shared_vertices; other keeps none.
  void take_edges(Solid& other);

  // ---- building (flags: oriented 0, volume_factor 1, box emptied)
  // Makes this mesh the target of the tessellator and starts a polygon (tessellator.h).
  void begin_polygon();
  // Adds (p, q, r) when its area exceeds 1e-9.
  void add_triangle(const Vector3d& p, const Vector3d& q, const Vector3d& r);
  // Adds (p, q, r) and (r, s, p) with the normal of (p, q, r) when that area exceeds 1e-9.
  void add_quad(const Vector3d& p, const Vector3d& q, const Vector3d& r, const Vector3d& s);
  // Copies other's faces into new faces at the head of this list (in reverse order).
  void copy_faces(const Solid& other);

  // ---- whole-mesh operations
  // Maps vertices, edge points and corners by the matrix and recomputes the normals (a
  // mirroring matrix turns them inwards: the caller then flips). Flags stay; box emptied.
  void transform(const Matrix& matrix);
  // Reverses every face (v1 <-> v2, normal negated); flags and edges untouched.
  void flip();
  void reset_box() { box.reset(); }
  // The cached box (computed when empty); false and outputs untouched without faces.
  bool get_box(Vector3d& min, Vector3d& max);
  // The cached box, else the box of the face vertices (empty without faces); caches nothing.
  BoundingBox current_box() const;
  // Box of all vertices mapped by the matrix, computed fresh; false without faces.
  bool get_box_transformed(const Matrix& matrix, Vector3d& min, Vector3d& max) const;

  // ---- feature edges and corners (feature_edges.cpp, edge_merge.cpp)
  // Fills edge_points when empty, using the calling thread's candidate buffer (0 main thread,
  // 1..64 workers); the vertex-pair path when shared_vertices is set.
  void extract_edges(int worker);
  void extract_edges_indexed();
  // Fills corners (points where three or more segment ends meet) when empty.
  void find_corners();
  // Joins collinear pieces into whole edges between corners; pieces that cannot be joined stay.
  void merge_edges();
  // Merges, then lists one record per segment (pointers into edge_points).
  void list_edges(std::vector<Edge>& out);
  void copy_edges(const Solid& other);
  void copy_corners(const Solid& other);

  // ---- measurements and orientation (mesh_volume.cpp, orientation_repair.cpp)
  // Sum of the face areas.
  double area() const;
  // Volume times volume_factor, measured as if the orientation were repaired (the faces are
  // left as they are); sets not_closed when the projected sums disagree. 0 without faces.
  // `epsilon` is the kernel's epsilon in the mesh's units (mesh_kernel.h), here and below.
  double volume(bool& not_closed, double epsilon = display_epsilon) const;
  // Turns inward faces round once until the faces change (sets oriented).
  void fix_orientation(double epsilon = display_epsilon);
  // The six directional extent values (0 without faces).
  void extents(double out[6]) const;

  // ---- snapping queries of the measuring tools (mesh_snapping.cpp; main thread)
  // Distance from p to the plane of the nearest face whose triangle holds p, that plane in
  // `plane`; DBL_MAX (plane untouched) when there is none. Repairs the orientation first.
  double nearest_face_plane(const Vector3d& p, Plane& plane);
  // The faces grouped by plane (planes within 0.001 share a group). Repairs the orientation.
  void collect_faces_by_plane(Plane_Face_Map& map);
  // p := the nearest merged edge point, or corner when the edges are not merged; unchanged when
  // there is none.
  void nearest_vertex(Vector3d& p);
  // Squared distance from the probe p to the nearest segment whose foot lies on it; p and q
  // become the ends of that edge (widened between corners when unmerged). DBL_MAX, p unchanged,
  // when no segment qualifies.
  double nearest_edge(Vector3d& p, Vector3d& q);
  // The longest merged edge (r := its start, end := its end, squared_length := its squared
  // length); returns the squared distance from the reference r to its nearer end, DBL_MAX when
  // there is no edge.
  double longest_edge(Vector3d& r, Vector3d& end, double& squared_length);

  // ---- booleans and plane cuts (mesh_boolean.cpp, plane_cut.cpp, ray_parity.cpp)
  // Approximate: each mesh is split along the other's faces and every fragment kept or dropped
  // by an inside test beside it. They leave no edges (except the far ones of a large host in a
  // difference), keep `oriented`, and report left_open when closed inputs gave an open result.
  // This mesh becomes this op b (boolean_union, boolean_difference, boolean_intersection); the
  // worker index chooses the edge buffer (0 main thread, 1..64 workers). b is only read.
  Cut_Status boolean_op(const Solid& b, int op, int worker, double epsilon = display_epsilon);
  Cut_Status unite(const Solid& b, double epsilon = display_epsilon);
  Cut_Status intersect(const Solid& b, double epsilon = display_epsilon);
  // Difference, then slivers removed.
  Cut_Status subtract(const Solid& b, int worker, double epsilon = display_epsilon);
  // Keeps the part on the side the normal points to and closes it with a cap.
  Cut_Status cut_by_plane(const Plane& plane, double epsilon = display_epsilon);
  // Ray parity along d against the reference copy's faces when there is one, else our own.
  bool contains_point(const Vector3d& p, const Vector3f& d) const;
  void split_copy(const Solid& source, const Solid& cutter, double epsilon = display_epsilon);
  void split_by_face(const Face& cutter, double epsilon = display_epsilon);
  void partition_by_box(const BoundingBox& box, Solid& near, Solid& far) const;

 private:
  void mark_changed();
};

}  // namespace OpenGL
