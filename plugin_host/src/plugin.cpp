/*
 * Connects the host to one loaded plug-in: events go out through registered callback slots, and
 * calls from the plug-in come in to ask for ids and positions or to register slots. The outgoing
 * methods test can_call() and the slot before entering library code. Many incoming methods hold a
 * DisableEvents guard, which raises nesting_count while the host works for the plug-in. Picked and
 * hovered objects are read from the container, which sets them just for the length of an event.
 * release_ui() must run before the container closes the library.
 */
#include "plugin_host/plugin.h"

#include <limits>

#include "foundation/hash.h"
#include "foundation/zip_file.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/plugin_container.h"
#include "plugin_ribbon_support.h"
#include "render/ifc_renderer.h"

namespace plugin {

// Kept as a plain pointer, so the container must outlive the plug-in.
Plugin::Plugin(PluginContainer& owner) : container(&owner) {}

Plugin::~Plugin() { release_ui(); }

// ---- callback calls

void Plugin::call_on_model_load() {
  // The reader and the iterator belong to the model before: closed whether or not the callback
  // runs, and an entry opened inside the callback is closed when it returns.
  solids.reset();
  project_reader.reset();
  if (can_call() && callbacks.model_load) callbacks.model_load();
  project_reader.reset();
}

void Plugin::call_on_save_qpf() {
  if (can_call() && callbacks.save_qpf) callbacks.save_qpf();
}

void Plugin::call_on_selection_change() {
  if (can_call() && callbacks.selection_change) callbacks.selection_change();
}

void Plugin::call_on_hover() {
  if (can_call() && callbacks.hover) callbacks.hover();
}

namespace {

// Calls the callback with the drawn-object id set, and back to 0 afterwards on every path.
void call_with_draw_object_id(int32_t& draw_object_id, int32_t id, PluginCallback callback) {
  // A destructor does the reset because the callback may throw, and the exception is caught
  // further up in the container's call_guarded. The id goes back to 0, not to its former value, so
  // a nested call also leaves 0 for the rest of the outer callback.
  struct Reset {
    int32_t& id;
    ~Reset() { id = 0; }
  } reset{draw_object_id};
  draw_object_id = id;
  callback();
}

}  // namespace

void Plugin::call_on_draw() {
  if (can_call() && callbacks.draw) call_with_draw_object_id(draw_object_id, 0, callbacks.draw);
}

void Plugin::call_on_draw_object_click(int32_t id) {
  if (can_call() && callbacks.draw_object_click)
    call_with_draw_object_id(draw_object_id, id, callbacks.draw_object_click);
}

void Plugin::call_on_tab_change() {
  if (can_call() && callbacks.tab_change) callbacks.tab_change();
}

void Plugin::call_on_measure_change() {
  if (can_call() && callbacks.measure_change) callbacks.measure_change();
}

void Plugin::call_on_context_menu() {
  if (can_call() && callbacks.context_menu) callbacks.context_menu();
}

// The plug-in gets the address of the caller's record, a local of fire_tab_sheet_change, so it is
// valid only until the callback returns.
void Plugin::call_on_tab_sheet_change(const TabSheetChange& change) {
  if (can_call() && callbacks.tab_sheet_change) callbacks.tab_sheet_change(&change);
}

void Plugin::call_on_tab_sheet_placement(const TabSheetPlacement& placement) {
  if (can_call() && callbacks.tab_sheet_placement) callbacks.tab_sheet_placement(&placement);
}

void Plugin::call_on_gui_colors_change() {
  // The skin decides whether tabs are written in capitals: captioned again, also while blocked.
  for (const Tab& tab : tabs) caption_tab(tab);
  // This event goes to the library's own export, not to a registered slot.
  if (can_call() && on_gui_colors_change_entry) on_gui_colors_change_entry();
}

// ---- teardown

void Plugin::release_ui() {
  // Blocks callbacks first, so that no event raised by the releases below reaches the plug-in.
  // This method can run twice: the container calls it before closing the library and the
  // destructor calls it again afterwards, so no step may depend on library code still being
  // mapped.
  nesting_count = 1;
  free_icon_textures();
  torn_down = true;
  callbacks = Slots{};
  release_ribbon(*this);
  release_sheets(*this);
  project_reader.reset();
  need_save_changes = false;
  need_save_qpf = false;
}

void Plugin::forget_model() {
  // Called by the container's close_model. What is dropped here refers to the model being closed
  // and must not be used after it.
  solids.reset();
  project_reader.reset();
  project_node = nullptr;
}

// ---- call guard

DisableEvents::DisableEvents(Plugin& plugin)
    : plugin_(plugin), name_(plugin.file_name_utf8.c_str()) {
  // Counted rather than flagged, so guards can nest: 0, 1, 2 and back to 1 keeps the outer guard
  // in force.
  ++plugin_.nesting_count;
}

DisableEvents::~DisableEvents() { --plugin_.nesting_count; }

// ---- identifiers

ObjectId Plugin::get_selected_id() { return container->get_selected_id(); }

ObjectId Plugin::get_all_objects_id() { return container->get_all_objects_id(); }

ObjectId Plugin::calculate_object_id(const char* global_id) {
  // Null stands for the whole model and gives the pseudo id. A given text is only hashed, so an id
  // comes back even when the model holds no such object.
  if (global_id == nullptr) return container->get_all_objects_id();
  return hash64_str(global_id);
}

void Plugin::get_element_pos(ObjectPos* pos) {
  DisableEvents guard(*this);
  if (pos == nullptr) return;
  Ifc_Tree_Node* node = container->find_node(pos->id);
  if (node == nullptr) return;
  constexpr double inf = std::numeric_limits<double>::infinity();
  Vector3d min{inf, inf, inf}, max{-inf, -inf, -inf};
  node->get_bounds(min, max);
  // A node without geometry leaves the box inverted, with min at plus and max at minus infinity.
  // The negated test catches that, and NaN bounds too, and leaves the record unchanged.
  if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) return;
  pos->x *= max.x - min.x;
  pos->y *= max.y - min.y;
  pos->z *= max.z - min.z;
}

// ---- event registration

void Plugin::on_model_load(PluginCallback callback) {
  DisableEvents guard(*this);
  callbacks.model_load = callback;
}

void Plugin::on_save_qpf(PluginCallback callback) { callbacks.save_qpf = callback; }

void Plugin::on_selection_change(PluginCallback callback) {
  DisableEvents guard(*this);
  callbacks.selection_change = callback;
}

void Plugin::on_hover(PluginCallback callback) {
  DisableEvents guard(*this);
  callbacks.hover = callback;
}

void Plugin::on_draw(PluginCallback callback) {
  DisableEvents guard(*this);
  callbacks.draw = callback;
}

void Plugin::on_draw_object_click(PluginCallback callback) {
  DisableEvents guard(*this);
  callbacks.draw_object_click = callback;
}

void Plugin::on_measure_change(PluginCallback callback) {
  DisableEvents guard(*this);
  callbacks.measure_change = callback;
}

void Plugin::on_tab_sheet_change(TabSheetChangeCallback callback) {
  DisableEvents guard(*this);
  callbacks.tab_sheet_change = callback;
}

void Plugin::on_tab_sheet_placement(TabSheetPlacementCallback callback) {
  DisableEvents guard(*this);
  callbacks.tab_sheet_placement = callback;
}

void Plugin::on_tab_change(PluginCallback callback) { callbacks.tab_change = callback; }

void Plugin::on_context_menu(PluginCallback callback) { callbacks.context_menu = callback; }

void Plugin::on_gallery_item_context_menu(PluginCallback callback) {
  callbacks.gallery_item_context_menu = callback;
}

// ---- picked and hovered positions

int32_t Plugin::get_clicked_pos(PickPos* out) {
  DisableEvents guard(*this);
  // fire_selection_change clears the object when its broadcast ends, so a later call returns 0. A
  // null out is allowed and just asks whether something was picked.
  Ifc_Product* product = container->clicked_object;
  if (product == nullptr) return 0;
  if (out != nullptr) {
    out->id = product->key();
    out->x = container->clicked_point.x;
    out->y = container->clicked_point.y;
    out->z = container->clicked_point.z;
  }
  return 1;
}

void Plugin::get_hovered_pos(PickPos* out) {
  DisableEvents guard(*this);
  Ifc_Product* product = container->hovered_object;
  if (product == nullptr || out == nullptr) return;
  out->id = product->key();
  out->x = container->hovered_point.x;
  out->y = container->hovered_point.y;
  out->z = container->hovered_point.z;
}

void Plugin::set_hover_objects(const ObjectId* ids, uint32_t count) {
  DisableEvents guard(*this);
  // Works during a hover event only, as fire_hover sets the object before the broadcast and clears
  // it afterwards.
  if (container->hovered_object == nullptr) return;
  IfcRenderer* view = container->renderer();
  if (view == nullptr) return;
  auto& list = view->pick.hover_list;
  list.clear();
  // Null ids leave the list empty, whatever count says.
  if (ids == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    // Unknown ids and nodes without a product are skipped, so the list can end up shorter than
    // count and never holds a null. Repeated ids are entered again.
    Ifc_Tree_Node* node = container->find_node(ids[i]);
    if (Ifc_Product* product = node ? node->get_product() : nullptr) list.push_back(product);
  }
}

}  // namespace plugin
