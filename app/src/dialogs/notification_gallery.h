#pragma once
// What the notifications gallery lists: the update checker's notices, then the plug-in update
// offers, with the gallery's caption and state. The window turns the entries into gallery items.

#include <functional>
#include <string>
#include <vector>

#include "foundation/localisation.h"
#include "update/ifc_update.h"

// One available plug-in update.
struct Plugin_Offer {
  std::u16string name;
  std::u16string version;
  std::u16string link;
};

enum class Gallery_Entry_Kind { notice, program_update, plugin_offer };

struct Gallery_Entry {
  Gallery_Entry_Kind kind = Gallery_Entry_Kind::notice;
  size_t tag = 0;  // index into the notices, respectively the offers
  std::u16string caption;
  std::u16string description;
  int large_image = -1;  // the image list's glyph; -1: the notice's own glyph, if any
  bool clickable = true;
};

struct Gallery_Model {
  std::vector<Gallery_Entry> entries;
  std::u16string caption;
  bool enabled = false;
};

constexpr int k_update_entry_image = 74;
constexpr int k_plugin_offer_image = 82;

// The entries of a rebuild. With the marker file ("no update notices") update and offer entries
// are listed but cannot be clicked.
Gallery_Model notification_gallery_model(const Ifc_Update* checker, bool offers_available,
                                         const std::vector<Plugin_Offer>& offers, bool marker,
                                         Strings& strings = global_strings());

class Ribbon;
class Image_List;

// Rebuilds the gallery item from the model: one column, one category of entries with caption,
// description and image (the image list's, else the notice's own glyph), the gallery's caption
// and state. A click on a clickable entry calls `click` with it.
void fill_notification_gallery(Ribbon& ribbon, int gallery, const Gallery_Model& model,
                               const std::vector<Notification>& notices,
                               const Image_List* large_images,
                               const std::function<void(const Gallery_Entry&)>& click);
