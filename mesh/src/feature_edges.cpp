// Feature-edge extraction: the crease segments between non-coplanar triangles (general path) or
// the creases and boundary edges of meshes whose triangles share exact corners (vertex-pair
// path), and the copy and listing helpers of the segment list.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mesh/edge_vct.h"
#include "mesh/solid.h"
#include "spatial_keys.h"

namespace OpenGL {

using mesh_detail::Sweep_Box;

namespace {

constexpr double parallel_limit = 0.9999995;  // |cos| at or above: parallel or antiparallel
constexpr double same_point_sq = 1e-12;

double dot_normals(const Face* a, const Face* b) {
  return double(a->normal.x) * b->normal.x + double(a->normal.y) * b->normal.y +
         double(a->normal.z) * b->normal.z;
}

// Fills the per-thread candidate buffer with three edges per valid face; returns their count.
size_t collect_candidates(const Solid& mesh, Edge_Vct& buffer) {
  size_t n = 0;
  for (Face* f = mesh.faces; f; f = f->next) {
    if (!f->is_valid()) continue;
    while (int(n) + 4 >= buffer.capacity()) buffer.grow();
    const Vector3d* corners[3] = {&f->v0, &f->v1, &f->v2};
    for (int e = 0; e < 3; ++e) {
      Edge_x& c = buffer[int(n++)];
      c.a = *corners[e];
      c.b = *corners[(e + 1) % 3];
      c.direction = c.a - c.b;
      double len = c.direction.length();
      if (len != 0) c.direction /= len;
      c.face = f;
    }
  }
  return n;
}

// The overlap of two collinear candidates (j the earlier one), appended when it has a length.
void append_overlap(const Edge_x& j, const Edge_x& i, std::vector<Vector3d>& out) {
  const bool a1 = point_on_segment(j.a, j.b, i.a);
  const bool a2 = point_on_segment(j.a, j.b, i.b);
  const Vector3d* p = nullptr;
  const Vector3d* q = nullptr;
  if (a1 && a2) {
    p = &i.a;
    q = &i.b;
  } else {
    const bool b1 = point_on_segment(i.a, i.b, j.a);
    const bool b2 = point_on_segment(i.a, i.b, j.b);
    if (b1 && b2) {
      p = &j.a;
      q = &j.b;
    } else if (a1 && b1) {
      p = &i.a;
      q = &j.a;
    } else if (a1 && b2) {
      p = &i.a;
      q = &j.b;
    } else if (a2 && b1) {
      p = &i.b;
      q = &j.a;
    } else if (a2 && b2) {
      p = &i.b;
      q = &j.b;
    } else {
      return;
    }
  }
  if ((*p - *q).squared_length() < same_point_sq) return;
  out.push_back(*p);
  out.push_back(*q);
}

// Pairs (j, i), j < i, of candidates of different triangles whose grown boxes overlap: every
// pair that can share a stretch of edge, in the order in which a test of all pairs meets them.
std::vector<std::pair<uint32_t, uint32_t>> candidate_pairs(const Edge_x* c, size_t n) {
  std::vector<Sweep_Box> boxes(n);
  for (size_t k = 0; k < n; ++k) {
    const double reach = mesh_detail::on_segment_reach((c[k].a - c[k].b).length());
    boxes[k] = mesh_detail::segment_box(c[k].a, c[k].b, reach);
  }
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  mesh_detail::for_each_overlapping_pair(boxes, [&](uint32_t j, uint32_t i) {
    if (j / 3 == i / 3) return;  // edges of one triangle
    if (std::fabs(dot_normals(c[i].face, c[j].face)) >= parallel_limit) return;
    if (std::fabs(c[i].direction.dot(c[j].direction)) < parallel_limit) return;
    pairs.emplace_back(j, i);
  });
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Quantised corner of a shared-vertex mesh: triangles of these meshes meet at identical
// coordinates, so equal corners get equal keys.
constexpr double vertex_cell = 1e-6;

struct Vertex_Pair_Key {
  mesh_detail::Cell3 a, b;
  bool operator==(const Vertex_Pair_Key&) const = default;
  bool operator<(const Vertex_Pair_Key& o) const {
    auto t = [](const Vertex_Pair_Key& k) {
      return std::tie(k.a.x, k.a.y, k.a.z, k.b.x, k.b.y, k.b.z);
    };
    return t(*this) < t(o);
  }
};

struct Vertex_Pair_Hash {
  size_t operator()(const Vertex_Pair_Key& k) const {
    mesh_detail::Cell3_Hash h;
    return h(k.a) ^ (mesh_detail::mix64(h(k.b)) << 1);
  }
};

struct Vertex_Pair_Entry {
  const Vector3d* start;
  const Vector3d* end;
  const Face* face;
};

}  // namespace

void Solid::extract_edges(int worker) {
  if (!edge_points.empty()) return;
  if (shared_vertices) {
    extract_edges_indexed();
    return;
  }
  Edge_Vct& buffer = edge_buffer(worker);
  const size_t n = collect_candidates(*this, buffer);
  edges_merged = 0;
  if (n == 0) return;
  const Edge_x* c = &buffer[0];
  for (const auto& [j, i] : candidate_pairs(c, n)) append_overlap(c[j], c[i], edge_points);
}

void Solid::extract_edges_indexed() {
  if (!edge_points.empty()) return;
  shared_vertices = 0;
  edges_merged = 0;
  std::unordered_map<Vertex_Pair_Key, Vertex_Pair_Entry, Vertex_Pair_Hash> pairs;
  pairs.reserve(size_t(face_count) * 3);
  for (const Face* f = faces; f; f = f->next) {
    if (!f->is_valid()) continue;
    const Vector3d* face_corners[3] = {&f->v0, &f->v1, &f->v2};
    for (int e = 0; e < 3; ++e) {
      const Vector3d* a = face_corners[e];
      const Vector3d* b = face_corners[(e + 1) % 3];
      const auto ka = mesh_detail::cell_of(*a, vertex_cell);
      const auto kb = mesh_detail::cell_of(*b, vertex_cell);
      auto reversed = pairs.find({kb, ka});
      if (reversed != pairs.end()) {
        if (std::fabs(dot_normals(f, reversed->second.face)) >= parallel_limit)
          pairs.erase(reversed);  // coplanar neighbours: no feature edge
        continue;
      }
      pairs.try_emplace({ka, kb}, Vertex_Pair_Entry{a, b, f});
    }
  }
  std::vector<std::pair<Vertex_Pair_Key, Vertex_Pair_Entry>> remaining(pairs.begin(), pairs.end());
  std::sort(remaining.begin(), remaining.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  edge_points.reserve(edge_points.size() + remaining.size() * 2);
  for (const auto& [key, entry] : remaining) {
    edge_points.push_back(*entry.start);
    edge_points.push_back(*entry.end);
  }
}

void Solid::list_edges(std::vector<Edge>& out) {
  out.clear();
  merge_edges();
  out.reserve(edge_points.size() / 2);
  for (size_t k = 0; k + 1 < edge_points.size(); k += 2) {
    Edge e;
    e.start = &edge_points[k];
    e.end = &edge_points[k + 1];
    out.push_back(e);
  }
}

void Solid::copy_edges(const Solid& other) {
  const bool had_none = edge_points.empty();
  if (&other == this) {
    std::vector<Vector3d> own(edge_points.begin(), edge_points.end());
    edge_points.insert(edge_points.end(), own.begin(), own.end());
  } else {
    edge_points.insert(edge_points.end(), other.edge_points.begin(), other.edge_points.end());
  }
  if (had_none) {
    edges_merged = other.edges_merged;
    shared_vertices = other.shared_vertices;
  } else {
    edges_merged = 0;
    shared_vertices = 0;
  }
}

void Solid::copy_corners(const Solid& other) {
  for (const Vector3d& p : other.corners) corners.insert(p);
}

}  // namespace OpenGL
