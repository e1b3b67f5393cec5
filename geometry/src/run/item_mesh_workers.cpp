// Stage 1a of the geometry run: the item meshes that build on any thread, made on the run's
// workers (and the main thread beside them) before the products' own pass, which then finds
// them built. Faceted B-reps and face sets are most of a large model's item meshes.
#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>
#include <vector>

#include "ifc/ifc_entities.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_product.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

namespace {

// Items a thread takes at once: one atomic step for several small meshes.
constexpr size_t items_taken_together = 16;

// The items still without a mesh that build on any thread, each once, in the order in which the
// products' pass would reach them: every item of every representation, then the items placed
// through mapped items.
std::vector<Ifc_Geometric_Representation_Item*> items_built_alone(
    const std::vector<Ifc_Product*>& products) {
  std::vector<Ifc_Geometric_Representation_Item*> items;
  std::unordered_set<const Ifc_Geometric_Representation_Item*> seen;
  auto note = [&](Ifc_Geometric_Representation_Item* g) {
    if (g && g->builds_on_any_thread() && g->mesh().face_count == 0 && seen.insert(g).second)
      items.push_back(g);
  };
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  for (const Ifc_Product* p : products) {
    if (!p->representation()) continue;
    for (Ifc_Representation* r : p->representation()->representations())
      for (Ifc_Representation_Item* item : r->items()) note(item->as_geometric_item());
    placed.clear();
    p->list_mapped_items(placed);
    for (Ifc_Geometric_Representation_Item* g : placed) note(g);
  }
  return items;
}

class Item_Builds {
 public:
  Item_Builds(const std::vector<Ifc_Geometric_Representation_Item*>& items, Run_Failures& failures)
      : items_(items), failures_(failures) {}

  // Builds the next few items; false once none is left or the run was stopped.
  bool build_some() {
    if (stopped_.load(std::memory_order_relaxed)) return false;
    const size_t first = next_.fetch_add(items_taken_together, std::memory_order_relaxed);
    if (first >= items_.size()) return false;
    const size_t end = std::min(items_.size(), first + items_taken_together);
    for (size_t i = first; i < end; ++i) {
      Ifc_Geometric_Representation_Item* item = items_[i];
      if (!run_worker_job([item] { item->build_mesh(); })) failures_.add(item);
    }
    return true;
  }
  void stop() { stopped_.store(true, std::memory_order_relaxed); }
  size_t taken() const { return std::min(items_.size(), next_.load(std::memory_order_relaxed)); }

 private:
  const std::vector<Ifc_Geometric_Representation_Item*>& items_;
  Run_Failures& failures_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stopped_{false};
};

// A worker builds in a context of its own (the run's values, no progress bar: only the main
// thread shows progress).
void item_worker(Item_Builds& builds, const Geometry_Run_Context& run) {
  Geometry_Run_Context own = run;
  own.progress = nullptr;
  const Geometry_Run_Scope in_run(own);
  while (builds.build_some()) {
  }
}

}  // namespace

bool build_items_on_workers(const std::vector<Ifc_Product*>& products,
                            const Geometry_Run_Context& run, Run_Failures& failures) {
  const std::vector<Ifc_Geometric_Representation_Item*> items = items_built_alone(products);
  if (items.empty()) return true;
  Item_Builds builds(items, failures);
  std::vector<std::thread> workers;
  for (int i = 0; i < run.workers; ++i)
    workers.emplace_back(item_worker, std::ref(builds), std::cref(run));
  // The main thread builds too, and looks at Stop about once per hundredth of the items.
  const size_t report_every = std::max<size_t>(items.size() / 100, items_taken_together);
  size_t next_report = report_every;
  bool stopped = false;
  while (builds.build_some()) {
    if (builds.taken() < next_report) continue;
    next_report = builds.taken() + report_every;
    if (!run_report(run, 0)) {
      stopped = true;
      builds.stop();
    }
  }
  for (std::thread& t : workers) t.join();
  return !stopped;
}
