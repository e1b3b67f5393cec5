// Pictures of the open and save commands as a user meets them, written into the build folder to
// be looked at: the open and add dialogs, the wait window of a load, the damaged-project and
// not-added warnings, the loading time, the save dialog, the failed save and both plug-in
// questions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <string>

#include "app_test_support.h"
#include "foundation/zip_write_file.h"
#include "project_file.h"
#include "ui/message_dialog.h"
#include "ui/wait_dialog.h"

namespace {

QString picture_path(const char* name) {
  QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
  return QStringLiteral(APP_PICTURES_DIR "/") + QString::fromLatin1(name) + ".png";
}

// Grabs the next dialog other than the main window that turns up into the picture, with the whole
// screen when `screen` is set, and closes it.
class Next_Window_Picture {
 public:
  // `skip` windows that come first are closed unseen.
  Next_Window_Picture(QWidget* main, const char* name, bool screen = false, int skip = 0)
      : main_(main), name_(name), screen_(screen), skip_(skip) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  bool taken() const { return taken_; }
  // Which windows count: message dialogs (default) or file dialogs.
  enum class Kind { message, file_dialog } kind = Kind::message;

 private:
  bool is_wanted(QWidget* w) const {
    switch (kind) {
      case Kind::message: return dynamic_cast<Tdlg_message*>(w) != nullptr;
      case Kind::file_dialog: return dynamic_cast<QFileDialog*>(w) != nullptr;
    }
    return false;
  }
  void look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == main_ || !w->isVisible() || w->windowType() == Qt::ToolTip ||
          w->windowType() == Qt::Popup || w->objectName() == QLatin1String("pnl_float"))
        continue;
      if (!is_wanted(w)) continue;
      if (taken_) {
        // Anything after the picture is answered as a user closing it would.
        w->close();
        return;
      }
      if (++seen_ < 2) return;  // let it lay itself out and paint
      if (skip_ > 0) {
        --skip_;
        seen_ = 0;
        w->close();
        return;
      }
      const QImage image = screen_ ? QGuiApplication::primaryScreen()->grabWindow(0).toImage()
                                   : w->grab().toImage();
      taken_ = image.save(picture_path(name_));
      w->close();
      return;
    }
  }
  QWidget* main_;
  const char* name_;
  bool screen_;
  int skip_;
  bool taken_ = false;
  int seen_ = 0;
  QTimer timer_;
};

// Takes the picture of the first wait window that reports progress, from inside the work that
// shows it: the load of a small model is over before a timer could see its window.
class Wait_Window_Picture final : public Ui_Services {
 public:
  explicit Wait_Window_Picture(const char* name)
      : name_(name), inner_(ui_services()), installed_before_(set_ui_services(this)) {}
  ~Wait_Window_Picture() override { set_ui_services(installed_before_); }
  Wait_Window_Picture(const Wait_Window_Picture&) = delete;
  Wait_Window_Picture& operator=(const Wait_Window_Picture&) = delete;
  bool taken() const { return taken_; }

  int show_warning(int row, Warning_Args args) override { return inner_.show_warning(row, args); }
  void pump_events() override { inner_.pump_events(); }
  std::unique_ptr<Wait_Window> open_wait_window(bool with_stop, int row,
                                                Warning_Args args) override {
    return std::make_unique<Watched>(*this, inner_.open_wait_window(with_stop, row, args));
  }

 private:
  class Watched final : public Wait_Window {
   public:
    Watched(Wait_Window_Picture& owner, std::unique_ptr<Wait_Window> window)
        : owner_(owner), window_(std::move(window)) {}
    void set_text(int row, Warning_Args args) override { window_->set_text(row, args); }
    void set_caption(std::u16string_view caption) override { window_->set_caption(caption); }
    bool set_position(int value) override {
      const bool go_on = window_->set_position(value);
      if (value > 0) owner_.take();
      return go_on;
    }

   private:
    Wait_Window_Picture& owner_;
    std::unique_ptr<Wait_Window> window_;
  };

  void take() {
    if (taken_) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && dynamic_cast<Tdlg_wait_bar*>(w) != nullptr) {
        taken_ = w->grab().toImage().save(picture_path(name_));
        return;
      }
  }

  const char* name_;
  Ui_Services& inner_;
  Ui_Services* installed_before_;
  bool taken_ = false;
};

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string picture_sample_path(const char* name) { return std::string(CORVANE_SAMPLES_DIR) + "/" + name; }

}  // namespace

TEST(OpenPictures, DialogsWaitWindowAndMessages) {
  app_test::Fresh_Environment environment;
  app_test::Temp_Dir dir;
  for (const char* name : {"house-ifc4.ifc", "house-ifc2x3.ifc", "house-ifc4-rev2.ifc"})
    std::filesystem::copy_file(picture_sample_path(name), dir.path() / name);
  write_text(dir.path() / "notes.txt", "not a model");
  {
    Zip_Write_File zip(utf8_to_utf16((dir.path() / "damaged.qpf").string()), true);
    zip.begin_write_file("a.ifc");
    zip.write_file("x", 1);
    zip.begin_write_file("qp_files.txt");
    const std::string list = utf16le_bytes(u"../a.ifc");
    zip.write_file(list.data(), list.size());
    zip.close();
  }
  const std::string folder = dir.path().string();
  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& window) {
    window.resize(1100, 700);
    QTest::qWait(50);
    window.apply_panel_sizes();
    // The open dialog in the samples' folder, then the add dialog with three files chosen.
    window.hooks().on_file_dialog = [&](QFileDialog& dialog) {
      dialog.setDirectory(QString::fromStdString(folder));
      if (dialog.fileMode() == QFileDialog::ExistingFiles)
        dialog.selectFile("\"house-ifc2x3.ifc\" \"house-ifc4.ifc\" \"house-ifc4-rev2.ifc\"");
    };
    {
      Next_Window_Picture picture(&window, "open-dialog");
      picture.kind = Next_Window_Picture::Kind::file_dialog;
      window.btn_open_click(0);
      EXPECT_TRUE(picture.taken());
    }
    ASSERT_TRUE(window.load_file(utf8_to_utf16(folder + "/house-ifc4.ifc")));
    {
      Next_Window_Picture picture(&window, "add-dialog");
      picture.kind = Next_Window_Picture::Kind::file_dialog;
      window.btn_add_ifc_on_click(0);
      EXPECT_TRUE(picture.taken());
    }
    // The wait window while a model loads.
    {
      Wait_Window_Picture picture("wait-window");
      EXPECT_TRUE(window.load_file(utf8_to_utf16(folder + "/house-ifc2x3.ifc")));
      EXPECT_TRUE(picture.taken());
    }
    // Warning 14 over the empty window, then warning 16 after adding what cannot be added.
    {
      Next_Window_Picture picture(&window, "warning-14", true);
      EXPECT_FALSE(window.load_file(utf8_to_utf16(folder + "/damaged.qpf")));
      EXPECT_TRUE(picture.taken());
    }
    ASSERT_TRUE(window.load_file(utf8_to_utf16(folder + "/house-ifc4.ifc")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.get_renderer()->frame.complete(); },
                                test_support::event_bound_ms));
    {
      // The text file's own message comes first.
      Next_Window_Picture picture(&window, "warning-16", false, 1);
      window.add_files({utf8_to_utf16(folder + "/house-ifc4.ifc"), utf8_to_utf16(folder + "/notes.txt")});
      EXPECT_TRUE(picture.taken());
    }
    // The save dialog, proposing the opened file's name as a project.
    window.hooks().on_file_dialog = nullptr;
    {
      Next_Window_Picture picture(&window, "save-dialog");
      picture.kind = Next_Window_Picture::Kind::file_dialog;
      EXPECT_FALSE(window.save_project_as());
      EXPECT_TRUE(picture.taken());
    }
    {
      Next_Window_Picture picture(&window, "save-error", true);
      EXPECT_FALSE(window.write_project_file(utf8_to_utf16(folder + "/gone/p.qpf")));
      EXPECT_TRUE(picture.taken());
    }
    // Both plug-in questions, a stand-in plug-in's flags set (closed: answered No).
    Tfrm_ifc_view::Unsaved_Flags plugin{true, true};
    window.hooks().stand_in_flags = &plugin;
    {
      Next_Window_Picture picture(&window, "question-save-project");
      window.ask_save_project_for_plugins();
      EXPECT_TRUE(picture.taken());
    }
    {
      Next_Window_Picture picture(&window, "question-discard-data");
      window.ask_discard_plugin_data();
      EXPECT_TRUE(picture.taken());
    }
    window.hooks().stand_in_flags = nullptr;
    EXPECT_TRUE(window.grab().toImage().save(picture_path("house-after-warnings")));
  });
  EXPECT_EQ(code, 0);
}

TEST(OpenPictures, LoadingTimeWithDebug) {
  app_test::Fresh_Environment environment;
  const int code = app_test::run_program({"-debug"}, [&](Tfrm_ifc_view& window) {
    Next_Window_Picture picture(&window, "debug-loading-time");
    EXPECT_TRUE(window.load_file(utf8_to_utf16(picture_sample_path("house-ifc4.ifc"))));
    EXPECT_TRUE(picture.taken());
  });
  EXPECT_EQ(code, 0);
}

// The two warnings of models whose view leaves products out, each over the window that opens the
// model, and the window with what it does draw.
TEST(OpenPictures, WarningsOfProductsTheViewLeavesOut) {
  app_test::Fresh_Environment environment;
  const std::string fixtures = IFC_FIXTURES_DIR;
  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& window) {
    window.resize(1100, 700);
    QTest::qWait(50);
    window.apply_panel_sizes();
    {
      // The fixture's slab made a structural action, a type the program makes no object for.
      std::ifstream in(fixtures + "/unplaced_products.ifc", std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string slab = "#21=IFCSLAB(";
      ASSERT_NE(text.find(slab), std::string::npos);
      text.replace(text.find(slab), slab.size(), "#21=IFCSTRUCTURALCURVEACTION(");
      const std::string floor = ".FLOOR.";
      text.replace(text.find(floor), floor.size(), ".LOCAL_COORDS.,.F.,.TRUE_LENGTH.,.CONST.");
      app_test::Temp_Dir folder;
      const std::string path = (folder.path() / "unsupported_products.ifc").string();
      std::ofstream(path, std::ios::binary) << text;
      Next_Window_Picture picture(&window, "warning-products-not-supported", true);
      EXPECT_TRUE(window.load_file(utf8_to_utf16(path)));
      EXPECT_TRUE(picture.taken());
    }
    {
      Next_Window_Picture picture(&window, "warning-products-not-drawn", true);
      EXPECT_TRUE(window.load_file(utf8_to_utf16(fixtures + "/undrawn_geometry.ifc")));
      EXPECT_TRUE(picture.taken());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.get_renderer()->frame.complete(); },
                                test_support::event_bound_ms));
    EXPECT_TRUE(window.grab().toImage().save(picture_path("undrawn-geometry-window")));
  });
  EXPECT_EQ(code, 0);
}
