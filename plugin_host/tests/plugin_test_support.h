#pragma once
// What the plug-in host's tests share: a shell that posts 5055 to a receiver and records
// messages, a temporary plug-in folder filled with the suite's plug-in libraries, and access to
// the test exports of a loaded plug-in.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/thread_handoff.h"
#include "plugin_host/main_thread_call.h"
#include "plugin_host/plugin.h"
#include "plugin_host/handle_registry.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "qt_test_application.h"

namespace plugin_test {

constexpr int plugin_call_message = 5055;

class Call_Event : public QEvent {
 public:
  explicit Call_Event(std::shared_ptr<plugin::Main_Thread_Call> carried)
      : QEvent(QEvent::Type(plugin_call_message)), call(std::move(carried)) {}
  std::shared_ptr<plugin::Main_Thread_Call> call;
};

// Stands for the main window: runs posted calls through the container, records messages.
class Test_Shell : public QObject, public plugin::Shell {
 public:
  explicit Test_Shell(plugin::PluginContainer& container) : container_(container) {
    container_.set_shell(this);
  }
  // As the main window does: the plug-ins go before the window.
  ~Test_Shell() override {
    container_.unload_plugins();
    container_.set_shell(nullptr);
  }
  void post_plugin_call(std::shared_ptr<plugin::Main_Thread_Call> call) override {
    auto* event = new Call_Event(std::move(call));
    thread_handoff::posting(event);
    QCoreApplication::postEvent(this, event);
  }
  bool event(QEvent* e) override {
    thread_handoff::received(e);
    if (e->type() != QEvent::Type(plugin_call_message)) return QObject::event(e);
    container_.dispatch_call(*static_cast<Call_Event*>(e)->call);
    return true;
  }
  Ifc_Tree* plugin_model_tree() override { return model; }
  Lay_Tree* plugin_layer_tree() override { return layers; }
  const std::u16string& plugin_opened_path() override { return opened; }
  bool plugin_open_file(const std::u16string& path) override {
    opens.push_back(path);
    return true;
  }
  bool plugin_save_project() override { return save_project ? save_project() : false; }
  IfcRenderer* plugin_renderer() override { return renderer; }
  uintptr_t plugin_window_id() override { return 0x1234; }
  void* plugin_ribbon() override { return &ribbon; }
  void show_plugin_message(const std::u16string& text) override { messages.push_back(text); }
  void flush_deferred_deletions() override { ++flushes; if (on_flush) on_flush(); }
  Ribbon* plugin_ribbon_layer() override { return ribbon_layer; }
  int plugin_control(std::string_view name) override {
    const auto at = controls.find(std::string(name));
    return at == controls.end() ? 0 : at->second;
  }
  QTabWidget* plugin_page_control() override { return pages; }
  bool plugin_show_structure_grid(bool with_properties) override {
    structure_requests.push_back(with_properties);
    return true;
  }

  Ribbon* ribbon_layer = nullptr;
  std::map<std::string, int> controls;
  QTabWidget* pages = nullptr;
  Ifc_Tree* model = nullptr;
  Lay_Tree* layers = nullptr;
  std::u16string opened;
  std::vector<std::u16string> opens;  // the files plug-ins asked to open
  std::function<bool()> save_project;
  IfcRenderer* renderer = nullptr;
  int ribbon = 0;
  int flushes = 0;
  std::function<void()> on_flush;
  std::vector<std::u16string> messages;
  std::vector<bool> structure_requests;

 private:
  plugin::PluginContainer& container_;
};

// Stands for the project save's entry writer: keeps each entry's bytes; refuses the names in
// `refused` and names already written, and fails writes while `failing` is set.
class Recording_Entries : public plugin::Project_Entries {
 public:
  bool begin_entry(std::string_view name) override {
    const std::string key(name);
    if (refused.count(key) != 0 || entries.count(key) != 0) return false;
    entries[key];
    current_ = key;
    return true;
  }
  void write(const void* data, uint64_t count) override {
    if (failing || current_.empty()) throw std::runtime_error("write_file");
    entries[current_].append(static_cast<const char*>(data), size_t(count));
  }
  std::map<std::string, std::string> entries;
  std::set<std::string> refused{"qp_version.txt", "qp_files.txt", "qp_revisions.txt"};
  bool failing = false;

 private:
  std::string current_;
};

// A fresh plug-in folder below the system's temporary folder, removed at the end.
class Plugin_Folder {
 public:
  Plugin_Folder() {
    path_ = std::filesystem::temp_directory_path() /
            ("corvane_plugins_" + std::to_string(::getpid()) + "_" + std::to_string(++count()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Plugin_Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Copies the suite's plug-in `kind` (good, thrower, ...) to `name` below the folder.
  void add(const std::string& kind, const std::string& name) const {
    const auto target = path_ / name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(TEST_PLUGIN_DIR) / (kind + ".so"), target,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void add_text(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name) << text;
  }
  // A language file: UTF-16LE.
  void add_language_file(const std::string& name, std::u16string_view text) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream out(path_ / name, std::ios::binary);
    for (char16_t c : text) out.put(char(c & 0xFF)).put(char(c >> 8));
  }
  const std::filesystem::path& path() const { return path_; }
  std::u16string folder() const { return utf8_to_utf16(path_.string()); }

 private:
  static int& count() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

// One of the test exports of a loaded plug-in.
template <class F>
F test_export(const plugin::Plugin& p, const char* name) {
  return reinterpret_cast<F>(dlsym(p.module, name));
}

inline std::string log_of(const plugin::Plugin& p) {
  return test_export<const char* (*)()>(p, "test_log")();
}

inline void clear_log(const plugin::Plugin& p) { test_export<void (*)()>(p, "test_clear_log")(); }

// Hook events, as the suite's plug-ins number them.
enum Hook_Event { hook_model_load, hook_save_qpf, hook_selection, hook_hover, hook_draw, hook_click };

// Runs `hook` inside the plug-in's callback of `event`.
inline void set_hook(const plugin::Plugin& p, Hook_Event event, std::function<void()>* hook) {
  auto set = test_export<void (*)(int, void (*)(void*), void*)>(p, "test_set_hook");
  void (*run)(void*) = [](void* data) { (*static_cast<std::function<void()>*>(data))(); };
  set(event, hook ? run : nullptr, hook);
}

// A container on a test folder with a test shell; the folder's plug-ins loaded.
struct Loaded_Host {
  // `prepare` readies the shell before the plug-ins load (they may build their user interface
  // while loading).
  explicit Loaded_Host(const Plugin_Folder& folder,
                       const std::function<void(Loaded_Host&)>& prepare = {})
      : shell(container) {
    container.plugin_folder = folder.folder();
    if (prepare) prepare(*this);
    container.load_plugins();
  }
  plugin::PluginContainer container;
  Test_Shell shell;
  plugin::Plugin& at(size_t i) { return *container.loaded().at(i); }
};

}  // namespace plugin_test
