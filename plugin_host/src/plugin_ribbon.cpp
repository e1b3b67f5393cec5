// A plug-in's ribbon tabs, groups and items: numbering, names, placement on toolbars, menus of
// items, and the common plug-ins tab that shows only while a plug-in uses it.
#include <QString>

#include <algorithm>
#include <string>

#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "plugin_ribbon_support.h"
#include "ui/ribbon/ribbon.h"

namespace plugin {

using Kind = PluginContainer::Ribbon_Kind;

Ribbon* Plugin::ribbon() const {
  Shell* shell = container->shell();
  return shell ? shell->plugin_ribbon_layer() : nullptr;
}

int Plugin::control(const char* name) const {
  Shell* shell = container->shell();
  return shell ? shell->plugin_control(name) : 0;
}

int Plugin::find_item(int32_t id) const {
  for (const auto& [ribbon_id, item] : container->ribbon_items)
    if (item.plugin == this && item.item_id == id) return ribbon_id;
  return 0;
}

int Plugin::find_bar_item(int32_t id) const {
  const int found = find_item(id);
  return found != 0 && is_bar_item(container->ribbon_items.at(found).kind) ? found : 0;
}

int find_item_of_kind(const Plugin& p, int32_t id, PluginContainer::Ribbon_Kind kind) {
  const int found = p.find_item(id);
  return found != 0 && p.container->ribbon_items.at(found).kind == kind ? found : 0;
}

bool is_bar_item(PluginContainer::Ribbon_Kind kind) {
  return kind == Kind::button || kind == Kind::sub_item || kind == Kind::gallery;
}

void Plugin::name_item(int ribbon_id) {
  // "p_" + the file name with "." and then "-" made "_" + the item's number. A name the window
  // refuses (taken, or a character it does not allow) leaves the item unnamed.
  std::string name = utf16_to_utf8(file_name);
  std::replace(name.begin(), name.end(), '.', '_');
  std::replace(name.begin(), name.end(), '-', '_');
  const auto& item = container->ribbon_items.at(ribbon_id);
  ribbon()->set_name(ribbon_id, "p_" + name + std::to_string(item.item_id));
}

void Plugin::refresh_common_tab() const {
  Ribbon* r = ribbon();
  if (r == nullptr) return;
  const int bar = control("bar_plugins");
  const int tab = control("tab_plugins");
  // A hidden item the window keeps on its toolbar does not count: only what a user would see.
  bool bar_shown = false;
  if (bar != 0) {
    for (int link : r->links(bar)) {
      const int item = r->link_item(link);
      bar_shown = bar_shown || container->ribbon_items.count(item) != 0 || r->visible(item);
    }
  }
  if (bar != 0) r->set_visible(bar, bar_shown);
  if (tab != 0) r->set_visible(tab, bar_shown || r->groups(tab).size() > 1);
}

void Plugin::caption_tab(const Tab& tab) const {
  Ribbon* r = ribbon();
  if (r == nullptr) return;
  const Ifc_Config* settings = program_config();
  const bool capitals = settings != nullptr && settings->skin == SkinType::White2013;
  const QString text = QString::fromStdU16String(tab.caption);
  r->set_caption(tab.id, (capitals ? text.toUpper() : text).toStdU16String());
}

int Plugin::create_ribbon_item(int kind, bool small, int32_t group, PluginCallback callback) {
  Ribbon* r = ribbon();
  if (r == nullptr) return 0;
  const auto layer_kind = Item_Kind(kind);
  const int id = r->add_item(layer_kind);
  const Kind map_kind = layer_kind == Item_Kind::gallery    ? Kind::gallery
                        : layer_kind == Item_Kind::sub_item ? Kind::sub_item
                                                            : Kind::button;
  container->ribbon_items[id] = {this, next_item_id++, map_kind, callback};
  name_item(id);
  PluginContainer* owner = container;
  r->on_click(id, [owner](int clicked) { owner->ribbon_item_click(clicked); });
  r->set_tip(id, r->add_tip());
  if (group != -1) {
    // A group the plug-in never got means the common toolbar.
    const bool own = group >= 1 && size_t(group) <= bars.size();
    const int bar = own ? bars[size_t(group) - 1] : control("bar_plugins");
    const int link = r->link(bar, id);
    if (small) r->set_view_levels(link, view_all & ~view_large);
    if (begin_group_pending) {
      r->set_begin_group(link, true);
      begin_group_pending = false;
    }
  }
  refresh_common_tab();
  return id;
}

namespace {

int32_t item_number(const Plugin& p, int ribbon_id) {
  return ribbon_id == 0 ? 0 : p.container->ribbon_items.at(ribbon_id).item_id;
}

// A plain large button of one of the kinds: its image index and style set after it is made.
int32_t create_button_kind(Plugin& p, bool small, int32_t group, PluginCallback callback,
                           int small_image, Button_Style style) {
  DisableEvents guard(p);
  const int id = p.create_ribbon_item(int(Item_Kind::button), small, group, callback);
  if (id == 0) return 0;
  p.ribbon()->set_images(id, small_image, -1);
  p.ribbon()->set_button_style(id, style);
  return item_number(p, id);
}

}  // namespace

int32_t Plugin::create_tab(const char16_t* caption) {
  DisableEvents guard(*this);
  Ribbon* r = ribbon();
  if (r == nullptr) return 0;
  tabs.push_back({r->add_tab(u""), caption ? std::u16string(caption) : std::u16string()});
  const auto index = int32_t(tabs.size());
  r->set_tag(tabs.back().id, index);
  caption_tab(tabs.back());
  return index;
}

int32_t Plugin::create_group(int32_t tab, const char16_t* caption) {
  DisableEvents guard(*this);
  Ribbon* r = ribbon();
  if (r == nullptr) return 0;
  const int bar = r->add_bar();
  bars.push_back(bar);
  const auto group_id = int32_t(bars.size());
  r->set_tag(bar, group_id);
  if (caption != nullptr) {
    // Captions are unique among the window's toolbars: up to five trailing blanks, then one more
    // leading blank, six passes; after that the toolbar keeps its default.
    std::u16string base = caption;
    bool placed = false;
    for (int pass = 0; pass < 6 && !placed; ++pass, base.insert(0, 1, u' '))
      for (int blanks = 0; blanks < 6 && !placed; ++blanks)
        placed = r->set_caption(bar, base + std::u16string(size_t(blanks), u' '));
  }
  const bool own = tab >= 1 && size_t(tab) <= tabs.size();
  const int on_tab = own ? tabs[size_t(tab) - 1].id : control("tab_plugins");
  groups.push_back(r->add_group(on_tab, bar));
  refresh_common_tab();
  return group_id;
}

void Plugin::show_group(int32_t group, bool visible) {
  DisableEvents guard(*this);
  if (group < 1 || size_t(group) > bars.size()) return;
  ribbon()->set_visible(bars[size_t(group) - 1], visible);
}

int32_t Plugin::create_button(int32_t group, PluginCallback callback) {
  return create_button_kind(*this, false, group, callback, -1, Button_Style::standard);
}

int32_t Plugin::create_small_button(int32_t group, PluginCallback callback) {
  return create_button_kind(*this, true, group, callback, -1, Button_Style::standard);
}

int32_t Plugin::create_checkbox(int32_t group, PluginCallback callback) {
  return create_button_kind(*this, true, group, callback, 0, Button_Style::standard);
}

int32_t Plugin::create_radio_button(int32_t group, PluginCallback callback) {
  return create_button_kind(*this, true, group, callback, 2, Button_Style::standard);
}

int32_t Plugin::create_dropdown_button(int32_t group, PluginCallback callback) {
  return create_button_kind(*this, false, group, callback, -1, Button_Style::drop_down);
}

int32_t Plugin::create_sub_button(int32_t group, bool small) {
  DisableEvents guard(*this);
  return item_number(*this, create_ribbon_item(int(Item_Kind::sub_item), small, group, nullptr));
}

int32_t Plugin::create_sub_button2(int32_t group, bool small, PluginCallback callback) {
  DisableEvents guard(*this);
  return item_number(*this, create_ribbon_item(int(Item_Kind::sub_item), small, group, callback));
}

namespace {

// The container a button, sub-item or gallery shows its menu items in; a button gets its
// drop-down menu on first use. 0 for a parent that takes none (`separators`: galleries).
int menu_of(Plugin& p, int parent, bool separators) {
  Ribbon& r = *p.ribbon();
  switch (p.container->ribbon_items.at(parent).kind) {
    case Kind::button: {
      int menu = r.drop_down_of(parent);
      if (menu == 0) {
        menu = r.add_menu();
        p.menus.push_back(menu);
        r.set_drop_down(parent, menu);
      }
      return menu;
    }
    case Kind::sub_item: return parent;
    case Kind::gallery: return separators ? 0 : parent;
    default: return 0;
  }
}

}  // namespace

void Plugin::add_button(int32_t parent, int32_t child) {
  DisableEvents guard(*this);
  const int child_id = find_bar_item(child);
  const int parent_id = child_id != 0 ? find_bar_item(parent) : 0;
  if (parent_id == 0) return;
  ribbon()->link(menu_of(*this, parent_id, false), child_id);
}

void Plugin::add_separator(int32_t parent, const char16_t* caption) {
  DisableEvents guard(*this);
  const int parent_id = find_bar_item(parent);
  if (parent_id == 0) return;
  const int menu = menu_of(*this, parent_id, true);
  if (menu == 0) return;
  Ribbon& r = *ribbon();
  const int separator = r.add_item(Item_Kind::separator);
  menus.push_back(separator);
  r.set_separator_caption_shown(separator, caption != nullptr);
  if (caption != nullptr) r.set_caption(separator, caption);
  r.link(menu, separator);
}

void Plugin::begin_control_group() {
  DisableEvents guard(*this);
  begin_group_pending = true;
}

void Plugin::on_item_click(int ribbon_id) {
  const auto at = container->ribbon_items.find(ribbon_id);
  if (at == container->ribbon_items.end() || at->second.plugin != this || !at->second.callback)
    return;
  // The nesting count is not asked: a click always reaches the plug-in, even inside its own call.
  const Clicked_Item clicked(*this, at->second.item_id);
  at->second.callback();
}

// ---- teardown of the ribbon part

void release_ribbon(Plugin& p) {
  auto& items = p.container->ribbon_items;
  Ribbon* r = p.ribbon();
  // Gallery items, then categories, then the rest; the layer frees widgets after any handler
  // still running has returned.
  for (Kind pass : {Kind::entry, Kind::category, Kind::gallery}) {
    for (auto it = items.begin(); it != items.end();) {
      const bool last_pass = pass == Kind::gallery;
      if (it->second.plugin == &p && (it->second.kind == pass || last_pass)) {
        if (r) r->remove(it->first);
        it = items.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (r) {
    for (int id : p.menus) r->remove(id);
    for (int bar : p.bars) r->remove(bar);
    for (const Plugin::Tab& tab : p.tabs) r->remove(tab.id);
  }
  p.menus.clear();
  p.bars.clear();
  p.groups.clear();
  p.tabs.clear();
  p.begin_group_pending = false;
  p.refresh_common_tab();
}

}  // namespace plugin
