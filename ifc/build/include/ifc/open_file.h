#pragma once
// The open-file pipeline: a path becomes a loaded model (model tree, layer tree, geometry,
// generated property rows) or a clean failure with its message. These are the model parts of the
// open and add-files commands, so they run and are tested without a window. Main thread; one
// load at a time (the entity store, the renumbering and the current tables are process-wide).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ifc/ifc_tree.h"
#include "ifc/input_check.h"
#include "ifc/lay_tree.h"

// Why a file cannot be opened at all, in the user's words: the language table's text of the
// problem, or the system's own for a missing or unreadable file; empty when there is none.
std::u16string input_problem_text(const Ifc_Input_Check& check);

// The message of a file that cannot be opened, naming the file and the reason.
std::u16string cannot_open_text(std::u16string_view path, std::u16string_view reason);

// Loads one file into `tree` and the layer tree: reads it, builds the model tree, the layer
// tree's types and membership branches, runs the whole-model geometry (recentring only when
// `pool_owner` is the tree itself) and generates the property rows. Texts go to `pool_owner`'s
// pool, so a revision shares its main model's pooled texts. The caller has an Ifc_Progress_Bar
// open. False when the reader fails (its own warning), the file has no IfcProject record, Stop
// was pressed, or the build threw (warning 14 with the path); the entity store is released on
// every path, and the caller deletes the tree and the layer tree after a false. A call made
// while a load runs (from an event handler) is refused with false. With `refusal`, a file whose
// header or data section is incomplete, whose unreadable records leave no model, or that holds
// no project (or a project library instead) shows nothing: why it was refused is put there, in
// the user's words, for the caller's one message; the count of unreadable records of a model that
// stands (warning 19) is told once the model stands. Besides a call refused while another load
// runs, only a Stop ends a load without a word.
// Wall times of the pipeline's stages, in seconds, and the process's CPU seconds in each (all
// threads; for benchmarks).
struct Load_Stage_Times {
  double read_s = 0;
  double tree_s = 0;
  double layers_s = 0;
  double geometry_s = 0;
  double rows_s = 0;
  double read_cpu_s = 0;
  double tree_cpu_s = 0;
  double layers_cpu_s = 0;
  double geometry_cpu_s = 0;
  double rows_cpu_s = 0;
};

// Told about a load's meshes while it runs, on the main thread: `ready` once the geometry stands
// (the rows are still to come; the meshes do not change after it). Should the load fail after
// it, the tree's mesh gate asks whoever holds the meshes to let go before they are deleted.
struct Load_Mesh_Watch {
  std::function<void(Ifc_Tree&)> ready;
};

bool load_ifc_model(Ifc_Tree* pool_owner, std::u16string_view path, Ifc_Tree* tree,
                    Lay_Tree* layers, Load_Stage_Times* times = nullptr,
                    std::u16string* refusal = nullptr, const Load_Mesh_Watch* watch = nullptr);

struct Opened_Model {
  std::unique_ptr<Ifc_Tree> tree;  // null when the file could not be loaded
  std::unique_ptr<Lay_Tree> layers;
  // Why the file was refused, when the reader or the build knows it and no message was shown
  // yet ("the file ends inside its data", "the file holds no project"); empty otherwise.
  std::u16string refusal;
};

// The open command's model part: a new tree (its own text-pool owner) and layer tree, the path
// in both file lists, load_ifc_model (with its refusal) under a progress window; the
// opened-files record's root is the tree's first root. The id tables are released and no object
// table stays current. It reads and builds beside a model that stays open: a failure leaves no
// store, no tree and no threads behind, and gives back what the load changed of the
// process-wide state (the current tables, text pool, schema and units, the file name, the model
// offset and the id counter), so the open model works on as before. `watch` hears of the meshes.
Opened_Model open_model_file(std::u16string_view path, Load_Stage_Times* times = nullptr,
                             const Load_Mesh_Watch* watch = nullptr);

// The add-files command's model part: each file is loaded into a tree of its own (sharing the
// open tree's text pool), gets its geometry in the open model's frame and its rows, and is
// merged into the open tree with fresh ids above the open tree's; the layer tree's branches are
// rebuilt. A file already opened, an empty path, or a file that fails is not added; when any
// was not added, warning 16 shows their number. With `refusals`, each file refused for a reason
// no warning told gets its message there (as `cannot_open_text` words it for an open), and
// warning 16 is left to the caller, to be shown after them. Returns the number not added.
int add_model_files(Ifc_Tree& open_tree, Lay_Tree& layers,
                    const std::vector<std::u16string>& paths,
                    std::vector<std::u16string>* refusals = nullptr);

// The revision command's model part: the file is loaded as a newer revision of the open model
// (sharing its text pool, in its frame), compared with it, and merged into it as a further
// root; the layer tree's types, storeys (storey mode 3: by revision) and membership branches
// are rebuilt and every product gets its membership and change rows. A path already in the
// revision list shows warning 15 and loads nothing; a file that fails leaves the open model,
// the layer tree and the revision list as they were; with `refusal`, why it was not loaded when
// no warning said so (as `open_model_file` tells it). True when the revision was merged.
bool open_revision_file(Ifc_Tree& open_tree, Lay_Tree& layers, std::u16string_view path,
                        std::u16string* refusal = nullptr);

// The tree grid's default expansion from a node to the end of its tree: projects, sites,
// buildings, property sets and quantity sets open, complex properties closed, a node's hidden
// property branch (and the children of a parent it is the only child of) not shown.
void expand_default_nodes(Smp_Node* node);
