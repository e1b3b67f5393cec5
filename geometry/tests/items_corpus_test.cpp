// Every solid, B-rep, face set and mapped item of the public sample files builds (or stays empty
// where these kinds build nothing) without a crash; counts per kind are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "geometry/brep.h"
#include "geometry/csg.h"
#include "geometry/geometry_init.h"
#include "geometry/mapped_items.h"
#include "geometry/solids.h"
#include "geometry/tessellated.h"
#include "geometry_test_support.h"
#include "ifc/ifc_geom_representation.h"
#include "model_fixture.h"

namespace {

namespace fs = std::filesystem;

// One row of the tally. The table is built anew for each file, so its two counters start at 0
// there, while a separate copy sums them over the whole run.
struct Kind {
  const char* name;
  bool (*is)(Ifc_Node*);
  // Items of this kind never get faces.
  bool never_meshed;
  int items = 0;
  int with_faces = 0;
};

// A plain function for each type, so that its address fits the pointer in Kind; the lambdas in the
// table fit too because they capture nothing.
template <class T>
bool is(Ifc_Node* n) {
  return dynamic_cast<T*>(n) != nullptr;
}

// Row order matters: the test stops at the first row that matches, so an object is counted once. A
// type placed after a row for one of its base classes would never be reached.
std::vector<Kind> kinds() {
  return {
      {"extruded", is<Ifc_Extruded_Area_Solid>, false},
      {"revolved", is<Ifc_Revolved_Area_Solid>, false},
      {"swept disk", is<Ifc_Swept_Disk_Solid>, false},
      {"surface-curve swept", is<Ifc_Surface_Curve_Swept_Area_Solid>, false},
      {"B-rep", is<Ifc_Manifold_Solid_Brep>, false},
      {"surface model",
       [](Ifc_Node* n) {
         return is<Ifc_Face_Based_Surface_Model>(n) || is<Ifc_Shell_Based_Surface_Model>(n);
       },
       false},
      {"CSG", [](Ifc_Node* n) { return is<Ifc_Csg_Solid>(n) || is<Ifc_Csg_Primitive_3D>(n); },
       false},
      {"face set", is<Ifc_Tessellated_Face_Set>, false},
      {"mapped item", is<Ifc_Mapped_Item>, false},
  };
}

TEST(GeometryItemsCorpus, EveryItemOfTheseKindsBuilds) {
  const fs::path dir(CORVANE_CORPUS_DIR);
  if (!fs::is_directory(dir)) GTEST_SKIP() << "corpus folder missing: " << dir;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ifc" || ext == ".ifczip") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the printed report comparable between
  // runs.
  std::sort(files.begin(), files.end());
  geometry_init();
  std::vector<Kind> total = kinds();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    model_fixture::Model model(path.string());
    if (!model.loaded()) continue;
    std::vector<Kind> counts = kinds();
    int representations = 0, representations_with_faces = 0;
    for (uint32_t i = 0; i < step_store_count(); ++i) {
      Ifc_Node* object = ifc_get_or_create(step_store_get(i));
      if (!object) continue;
      // Representations are containers, not items: they build the meshes of their own items and
      // are tallied apart from the table.
      if (auto* rep = dynamic_cast<Ifc_Representation*>(object)) {
        rep->build_item_meshes(geometry_test::item_edit());
        ++representations;
        if (rep->has_faces()) ++representations_with_faces;
        continue;
      }
      for (Kind& k : counts) {
        if (!k.is(object)) continue;
        // The cast is unchecked and relies on the row's test having matched, so a type added to
        // the table must derive from Ifc_Representation_Item.
        auto* item = static_cast<Ifc_Representation_Item*>(object);
        item->build_mesh(geometry_test::item_edit());
        ++k.items;
        if (item->has_faces()) ++k.with_faces;
        if (k.never_meshed) {
          EXPECT_FALSE(item->has_faces()) << k.name << " #" << object->id();
        }
        // The quantities are discarded; the call is here to run the computation over real
        // geometry.
        if (auto* g = item->as_geometric_item()) {
          Geometry_Quantities q;
          q.init();
          g->add_quantities(q);
        }
        break;
      }
    }
    std::cout << path.filename().string() << ":";
    for (size_t k = 0; k < counts.size(); ++k) {
      if (counts[k].items)
        std::cout << " " << counts[k].name << " " << counts[k].with_faces << "/" << counts[k].items;
      total[k].items += counts[k].items;
      total[k].with_faces += counts[k].with_faces;
    }
    std::cout << "; representations with faces " << representations_with_faces << "/"
              << representations << "\n";
  }
  // The corpus has each of these kinds, and most of them build faces.
  for (const Kind& k : total) {
    // Checked on the sums, since a single file may lack a kind. A folder that exists but yields no
    // loaded model fails here, as the sums stay 0.
    SCOPED_TRACE(k.name);
    EXPECT_GT(k.items, 0);
    if (!k.never_meshed) {
      EXPECT_GT(k.with_faces, 0);
    }
  }
}

}  // namespace
