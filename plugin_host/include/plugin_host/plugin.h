#pragma once
// The program's object for one loaded plug-in library: its entry points, the callbacks it
// registered, the state the exported functions keep on its behalf, and its teardown. A plug-in
// never sees this object: it holds a handle (a registry token) that the exports resolve.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/current_plugin.h"
#include "foundation/localisation.h"
#include "ifc/ifc_solid_iterator.h"
#include "math/vector3.h"
#include "plugin_host/plugin_types.h"

#include <QPointer>
#include <QWidget>

class Ifc_Tree_Node;
class QPoint;
class QTabWidget;
class Ribbon;
class Zip_File;

namespace plugin {

class PluginContainer;

class Plugin {
 public:
  explicit Plugin(PluginContainer& container);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // The callbacks a plug-in registers, in slot order; null when not registered.
  struct Slots {
    PluginCallback model_load = nullptr;
    PluginCallback save_qpf = nullptr;
    PluginCallback selection_change = nullptr;
    PluginCallback hover = nullptr;
    PluginCallback draw = nullptr;
    PluginCallback draw_object_click = nullptr;
    PluginCallback tab_change = nullptr;
    PluginCallback measure_change = nullptr;
    PluginCallback context_menu = nullptr;
    PluginCallback gallery_item_context_menu = nullptr;
    TabSheetChangeCallback tab_sheet_change = nullptr;
    TabSheetPlacementCallback tab_sheet_placement = nullptr;
  };

  // Written by the plug-in from any thread; read and cleared by the container.
  std::atomic<bool> need_save_changes{false};
  std::atomic<bool> need_save_qpf{false};

  void* module = nullptr;         // the library (dlopen handle); freed by the container
  std::u16string file_name;       // the library's file name without folder
  std::string file_name_utf8;     // the same, as the crash reporter's slot holds it
  std::u16string display_name;    // from the plug-in's info record
  int32_t nesting_count = 0;      // not 0: a call of this plug-in runs; no event reaches it
  PluginHandle handle = nullptr;  // its registry token, once accepted

  GetApiVersionFunction get_api_verion = nullptr;
  GetPluginInfoFunction get_plugin_info = nullptr;
  OnPluginLoadFunction on_plugin_load_entry = nullptr;
  OnPluginUnloadFunction on_plugin_unload_entry = nullptr;
  OnGuiColorsChangeFunction on_gui_colors_change_entry = nullptr;

  PluginContainer* container;
  Strings texts;  // the plug-in's own language table
  int32_t draw_object_id = 0;
  int32_t screenshot_style = 0;
  int32_t clicked_item_id = 0;
  int32_t next_item_id = 1;
  std::unique_ptr<Zip_File> project_reader;
  Ifc_Tree_Node* project_node = nullptr;  // remembered between calls; cleared with the model
  Ifc_Solid_Iterator solids;
  Slots callbacks;
  // The plug-in's tab sheets in creation order (its sheet indices are positions + 1): pages of
  // the side panel's page control.
  std::vector<QPointer<QWidget>> sheets;

  // What the plug-in put into the ribbon, by ribbon id (its items are in the container's map).
  struct Tab {
    int id;
    std::u16string caption;  // as the plug-in gave it: captioned again when the skin changes
  };
  std::vector<Tab> tabs;
  std::vector<int> bars;    // the toolbar of every group, in creation order (group id - 1)
  std::vector<int> groups;  // the tab group showing each toolbar
  std::vector<int> menus;   // drop-down menus and separators made for the plug-in's items
  bool begin_group_pending = false;
  // Pictures for draw_icon, by index: the texture is 0 until the file loaded; the file name
  // is emptied once it has.
  struct IconTexture {
    uint32_t texture = 0;
    std::u16string file_name;
  };
  std::vector<IconTexture> icons;
  // The blob built by the last get_view_state without a buffer.
  std::vector<uint8_t> view_state;
  // release_ui ran: blocked for good.
  bool torn_down = false;
  // What the next invalidate applies: the display colours of every product are recomputed; the
  // window refreshes after node states changed; a property row becomes the current one (set
  // index -1: none).
  bool colours_dirty = false;
  bool visibility_changed = false;
  struct Property_Row {
    int32_t set_index = -1;
    int32_t property_index = 0;
    bool value_column = false;
  };
  Property_Row pending_property_row;

  // Each calls its slot when no call of this plug-in runs and the slot is set.
  void call_on_model_load();
  void call_on_save_qpf();
  void call_on_selection_change();
  void call_on_hover();
  void call_on_draw();
  void call_on_draw_object_click(int32_t id);
  void call_on_tab_change();
  void call_on_measure_change();
  void call_on_context_menu();
  void call_on_tab_sheet_change(const TabSheetChange& change);
  void call_on_tab_sheet_placement(const TabSheetPlacement& placement);
  void call_on_gui_colors_change();

  // Takes down what the plug-in made and blocks it for good: no callback runs afterwards.
  void release_ui();
  // Closes the project entry being read and forgets model state (the model is closed or replaced).
  void forget_model();

  // ---- ribbon items
  Ribbon* ribbon() const;
  int control(const char* name) const;
  // The ribbon id of the plug-in's item `id`; find_bar_item accepts buttons, sub-items and
  // galleries only. 0 when none.
  int find_item(int32_t id) const;
  int find_bar_item(int32_t id) const;
  // A new item of one of the item-creating exports: entered in the map, numbered, named, tipped
  // and placed on the group's toolbar (none for group -1, bar_plugins for a foreign group).
  // Returns its ribbon id (0 without a ribbon).
  int create_ribbon_item(int kind, bool small, int32_t group, PluginCallback callback);
  void name_item(int ribbon_id);
  // bar_plugins shows while it holds a link; tab_plugins while that bar shows or it holds
  // groups of plug-ins.
  void refresh_common_tab() const;
  // Captions a tab from the kept caption: upper case under the skin that writes tabs so.
  void caption_tab(const Tab& tab) const;
  // A click on one of the plug-in's items: its callback runs with clicked_button answering its id.
  void on_item_click(int ribbon_id);
  // Right mouse button released over one of the plug-in's gallery items.
  void gallery_item_popup(int ribbon_id, const QPoint& global);
  // A sheet's page was resized or got a new native window: the placement goes to the plug-in.
  void tab_sheet_resized(QWidget* page);
  // The page of the plug-in's sheet index (1-based); null when out of range.
  QWidget* sheet_at(int32_t index) const;
  QTabWidget* page_control() const;

  // The methods behind the exported functions.
#include "plugin_host/plugin_methods.inc"

 private:
  bool can_call() const { return nesting_count == 0; }
  // The pass this plug-in draws in, when it is inside its own draw callback and there is a view.
  struct Draw_Pass;
  bool draw_pass_now(Draw_Pass& out) const;
  // The internal point of an object-relative position: the product's world box minimum (0 when
  // the box is empty) plus the offsets; false when the id names no product.
  bool anchor_of(const ObjectPos& pos, Vector3d& out) const;
  // Deletes the icon textures with the view's context current.
  void free_icon_textures();
};

// Opened by every guarded operation: names the plug-in as the running one for the crash
// reporter and holds back this plug-in's event callbacks until the operation ends, also when it
// leaves by an exception.
class DisableEvents {
 public:
  explicit DisableEvents(Plugin& plugin);
  ~DisableEvents();
  DisableEvents(const DisableEvents&) = delete;
  DisableEvents& operator=(const DisableEvents&) = delete;

 private:
  Plugin& plugin_;
  plugin_slot::Current_Plugin_Guard name_;
};

}  // namespace plugin
