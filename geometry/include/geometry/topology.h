#pragma once
// Topology of faceted surfaces: vertices, edges, loops, face bounds, faces and connected face
// sets. A plain face is tessellated from the vertices of its loops (taken as planar); a face on
// a surface (IfcFaceSurface, IfcAdvancedFace) is divided on its surface and bounded by its
// edges' curves. Reading only their own data, faces tessellate on any thread.
#include <vector>

#include "geometry/placements.h"

namespace OpenGL {
class Solid;
}

class Ifc_Topological_Representation_Item : public Ifc_Representation_Item {
 public:
  Ifc_Topological_Representation_Item() = default;
  explicit Ifc_Topological_Representation_Item(const Step_Entity* record)
      : Ifc_Representation_Item(record) {}
  // Loops and face bounds: gives the loop's vertices to the tessellator, in order when
  // `forward`, reversed otherwise. Nothing by default.
  virtual void add_contour(bool forward);
};

// ---- Vertices and edges

class Ifc_Vertex : public Ifc_Topological_Representation_Item {
 public:
  using Ifc_Topological_Representation_Item::Ifc_Topological_Representation_Item;
  // Address of the vertex position (owned by the model), null when there is none.
  virtual const Vector3d* vertex_coordinates() const { return nullptr; }
};

class Ifc_Vertex_Point : public Ifc_Vertex {
 public:
  Ifc_Vertex_Point() = default;
  // VertexGeometry (0): a Cartesian point.
  explicit Ifc_Vertex_Point(const Step_Entity* record);
  const Vector3d* vertex_coordinates() const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Cartesian_Point* vertex_geometry_ = nullptr;
  // A copy of the point's coordinates: the tessellator keeps vertex addresses.
  Vector3d position_;
};

class Ifc_Edge : public Ifc_Topological_Representation_Item {
 public:
  Ifc_Edge() = default;
  // EdgeStart (0), EdgeEnd (1): vertices (null when derived or absent).
  explicit Ifc_Edge(const Step_Entity* record);
  virtual int vertex_count() const { return 2; }
  // 0: the start vertex's position, 1: the end vertex's; null otherwise or when missing.
  virtual const Vector3d* edge_vertex(int i) const;
  // The edge as points from its start vertex to its end vertex: straight here, along its curve
  // for edge curves. False when a vertex is missing. The same edge always gives the same
  // points, so faces that share it meet on them.
  virtual bool edge_points(std::vector<Vector3d>& out) const;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  const Vector3d* own_vertex(int i) const;

 private:
  Ifc_Vertex* edge_start_ = nullptr;
  Ifc_Vertex* edge_end_ = nullptr;
};

class Ifc_Oriented_Edge : public Ifc_Edge {
 public:
  Ifc_Oriented_Edge() = default;
  // EdgeElement (2): an edge; Orientation (3): logical (only .F. is false).
  explicit Ifc_Oriented_Edge(const Step_Entity* record);
  int vertex_count() const override;
  // A reversed edge walks its element backwards: vertex 0 is the element's end vertex.
  const Vector3d* edge_vertex(int i) const override;
  // The element's points, reversed when Orientation is false.
  bool edge_points(std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Edge* edge_element_ = nullptr;
  bool orientation_ = true;
};

class Ifc_Edge_Curve : public Ifc_Edge {
 public:
  Ifc_Edge_Curve() = default;
  // EdgeGeometry (2): a curve; SameSense (3): whether the edge runs with the curve.
  explicit Ifc_Edge_Curve(const Step_Entity* record);
  // The curve's piece between the vertices (against the curve when SameSense is false); a
  // straight side when the curve is missing or of a kind that is not sampled; false for a
  // B-spline curve that cannot be evaluated.
  bool edge_points(std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* edge_geometry_ = nullptr;
  bool same_sense_ = true;
};

// ---- Loops

class Ifc_Loop : public Ifc_Topological_Representation_Item {
 public:
  using Ifc_Topological_Representation_Item::Ifc_Topological_Representation_Item;
  // The loop as points in order (the first not repeated), false when it bounds no area (a
  // vertex loop, too few points) or an edge fails.
  virtual bool loop_points(std::vector<Vector3d>& out) const;
};

class Ifc_Poly_Loop : public Ifc_Loop {
 public:
  Ifc_Poly_Loop() = default;
  // Polygon (0): Cartesian points.
  explicit Ifc_Poly_Loop(const Step_Entity* record);
  // Nothing with fewer than 3 points.
  void add_contour(bool forward) override;
  uint32_t point_count() const { return polygon_.count(); }
  bool loop_points(std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  // Cartesian points only; the tessellator is given their own coordinates.
  Dptr_vct<Ifc_Node*> polygon_{1};
};

// LoopVertex (0) is kept; a single vertex makes no contour.
class Ifc_Vertex_Loop : public Ifc_Loop {
 public:
  Ifc_Vertex_Loop() = default;
  explicit Ifc_Vertex_Loop(const Step_Entity* record);

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* loop_vertex_ = nullptr;
};

class Ifc_Edge_Loop : public Ifc_Loop {
 public:
  Ifc_Edge_Loop() = default;
  // EdgeList (0): edges (normally oriented edges).
  explicit Ifc_Edge_Loop(const Step_Entity* record);
  // The first vertex of each edge; nothing with fewer than 3 edges.
  void add_contour(bool forward) override;
  // Every edge's points joined, each joint once.
  bool loop_points(std::vector<Vector3d>& out) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Edge*> edge_list_{1};
};

// ---- Bounds, faces and face sets

// IfcFaceBound and IfcFaceOuterBound; the object's type id tells them apart.
class Ifc_Face_Bound : public Ifc_Topological_Representation_Item {
 public:
  Ifc_Face_Bound() = default;
  // Bound (0): a loop; Orientation (1): logical (only .F. is false).
  explicit Ifc_Face_Bound(const Step_Entity* record);
  // The loop's contour, reversed when Orientation is false (the argument is not used).
  void add_contour(bool forward) override;
  bool is_outer() const;
  Ifc_Loop* bound() const { return bound_; }
  bool orientation() const { return orientation_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Loop* bound_ = nullptr;
  bool orientation_ = true;
};

class Ifc_Face : public Ifc_Topological_Representation_Item {
 public:
  Ifc_Face() = default;
  // Bounds (0): face bounds.
  explicit Ifc_Face(const Step_Entity* record);
  // One polygon into the mesh: the outer bounds as one contour sequence, then every other
  // bound as a hole. Nothing without bounds. False when the face gave no triangles.
  virtual bool tessellate_into(OpenGL::Solid& mesh);
  const Dptr_vct<Ifc_Face_Bound*>& bounds() const { return bounds_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Face_Bound*> bounds_{1};
};

// A face on a surface: divided in the surface's parameter space and cut to its bounds' curves
// (see surfaces/face_uv_mesh.h). A face whose surface is of no kind the kernel divides falls
// back to the plain face's polygon through its bounds; one whose surface or bounds cannot be
// divided gives no triangles.
class Ifc_Face_Surface : public Ifc_Face {
 public:
  Ifc_Face_Surface() = default;
  // Bounds (0), FaceSurface (1), SameSense (2).
  explicit Ifc_Face_Surface(const Step_Entity* record);
  // False when the face could not be divided; a face that divides into nothing (its bounds
  // enclose no area) counts as drawn.
  bool tessellate_into(OpenGL::Solid& mesh) override;
  Ifc_Node* face_surface() const { return face_surface_; }
  bool same_sense() const { return same_sense_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Node* face_surface_ = nullptr;
  bool same_sense_ = true;
};

IFC_ENTITY_CLASS(Ifc_Advanced_Face, Ifc_Face_Surface);

class Ifc_Connected_Face_Set : public Ifc_Topological_Representation_Item {
 public:
  Ifc_Connected_Face_Set() = default;
  // CfsFaces (0): faces.
  explicit Ifc_Connected_Face_Set(const Step_Entity* record);
  // Every face in list order into the same mesh. Returns the faces that could not be drawn.
  uint32_t tessellate_into(OpenGL::Solid& mesh);
  uint32_t face_count() const { return faces_.count(); }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Face*> faces_{1};
};

IFC_ENTITY_CLASS(Ifc_Closed_Shell, Ifc_Connected_Face_Set);
IFC_ENTITY_CLASS(Ifc_Open_Shell, Ifc_Connected_Face_Set);

// ---- Topological items as shapes of their own

// A face, a connected face set or an edge standing as an item of a topology representation (the
// analysis shapes of structural members and connections): faces are meshed as surfaces, an edge
// is drawn as a line. It stands in the representation's item list for the topological item it
// holds, under an id of its own.
class Ifc_Topology_Shape_Item : public Ifc_Geometric_Representation_Item {
 public:
  explicit Ifc_Topology_Shape_Item(Ifc_Topological_Representation_Item* item);
  // Whether the item is of a kind that gets a shape this way (faces, face sets, edges).
  static bool gives_shape(const Ifc_Representation_Item* item);

  // Faces and face sets: their mesh, its vertices shared. Edges: nothing.
  void generate(const Mesh_Gate::Edit& edit) override;
  // Edges: their points, read once on the main thread (an edge curve may sample its curve).
  void prepare_shared_parts() override;
  bool is_drawable() const override { return edge_points_.size() >= 2; }
  void draw_lines(Line_Sink& sink) const override;
  Ifc_Topological_Representation_Item* item() const { return item_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Topological_Representation_Item* item_;
  std::vector<Vector3d> edge_points_;
};

// The topology representation with its faces, face sets and edges standing as shape items
// (Ifc_Topology_Shape_Item); vertices and other items are kept as they are and give no shape.
class Ifc_Topology_Shape_Representation : public Ifc_Topology_Representation {
 public:
  Ifc_Topology_Shape_Representation() = default;
  explicit Ifc_Topology_Shape_Representation(const Step_Entity* record);
};
