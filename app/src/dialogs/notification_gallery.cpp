#include "dialogs/notification_gallery.h"

Gallery_Model notification_gallery_model(const Ifc_Update* checker, bool offers_available,
                                         const std::vector<Plugin_Offer>& offers, bool marker,
                                         Strings& strings) {
  Gallery_Model model;
  if (checker != nullptr && checker->has_result()) {
    const auto& notices = checker->notices();
    for (size_t i = 0; i < notices.size(); ++i) {
      const Notification& n = notices[i];
      Gallery_Entry entry;
      entry.tag = i;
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
    const std::string count = std::to_string(model.entries.size());
    model.caption = strings.get("btn_notifications") + u" (" +
                    std::u16string(count.begin(), count.end()) + u")";
  } else {
    model.caption = strings.get("no_notifications");
  }
  return model;
}
