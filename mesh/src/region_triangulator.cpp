/*
 * Triangulates a flat region bounded by contours of point indexes, using the GLU tessellator.
 * triangulate_region lifts the points to z = 0, registers the callbacks and feeds in the contours;
 * GLU answers through the callbacks, which reach the output by way of the Region_State passed as
 * polygon data. Vertices travel through GLU as integer indexes cast to pointers, not as addresses.
 * The resulting corners therefore number the input points first and the crossings found by GLU
 * after them.
 */
#include "mesh/region_triangulator.h"

#include <GL/glu.h>

#include <cstddef>
#include <cstdint>
#include <deque>

namespace OpenGL {

namespace {

struct Region_State {
  const std::vector<Region_Point>* points = nullptr;
  Region_Triangles* out = nullptr;
  // Coordinates of the crossings; a deque keeps their addresses fixed.
  std::deque<double> crossing_coords;
  bool failed = false;
};

using Callback = void (*)();

void on_begin(GLenum, void*) {}
// Empty but needed: while an edge flag callback is registered, GLU emits only separate triangles,
// never fans or strips. That is why on_begin can ignore the primitive type and corners can be read
// in threes.
void on_edge_flag(GLboolean, void*) {}

void on_vertex(void* data, void* state) {
  auto* s = static_cast<Region_State*>(state);
  s->out->corners.push_back(int(reinterpret_cast<intptr_t>(data)));
}

void on_combine(GLdouble coords[3], void* data[4], GLfloat weight[4], void** out_data,
                void* state) {
  auto* s = static_cast<Region_State*>(state);
  Region_Crossing c;
  for (int k = 0; k < 4; ++k) {
    c.source[k] = data[k] ? int(reinterpret_cast<intptr_t>(data[k])) : -1;
    c.weight[k] = data[k] ? weight[k] : 0.0f;
  }
  // Taken before the push, so the number matches the crossing's place after the input points: with
  // 10 points and 2 earlier crossings the new one is 12.
  const int index = int(s->points->size() + s->out->crossings.size());
  s->out->crossings.push_back(c);
  s->out->crossing_points.push_back({coords[0], coords[1]});
  *out_data = reinterpret_cast<void*>(intptr_t(index));
}

// GLU calls this in the middle of its work, so the error is only noted here and turned into a
// false result at the end; out may then hold part of a triangulation.
void on_error(GLenum, void* state) { static_cast<Region_State*>(state)->failed = true; }

}  // namespace

bool triangulate_region(const std::vector<Region_Point>& points,
                        const std::vector<std::vector<int>>& contours, Region_Rule rule,
                        Region_Triangles& out) {
  out = Region_Triangles();
  GLUtesselator* tess = gluNewTess();
  if (!tess) return false;
  Region_State state;
  state.points = &points;
  state.out = &out;
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(on_begin));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(on_edge_flag));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(on_vertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(on_combine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(on_error));
  // For two counter-clockwise squares that overlap, the shared part has winding 2 and the rest 1.
  // The positive rule keeps their union, the other rule only the shared part.
  gluTessProperty(
      tess, GLU_TESS_WINDING_RULE,
      rule == Region_Rule::positive ? GLU_TESS_WINDING_POSITIVE : GLU_TESS_WINDING_ABS_GEQ_TWO);
  // Fixes counter-clockwise in u, v as positive winding. Left to itself, GLU would derive a normal
  // from the points, and a clockwise contour could then count as positive.
  gluTessNormal(tess, 0, 0, 1);
  // GLU reads the coordinates until the polygon ends: one stable array for all of them.
  std::vector<GLdouble> coords(points.size() * 3);
  for (size_t i = 0; i < points.size(); ++i) {
    coords[3 * i] = points[i].u;
    coords[3 * i + 1] = points[i].v;
    coords[3 * i + 2] = 0.0;
  }
  gluTessBeginPolygon(tess, &state);
  for (const std::vector<int>& contour : contours) {
    gluTessBeginContour(tess);
    // An index outside points is skipped, which joins its neighbours in the contour directly.
    for (int i : contour)
      if (i >= 0 && size_t(i) < points.size())
        gluTessVertex(tess, &coords[3 * size_t(i)], reinterpret_cast<void*>(intptr_t(i)));
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  if (out.corners.size() % 3 != 0) state.failed = true;
  return !state.failed;
}

}  // namespace OpenGL
