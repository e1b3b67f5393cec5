#pragma once
// The loaded model: a generic tree whose roots are the projects of the loaded files, with its
// text pool and its id tables, and the registries on the process-wide current tables.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ifc/entity_deps.h"
#include "ifc/ifc_file_list.h"
#include "ifc/mesh_gate.h"

class Ifc_Node;
class Ifc_Tree_Node;
class Ifc_Project;
class Ifc_Product;
class Ifc_Tree;

// Worker threads of the geometry run's stages unless the caller asks for another count: the
// machine's hardware threads, at least four.
int default_geometry_workers();

// What one geometry run did: wall time of each stage, products met and triangles made.
struct Geometry_Run_Stats {
  double item_meshes_s = 0;
  double world_copies_s = 0;
  double openings_s = 0;
  double edges_s = 0;
  uint64_t products = 0;
  uint64_t triangles = 0;  // faces of the products' own meshes after the openings were cut
  int workers = 0;         // worker threads of the run's stages
  // Products whose geometry failed with an error (flagged geometry_issue_failed), and the step
  // id of the first of them in tree order (0 for none).
  uint64_t failed_products = 0;
  uint32_t first_failed_id = 0;
};

// Thrown by new_node_for_entity for a missing record (a reference to a record not in the file).
class EntityNotFoundException : public std::runtime_error {
 public:
  EntityNotFoundException() : std::runtime_error("EntityNotFoundException") {}
};

class Ifc_Tree : public Smp_Tree {
 public:
  Ifc_Tree();
  // Deletes every object of the id -> object table (ascending ids), then the text pool, the
  // tables, the file lists and, last, the nodes. Current tables or pool that point into this
  // tree are reset to none. Readers of its meshes let go of them first.
  ~Ifc_Tree() override;

  // Both tables get the entity store's count and become the current tables.
  void size_id_tables();
  void make_object_table_current();
  void make_node_table_current();
  // Store in this tree's own tables, whatever is current.
  void register_object(Ifc_Node* object);
  void register_node(Ifc_Tree_Node* node);
  // Removes and returns the object at the id (null at or beyond the count).
  Ifc_Node* take_object(uint32_t id);
  Ifc_Node* object_at(uint32_t id) const;
  void clear_object_marks();
  int64_t max_entity_id() const;
  void release_node_table();
  void rebuild_node_table();
  // Deletes the node with its subtree (detaching it first). No slot of this tree's id -> node
  // table and no product is left naming one of the deleted nodes; their objects stay in the
  // tree's object table.
  void release_subtree(Ifc_Tree_Node* top);
  Ifc_Project* first_project() const;
  // Nodes of group objects (systems, zones, groups) that have no place in the tree: the layer
  // tree links its membership branches to them, and they hold the groups' property branches.
  // The tree owns them and registers them with its nodes; each is adopted once.
  const std::vector<Ifc_Tree_Node*>& group_nodes() const { return group_nodes_; }
  void adopt_group_node(Ifc_Tree_Node* node);
  // Hands the group nodes over (a tree merged into another); this tree keeps none.
  std::vector<Ifc_Tree_Node*> take_group_nodes() { return std::exchange(group_nodes_, {}); }
  Vector3d project_offset() const;
  void set_project_offset(double x, double y, double z);
  void activate_project_units(bool flag);

  // The whole-model geometry run (installed by the geometry kernel, set_geometry_run): item
  // meshes, world meshes, recentring (when asked; otherwise the model offset of the main model
  // stays), openings and feature edges. True when the model's geometry exists, also when it had
  // been generated before; false after Stop, or without a geometry kernel (a programming error:
  // asserted in debug builds, warned once on stderr otherwise). After a false the
  // generated flag is clear. `stats`, when given, receives the stage times and counts.
  // `workers` threads build the item meshes, cut the openings and find the feature edges
  // (clamped to what the kernel has edge buffers for). The run is handed the edit it changes
  // the meshes in.
  bool generate_geometry(bool recentre, Geometry_Run_Stats* stats = nullptr,
                         int workers = default_geometry_workers());
  using Geometry_Run = bool (*)(Ifc_Tree& tree, const Mesh_Gate::Edit& edit, bool recentre,
                                Geometry_Run_Stats* stats, int workers);
  static void set_geometry_run(Geometry_Run run);
  // Maps every own mesh of the product by M = translate(-offset) x scale(scale) (followed by a
  // translation by offset / scale with keep_position), so that p' = scale x p - offset; its
  // boxes reset. Any thread inside the edit, one product each.
  static void transform_product_solids(const Mesh_Gate::Edit& edit, Ifc_Product& product,
                                       const Vector3d& offset, double scale, bool keep_position);
  // Moves the model to a new offset: every product's records cleared, its own meshes moved by
  // old offset - new offset and its boxes reset; then the model box is recomputed.
  void move_model_offset(double x, double y, double z);

  // Every change of the products' meshes opens an edit here first (those above, the tree's
  // deletion, a merge into it): a reader of the meshes on other threads lets go of them. The
  // edit is the key the changing functions of products and items take.
  Mesh_Gate& mesh_gate() { return mesh_gate_; }

  Dptr_vct<Ifc_Node*>& objects() { return objects_; }
  Dptr_vct<Ifc_Tree_Node*>& nodes() { return nodes_; }
  Ifc_Strings& text_pool() { return pool_; }
  Ifc_File_List& revision_files() { return revision_files_; }
  Ifc_File_List& opened_files() { return opened_files_; }

  Vector3d box_min;
  Vector3d box_max;
  int32_t storey_merge_mode = 0;  // 0 by GlobalId, 1 by elevation, 2 by name, 3 revisions
  uint8_t classifications_present = 0;
  uint8_t geometry_generated = 1;
  // File ids ("#12") of the records with a product shape that the model-tree build made no
  // object for (a type the program does not support), those with a body representation first,
  // each part ascending: the open tells of them.
  std::vector<uint64_t> products_without_object;
  // File ids of the spatial relationships the build could not follow (relating no object the
  // tree can hold, or closing a loop), in the order met: the open tells of them.
  std::vector<uint64_t> unfollowed_relations;

 private:
  void delete_nodes();

  Mesh_Gate mesh_gate_;
  std::vector<Ifc_Tree_Node*> group_nodes_;
  Ifc_File_List revision_files_;
  Ifc_File_List opened_files_;
  Ifc_Strings pool_;
  Dptr_vct<Ifc_Node*> objects_{1};
  Dptr_vct<Ifc_Tree_Node*> nodes_{1};
};

void clear_current_object_table();

// Registries on the current tables.
void register_object(Ifc_Node* object);
Ifc_Node* find_object(uint32_t id);
void register_node(Ifc_Tree_Node* node);
Ifc_Tree_Node* find_node(uint32_t id);
// The node for a record: a new one with its object, the registered one when unplaced; when
// placed, the same node detached for a product, else a deep copy. Null when no object exists.
Ifc_Tree_Node* node_for_entity(const Step_Entity* record);
// The registered node of the id, else a new registered one (throws EntityNotFoundException
// when the store holds no record of the id). Null for records that never get a node.
Ifc_Tree_Node* node_for_id(uint32_t id);
Ifc_Tree_Node* bind_object_to_node(Ifc_Node* object);
// Tree_Ost_Building_Node for sites, buildings, storeys and spaces, else Ifc_Tree_Node.
Ifc_Tree_Node* new_node_for_entity(const Step_Entity* record);

// Grows a table so that index i exists (zero-filled new slots) and stores the item there.
template <class T>
void ifc_table_store(Dptr_vct<T>& table, uint32_t i, T item) {
  if (i >= table.capacity()) {
    uint32_t need = i + 1 - table.capacity();
    // Geometric growth keeps appending new ids (generated rows) linear overall; an eighth, not
    // a half: the new slots are zero-filled (so touched), and on a large model the ids made
    // after the load take only a few percent beyond the file's.
    uint32_t eighth = table.capacity() / 8;
    uint32_t step = eighth > table.grow_step() ? eighth : table.grow_step();
    table.grow(need > step ? need : step);
  }
  if (i >= table.count()) table.set_count(i + 1);
  *table.at(i) = item;
}
