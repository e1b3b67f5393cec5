#pragma once
// What the model layer asks of the renderer to draw geometry: display lists compiled from meshes
// and from the lines of line items. The renderer implements it with GL (main thread, context
// current); the model layer and the geometry kernel never call GL themselves.
#include <cstddef>
#include <cstdint>
#include <span>

#include "math/matrix.h"

namespace OpenGL {
class Solid;
}
class Ifc_Geometric_Representation_Item;

// Receives the lines of a line item (curves), in the item's own coordinates.
class Line_Sink {
 public:
  virtual ~Line_Sink() = default;
  // A connected run of segments through the points, in order.
  virtual void line_strip(const Vector3d* points, size_t count) = 0;
};

// A line item and the matrix its lines are drawn under.
struct Placed_Lines {
  const Ifc_Geometric_Representation_Item* item = nullptr;
  OpenGL::Matrix matrix;
};

// Meshes drawn by one list, one after another.
using Mesh_Run = std::span<const OpenGL::Solid* const>;

class Display_List_Compiler {
 public:
  virtual ~Display_List_Compiler() = default;
  // A new list drawing the faces / feature edges of the meshes; 0 when they have none or no list
  // could be made.
  virtual uint32_t compile_run_faces(Mesh_Run meshes) = 0;
  virtual uint32_t compile_run_edges(Mesh_Run meshes) = 0;
  // The same for one mesh.
  uint32_t compile_faces(const OpenGL::Solid& mesh) {
    const OpenGL::Solid* one = &mesh;
    return compile_run_faces(Mesh_Run(&one, 1));
  }
  uint32_t compile_edges(const OpenGL::Solid& mesh) {
    const OpenGL::Solid* one = &mesh;
    return compile_run_edges(Mesh_Run(&one, 1));
  }
  // A new list drawing the lines of every item (Ifc_Geometric_Representation_Item::draw_lines)
  // under its matrix, one item after another; 0 when none could be made.
  virtual uint32_t compile_placed_lines(std::span<const Placed_Lines> items) = 0;
  // The same for one item.
  uint32_t compile_lines(const Ifc_Geometric_Representation_Item& item,
                         const OpenGL::Matrix& matrix) {
    const Placed_Lines one{&item, matrix};
    return compile_placed_lines(std::span<const Placed_Lines>(&one, 1));
  }
};
