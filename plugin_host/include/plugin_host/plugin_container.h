#pragma once
// All plug-ins of the program, as the main window holds them: finding, judging and loading the
// libraries in the plug-in folder, the handle of each loaded one, the events sent to them, the
// state the exported functions share (id map, picked and hovered objects, draw passes), the
// calls plug-ins make from other threads, and unloading. The 3D view reaches it as its
// PluginEvents. Main thread only, except where a member says otherwise.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QObject>

#include "math/vector3.h"
#include "plugin_host/plugin_types.h"
#include "plugin_host/plugin_updates.h"
#include "render/plugin_events.h"

class IfcRenderer;
class Ifc_Node;
class Ifc_Tree_Node;
class Lay_Tree;
class QWidget;

namespace plugin {

class Main_Thread_Call;
class Plugin;
class Shell;

// Where plug-ins add their entries to the project file being saved. The save's own writer
// implements it: it refuses the program's entry names and names already written.
class Project_Entries {
 public:
  virtual ~Project_Entries() = default;
  // Starts an entry; false (nothing written) when the name is refused.
  virtual bool begin_entry(std::string_view name) = 0;
  // Appends bytes to the entry begun last; throws when writing fails or none was begun.
  virtual void write(const void* data, uint64_t count) = 0;
};

// Outcome of loading one plug-in file.
enum Plugin_Status : int32_t {
  status_not_loaded = 0,      // the library cannot be loaded (or failed while loading)
  status_not_a_plugin = 1,    // an entry point is missing
  status_wrong_version = 2,   // interface version not supported
  status_loaded = 3,
  status_disabled = 4,        // disabled in the settings, "-dont_load_plugins", or switched off
};

// One plug-in file found, whatever became of it.
struct PluginInfo {
  enum Text { name, producer, web_address, email, description, data_folder, seventh, text_count };
  bool enabled = true;
  std::u16string file_name;      // the library's name (for a marker X.plg: X.so)
  std::u16string relative_path;  // below the plug-in folder (X/X.so for a marker); the enable key
  std::array<std::u16string, text_count> texts;
  std::array<int32_t, 4> version{};  // major, minor, release, build: 0.0.0.0, ELF has none
  int32_t status = status_not_loaded;
  ApiVersion api_version{0, 0};
};

// How libraries are opened, looked into and freed; tests record the order through it.
struct Library_Loader {
  std::function<void*(const std::string& path)> open;
  std::function<void*(void* library, const char* name)> symbol;
  std::function<void(void* library)> close;
  static Library_Loader system();
};

class PluginContainer : public PluginEvents {
 public:
  // The interface version the program offers.
  static constexpr ApiVersion host_version{PLUGIN_API_VERSION_MAJOR, PLUGIN_API_VERSION_MINOR};
  // Each plug-in owns a block of this many pick ids.
  static constexpr uint32_t pick_ids_per_plugin = PluginEvents::ids_per_plugin;

  // Made on the main thread: that thread becomes the one plug-in calls run on.
  PluginContainer();
  // Unloads what is still loaded.
  ~PluginContainer() override;
  PluginContainer(const PluginContainer&) = delete;
  PluginContainer& operator=(const PluginContainer&) = delete;

  // While set (a file is opened, revisions are loaded, files are added) plug-ins get no events
  // but the model-loaded and project-save events.
  bool events_blocked = false;
  // The last model change added files rather than replacing the model; cleared after the
  // model-loaded event.
  bool file_added = false;
  int32_t draw_pass = 0;
  int32_t projection_pass = 0;
  int32_t pick_id_base = 0;
  // The plug-in whose draw callback runs: the only one whose draw operations draw.
  const Plugin* drawing_plugin = nullptr;
  // The picked product and its point (relative to the product's box), during a selection event.
  Ifc_Product* clicked_object = nullptr;
  Vector3d clicked_point{0, 0, 0};
  // The product under the mouse and the point (internal coordinates), during a hover event.
  Ifc_Product* hovered_object = nullptr;
  Vector3d hovered_point{0, 0, 0};
  // What a plug-in's ribbon id stands for: every button, sub-item, gallery, gallery category and
  // gallery item a plug-in made. Clicks find their plug-in here; an id not here calls nobody.
  enum class Ribbon_Kind { button, sub_item, gallery, category, entry };
  struct Ribbon_Item {
    Plugin* plugin;
    int32_t item_id;  // the plug-in's own number for it
    Ribbon_Kind kind;
    PluginCallback callback;
    bool large_glyph = false;  // the plug-in gave it a large image
  };
  std::map<int, Ribbon_Item> ribbon_items;
  // The ribbon menu being built (its id), while a context-menu callback runs; 0 otherwise.
  int context_target = 0;
  // The project archive being written, during the save event only.
  Project_Entries* project_writer = nullptr;
  // Where the plug-ins lie: "plugins" in the program's folder unless set before load_plugins.
  std::u16string plugin_folder;
  // The measurement result the main window shows, in display units, refreshed with every
  // recomputation of it; and one value per measured product, area or segment.
  MeasureInfo measure_info{};
  std::vector<double> measure_values;
  // The plug-ins' measure type of a view's interaction mode; 0 (volume) for a mode that does not
  // measure.
  static int32_t get_measure_type(int32_t mode);

  void set_shell(Shell* shell);
  Shell* shell() const { return shell_; }
  IfcRenderer* renderer() const;
  // The open model's layer tree; null when none.
  Lay_Tree* layer_tree() const;
  void set_library_loader(Library_Loader loader) { loader_ = std::move(loader); }

  // ---- loading
  void load_plugins();
  void unload_plugins();
  const std::vector<PluginInfo>& entries() const { return entries_; }
  // The loaded plug-ins in load order.
  const std::vector<std::unique_ptr<Plugin>>& loaded() const { return plugins_; }
  // ---- updates
  // The announced plug-in updates and offers (empty until an update service fills them).
  PluginUpdateInfo updates;
  // Where updates are saved: the user's download folder unless set.
  std::u16string update_download_folder;
  // The text listing the plug-ins that have updates (the hint of the plug-in update panel).
  std::u16string get_update_list_text() const;
  // Downloads every listed update into the download folder (never installs or runs one) and
  // names the saved files in one message; a failed download shows warning 12 unless the user
  // broke it off. The running lock is released meanwhile.
  void update_plugins();

  // ---- unsaved plug-in data
  bool is_save_changes_needed() const;
  bool is_save_qpf_needed() const;
  void reset_save_changes();
  void reset_save_qpf();

  // ---- objects
  Ifc_Tree_Node* find_node(ObjectId id) const;
  // Every object of the model by its id (empty without a model).
  const std::map<ObjectId, Ifc_Tree_Node*>& id_map() const { return id_map_; }
  // The ids of the map in the model tree's order (each once), as the rebuild walked the tree.
  const std::vector<ObjectId>& ids_in_tree_order() const { return tree_order_; }
  ObjectId get_selected_id() const { return selection_id_; }
  ObjectId get_all_objects_id() const { return all_objects_id_; }
  // The id of a node whose object is an IfcProject or a product; false for any other node.
  static bool object_id(const Ifc_Tree_Node* node, ObjectId& id);
  // The model is closed or replaced: no lookup may reach its nodes until the next model-loaded
  // event (id map, pseudo ids, picked and hovered objects, each plug-in's model state, user
  // data, unit texts).
  void close_model();
  // Pointers plug-ins attached to objects, shared by all plug-ins; never read by the program.
  std::unordered_map<const Ifc_Node*, const char16_t*> user_data;
  // A unit text of the model as a UTF-16 copy the container keeps while the model stays; null
  // for null.
  const char16_t* unit_text(const char* text);

  // ---- events to plug-ins
  void fire_selection_change(Ifc_Product* picked = nullptr);
  void fire_measurement();
  void fire_tab_change(int tab = 0);
  void fire_gui_colors_change();
  // A page of the page control changed: value 0 it became the active page, 1 it stopped being
  // it, 2 its close button was clicked. Only the plug-in owning the sheet hears it.
  void fire_tab_sheet_change(QWidget* sheet, int value);
  // The 3D view's menu (a ribbon menu id) opens: plug-ins add their items to it while their
  // callback runs, in load order.
  void fire_context_menu(int menu);
  // Plug-ins write their entries through `writer` while their callbacks run.
  void fire_save_qpf(Project_Entries& writer);
  // An event is being sent (or a draw pass runs): the model must not be replaced under it.
  bool in_event() const { return event_depth_ > 0; }
  // Runs code of one plug-in outside a broadcast (a click, a page resize): with it named for the
  // crash reporter; if it throws, it is switched off afterwards.
  void call_plugin(Plugin& plugin, const char* event, const std::function<void(Plugin&)>& step);
  // A click on a ribbon id: the owning plug-in's item callback, if the id is still its own.
  void ribbon_item_click(int ribbon_id);

  // ---- PluginEvents: what the 3D view tells plug-ins
  void set_pass(int32_t pass) override;
  void set_in_projection(bool in_projection) override;
  void fire_draw(uint32_t id_base) override;
  void fire_draw_object_click(uint32_t id) override;
  void fire_hover(Ifc_Product* product, const Vector3d& point) override;
  // Raised inside the paint of the first complete frame: queued to run just after it.
  void on_model_loaded() override;
  // The model-loaded event itself: rebuilds the id map and tells every plug-in.
  void deliver_model_loaded();
  bool model_loaded_pending() const { return model_loaded_pending_; }
  // A draw pass of the plug-ins runs (inside the view's paint).
  bool in_draw_pass() const { return drawing_ > 0; }
  // Runs the work once the current event has been handled (after the paint that runs now);
  // dropped with the container.
  void run_after_current_event(std::function<void()> work);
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
  void load_plugin(PluginInfo& entry);
  // Frees the plug-in's library and notes its name for the crash report.
  void close_library(Plugin& p);
  // Calls `step` for every loaded plug-in in load order, skipping switched-off ones, with the
  // running plug-in named; a plug-in that throws is switched off after the event, and the others
  // still get it.
  void broadcast(const char* event, const std::function<void(Plugin&)>& step);
  void call_guarded(Plugin& plugin, const char* event, const std::function<void(Plugin&)>& step);
  void switch_off_failed();
  void rebuild_id_map();
  bool delivers() const { return !events_blocked && !model_loaded_pending_; }

  Shell* shell_ = nullptr;
  Library_Loader loader_;
  std::vector<PluginInfo> entries_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::map<ObjectId, Ifc_Tree_Node*> id_map_;
  std::vector<ObjectId> tree_order_;
  ObjectId selection_id_ = 0;
  ObjectId all_objects_id_ = 0;
  bool model_loaded_pending_ = false;
  bool unloaded_ = false;
  int32_t event_depth_ = 0;
  std::unordered_map<std::string, std::u16string> unit_texts_;
  int32_t drawing_ = 0;
  struct Failure {
    Plugin* plugin;
    std::string event;
    std::string what;
  };
  std::vector<Failure> failures_;
  // Context of the queued model-loaded event: gone with the container.
  QObject queue_context_;
};

// The pseudo ids after a map whose largest key is `largest`: the selection id and the
// all-objects id, each the next value not in the map (0 skipped); {0, 0} for an empty map.
std::pair<ObjectId, ObjectId> pseudo_ids(const std::map<ObjectId, Ifc_Tree_Node*>& map);

// The shell of the live container, for the exports that answer without a handle; null when none.
Shell* current_shell();

}  // namespace plugin
