// Every file of the shared corpus opens in one main window, each replacing the last, and each is
// followed by its model-loaded call after a complete frame of the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QTimer>

#include "app_test_support.h"
#include "ifc/ifc_tree.h"

TEST(OpenCorpus, EveryFileOpensInOneWindowAndIsAnnouncedAfterAFrame) {
  if (!std::filesystem::is_directory(CORVANE_CORPUS_DIR))
    GTEST_SKIP() << "no sample folder at " << CORVANE_CORPUS_DIR;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(CORVANE_CORPUS_DIR))
    if (entry.is_regular_file() && (entry.path().extension() == ".ifc" || entry.path().extension() == ".ifczip"))
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  app_test::Fresh_Environment environment;
  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& window) {
    window.resize(1024, 700);
    // A file's own notices (records skipped, say) are answered as a user would, and listed.
    QTimer answer;
    answer.setInterval(200);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
        std::printf("notice: %s\n", modal->windowTitle().toStdString().c_str());
        modal->close();
      }
    });
    answer.start();
    int announced = 0;
    window.get_plugins().after_model_loaded = [&] { ++announced; };
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      std::printf("%s\n", file.c_str());
      const int before = announced;
      // A file without an IfcProject record has no model: the model open before it stays.
      if (std::filesystem::path(file).filename() == "encoding.ifc") {
        const Ifc_Tree* open_before = window.get_model_tree();
        const std::u16string path_before = window.load_record().opened_path;
        EXPECT_FALSE(window.load_file(utf8_to_utf16(file)));
        EXPECT_EQ(window.get_model_tree(), open_before);
        EXPECT_EQ(window.load_record().opened_path, path_before);
        continue;
      }
      EXPECT_TRUE(window.load_file(utf8_to_utf16(file)));
      ASSERT_NE(window.get_model_tree(), nullptr);
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return announced > before; }, test_support::event_bound_ms));
      EXPECT_EQ(announced, before + 1);
      EXPECT_TRUE(window.get_renderer()->frame.complete());
      EXPECT_EQ(window.load_record().opened_path, utf8_to_utf16(file));
    }
    window.get_plugins().after_model_loaded = nullptr;
  });
  EXPECT_EQ(code, 0);
}
