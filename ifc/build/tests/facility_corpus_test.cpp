// The IFC 4.3 samples of the shared folder (top level and drafts/): every spatial element is
// listed under the element that aggregates it, every alignment with its layouts, segments and
// referents in nesting order, every product under the spatial element that contains it (or
// below "Not in the spatial structure"), and no node is of the table's empty type. What the tree
// should show is read from the records' text here, apart from the program's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_store.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/spatial_types.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
namespace fs = std::filesystem;

// One record of the file: its type name in capitals and its top-level parameters as text.
struct Text_Record {
  std::string type;
  std::vector<std::string> params;
};

// Splits "a,(b,c),'x,y'" at its top-level commas.
std::vector<std::string> split_params(const std::string& args) {
  std::vector<std::string> out;
  std::string current;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const char c = args[i];
    if (quoted) {
      current += c;
      if (c == '\'') quoted = false;  // a doubled quote reopens at once
      continue;
    }
    if (c == '\'') quoted = true;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(current);
      current.clear();
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) current += c;
  }
  out.push_back(current);
  return out;
}

// The records of the DATA section by file id.
std::map<long, Text_Record> read_text_records(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::map<long, Text_Record> records;
  size_t at = text.find("DATA;");
  std::string statement;
  bool quoted = false;
  for (size_t i = at == std::string::npos ? text.size() : at + 5; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') quoted = !quoted;
    if (c != ';' || quoted) {
      statement += c;
      continue;
    }
    const size_t hash = statement.find('#');
    const size_t eq = statement.find('=', hash);
    const size_t open = statement.find('(', eq);
    const size_t close = statement.rfind(')');
    if (hash != std::string::npos && eq != std::string::npos && open != std::string::npos &&
        close != std::string::npos && close > open) {
      Text_Record r;
      for (size_t k = eq + 1; k < open; ++k)
        if (!std::isspace(static_cast<unsigned char>(statement[k])))
          r.type += char(std::toupper(static_cast<unsigned char>(statement[k])));
      r.params = split_params(statement.substr(open + 1, close - open - 1));
      records[std::atol(statement.c_str() + hash + 1)] = r;
    }
    statement.clear();
  }
  return records;
}

long ref_of(const std::string& param) {
  return param.size() > 1 && param[0] == '#' ? std::atol(param.c_str() + 1) : 0;
}

std::vector<long> refs_of(const std::string& param) {
  std::vector<long> out;
  if (param.empty() || param[0] != '(') return out;
  for (const std::string& p : split_params(param.substr(1, param.size() - 2)))
    if (long id = ref_of(p)) out.push_back(id);
  return out;
}

int32_t type_of(const Text_Record& r) { return ifc_type_of_name(r.type.c_str()); }

bool is_spatial(const Text_Record& r) {
  return ifc_is_spatial_structure_type(type_of(r)) || type_of(r) == ifc_type::IfcProject;
}

// The objects the build made, by the file ids of their records.
std::map<long, Ifc_Node*> objects_by_file_id() {
  std::map<long, Ifc_Node*> objects;
  for (uint32_t i = 1; i < step_store_count(); ++i)
    if (const Step_Entity* e = step_store_get(i))
      if (Ifc_Node* object = find_object(i)) objects[long(step_file_id(*e))] = object;
  return objects;
}

// The file ids of the records the reader kept: a record it could not read (a draft's record that
// does not fit the final schema) is told by the open's warning, not listed.
std::set<long> kept_file_ids() {
  std::set<long> kept;
  for (uint32_t i = 1; i < step_store_count(); ++i)
    if (const Step_Entity* e = step_store_get(i)) kept.insert(long(step_file_id(*e)));
  return kept;
}

// The node that lists the object: a product's own node, the project's root.
const Ifc_Tree_Node* node_of(const Ifc_Tree& tree, Ifc_Node* object) {
  if (object->is_product()) return static_cast<Ifc_Product*>(object)->tree_node();
  for (const Smp_Node* r = tree.first_root(); r; r = r->next_sibling())
    if (static_cast<const Ifc_Tree_Node*>(r)->object() == object)
      return static_cast<const Ifc_Tree_Node*>(r);
  return nullptr;
}

// The nearest node above that holds a product or the project (categories passed over).
const Ifc_Tree_Node* holder_of(const Ifc_Tree_Node* node) {
  for (const Ifc_Tree_Node* up = node->parent_node(); up; up = up->parent_node())
    if (up->object() || up->type_id() == ifc_type::Ost_Nieumieszczone) return up;
  return nullptr;
}

std::vector<fs::path> corpus_files() {
  std::vector<fs::path> files;
  const fs::path dir = IFC4X3_CORPUS_DIR;
  for (const fs::path& folder : {dir, dir / "drafts"}) {
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".ifc") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Where the records place each related object: the relating object of the last aggregation,
// containment or alignment nesting in file order; else of the first reference.
struct Expected_Place {
  long parent = 0;
};

TEST(FacilityCorpus, TreeListsWhatTheRecordsRelate) {
  const std::vector<fs::path> files = corpus_files();
  if (files.empty()) GTEST_SKIP() << "no IFC 4.3 samples at " << IFC4X3_CORPUS_DIR;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::map<long, Text_Record> records = read_text_records(file);
    Loaded model(file.string());
    ASSERT_TRUE(model.read_ok());
    ASSERT_TRUE(model.built());
    for (const Ifc_Tree_Node* n : all_nodes(model.tree()))
      EXPECT_NE(n->type_id(), ifc_type::aaa_no_ifc_type) << path(n);

    std::map<long, Expected_Place> places;
    std::map<long, std::vector<long>> nested;  // alignment-family record -> nested, in order
    for (const auto& [id, r] : records) {
      const int32_t type = type_of(r);
      if (r.params.size() < 6) continue;
      if (type == ifc_type::IfcRelAggregates || type == ifc_type::IfcRelNests) {
        const long relating = ref_of(r.params[4]);
        auto it = records.find(relating);
        if (it == records.end()) continue;
        if (type == ifc_type::IfcRelNests && !ifc_is_alignment_type(type_of(it->second)))
          continue;
        for (long related : refs_of(r.params[5])) {
          places[related] = {relating};
          if (type == ifc_type::IfcRelNests) nested[relating].push_back(related);
        }
      } else if (type == ifc_type::IfcRelContainedInSpatialStructure) {
        for (long related : refs_of(r.params[4])) places[related] = {ref_of(r.params[5])};
      } else if (type == ifc_type::IfcRelReferencedInSpatialStructure) {
        for (long related : refs_of(r.params[4]))
          if (!places.count(related)) places[related] = {ref_of(r.params[5])};
      }
    }
    const std::map<long, Ifc_Node*> objects = objects_by_file_id();
    const std::set<long> kept = kept_file_ids();
    auto object_of = [&](long id) -> Ifc_Node* {
      auto it = objects.find(id);
      return it == objects.end() ? nullptr : it->second;
    };
    int spatial = 0, placed = 0, unplaced = 0, alignments = 0, skipped = 0, unread = 0;
    for (const auto& [id, r] : records) {
      const int32_t type = type_of(r);
      // Subtractions are placed by the voids relationship, ports are never shown.
      if (is_opening_type(type) || type == ifc_type::IfcDistributionPort) continue;
      auto place = places.find(id);
      const bool shaped = r.params.size() > 6 && records.count(ref_of(r.params[6])) &&
                          records.at(ref_of(r.params[6])).type == "IFCPRODUCTDEFINITIONSHAPE";
      if (place == places.end() && !shaped) continue;
      if (!kept.count(id)) {
        ++unread;
        continue;
      }
      Ifc_Node* object = object_of(id);
      // Spatial elements and alignments always have objects; other kinds only once the factory
      // makes them (what it does not make is told by the open's warning).
      if (!object && (is_spatial(r) || ifc_is_alignment_type(type) ||
                      type == ifc_type::IfcReferent)) {
        ADD_FAILURE() << "#" << id << " " << r.type << " has no object";
        continue;
      }
      if (!object || !object->is_product()) {
        skipped += object == nullptr;
        continue;
      }
      const Ifc_Tree_Node* node = node_of(model.tree(), object);
      ASSERT_NE(node, nullptr) << "#" << id << " " << r.type;
      if (place == places.end()) {
        // Nothing relates it: below "Not in the spatial structure" (in a category of it).
        bool below_unplaced = false;
        for (const Ifc_Tree_Node* up = node; up; up = up->parent_node())
          below_unplaced |= up->type_id() == ifc_type::Ost_Nieumieszczone;
        EXPECT_TRUE(below_unplaced) << "#" << id << " " << r.type << " at " << path(node);
        ++unplaced;
        continue;
      }
      Ifc_Node* parent_object = object_of(place->second.parent);
      if (!parent_object) {
        ++skipped;
        continue;
      }
      const Ifc_Tree_Node* parent = node_of(model.tree(), parent_object);
      ASSERT_NE(parent, nullptr) << "#" << place->second.parent;
      EXPECT_EQ(holder_of(node), parent) << "#" << id << " " << r.type << " at " << path(node)
                                         << ", expected below " << path(parent);
      if (is_spatial(r))
        ++spatial;
      else
        ++placed;
    }
    // Each alignment lists what it nests, in nesting order (other children may come between).
    for (const auto& [relating, list] : nested) {
      Ifc_Node* relating_object = object_of(relating);
      const Ifc_Tree_Node* holder =
          relating_object ? node_of(model.tree(), relating_object) : nullptr;
      if (!holder) continue;
      if (type_of(records.at(relating)) == ifc_type::IfcAlignment) ++alignments;
      std::vector<const Ifc_Tree_Node*> expected;
      for (long id : list)
        if (places[id].parent == relating && object_of(id))
          expected.push_back(node_of(model.tree(), object_of(id)));
      std::vector<const Ifc_Tree_Node*> listed;
      for (const Ifc_Tree_Node* c = holder->first_child_node(); c; c = c->next_sibling_node())
        if (std::find(expected.begin(), expected.end(), c) != expected.end()) listed.push_back(c);
      EXPECT_EQ(listed, expected) << path(holder);
    }
    std::printf("%-60s spatial=%d placed=%d unplaced=%d alignments=%d skipped=%d unread=%d\n",
                file.filename().string().c_str(), spatial, placed, unplaced, alignments, skipped,
                unread);
  }
}

}  // namespace
