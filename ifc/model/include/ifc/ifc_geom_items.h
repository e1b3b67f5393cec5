#pragma once
// Bases of representation items and object placements with the operations the geometry run
// calls. The geometric classes themselves (points, directions, placements, surfaces, solids, ...)
// are the geometry kernel's; it installs them in the entity factory.
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/shared_parts.h"
#include "mesh/solid.h"
#include "ifc/display_list_compiler.h"
#include "ifc/geometry_issues.h"
#include "ifc/ifc_display_records.h"
#include "ifc/ifc_node.h"
#include "ifc/mesh_gate.h"
#include "math/matrix.h"

// Base of object placements: holds the cached world matrix. Subclasses (local placements)
// give the parent chain and their own relative placement.
class Ifc_Object_Placement : public Ifc_Node {
 public:
  Ifc_Object_Placement() = default;
  explicit Ifc_Object_Placement(const Step_Entity* record) : Ifc_Node(record) {}

  // Post-multiplies m by this placement's own relative placement (nothing here).
  virtual void apply_relative(OpenGL::Matrix& m) const;
  // Post-multiplies m by the relative placements of the parent chain, outermost first (nothing
  // here). A chain that loops in a malformed file contributes nothing.
  virtual void apply_parents(OpenGL::Matrix& m) const;
  // The placement this one is relative to; null at the root.
  virtual Ifc_Object_Placement* parent_placement() const;
  // Keeps what resolving this placement reads from objects others share (the curve a linear
  // placement measures along); nothing here. Main thread, before the world matrix is asked for.
  virtual void prepare_shared_parts() {}
  // prepare_shared_parts for this placement and every one up its chain (a loop ends the walk).
  void prepare_chain();
  // When the file also gives the placement as computed by its writer and the one computed here
  // lies more than 1 mm from it (known after prepare_shared_parts): the placement's file id;
  // else 0 (always here).
  virtual uint64_t off_given_position() const { return 0; }

  // m = m x world matrix, the world matrix computed once (parents, then own relative
  // placement) and cached. Safe to call from several threads.
  void apply_matrix(OpenGL::Matrix& m) const;
  // The cached world matrix is computed (its first element is not DBL_MAX).
  bool has_world_matrix() const;

  // The type id of the first placement up the chain (this one included) that this program
  // cannot evaluate, such as a placement along a curve; 0 when every link is understood. A
  // product placed by such a chain would be drawn in the wrong place.
  int32_t unevaluable_type() const;
  // Notes that the placement this one is relative to is of a type the program cannot evaluate.
  void set_unevaluable_parent(int32_t type_id) { unevaluable_parent_ = type_id; }

 private:
  int32_t unevaluable_parent_ = 0;
  mutable std::once_flag world_once_;
  mutable OpenGL::Matrix world_{world_matrix_unset()};
  static OpenGL::Matrix world_matrix_unset();
};

// The type id of a placement `record` for which no placement object was made (`made` is null):
// a placement the program cannot evaluate. 0 for no record, a made placement and a grid
// placement, whose products stay at the grid's origin as they always have; -1 for a record of a
// type the table lacks.
int32_t unevaluable_placement_type(const Step_Entity* record, const Ifc_Object_Placement* made);

class Ifc_Representation;

class Ifc_Representation_Item : public Ifc_Node {
 public:
  Ifc_Representation_Item() = default;
  explicit Ifc_Representation_Item(const Step_Entity* record) : Ifc_Node(record) {}
  bool assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) override {
    return ifc_item_assign_product(this, map, product);
  }
  // Builds the item's mesh (geometric items) or those of the items it maps (mapped items) inside
  // the edit; nothing here.
  virtual void build_mesh(const Mesh_Gate::Edit& edit) { (void)edit; }
  // Takes a colour from a style or a material: items that carry a style colour (geometric and
  // mapped items) keep it and mark it as their own; nothing here.
  virtual void set_style_colour(const Rgba& colour) { (void)colour; }
  // The item has a mesh with faces (mapped items: their representation has); false here.
  virtual bool has_faces() const { return false; }
  // The representation a mapped item places; null for every other item.
  virtual Ifc_Representation* mapped_representation() const { return nullptr; }
  // Mapped items: m = m x the mapping origin's matrix x the mapping target's matrix; nothing
  // for every other item.
  virtual void apply_mapping(OpenGL::Matrix& m) const { (void)m; }
  // The colour taken by set_style_colour and whether one was taken; grey and 0 here.
  virtual Rgba item_style_colour() const { return Rgba{}; }
  virtual uint8_t item_has_colour() const { return 0; }

  // 162 curves, 295 solids, 297 geometric sets, 332 mapped items, 0 others.
  int32_t item_kind() const { return item_kind_; }
  void set_item_kind(int32_t kind) { item_kind_ = kind; }

 private:
  int32_t item_kind_ = 0;
};

// What the thread checks call an item's mesh (foundation/shared_parts.h).
inline constexpr char item_mesh_part[] = "an item's mesh";

class Ifc_Geometric_Representation_Item : public Ifc_Representation_Item {
 public:
  Ifc_Geometric_Representation_Item() = default;
  explicit Ifc_Geometric_Representation_Item(const Step_Entity* record)
      : Ifc_Representation_Item(record) {}
  // Deletes the display lists of its shared record; the mesh returns its faces to the pool.
  ~Ifc_Geometric_Representation_Item() override;
  Ifc_Geometric_Representation_Item* as_geometric_item() override { return this; }

  // generate(), then the mesh takes the item's colour: has_colour and face colour from the
  // style, edge colour = edge_colour_of(style colour, its alpha).
  void build_mesh(const Mesh_Gate::Edit& edit) override;
  // Adds the mesh's area, volume (its not-closed indication is not passed on) and six extent
  // values, as the record's request flags ask.
  void add_quantities(Geometry_Quantities& quantities) override;
  // Drawn as lines (curves); false here.
  virtual bool is_drawable() const { return false; }
  // Hands the item's lines to the sink, in item coordinates; nothing here.
  virtual void draw_lines(Line_Sink& sink) const { (void)sink; }
  // Builds the item's own mesh (solids) or points (curves) inside the edit; nothing here.
  virtual void generate(const Mesh_Gate::Edit& edit) { (void)edit; }
  // generate() unless the item was generated before (by build_mesh or an earlier call): a
  // boolean result asks for the meshes of its operands, which the geometry run has built before
  // it (an earlier wave), maybe on another thread, and must then only read. On a worker only the
  // job that owns the item (Job_Owner_Mark) may generate it: a result whose operand no earlier
  // wave built stops the thread checks.
  void generate_once(const Mesh_Gate::Edit& edit);
  // Fills what generate() reads lazily from objects that other items may share (curve points,
  // profile outlines, a boolean's flattened operand list), with the calling thread's segment
  // settings. The geometry run calls it on the main thread for every item, in the order in
  // which the products reach them, and then builds the meshes on its workers, where nothing
  // shared is written. An item whose generate() reads nothing shared that is filled lazily
  // needs nothing here; nothing here.
  virtual void prepare_shared_parts() {}
  // What of the item's shape its kind leaves out (after generate); nothing here.
  virtual Undrawn_Geometry undrawn_geometry() const { return Undrawn_Geometry::none; }
  // The geometric items a boolean result is made of, as they stand after generate (the first
  // operand, then the second ones); none here. What they leave out, the result leaves out too.
  virtual std::vector<const Ifc_Geometric_Representation_Item*> operand_items() const { return {}; }
  // The operand whose mesh generate() turns outward in place (a clipping result's first
  // operand); null here. The geometry run orients it as soon as it is built, so that results
  // sharing it on other threads find it oriented and only read it.
  virtual Ifc_Geometric_Representation_Item* operand_oriented_in_place() const { return nullptr; }
  // For an item whose mesh is shared by mapped instances: once, while the record has no face
  // list and the mesh has faces, fills the record (triangle count, colour, mesh) and has the
  // compiler make its face and edge lists. Main thread.
  void build_display_lists(Display_List_Compiler& compiler);
  void set_style_colour(const Rgba& colour) override {
    style_colour = colour;
    has_colour = 1;
  }
  Rgba item_style_colour() const override { return style_colour; }
  uint8_t item_has_colour() const override { return has_colour; }

  // Gives the mesh's faces and edges back once no one draws or measures the mesh itself any
  // more (its product's world copy holds them); the area, volume and extents are kept for
  // add_quantities and has_faces stays true. build_mesh makes the mesh again.
  void release_mesh(const Mesh_Gate::Edit& edit);
  bool mesh_released() const { return released_figures_ != nullptr; }
  bool has_faces() const override { return mesh_.face_count != 0 || mesh_released(); }
  // The mesh, for reading, and for a change inside an edit.
  const OpenGL::Solid& mesh() const { return mesh_; }
  OpenGL::Solid& mesh(const Mesh_Gate::Edit&) { return mesh_; }
  IfcGeometricObject& display_record() { return record_; }
  Rgba style_colour;
  uint8_t has_colour = 0;
  // geometry_issue_* bits (ifc/geometry_issues.h) recorded while the mesh was built.
  uint8_t geometry_issues = 0;

 private:
  struct Released_Figures {
    double area = 0;
    double volume = 0;
    double extents[6] = {};
  };
  IfcGeometricObject record_;
  OpenGL::Solid mesh_;
  std::unique_ptr<Released_Figures> released_figures_;
  // Generated by the item plan's job that owns the item; a later wave's results only read it.
  Owned_Part<void, item_mesh_part> generated_;
};
