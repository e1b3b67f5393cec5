/*
 * Finds, loads and unloads the plug-in libraries, maps object ids to tree nodes and delivers the
 * host's events. An event method puts its context, such as the clicked object, into shared fields,
 * broadcasts to the plug-ins in load order and clears the fields again. Each callback goes through
 * call_guarded, which catches exceptions and notes the failure; switch_off_failed then tears the
 * plug-in down once the loop is over. Failed plug-ins stay in the list, so positions and pick id
 * blocks do not shift. When unloading, waiting calls are ended first and each library is closed
 * last.
 */
#include "plugin_host/plugin_container.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <QTimer>

#include "foundation/codepage.h"
#include "foundation/current_plugin.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/program_folder.h"
#include "foundation/shell_services.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "draw_rules.h"
#include "plugin_host/call_gate.h"
#include "plugin_host/handle_registry.h"
#include "plugin_host/main_thread_call.h"
#include "plugin_host/plugin.h"
#include "plugin_host/shell.h"

namespace plugin {

// ---- libraries

Library_Loader Library_Loader::system() {
  Library_Loader l;
  // RTLD_NOW resolves undefined functions at loading, so a library lacking one fails to open
  // instead of ending the program at a later call. RTLD_LOCAL keeps the symbols private, so
  // plug-ins exporting the same names do not get in each other's way.
  l.open = [](const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); };
  l.symbol = [](void* library, const char* name) { return dlsym(library, name); };
  l.close = [](void* library) { dlclose(library); };
  return l;
}

namespace {

// Counts an event in progress on every way out.
struct Event_Scope {
  explicit Event_Scope(int32_t& depth) : depth_(depth) { ++depth_; }
  ~Event_Scope() { --depth_; }
  Event_Scope(const Event_Scope&) = delete;
  Event_Scope& operator=(const Event_Scope&) = delete;
  int32_t& depth_;
};

// Text made of blanks alone comes back empty.
std::u16string trimmed(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

// "%s" of a language text replaced by the arguments in turn; nothing else of the text is read
// as a format.
std::u16string substitute(std::u16string_view text, std::initializer_list<std::u16string> args) {
  std::u16string out;
  auto next = args.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // Inserted arguments are not scanned again: "%s in %s" with "a%s" and "b" gives "a%s in b".
    // Once the arguments are used up, a further "%s" stays as text; arguments left over are
    // dropped.
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u's' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string failure_text(const std::u16string& plugin, const std::string& event,
                            const std::string& what) {
  // The arguments are placed by order alone, so a translation has to name plug-in, event and
  // reason in this sequence.
  const std::u16string* text = global_strings().find("plugin.failed");
  std::u16string format =
      text ? *text : std::u16string(u"The plug-in %s failed in %s and was switched off: %s");
  return substitute(format, {plugin, utf8_to_utf16(event), utf8_to_utf16(what)});
}

std::string describe_current_exception() {
  try {
    // Throws the exception being handled once more to learn its type. Call this only from within a
    // catch block: without a current exception, a bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

// ---- container

namespace {
// Atomic, so that current_shell() can be called from any thread without reaching for the
// container.
std::atomic<Shell*> live_shell{nullptr};
}

Shell* current_shell() { return live_shell.load(); }

void PluginContainer::set_shell(Shell* shell) {
  shell_ = shell;
  live_shell.store(shell);
}

PluginContainer::PluginContainer() : loader_(Library_Loader::system()) {
  // The gate keeps a function that uses this container, so it has to be closed before the
  // container is gone; the destructor does so. Without a shell there is nobody to post to, and
  // false refuses the call.
  call_gate().open([this](std::shared_ptr<Main_Thread_Call> call) {
    Shell* shell = shell_;
    if (shell == nullptr) return false;
    shell->post_plugin_call(std::move(call));
    return true;
  });
}

PluginContainer::~PluginContainer() {
  // Unloading still uses the shell to flush deletions, so it comes before the shell is withdrawn
  // below.
  unload_plugins();
  shutdown_calls();
  Shell* mine = shell_;
  // Withdraws the shell only if it is still the one this container published; one set by another
  // container since then stays.
  live_shell.compare_exchange_strong(mine, nullptr);
}

IfcRenderer* PluginContainer::renderer() const {
  return shell_ ? shell_->plugin_renderer() : nullptr;
}

Lay_Tree* PluginContainer::layer_tree() const {
  return shell_ ? shell_->plugin_layer_tree() : nullptr;
}

// ---- loading

void PluginContainer::load_plugins() {
  namespace fs = std::filesystem;
  if (plugin_folder.empty()) plugin_folder = program_folder() + u"plugins";
  const fs::path folder(utf16_to_utf8(plugin_folder));
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms do not throw: a missing folder sets error, the loop does not start, and
  // the host runs without plug-ins.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files are not listed
    if (!it->is_regular_file(error)) continue;
    names.push_back(name);
  }
  // Load order decides event order and pick blocks: by name, not by directory order.
  std::sort(names.begin(), names.end());
  auto ends_with = [](const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  auto add_entry = [this](std::u16string file_name, std::u16string relative_path,
                          const std::string& current_name) {
    PluginInfo entry;
    entry.file_name = std::move(file_name);
    entry.relative_path = std::move(relative_path);
    // Names the plug-in for the whole of its loading, since opening a library already runs its
    // start-up code.
    plugin_slot::Current_Plugin_Guard running(current_name.c_str());
    if (const Ifc_Config* config = program_config())
      entry.enabled = config->plugins.is_active(entry.relative_path);
    // The entry is kept whatever the outcome, so a plug-in that was refused still appears in the
    // list with its status.
    load_plugin(entry);
    entries_.push_back(std::move(entry));
  };
  // Plain libraries all load before those named by a marker: "z.so" comes ahead of "a.plg".
  for (const std::string& name : names)
    if (ends_with(name, ".so")) add_entry(utf8_to_utf16(name), utf8_to_utf16(name), name);
  for (const std::string& marker : names) {
    // X.plg stands for X/X.so; the first ".plg" must be the end of a longer name.
    if (marker.size() <= 4 || marker.find(".plg") != marker.size() - 4) continue;
    // "a.plg" gives "a". "a.plg.plg" does not get here, as its first match is at 1 while the size
    // less four is 5.
    const std::u16string x = utf8_to_utf16(marker.substr(0, marker.size() - 4));
    add_entry(x + u".so", x + u"/" + x + u".so", marker);
  }
}

void PluginContainer::load_plugin(PluginInfo& entry) {
  // Until the last line of this method the object belongs to this function alone, so every early
  // return destroys it and events cannot reach it.
  auto object = std::make_unique<Plugin>(*this);
  Plugin& p = *object;
  p.file_name = entry.file_name;
  p.file_name_utf8 = utf16_to_utf8(entry.file_name);
  // The switch exists to get past a plug-in that crashes: no library code runs at all.
  if (is_command_line_switch("-dont_load_plugins")) {
    entry.status = status_disabled;
    return;
  }
  const std::string path = utf16_to_utf8(plugin_folder) + "/" + utf16_to_utf8(entry.relative_path);
  p.module = loader_.open(path);
  // The entry keeps the status it came with, and there is no library to close.
  if (p.module == nullptr) return;
  // Common way out once the library is open. Deferred deletions are flushed before the close,
  // because objects of the plug-in may still need its code while they are destroyed.
  auto end_with = [&](int32_t status) {
    entry.status = status;
    p.release_ui();
    if (shell_) shell_->flush_deferred_deletions();
    close_library(p);
  };
  auto look_up = [&](const char* name) { return loader_.symbol(p.module, name); };
  try {
    p.get_api_verion = reinterpret_cast<GetApiVersionFunction>(look_up(PLUGIN_EXPORT_GET_API_VERSION));
    if (p.get_api_verion == nullptr) return end_with(status_not_a_plugin);
    // Starts at 0.0, which is what counts if the library writes nothing.
    ApiVersion own{0, 0};
    p.get_api_verion(&host_version, &own);
    p.get_plugin_info = reinterpret_cast<GetPluginInfoFunction>(look_up(PLUGIN_EXPORT_GET_PLUGIN_INFO));
    if (p.get_plugin_info != nullptr) {
      PluginInfoStrings info{};
      p.get_plugin_info(&info);
      // The strings belong to the library, so they are copied into the entry, which outlives it
      // when the library is closed again. Null leaves the entry's text as it was.
      const char16_t* given[PluginInfo::text_count] = {info.name, info.producer, info.web_address,
                                                       info.email, info.description,
                                                       info.data_folder, info.seventh};
      for (int i = 0; i < PluginInfo::text_count; ++i)
        if (given[i] != nullptr) entry.texts[i] = given[i];
      p.display_name = entry.texts[PluginInfo::name];
      std::u16string& data = entry.texts[PluginInfo::data_folder];
      data = trimmed(data);
      // A folder that is not empty ends in a slash, so file names can be appended directly: "
      // /data/x " becomes "/data/x/".
      if (!data.empty() && data.back() != u'/') data += u'/';
      if (!data.empty()) {
        Strings description;
        // A text for the program's language replaces the description the library gave; a missing
        // file, key or text leaves that one in place.
        if (description.load(std::filesystem::path(utf16_to_utf8(data + u"plugin_description.lang")))) {
          const std::string key = utf16_to_utf8(global_strings().get(".language.id"));
          if (const std::u16string* text = description.find(key); text && !text->empty())
            entry.texts[PluginInfo::description] = *text;
        }
      }
    }
    entry.api_version = own;
    p.on_plugin_load_entry = reinterpret_cast<OnPluginLoadFunction>(look_up(PLUGIN_EXPORT_ON_PLUGIN_LOAD));
    p.on_plugin_unload_entry = reinterpret_cast<OnPluginUnloadFunction>(look_up(PLUGIN_EXPORT_ON_PLUGIN_UNLOAD));
    p.on_gui_colors_change_entry =
        reinterpret_cast<OnGuiColorsChangeFunction>(look_up(PLUGIN_EXPORT_ON_GUI_COLORS_CHANGE));
    // Checked after the information was read, so a library refused here or below is still listed
    // with its name and version.
    if (!p.get_plugin_info || !p.on_plugin_load_entry || !p.on_plugin_unload_entry)
      return end_with(status_not_a_plugin);
    // The major version must match and the minor may not be newer than the host's: a host at 3.5
    // takes 3.2 but refuses 3.6 and 4.0.
    if (own.major != host_version.major || own.minor > host_version.minor)
      return end_with(status_wrong_version);
    // A disabled plug-in has run its version and information exports by now, but never
    // on_plugin_load.
    if (!entry.enabled) return end_with(status_disabled);
    // Registered before on_plugin_load, because the plug-in already uses its handle for calls made
    // from there.
    p.handle = handle_registry().add(p);
    entry.status = status_loaded;
    p.on_plugin_load_entry(p.handle, 1, shell_ ? shell_->plugin_window_id() : 0);
  } catch (...) {
    // A library that throws while it loads is unloaded again.
    if (p.handle) handle_registry().remove(p.handle);
    // Replaces the status_loaded set just before the call. An exception from the version or
    // information export also ends here, with no handle registered yet.
    return end_with(status_not_loaded);
  }
  // Only now do events reach it; its exports worked inside on_plugin_load already.
  plugins_.push_back(std::move(object));
}

void PluginContainer::unload_plugins() {
  // The destructor calls this too, so plug-ins unloaded earlier must not be unloaded a second
  // time.
  if (unloaded_) return;
  unloaded_ = true;
  // Threads of plug-ins waiting in a call are released with zero, and no new call is taken:
  // a plug-in may join its threads in on_plugin_unload.
  shutdown_calls();
  // All are blocked before the first one goes, so that events caused by unloading one plug-in do
  // not reach those still waiting their turn.
  for (auto& p : plugins_) p->nesting_count = 1;
  for (auto& object : plugins_) {
    Plugin& p = *object;
    {
      plugin_slot::Current_Plugin_Guard running(p.file_name_utf8.c_str());
      try {
        // Plug-ins switched off after a failure are still in the list and get this call as well.
        if (p.on_plugin_unload_entry) p.on_plugin_unload_entry();
      } catch (...) {
        // Nothing more can go wrong for it: it is being unloaded anyway.
      }
    }
    // Removed only after on_plugin_unload, where the plug-in may still need its handle, and before
    // its code is unmapped.
    if (p.handle) handle_registry().remove(p.handle);
    p.release_ui();
    if (shell_) shell_->flush_deferred_deletions();
    close_library(p);
  }
  // The destructors run with the libraries already closed; release_ui has emptied the callback
  // slots by then.
  plugins_.clear();
}

void PluginContainer::close_library(Plugin& p) {
  // Its code ran (at least its library's start-up): a thread it left behind faults in code no
  // longer mapped, and the crash report names it from here. Noted before the library goes, as
  // such a thread can fault the moment its code is unmapped, before the close returns.
  plugin_slot::note_unloaded_plugin(p.file_name_utf8.c_str());
  loader_.close(p.module);
  p.module = nullptr;
}

// ---- unsaved data

bool PluginContainer::is_save_changes_needed() const {
  // One plug-in with unsaved data is enough. One that was switched off no longer counts, as
  // release_ui clears both of its flags.
  return std::any_of(plugins_.begin(), plugins_.end(),
                     [](const auto& p) { return p->need_save_changes.load(); });
}

bool PluginContainer::is_save_qpf_needed() const {
  return std::any_of(plugins_.begin(), plugins_.end(),
                     [](const auto& p) { return p->need_save_qpf.load(); });
}

void PluginContainer::reset_save_changes() {
  for (auto& p : plugins_) p->need_save_changes = false;
}

void PluginContainer::reset_save_qpf() {
  for (auto& p : plugins_) p->need_save_qpf = false;
}

// ---- objects

Ifc_Tree_Node* PluginContainer::find_node(ObjectId id) const {
  // The pseudo ids are never keys here, so they give null like any unknown id.
  auto it = id_map_.find(id);
  return it == id_map_.end() ? nullptr : it->second;
}

std::pair<ObjectId, ObjectId> pseudo_ids(const std::map<ObjectId, Ifc_Tree_Node*>& map) {
  // An empty map gives 0 for both, which tells plug-ins that there is no model.
  if (map.empty()) return {0, 0};
  auto next_free = [&](ObjectId id) {
    // 0 means "no model" to plug-ins: never a pseudo id.
    while (id == 0 || map.count(id) != 0) ++id;
    return id;
  };
  // The search starts just above the largest key: keys 3 and 7 give 8 for the selection and 9 for
  // all objects. Should the sum wrap round to 0, the loop moves on to the first free id from 1.
  const ObjectId selection = next_free(map.rbegin()->first + 1);
  return {selection, next_free(selection + 1)};
}

bool PluginContainer::object_id(const Ifc_Tree_Node* node, ObjectId& id) {
  const Ifc_Node* object = node ? node->object() : nullptr;
  if (object == nullptr) return false;
  // Only the project and products can be addressed by id; for other nodes the function returns
  // false and leaves id untouched.
  if (object->type_id() != ifc_type::IfcProject && !object->is_product()) return false;
  const auto* with_id = dynamic_cast<const Ifc_Object*>(object);
  if (with_id == nullptr) return false;
  id = with_id->get_key();
  return true;
}

void PluginContainer::rebuild_id_map() {
  // Both containers are filled together, so tree_order_ holds exactly the keys of id_map_, in walk
  // order. Without a shell or a tree both stay empty and the pseudo ids become 0.
  id_map_.clear();
  tree_order_.clear();
  Ifc_Tree* tree = shell_ ? shell_->plugin_model_tree() : nullptr;
  if (tree != nullptr) {
    for (Smp_Node* n = tree->first_root(); n != nullptr; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      ObjectId id = 0;
      // The first node in walk order keeps an id.
      if (object_id(node, id) && id_map_.emplace(id, node).second) tree_order_.push_back(id);
    }
  }
  std::tie(selection_id_, all_objects_id_) = pseudo_ids(id_map_);
}

const char16_t* PluginContainer::unit_text(const char* text) {
  if (text == nullptr) return nullptr;
  // The plug-in receives a bare pointer, so the converted text has to live on in this cache.
  // close_model empties it, which ends the validity of the pointers handed out.
  auto [at, added] = unit_texts_.try_emplace(text);
  if (added) at->second = utf8_to_utf16(text);
  return at->second.c_str();
}

void PluginContainer::close_model() {
  // Everything that refers to nodes or products of the closing model is dropped here, so that no
  // later lookup returns a pointer into a tree that is gone.
  id_map_.clear();
  tree_order_.clear();
  user_data.clear();
  unit_texts_.clear();
  selection_id_ = all_objects_id_ = 0;
  clicked_object = nullptr;
  hovered_object = nullptr;
  clicked_point = hovered_point = Vector3d{0, 0, 0};
  for (auto& p : plugins_) p->forget_model();
}

// ---- events

void PluginContainer::call_guarded(Plugin& p, const char* event,
                                   const std::function<void(Plugin&)>& step) {
  if (p.torn_down) return;
  plugin_slot::Current_Plugin_Guard running(p.file_name_utf8.c_str());
  try {
    step(p);
  } catch (...) {
    // The failure is only noted here, and the user interface is released later by
    // switch_off_failed, so that sheets and ribbon items are not taken apart while the loop over
    // the plug-ins is still running.
    failures_.push_back({&p, event, describe_current_exception()});
    // Blocked at once: no further callback of this event or a nested one reaches it.
    p.nesting_count = 1;
    p.callbacks = Plugin::Slots{};
    // Without its handle the plug-in can no longer be found by calls it makes from code still
    // running, such as a timer or thread of its own.
    if (p.handle) handle_registry().remove(p.handle);
  }
}

void PluginContainer::broadcast(const char* event, const std::function<void(Plugin&)>& step) {
  Event_Scope scope(event_depth_);
  // Indexed: a callback may not load plug-ins, but the list must not be walked by iterator
  // across foreign code.
  for (size_t i = 0; i < plugins_.size(); ++i) call_guarded(*plugins_[i], event, step);
  switch_off_failed();
}

void PluginContainer::switch_off_failed() {
  if (failures_.empty()) return;
  std::vector<Failure> failures;
  // The list is emptied before it is worked through, so a nested event during the teardown does
  // not handle the same failures again.
  failures.swap(failures_);
  for (const Failure& f : failures) {
    Plugin& p = *f.plugin;
    // The same plug-in may appear twice, through a nested event, but is torn down once.
    if (!p.torn_down) p.release_ui();
    for (PluginInfo& entry : entries_)
      if (entry.file_name == p.file_name) entry.status = status_disabled;
    // Shown once the code that raised the event has returned: the event may come from a paint.
    std::u16string text = failure_text(p.file_name, f.event, f.what);
    // Tied to queue_context_: when that object is destroyed the pending timer is dropped, so the
    // function does not run on a container that is gone.
    QTimer::singleShot(0, &queue_context_, [this, text = std::move(text)] {
      if (shell_) shell_->show_plugin_message(text);
    });
  }
}

void PluginContainer::fire_selection_change(Ifc_Product* picked) {
  if (!delivers()) return;
  clicked_object = picked;
  // With a product the point is left as it stands, so it has to be set before this call. Without
  // one an old point must not show through.
  if (picked == nullptr) clicked_point = Vector3d{0, 0, 0};
  broadcast("on_selection_change", [](Plugin& p) { p.call_on_selection_change(); });
  // Reached even if a plug-in throws, because call_guarded catches the exception.
  clicked_object = nullptr;
  clicked_point = Vector3d{0, 0, 0};
}

int32_t PluginContainer::get_measure_type(int32_t mode) {
  // Index: measure type; value: the interaction mode it stands for.
  static constexpr int32_t modes[] = {6, 7, 8, 10, 11, 12, 13, 16, 17, 14, 15, 18, 9};
  // The index found is the result: mode 10 gives type 3 and mode 9 gives type 12. A mode not in
  // the table gives 0, the same as mode 6.
  for (int32_t type = 0; type < int32_t(std::size(modes)); ++type)
    if (modes[type] == mode) return type;
  return 0;
}

void PluginContainer::fire_measurement() {
  if (!delivers()) return;
  broadcast("on_measure_change", [](Plugin& p) { p.call_on_measure_change(); });
}

void PluginContainer::fire_tab_change(int) {
  if (!delivers()) return;
  broadcast("on_tab_change", [](Plugin& p) { p.call_on_tab_change(); });
}

void PluginContainer::fire_gui_colors_change() {
  if (events_blocked) return;
  broadcast("on_gui_colors_change", [](Plugin& p) { p.call_on_gui_colors_change(); });
}

void PluginContainer::fire_tab_sheet_change(QWidget* sheet, int value) {
  if (!delivers()) return;
  broadcast("on_tab_sheet_change", [sheet, value](Plugin& p) {
    // Only the plug-in owning the sheet is told. Sheets are numbered from 1 in the order of its
    // list, so its second sheet is reported as 2.
    const auto at = std::find(p.sheets.begin(), p.sheets.end(), sheet);
    if (at == p.sheets.end()) return;
    const TabSheetChange change{int32_t(at - p.sheets.begin()) + 1, value};
    p.call_on_tab_sheet_change(change);
  });
}

void PluginContainer::fire_context_menu(int menu) {
  if (!delivers()) return;
  context_target = menu;
  broadcast("on_context_menu", [](Plugin& p) { p.call_on_context_menu(); });
  context_target = 0;
}

void PluginContainer::call_plugin(Plugin& p, const char* event,
                                  const std::function<void(Plugin&)>& step) {
  // For events meant for a single plug-in: the same protection as in a broadcast, followed at once
  // by the teardown if it failed.
  call_guarded(p, event, step);
  switch_off_failed();
}

void PluginContainer::ribbon_item_click(int ribbon_id) {
  const auto at = ribbon_items.find(ribbon_id);
  if (at == ribbon_items.end()) return;
  // The plug-in is looked up before the callback starts and the iterator is not used afterwards,
  // so the callback may change ribbon_items.
  call_plugin(*at->second.plugin, "on_item_click",
              [ribbon_id](Plugin& p) { p.on_item_click(ribbon_id); });
}

void PluginContainer::fire_save_qpf(Project_Entries& writer) {
  // Points to the caller's writer for the broadcast alone; a plug-in cannot write entries once its
  // callback has returned.
  project_writer = &writer;
  broadcast("on_save_qpf", [](Plugin& p) { p.call_on_save_qpf(); });
  project_writer = nullptr;
}

void PluginContainer::run_after_current_event(std::function<void()> work) {
  // A delay of 0 runs the work on the next turn of the event loop, after the current handler has
  // returned.
  QTimer::singleShot(0, &queue_context_, std::move(work));
}

void PluginContainer::set_pass(int32_t pass) { draw_pass = pass; }

void PluginContainer::set_in_projection(bool in_projection) { projection_pass = in_projection ? 1 : 0; }

void PluginContainer::fire_draw(uint32_t id_base) {
  if (!delivers()) return;
  Event_Scope scope(event_depth_);
  Event_Scope drawing(drawing_);
  for (size_t i = 0; i < plugins_.size(); ++i) {
    Plugin& p = *plugins_[i];
    if (p.torn_down || !p.callbacks.draw) continue;
    // The block follows from the position in the list, and skipped plug-ins keep theirs. With a
    // base of 1000 and blocks of B ids, the third plug-in starts at 1000 + 2B.
    pick_id_base = int32_t(id_base + uint32_t(i) * pick_ids_per_plugin);
    // Whatever the plug-in does to the GL state, or leaves undone by throwing, the frame goes
    // on with its own.
    draw_rules::Gl_State_Guard gl_state;
    drawing_plugin = &p;
    call_guarded(p, "on_draw", [](Plugin& q) { q.call_on_draw(); });
    drawing_plugin = nullptr;
  }
  // Left until all have drawn, so that no plug-in's interface is released in the middle of the
  // loop.
  switch_off_failed();
}

void PluginContainer::fire_draw_object_click(uint32_t id) {
  if (!delivers()) return;
  // Undoes the numbering of fire_draw, so the id must come in without id_base. With blocks of B
  // ids, 2B + 5 means object 5 of the third plug-in; an id past the last block is ignored.
  const uint32_t position = id / pick_ids_per_plugin;
  if (position >= plugins_.size()) return;
  Plugin& p = *plugins_[position];
  Event_Scope scope(event_depth_);
  call_guarded(p, "on_draw_object_click", [id](Plugin& q) {
    q.call_on_draw_object_click(int32_t(id % pick_ids_per_plugin));
  });
  switch_off_failed();
}

void PluginContainer::fire_hover(Ifc_Product* product, const Vector3d& point) {
  if (!delivers()) return;
  hovered_object = product;
  // Without a product the point is zeroed, whatever the caller passed.
  hovered_point = product ? point : Vector3d{0, 0, 0};
  broadcast("on_hover", [](Plugin& p) { p.call_on_hover(); });
  hovered_object = nullptr;
  hovered_point = Vector3d{0, 0, 0};
}

void PluginContainer::on_model_loaded() {
  // Raised inside a paint: a plug-in's dialog or load_ifc there would nest an event loop.
  model_loaded_pending_ = true;
  // Each call queues a delivery of its own, and the context object drops it if the container is
  // destroyed first.
  QTimer::singleShot(0, &queue_context_, [this] { deliver_model_loaded(); });
}

void PluginContainer::deliver_model_loaded() {
  model_loaded_pending_ = false;
  // Comes before the broadcast, because callbacks look up objects by id and would otherwise find
  // the map of the model before.
  rebuild_id_map();
  broadcast("on_model_load", [](Plugin& p) { p.call_on_model_load(); });
  // Cleared after the broadcast, so the callbacks can still see whether a file was added.
  file_added = false;
  if (after_model_loaded) after_model_loaded();
}

// ---- calls from other threads

bool PluginContainer::call_on_main_thread(std::function<void()> work) {
  // The gate hands the work to the function set in the constructor, which posts it to the shell;
  // dispatch_call is where a posted call is run. False means that the work was not carried out.
  return call_gate().call(std::move(work));
}

void PluginContainer::dispatch_call(Main_Thread_Call& call) { call.run(); }

// Runs from unload_plugins and again from the destructor, so closing the gate has to stand being
// repeated.
void PluginContainer::shutdown_calls() { call_gate().close(); }

}  // namespace plugin
