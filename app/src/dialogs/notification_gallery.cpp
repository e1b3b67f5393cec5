/*
 * Builds the notifications gallery in two steps. notification_gallery_model turns notices and
 * plug-in offers into plain entries without touching the ribbon, and fill_notification_gallery
 * rebuilds the ribbon's gallery from them. The notices passed to the second step have to be the
 * list the model was built from, because entries refer to them by index.
 */
#include "dialogs/notification_gallery.h"

#include <QImage>
#include <QPixmap>

#include "ui/ribbon/ribbon.h"

Gallery_Model notification_gallery_model(const Ifc_Update* checker, bool offers_available,
                                         const std::vector<Plugin_Offer>& offers, bool marker,
                                         Strings& strings) {
  Gallery_Model model;
  if (checker != nullptr && checker->has_result()) {
    const auto& notices = checker->notices();
    for (size_t i = 0; i < notices.size(); ++i) {
      const Notification& n = notices[i];
      Gallery_Entry entry;
      // Tags restart at 0 for the offers, so a tag means something only together with the kind:
      // two notices and one offer get tags 0, 1 and 0.
      entry.tag = i;
      // Id 0 stands for the program update, which takes its texts from the language strings; other
      // notices bring their own, keep large_image at -1 and stay clickable even with the marker.
      if (n.id == 0) {
        entry.kind = Gallery_Entry_Kind::program_update;
        entry.caption = strings.get("btn_update");
        entry.description = strings.get("lbl_update");
        entry.large_image = k_update_entry_image;
        entry.clickable = !marker;
      } else {
        entry.caption = n.caption;
        entry.description = n.description;
      }
      model.entries.push_back(std::move(entry));
    }
  }
  if (offers_available) {
    for (size_t i = 0; i < offers.size(); ++i) {
      Gallery_Entry entry;
      entry.kind = Gallery_Entry_Kind::plugin_offer;
      entry.tag = i;
      entry.caption = strings.get("lbl_upgrade_plugin");
      entry.description = offers[i].name + u" (" + offers[i].version + u")";
      entry.large_image = k_plugin_offer_image;
      entry.clickable = !marker;
      model.entries.push_back(std::move(entry));
    }
  }
  model.enabled = !model.entries.empty();
  if (model.enabled) {
    // Digits are ASCII, so widening them char by char is correct; three entries give a caption
    // ending in " (3)".
    const std::string count = std::to_string(model.entries.size());
    model.caption = strings.get("btn_notifications") + u" (" +
                    std::u16string(count.begin(), count.end()) + u")";
  } else {
    model.caption = strings.get("no_notifications");
  }
  return model;
}

void fill_notification_gallery(Ribbon& ribbon, int gallery, const Gallery_Model& model,
                               const std::vector<Notification>& notices,
                               const Image_List* large_images,
                               const std::function<void(const Gallery_Entry&)>& click) {
  ribbon.set_gallery_columns(gallery, 1, 1);
  ribbon.set_gallery_selection_mode(gallery, Selection_Mode::none);
  ribbon.clear_gallery(gallery);
  const int category = ribbon.add_category(gallery);
  ribbon.set_header_visible(category, false);
  ribbon.set_category_text(category, Gallery_Text::caption_and_description);
  ribbon.set_category_image_position(category, Image_Position::left);
  if (large_images != nullptr) ribbon.set_category_images(category, large_images);
  for (const Gallery_Entry& entry : model.entries) {
    const int id = ribbon.add_entry(category);
    // Service texts are shown as they are: the gallery draws plain text.
    ribbon.set_caption(id, entry.caption);
    ribbon.set_description(id, entry.description);
    // The index check keeps a shorter notices list from being read past its end; bytes that don't
    // decode set no glyph.
    if (entry.large_image >= 0) {
      ribbon.set_entry_image(id, entry.large_image);
    } else if (entry.kind == Gallery_Entry_Kind::notice && entry.tag < notices.size() &&
               !notices[entry.tag].glyph.empty()) {
      const auto& bytes = notices[entry.tag].glyph;
      QImage glyph;
      if (glyph.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) {
        ribbon.set_entry_glyph(id, QPixmap::fromImage(glyph));
      }
    }
    if (entry.clickable && click) {
      // Captures copies of the entry and the callback, since the click comes after this call has
      // returned and the model may be gone.
      ribbon.on_click(id, [click, entry](int) { click(entry); });
    }
  }
  ribbon.set_caption(gallery, model.caption);
  ribbon.set_enabled(gallery, model.enabled);
}
