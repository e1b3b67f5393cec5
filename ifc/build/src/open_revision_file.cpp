// The revision command's model part and the tree's default expansion.
#include <memory>
#include <string>

#include "foundation/ui_services.h"
#include "ifc/generated_rows.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/layer_tree_build.h"
#include "ifc/open_file.h"
#include "ifc/revision_compare.h"
#include "ifc/step_store.h"
#include "ifc/model_memory.h"
#include "open_file_steps.h"
#include "ifc/spatial_types.h"

namespace {

constexpr int warning_revision_loaded = 15;
constexpr int32_t storey_mode_revisions = 3;

// Layer-tree branches and rows of the open model after a revision joined it.
void rebuild_after_revision(Ifc_Tree& open_tree, Lay_Tree& layers) {
  open_tree.begin_update();
  layers.begin_update();
  layers.types_root()->delete_children();
  build_type_branch(open_tree, layers);
  open_tree.storey_merge_mode = storey_mode_revisions;
  build_storey_branch(open_tree, layers);
  open_tree.rebuild_node_table();
  open_tree.make_node_table_current();
  open_tree.make_object_table_current();
  build_membership_branches(open_tree, layers);
  add_membership_rows(layers);
  add_change_rows(open_tree);
  clear_current_object_table();
  open_tree.release_node_table();
  layers.end_update();
  open_tree.end_update();
}

}  // namespace

bool open_revision_file(Ifc_Tree& open_tree, Lay_Tree& layers, std::u16string_view path,
                        std::u16string* refusal) {
  if (!open_tree.first_root()) return false;
  Pipeline_Slot slot;
  if (!slot.taken()) return false;
  Ifc_File* file = open_tree.revision_files().add_unique(std::u16string(path));
  if (!file) {
    show_warning(warning_revision_loaded, path);
    return false;
  }
  Ifc_Progress_Bar progress;
  auto revision = std::make_unique<Ifc_Tree>();
  {
    // The revision's own layers are built by the load and dropped: the open model's layer tree
    // is rebuilt over both once they are merged.
    Lay_Tree scratch_layers;
    if (!load_model_in_slot(&open_tree, path, revision.get(), &scratch_layers, nullptr,
                            refusal)) {
      revision.reset();
      clear_current_object_table();
      // A revision that never loaded leaves no record: later saves would pack a bad file.
      open_tree.revision_files().remove(file);
      ifc_set_current_strings(&open_tree.text_pool());
      release_freed_model_memory();
      return false;
    }
  }
  Ifc_Tree_Node* root = compare_revisions(&open_tree, revision.get());
  file->root_node = root;
  revision->release_node_table();
  if (root) expand_default_nodes(root);
  rebuild_after_revision(open_tree, layers);
  if (revision->classifications_present) open_tree.classifications_present = 1;
  release_step_entities();
  // Its nodes and objects belong to the open model now; the rest goes with the object.
  revision.reset();
  ifc_set_current_strings(&open_tree.text_pool());
  return true;
}

void expand_default_nodes(Smp_Node* node) {
  for (Smp_Node* n = node; n; n = n->next_in_tree()) {
    const int32_t type = static_cast<Ifc_Tree_Node*>(n)->type_id();
    if (ifc_is_facility_type(type)) {
      n->set_expanded(true);  // as buildings are
      continue;
    }
    switch (type) {
      case ifc_type::Ost_PropertyBranch:
        n->set_children_hidden(true);
        if (Smp_Node* parent = n->get_parent(); parent && parent->child_count() == 1)
          parent->set_children_hidden(true);
        break;
      case ifc_type::IfcProject:
      case ifc_type::IfcSite:
      case ifc_type::IfcBuilding:
      case ifc_type::IfcPropertySet:
      case ifc_type::IfcElementQuantity:
      case ifc_type::IfcOstPropertySet:
        n->set_expanded(true);
        break;
      case ifc_type::IfcComplexProperty:
        n->set_expanded(false);
        break;
      default:
        break;
    }
  }
}
