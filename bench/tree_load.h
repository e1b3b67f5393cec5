#pragma once
// What the command-line tools report of a built model tree.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

// The node's type as the first word of its line: an entity's type name as the file writes it,
// the program's own nodes (categories, the terrain) by their English caption.
inline std::string printed_type(const Ifc_Tree_Node& node) {
  const char* name = ifc_type_name(node.type_id());
  if (name && std::string_view(name).starts_with("Ifc")) return name;
  return utf16_to_utf8(ifc_type_caption(node.type_id()));
}

// The children a line of print_tree counts: property branches are left out.
inline int printed_children(const Ifc_Tree_Node& node) {
  int count = 0;
  for (const Ifc_Tree_Node* c = node.first_child_node(); c; c = c->next_sibling_node())
    count += c->type_id() != ifc_type::Ost_PropertyBranch;
  return count;
}

// The whole tree, one node a line, indented by its depth; each line shows the node's type
// (printed_type), its name and the number of its children. Property branches are left out, so
// the tree prints the same whether the rows were made or not.
inline void print_tree(const Ifc_Tree& tree) {
  const Smp_Node* s = tree.first_root();
  while (s) {
    const auto* n = static_cast<const Ifc_Tree_Node*>(s);
    if (n->type_id() == ifc_type::Ost_PropertyBranch) {
      s = s->next_after_subtree();
      continue;
    }
    const std::string name = utf16_to_utf8(n->get_name() ? n->get_name() : u"");
    std::printf("%*s%s%s%s%s (%d)\n", 2 * int(n->level()), "", printed_type(*n).c_str(),
                name.empty() ? "" : " \"", name.c_str(), name.empty() ? "" : "\"",
                printed_children(*n));
    s = s->next_in_tree();
  }
}
