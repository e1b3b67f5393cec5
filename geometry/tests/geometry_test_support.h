#pragma once
// Shared checks and fixture of the geometry item tests: a STEP text loaded into the store with
// the geometry classes registered, and the mesh measurements of mesh_test_shapes.h (made there,
// not by the kernel, so the tests do not depend on the code they check).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/geometry_init.h"
#include "mesh/solid.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/mesh_gate.h"
#include "mesh_test_shapes.h"
#include "step_text_fixture.h"

namespace geometry_test {

// Items built outside a geometry run change their meshes inside an edit of a gate of no model,
// open for the whole test program (opened on the main thread at the first call).
inline const Mesh_Gate::Edit& item_edit() {
  static Mesh_Gate gate;
  static const Mesh_Gate::Edit edit(gate);
  return edit;
}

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

// The mesh checks made here, shared with the mesh-kernel tests.
using mesh_test::area;
using mesh_test::closed;
using mesh_test::signed_volume;

// Volume of an m-sided prism inscribed in a cylinder of radius r and length l.
inline double prism_volume(int m, double r, double l) {
  return m / 2.0 * std::sin(2 * 3.141592653589793 / m) * r * r * l;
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
