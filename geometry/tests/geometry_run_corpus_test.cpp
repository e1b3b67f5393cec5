// Every file of the shared sample corpus through the whole geometry run, headless, and the
// per-product figures compared with the reference engines' dumps beside the corpus (a product
// agrees when its box is within 5 mm or 1 % of the box diagonal and its volume within 5 % of
// either engine's). Prints the table per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "geometry/product_figures.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_load.h"
#include "ui/headless_services.h"

namespace {

namespace fs = std::filesystem;

struct Reference {
  double box[6] = {0, 0, 0, 0, 0, 0};
  double volume = 0;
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
    const char* guid_end = std::strchr(guid + 1, '"');
    if (guid_end) out[std::string(guid + 1, guid_end)] = r;
  }
  return out;
}

bool agrees(const Product_Figures& ours, const Reference& ref) {
  double diag = 0;
  for (int i = 0; i < 3; ++i) diag += (ref.box[i + 3] - ref.box[i]) * (ref.box[i + 3] - ref.box[i]);
  const double limit = std::max(0.005, 0.01 * std::sqrt(diag));
  const double box[6] = {ours.min.x, ours.min.y, ours.min.z, ours.max.x, ours.max.y, ours.max.z};
  for (int i = 0; i < 6; ++i)
    if (std::fabs(box[i] - ref.box[i]) > limit) return false;
  const double a = std::fabs(ours.volume), b = std::fabs(ref.volume);
  return std::fabs(a - b) <= std::max(1e-6, 0.05 * std::max(a, b));
}

struct File_Result {
  bool built = false;
  int agree = 0, total = 0, missing = 0;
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
  if (load.built && load.geometry_ok) {
    for (Smp_Node* n = load.tree->first_root(); n; n = n->next_in_tree()) {
      Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
      Product_Figures f;
      if (p && p->global_id() && product_figures(*p, f)) ours[utf16_to_utf8(p->global_id())] = f;
    }
  }
  release_model_load(load);

  const std::string name = file.filename().string() + ".jsonl";
  const References engines[] = {read_references(references / "ifcopenshell" / name),
                                read_references(references / "web-ifc" / name)};
  std::map<std::string, bool> counted;
  for (const References& refs : engines)
    for (const auto& entry : refs) counted[entry.first] = true;
  for (const auto& entry : counted) {
    ++result.total;
    auto mine = ours.find(entry.first);
    if (mine == ours.end()) {
      ++result.missing;
      continue;
    }
    bool ok = false;
    for (const References& refs : engines) {
      auto ref = refs.find(entry.first);
      if (ref != refs.end() && agrees(mine->second, ref->second)) ok = true;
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
  int agree = 0, total = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const File_Result r = run_file(file, references);
    std::printf("%-48s agree=%d total=%d missing=%d\n", file.filename().string().c_str(), r.agree,
                r.total, r.missing);
    agree += r.agree;
    total += r.total;
  }
  std::printf("all files: agree=%d total=%d (%.1f %%)\n", agree, total,
              total ? 100.0 * agree / total : 0.0);
  // A floor below today's agreement, so that a change that breaks products shows here.
  if (fs::is_directory(references) && total > 0) {
    EXPECT_GE(double(agree) / total, 0.90);
  }
}

}  // namespace
