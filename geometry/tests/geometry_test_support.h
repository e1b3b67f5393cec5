#pragma once
// Shared checks and fixture of the geometry item tests: a STEP text loaded into the store with
// the geometry classes registered, and mesh measurements made here (signed volume, area,
// closedness by matched directed edges) so the tests do not depend on the code they check.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "geometry/geometry_init.h"
#include "mesh/solid.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_entity_factory.h"
#include "step_text_fixture.h"

namespace geometry_test {

// A STEP data section (records "#1=...;") with the geometry classes in the factory.
class Items : public Step_Text_Fixture {
 public:
  explicit Items(const std::string& data, int schema = 2) {
    geometry_init();
    EXPECT_TRUE(load_text(data, schema));
  }
  template <class T>
  T* get(uint32_t file_id) {
    return dynamic_cast<T*>(ifc_get_or_create(record(file_id)));
  }
};

inline double signed_volume(const OpenGL::Solid& m) {
  double sum = 0;
  for (const OpenGL::Face* f = m.faces; f; f = f->next) sum += f->v0.dot(f->v1.cross(f->v2));
  return sum / 6;
}

inline double area(const OpenGL::Solid& m) {
  double sum = 0;
  for (const OpenGL::Face* f = m.faces; f; f = f->next)
    sum += (f->v1 - f->v0).cross(f->v2 - f->v0).length() / 2;
  return sum;
}

// Closed and consistently oriented: every directed edge (vertices quantised to 1e-6) is met by
// exactly one edge running the other way.
inline bool closed(const OpenGL::Solid& m) {
  using Key = std::tuple<long long, long long, long long>;
  auto key = [](const Vector3d& v) {
    return Key{std::llround(v.x * 1e6), std::llround(v.y * 1e6), std::llround(v.z * 1e6)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (const OpenGL::Face* f = m.faces; f; f = f->next) {
    const Vector3d* v[3] = {&f->v0, &f->v1, &f->v2};
    for (int i = 0; i < 3; ++i) ++edges[{key(*v[i]), key(*v[(i + 1) % 3])}];
  }
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) return false;
  }
  return !edges.empty();
}

// A cube of the given size with its lowest corner at (at, at, at) as a faceted B-rep of poly
// loops with outward faces: records #first .. #first+28; the closed shell is #first+27 and the
// B-rep #first+28.
inline std::string cube_brep(double size = 1, double at = 0, int first = 1) {
  auto n = [&](int k) { return "#" + std::to_string(first + k - 1); };
  auto c = [&](int bit) { return std::to_string(at + (bit ? size : 0)); };
  std::string s;
  // Points 1..8: corner i has x = bit 0, y = bit 1, z = bit 2.
  for (int i = 0; i < 8; ++i)
    s += n(i + 1) + "=IFCCARTESIANPOINT((" + c(i & 1) + "," + c(i & 2) + "," + c(i & 4) + "));\n";
  // Faces as corner numbers (1-based), counter-clockwise seen from outside.
  const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                           {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
  for (int f = 0; f < 6; ++f) {
    std::string pts;
    for (int k = 0; k < 4; ++k) pts += (k ? "," : "") + n(faces[f][k]);
    s += n(9 + 2 * f) + "=IFCPOLYLOOP((" + pts + "));\n";
    s += n(10 + 2 * f) + "=IFCFACEOUTERBOUND(" + n(9 + 2 * f) + ",.T.);\n";
  }
  std::string face_list;
  for (int f = 0; f < 6; ++f) {
    s += n(22 + f) + "=IFCFACE((" + n(10 + 2 * f) + "));\n";
    face_list += (f ? "," : "") + n(22 + f);
  }
  s += n(28) + "=IFCCLOSEDSHELL((" + face_list + "));\n";
  s += n(29) + "=IFCFACETEDBREP(" + n(28) + ");\n";
  return s;
}

}  // namespace geometry_test
