// IFC4 coordinate lists and triangulated and polygonal face sets.
#include "geometry/tessellated.h"

#include "../attribute_reads.h"
#include "mesh/solid.h"
#include "mesh/tessellator.h"
#include "ifc/ifc_schema_ids.h"

// The integers of a list value (reals and other kinds read as 0, an index no list holds).
std::vector<int32_t> tessellated_read_index_list(const Step_Param* list) {
  std::vector<int32_t> out;
  if (!list) return out;
  const uint32_t n = step_value_list_size(*list);
  out.reserve(n);
  for (uint32_t j = 0; j < n; ++j)
    out.push_back(step_value_int(*step_value_list_item(*list, int(j))));
  return out;
}

// ---- Coordinate lists

Ifc_Cartesian_Point_List::Ifc_Cartesian_Point_List(const Step_Entity* record, int dimensions)
    : Ifc_Geometric_Representation_Item(record) {
  const uint32_t n = step_param_list_size(record, 0);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Param* element = step_param_list_item(record, 0, int(j));
    double c[3] = {0, 0, 0};
    for (int k = 0; k < dimensions && element; ++k)
      if (const Step_Param* v = step_value_list_item(*element, k)) c[k] = step_value_real(*v);
    points_.add(Vector3d(c[0], c[1], c[2]));
  }
}

const Vector3d* Face_Set_Indexer::vertex(int64_t index) const {
  if (!points_) return nullptr;
  if (!pn_index_.empty()) {
    if (index < 1 || index > int64_t(pn_index_.size())) return nullptr;
    index = pn_index_[size_t(index - 1)];
  }
  if (index < 1 || index > int64_t(points_->point_count())) return nullptr;
  return points_->point(uint32_t(index - 1));
}

// ---- Face sets

Ifc_Tessellated_Face_Set::Ifc_Tessellated_Face_Set(const Step_Entity* record)
    : Ifc_Tessellated_Item(record),
      coordinates_(geometry_read_object<Ifc_Cartesian_Point_List_3D>(record, 0)) {}

void Ifc_Tessellated_Face_Set::read_pn_index(const Step_Entity* record, uint32_t i) {
  // Files of the first IFC4 release have NormalIndex (a list of index lists) in this place;
  // only a list of integers is a PnIndex.
  const Step_Param& list = step_param_at(record, int(i));
  const Step_Param* first = step_value_list_item(list, 0);
  if (first && first->kind() == step_kind_integer) pn_index_ = tessellated_read_index_list(&list);
}

void Ifc_Tessellated_Face_Set::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (coordinates_) coordinates_->move_to_model(target, source);
}

Ifc_Triangulated_Face_Set::Ifc_Triangulated_Face_Set(const Step_Entity* record)
    : Ifc_Tessellated_Face_Set(record) {
  closed_ = geometry_read_logical(record, 2);
  const uint32_t n = step_param_list_size(record, 3);
  coord_index_.reserve(n);
  for (uint32_t j = 0; j < n; ++j) {
    std::vector<int32_t> t = tessellated_read_index_list(step_param_list_item(record, 3, int(j)));
    // A triple with a missing index gets 0 there, which the build skips.
    t.resize(3, 0);
    coord_index_.push_back({t[0], t[1], t[2]});
  }
  read_pn_index(record, 4);
}

void Ifc_Triangulated_Face_Set::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0 || !coordinates()) return;
  const Face_Set_Indexer ix = indexer();
  for (size_t i = 0; i < coord_index_.size(); ++i) {
    if (!triangle_drawn(i)) continue;
    const Triple& t = coord_index_[i];
    const Vector3d* a = ix.vertex(t.a);
    const Vector3d* b = ix.vertex(t.b);
    const Vector3d* c = ix.vertex(t.c);
    if (a && b && c) m.add_triangle(*a, *b, *c);
  }
  m.shared_vertices = 1;
}

Ifc_Triangulated_Irregular_Network::Ifc_Triangulated_Irregular_Network(const Step_Entity* record)
    : Ifc_Triangulated_Face_Set(record),
      flags_(tessellated_read_index_list(&step_param_at(record, 5))) {}

Ifc_Indexed_Polygonal_Face::Ifc_Indexed_Polygonal_Face(const Step_Entity* record)
    : Ifc_Tessellated_Item(record),
      coord_index_(tessellated_read_index_list(&step_param_at(record, 0))) {}

void Ifc_Indexed_Polygonal_Face::add_loop(const std::vector<int32_t>& loop,
                                          const Face_Set_Indexer& indexer) {
  for (int32_t k : loop)
    if (const Vector3d* p = indexer.vertex(k)) OpenGL::tess_vertex(p);
}

void Ifc_Indexed_Polygonal_Face::add_contours(const Face_Set_Indexer& indexer) const {
  add_loop(coord_index_, indexer);
}

Ifc_Indexed_Polygonal_Face_With_Voids::Ifc_Indexed_Polygonal_Face_With_Voids(
    const Step_Entity* record)
    : Ifc_Indexed_Polygonal_Face(record) {
  const uint32_t n = step_param_list_size(record, 1);
  for (uint32_t j = 0; j < n; ++j)
    inner_coord_indices_.push_back(
        tessellated_read_index_list(step_param_list_item(record, 1, int(j))));
}

void Ifc_Indexed_Polygonal_Face_With_Voids::add_contours(const Face_Set_Indexer& indexer) const {
  Ifc_Indexed_Polygonal_Face::add_contours(indexer);
  for (const std::vector<int32_t>& hole : inner_coord_indices_) {
    OpenGL::next_contour();
    add_loop(hole, indexer);
  }
}

Ifc_Polygonal_Face_Set::Ifc_Polygonal_Face_Set(const Step_Entity* record)
    : Ifc_Tessellated_Face_Set(record) {
  closed_ = geometry_read_logical(record, 1);
  geometry_read_list(record, 2, faces_);
  read_pn_index(record, 3);
}

void Ifc_Polygonal_Face_Set::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0 || !coordinates()) return;
  const Face_Set_Indexer ix = indexer();
  for (const Ifc_Indexed_Polygonal_Face* face : faces_) {
    m.begin_polygon();
    face->add_contours(ix);
    OpenGL::end_polygon();
  }
  m.shared_vertices = 1;
}

void Ifc_Polygonal_Face_Set::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (coordinates()) coordinates()->move_to_model(target, source);
  geometry_move_all(faces_, target, source);
}
