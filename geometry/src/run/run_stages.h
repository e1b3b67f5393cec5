#pragma once
// The two worker stages of the geometry run and the pieces of the opening stage that tests
// drive directly.
#include <cstdint>
#include <vector>

#include "ifc/mesh_gate.h"
#include "math/bounding_box.h"
#include "math/vector3.h"

class Ifc_Config;
class Progress_Bar;
struct Geometry_Run_Context;
struct Geometry_Run_Stats;
class Run_Failures;
class Ifc_Tree;
class Ifc_Tree_Node;
class Ifc_Product;

// What a run takes from outside the tree.
struct Geometry_Run_Input {
  // The settings the run's segment settings come from (null: the defaults).
  const Ifc_Config* config = nullptr;
  // The loading window's bar; null outside a load (nothing is shown, nothing stops the run).
  Progress_Bar* progress = nullptr;
  // The model offset in force, kept unless the model is recentred.
  Vector3d model_offset;
  // The model's plane angles are in degrees (else in radians).
  bool plane_angle_degrees = true;
  // The model box's centre (in metres) becomes the model offset.
  bool recentre = false;
};

// The run's stages one after the other (see run_model_geometry) on stats.workers workers, inside
// `edit` of the tree's meshes; the tree's geometry flag is set by the caller and cleared here
// when Stop ends the run. False then. The stages below hand the edit to their workers.
bool run_geometry_stages(Ifc_Tree& tree, const Mesh_Gate::Edit& edit,
                         const Geometry_Run_Input& input, Geometry_Run_Stats& stats);

// Where pass 1 stands in the run's progress: it covers the first `nodes` of `total` steps.
struct Item_Pass_Progress {
  int64_t nodes = 0;
  int64_t total = 1;
  // The run's percentage once `done` of the pass's `of` jobs are done.
  int percent(int64_t done, int64_t of) const {
    return of > 0 && total > 0 ? int(nodes * done / of * 100 / total) : 0;
  }
};

// Pass 1: every item mesh that the products (in tree order) reach, directly or through mapped
// items or as a boolean's operand, each once, on the run's workers (the calling thread prepares
// what items share, with each product's segment settings from `config`, then reports progress);
// then every product collects its items' problems.
// False when Stop was pressed (the items under way are finished first). Items whose build
// failed, and the results built from them, go to `failures`.
bool build_item_meshes_on_workers(const Mesh_Gate::Edit& edit,
                                  const std::vector<Ifc_Product*>& products,
                                  const Ifc_Config* config, const Geometry_Run_Context& run,
                                  const Item_Pass_Progress& pass, Run_Failures& failures);
// Stage 5: the main thread walks the tree and makes a job of every node that has an opening
// among its direct children (then skips that node's subtree, which the job owns); the run's
// workers cut, the largest jobs first. False when Stop was pressed (the jobs under way are
// finished first). The products of a job that failed go to `failures`.
bool run_opening_stage(const Mesh_Gate::Edit& edit, Ifc_Tree& tree, const Geometry_Run_Context& run,
                       Run_Failures& failures);
// Stage 6: the own meshes of every product (the model's products) and the shared meshes of
// mapped items (each once) go to the run's workers, the meshes with the most faces first. False
// when Stop was pressed. Meshes whose job failed go to `failures`.
bool run_edge_stage(const Mesh_Gate::Edit& edit, const std::vector<Ifc_Product*>& products,
                    const Geometry_Run_Context& run, Run_Failures& failures);

// Opening boxes cut since the host's reference copies were last taken (one list per worker).
using Opening_Box_List = std::vector<OpenGL::BoundingBox>;

// Walks the host's subtree: at every node, the node's opening children are cut from the node's
// product and from the products of its other children. Returns the number of nodes walked.
int64_t opening_job(const Mesh_Gate::Edit& edit, Ifc_Tree_Node* host, int worker,
                    Opening_Box_List& boxes);
// Cuts every mesh of every opening from every host. The reference copies of the hosts are
// retaken for the first opening and whenever an opening's box (grown by 5 %) overlaps one
// already cut since; they are freed at the end.
void cut_openings(const Mesh_Gate::Edit& edit, const std::vector<Ifc_Product*>& hosts,
                  const std::vector<Ifc_Product*>& openings, int worker, Opening_Box_List& boxes);
