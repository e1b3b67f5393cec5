// The add-files command's model part: each file is loaded apart and merged into the open model.
#include <exception>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>

#include "foundation/localisation.h"
#include "foundation/memory_guard.h"
#include "foundation/shell_services.h"
#include "foundation/ui_services.h"
#include "ifc/generated_rows.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/layer_tree_build.h"
#include "ifc/open_file.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "ifc/model_memory.h"
#include "ifc/model_tree_build.h"
#include "open_file_steps.h"
#include "unshown_products.h"

namespace {

constexpr int warning_files_not_added = 16;

std::u16string decimal(size_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// "<tab_file> 2/3: name.ifc"
void show_file_caption(size_t place, size_t count, std::u16string_view path) {
  std::u16string caption = global_strings().get("tab_file");
  caption += u' ';
  caption += decimal(place) + u"/" + decimal(count) + u": " + ifc_file_display_name(path);
  ifc_progress_set_caption(caption);
}

using Visited = std::unordered_set<const Smp_Node*>;

// Gives every node of the subtree the id its object got; a node reached twice keeps its new id.
void renumber_nodes(Smp_Node* top, Visited& visited) {
  const Smp_Node* end = top->next_after_subtree();
  for (Smp_Node* n = top; n && n != end; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->entity_id() > 0 && visited.insert(node).second)
      node->set_entity_id(int32_t(step_id_renumber(uint32_t(node->entity_id()))));
  }
}

// Moves the added tree's root, objects and group nodes into the open tree under fresh ids above
// every id of the open tree.
void merge_added_tree(Ifc_Tree& open_tree, Ifc_Tree& added) {
  // The open model's products change: readers of its meshes let go of them first.
  const Mesh_Gate::Edit edit(open_tree.mesh_gate());
  step_id_renumber_init();
  step_id_renumber_start(uint32_t(open_tree.max_entity_id() + 1));
  added.clear_object_marks();
  auto* root = static_cast<Ifc_Tree_Node*>(added.first_root());
  root->unlink();
  open_tree.add_root(root);
  Visited visited;
  const uint32_t count = added.objects().count();
  for (uint32_t id = 1; id < count; ++id) {
    Ifc_Node* object = added.take_object(id);
    if (!object) continue;
    object->set_id(step_id_renumber(id));
    open_tree.register_object(object);
    // Own nodes of materials and type objects live outside the tree.
    if (Ifc_Tree_Node* own = object->get_tree_node()) renumber_nodes(own, visited);
  }
  renumber_nodes(root, visited);
  for (Ifc_Tree_Node* group : added.take_group_nodes()) {
    renumber_nodes(group, visited);
    open_tree.adopt_group_node(group);
  }
  step_id_renumber_free();
}

enum class Added { yes, no };

// With `refusal`, the file is refused as the open pipeline refuses one: why it was not added
// goes there when no warning said so, instead of the reader's warnings.
Added add_one_file(Ifc_Tree& open_tree, Lay_Tree& layers, std::u16string_view path,
                   std::u16string* refusal) {
  Ifc_File* file =
      path.empty() ? nullptr : open_tree.opened_files().add_unique(std::u16string(path));
  if (!file) return Added::no;
  prepare_model_context();
  step_store_reset(step_store_grow_add);
  auto header = std::make_unique<Ifc_File_Header>();
  auto added = std::make_unique<Ifc_Tree>();
  Ifc_Read_Faults faults;
  bool ok = ifc_read_file(path, header.get(), refusal ? &faults : nullptr);
  if (!ok && refusal) *refusal = incomplete_data_reason(faults);
  // Records the reader could not read are told once the file stands; a file they leave
  // without a model is refused with their count instead.
  const bool held_back = ok && refusal && faults.skipped > 0;
  if (ok) {
    ifc_context().schema = ifc_schema();
    current_file_name() = ifc_file_display_name(path);
    ifc_set_current_strings(&open_tree.text_pool());
    added->size_id_tables();
    const Build_Outcome built = build_tree_reporting(added.get(), header, path, held_back);
    ok = built == Build_Outcome::built;
    if (built == Build_Outcome::threw && held_back) {
      *refusal = unreadable_records_reason(faults);
    } else if (built == Build_Outcome::not_built && refusal && !added->first_root()) {
      // No project among the records read; a Stop leaves the project's root and says nothing.
      *refusal = held_back ? unreadable_records_reason(faults) : missing_project_reason();
    }
  }
  if (ok) {
    try {
      const Unshown_Products unsupported = take_products_without_object(*added);
      const Unshown_Products unfollowed = take_unfollowed_relations(*added);
      add_element_specific_rows_all(*added);
      finish_object_rows();
      // In the open model's frame: the main model fixed the origin.
      ok = run_geometry(*added, false);
      if (ok) {
        add_location_rows_all(*added);
        report_unfollowed_relations(unfollowed);
        report_unshown_products(unsupported, find_undrawn_products(*added));
      }
    } catch (const std::bad_alloc&) {
      fatal_out_of_memory();
    } catch (const std::exception&) {
      if (held_back)
        *refusal = unreadable_records_reason(faults);
      else
        show_warning(14, path);
      ok = false;
    }
  }
  if (ok && held_back)
    show_warning(warning_records_skipped, path, clamped_count(faults.skipped),
                 faults.first_skipped);
  if (!ok) {
    added->release_node_table();
    release_step_entities();
    added.reset();
    clear_current_object_table();
    open_tree.opened_files().remove(file);
    release_freed_model_memory();
    return Added::no;
  }
  // The types branch takes the file only now that it stays: a failed file leaves no layer node
  // pointing into its deleted tree.
  build_type_branch(*added, layers);
  file->root_node = added->first_root();
  merge_added_tree(open_tree, *added);
  open_tree.rebuild_node_table();
  open_tree.make_node_table_current();
  build_storey_branch(open_tree, layers);
  build_membership_branches(open_tree, layers);
  open_tree.size_id_tables();
  add_membership_rows(layers);
  added->release_node_table();
  clear_current_object_table();
  open_tree.release_node_table();
  // Classifications of any file keep the flag set.
  if (added->classifications_present) open_tree.classifications_present = 1;
  release_step_entities();
  return Added::yes;
}

}  // namespace

int add_model_files(Ifc_Tree& open_tree, Lay_Tree& layers,
                    const std::vector<std::u16string>& paths,
                    std::vector<std::u16string>* refusals) {
  Pipeline_Slot slot;
  if (!slot.taken()) return int(paths.size());
  int not_added = 0;
  {
    Ifc_Progress_Bar progress;
    for (size_t k = 0; k < paths.size(); ++k) {
      if (paths.size() > 1) show_file_caption(k + 1, paths.size(), paths[k]);
      std::u16string refusal;
      if (add_one_file(open_tree, layers, paths[k], refusals ? &refusal : nullptr) == Added::no)
        ++not_added;
      if (!refusal.empty()) refusals->push_back(cannot_open_text(paths[k], refusal));
      // Deleting the file's own tree left no pool current; the open model's texts stay shared.
      ifc_set_current_strings(&open_tree.text_pool());
    }
  }
  if (not_added > 0 && !refusals) show_warning(warning_files_not_added, not_added);
  return not_added;
}
