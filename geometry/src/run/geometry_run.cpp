// The whole-model geometry run: item meshes, world copies, recentring, then the opening and
// feature-edge stages on worker threads.
#include "geometry/geometry_run.h"

#include <algorithm>
#include <chrono>

#include "foundation/ifc_config.h"
#include "foundation/shared_parts.h"
#include "foundation/ui_services.h"
#include "mesh/edge_vct.h"
#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "geometry/tessellation_settings.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_store.h"
#include "item_mesh_release.h"
#include "parallel_jobs.h"
#include "run_progress.h"
#include "run_stages.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The project's length factor and the model offset (`offset`, the one in force), set aside while
// meshes are built in the file's own length unit; the run's epsilon in file units meanwhile.
// Everything goes back when the scope ends, on every path out of the run.
class File_Units_Scope {
 public:
  File_Units_Scope(Ifc_Tree& tree, Geometry_Run_Context& run, const Vector3d& offset)
      : run_(run),
        project_(tree.first_project()),
        factor_(project_ ? project_->length_scale : 1.0),
        offset_(offset) {
    if (project_) project_->length_scale = 1.0;
    set_model_offset(Vector3d{});
    run_.length_factor = factor_ > 0 ? factor_ : 1.0;
    run_.epsilon = factor_ > 0 ? OpenGL::display_epsilon / factor_ : OpenGL::display_epsilon;
  }
  ~File_Units_Scope() { restore(); }
  File_Units_Scope(const File_Units_Scope&) = delete;
  File_Units_Scope& operator=(const File_Units_Scope&) = delete;

  // The saved factor and offset back and the run's epsilon in display units (once).
  void restore() {
    if (restored_) return;
    restored_ = true;
    if (project_) project_->length_scale = factor_;
    set_model_offset(offset_);
    run_.epsilon = OpenGL::display_epsilon;
  }

 private:
  Geometry_Run_Context& run_;
  Ifc_Project* project_;
  double factor_;
  Vector3d offset_;
  bool restored_ = false;
};

// World copies of the product's item meshes (mapped items stay shared and are drawn as
// instances). A mirroring placement flips the copies so their faces still point outwards. Any
// thread: only the product's own meshes change (its display lists are cleared before).
void build_world_meshes(const Mesh_Gate::Edit& edit, Ifc_Product& product) {
  // A run after a stopped one starts the product's meshes afresh.
  product.delete_meshes(edit);
  product.mapped_items_replaced = 0;
  if (!product.representation()) return;
  // Put nowhere rather than in the wrong place: no copies, and its mapped items place nothing.
  if (product.unevaluable_placement() != 0) {
    product.mapped_items_replaced = 1;
    return;
  }
  OpenGL::Matrix matrix;
  if (product.placement()) product.placement()->apply_matrix(matrix);
  const bool mirrors = matrix.determinant3() < 0;
  for_each_copied_item(product, [&](Ifc_Geometric_Representation_Item& g) {
    auto* mesh = new OpenGL::Solid;
    mesh->copy_faces(g.mesh());
    mesh->copy_edges(g.mesh());
    mesh->copy_corners(g.mesh());
    if (product.placement()) {
      mesh->transform(matrix);
      if (mirrors) mesh->flip();
    }
    mesh->has_colour = g.has_colour;
    mesh->face_colour = g.style_colour;
    mesh->edge_colour = edge_colour_of(g.style_colour, g.style_colour.a);
    product.add_mesh(edit, mesh);
  });
}

// The model's products in tree order (a model tree holds far more nodes than products); those
// below the first root come first, `first_root_count` of them.
std::vector<Ifc_Product*> tree_products(Ifc_Tree& tree, size_t& first_root_count) {
  std::vector<Ifc_Product*> products;
  Smp_Node* root = tree.first_root();
  const Smp_Node* after_first = root ? root->next_after_subtree() : nullptr;
  first_root_count = 0;
  for (Smp_Node* n = root; n; n = n->next_in_tree()) {
    if (n == after_first) first_root_count = products.size();
    if (Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product()) products.push_back(p);
  }
  if (!after_first) first_root_count = products.size();
  return products;
}

// Pass 2: world copies on the run's workers, a product a job; Stop is not tested. An item mesh
// goes as soon as its last copy is made, so that the model's faces are never held twice. The
// progress goes on from `count` by the tree's nodes.
void build_world_copies(const Mesh_Gate::Edit& edit, Ifc_Tree& tree,
                        const std::vector<Ifc_Product*>& products, Geometry_Run_Context& run,
                        Run_Failures& failures, int64_t total, int64_t& count) {
  // The display lists go on this thread, where their context is.
  for (Ifc_Product* p : products) p->clear_display_lists();
  Item_Mesh_Release release(edit, products, failures);
  const int64_t nodes = int64_t(tree.count());
  const int64_t start = count;
  const int64_t per_product = products.empty() ? 0 : nodes / int64_t(products.size());
  run_parallel_jobs(
      products.size(), run,
      [&edit, &products, &release, &failures, per_product](size_t i, int) {
        Ifc_Product& p = *products[i];
        const Job_Owner_Mark job(&p);
        if (!run_worker_job([&edit, &p] { build_world_meshes(edit, p); })) failures.add(&p);
        release.copied(p);
        return per_product;
      },
      [&run, start, total](int64_t done) {
        run_report(run, int((start + done) * 100 / total));
        return true;
      });
  count = start + nodes;
}

// The boxes of the products below the first root (the first `count`, those the model box is made
// of) on the run's workers: each product fills only its own caches and those of its own meshes.
void compute_product_boxes(const std::vector<Ifc_Product*>& products, size_t count,
                           const Geometry_Run_Context& run) {
  run_parallel_jobs(
      count, run,
      [&products](size_t i, int) {
        const Job_Owner_Mark job(products[i]);
        Vector3d min, max;
        products[i]->get_world_box(min, max);
        return int64_t{0};
      },
      [](int64_t) { return true; });
}

// The box of the first `count` products' world boxes, grown in their (tree) order as
// Ifc_Tree_Node::get_bounds grows it over the first root, without its walk over every node.
OpenGL::BoundingBox products_box(const std::vector<Ifc_Product*>& products, size_t count) {
  OpenGL::BoundingBox box;
  for (size_t i = 0; i < count; ++i) {
    Vector3d a, b;
    if (!products[i]->get_world_box(a, b)) continue;
    box.add(a);
    box.add(b);
  }
  return box;
}

// Every product's meshes to factor x p - offset on the run's workers (each product owns its
// world copies).
void transform_product_meshes(const Mesh_Gate::Edit& edit,
                              const std::vector<Ifc_Product*>& products, const Vector3d& offset,
                              double factor, const Geometry_Run_Context& run) {
  run_parallel_jobs(
      products.size(), run,
      [&edit, &products, &offset, factor](size_t i, int) {
        const Job_Owner_Mark job(products[i]);
        Ifc_Tree::transform_product_solids(edit, *products[i], offset, factor, false);
        return int64_t{0};
      },
      [](int64_t) { return true; });
}

// Model box of the first root from its products' boxes (the boxes are reset afterwards).
OpenGL::BoundingBox model_box(const std::vector<Ifc_Product*>& products, size_t count) {
  const OpenGL::BoundingBox box = products_box(products, count);
  for (size_t i = 0; i < count; ++i) products[i]->reset_boxes();
  return box;
}

uint64_t count_triangles(const std::vector<Ifc_Product*>& products) {
  uint64_t triangles = 0;
  for (const Ifc_Product* p : products)
    for (const OpenGL::Solid* mesh : p->meshes()) triangles += mesh->face_count;
  return triangles;
}

bool fail(Ifc_Tree& tree) {
  // A second run must not report partial geometry as generated.
  tree.geometry_generated = 0;
  return false;
}

// What the stages of one run share.
struct Run_State {
  Run_State(Ifc_Tree& t, const Mesh_Gate::Edit& e, const Geometry_Run_Input& i,
            Geometry_Run_Context& r, Geometry_Run_Stats& s, File_Units_Scope& u)
      : tree(t), edit(e), input(i), run(r), stats(s), units(u) {}

  Ifc_Tree& tree;
  // The edit of the tree's meshes the run is made in; handed to every worker that changes them.
  const Mesh_Gate::Edit& edit;
  const Geometry_Run_Input& input;
  Geometry_Run_Context& run;
  Geometry_Run_Stats& stats;
  File_Units_Scope& units;
  int64_t total = 1;  // the progress count of the first two stages
  int64_t count = 0;
  std::vector<Ifc_Product*> products;
  size_t first_root_count = 0;  // the products below the first root come first
  Run_Failures failures;
};

// What comes before a stage's work.
using Run_Prelude = void (*)(Run_State&);
// A stage's work; false when Stop was pressed.
using Run_Step = bool (*)(Run_State&);

void start_item_meshes(Run_State& state) {
  run_stage_text(state.run, stage_text_create_geometry);
  // Every object was made from its record while the tree was built; the records go before the
  // meshes are made, so that the two never take memory at the same time.
  release_step_entities();
}

bool build_item_meshes(Run_State& state) {
  state.products = tree_products(state.tree, state.first_root_count);
  // Placements are resolved on workers: the curves they measure along are kept here first.
  for (Ifc_Product* p : state.products)
    if (Ifc_Object_Placement* placement = p->placement()) placement->prepare_chain();
  const int64_t nodes = int64_t(state.tree.count());
  const bool built =
      build_item_meshes_on_workers(state.edit, state.products, state.input.config, state.run,
                                   Item_Pass_Progress{nodes, state.total}, state.failures);
  state.count = nodes;
  state.stats.products = state.products.size();
  return built;
}

bool copy_to_world(Run_State& state) {
  build_world_copies(state.edit, state.tree, state.products, state.run, state.failures,
                     state.total, state.count);
  run_report(state.run, 100);
  return true;
}

// The model box in file units, then every mesh to length factor x p - offset: the offset in
// force, or with `recentre` the box's centre.
void recentre_model(Run_State& state) {
  compute_product_boxes(state.products, state.first_root_count, state.run);
  const OpenGL::BoundingBox box = model_box(state.products, state.first_root_count);
  state.units.restore();
  const double factor = state.run.length_factor;
  Vector3d offset = state.input.model_offset;
  if (state.input.recentre)
    offset = box.is_empty() ? Vector3d{} : (box.min + box.max) * (0.5 * factor);
  set_model_offset(offset);
  state.tree.set_project_offset(offset.x, offset.y, offset.z);
  transform_product_meshes(state.edit, state.products, offset, factor, state.run);
  run_stage_text(state.run, stage_text_cut_openings);
  run_report(state.run, 0);
  pump_events();
}

bool cut_model_openings(Run_State& state) {
  return run_opening_stage(state.edit, state.tree, state.run, state.failures);
}

void start_edges(Run_State& state) {
  run_report(state.run, 100);
  run_stage_text(state.run, stage_text_calc_edges);
  run_report(state.run, 1);
}

bool find_edges(Run_State& state) {
  return run_edge_stage(state.edit, state.products, state.run, state.failures);
}

// A stage: what comes first (untimed; may be null), then the stage's work, timed into `seconds`.
struct Run_Stage {
  Run_Prelude before;
  Run_Step work;
  double Geometry_Run_Stats::*seconds;
};

// Item meshes in file units, their world copies, openings cut in the recentred model, then
// feature edges.
constexpr Run_Stage run_stages[] = {
    {start_item_meshes, build_item_meshes, &Geometry_Run_Stats::item_meshes_s},
    {nullptr, copy_to_world, &Geometry_Run_Stats::world_copies_s},
    {recentre_model, cut_model_openings, &Geometry_Run_Stats::openings_s},
    {start_edges, find_edges, &Geometry_Run_Stats::edges_s},
};

// The tree's model box in display units, as the 3D view reads it, and the run's figures.
void finish_run(Run_State& state) {
  run_report(state.run, 100);
  run_stage_text(state.run, stage_text_empty);
  compute_product_boxes(state.products, state.first_root_count, state.run);
  const OpenGL::BoundingBox tree_box = products_box(state.products, state.first_root_count);
  state.tree.box_min = tree_box.min;
  state.tree.box_max = tree_box.max;
  state.stats.triangles = count_triangles(state.products);
  state.failures.finish(state.products, state.stats);
}

}  // namespace

static_assert(OpenGL::edge_buffer_count > geometry_max_workers,
              "every worker needs an edge buffer of its own");

bool run_geometry_stages(Ifc_Tree& tree, const Mesh_Gate::Edit& edit,
                         const Geometry_Run_Input& input, Geometry_Run_Stats& stats) {
  // This run's settings; the item builders on this thread see them through the scope.
  Geometry_Run_Context run;
  run.segments = segments_of(input.config ? &input.config->geometry_default_element : nullptr);
  run.plane_angle_degrees = input.plane_angle_degrees;
  run.workers = stats.workers;
  run.progress = input.progress;
  const Geometry_Run_Scope on_this_thread(run);
  File_Units_Scope units(tree, run, input.model_offset);
  Run_State state(tree, edit, input, run, stats, units);
  state.total = tree.count() > 0 ? 2 * int64_t(tree.count()) : 1;
  for (const Run_Stage& stage : run_stages) {
    if (stage.before) stage.before(state);
    const Clock::time_point start = Clock::now();
    const bool whole = stage.work(state);
    stats.*stage.seconds = seconds_since(start);
    if (!whole) return fail(tree);
  }
  finish_run(state);
  return true;
}

bool run_model_geometry(Ifc_Tree& tree, const Mesh_Gate::Edit& edit, bool recentre,
                        Geometry_Run_Stats* stats, int workers) {
  tree.activate_project_units(recentre);
  if (tree.geometry_generated) return true;
  tree.geometry_generated = 1;
  Geometry_Run_Stats local;
  Geometry_Run_Stats& s = stats ? *stats : local;
  s = Geometry_Run_Stats{};
  s.workers = std::clamp(workers, 1, geometry_max_workers);
  // The settings store, the loading window, the model offset and the model's plane angle unit
  // are read once, here: the workers see them in the run's context.
  Geometry_Run_Input input;
  input.config = program_config();
  input.progress = ifc_progress_bar();
  input.model_offset = model_offset();
  input.plane_angle_degrees = ifc_context().plane_angle_degrees != 0;
  input.recentre = recentre;
  return run_geometry_stages(tree, edit, input, s);
}
