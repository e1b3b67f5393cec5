#pragma once
// Front end of the GLU polygon tessellator, which turns polygons with holes into faces of a
// target mesh. Each thread that tessellates has its own tessellator and state (created on first
// use; GLU's tessellator needs no GL context). Between begin_polygon and end_polygon exactly one
// mesh is the target; vertices passed in must stay valid until end_polygon, and the vertices
// GLU creates at self-intersections live until the next begin_polygon.
#include "math/vector3.h"

namespace OpenGL {

class Solid;

// Creates the calling thread's tessellator unless it exists (begin_polygon does it too).
void create_tessellator();
// Deletes the calling thread's tessellator; the next polygon creates a new one.
void delete_tessellator();
// Starts a polygon into `target` (see Solid::begin_polygon).
void begin_polygon(Solid& target);
// Feeds a vertex of the current contour; null is ignored.
void tess_vertex(const Vector3d* vertex);
// The following vertices form a hole (GLU_INTERIOR).
void next_contour();
// Tessellates; the triangles go into the target mesh.
void end_polygon();

// GLU callbacks (registered by create_tessellator; public for tests of the triangle assembly).
// GLU_TESS_BEGIN: GL_TRIANGLES 4, GL_TRIANGLE_STRIP 5, GL_TRIANGLE_FAN 6.
void tess_begin_cb(unsigned type);
// GLU_TESS_VERTEX: data points to three doubles.
void tess_vertex_cb(void* data);
// GLU_TESS_COMBINE: stores a copy of the new point and hands out its stable address.
void tess_combine_cb(double coords[3], void* data[4], float weight[4], void** out);
// GLU_TESS_END: nothing.
void tess_end_cb();
// Makes the mesh the target of the callbacks without a GLU polygon (tests).
void set_tess_target(Solid* target);

}  // namespace OpenGL
