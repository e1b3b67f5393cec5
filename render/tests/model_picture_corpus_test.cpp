// Every file of the shared corpus gets a picture without a crash; a model with triangles shows
// them in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model_picture_support.h"

namespace {

std::vector<std::string> corpus_files() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(CORVANE_CORPUS_DIR, ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ifc" || ext == ".ifczip") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ModelPictureCorpus, EveryModelWithTrianglesShowsThem) {
  const auto files = corpus_files();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << CORVANE_CORPUS_DIR;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto picture = model_picture_test::picture_of(file, 160, 120);
    if (!picture.loaded) continue;  // a file the reader refuses has no picture to take
    ASSERT_FALSE(picture.image.isNull());
    if (picture.figures.triangles == 0) continue;
    EXPECT_GT(model_picture_test::model_share(picture.image), 0.0);
  }
}

}  // namespace
