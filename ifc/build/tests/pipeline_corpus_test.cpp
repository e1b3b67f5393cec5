// Every file of the shared corpus of public IFC files loads end to end through the open-file
// pipeline, with both trees and their rows, and the same way on a second load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_context.h"
#include "ifc/open_file.h"
#include "ifc/step_store.h"
#include "open_file_fixture.h"

namespace {

using namespace tree_fixture;
namespace fs = std::filesystem;

// Files without an IfcProject record: they fail without a message.
bool has_no_project(const std::string& name) { return name == "encoding.ifc"; }

}  // namespace

TEST(PipelineCorpus, EveryFileLoadsEndToEndTheSameWayTwice) {
  const fs::path dir = CORVANE_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  geometry_init();
  const std::vector<fs::path> files = model_files_in(dir);
  EXPECT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    Headless_Services services;
    Scoped_Ui_Services scope(services);
    Opened_Model first = open_model_file(utf8_to_utf16(file.string()));
    EXPECT_EQ(step_store_count(), 0u);
    if (has_no_project(name)) {
      EXPECT_EQ(first.tree, nullptr);
      EXPECT_TRUE(services.warnings().empty());
      continue;
    }
    ASSERT_NE(first.tree, nullptr);
    for (const auto& w : services.warnings()) EXPECT_NE(w.row, 14);
    const std::string text = describe(*first.tree, *first.layers);
    EXPECT_NE(text.find(" Element Specific"), std::string::npos);
    EXPECT_NE(first.layers->types_root()->first_child(), nullptr);
    Opened_Model second = open_model_file(utf8_to_utf16(file.string()));
    ASSERT_NE(second.tree, nullptr);
    EXPECT_TRUE(text == describe(*second.tree, *second.layers)) << "the second load differs";
  }
}
