#pragma once
// The walk over every mesh of a product: its own world meshes, or, for a product without them,
// world-placed copies of the shared meshes of its mapped items. Quantities, opening cutting and
// the plug-in interface use it. An iterator is local to its caller.
#include <cstdint>
#include <memory>
#include <vector>

#include "math/matrix.h"

class Ifc_Product;
namespace OpenGL {
class Solid;
}

class Ifc_Solid_Iterator {
 public:
  Ifc_Solid_Iterator() = default;
  ~Ifc_Solid_Iterator() { reset(); }
  Ifc_Solid_Iterator(const Ifc_Solid_Iterator&) = delete;
  Ifc_Solid_Iterator& operator=(const Ifc_Solid_Iterator&) = delete;

  // Options, read by start.
  uint8_t copy_faces = 1;
  // Own meshes are repaired in place; copies after their faces were copied.
  uint8_t fix_orientation = 0;
  uint8_t copy_edges = 0;
  // Own meshes are merged in place; copies after their edges were copied.
  uint8_t merge_edges = 0;

  // Resets, then lists the product's meshes: its own meshes when it has any; otherwise, unless
  // its mapped items were replaced, a copy of every mapped geometric item's mesh with faces,
  // transformed by its instance matrix (flipped when that mirrors).
  void start(Ifc_Product& product);
  OpenGL::Solid* first();
  // Advances, never beyond the end.
  OpenGL::Solid* next();
  OpenGL::Solid* current() const;
  // The mesh at the current index is a copy the iterator owns (not one of the product's).
  bool current_is_copy() const;
  // Hands the current copy over to the caller (the list keeps a null there); null for an own
  // mesh.
  std::unique_ptr<OpenGL::Solid> take_current_copy();
  size_t size() const { return list_.size(); }
  // Deletes the owned copies, empties the list, index 0.
  void reset();

 private:
  struct Entry {
    OpenGL::Solid* mesh = nullptr;
    bool owned = false;
  };
  void add_copy(const OpenGL::Solid& shared, const OpenGL::Matrix& instance);

  std::vector<Entry> list_;
  size_t index_ = 0;
};
