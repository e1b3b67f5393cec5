// A plug-in's ribbon galleries: the gallery on a toolbar, its categories and their items, and
// deleting them, also from inside an item's own click.
#include <QPixmap>

#include <algorithm>
#include <vector>

#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_ribbon_support.h"
#include "ui/ribbon/ribbon.h"

namespace plugin {

using Kind = PluginContainer::Ribbon_Kind;

int32_t Plugin::create_gallery_button(int32_t group, bool small, PluginCallback callback) {
  DisableEvents guard(*this);
  const int id = create_ribbon_item(int(Item_Kind::gallery), small, group, callback);
  if (id == 0) return 0;
  // Shown as a button that drops the gallery down; a right-clicked item shows as selected.
  ribbon()->set_gallery_selection_mode(id, Selection_Mode::single);
  return container->ribbon_items.at(id).item_id;
}

void Plugin::set_gallery_style(int32_t gallery, int32_t columns, int32_t) {
  DisableEvents guard(*this);
  // Fewer than one column would lay the gallery out as nothing: it counts as one.
  const int count = std::max(1, columns);
  if (const int id = find_item_of_kind(*this, gallery, Kind::gallery))
    ribbon()->set_gallery_columns(id, count, count);
}

int32_t Plugin::create_gallery_category(int32_t gallery) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, gallery, Kind::gallery);
  if (id == 0) return 0;
  Ribbon& r = *ribbon();
  const int category = r.add_category(id);
  r.set_header_visible(category, true);
  const int32_t number = next_item_id++;
  container->ribbon_items[category] = {this, number, Kind::category, nullptr};
  return number;
}

void Plugin::set_gallery_category_text(int32_t category, const char16_t* caption) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, category, Kind::category);
  if (id == 0) return;
  ribbon()->set_caption(id, caption ? caption : u"");
  ribbon()->set_header_visible(id, caption != nullptr);
}

void Plugin::set_gallery_category_style(int32_t category, int32_t text_kind,
                                        int32_t image_position) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, category, Kind::category);
  if (id == 0) return;
  // Other values leave the setting as it is.
  if (text_kind >= 0 && text_kind <= 2) ribbon()->set_category_text(id, Gallery_Text(text_kind));
  if (image_position >= 0 && image_position <= 3)
    ribbon()->set_category_image_position(id, Image_Position(image_position));
}

int32_t Plugin::create_gallery_item(int32_t category, PluginCallback callback) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, category, Kind::category);
  if (id == 0) return 0;
  Ribbon& r = *ribbon();
  const int entry = r.add_entry(id);
  const int32_t number = next_item_id++;
  container->ribbon_items[entry] = {this, number, Kind::entry, callback};
  PluginContainer* owner = container;
  r.on_click(entry, [owner](int clicked) { owner->ribbon_item_click(clicked); });
  r.on_context(entry, [owner](int clicked, QPoint global) {
    const auto at = owner->ribbon_items.find(clicked);
    if (at != owner->ribbon_items.end()) at->second.plugin->gallery_item_popup(clicked, global);
  });
  return number;
}

void Plugin::set_gallery_item_text(int32_t item, const char16_t* caption,
                                   const char16_t* description) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, item, Kind::entry);
  if (id == 0) return;
  ribbon()->set_caption(id, caption ? caption : u"");
  ribbon()->set_description(id, description ? description : u"");
}

void Plugin::set_gallery_item_image(int32_t item, const char16_t* path) {
  DisableEvents guard(*this);
  const int id = path ? find_item_of_kind(*this, item, Kind::entry) : 0;
  if (id == 0) return;
  const QPixmap glyph = load_png(path);
  if (!glyph.isNull()) ribbon()->set_entry_glyph(id, glyph);
}

// The id leaves the plug-in at once; the layer frees the widgets after the export and any
// callback still running have returned, exactly once.
void Plugin::delete_gallery_item(int32_t item) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, item, Kind::entry);
  if (id == 0) return;
  container->ribbon_items.erase(id);
  ribbon()->remove(id);
}

void Plugin::delete_gallery_category(int32_t category) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, category, Kind::category);
  // A category without items stays.
  if (id == 0 || ribbon()->entries(id).empty()) return;
  for (int entry : ribbon()->entries(id)) container->ribbon_items.erase(entry);
  container->ribbon_items.erase(id);
  ribbon()->remove(id);
}

void Plugin::clear_gallery(int32_t gallery) {
  DisableEvents guard(*this);
  const int id = find_item_of_kind(*this, gallery, Kind::gallery);
  if (id == 0) return;
  Ribbon& r = *ribbon();
  std::vector<int> doomed;
  const std::vector<int> categories = r.categories(id);
  for (int category : categories)
    for (int entry : r.entries(category)) doomed.push_back(entry);
  doomed.insert(doomed.end(), categories.begin(), categories.end());
  for (int object : doomed) {
    if (container->ribbon_items.erase(object) != 0) r.remove(object);
  }
}

}  // namespace plugin
