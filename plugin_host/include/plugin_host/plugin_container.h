#pragma once
// All plug-ins of the program, as the main window holds them: the flags the window sets and
// reads, loading and unloading, the events sent to plug-ins and the calls plug-ins make from
// other threads. The 3D view reaches it as its PluginEvents.
//
// No plug-in is loaded yet: loads load nothing and events reach no one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/plugin_events.h"

class Zip_Write_File;

namespace plugin {

class Main_Thread_Call;
class Shell;

class PluginContainer : public PluginEvents {
 public:
  // Made on the main thread: calls from any other thread go through the shell.
  PluginContainer();
  ~PluginContainer() override;
  PluginContainer(const PluginContainer&) = delete;
  PluginContainer& operator=(const PluginContainer&) = delete;

  // While set (a file is opened, revisions are loaded, files are added) plug-ins get no events
  // but the model-loaded and project-save events.
  bool events_blocked = false;
  // The model-loaded event tells plug-ins whether the model was extended rather than loaded.
  bool file_added = false;
  // Plug-ins hold unsaved data (set by plug-ins, also from their own threads).
  std::atomic<bool> save_changes_needed{false};
  std::atomic<bool> project_save_needed{false};

  void set_shell(Shell* shell) { shell_ = shell; }
  Shell* shell() const { return shell_; }

  void load_plugins();
  void unload_plugins();
  // The text listing the plug-ins that have updates (the hint of the plug-in update panel).
  std::u16string get_update_list_text() const;

  // ---- events to plug-ins
  void fire_selection_change();
  void fire_measurement();
  void fire_tab_change(int tab);
  void fire_gui_colors_change();
  void fire_tab_sheet_change(int sheet, int value);
  void fire_save_qpf(Zip_Write_File& writer);

  // ---- PluginEvents: what the 3D view tells plug-ins
  void set_pass(int32_t pass) override;
  void set_in_projection(bool in_projection) override;
  void fire_draw(uint32_t id_base) override;
  void fire_draw_object_click(uint32_t id) override;
  void fire_hover(Ifc_Product* product, const Vector3d& point) override;
  void on_model_loaded() override;
  // Told after the model-loaded event (tools wait for the first complete frame with it).
  std::function<void()> after_model_loaded;

  // ---- calls from other threads
  // Runs the work on the main thread: at once when called there; otherwise posted through the
  // shell (message 5055) while the caller waits. False when the work did not run: no shell, or
  // the calls were shut down before it ran.
  bool call_on_main_thread(std::function<void()> work);
  // The main window's handler of 5055: runs the call it carries.
  void dispatch_call(Main_Thread_Call& call);
  // Cancels every waiting call and refuses later ones (the window closes).
  void shutdown_calls();

 private:
  Shell* shell_ = nullptr;
  std::thread::id main_thread_;
  std::mutex calls_mutex_;
  bool calls_closed_ = false;
  std::vector<std::weak_ptr<Main_Thread_Call>> pending_calls_;
};

}  // namespace plugin
