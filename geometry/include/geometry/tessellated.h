#pragma once
// IFC4 tessellated geometry: coordinate lists and the triangulated and polygonal face sets over
// them (1-based indexes, optionally through PnIndex; an index outside 1 .. n is skipped).
// Coordinates written as integers are widened.
#include <cstdint>
#include <vector>

#include "geometry/placements.h"

class Ifc_Cartesian_Point_List : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Cartesian_Point_List() = default;
  // CoordList (0): one point per element; a missing coordinate reads as 0, z = 0 for 2D lists.
  Ifc_Cartesian_Point_List(const Step_Entity* record, int dimensions);
  uint32_t point_count() const { return points_.count(); }
  // Point i (0-based), null outside the list. The address stays valid for the model's life.
  const Vector3d* point(uint32_t i) const { return i < points_.count() ? points_.at(i) : nullptr; }

 private:
  Dptr_vct<Vector3d> points_{1};
};

class Ifc_Cartesian_Point_List_2D : public Ifc_Cartesian_Point_List {
 public:
  Ifc_Cartesian_Point_List_2D() = default;
  explicit Ifc_Cartesian_Point_List_2D(const Step_Entity* record)
      : Ifc_Cartesian_Point_List(record, 2) {}
};

class Ifc_Cartesian_Point_List_3D : public Ifc_Cartesian_Point_List {
 public:
  Ifc_Cartesian_Point_List_3D() = default;
  explicit Ifc_Cartesian_Point_List_3D(const Step_Entity* record)
      : Ifc_Cartesian_Point_List(record, 3) {}
};

IFC_ENTITY_CLASS(Ifc_Tessellated_Item, Ifc_Geometric_Representation_Item);

// The integers of a STEP list value (null gives none; elements that are not integers read as 0,
// an index no list holds).
std::vector<int32_t> tessellated_read_index_list(const Step_Param* list);

// Resolves the 1-based indexes of a face set: through PnIndex when the set has one, then into
// the coordinate list. Every step outside its range gives null.
class Face_Set_Indexer {
 public:
  Face_Set_Indexer(const Ifc_Cartesian_Point_List* points, const std::vector<int32_t>& pn_index)
      : points_(points), pn_index_(pn_index) {}
  const Vector3d* vertex(int64_t index) const;

 private:
  const Ifc_Cartesian_Point_List* points_;
  const std::vector<int32_t>& pn_index_;
};

class Ifc_Tessellated_Face_Set : public Ifc_Tessellated_Item {
 public:
  Ifc_Tessellated_Face_Set() = default;
  // Coordinates (0): a 3D point list.
  explicit Ifc_Tessellated_Face_Set(const Step_Entity* record);
  Ifc_Cartesian_Point_List_3D* coordinates() const { return coordinates_; }
  bool closed() const { return closed_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // PnIndex of list attribute i (empty when absent).
  void read_pn_index(const Step_Entity* record, uint32_t i);
  Face_Set_Indexer indexer() const { return Face_Set_Indexer(coordinates_, pn_index_); }

  bool closed_ = false;

 private:
  Ifc_Cartesian_Point_List_3D* coordinates_ = nullptr;
  std::vector<int32_t> pn_index_;
};

class Ifc_Triangulated_Face_Set : public Ifc_Tessellated_Face_Set {
 public:
  struct Triple {
    int32_t a, b, c;
  };
  Ifc_Triangulated_Face_Set() = default;
  // Closed (2), CoordIndex (3), PnIndex (4); Normals (1) not read.
  explicit Ifc_Triangulated_Face_Set(const Step_Entity* record);
  // One triangle per triple whose three indexes are valid; shared_vertices set.
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  // Whether triangle i (0-based, in CoordIndex order) is drawn; all of them here.
  virtual bool triangle_drawn(size_t i) const {
    (void)i;
    return true;
  }

 private:
  std::vector<Triple> coord_index_;
};

// A terrain (IFC 4.3): a triangulated face set with one flag per triangle, Flags (5). A negative
// flag marks a hole or a void, which is not drawn; 0 and the breakline bits 1 .. 7 are surface.
// A triangle without a flag is drawn.
class Ifc_Triangulated_Irregular_Network : public Ifc_Triangulated_Face_Set {
 public:
  Ifc_Triangulated_Irregular_Network() = default;
  explicit Ifc_Triangulated_Irregular_Network(const Step_Entity* record);

 protected:
  bool triangle_drawn(size_t i) const override { return i >= flags_.size() || flags_[i] >= 0; }

 private:
  std::vector<int32_t> flags_;
};

class Ifc_Indexed_Polygonal_Face : public Ifc_Tessellated_Item {
 public:
  Ifc_Indexed_Polygonal_Face() = default;
  // CoordIndex (0).
  explicit Ifc_Indexed_Polygonal_Face(const Step_Entity* record);
  // The outer contour and, for faces with voids, each hole after a contour break; invalid
  // indexes skipped. The caller has begun the polygon.
  virtual void add_contours(const Face_Set_Indexer& indexer) const;

 protected:
  static void add_loop(const std::vector<int32_t>& loop, const Face_Set_Indexer& indexer);

 private:
  std::vector<int32_t> coord_index_;
};

class Ifc_Indexed_Polygonal_Face_With_Voids : public Ifc_Indexed_Polygonal_Face {
 public:
  Ifc_Indexed_Polygonal_Face_With_Voids() = default;
  // InnerCoordIndices (1): one index list per hole.
  explicit Ifc_Indexed_Polygonal_Face_With_Voids(const Step_Entity* record);
  void add_contours(const Face_Set_Indexer& indexer) const override;

 private:
  std::vector<std::vector<int32_t>> inner_coord_indices_;
};

class Ifc_Polygonal_Face_Set : public Ifc_Tessellated_Face_Set {
 public:
  Ifc_Polygonal_Face_Set() = default;
  // Closed (1), Faces (2), PnIndex (3).
  explicit Ifc_Polygonal_Face_Set(const Step_Entity* record);
  // One tessellated polygon per face; shared_vertices set.
  void generate(const Mesh_Gate::Edit& edit) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Indexed_Polygonal_Face*> faces_{1};
};
