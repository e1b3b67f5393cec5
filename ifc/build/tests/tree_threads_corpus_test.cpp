// The samples of the shared corpus build the same model tree on one thread and on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/geometry_init.h"
#include "thread_builds.h"

namespace {

namespace fs = std::filesystem;
using namespace thread_builds;

class TreeThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { geometry_init(); }
};

// Every sample of the shared corpus that has a project.
TEST_F(TreeThreads, CorpusSamplesBuildTheSameOnOneAndOnSeveralThreads) {
  const fs::path dir = CORVANE_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if ((ext == ".ifc" || ext == ".ifczip") && entry.path().filename() != "encoding.ifc")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    expect_same_builds(file.string(), {8});
  }
}

// The sample the benchmark model is tiled from makes most of its objects ahead (counted with the
// rounds done before the build asks, so that the counts are exact).
TEST_F(TreeThreads, BenchmarkSampleMakesMostObjectsAhead) {
  const fs::path file = fs::path(CORVANE_CORPUS_DIR) / "AC20-FZK-Haus.ifc";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus sample " << file;
  Prepared_Objects_Pacing pacing;
  pacing.rounds_before_build = true;
  const Build many = build(file.string(), 8, false, pacing);
  EXPECT_TRUE(many.ok);
  EXPECT_GT(many.made_ahead.made, 20000u);
  EXPECT_GT(many.made_ahead.taken, many.made_ahead.made * 9 / 10);
}

// With the program setting that skips properties, the property and quantity records get no
// object on any thread.
TEST_F(TreeThreads, SkippedPropertiesAreSkippedOnEveryThread) {
  const fs::path file = fs::path(CORVANE_CORPUS_DIR) / "AC20-FZK-Haus.ifc";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus sample " << file;
  expect_same_builds(file.string(), {8}, true);
}

}  // namespace
