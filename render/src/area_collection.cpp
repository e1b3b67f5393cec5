// The planar areas a pick selects on a product: the picked plane, every plane facing the same
// way, the planes of a curved surface, or all of them.
#include <cfloat>
#include <cmath>

#include "geometry/mapped_items.h"
#include "ifc/ifc_product.h"
#include "mesh/plane_grouper.h"
#include "mesh/solid.h"
#include "render/measurement_records.h"

namespace {

constexpr double pi = 3.141592653589793;

// The plane of the item's coordinates in model display coordinates.
OpenGL::Plane placed_plane(const OpenGL::Plane& plane, const OpenGL::Matrix& to_model) {
  OpenGL::Plane out;
  out.normal = plane.normal;
  to_model.transform_normal(out.normal);
  const Vector3d on_plane = to_model.transform_point(Vector3d(plane.normal) * -plane.distance);
  out.distance = -Vector3d(out.normal).dot(on_plane);
  return out;
}

// The areas of one product by plane group, and the plane nearest the pick.
class Area_Collector {
 public:
  Area_Collector(Ifc_Product& product, const Vector3d& point, bool find_picked)
      : product_(product), local_(point - product.display_shift), find_picked_(find_picked) {}

  // A mesh in model display coordinates (to_model null) or placed by to_model.
  void add_mesh(OpenGL::Solid& mesh, const OpenGL::Matrix* to_model, Ifc_Mapped_Item* item) {
    if (find_picked_) pick_nearest(mesh, to_model);
    OpenGL::Plane_Face_Map groups;
    mesh.collect_faces_by_plane(groups);
    for (OpenGL::Plane_Faces& group : groups) {
      const OpenGL::Plane plane = to_model ? placed_plane(group.plane, *to_model) : group.plane;
      SelectedArea& area = area_of(plane);
      if (to_model) {
        if (!area.mapped_item) area.mapped_item = item;
        area.item_parts.push_back({area.faces.count(), *to_model});
      }
      for (OpenGL::Face* face : group.faces) area.faces.add(face);
    }
  }

  void set_picked(const OpenGL::Plane& plane) {
    picked_ = plane;
    found_ = true;
  }

  // Moves the selected areas to out; the rest are freed with the collector.
  void select(double angle, Area_List& out) {
    if (angle == 180) {
      for (auto& area : areas_) out.push_back(std::move(area));
      return;
    }
    if (!found_) return;
    if (angle == -1) {
      const size_t group = grouper_.group_of(picked_);
      if (group < areas_.size()) out.push_back(std::move(areas_[group]));
      return;
    }
    if (angle == 0) {
      for (auto& area : areas_) {
        const OpenGL::Vector3f d = area->plane.normal - picked_.normal;
        if (d.squared_length() < 1e-6f) out.push_back(std::move(area));
      }
      return;
    }
    // Planes linked to the picked one by steps of at most the angle; faces need not touch.
    const double limit = angle * pi / 180;
    std::vector<OpenGL::Plane> stack{picked_};
    while (!stack.empty()) {
      const OpenGL::Plane top = stack.back();
      stack.pop_back();
      for (auto& area : areas_) {
        if (!area) continue;
        const OpenGL::Vector3f& n = area->plane.normal;
        const float c = std::fmax(-1.0f, std::fmin(1.0f, top.normal.dot(n)));
        if (std::acos(c) <= limit) {
          stack.push_back(area->plane);
          out.push_back(std::move(area));
        }
      }
    }
  }

 private:
  SelectedArea& area_of(const OpenGL::Plane& plane) {
    const size_t group = grouper_.group_of(plane);
    if (group == areas_.size()) {
      areas_.push_back(std::make_unique<SelectedArea>());
      areas_.back()->plane = grouper_.representative(group);
      areas_.back()->product = &product_;
    }
    return *areas_[group];
  }

  // The plane under the pick, compared by its distance in model units.
  void pick_nearest(OpenGL::Solid& mesh, const OpenGL::Matrix* to_model) {
    Vector3d probe = local_;
    OpenGL::Matrix inverse;
    if (to_model) {
      if (!OpenGL::Matrix::invert(*to_model, inverse)) return;
      probe = inverse.transform_point(local_);
    }
    OpenGL::Plane plane;
    if (mesh.nearest_face_plane(probe, plane) == DBL_MAX) return;
    if (to_model) plane = placed_plane(plane, *to_model);
    const double distance = std::fabs(plane.signed_distance(local_));
    if (distance < best_) {
      best_ = distance;
      set_picked(plane);
    }
  }

  Ifc_Product& product_;
  Vector3d local_;
  bool find_picked_;
  OpenGL::Plane_Grouper grouper_;
  Area_List areas_;  // by group
  OpenGL::Plane picked_;
  bool found_ = false;
  double best_ = DBL_MAX;
};

}  // namespace

void collect_plane_areas(const Mesh_Gate::Edit& edit, Ifc_Product& product, const Vector3d& point,
                         Area_List& out, double angle, const SelectedArea* given) {
  Area_Collector collector(product, point, angle != 180 && !given);
  if (product.meshes().size() != 0) {
    for (OpenGL::Solid* mesh : product.meshes(edit))
      if (mesh) collector.add_mesh(*mesh, nullptr, nullptr);
  } else {
    product.for_each_mapped_mesh([&](Ifc_Representation_Item& mapped,
                                     Ifc_Geometric_Representation_Item& item,
                                     const OpenGL::Matrix& to_model) {
      collector.add_mesh(item.mesh(edit), &to_model, dynamic_cast<Ifc_Mapped_Item*>(&mapped));
    });
  }
  if (given) collector.set_picked(given->plane);
  collector.select(angle, out);
}

void collect_plane_areas_all(const Mesh_Gate::Edit& edit, Ifc_Product& product,
                             const Vector3d& point, Area_List& out) {
  collect_plane_areas(edit, product, point, out, 180);
}
