// Plug-ins' items in the 3D view's context menu and in the menu of their gallery items.
#include <QPoint>

#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_ribbon_support.h"
#include "ui/ribbon/ribbon.h"

namespace plugin {

void Plugin::add_context_button(int32_t item) {
  DisableEvents guard(*this);
  // Only while a menu is being built for a plug-in's callback.
  const int menu = container->context_target;
  if (menu == 0) return;
  if (const int id = find_bar_item(item)) ribbon()->link(menu, id);
}

void Plugin::gallery_item_popup(int ribbon_id, const QPoint& global) {
  Ribbon* r = ribbon();
  const auto at = container->ribbon_items.find(ribbon_id);
  if (r == nullptr || at == container->ribbon_items.end() || at->second.plugin != this) return;
  const int32_t item_id = at->second.item_id;
  // Selecting fires nothing in the layer: the item's click callback does not run.
  r->set_selected(ribbon_id, true);
  const int menu = control("popup_plugin_gallery");
  if (menu == 0) return;
  r->clear_links(menu);
  if (callbacks.gallery_item_context_menu) {
    // Called also while the plug-in is inside one of its own calls. A throw still clears the
    // target and the clicked id, and the menu opens with the items added so far.
    container->call_plugin(*this, "on_gallery_item_context_menu", [&](Plugin& p) {
      struct Target {
        int& slot;
        ~Target() { slot = 0; }
      } target{p.container->context_target};
      target.slot = menu;
      const Clicked_Item clicked(p, item_id);
      p.callbacks.gallery_item_context_menu();
    });
  }
  if (r->exists(menu) && !r->links(menu).empty()) r->popup(menu, global);
}

}  // namespace plugin
