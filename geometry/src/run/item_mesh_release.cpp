#include "item_mesh_release.h"

#include <vector>

#include "worker_guard.h"

namespace {

// Items handed to the threads at once: one wake-up for several small meshes.
constexpr size_t handed_together = 32;

// The figures kept of a released mesh are measured with the run's epsilon (file units).
void release_worker(Geometry_Job_Stack<Ifc_Geometric_Representation_Item>& jobs,
                    Geometry_Run_Context& run, Run_Failures& failures) {
  const Geometry_Run_Scope in_run(run);
  while (Ifc_Geometric_Representation_Item* item = jobs.pop())
    if (!run_worker_job([item] { item->release_mesh(); })) failures.add(item);
}

}  // namespace

Item_Mesh_Release::Item_Mesh_Release(const std::vector<Ifc_Product*>& products,
                                     Geometry_Run_Context& run, Run_Failures& failures) {
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  for (Ifc_Product* p : products) {
    for_each_copied_item(*p, [this](Ifc_Geometric_Representation_Item& g) { ++copies_left_[&g]; });
    p->list_mapped_items(placed);
  }
  for (Ifc_Geometric_Representation_Item* g : placed) copies_left_.erase(g);
  jobs_.open();
  for (int i = 0; i < (run.workers > 0 ? run.workers : 1); ++i)
    threads_.emplace_back(release_worker, std::ref(jobs_), std::ref(run), std::ref(failures));
}

Item_Mesh_Release::~Item_Mesh_Release() { finish(); }

void Item_Mesh_Release::finish() {
  if (threads_.empty()) return;
  jobs_.push_all(due_.data(), due_.size());
  due_.clear();
  jobs_.finish();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  jobs_.close();
}

void Item_Mesh_Release::copied(Ifc_Product& product) {
  for_each_copied_item(product, [this](Ifc_Geometric_Representation_Item& g) {
    auto it = copies_left_.find(&g);
    if (it == copies_left_.end() || --it->second > 0) return;
    copies_left_.erase(it);
    due_.push_back(&g);
  });
  if (due_.size() >= handed_together) {
    jobs_.push_all(due_.data(), due_.size());
    due_.clear();
  }
}
