// Cross-sections placed along a path joined point by point: the mesh of the sectioned solids
// and surfaces and of the sweeps along a directrix.
#include <cstddef>

#include "mesh/solid.h"
#include "mesh/tessellator.h"
#include "swept_builders.h"

namespace {

bool same_shape(const Placed_Section& a, const Placed_Section& b) {
  if (a.size() != b.size()) return false;
  for (size_t l = 0; l < a.size(); ++l)
    if (a[l].size() != b[l].size()) return false;
  return true;
}

// Two triangles rather than a quad: a side whose first triangle is degenerate (a profile point
// that meets its neighbour on one section only) keeps its second.
void add_side(OpenGL::Solid& mesh, const Vector3d& a0, const Vector3d& a1, const Vector3d& b1,
              const Vector3d& b0) {
  mesh.add_triangle(a0, a1, b1);
  mesh.add_triangle(b1, b0, a0);
}

// `ahead`: the cap faces along the way (the last section), else back (the first).
void add_cap(OpenGL::Solid& mesh, const Placed_Section& section, bool ahead) {
  mesh.begin_polygon();
  for (size_t l = 0; l < section.size(); ++l) {
    if (l != 0) OpenGL::next_contour();
    const std::vector<Vector3d>& loop = section[l];
    // The closing point repeats the first: the tessellator gets each corner once.
    const size_t n = loop.size() > 1 ? loop.size() - 1 : loop.size();
    for (size_t i = 0; i < n; ++i) OpenGL::tess_vertex(&loop[ahead ? i : n - 1 - i]);
  }
  OpenGL::end_polygon();
}

}  // namespace

bool build_section_sweep(OpenGL::Solid& mesh, const std::vector<Placed_Section>& sections,
                         bool closed) {
  if (sections.size() < 2) return true;
  for (size_t k = 1; k < sections.size(); ++k)
    if (!same_shape(sections[0], sections[k])) return false;
  for (size_t k = 0; k + 1 < sections.size(); ++k) {
    const Placed_Section& a = sections[k];
    const Placed_Section& b = sections[k + 1];
    for (size_t l = 0; l < a.size(); ++l)
      for (size_t i = 0; i + 1 < a[l].size(); ++i)
        add_side(mesh, a[l][i], a[l][i + 1], b[l][i + 1], b[l][i]);
  }
  if (!closed) return true;
  add_cap(mesh, sections.front(), false);
  add_cap(mesh, sections.back(), true);
  // Sections placed by a mirroring frame run the other way round.
  if (mesh_signed_volume6(mesh) < 0) mesh.flip();
  mesh.oriented = 1;
  return true;
}
