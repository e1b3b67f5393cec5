// Orientation repair: faces whose outside point lies inside the mesh are turned round. The
// inside tests go through a bounding-volume tree, so large meshes are repaired too.
#include <algorithm>
#include <utility>

#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "mesh_volume_sums.h"
#include "ray_parity.h"

namespace OpenGL {

namespace mesh_detail {

std::vector<uint8_t> inward_faces(const Solid& mesh, double epsilon) {
  std::vector<uint8_t> inward;
  inward.reserve(mesh.face_count);
  // The faces under repair themselves, never a reference copy of an earlier state: turning a
  // face does not change any crossing, so all tests can run before any face is turned.
  const Ray_Index index(mesh);
  for (const Face* f = mesh.faces; f; f = f->next) {
    const Vector3d n(f->normal);
    Vector3d centre;
    f->centroid(centre);
    inward.push_back(index.contains_point(centre + n * epsilon, n) ? 1 : 0);
  }
  return inward;
}

}  // namespace mesh_detail

void Solid::fix_orientation(double epsilon) {
  if (oriented) return;
  if (face_count != 0) {
    const BoundingBox bounds = current_box();
    if (mesh_detail::needs_repair(mesh_detail::projected_volume(*this, bounds, nullptr))) {
      const std::vector<uint8_t> inward = mesh_detail::inward_faces(*this, epsilon);
      size_t index = 0;
      for (Face* f = faces; f; f = f->next, ++index) {
        if (!inward[index]) continue;
        std::swap(f->v1, f->v2);
        f->normal = -f->normal;
      }
    }
  }
  oriented = 1;
}

}  // namespace OpenGL
