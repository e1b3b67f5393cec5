#pragma once
// Ifc_Product: an IFC product with its placement, representation, world meshes, display
// records, boxes, change flags and model-tree node. The geometry run fills the meshes; the
// renderer has the records compiled through a Display_List_Compiler.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/shared_parts.h"
#include "ifc/display_list_compiler.h"
#include "ifc/ifc_display_records.h"
#include "ifc/ifc_node.h"
#include "ifc/mesh_gate.h"
#include "math/bounding_box.h"
#include "math/matrix.h"

class Ifc_Object_Placement;
class Ifc_Product_Representation;
class Ifc_Representation_Item;
class Display_List_Compiler;
namespace OpenGL {
class Solid;
}

// What the thread checks call a product's boxes (foundation/shared_parts.h).
inline constexpr char product_boxes_part[] = "a product's boxes";

// Every function that changes the product's meshes takes the model's Mesh_Gate::Edit as its
// key; readers get the meshes const.
class Ifc_Product : public Ifc_Object {
 public:
  // The own meshes, for reading.
  using Mesh_View = std::span<const OpenGL::Solid* const>;
  // The own meshes, for a change of each in place.
  using Mesh_Edit_View = std::span<OpenGL::Solid* const>;

  Ifc_Product() = default;
  // ObjectPlacement (attribute 5) and Representation (attribute 6); element kind 2.
  explicit Ifc_Product(const Step_Entity* record);
  // Deletes its own meshes and the display lists of its records and frees its lists (never
  // referenced objects).
  ~Ifc_Product() override;

  void reset_boxes() override;
  bool is_product() const override { return true; }
  Dptr_vct<Ifc_Node*>* get_classifications() override { return &classifications_; }
  // quantities().
  void add_quantities(Geometry_Quantities& q) override { quantities(q); }
  uint64_t get_key() const override { return key(); }

  // ---- virtual operations added by products, in this order
  // Own meshes as display records, then line items and mapped instances (main thread, with the
  // compiler's GL context current). Lists stale is cleared.
  virtual void build_display_lists(Display_List_Compiler& compiler);
  // The problems that the items reached (mapped ones included) met while building become the
  // product's too. Reads the items only: products sharing items may collect at the same time.
  void collect_item_issues();
  virtual const char16_t* get_tag() const { return nullptr; }

  // hash64_wcs of the GlobalId; from revision index 1 on, of the GlobalId followed by the index
  // in decimal, so the same product of two revisions gets two keys.
  uint64_t key() const;
  // Clears the product fields of the record, then adds the area, volume and extents of every
  // mesh the solid iterator gives (own meshes, or world copies of mapped meshes) and the item
  // values of its representations. A mesh that is not closed makes product_volume 0.
  void quantities(Geometry_Quantities& q);

  // Deletes the display lists of every geometric record, empties both record vectors and marks
  // the lists stale.
  void clear_display_lists();
  // Own meshes exist, or an item of the representation has faces.
  bool has_geometry() const;
  // m = m x translate(-model offset) x scale(length factor of the product's project) x the
  // placement's world matrix (when there is a placement).
  void get_display_matrix(OpenGL::Matrix& m) const;
  // Boxes in model display coordinates (local) and moved by the display shift (world), computed
  // on first use after a reset; false (outputs untouched) while empty.
  bool get_local_box(Vector3d& min, Vector3d& max) const;
  bool get_world_box(Vector3d& min, Vector3d& max) const;
  // Middle of the world box; (0, 0, 0) when it is empty.
  Vector3d centre() const;
  // Sets both boxes directly (the local box is the given one less the display shift), as if
  // they had been computed; for callers that place products without meshes.
  void set_world_box(const Vector3d& min, const Vector3d& max);
  // Instance matrix := translation by the display shift; world box and centre recomputed.
  void apply_shift();
  // Appends the geometric items that the product's mapped items place (their meshes are shared
  // and drawn as instances), each as often as it is placed.
  void list_mapped_items(std::vector<Ifc_Geometric_Representation_Item*>& out) const;
  // The geometric items of the product's representations, and of those its mapped items place,
  // whose kind leaves some or all of their shape undrawn (Undrawn_Geometry), boolean operands
  // at any depth included; each once, in the order of the representation walk. After the
  // geometry run.
  std::vector<const Ifc_Geometric_Representation_Item*> undrawn_items() const;
  // The type id of the first item of a body representation the program makes no object for
  // (Ifc_Representation::unknown_item_type), in its own representations or those its mapped
  // items place; 0 when there is none.
  int32_t unknown_item_type() const;
  // One of the product's representations is a body representation (is_body_representation).
  bool has_body_representation() const;
  // Visits every geometric item with faces that the product's mapped items place (nested ones
  // included), with the mapped item that placed it and the matrix from the item's coordinates
  // to model display coordinates (display matrix x mappings; no display shift). Nothing once
  // the mapped items were replaced by own meshes.
  using Mapped_Mesh_Visit =
      std::function<void(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                         const OpenGL::Matrix& to_model)>;
  void for_each_mapped_mesh(const Mapped_Mesh_Visit& visit) const;
  // Visits the own meshes in runs of one colour (the same has-colour flag and face colour),
  // in order. The display records draw each run through one face and one edge list, which the
  // record of its first mesh holds: the records of a run are always coloured alike.
  void for_each_mesh_run(const std::function<void(Mesh_Run run)>& visit) const;

  // ---- opening cutting (one geometry worker per product at a time)
  // Subtracts the opening mesh from every mesh the product's iterator gives (mapped copies
  // become own meshes and the mapped items count as replaced). Meshes of more than
  // max_cut_faces faces are left uncut and flagged geometry_issue_openings_skipped. With
  // `refresh` the reference copy of each mesh is retaken first. `worker` chooses the edge
  // buffer (0 main thread, 1..64 workers).
  void cut_opening(const Mesh_Gate::Edit& edit, const OpenGL::Solid& opening, bool refresh,
                   int worker);
  // Deletes the reference copy of every own mesh.
  void free_reference_copies(const Mesh_Gate::Edit& edit);
  static constexpr uint32_t max_cut_faces = 32000;

  Ifc_Object_Placement* placement() const { return placement_; }
  // The type id of a placement on the product's chain that the program cannot evaluate
  // (unevaluable_placement_type); 0 when the product can be put in place. Such a product gets
  // no meshes and no display records: drawn anywhere, it would be drawn in the wrong place.
  int32_t unevaluable_placement() const;
  void set_placement(Ifc_Object_Placement* p) { placement_ = p; }
  Ifc_Product_Representation* representation() const { return representation_; }
  void set_representation(Ifc_Product_Representation* r) { representation_ = r; }
  Ifc_Tree_Node* tree_node() const { return tree_node_; }
  void set_tree_node(Ifc_Tree_Node* node) { tree_node_ = node; }
  uint16_t change_flags() const { return change_flags_; }
  void set_change_flags(uint16_t flags) { change_flags_ = flags; }
  // Revisions: the index in the model's file list of the revision this product came from, and
  // the same product in the previous and next revision where it differs.
  int32_t revision_index() const { return revision_index_; }
  void set_revision_index(int32_t i) { revision_index_ = i; }
  Ifc_Product* older_revision() const { return older_; }
  Ifc_Product* newer_revision() const { return newer_; }
  // Links this product as the newer counterpart of `older`.
  void link_older(Ifc_Product* older);
  // Follows the newer-counterpart links to the end.
  Ifc_Product* latest_revision();
  // No newer counterpart and not marked deleted.
  bool is_latest_revision() const;
  // True when this (new) product's geometry differs from the other (old) one. The geometry
  // kernel installs the full comparison; until then the world boxes are compared.
  bool geometry_differs(const Ifc_Product& other) const;
  using Geometry_Differs = bool (*)(const Ifc_Product& newer, const Ifc_Product& older);
  static void set_geometry_differs(Geometry_Differs compare);

  // Colours of every owned and mapped display record: both colours whole (set_colours), or the
  // face red, green and blue with each record's face alpha kept and the whole edge colour
  // (set_face_rgb).
  void set_colours(const Rgba& face, const Rgba& edge);
  void set_face_rgb(const Rgba& face, const Rgba& edge);

  std::vector<IfcGeometricObject>& geometric_records() { return geometric_records_; }
  std::vector<IfcMappedObject>& mapped_records() { return mapped_records_; }
  // World meshes owned by the product (deleted with it).
  Mesh_View meshes() const { return Mesh_View(meshes_.at(0), meshes_.count()); }
  Mesh_Edit_View meshes(const Mesh_Gate::Edit&) {
    return Mesh_Edit_View(meshes_.at(0), meshes_.count());
  }
  // Takes ownership of the mesh and appends it.
  void add_mesh(const Mesh_Gate::Edit& edit, OpenGL::Solid* mesh);
  // Deletes every own mesh.
  void delete_meshes(const Mesh_Gate::Edit& edit);

  // geometry_issue_* bits (ifc/geometry_issues.h) of the product's meshes, for the property
  // rows; 0 when its geometry was built without trouble.
  uint8_t geometry_issues = 0;
  // Opening cutting turned the mapped items into own meshes: from then on no instance records,
  // boxes or quantities come from them.
  uint8_t mapped_items_replaced = 0;
  // The display records must be (re)built before drawing.
  uint8_t lists_stale = 1;
  // Colour modes of the renderer.
  uint8_t colour_override = 0;
  Rgba override_colour;
  // Per-product offset applied when drawing (the renderer and the revision window set it).
  Vector3d display_shift;
  // Translation by the display shift (apply_shift).
  OpenGL::Matrix instance_matrix;

  // Written by the 3D view: the storey elevation the product was spread with (with the display
  // shift), the mark of the volume measurement and the key of the view's distance sort.
  float elevation_value = 0.0f;
  bool measured = false;
  float sort_key = 0.0f;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  void compute_boxes() const;
  void free_meshes();

  std::vector<IfcGeometricObject> geometric_records_;
  std::vector<IfcMappedObject> mapped_records_;
  uint16_t change_flags_ = 1;
  int32_t revision_index_ = 0;
  Ifc_Product* older_ = nullptr;
  Ifc_Product* newer_ = nullptr;
  Ifc_Object_Placement* placement_ = nullptr;
  int32_t unevaluable_placement_ = 0;
  Ifc_Product_Representation* representation_ = nullptr;
  Dptr_vct<OpenGL::Solid*> meshes_{1};
  Ifc_Tree_Node* tree_node_ = nullptr;
  Dptr_vct<Ifc_Node*> classifications_{1};
  // Boxes computed on first use after a reset: on the main thread, or on a geometry worker by
  // the job that owns the product (each worker its own products).
  struct Boxes {
    OpenGL::BoundingBox local;
    OpenGL::BoundingBox world;
  };
  mutable Owned_Part<Boxes, product_boxes_part> boxes_;
};

// The process-wide recentring translation in display units: every product mesh holds
// length factor x p - offset. Written on the main thread by the geometry run before its workers
// start; kept across loads, so that added files and revisions share the main model's origin.
Vector3d model_offset();
void set_model_offset(const Vector3d& offset);
