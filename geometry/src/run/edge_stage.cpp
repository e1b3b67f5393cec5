// Stage 6 of the geometry run: feature edges of the products' own meshes on worker threads;
// the shared meshes of mapped items on the main thread.
#include <thread>

#include "geometry/mesh/edge_vct.h"
#include "geometry/mesh/solid.h"
#include "geometry_job_stack.h"
#include "ifc/ifc_product.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

namespace {

// Meshes pushed to the workers at once: enough to keep a woken worker busy for a while, few
// enough that the workers start early.
constexpr size_t pushed_together = 64;

void edge_worker(Geometry_Job_Stack<OpenGL::Solid>& jobs, int worker) {
  while (OpenGL::Solid* mesh = jobs.pop()) run_worker_job([&] { mesh->extract_edges(worker); });
}

}  // namespace

bool run_edge_stage(const std::vector<Ifc_Product*>& products, int worker_count) {
  const size_t total = products.size();
  const size_t step = total / 100 > 1 ? total / 100 : 1;
  bool stopped = false;

  Geometry_Job_Stack<OpenGL::Solid> jobs;
  jobs.open();
  OpenGL::edge_buffer(0).start();
  std::vector<std::thread> workers;
  for (int i = 1; i <= worker_count; ++i) {
    OpenGL::edge_buffer(i).start();
    workers.emplace_back(edge_worker, std::ref(jobs), i);
  }

  // Meshes gathered before they are pushed in one go.
  std::vector<OpenGL::Solid*> pending;
  for (size_t count = 0; count < total; ++count) {
    if (count % step == 0 && !run_report(int(count * 100 / total))) {
      stopped = true;
      break;
    }
    Ifc_Product* product = products[count];
    for (OpenGL::Solid* mesh : product->meshes()) pending.push_back(mesh);
    if (pending.size() >= pushed_together) {
      jobs.push_all(pending.data(), pending.size());
      pending.clear();
    }
    product->extract_shared_edges();
  }
  jobs.push_all(pending.data(), pending.size());
  jobs.finish();
  for (std::thread& t : workers) t.join();
  for (int i = 0; i <= worker_count; ++i) OpenGL::edge_buffer(i).finish();
  jobs.close();
  return !stopped;
}
