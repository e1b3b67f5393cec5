// The model-tree build: project root, relationship pass, colours, category split.
#include "ifc/model_tree_build.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/localisation.h"
#include "foundation/ready_blocks.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_progress.h"
#include "ifc_relationships.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"
#include "ifc/prepared_objects.h"
#include "ifc/step_reader.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "group_model_nodes.h"
#include "tree_colours.h"

namespace {

constexpr int build_tree_text_row = 10;  // "message.IFC_BUILD_TREE"
constexpr uint32_t progress_steps = 50;
// From this many records on, the objects and nodes of the build fill enough fresh huge pages
// that background threads fault them in ahead (foundation/ready_blocks.h).
constexpr uint32_t ready_blocks_from_records = 500000;
constexpr std::size_t ready_block_count = 4;
constexpr int ready_block_fillers = 2;

// The id of the first record of `type`; 0 when the store holds none.
uint32_t first_id_of_type(int32_t type) {
  const uint32_t count = step_store_count();
  for (uint32_t i = 1; i < count; ++i) {
    const Step_Entity* e = step_store_get(i);
    if (e && e->type_id == type) return i;
  }
  return 0;
}

// What the relationship handlers work on.
struct Rel_Pass {
  Ifc_Tree* tree;
  Ifc_Project* project;
  // Notes a spatial relationship that could not be followed, for the open's warning.
  void followed(const Step_Entity* record, bool yes) const {
    if (!yes) tree->unfollowed_relations.push_back(step_file_id(*record));
  }
};
using Rel_Handler = void (*)(const Rel_Pass& pass, const Step_Entity* record);

struct Rel_Entry {
  int32_t type_id;
  Rel_Handler handler;
};

constexpr Rel_Entry rel_entries[] = {
    {ifc_type::IfcMaterialClassificationRelationship,
     [](const Rel_Pass& pass, const Step_Entity* e) {
       ifc_material_classification(e);
       pass.tree->classifications_present = 1;
     }},
    {ifc_type::IfcMaterialProperties,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_material_properties(e); }},
    {ifc_type::IfcPresentationLayerAssignment,
     [](const Rel_Pass& pass, const Step_Entity* e) { ifc_presentation_layer(pass.project, e); }},
    {ifc_type::IfcPresentationLayerWithStyle,
     [](const Rel_Pass& pass, const Step_Entity* e) { ifc_presentation_layer(pass.project, e); }},
    {ifc_type::IfcRelAggregates,
     [](const Rel_Pass& pass, const Step_Entity* e) { pass.followed(e, ifc_rel_aggregates(e)); }},
    {ifc_type::IfcRelAssignsToGroup,
     [](const Rel_Pass& pass, const Step_Entity* e) { ifc_rel_assigns_to_group(pass.project, e); }},
    {ifc_type::IfcRelAssociatesClassification,
     [](const Rel_Pass& pass, const Step_Entity* e) {
       ifc_rel_associates_classification(e);
       pass.tree->classifications_present = 1;
     }},
    {ifc_type::IfcRelAssociatesMaterial,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_rel_associates_material(e); }},
    {ifc_type::IfcRelContainedInSpatialStructure,
     [](const Rel_Pass& pass, const Step_Entity* e) {
       pass.followed(e, ifc_rel_contained_in_spatial_structure(e));
     }},
    {ifc_type::IfcRelDefinesByProperties,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_rel_defines_by_properties(e); }},
    {ifc_type::IfcRelDefinesByType,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_rel_defines_by_type(e); }},
    {ifc_type::IfcRelNests,
     [](const Rel_Pass& pass, const Step_Entity* e) { pass.followed(e, ifc_rel_nests(e)); }},
    {ifc_type::IfcRelReferencedInSpatialStructure,
     [](const Rel_Pass& pass, const Step_Entity* e) {
       pass.followed(e, ifc_rel_referenced_in_spatial_structure(e));
     }},
    {ifc_type::IfcRelFillsElement,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_rel_fills_element(e); }},
    {ifc_type::IfcRelSpaceBoundary,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_rel_space_boundary(e); }},
    {ifc_type::IfcRelVoidsElement,
     [](const Rel_Pass&, const Step_Entity* e) { ifc_rel_voids_element(e); }},
};

// The handler of each type id; null for the records that are no relationship.
const std::array<Rel_Handler, ifc_type_count>& rel_handlers() {
  static const std::array<Rel_Handler, ifc_type_count> table = [] {
    std::array<Rel_Handler, ifc_type_count> t{};
    for (const Rel_Entry& entry : rel_entries) t[size_t(entry.type_id)] = entry.handler;
    return t;
  }();
  return table;
}

// Position of the phase's share of the bar.
int scaled_position(const Progress_Bar& bar, int percent) {
  return bar.range() != 0 ? percent * 100 / bar.range() : percent;
}

constexpr int representation_attribute = 6;

// A record whose Representation is a product shape: a product the view could show. Openings and
// the other subtractions (drawn as holes of their hosts) and ports (never shown) do not count. Most records have fewer
// attributes, so the count, beside the type in the record, answers for them.
bool has_product_shape(const Step_Entity* e) {
  if (e->param_count <= uint32_t(representation_attribute)) return false;
  if (is_opening_type(e->type_id) || e->type_id == ifc_type::IfcDistributionPort) return false;
  const Step_Entity* shape = step_param_entity(e, representation_attribute);
  return shape && shape->type_id == ifc_type::IfcProductDefinitionShape;
}

// The record's product shape holds a body representation, not only axes, footprints or
// annotation.
bool has_body_shape(const Step_Entity* e) {
  const Step_Entity* shape = step_param_entity(e, representation_attribute);
  const uint32_t n = step_param_list_size(shape, 2);
  for (uint32_t j = 0; j < n; ++j)
    if (is_body_representation(step_param_list_entity(shape, 2, int(j)))) return true;
  return false;
}

// Applies every relationship record in id order and notes the ids of the records with a product
// shape on the way (`shaped`, ascending); false when the user pressed Stop.
bool relationship_pass(Ifc_Tree* tree, Ifc_Project* project, std::vector<uint32_t>& shaped) {
  Progress_Bar* bar = ifc_progress_bar();
  const std::array<Rel_Handler, ifc_type_count>& handlers = rel_handlers();
  const Rel_Pass pass{tree, project};
  tree->unfollowed_relations.clear();
  const uint32_t count = step_store_count();
  uint32_t step = count / progress_steps;
  if (step <= 1) step = 2;
  for (uint32_t i = 1; i < count; ++i) {
    const Step_Entity* e = step_store_get(i);
    if (!e) continue;
    if (bar && i % step == 0 &&
        !bar->set_position(scaled_position(*bar, int(uint64_t(i) * 100 / count))))
      return false;
    if (has_product_shape(e)) shaped.push_back(i);
    if (e->type_id < 0 || e->type_id >= ifc_type_count) continue;
    if (const Rel_Handler handler = handlers[size_t(e->type_id)]) handler(pass, e);
  }
  return true;
}

Ifc_Tree_Node* top_of(Ifc_Tree_Node* node) {
  while (node->parent_node()) node = node->parent_node();
  return node;
}

// A registered node outside the tree that no object owns (own nodes of materials and type
// objects live outside the tree on purpose and are deleted by their objects).
bool is_unplaced_registered(Dptr_vct<Ifc_Tree_Node*>& table, const Ifc_Tree_Node* top) {
  const uint32_t id = uint32_t(top->entity_id());
  if (id == 0 || id >= table.count() || table[id] != top) return false;
  return !top->object() || top->object()->get_tree_node() != top;
}

using Node_Set = std::unordered_set<const Ifc_Tree_Node*>;

bool is_root(const Ifc_Tree* tree, const Ifc_Tree_Node* node) {
  for (const Smp_Node* r = tree->first_root(); r; r = r->next_sibling())
    if (r == node) return true;
  return false;
}

// Moves an unplaced top below the node of the unplaced products. A second project hands over
// what it holds (its sites and whatever else it aggregates), not itself: its property branch
// stays behind and goes with it.
void file_unplaced_top(Tree_Ost_Building_Node* unplaced, Ifc_Tree_Node* top) {
  if (top->type_id() != ifc_type::IfcProject) {
    unplaced->add_child(top);
    return;
  }
  Ifc_Tree_Node* next = nullptr;
  for (Ifc_Tree_Node* child = top->first_child_node(); child; child = next) {
    next = child->next_sibling_node();
    if (child->type_id() == ifc_type::Ost_PropertyBranch) continue;
    child->unlink();
    unplaced->add_child(child);
  }
}

// The records with a product shape that no relationship placed below the project: each one's
// topmost node (the product itself, the aggregate it is part of, a spatial element outside the
// project, a second project) goes below one node of their own, appended to the project node after
// its sites, and filed by kind as a storey files its elements. Products whose type the program
// makes no object for are noted in the tree for the open's warning, those with a body first.
void place_unplaced_products(Ifc_Tree* tree, Ifc_Tree_Node* project_node,
                             const std::vector<uint32_t>& shaped) {
  Dptr_vct<Ifc_Tree_Node*>& table = tree->nodes();
  const Node_Set groups(tree->group_nodes().begin(), tree->group_nodes().end());
  Tree_Ost_Building_Node* unplaced = nullptr;
  std::vector<std::pair<bool, uint64_t>> without_object;  // (no body, file id)
  for (const uint32_t id : shaped) {
    Ifc_Tree_Node* node = find_node(id);
    if (!node) node = node_for_entity(step_store_get(id));
    if (!node || !node->object()) {
      if (const Step_Entity* e = step_store_get(id))
        without_object.emplace_back(!has_body_shape(e), step_file_id(*e));
      continue;
    }
    if (!node->is_product()) continue;
    Ifc_Tree_Node* top = top_of(node);
    if (is_root(tree, top) || groups.count(top) || !is_unplaced_registered(table, top)) continue;
    if (!unplaced) unplaced = new Tree_Ost_Building_Node(0, ifc_type::Ost_Nieumieszczone);
    file_unplaced_top(unplaced, top);
  }
  if (unplaced) {
    if (unplaced->first_child())
      project_node->add_child(unplaced);
    else
      delete unplaced;
  }
  // Products with a body first: the warning names those the user misses in the view.
  std::sort(without_object.begin(), without_object.end());
  tree->products_without_object.clear();
  for (const auto& [no_body, file_id] : without_object)
    tree->products_without_object.push_back(file_id);
}

// The tops outside the roots of the registered nodes with ids in [first, end), in id order, each
// once.
std::vector<Ifc_Tree_Node*> unplaced_tops_in(Dptr_vct<Ifc_Tree_Node*>& table, const Node_Set& roots,
                                             uint32_t first, uint32_t end) {
  std::vector<Ifc_Tree_Node*> tops;
  Node_Set seen;
  for (uint32_t id = first; id < end; ++id) {
    Ifc_Tree_Node* node = *table.at(id);
    if (!node) continue;
    Ifc_Tree_Node* top = top_of(node);
    if (roots.count(top) || !is_unplaced_registered(table, top)) continue;
    if (seen.insert(top).second) tops.push_back(top);
  }
  return tops;
}

// Jobs of the search for unplaced nodes a thread takes on average: the last ones even out the
// threads' ends.
constexpr size_t unplaced_jobs_per_thread = 8;

// Registered nodes that nothing placed below a root (property sets of records without a product
// shape that no relationship places, a second project's own branch) would outlive the tree: they
// are deleted,
// and no table entry or product keeps pointing at them. The search only reads the tree and
// goes through the table on `threads` threads; the deletions follow in id order.
void release_unplaced_nodes(Ifc_Tree* tree, int threads) {
  Node_Set roots;
  for (Smp_Node* r = tree->first_root(); r; r = r->next_sibling())
    roots.insert(static_cast<Ifc_Tree_Node*>(r));
  for (const Ifc_Tree_Node* group : tree->group_nodes()) roots.insert(group);
  Dptr_vct<Ifc_Tree_Node*>& table = tree->nodes();
  const uint32_t count = table.count();
  const size_t workers = size_t(std::max(threads, 1));
  const size_t jobs = workers * unplaced_jobs_per_thread;
  const uint64_t ids_per_job = count / jobs + 1;
  std::vector<std::vector<Ifc_Tree_Node*>> found(jobs);
  std::atomic<size_t> next_job{0};
  auto work = [&] {
    for (size_t k; (k = next_job.fetch_add(1, std::memory_order_relaxed)) < jobs;) {
      const uint64_t first = std::max<uint64_t>(1, k * ids_per_job);
      const uint64_t end = std::min<uint64_t>(count, (k + 1) * ids_per_job);
      if (first < end) found[k] = unplaced_tops_in(table, roots, uint32_t(first), uint32_t(end));
    }
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < workers; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  Node_Set seen;
  for (const std::vector<Ifc_Tree_Node*>& tops : found)
    for (Ifc_Tree_Node* top : tops)
      if (seen.insert(top).second) tree->release_subtree(top);
}

}  // namespace

std::u16string missing_project_reason() {
  if (first_id_of_type(ifc_type::IfcProject) != 0) return {};
  return global_strings().get(first_id_of_type(ifc_type::IfcProjectLibrary) != 0
                                  ? "open.project_library"
                                  : "open.no_project");
}

bool build_model_tree(Ifc_Tree* tree, std::unique_ptr<Ifc_File_Header>& header, int threads,
                      const Prepared_Objects_Pacing& pacing, Prepared_Objects_Stats* made_ahead) {
  Progress_Bar* bar = ifc_progress_bar();
  if (bar) bar->set_text(build_tree_text_row);
  const uint32_t project_id = first_id_of_type(ifc_type::IfcProject);
  if (project_id == 0) return false;
  Ifc_Tree_Node* project_node = node_for_id(project_id);
  auto* project = project_node ? dynamic_cast<Ifc_Project*>(project_node->object()) : nullptr;
  if (!project) return false;
  tree->add_root(project_node);

  std::optional<Ready_Blocks_Session> ready_blocks;
  if (step_store_count() >= ready_blocks_from_records)
    ready_blocks.emplace(ready_block_count, ready_block_fillers);
  tree->begin_update();
  // The leaf-most objects are made on the other threads while the passes below run; the passes
  // take them as they ask for them, so the tree is the one a build on one thread makes.
  std::optional<Prepared_Objects_Session> ahead(std::in_place, threads, pacing, made_ahead);
  try {
    std::vector<uint32_t> shaped;
    if (!relationship_pass(tree, project, shaped)) {
      // The workers stop before anything of the tree goes.
      ahead.reset();
      release_unplaced_nodes(tree, threads);
      tree->end_update();
      return false;
    }
    // Before the colours, the split, layers and groups: they cover these products as any other.
    place_unplaced_products(tree, project_node, shaped);
    shaped = {};
    tree_colour_passes(project_node);
    split_other_category(project_node);
    // Layer members become products, top-level groups are filed.
    project->resolve_layer_items(tree);
    project->file_groups();
    bind_group_model_nodes(tree, project);
    // What no pass asked for is no part of the model.
    ahead.reset();
  } catch (...) {
    // The caller fails the load; nothing of the pass, no worker either, may outlive the tree.
    ahead.reset();
    release_unplaced_nodes(tree, threads);
    tree->end_update();
    throw;
  }
  release_unplaced_nodes(tree, threads);
  tree->end_update();
  tree->geometry_generated = 0;
  static_cast<Ifc_Tree_Node*>(tree->first_root())->update_has_elements();
  if (bar) bar->set_position(bar->range() != 0 ? 10000 / bar->range() : 100);
  project->set_header(std::move(header));  // the project owns it from here on
  return true;
}
