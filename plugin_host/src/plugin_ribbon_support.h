#pragma once
// What the plug-in's ribbon, gallery, item, menu and sheet operations share.
#include <cstdint>

#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"

class QPixmap;

namespace plugin {

// The PNG at `path` for an item's image; a null pixmap when there is none or it is no PNG.
QPixmap load_png(const char16_t* path);

// Buttons of every kind, sub-items and galleries: what the item exports and menus take.
bool is_bar_item(PluginContainer::Ribbon_Kind kind);
// The ribbon id of the plug-in's item `id` when it is of `kind`; 0 otherwise.
int find_item_of_kind(const Plugin& p, int32_t id, PluginContainer::Ribbon_Kind kind);

// clicked_button answers `id` while this lives, 0 afterwards (also after a throw).
class Clicked_Item {
 public:
  Clicked_Item(Plugin& p, int32_t id) : p_(p) { p_.clicked_item_id = id; }
  ~Clicked_Item() { p_.clicked_item_id = 0; }
  Clicked_Item(const Clicked_Item&) = delete;
  Clicked_Item& operator=(const Clicked_Item&) = delete;

 private:
  Plugin& p_;
};

// The ribbon and sheet steps of the teardown.
void release_ribbon(Plugin& p);
void release_sheets(Plugin& p);

}  // namespace plugin
