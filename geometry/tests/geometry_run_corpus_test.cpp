// Every file of the shared sample corpus through the whole geometry run, headless, and the
// per-product figures compared with the reference engines' dumps beside the corpus (a product
// agrees when its box is within 5 mm or 1 % of the box diagonal and its volume within 5 % of
// either engine's). Prints the table per file. Products placed by a placement kind this program
// does not read (grid placements: no placement object, so they stand at the origin) are counted
// apart and not held against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "geometry/product_figures.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_load.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "ui/headless_services.h"

namespace {

namespace fs = std::filesystem;

struct Reference {
  double box[6] = {0, 0, 0, 0, 0, 0};
  double volume = 0;
  std::string type;
};
using References = std::map<std::string, Reference>;

// The text after `"key":` in a JSON line, or null.
const char* field(const std::string& line, const char* key) {
  const std::string k = std::string("\"") + key + "\":";
  const size_t at = line.find(k);
  return at == std::string::npos ? nullptr : line.c_str() + at + k.size();
}

// Products a reference engine meshed: guid, box and volume of every line with a box and
// triangles.
References read_references(const fs::path& path) {
  References out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const char* guid = field(line, "guid");
    const char* box = field(line, "bbox");
    const char* triangles = field(line, "triangles");
    if (!guid || *guid != '"' || !box || *box != '[' || !triangles) continue;
    if (std::strtod(triangles, nullptr) <= 0) continue;
    Reference r;
    const char* p = box + 1;
    for (double& v : r.box) {
      char* end = nullptr;
      v = std::strtod(p, &end);
      p = end + 1;
    }
    if (const char* volume = field(line, "volume")) r.volume = std::strtod(volume, nullptr);
    if (const char* type = field(line, "type"); type && *type == '"')
      if (const char* type_end = std::strchr(type + 1, '"')) r.type.assign(type + 1, type_end);
    const char* guid_end = std::strchr(guid + 1, '"');
    if (guid_end) out[std::string(guid + 1, guid_end)] = r;
  }
  return out;
}

// A reference volume above the volume of its own box cannot be a solid's: the engine measured
// an open or inconsistently oriented mesh about the file's origin. Only the box says anything
// then.
bool volume_is_credible(const Reference& ref) {
  double box_volume = 1;
  for (int i = 0; i < 3; ++i) box_volume *= std::max(0.0, ref.box[i + 3] - ref.box[i]);
  return std::fabs(ref.volume) <= box_volume * 1.01 + 1e-9;
}

// Files of surface models and open B-reps, whose reference volumes depend on the origin in both
// engines (listed with the reference dumps): their boxes are compared, not their volumes.
bool volumes_depend_on_origin(const std::string& file) {
  static const char* const files[] = {"duplex.ifc", "Office_A_20110811.ifc",
                                      "ROOT-kapconstructie_dakkapellen_platdak.ifczip",
                                      "Github_issue_512b.ifc", "basin-advanced-brep.ifc"};
  for (const char* f : files)
    if (file == f) return true;
  return false;
}

bool agrees(const Product_Figures& ours, const Reference& ref, bool compare_volume) {
  double diag = 0;
  for (int i = 0; i < 3; ++i) diag += (ref.box[i + 3] - ref.box[i]) * (ref.box[i + 3] - ref.box[i]);
  const double limit = std::max(0.005, 0.01 * std::sqrt(diag));
  const double box[6] = {ours.min.x, ours.min.y, ours.min.z, ours.max.x, ours.max.y, ours.max.z};
  for (int i = 0; i < 6; ++i)
    if (std::fabs(box[i] - ref.box[i]) > limit) return false;
  if (!compare_volume || !volume_is_credible(ref)) return true;
  const double a = std::fabs(ours.volume), b = std::fabs(ref.volume);
  return std::fabs(a - b) <= std::max(1e-6, 0.05 * std::max(a, b));
}

// A product that has a shape and names a placement but has no placement object (placed by a
// kind that is not read). A product that names none stands in the file's own frame.
bool is_unsupported_product(const Ifc_Product& product) {
  constexpr int object_placement = 5;
  return product.representation() && !product.placement() &&
         step_param_present(step_store_get(product.id()), object_placement);
}

struct File_Result {
  bool built = false;
  int agree = 0, total = 0, missing = 0, unsupported = 0;
};

File_Result run_file(const fs::path& file, const fs::path& references) {
  File_Result result;
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Model_Load_Options options;
  options.until = Model_Load_Until::geometry;
  Model_Load load = load_model(utf8_to_utf16(file.string()), options);
  EXPECT_TRUE(load.read_ok) << file;
  result.built = load.built;
  // A file that builds gets its geometry (nothing stops the run here).
  if (load.built) {
    EXPECT_TRUE(load.geometry_ok) << file << ": " << load.error;
  }
  std::map<std::string, Product_Figures> ours;
  std::map<std::string, bool> unsupported;
  if (load.built && load.geometry_ok) {
    for (Smp_Node* n = load.tree->first_root(); n; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      Ifc_Product* p = node->get_product();
      const char16_t* guid = product_figures_guid(*node);
      if (!p || !guid) continue;
      Product_Figures f;
      const bool meshed = product_figures(*p, f);
      if (is_unsupported_product(*p))
        unsupported[utf16_to_utf8(guid)] = true;
      else if (meshed)
        ours[utf16_to_utf8(guid)] = f;
    }
  }
  release_model_load(load);

  const std::string name = file.filename().string() + ".jsonl";
  const References engines[] = {read_references(references / "ifcopenshell" / name),
                                read_references(references / "web-ifc" / name)};
  std::map<std::string, bool> counted;
  for (const References& refs : engines)
    for (const auto& entry : refs) counted[entry.first] = true;
  const bool compare_volume = !volumes_depend_on_origin(file.filename().string());
  for (const auto& entry : counted) {
    if (unsupported.count(entry.first)) {
      ++result.unsupported;
      continue;
    }
    ++result.total;
    auto mine = ours.find(entry.first);
    if (mine == ours.end()) {
      ++result.missing;
      continue;
    }
    bool ok = false;
    for (const References& refs : engines) {
      auto ref = refs.find(entry.first);
      if (ref != refs.end() && agrees(mine->second, ref->second, compare_volume)) ok = true;
    }
    result.agree += ok;
  }
  return result;
}

TEST(GeometryRunCorpus, EverySampleRunsAndAgreesWithTheReferenceEngines) {
  const fs::path corpus(CORVANE_CORPUS_DIR);
  const fs::path references = corpus.parent_path() / "reference-geometry";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  geometry_init();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".ifc" || ext == ".ifczip") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  int agree = 0, total = 0, unsupported = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const File_Result r = run_file(file, references);
    std::printf("%-48s agree=%d total=%d missing=%d unsupported=%d\n",
                file.filename().string().c_str(), r.agree, r.total, r.missing, r.unsupported);
    agree += r.agree;
    total += r.total;
    unsupported += r.unsupported;
  }
  std::printf("all files: agree=%d total=%d (%.1f %%), unsupported kinds left out=%d\n", agree,
              total, total ? 100.0 * agree / total : 0.0, unsupported);
  if (fs::is_directory(references) && total > 0) {
    EXPECT_GE(double(agree) / total, 0.95);
  }
}

}  // namespace
