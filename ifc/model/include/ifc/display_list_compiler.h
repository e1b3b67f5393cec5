#pragma once
// What the model layer asks of the renderer to draw geometry: display lists compiled from meshes
// and from the lines of line items. The renderer implements it with GL (main thread, context
// current); the model layer and the geometry kernel never call GL themselves.
#include <cstddef>
#include <cstdint>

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

class Display_List_Compiler {
 public:
  virtual ~Display_List_Compiler() = default;
  // A new list drawing the mesh's faces / feature edges; 0 when none could be made.
  virtual uint32_t compile_faces(const OpenGL::Solid& mesh) = 0;
  virtual uint32_t compile_edges(const OpenGL::Solid& mesh) = 0;
  // A new list drawing the item's lines (Ifc_Geometric_Representation_Item::draw_lines) under
  // the matrix; 0 when none could be made.
  virtual uint32_t compile_lines(const Ifc_Geometric_Representation_Item& item,
                                 const OpenGL::Matrix& matrix) = 0;
};
