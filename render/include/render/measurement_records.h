#pragma once
// The measurement lists a 3D view holds: measured segments and points, planar areas of products
// and the products measured by volume, weight or count.
#include <cstdint>
#include <deque>
#include <set>
#include <stack>
#include <vector>

#include "foundation/dptr_vct.h"
#include "math/plane.h"
#include "math/vector3.h"

class Ifc_Product;
class Ifc_Mapped_Item;
namespace OpenGL {
struct Face;
}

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

// One planar area of one product; the faces are the mesh's, not owned.
struct SelectedArea {
  SelectedArea() = default;
  SelectedArea(const SelectedArea& other);
  SelectedArea& operator=(const SelectedArea&) = delete;

  OpenGL::Plane plane;
  Dptr_vct<OpenGL::Face*> faces{1};
  Ifc_Product* product = nullptr;
  double time = 0;  // days; 0 until added to a selection
  Ifc_Mapped_Item* mapped_item = nullptr;
};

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

  std::set<SelectedArea*, SelectedAreaComparator> selected;  // owned
  std::stack<double, std::deque<double>> undo_stack;         // one time per click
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
};
