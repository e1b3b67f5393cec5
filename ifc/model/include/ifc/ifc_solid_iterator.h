#pragma once
// The walk over every mesh of a product: its own world meshes, or, for a product without them,
// world-placed copies of the shared meshes of its mapped items. Quantities, opening cutting and
// the plug-in interface use it. An iterator is local to its caller.
#include <cstdint>
#include <memory>
#include <vector>

#include "ifc/mesh_gate.h"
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
  // Own meshes are repaired in place (started in an edit); copies after their faces were
  // copied.
  uint8_t fix_orientation = 0;
  uint8_t copy_edges = 0;
  // Own meshes are merged in place (started in an edit); copies after their edges were copied.
  uint8_t merge_edges = 0;

  // Resets, then lists the product's meshes: its own meshes when it has any; otherwise, unless
  // its mapped items were replaced, a copy of every mapped geometric item's mesh with faces,
  // transformed by its instance matrix (flipped when that mirrors). Read only: own meshes are
  // listed as they are.
  void start(const Ifc_Product& product);
  // The same inside an edit: own meshes are repaired and merged in place as the options ask,
  // and every mesh listed may be changed (changeable).
  void start(const Mesh_Gate::Edit& edit, Ifc_Product& product);
  const OpenGL::Solid* first();
  // Advances, never beyond the end.
  const OpenGL::Solid* next();
  const OpenGL::Solid* current() const;
  // The current mesh for a change: a copy, or an own mesh when started in an edit; null for an
  // own mesh of a read-only start.
  OpenGL::Solid* changeable();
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
    const OpenGL::Solid* mesh = nullptr;
    // The same mesh when it may be changed (a copy, or an own mesh listed in an edit).
    OpenGL::Solid* changeable = nullptr;
    bool owned = false;
  };
  void add_copy(const OpenGL::Solid& shared, const OpenGL::Matrix& instance);
  void add_copies(const Ifc_Product& product);

  std::vector<Entry> list_;
  size_t index_ = 0;
};
