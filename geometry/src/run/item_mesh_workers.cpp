// Pass 1 of the geometry run: every item mesh that the products reach, built on the run's
// workers.
//
// The main thread first lists the items in the order in which building the products one after
// the other would reach them (tree order; within a product its representations' items, mapped
// items expanded, a boolean's operands before the boolean), each once, with the segment
// settings of the first product that reaches it. In that order, and under those settings, it
// fills what items share and fill lazily (curve points, profile outlines, flattened operand
// lists: prepare_shared_parts), so that the shared data are exactly what they would be if the
// products were built one after the other. The workers then build the meshes in waves: items
// that read no other item's mesh first, then the boolean results whose operands are built, and
// so on. On the workers nothing shared is written, so the meshes do not depend on the number of
// threads or on which thread builds what.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/ifc_config.h"
#include "foundation/shared_parts.h"
#include "geometry/tessellation_settings.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_product.h"
#include "parallel_jobs.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

namespace {

struct Planned_Item {
  Ifc_Geometric_Representation_Item* item = nullptr;
  Geometry_Segments segments;
  // 0 for an item that reads no other item's mesh; else one more than its deepest operand.
  uint32_t wave = 0;
  // Its mesh is turned outward in place by a result that uses it: done right after it is built.
  bool orient = false;
  // Preparing its shared parts failed: it is not built.
  bool failed = false;
  // Its operands' entries (operands_first .. + operand_count in Item_Plan::operands_).
  uint32_t operands_first = 0;
  uint32_t operand_count = 0;
};

class Item_Plan {
 public:
  Item_Plan(const Ifc_Config* config, const Geometry_Run_Context& run)
      : config_(config), run_(run) {}

  // Adds the items the product reaches, preparing their shared parts on this thread with the
  // product's segment settings.
  void add_product(const Ifc_Product& product) {
    if (!product.representation()) return;
    segments_ = product_segments(config_, product, run_.segments);
    const Segment_Settings_Scope product_settings(segments_);
    for (Ifc_Representation* r : product.representation()->representations())
      for (Ifc_Representation_Item* item : r->items()) add_item(item);
  }

  // The items are all listed: the look-up of their entries goes before the meshes take memory.
  void finish() { index_ = {}; }

  std::vector<Planned_Item>& items() { return items_; }
  const std::vector<uint32_t>& operands() const { return operands_; }
  uint32_t waves() const { return waves_; }

 private:
  static constexpr uint32_t not_yet_planned = UINT32_MAX;

  // Returns the item's entry, or not_yet_planned while the item is being planned (an operand
  // that leads back to its own result: the result's generate finds the loop).
  uint32_t add_item(Ifc_Representation_Item* item) {
    if (!item) return not_yet_planned;
    Ifc_Geometric_Representation_Item* g = item->as_geometric_item();
    if (!g) {
      // A mapped item: the items of the representation it places.
      Ifc_Representation* placed = item->mapped_representation();
      const Mapping_Guard guard(placed);
      if (guard.entered())
        for (Ifc_Representation_Item* inner : placed->items()) add_item(inner);
      return not_yet_planned;
    }
    auto [at, added] = index_.try_emplace(g, not_yet_planned);
    if (!added) return at->second;
    const bool prepared = run_worker_job([g] { g->prepare_shared_parts(); });
    std::vector<uint32_t> operand_entries;
    uint32_t wave = 0;
    // The list holds the model's items; it is const only so that callers cannot change the list.
    for (const Ifc_Geometric_Representation_Item* operand : g->operand_items()) {
      const uint32_t entry = add_item(const_cast<Ifc_Geometric_Representation_Item*>(operand));
      if (entry == not_yet_planned) continue;
      operand_entries.push_back(entry);
      wave = std::max(wave, items_[entry].wave + 1);
    }
    if (const Ifc_Geometric_Representation_Item* oriented = g->operand_oriented_in_place()) {
      auto found = index_.find(oriented);
      if (found != index_.end() && found->second != not_yet_planned)
        items_[found->second].orient = true;
    }
    Planned_Item planned;
    planned.item = g;
    planned.segments = segments_;
    planned.wave = wave;
    planned.failed = !prepared;
    planned.operands_first = uint32_t(operands_.size());
    planned.operand_count = uint32_t(operand_entries.size());
    operands_.insert(operands_.end(), operand_entries.begin(), operand_entries.end());
    const uint32_t entry = uint32_t(items_.size());
    items_.push_back(planned);
    index_[g] = entry;
    waves_ = std::max(waves_, wave + 1);
    return entry;
  }

  const Ifc_Config* config_;
  const Geometry_Run_Context& run_;
  Geometry_Segments segments_;
  std::vector<Planned_Item> items_;
  std::vector<uint32_t> operands_;
  std::unordered_map<const Ifc_Geometric_Representation_Item*, uint32_t> index_;
  uint32_t waves_ = 0;
};

// Builds one planned item on a worker, under its settings. An item whose operand failed is not
// built: it fails too.
bool build_planned(const Mesh_Gate::Edit& edit, Item_Plan& plan, uint32_t entry,
                   std::vector<uint8_t>& failed) {
  const Planned_Item& planned = plan.items()[entry];
  if (planned.failed) return false;
  for (uint32_t k = 0; k < planned.operand_count; ++k)
    if (failed[plan.operands()[planned.operands_first + k]]) return false;
  const Segment_Settings_Scope item_settings(planned.segments);
  Ifc_Geometric_Representation_Item* item = planned.item;
  const bool orient = planned.orient;
  // The item is this job's; its operands, built by earlier waves, are only read.
  const Job_Owner_Mark job(item);
  const double epsilon = current_geometry_run().epsilon;
  return run_worker_job([&] {
    item->build_mesh(edit);
    if (orient) item->mesh(edit).fix_orientation(epsilon);
  });
}

}  // namespace

bool build_item_meshes_on_workers(const Mesh_Gate::Edit& edit,
                                  const std::vector<Ifc_Product*>& products,
                                  const Ifc_Config* config, const Geometry_Run_Context& run,
                                  const Item_Pass_Progress& pass, Run_Failures& failures) {
  if (!run_report(run, pass.percent(0, 1))) return false;
  Item_Plan plan(config, run);
  for (const Ifc_Product* p : products) plan.add_product(*p);
  plan.finish();

  std::vector<Planned_Item>& items = plan.items();
  std::vector<uint8_t> failed(items.size(), 0);
  // The entries of each wave, in plan order.
  std::vector<std::vector<uint32_t>> waves(plan.waves());
  for (uint32_t e = 0; e < items.size(); ++e) waves[items[e].wave].push_back(e);

  const int64_t total = int64_t(items.size()) + int64_t(products.size());
  int64_t finished = 0;
  Percent_Steps progress(run, 0);
  auto report = [&](int64_t done) { return progress.to(pass.percent(finished + done, total)); };
  for (const std::vector<uint32_t>& wave : waves) {
    const bool whole = run_parallel_jobs(
        wave.size(), run,
        [&](size_t i, int) -> int64_t {
          const uint32_t entry = wave[i];
          if (!build_planned(edit, plan, entry, failed)) {
            failed[entry] = 1;
            failures.add(items[entry].item);
          }
          return 1;
        },
        report);
    if (!whole) return false;
    finished += int64_t(wave.size());
  }
  // The products' part: the problems their items met.
  return run_parallel_jobs(
      products.size(), run,
      [&](size_t i, int) -> int64_t {
        Ifc_Product* p = products[i];
        if (!run_worker_job([p] { p->collect_item_issues(); })) failures.add(p);
        return 1;
      },
      report);
}
