#pragma once
// A storey of the attached model as a 3D view keeps it: its model-tree node (or, for storeys
// merged across loaded files, its layer-tree node), the world box of its products and its
// elevation when the file gives one. Kept in ordered sets, lowest first.
#include <cstdint>
#include <set>

#include "math/vector3.h"

class Ifc_Tree_Node;
class Lay_Tree_Node;

struct Storey {
  Ifc_Tree_Node* node = nullptr;        // null in the merged set
  Lay_Tree_Node* layer_node = nullptr;  // null in the model's set
  Vector3d min;
  Vector3d max;
  // The storey's elevation in metres (the file's value times the length factor); unset = 0, 0.
  uint8_t has_elevation = 0;
  double elevation = 0.0;

  // Where the storey stands: its elevation when set, else the lowest z of its box.
  double height_key() const { return has_elevation ? elevation : min.z; }

  // Lower height first, then the lower box. A strict weak ordering whatever mix of storeys with
  // and without elevation; storeys equal by both keep their insertion order in a Storey_Set, so
  // two buildings with a storey at the same elevation keep both.
  bool operator<(const Storey& other) const {
    const double a = height_key();
    const double b = other.height_key();
    if (a != b) return a < b;
    return min.z < other.min.z;
  }
};

// Ordered storeys; equal ones are all kept, in the order they were found.
using Storey_Set = std::multiset<Storey>;

// The storey entity's elevation of the node's object, scaled by its project's length factor;
// unset (and non-finite values treated as unset) when the object is no storey or has none.
void storey_elevation_of(const Ifc_Tree_Node* node, Storey& storey);
