#pragma once
// Triangles of a planar region given as contours of 2D points, chosen by winding number: the
// part covered positively (a shape's boundary counter-clockwise less clockwise contours taken
// out of it), or the part covered twice or more (a boundary and a grid of cells over it give the
// shape cut along the grid lines). Faces are divided so in their surface's parameter space. Runs
// GLU's tessellator with its own object and state per call, so any number of threads may use it
// at once.
#include <vector>

namespace OpenGL {

struct Region_Point {
  double u = 0.0;
  double v = 0.0;
};

// A point the tessellator made where edges cross or points coincide: up to four source points
// (indices into the point list) with their weights.
struct Region_Crossing {
  int source[4] = {-1, -1, -1, -1};
  float weight[4] = {0, 0, 0, 0};
};

struct Region_Triangles {
  // Three indices per triangle into the points: the given ones, then the crossings in order
  // (index points.size() + k is crossing k). Counter-clockwise in (u, v).
  std::vector<int> corners;
  std::vector<Region_Crossing> crossings;
  std::vector<Region_Point> crossing_points;
};

enum class Region_Rule { positive, at_least_two };

// False when the tessellator reports an error; `out` then holds nothing usable.
bool triangulate_region(const std::vector<Region_Point>& points,
                        const std::vector<std::vector<int>>& contours, Region_Rule rule,
                        Region_Triangles& out);

}  // namespace OpenGL
