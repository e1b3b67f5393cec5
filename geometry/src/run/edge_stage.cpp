// Stage 6 of the geometry run: feature edges of the products' own meshes and of the shared
// meshes of mapped items on worker threads.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "mesh/edge_vct.h"
#include "mesh/solid.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_product.h"
#include "parallel_jobs.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

bool run_edge_stage(const Mesh_Gate::Edit& edit, const std::vector<Ifc_Product*>& products,
                    const Geometry_Run_Context& run, Run_Failures& failures) {
  const int worker_count = std::max(run.workers, 1);
  // Every mesh once: the own meshes of the products and each shared mesh of a mapped item (no
  // two workers ever work on one mesh).
  std::vector<OpenGL::Solid*> meshes;
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  std::unordered_set<OpenGL::Solid*> shared;
  for (Ifc_Product* product : products) {
    for (OpenGL::Solid* mesh : product->meshes(edit)) meshes.push_back(mesh);
    placed.clear();
    product->list_mapped_items(placed);
    for (Ifc_Geometric_Representation_Item* item : placed)
      if (shared.insert(&item->mesh(edit)).second) meshes.push_back(&item->mesh(edit));
  }
  // Largest first: the search grows faster than the face count, and a large mesh taken last
  // would leave one worker running alone. Each mesh's edges depend on that mesh alone.
  std::stable_sort(
      meshes.begin(), meshes.end(),
      [](const OpenGL::Solid* a, const OpenGL::Solid* b) { return a->face_count > b->face_count; });

  // Each worker clears its own buffer before its first mesh, side by side with the others.
  std::vector<char> started(size_t(worker_count) + 1, 0);
  Percent_Steps progress(run, 1);
  const int64_t total = std::max<int64_t>(int64_t(meshes.size()), 1);
  const bool whole = run_parallel_jobs(
      meshes.size(), run,
      [&](size_t i, int worker) -> int64_t {
        OpenGL::Solid* mesh = meshes[i];
        const bool done = run_worker_job([&] {
          if (!started[size_t(worker)]) {
            OpenGL::edge_buffer(worker).start();
            started[size_t(worker)] = 1;
          }
          mesh->extract_edges(worker);
        });
        if (!done) failures.add(mesh);
        return 1;
      },
      // 100 is the run's to show, once the stage has ended.
      [&](int64_t done) { return progress.to(int(std::min<int64_t>(99, done * 100 / total))); });
  // The main thread's buffer goes too: the run was its largest user.
  for (int i = 0; i <= worker_count; ++i) OpenGL::edge_buffer(i).finish();
  return whole;
}
