#pragma once
// Topology of faceted surfaces: vertices, edges, loops, face bounds, faces and connected face
// sets. A face is tessellated from the vertices of its loops only (faces are taken as planar;
// surfaces and edge curves are not evaluated). All tessellation runs on the main thread.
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

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Edge* edge_element_ = nullptr;
  bool orientation_ = true;
};

class Ifc_Edge_Curve : public Ifc_Edge {
 public:
  Ifc_Edge_Curve() = default;
  // EdgeGeometry (2) and SameSense (3) are kept, never evaluated.
  explicit Ifc_Edge_Curve(const Step_Entity* record);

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
};

class Ifc_Poly_Loop : public Ifc_Loop {
 public:
  Ifc_Poly_Loop() = default;
  // Polygon (0): Cartesian points.
  explicit Ifc_Poly_Loop(const Step_Entity* record);
  // Nothing with fewer than 3 points.
  void add_contour(bool forward) override;
  uint32_t point_count() const { return polygon_.count(); }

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
  // bound as a hole. Nothing without bounds.
  void tessellate_into(OpenGL::Solid& mesh);
  const Dptr_vct<Ifc_Face_Bound*>& bounds() const { return bounds_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Face_Bound*> bounds_{1};
};

IFC_ENTITY_CLASS(Ifc_Face_Surface, Ifc_Face);
// FaceSurface and SameSense are not read: only the bounds' vertices are used.
IFC_ENTITY_CLASS(Ifc_Advanced_Face, Ifc_Face_Surface);

class Ifc_Connected_Face_Set : public Ifc_Topological_Representation_Item {
 public:
  Ifc_Connected_Face_Set() = default;
  // CfsFaces (0): faces.
  explicit Ifc_Connected_Face_Set(const Step_Entity* record);
  // Every face in list order into the same mesh. Returns the faces that gave no triangles.
  uint32_t tessellate_into(OpenGL::Solid& mesh);
  uint32_t face_count() const { return faces_.count(); }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Face*> faces_{1};
};

IFC_ENTITY_CLASS(Ifc_Closed_Shell, Ifc_Connected_Face_Set);
IFC_ENTITY_CLASS(Ifc_Open_Shell, Ifc_Connected_Face_Set);
