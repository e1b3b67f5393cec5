// Stage 6 of the geometry run: feature edges of the products' own meshes and of the shared
// meshes of mapped items on worker threads.
#include <thread>
#include <unordered_set>

#include "mesh/edge_vct.h"
#include "mesh/solid.h"
#include "geometry_job_stack.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_product.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

namespace {

// Meshes pushed to the workers at once: enough to keep a woken worker busy for a while, few
// enough that the workers start early.
constexpr size_t pushed_together = 64;

void edge_worker(Geometry_Job_Stack<OpenGL::Solid>& jobs, int worker, Run_Failures& failures) {
  while (OpenGL::Solid* mesh = jobs.pop())
    if (!run_worker_job([&] { mesh->extract_edges(worker); })) failures.add(mesh);
}

}  // namespace

bool run_edge_stage(const std::vector<Ifc_Product*>& products, const Geometry_Run_Context& run,
                    Run_Failures& failures) {
  const int worker_count = run.workers;
  const size_t total = products.size();
  const size_t step = total / 100 > 1 ? total / 100 : 1;
  bool stopped = false;

  Geometry_Job_Stack<OpenGL::Solid> jobs;
  jobs.open();
  std::vector<std::thread> workers;
  for (int i = 1; i <= worker_count; ++i) {
    OpenGL::edge_buffer(i).start();
    workers.emplace_back(edge_worker, std::ref(jobs), i, std::ref(failures));
  }

  // Meshes gathered before they are pushed in one go.
  std::vector<OpenGL::Solid*> pending;
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  std::unordered_set<OpenGL::Solid*> shared;
  for (size_t count = 0; count < total; ++count) {
    if (count % step == 0 && !run_report(run, int(count * 100 / total))) {
      stopped = true;
      break;
    }
    Ifc_Product* product = products[count];
    for (OpenGL::Solid* mesh : product->meshes()) pending.push_back(mesh);
    // A shared mesh is pushed once, by the first product that places it, so that no two
    // workers ever work on it.
    placed.clear();
    product->list_mapped_items(placed);
    for (Ifc_Geometric_Representation_Item* item : placed)
      if (shared.insert(&item->mesh()).second) pending.push_back(&item->mesh());
    if (pending.size() >= pushed_together) {
      jobs.push_all(pending.data(), pending.size());
      pending.clear();
    }
  }
  jobs.push_all(pending.data(), pending.size());
  jobs.finish();
  for (std::thread& t : workers) t.join();
  // The main thread's buffer goes too: the run was its largest user.
  for (int i = 0; i <= worker_count; ++i) OpenGL::edge_buffer(i).finish();
  jobs.close();
  return !stopped;
}
