#pragma once
// What a user sees of a loaded model, as text: the model tree in pre-order with the values of
// its rows, then the layer tree.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ifc/ifc_properties.h"
#include "ifc/lay_tree.h"
#include "tree_fixture.h"

namespace tree_fixture {

// The model files (".ifc", ".ifczip") of a folder, sorted by name.
inline std::vector<std::filesystem::path> model_files_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ifc" || ext == ".ifczip") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every node of the model in pre-order with its rows: what a user sees of the trees.
inline std::string describe(const Ifc_Tree& tree, const Lay_Tree& layers) {
  std::string out;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    out += std::string(size_t(node->level()), ' ') + label(node);
    if (const auto* row = dynamic_cast<const Ifc_Property_Single_Value*>(node->object())) {
      std::u16string value;
      row->get_value_text(value);
      out += " = " + narrow(value.c_str());
    }
    out += "\n";
  }
  for (Smp_Node* n = layers.first_root(); n; n = n->next_in_tree())
    out += "L" + std::string(size_t(n->level()), ' ') +
           narrow(static_cast<const Lay_Tree_Node*>(n)->get_name()) + "\n";
  return out;
}

}  // namespace tree_fixture
