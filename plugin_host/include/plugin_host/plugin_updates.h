#pragma once
// The plug-in versions newer than the installed ones that an update service would announce:
// the updates the user can fetch from the plug-in update panel and the offers the notification
// gallery links to. Nothing in the program fills them yet.
#include <string>
#include <vector>

namespace plugin {

struct PluginUpdateInfo {
  struct UpdateInfo {
    std::u16string name;
    std::u16string version;  // shown unchanged
    std::u16string address;  // the download (for an offer: the web page)
  };
  std::vector<UpdateInfo> update_list;
  std::vector<UpdateInfo> offer_list;
  // The gallery shows the offers only while this is set.
  bool offers_available = false;
};

// "name (version)" per update, joined by line feeds, none at the end; empty without updates.
std::u16string update_list_text(const PluginUpdateInfo& updates);

}  // namespace plugin
