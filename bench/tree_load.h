#pragma once
// What the command-line tools report of a built model tree.
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/codepage.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"

// Entity objects the tree holds.
inline std::uint64_t tree_entities(Ifc_Tree& tree) {
  std::uint64_t entities = 0;
  Dptr_vct<Ifc_Node*>& objects = tree.objects();
  for (std::uint32_t id = 1; id < objects.count(); ++id) entities += objects[id] != nullptr;
  return entities;
}

// The levels of the tree down to `depth` below the project, one node a line, indented; each line
// shows the node's type as the program's tree captions it (category nodes by their language
// text), its name and the number of its children. Property branches are left out.
inline void print_tree_levels(const Ifc_Tree& tree, int depth) {
  const Smp_Node* s = tree.first_root();
  while (s) {
    const auto* n = static_cast<const Ifc_Tree_Node*>(s);
    if (n->type_id() == ifc_type::Ost_PropertyBranch || n->level() > depth) {
      s = s->next_after_subtree();
      continue;
    }
    const std::string name = utf16_to_utf8(n->get_name() ? n->get_name() : u"");
    const std::string type = utf16_to_utf8(ifc_type_caption(n->type_id()));
    std::printf("%*s%s%s%s%s (%d)\n", 2 * int(n->level()), "", type.c_str(),
                name.empty() ? "" : " \"", name.c_str(), name.empty() ? "" : "\"",
                n->child_count());
    s = s->next_in_tree();
  }
}
