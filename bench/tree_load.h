#pragma once
// Building the model tree headless for the command-line tools, right after the read stage.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/codepage.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_tree_build.h"
#include "ifc/step_reader.h"
#include "ifc/step_store.h"
#include "ifc/tree_counts.h"
#include "ui/headless_services.h"

struct Model_Tree_Load {
  bool built = false;
  double tree_s = 0;
  std::uint64_t entities = 0;  // entity objects made while the tree was built
  Ifc_Tree_Counts counts;
  std::string error;  // why the build failed, when it did
  std::unique_ptr<Ifc_Tree> tree;
};

// Builds the tree of the file in the store and releases the store; on failure deletes the header.
inline Model_Tree_Load build_tree_from_store(Ifc_File_Header* header, Headless_Services& services) {
  Model_Tree_Load t;
  Scoped_Ui_Services installed(services);
  ifc_context().schema = ifc_schema();
  t.tree = std::make_unique<Ifc_Tree>();
  ifc_set_current_strings(&t.tree->text_pool());
  t.tree->size_id_tables();
  const auto start = std::chrono::steady_clock::now();
  try {
    Ifc_Progress_Bar progress;
    t.built = build_model_tree(t.tree.get(), header);
    if (!t.built) t.error = "the file has no IfcProject record, or the build was stopped";
  } catch (const std::exception& e) {
    t.error = std::string("invalid file: ") + e.what();
  }
  t.tree_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!t.built) delete header;
  Dptr_vct<Ifc_Node*>& objects = t.tree->objects();
  for (std::uint32_t id = 1; id < objects.count(); ++id) t.entities += objects[id] != nullptr;
  if (t.built) t.counts = ifc_count_tree(*t.tree);
  release_step_entities();
  return t;
}

// The levels of the tree down to `depth` below the project, one node a line, indented; each line
// shows the node's type, its name and the number of its children. Property branches are left out.
inline void print_tree_levels(const Ifc_Tree& tree, int depth) {
  const Smp_Node* s = tree.first_root();
  while (s) {
    const auto* n = static_cast<const Ifc_Tree_Node*>(s);
    if (n->type_id() == ifc_type::Ost_PropertyBranch || n->level() > depth) {
      s = s->next_after_subtree();
      continue;
    }
    const std::string name = utf16_to_utf8(n->get_name() ? n->get_name() : u"");
    std::printf("%*s%s%s%s%s (%d)\n", 2 * int(n->level()), "", ifc_type_name(n->type_id()),
                name.empty() ? "" : " \"", name.c_str(), name.empty() ? "" : "\"",
                n->child_count());
    s = s->next_in_tree();
  }
}
