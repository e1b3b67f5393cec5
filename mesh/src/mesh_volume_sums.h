#pragma once
// Volume by projected sums and the orientation repair behind it, shared by Solid::volume (which
// measures without changing the mesh) and Solid::fix_orientation (which applies the repair).
#include <cstdint>
#include <vector>

#include "mesh/solid.h"

namespace OpenGL::mesh_detail {

struct Volume_Sums {
  double volume = 0;        // before volume_factor
  bool not_closed = false;  // the sums disagree: open or self-overlapping mesh
};

// Volume of the faces as they are; `flipped` (optional, one entry per face in list order) marks
// faces that count with reversed orientation. The mesh must have faces.
Volume_Sums projected_volume(const Solid& mesh, const BoundingBox& box,
                             const std::vector<uint8_t>* flipped);

// One entry per face in list order: 1 when the point just outside the face (centroid + normal x
// epsilon) lies inside the mesh's own faces by ray parity, so the face points inwards.
std::vector<uint8_t> inward_faces(const Solid& mesh, double epsilon);

// Whether orientation repair is due: the volume is not positive or the sums disagree.
inline bool needs_repair(const Volume_Sums& sums) { return !(sums.volume > 0) || sums.not_closed; }

// A mesh with faces whose sums agree as the faces stand (no repair): closed and outward.
bool is_closed(const Solid& mesh);

}  // namespace OpenGL::mesh_detail
