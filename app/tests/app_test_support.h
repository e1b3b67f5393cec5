#pragma once
// The application object of the app tests (made after the GL platform start-up, as the program
// does), fresh settings and runtime folders per test, and a main window with its image store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QTimerEvent>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program_context.h"
#include "app/start_program.h"
#include "event_bound.h"
#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/shell_services.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "main_window.h"
#include "render/gl_platform.h"
#include "render/opengl_control.h"
#include "ribbon_table.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/image_store.h"
#include "ui/wait_dialog.h"

namespace app_test {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    OpenGL::prepare_gl_platform();
    return new Program_Application(argc, argv);  // lives until the process ends
  }();
  return *instance;
}

// A file of the sample folder, as the program takes paths.
inline std::u16string sample_path(const char* name) {
  return utf8_to_utf16(std::string(CORVANE_SAMPLES_DIR) + "/" + name);
}

// The first node of the model in pre-order that passes the test (null when none does).
template <class Test>
Ifc_Tree_Node* first_node(const Ifc_Tree& tree, Test test) {
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (test(*node)) return node;
  }
  return nullptr;
}

inline Ifc_Tree_Node* first_of_type(const Ifc_Tree& tree, int32_t type) {
  return first_node(tree, [type](const Ifc_Tree_Node& node) { return node.type_id() == type; });
}

inline Ifc_Tree_Node* first_named(const Ifc_Tree& tree, std::u16string_view name) {
  return first_node(tree, [name](const Ifc_Tree_Node& node) {
    return node.get_name() != nullptr && name == node.get_name();
  });
}

// Runs the handler of each named control: straight from the ribbon table, as keys and plug-ins
// reach it whether the ribbon enables the control or not; or, given `click`, the way `click`
// reaches the control (a user's way runs whatever the control's click runs, and may find the
// control out of reach: false). How many ran.
inline int run_handlers(Tfrm_ifc_view& window, std::span<const char* const> names,
                        const std::function<bool(int control)>& click = {}) {
  int run = 0;
  for (const char* name : names)
    for (const Ribbon_Row& row : ribbon_table()) {
      if (row.kind == Ribbon_Kind::link || std::string_view(row.name) != name) continue;
      if (click) {
        if (click(window.control(name))) ++run;
      } else if (row.command) {
        window.run_command(row.command, window.control(name));
        ++run;
      }
    }
  return run;
}

// Runs the named control's command straight from the ribbon table (how many ran).
inline int run_command(Tfrm_ifc_view& window, const char* name) {
  const char* const names[] = {name};
  return run_handlers(window, names);
}

// Saves a picture of the widget as <name>.png in $CORVANE_SHOTS, when it is set.
inline void save_shot(QWidget& widget, const char* name) {
  const char* folder = std::getenv("CORVANE_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  QDir().mkpath(folder);
  widget.grab().save(QDir(folder).filePath(QString(name) + ".png"));
}

// The same of the whole screen, for pictures of where windows stand.
inline void save_screen_shot(const char* name) {
  const char* folder = std::getenv("CORVANE_SHOTS");
  if (folder == nullptr || *folder == '\0' || QGuiApplication::primaryScreen() == nullptr) return;
  QDir().mkpath(folder);
  QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(QString(name) + ".png"));
}

// Shows the main window at the size and frames its view on the model. The program opens files
// only after its first paint, when the view has its GL context; a test that loaded before the
// show frames here what the load could not (without a context the camera is left as it was).
inline void show_framed(Tfrm_ifc_view& window, int width, int height) {
  window.resize(width, height);
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  window.reset_zoom();
}

// Asks the view for a whole new frame and waits until it has drawn it (false when it could not
// within a minute, a bound for a loaded machine).
inline bool wait_for_new_frame(IfcRenderer& view) {
  view.invalidate(false);
  if (view.control) view.control->update();
  return QTest::qWaitFor([&] { return view.render && view.frame.complete(); },
                         test_support::event_bound_ms);
}

// The view's pixels once it has drawn a whole new frame (null when it could not).
inline QImage view_pixels(IfcRenderer& view) {
  if (!wait_for_new_frame(view)) return {};
  return view.control->grabFramebuffer();
}

// A temporary folder, removed with its content.
class Temp_Dir {
 public:
  Temp_Dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane_app_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~Temp_Dir() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// XDG_CONFIG_HOME and XDG_RUNTIME_DIR in fresh folders for one test; the hooks cleared after it.
class Fresh_Environment {
 public:
  Fresh_Environment() {
    application();
    save("XDG_CONFIG_HOME");
    save("XDG_RUNTIME_DIR");
    setenv("XDG_CONFIG_HOME", (config_.path()).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (runtime_.path()).c_str(), 1);
  }
  ~Fresh_Environment() {
    set_start_hooks({});
    reset_shell_services();
    global_strings().clear();
    for (auto& [name, value, had] : saved_) {
      if (had) setenv(name.c_str(), value.c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  std::filesystem::path settings_dir() const { return config_.path() / "Corvane View"; }
  const std::filesystem::path& config_home() const { return config_.path(); }

 private:
  void save(const char* name) {
    const char* value = std::getenv(name);
    saved_.push_back({name, value ? value : "", value != nullptr});
  }
  Temp_Dir config_;
  Temp_Dir runtime_;
  struct Saved {
    std::string name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved_;
};

// Starts a program (args[0] is its path) in a child process whose settings, data and runtime
// folders are fresh ones below `home`, with the extra environment variables set. With `output`,
// the child's standard output is readable from *output (the caller closes it).
inline pid_t start_child(const std::filesystem::path& home, std::vector<std::string> args,
                         int* output = nullptr,
                         const std::vector<std::pair<std::string, std::string>>& extra_env = {}) {
  int pipe_fds[2] = {-1, -1};
  if (output && ::pipe(pipe_fds) != 0) return -1;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string config = (home / "config").string();
  const std::string data = (home / "data").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (output) {
      ::dup2(pipe_fds[1], STDOUT_FILENO);
      ::close(pipe_fds[0]);
      ::close(pipe_fds[1]);
    }
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    for (const auto& [name, value] : extra_env) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (output) {
    ::close(pipe_fds[1]);
    *output = pipe_fds[0];
  }
  return pid;
}

// The text of a modal dialog: its caption, and a message's text after it.
inline std::string modal_text(const QDialog& dialog) {
  QString text = dialog.windowTitle();
  if (const auto* message = dynamic_cast<const Tdlg_message*>(&dialog))
    text += QStringLiteral(": ") + message->message_text();
  return text.toStdString();
}

// The modal dialog on top, but not the wait window (the program's own progress); null for none.
inline QDialog* open_modal_dialog() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog == nullptr || !dialog->isVisible() || dynamic_cast<Tdlg_wait_bar*>(dialog))
    return nullptr;
  return dialog;
}

// A modal dialog nobody answers holds the event loop for good, and the test would hang instead
// of failing: one left open for the event bound fails the test with its text and is closed as
// Esc closes it, from a timer (never inside the dialog's own handlers).
class Unanswered_Modal_Guard final : public QObject {
 public:
  Unanswered_Modal_Guard() { startTimer(100); }

 protected:
  void timerEvent(QTimerEvent*) override {
    QDialog* dialog = open_modal_dialog();
    if (dialog != open_) {
      open_ = dialog;
      since_.start();
      return;
    }
    if (dialog == nullptr || !since_.hasExpired(test_support::event_bound_ms)) return;
    ADD_FAILURE() << "a modal dialog nobody answered: " << modal_text(*dialog);
    open_ = nullptr;
    dialog->reject();
  }

 private:
  QPointer<QDialog> open_;
  QElapsedTimer since_;
};

// Answers every modal message of the program at once, as a user who reads it and presses Esc,
// and keeps their texts: for a file whose notices a test does not know one by one.
class Notice_Answerer final : public QObject {
 public:
  Notice_Answerer() { startTimer(20); }
  const std::vector<std::string>& notices() const { return notices_; }

 protected:
  void timerEvent(QTimerEvent*) override {
    auto* message = dynamic_cast<Tdlg_message*>(open_modal_dialog());
    if (message == nullptr) return;
    notices_.push_back(modal_text(*message));
    message->reject();
  }

 private:
  std::vector<std::string> notices_;
};

// Runs the program's whole start-up with the arguments (argv[0] added); `shown` runs once the
// window is shown and must close it (it is closed after it when it does not). A modal dialog
// left unanswered fails the test (Unanswered_Modal_Guard).
inline int run_program(std::vector<std::string> args,
                       std::function<void(Tfrm_ifc_view&)> shown = {},
                       Start_Hooks hooks = {}) {
  args.insert(args.begin(), "corvane-view");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int argc = int(args.size());
  hooks.on_shown = [shown](Tfrm_ifc_view& window) {
    const Unanswered_Modal_Guard guard;
    if (shown) shown(window);
    if (window.isVisible()) window.close();
  };
  set_start_hooks(hooks);
  return start_program(argc, argv.data());
}

// The main window in a program context with its image store, as the program builds it (not
// shown). A modal dialog left unanswered fails the test (Unanswered_Modal_Guard).
class Window_Fixture {
 public:
  explicit Window_Fixture(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "corvane-view");
    set_command_line(args);
    context_ = std::make_unique<Program_Context>();
    load_language(app_program_folder(), u"English");
    context_->start_dialogs();
    window_ = std::make_unique<Tfrm_ifc_view>();
  }
  ~Window_Fixture() {
    window_.reset();
    context_.reset();
  }
  Tfrm_ifc_view& window() { return *window_; }
  Ifc_Config& settings() { return context_->settings(); }

 private:
  Fresh_Environment environment_;
  Unanswered_Modal_Guard guard_;
  std::unique_ptr<Program_Context> context_;
  std::unique_ptr<Tfrm_ifc_view> window_;
};

}  // namespace app_test
