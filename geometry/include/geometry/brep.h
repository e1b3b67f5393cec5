#pragma once
// Surface models and boundary representations (faceted and IFC4 advanced, with voids).
// Face-based items tessellate every face set into the item's one mesh and mark it
// shared_vertices; orientation and feature edges are found later. Reading only their own faces,
// they build on any thread.
#include "geometry/solids.h"
#include "geometry/topology.h"

class Ifc_Face_Based_Surface_Model : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Face_Based_Surface_Model() = default;
  // FbsmFaces (0): connected face sets.
  explicit Ifc_Face_Based_Surface_Model(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Connected_Face_Set*> faces_{1};
};

class Ifc_Shell_Based_Surface_Model : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Shell_Based_Surface_Model() = default;
  // SbsmBoundary (0): open or closed shells.
  explicit Ifc_Shell_Based_Surface_Model(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Connected_Face_Set*> shells_{1};
};

class Ifc_Manifold_Solid_Brep : public Ifc_Solid_Model {
 public:
  Ifc_Manifold_Solid_Brep() = default;
  // Outer (0): a closed shell.
  explicit Ifc_Manifold_Solid_Brep(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // Outer shell into the mesh (when it has no faces yet); shared_vertices set. Returns the faces
  // that gave no triangles.
  uint32_t build_outer(const Mesh_Gate::Edit& edit);

 private:
  Ifc_Connected_Face_Set* outer_ = nullptr;
};

IFC_ENTITY_CLASS(Ifc_Faceted_Brep, Ifc_Manifold_Solid_Brep);

// Void shells keep the orientation of their faces as written.
class Ifc_Faceted_Brep_With_Voids : public Ifc_Manifold_Solid_Brep {
 public:
  Ifc_Faceted_Brep_With_Voids() = default;
  // Voids (1): closed shells.
  explicit Ifc_Faceted_Brep_With_Voids(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Connected_Face_Set*> voids_{1};
};

// IFC4 advanced B-reps: their faces are divided on their surfaces (Ifc_Face_Surface). A face
// whose surface or bounds cannot be divided (bad knots or weights, too large a control net)
// stays empty; the item says so (undrawn_geometry).
class Ifc_Advanced_Brep : public Ifc_Manifold_Solid_Brep {
 public:
  Ifc_Advanced_Brep() = default;
  explicit Ifc_Advanced_Brep(const Step_Entity* record) : Ifc_Manifold_Solid_Brep(record) {}
  void generate(const Mesh_Gate::Edit& edit) override;
  Undrawn_Geometry undrawn_geometry() const override {
    return faces_left_out_ != 0 ? Undrawn_Geometry::curved_faces_left_out : Undrawn_Geometry::none;
  }

 protected:
  // Faces of the last generate that gave no triangles.
  uint32_t faces_left_out_ = 0;
};

class Ifc_Advanced_Brep_With_Voids : public Ifc_Advanced_Brep {
 public:
  Ifc_Advanced_Brep_With_Voids() = default;
  // Voids (1): closed shells.
  explicit Ifc_Advanced_Brep_With_Voids(const Step_Entity* record);
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Connected_Face_Set*> voids_{1};
};
