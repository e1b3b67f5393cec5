// Stage 6 of the geometry run: feature edges of the products' own meshes on four worker threads;
// the shared meshes of mapped items on the main thread.
#include <thread>

#include "geometry/mesh/edge_vct.h"
#include "geometry/mesh/solid.h"
#include "geometry_job_stack.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

namespace {

void edge_worker(Geometry_Job_Stack<OpenGL::Solid>& jobs, int worker) {
  while (OpenGL::Solid* mesh = jobs.pop()) run_worker_job([&] { mesh->extract_edges(worker); });
}

}  // namespace

bool run_edge_stage(Ifc_Tree& tree, uint64_t products) {
  const uint64_t step = products / 100 > 1 ? products / 100 : 1;
  uint64_t count = 0;
  uint64_t reported = UINT64_MAX;
  bool stopped = false;

  Geometry_Job_Stack<OpenGL::Solid> jobs;
  jobs.open();
  OpenGL::edge_buffer(0).start();
  std::vector<std::thread> workers;
  for (int i = 1; i <= geometry_worker_count; ++i) {
    OpenGL::edge_buffer(i).start();
    workers.emplace_back(edge_worker, std::ref(jobs), i);
  }

  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    if (count % step == 0 && count != reported) {
      reported = count;
      if (!run_report(int(count * 100 / (products ? products : 1)))) {
        stopped = true;
        break;
      }
    }
    Ifc_Product* product = static_cast<Ifc_Tree_Node*>(n)->get_product();
    if (!product) continue;
    for (OpenGL::Solid* mesh : product->meshes()) jobs.push(mesh);
    ++count;
    product->extract_shared_edges();
  }
  jobs.finish();
  for (std::thread& t : workers) t.join();
  for (int i = 0; i <= geometry_worker_count; ++i) OpenGL::edge_buffer(i).finish();
  jobs.close();
  return !stopped;
}
