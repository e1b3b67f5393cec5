// Stage 5 of the geometry run: openings subtracted from their hosts on worker threads.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/memory_guard.h"
#include "mesh/solid.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_solid_iterator.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "parallel_jobs.h"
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

// The work of cutting a job's openings: the faces of the products that can be cut (own meshes,
// else the mapped meshes that become their own) times the openings, both within the host's
// subtree. Only the order of the jobs depends on it.
uint64_t opening_job_cost(Ifc_Tree_Node* host) {
  uint64_t faces = 0, openings = 0;
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  const Smp_Node* end = host->next_after_subtree();
  for (Smp_Node* n = host; n && n != end; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->is_opening()) {
      ++openings;
      continue;
    }
    Ifc_Product* p = node->get_product();
    if (!p) continue;
    for (const OpenGL::Solid* mesh : p->meshes()) faces += mesh->face_count;
    if (p->meshes().size() != 0) continue;
    placed.clear();
    p->list_mapped_items(placed);
    for (const Ifc_Geometric_Representation_Item* item : placed) faces += item->mesh().face_count;
  }
  return (faces + 1) * openings;
}

struct Opening_Job {
  Ifc_Tree_Node* host;
  uint64_t cost;
};

}  // namespace

void cut_openings(const Mesh_Gate::Edit& edit, const std::vector<Ifc_Product*>& hosts,
                  const std::vector<Ifc_Product*>& openings, int worker, Opening_Box_List& boxes) {
  for (Ifc_Product* opening : openings) {
    Ifc_Solid_Iterator meshes;
    meshes.fix_orientation = 1;
    meshes.start(edit, *opening);
    for (meshes.first(); OpenGL::Solid* mesh = meshes.changeable(); meshes.next()) {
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
      for (Ifc_Product* host : hosts) host->cut_opening(edit, *mesh, refresh, worker);
    }
  }
  boxes.clear();
  for (Ifc_Product* host : hosts) host->free_reference_copies(edit);
}

int64_t opening_job(const Mesh_Gate::Edit& edit, Ifc_Tree_Node* host, int worker,
                    Opening_Box_List& boxes) {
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
    if (!hosts.empty() && !openings.empty()) cut_openings(edit, hosts, openings, worker, boxes);
  }
  return walked;
}

bool run_opening_stage(const Mesh_Gate::Edit& edit, Ifc_Tree& tree, const Geometry_Run_Context& run,
                       Run_Failures& failures) {
  const int64_t nodes = tree.count();
  const int64_t step = nodes / 100 > 1 ? nodes / 100 : 1;
  Percent_Steps progress(run, 0);

  // A node is a job as soon as one of its direct children is an opening; the walk then skips
  // its subtree, so that a job owns its whole subtree: a part with an opening of its own under
  // an element with an opening is never cut by two jobs. Nodes outside the jobs count as walked.
  std::vector<Opening_Job> jobs;
  int64_t outside = 0;
  for (Smp_Node* n = tree.first_root(); n;) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->type_id() == ifc_type::Ost_PropertyBranch) {
      // Rows and their groups, most of a large tree's nodes: no product to cut among them, so
      // their objects are not read. They count as walked.
      for (const Smp_Node* end = n->next_after_subtree(); n != end; n = n->next_in_tree())
        ++outside;
      continue;
    }
    if (!node->is_opening() && has_opening_child(node)) {
      jobs.push_back({node, opening_job_cost(node)});
      n = n->next_after_subtree();
    } else {
      ++outside;
      n = n->next_in_tree();
    }
  }
  // Largest first, so that a large host does not start last; the jobs are independent, so their
  // order changes no mesh.
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const Opening_Job& a, const Opening_Job& b) { return a.cost > b.cost; });

  std::vector<Opening_Box_List> boxes(size_t(std::max(run.workers, 1)) + 1);
  return run_parallel_jobs(
      jobs.size(), run,
      [&](size_t i, int worker) -> int64_t {
        Ifc_Tree_Node* host = jobs[i].host;
        int64_t walked = 1;
        Opening_Box_List& own = boxes[size_t(worker)];
        if (!run_worker_job([&] { walked = opening_job(edit, host, worker, own); }))
          record_subtree(host, failures);
        own.clear();
        return walked;
      },
      [&](int64_t walked) {
        return progress.to(int(std::min<int64_t>(100, (outside + walked) / step)));
      });
}
