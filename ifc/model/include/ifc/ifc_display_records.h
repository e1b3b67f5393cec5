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
// no lists and keep their own kind, colours and triangles. Records are made by kind through the
// named constructors, so that kind, run and lists agree; a default record is one nothing has
// built (kind none, no run, no lists).
class IfcGeometricObject {
 public:
  IfcGeometricObject() = default;

  // The first record of a run of `run_length` meshes of one colour (1: a mesh alone), holding
  // the run's face and edge lists; its triangles are the mesh's.
  static IfcGeometricObject mesh_record(const OpenGL::Solid* mesh, const Rgba& base,
                                        bool own_colour, uint32_t face_list, uint32_t edge_list,
                                        uint32_t run_length = 1);
  // The first record of a run of `run_length` line items (1: an item alone), holding the run's
  // line list; it counts one triangle, so that a pass counts line items too.
  static IfcGeometricObject lines_record(const Rgba& base, bool own_colour, uint32_t edge_list,
                                         uint32_t run_length = 1);
  // A later record of the run `first` holds the lists of: first's kind, no lists of its own.
  // `mesh` for a run of meshes, null for line items.
  static IfcGeometricObject later_record(const IfcGeometricObject& first,
                                         const OpenGL::Solid* mesh, const Rgba& base,
                                         bool own_colour);

  Record_Kind kind() const { return kind_; }
  bool is_mesh() const { return kind_ == Record_Kind::mesh; }
  bool is_lines() const { return kind_ == Record_Kind::lines; }
  // The records this one's lists draw, itself included; 0 in the later records of a run (and in
  // a record nothing has built).
  uint32_t run_length() const { return run_length_; }
  // The first record of a run: the one whose lists draw the run.
  bool holds_run() const { return run_length_ != 0; }
  // Its lists are made: a first record of a run whose kind's list is there (a mesh's faces, a
  // line item's lines). A later record of a run, a record nothing has built and one whose lists
  // were deleted are not.
  bool built() const {
    return holds_run() && (kind_ == Record_Kind::mesh ? face_list_ != 0 : edge_list_ != 0);
  }
  uint32_t face_list() const { return face_list_; }
  uint32_t edge_list() const { return edge_list_; }
  const OpenGL::Solid* mesh() const { return mesh_; }

  // Deletes both display lists (ids that are not 0) and sets them to 0.
  void delete_lists();
  // With a colour of its own: a mesh record takes the base colour for its faces and the base
  // RGB halved (face alpha) for its edges, pure black faces then shown dark grey (26, 26, 26);
  // a line record takes the base colour for its lines. Otherwise the colours stay.
  void apply_base_colour();

  Rgba face_colour;
  Rgba edge_colour;
  Rgba base_colour;
  uint8_t has_own_colour = 0;

 private:
  // Beside has_own_colour, so that the record stays at 40 bytes.
  Record_Kind kind_ = Record_Kind::none;

 public:
  uint32_t triangle_count = 0;

 private:
  IfcGeometricObject(Record_Kind kind, const OpenGL::Solid* mesh, const Rgba& base,
                     bool own_colour, uint32_t face_list, uint32_t edge_list,
                     uint32_t run_length);
  // Stops the program (with the thread checks compiled in) when kind, run and lists disagree: a
  // record of no kind, a first record (`first`) of an empty run, a later record that counts a run
  // or holds lists, line items with a face list. The list workers and the draw passes read a
  // record's lists by these rules.
  void check_agreement(bool first) const;

  uint32_t face_list_ = 0;
  uint32_t edge_list_ = 0;
  uint32_t run_length_ = 0;
  const OpenGL::Solid* mesh_ = nullptr;  // not owned
};
// Products hold a record per mesh and line item; a model holds millions of them.
static_assert(sizeof(void*) != 8 || sizeof(IfcGeometricObject) == 40,
              "the display record grew");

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
