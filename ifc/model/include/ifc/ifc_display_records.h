#pragma once
// Display records of products and geometric items: display-list ids and colours of one drawn
// mesh or line item. The lists are made by the renderer; the model layer only deletes them,
// through the hook of ifc_context.h.
#include <cstdint>

#include "math/rgba.h"

namespace OpenGL {
class Solid;
}

// What a display record draws: the faces and edges of a mesh, or line items (their edges only).
// `none` in a record nothing has built.
enum class Record_Kind : uint8_t { none, mesh, lines };

// Display record of one mesh or line item. Records in a row may draw through one pair of lists:
// the first record of such a run holds them and counts the run's records, the later ones hold
// no lists and keep their own kind, colours and triangles.
struct IfcGeometricObject {
  uint32_t face_list = 0;
  uint32_t edge_list = 0;
  Rgba face_colour;
  Rgba edge_colour;
  Rgba base_colour;
  uint8_t has_own_colour = 0;
  Record_Kind kind = Record_Kind::none;
  uint32_t triangle_count = 0;
  // The records this one's lists draw, itself included; 0 in the later records of a run.
  uint32_t run_length = 0;
  const OpenGL::Solid* mesh = nullptr;  // not owned

  bool is_mesh() const { return kind == Record_Kind::mesh; }
  bool is_lines() const { return kind == Record_Kind::lines; }
  // Deletes both display lists (ids that are not 0) and sets them to 0.
  void delete_lists();
  // With a colour of its own: a mesh record takes the base colour for its faces and the base
  // RGB halved (face alpha) for its edges, pure black faces then shown dark grey (26, 26, 26);
  // a line record takes the base colour for its lines. Otherwise the colours stay.
  void apply_base_colour();
};

// Display record of one instance of a mapped item's shared mesh.
struct IfcMappedObject {
  IfcGeometricObject* shared = nullptr;  // owned by the mapped item
  Rgba face_colour;
  Rgba edge_colour;
  Rgba base_colour;
  uint8_t has_own_colour = 0;
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // With a colour of its own: as IfcGeometricObject::apply_base_colour, the shared record's
  // kind deciding between faces and lines. Without one, when the shared record has its own
  // colour: the shared record applies it and the instance copies its face and edge colours.
  void apply_base_colour();
};
