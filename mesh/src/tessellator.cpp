// The GLU tessellator front end and its callbacks. Each thread has its own tessellator and
// triangle assembly state; GLU's tessellator is plain CPU code and needs no GL context.
#include "mesh/tessellator.h"

#include <GL/glu.h>

#include <deque>

#include "mesh/solid.h"

namespace OpenGL {

namespace {
constexpr double min_face_area = 1e-9;

struct Tess_State {
  GLUtesselator* tess = nullptr;
  unsigned type = GL_TRIANGLES;
  Vector3d ring[3];
  int ring_count = 0;
  bool parity = false;
  Solid* target = nullptr;
  // Vertices GLU creates at self-intersections; a deque keeps their addresses fixed.
  std::deque<Vector3d> combined;

  Tess_State() = default;
  Tess_State(const Tess_State&) = delete;
  Tess_State& operator=(const Tess_State&) = delete;
  ~Tess_State() {
    if (tess != nullptr) gluDeleteTess(tess);
  }
};

Tess_State& state() {
  thread_local Tess_State s;
  return s;
}

// Drops ring entry i, keeping the order of the others.
void drop(Tess_State& s, int i) {
  for (int k = i; k + 1 < s.ring_count; ++k) s.ring[k] = s.ring[k + 1];
  --s.ring_count;
}

// The face (a, b, c) into the target mesh when its area exceeds 1e-9; null otherwise.
Face* emit(Tess_State& s) {
  const Vector3d &a = s.ring[0], &b = s.ring[1], &c = s.ring[2];
  Vector3d n = (c - b).cross(a - b);
  double len = n.length();
  if (!(len * 0.5 > min_face_area) || s.target == nullptr) return nullptr;
  Face* f = new_face();
  f->v0 = a;
  f->v1 = b;
  f->v2 = c;
  f->normal = Vector3f(n / len);
  s.target->add_face(f);
  return f;
}
}  // namespace

void tess_begin_cb(unsigned type) {
  Tess_State& s = state();
  s.type = type;
  s.ring_count = 0;
  s.parity = false;
}

void tess_vertex_cb(void* data) {
  Tess_State& s = state();
  const double* v = static_cast<const double*>(data);
  if (s.ring_count == 3) {
    if (s.type == GL_TRIANGLE_STRIP)
      drop(s, 0);
    else if (s.type == GL_TRIANGLE_FAN)
      drop(s, 1);  // the fan centre stays first
    else
      s.ring_count = 0;
  }
  s.ring[s.ring_count++] = Vector3d(v[0], v[1], v[2]);
  if (s.ring_count != 3) return;
  Face* f = emit(s);
  if (s.type == GL_TRIANGLE_STRIP) {
    // Every second strip triangle runs the other way; degenerate ones toggle the parity too.
    if (f != nullptr && s.parity) {
      std::swap(f->v1, f->v2);
      f->normal = -f->normal;
    }
    s.parity = !s.parity;
  }
}

void tess_combine_cb(double coords[3], void* /*data*/[4], float /*weight*/[4], void** out) {
  Tess_State& s = state();
  s.combined.emplace_back(coords[0], coords[1], coords[2]);
  *out = &s.combined.back().x;
}

void tess_end_cb() {}

void set_tess_target(Solid* target) { state().target = target; }

void create_tessellator() {
  Tess_State& s = state();
  if (s.tess != nullptr) return;
  s.tess = gluNewTess();
  if (s.tess == nullptr) return;
  gluTessCallback(s.tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&tess_begin_cb));
  gluTessCallback(s.tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&tess_vertex_cb));
  gluTessCallback(s.tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&tess_end_cb));
  gluTessCallback(s.tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&tess_combine_cb));
}

void delete_tessellator() {
  Tess_State& s = state();
  if (s.tess != nullptr) gluDeleteTess(s.tess);
  s.tess = nullptr;
}

void begin_polygon(Solid& target) {
  Tess_State& s = state();
  create_tessellator();
  target.oriented = 0;
  target.volume_factor = 1.0;
  target.box.reset();
  s.target = &target;
  s.combined.clear();
  if (s.tess != nullptr) gluBeginPolygon(s.tess);
}

void tess_vertex(const Vector3d* vertex) {
  Tess_State& s = state();
  if (vertex == nullptr || s.tess == nullptr) return;
  // GLU reads the coordinates and hands the same pointer back to the vertex callback.
  auto* coords = const_cast<double*>(&vertex->x);
  gluTessVertex(s.tess, coords, coords);
}

void next_contour() {
  Tess_State& s = state();
  if (s.tess != nullptr) gluNextContour(s.tess, GLU_INTERIOR);
}

void end_polygon() {
  Tess_State& s = state();
  if (s.tess != nullptr) gluEndPolygon(s.tess);
}

}  // namespace OpenGL
