// Texts, images, states and names of a plug-in's ribbon items, and which item was clicked.
#include <QImage>
#include <QPixmap>
#include <QString>

#include <string>

#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_ribbon_support.h"
#include "ui/ribbon/ribbon.h"

namespace plugin {

QPixmap load_png(const char16_t* path) {
  if (path == nullptr) return {};
  QImage image;
  if (!image.load(QString::fromUtf16(path), "PNG")) return {};
  return QPixmap::fromImage(image);
}

namespace {

// Image index 0/1 is a check box, 2/3 a radio button: the image shows the state. Every other
// button shows it by its style and Down.
void set_on(Ribbon& r, int id, bool on) {
  const int index = r.small_image(id);
  if (index == 0 || index == 1) {
    r.set_images(id, on ? 1 : 0, r.large_image(id));
  } else if (index == 2 || index == 3) {
    r.set_images(id, on ? 3 : 2, r.large_image(id));
  } else {
    const Button_Style style = r.button_style(id);
    const bool drop_down =
        style == Button_Style::drop_down || style == Button_Style::checked_drop_down;
    if (drop_down)
      r.set_button_style(id, on ? Button_Style::checked_drop_down : Button_Style::drop_down);
    else
      r.set_button_style(id, on ? Button_Style::checked : Button_Style::standard);
    r.set_down(id, on);
  }
}

bool is_button(const Plugin& p, int id) {
  return p.container->ribbon_items.at(id).kind == PluginContainer::Ribbon_Kind::button;
}

}  // namespace

void Plugin::set_button_text(int32_t item, const char16_t* caption, const char16_t* hint) {
  DisableEvents guard(*this);
  const int id = find_bar_item(item);
  if (id == 0) return;
  Ribbon& r = *ribbon();
  const std::u16string text = caption ? caption : u"";
  r.set_caption(id, text);
  r.set_tip_title(r.tip_of(id), text);
  if (hint != nullptr) r.set_tip_description(r.tip_of(id), hint);
}

void Plugin::set_button_image(int32_t item, const char16_t* path) {
  DisableEvents guard(*this);
  const int id = path ? find_bar_item(item) : 0;
  // Check boxes and radio buttons show the window's own images.
  if (id == 0 || ribbon()->small_image(id) != -1) return;
  const QPixmap large = load_png(path);
  if (large.isNull()) return;
  Ribbon& r = *ribbon();
  r.set_glyphs(id, r.glyph(id, false), large);
  container->ribbon_items.at(id).large_glyph = true;
}

void Plugin::set_button_small_image(int32_t item, const char16_t* path) {
  DisableEvents guard(*this);
  const int id = path ? find_bar_item(item) : 0;
  if (id == 0) return;
  const QPixmap small = load_png(path);
  if (small.isNull()) return;
  Ribbon& r = *ribbon();
  const bool large_given = container->ribbon_items.at(id).large_glyph;
  r.set_glyphs(id, small, large_given ? r.glyph(id, true) : QPixmap());
  // The hint shows the small image beside its title.
  r.set_tip_glyph(r.tip_of(id), small);
}

void Plugin::set_button_state(int32_t item, bool enabled, bool on) {
  DisableEvents guard(*this);
  const int id = find_bar_item(item);
  if (id == 0) return;
  // Sub-items and galleries have no on/off state.
  if (is_button(*this, id)) set_on(*ribbon(), id, on);
  ribbon()->set_enabled(id, enabled);
}

void Plugin::set_button_down(int32_t item, bool on) {
  DisableEvents guard(*this);
  const int id = find_bar_item(item);
  if (id != 0 && is_button(*this, id)) set_on(*ribbon(), id, on);
}

void Plugin::set_button_guid(int32_t item, const char* guid) {
  DisableEvents guard(*this);
  const int id = guid ? find_bar_item(item) : 0;
  // A name the window refuses (a "-" or a brace, or taken) keeps the old one.
  if (id != 0) ribbon()->set_name(id, std::string("plugin_btn_") + guid);
}

void Plugin::enable_button(int32_t item, bool enabled) {
  DisableEvents guard(*this);
  if (const int id = find_bar_item(item)) ribbon()->set_enabled(id, enabled);
}

void Plugin::show_button(int32_t item, bool visible) {
  DisableEvents guard(*this);
  if (const int id = find_bar_item(item)) ribbon()->set_visible(id, visible);
}

int32_t Plugin::clicked_button() { return clicked_item_id; }

}  // namespace plugin
