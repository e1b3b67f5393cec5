// Stage 5 of the geometry run: openings subtracted from their hosts on worker threads.
#include <new>
#include <stdexcept>
#include <thread>

#include "foundation/memory_guard.h"
#include "mesh/solid.h"
#include "geometry_job_stack.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_solid_iterator.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "run_progress.h"
#include "run_stages.h"
#include "worker_guard.h"

namespace {

bool has_opening_child(const Ifc_Tree_Node* node) {
  for (const Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node())
    if (c->is_opening()) return true;
  return false;
}

// A failed job may have left any product of the host's subtree half cut: all are recorded.
void record_subtree(Ifc_Tree_Node* host, Run_Failures& failures) {
  const Smp_Node* end = host->next_after_subtree();
  for (Smp_Node* n = host; n && n != end; n = n->next_in_tree()) {
    if (Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product()) failures.add(p);
  }
}

void opening_worker(Geometry_Job_Stack<Ifc_Tree_Node>& jobs, int worker, Run_Failures& failures) {
  Opening_Box_List boxes;
  int64_t walked = 0;
  while (Ifc_Tree_Node* host = jobs.pop(walked)) {
    walked = 1;
    if (!run_worker_job([&] { walked = opening_job(host, worker, boxes); }))
      record_subtree(host, failures);
    boxes.clear();
  }
}

}  // namespace

void cut_openings(const std::vector<Ifc_Product*>& hosts, const std::vector<Ifc_Product*>& openings,
                  int worker, Opening_Box_List& boxes) {
  for (Ifc_Product* opening : openings) {
    Ifc_Solid_Iterator meshes;
    meshes.fix_orientation = 1;
    meshes.start(*opening);
    for (OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next()) {
      OpenGL::BoundingBox own;
      if (!mesh->get_box(own.min, own.max)) continue;
      const OpenGL::BoundingBox grown = OpenGL::grown_relative(own, 0.05);
      bool refresh = boxes.empty();
      for (const OpenGL::BoundingBox& cut : boxes) {
        if (OpenGL::overlaps_strictly(grown, cut)) {
          refresh = true;
          boxes.clear();
          break;
        }
      }
      boxes.push_back(grown);
      for (Ifc_Product* host : hosts) host->cut_opening(*mesh, refresh, worker);
    }
  }
  boxes.clear();
  for (Ifc_Product* host : hosts) host->free_reference_copies();
}

int64_t opening_job(Ifc_Tree_Node* host, int worker, Opening_Box_List& boxes) {
  std::vector<Ifc_Tree_Node*> stack{host};
  std::vector<Ifc_Product*> hosts, openings;
  int64_t walked = 1;
  while (!stack.empty()) {
    Ifc_Tree_Node* node = stack.back();
    stack.pop_back();
    hosts.clear();
    openings.clear();
    if (Ifc_Product* p = node->get_product()) hosts.push_back(p);
    for (Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node()) {
      ++walked;
      if (c->is_opening()) {
        if (Ifc_Product* p = c->get_product()) openings.push_back(p);
        continue;
      }
      stack.push_back(c);
      if (Ifc_Product* p = c->get_product()) hosts.push_back(p);
    }
    if (!hosts.empty() && !openings.empty()) cut_openings(hosts, openings, worker, boxes);
  }
  return walked;
}

bool run_opening_stage(Ifc_Tree& tree, const Geometry_Run_Context& run, Run_Failures& failures) {
  const int worker_count = run.workers;
  const int64_t nodes = tree.count();
  const int64_t step = nodes / 100 > 1 ? nodes / 100 : 1;
  int64_t count = 0;
  int percent = 0;
  bool stopped = false;

  Geometry_Job_Stack<Ifc_Tree_Node> jobs;
  jobs.open();
  std::vector<std::thread> workers;
  for (int i = 1; i <= worker_count; ++i)
    workers.emplace_back(opening_worker, std::ref(jobs), i, std::ref(failures));

  Smp_Node* n = tree.first_root();
  while (n && !stopped) {
    while (count > step) {
      count -= step;
      if (!run_report(run, ++percent)) {
        stopped = true;
        break;
      }
    }
    if (stopped) break;
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    // A node is pushed as soon as one of its direct children is an opening, before the walk
    // descends, so that a job owns its whole subtree: a part with an opening of its own under
    // an element with an opening is never cut by two jobs.
    if (!node->is_opening() && has_opening_child(node)) {
      count += jobs.take_walked();
      jobs.push(node);
      n = n->next_after_subtree();
    } else {
      ++count;
      n = n->next_in_tree();
    }
  }
  jobs.finish();
  for (std::thread& t : workers) t.join();
  jobs.close();
  return !stopped;
}
