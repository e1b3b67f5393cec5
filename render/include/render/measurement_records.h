#pragma once
// The measurement lists a 3D view holds: measured segments and points, planar areas of products
// and the products measured by volume, weight or count.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <stack>
#include <vector>

#include "foundation/dptr_vct.h"
#include "ifc/mesh_gate.h"
#include "math/matrix.h"
#include "math/plane.h"
#include "math/vector3.h"

class Ifc_Product;
class Ifc_Mapped_Item;
namespace OpenGL {
struct Face;
class Render;
}  // namespace OpenGL

// A measured line or, when both ends coincide, a measured point. Points are held without the
// display shift of their products.
struct Segment {
  struct End {
    Vector3d point;
    Ifc_Product* product = nullptr;
  };
  End first;
  End second;
};

class SelectedSegment : public std::vector<Segment> {
 public:
  // Sum of the segment lengths; each length is also appended to `lengths`.
  double total_length(std::vector<double>& lengths) const;
  void remove_last() {
    if (!empty()) pop_back();
  }
};

// One planar area of one product; the faces are the mesh's, not owned. The faces of a product's
// own meshes are in model display coordinates; those of mapped items are the shared mesh's, in
// the item's coordinates, and each run of them carries the matrix that places it.
struct SelectedArea {
  // Faces from first_face up to the next part's first face lie under to_model.
  struct Item_Part {
    uint32_t first_face = 0;
    OpenGL::Matrix to_model;
  };

  SelectedArea() = default;
  SelectedArea(const SelectedArea& other);
  SelectedArea& operator=(const SelectedArea&) = delete;

  // Sum of the face areas in model units, mapped faces measured where they are placed.
  double area() const;
  // The area times |n . direction|, n the (placed) normal of the first face; 0 without faces.
  double projected_area(const Vector3d& direction) const;
  // Area-weighted centroid without the display shift, with the area's product; false (point 0)
  // when the faces have no area.
  bool centroid(Segment::End& out) const;
  // Distance between the two planes when parallel, 0 when not, -1 when either area has no
  // product or no faces.
  double distance_to(const SelectedArea* other) const;
  // The faces as GL triangles in the current colour, under the view's matrix, the display shift
  // and each part's placement. GL context current.
  void draw(OpenGL::Render& render) const;

  // Calls visit(face, matrix or null) for every face.
  template <class Visit>
  void for_each_face(Visit visit) const {
    size_t part = 0;
    for (uint32_t i = 0; i < faces.count(); ++i) {
      while (part + 1 < item_parts.size() && item_parts[part + 1].first_face <= i) ++part;
      const bool placed = !item_parts.empty() && item_parts[part].first_face <= i;
      visit(*faces[i], placed ? &item_parts[part].to_model : nullptr);
    }
  }

  OpenGL::Plane plane;  // model display coordinates
  Dptr_vct<OpenGL::Face*> faces{1};
  Ifc_Product* product = nullptr;
  double time = 0;  // click number; 0 until added to a selection
  Ifc_Mapped_Item* mapped_item = nullptr;  // the first mapped item the faces come from
  std::vector<Item_Part> item_parts;
};

using Area_List = std::vector<std::unique_ptr<SelectedArea>>;

// Appends the planar areas of the product's meshes (own meshes, else its mapped meshes) that a
// pick at `point` (world, with the display shift) selects: angle 180 every plane; -1 the picked
// plane; 0 every plane facing the picked one's way; any other angle the planes reached from the
// picked one by steps of at most that many degrees. With `given` its plane is the picked one.
// Planes within 0.001 share one area. The meshes' orientation is repaired on the way, inside the
// edit of the product's model.
void collect_plane_areas(const Mesh_Gate::Edit& edit, Ifc_Product& product, const Vector3d& point,
                         Area_List& out, double angle, const SelectedArea* given = nullptr);
void collect_plane_areas_all(const Mesh_Gate::Edit& edit, Ifc_Product& product,
                             const Vector3d& point, Area_List& out);

// The next number of the process's monotonic click counter (from 1).
double next_click_stamp();

// Areas by product (identity), then by plane.
struct SelectedAreaComparator {
  bool operator()(const SelectedArea* a, const SelectedArea* b) const;
};

class AreaSelection {
 public:
  AreaSelection() = default;
  ~AreaSelection() { clear(); }
  AreaSelection(const AreaSelection&) = delete;
  AreaSelection& operator=(const AreaSelection&) = delete;

  // Deletes every area and empties the undo stack.
  void clear();
  bool empty() const { return selected.empty(); }
  size_t size() const { return selected.size(); }

  // Starts a click: takes the next click number and pushes it on the undo stack; the areas
  // added until the next click carry it.
  void begin_click();
  // Toggles: an area without faces or area is ignored; an equivalent area held (same product
  // and plane) is removed; otherwise a copy is inserted with the current click's number.
  void add(const SelectedArea& area);
  // The area of the earliest click (the first in set order among equal ones); null when empty.
  SelectedArea* first_selected() const;
  // Keeps only a copy of the first selected area (with its number); the undo stack empties.
  void keep_first();
  // Removes every area added at or after the click `stamp`.
  void remove_since(double stamp);
  // Removes what the last click added.
  void undo();
  // Sum of the areas in set order; each area is also appended to `areas`.
  double total_area(std::vector<double>& areas) const;
  // Sum of the areas projected along the direction.
  double total(const Vector3d& direction) const;
  void draw(OpenGL::Render& render) const;

  std::set<SelectedArea*, SelectedAreaComparator> selected;  // owned
  std::stack<double, std::deque<double>> undo_stack;         // one click number per click

 private:
  double current_click_ = 0;
};

// Products measured by volume, weight or count; each one's measured flag is set while listed.
class SelectedVolume : public Dptr_vct<Ifc_Product*> {
 public:
  SelectedVolume() : Dptr_vct<Ifc_Product*>(1) {}
  void add(Ifc_Product* product);
  void remove(Ifc_Product* product);
  void remove_at(uint32_t index);
  void remove_last();
  void clear();
  // Sum of the kernel's volumes of the products. A product without geometry, with a mesh that
  // is not closed or with a value that is not finite adds nothing, and is counted in left_out.
  // Each product's volume (0 for one left out) is appended to `volumes`.
  double total(std::vector<double>& volumes, uint32_t& left_out) const;
};
