#pragma once
// The meshes of the CSG primitives in their own coordinates, apart from the IFC classes that
// place them: closed, outward, every vertex shared exactly by the faces that meet there. Round
// shapes are the polyhedra inscribed in them, with `sides` segments (at least 3) to a full
// circle. They read nothing but their arguments, so any thread may build them.

namespace OpenGL {
class Solid;
}

// The box [0, x] x [0, y] x [0, z].
void build_block(OpenGL::Solid& mesh, double x, double y, double z);
// The base [0, x] x [0, y] at z = 0 and the apex (x / 2, y / 2, h).
void build_rectangular_pyramid(OpenGL::Solid& mesh, double x, double y, double h);
// Axis along z, base centred on the origin, top at z = h.
void build_cylinder(OpenGL::Solid& mesh, double radius, double h, int sides);
// Base of the given radius centred on the origin, apex at (0, 0, h).
void build_cone(OpenGL::Solid& mesh, double radius, double h, int sides);
// Centred on the origin: `sides` meridians, and half as many bands (rounded up) from pole to
// pole, so that a great circle through the poles has as many segments as the equator.
void build_sphere(OpenGL::Solid& mesh, double radius, int sides);
