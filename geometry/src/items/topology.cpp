// Loops, bounds, faces and face sets: faces go to the polygon tessellator as contours of their
// loop vertices, outer bounds first, every other bound as a hole.
#include "geometry/topology.h"

#include <algorithm>
#include <memory>

#include "../attribute_reads.h"
#include "../surfaces/face_uv_mesh.h"
#include "../surfaces/surface_map.h"
#include "geometry/curves.h"
#include "geometry/curves_bspline.h"
#include "geometry/placements.h"
#include "mesh/solid.h"
#include "mesh/tessellator.h"
#include "ifc/ifc_schema_ids.h"

namespace {
// Fewer vertices than this make no contour.
constexpr uint32_t min_contour_vertices = 3;
}  // namespace

void Ifc_Topological_Representation_Item::add_contour(bool) {}

// ---- Vertices and edges

Ifc_Vertex_Point::Ifc_Vertex_Point(const Step_Entity* record)
    : Ifc_Vertex(record), vertex_geometry_(geometry_read_object<Ifc_Cartesian_Point>(record, 0)) {
  if (vertex_geometry_) position_ = vertex_geometry_->coordinates();
}

const Vector3d* Ifc_Vertex_Point::vertex_coordinates() const {
  return vertex_geometry_ ? &position_ : nullptr;
}

void Ifc_Vertex_Point::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (vertex_geometry_) vertex_geometry_->move_to_model(target, source);
}

Ifc_Edge::Ifc_Edge(const Step_Entity* record)
    : Ifc_Topological_Representation_Item(record),
      edge_start_(geometry_read_object<Ifc_Vertex>(record, 0)),
      edge_end_(geometry_read_object<Ifc_Vertex>(record, 1)) {}

const Vector3d* Ifc_Edge::own_vertex(int i) const {
  const Ifc_Vertex* v = i == 0 ? edge_start_ : i == 1 ? edge_end_ : nullptr;
  return v ? v->vertex_coordinates() : nullptr;
}

const Vector3d* Ifc_Edge::edge_vertex(int i) const { return own_vertex(i); }

bool Ifc_Edge::edge_points(std::vector<Vector3d>& out) const {
  out.clear();
  const Vector3d* a = edge_vertex(0);
  const Vector3d* b = edge_vertex(1);
  if (!a || !b) return false;
  out = {*a, *b};
  return true;
}

void Ifc_Edge::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (edge_start_) edge_start_->move_to_model(target, source);
  if (edge_end_) edge_end_->move_to_model(target, source);
}

Ifc_Oriented_Edge::Ifc_Oriented_Edge(const Step_Entity* record)
    : Ifc_Edge(record),
      edge_element_(geometry_read_object<Ifc_Edge>(record, 2)),
      orientation_(geometry_read_logical(record, 3)) {
  // An oriented edge naming itself would walk forever.
  if (edge_element_ == this) edge_element_ = nullptr;
}

int Ifc_Oriented_Edge::vertex_count() const {
  return edge_element_ ? edge_element_->vertex_count() : 2;
}

const Vector3d* Ifc_Oriented_Edge::edge_vertex(int i) const {
  const int k = orientation_ ? i : vertex_count() - 1 - i;
  if (edge_element_) return edge_element_->edge_vertex(k);
  return own_vertex(k);
}

bool Ifc_Oriented_Edge::edge_points(std::vector<Vector3d>& out) const {
  if (!edge_element_) return Ifc_Edge::edge_points(out);
  if (!edge_element_->edge_points(out)) return false;
  if (!orientation_) std::reverse(out.begin(), out.end());
  return true;
}

void Ifc_Oriented_Edge::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (edge_element_) edge_element_->move_to_model(target, source);
  Ifc_Edge::move_references(target, source);
}

Ifc_Edge_Curve::Ifc_Edge_Curve(const Step_Entity* record)
    : Ifc_Edge(record),
      edge_geometry_(ifc_attribute_object(record, 2)),
      same_sense_(geometry_read_logical(record, 3)) {}

bool Ifc_Edge_Curve::edge_points(std::vector<Vector3d>& out) const {
  const Vector3d* a = edge_vertex(0);
  const Vector3d* b = edge_vertex(1);
  if (!a || !b) return false;
  const auto* curve = dynamic_cast<const Ifc_Curve*>(edge_geometry_);
  if (curve && curve->sample_between(*a, *b, same_sense_, out)) return true;
  // A B-spline that cannot be evaluated fails its face; other curves the kernel does not sample
  // fall back to a straight side.
  if (const auto* spline = dynamic_cast<const Ifc_BSpline_Curve*>(curve))
    if (!spline->usable()) return false;
  out = {*a, *b};
  return true;
}

void Ifc_Edge_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (edge_geometry_) edge_geometry_->move_to_model(target, source);
  Ifc_Edge::move_references(target, source);
}

// ---- Loops

bool Ifc_Loop::loop_points(std::vector<Vector3d>& out) const {
  out.clear();
  return false;
}

bool Ifc_Poly_Loop::loop_points(std::vector<Vector3d>& out) const {
  out.clear();
  for (const Ifc_Node* p : polygon_)
    out.push_back(static_cast<const Ifc_Cartesian_Point*>(p)->position());
  return out.size() >= min_contour_vertices;
}

Ifc_Poly_Loop::Ifc_Poly_Loop(const Step_Entity* record) : Ifc_Loop(record) {
  const uint32_t n = step_param_list_size(record, 0);
  polygon_.reserve(n);
  for (uint32_t j = 0; j < n; ++j)
    if (auto* p = dynamic_cast<Ifc_Cartesian_Point*>(
            ifc_get_or_create(step_param_list_entity(record, 0, int(j)))))
      polygon_.add(p);
}

void Ifc_Poly_Loop::add_contour(bool forward) {
  const uint32_t n = polygon_.count();
  if (n < min_contour_vertices) return;
  for (uint32_t j = 0; j < n; ++j) {
    const auto* p = static_cast<const Ifc_Cartesian_Point*>(polygon_[forward ? j : n - 1 - j]);
    OpenGL::tess_vertex(&p->position());
  }
}

void Ifc_Poly_Loop::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  ifc_move_all_to_model(polygon_, target, source);
}

Ifc_Vertex_Loop::Ifc_Vertex_Loop(const Step_Entity* record)
    : Ifc_Loop(record), loop_vertex_(ifc_attribute_object(record, 0)) {}

void Ifc_Vertex_Loop::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (loop_vertex_) loop_vertex_->move_to_model(target, source);
}

Ifc_Edge_Loop::Ifc_Edge_Loop(const Step_Entity* record) : Ifc_Loop(record) {
  geometry_read_list(record, 0, edge_list_);
}

void Ifc_Edge_Loop::add_contour(bool forward) {
  const uint32_t n = edge_list_.count();
  if (n < min_contour_vertices) return;
  for (uint32_t j = 0; j < n; ++j)
    OpenGL::tess_vertex(edge_list_[forward ? j : n - 1 - j]->edge_vertex(0));
}

bool Ifc_Edge_Loop::loop_points(std::vector<Vector3d>& out) const {
  out.clear();
  std::vector<Vector3d> piece;
  for (const Ifc_Edge* edge : edge_list_) {
    if (!edge->edge_points(piece)) return false;
    // The joint is the previous edge's last point.
    const size_t skip = out.empty() ? 0 : 1;
    out.insert(out.end(), piece.begin() + std::min(skip, piece.size()), piece.end());
  }
  // The last edge ends where the first began.
  if (out.size() > 1) out.pop_back();
  return out.size() >= 2;
}

void Ifc_Edge_Loop::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(edge_list_, target, source);
}

// ---- Bounds, faces and face sets

Ifc_Face_Bound::Ifc_Face_Bound(const Step_Entity* record)
    : Ifc_Topological_Representation_Item(record),
      bound_(geometry_read_object<Ifc_Loop>(record, 0)),
      orientation_(geometry_read_logical(record, 1)) {}

void Ifc_Face_Bound::add_contour(bool) {
  if (bound_) bound_->add_contour(orientation_);
}

bool Ifc_Face_Bound::is_outer() const { return type_id() == ifc_type::IfcFaceOuterBound; }

void Ifc_Face_Bound::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (bound_) bound_->move_to_model(target, source);
}

Ifc_Face::Ifc_Face(const Step_Entity* record) : Ifc_Topological_Representation_Item(record) {
  geometry_read_list(record, 0, bounds_);
}

bool Ifc_Face::tessellate_into(OpenGL::Solid& mesh) {
  if (bounds_.count() == 0) return false;
  const uint32_t before = mesh.face_count;
  mesh.begin_polygon();
  for (Ifc_Face_Bound* b : bounds_)
    if (b->is_outer()) b->add_contour(true);
  for (Ifc_Face_Bound* b : bounds_) {
    if (b->type_id() != ifc_type::IfcFaceBound) continue;
    OpenGL::next_contour();
    b->add_contour(true);
  }
  OpenGL::end_polygon();
  return mesh.face_count != before;
}

void Ifc_Face::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(bounds_, target, source);
}

Ifc_Face_Surface::Ifc_Face_Surface(const Step_Entity* record)
    : Ifc_Face(record),
      face_surface_(ifc_attribute_object(record, 1)),
      same_sense_(geometry_read_logical(record, 2)) {}

bool Ifc_Face_Surface::tessellate_into(OpenGL::Solid& mesh) {
  std::unique_ptr<Surface_Map> map;
  const Surface_Map_Result made = make_surface_map(face_surface_, map);
  if (made == Surface_Map_Result::not_a_surface_kind) return Ifc_Face::tessellate_into(mesh);
  if (made != Surface_Map_Result::made) return false;
  std::vector<Face_Loop> loops;
  // Outer bounds first: the others are placed in their turn of a periodic surface.
  std::vector<const Ifc_Face_Bound*> order(bounds().begin(), bounds().end());
  std::stable_partition(order.begin(), order.end(),
                        [](const Ifc_Face_Bound* b) { return b->is_outer(); });
  for (const Ifc_Face_Bound* b : order) {
    Face_Loop points;
    // A vertex loop (a pole or apex) bounds nothing; the surface's own range covers it.
    if (!b->bound() || dynamic_cast<const Ifc_Vertex_Loop*>(b->bound())) continue;
    if (!b->bound()->loop_points(points)) return false;
    if (!b->orientation()) std::reverse(points.begin(), points.end());
    loops.push_back(std::move(points));
  }
  return divide_face_on_surface(*map, std::move(loops), same_sense_, mesh);
}

void Ifc_Face_Surface::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (face_surface_) face_surface_->move_to_model(target, source);
  Ifc_Face::move_references(target, source);
}

Ifc_Connected_Face_Set::Ifc_Connected_Face_Set(const Step_Entity* record)
    : Ifc_Topological_Representation_Item(record) {
  geometry_read_list(record, 0, faces_);
}

uint32_t Ifc_Connected_Face_Set::tessellate_into(OpenGL::Solid& mesh) {
  uint32_t empty = 0;
  for (Ifc_Face* f : faces_)
    if (!f->tessellate_into(mesh)) ++empty;
  return empty;
}

void Ifc_Connected_Face_Set::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  geometry_move_all(faces_, target, source);
}
