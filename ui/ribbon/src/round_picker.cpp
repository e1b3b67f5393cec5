// The rounding picker: a gallery of the digits 0-6.

#include "ui/ribbon/round_picker.h"

#include "foundation/gui/qt_text.h"
#include "ui/ribbon/ribbon.h"

namespace {
constexpr int k_digits = 7;
}

// Turns the drop-down gallery of the item into one row of seven entries whose tags hold the digits
// 0 to 6. An item without a gallery returns before begin_update, so the update calls stay paired
// and items_ stays empty.
Round_Picker::Round_Picker(Ribbon& ribbon, int item, const Image_List* digits, Strings& strings)
    : ribbon_(ribbon) {
  int gallery = ribbon.drop_down_of(item);
  if (!ribbon.is_item(gallery) || ribbon.item_kind(gallery) != Item_Kind::gallery) return;
  gallery_ = gallery;
  ribbon.begin_update();
  ribbon.set_gallery_columns(gallery, k_digits, k_digits);
  ribbon.set_gallery_group_spacing(gallery, 1);
  ribbon.set_gallery_show_texts(gallery, false);
  ribbon.set_gallery_selection_mode(gallery, Selection_Mode::multiple);
  group_ = ribbon.add_category(gallery);
  ribbon.set_caption(group_, strings.get("TXT_PRECISION"));
  ribbon.set_header_visible(group_, true);
  ribbon.set_category_images(group_, digits);
  for (int i = 0; i < k_digits; ++i) {
    int entry = ribbon.add_entry(group_);
    ribbon.set_entry_image(entry, i);
    ribbon.set_tag(entry, i);
    // The handler captures this, so it must not run once the picker is gone.
    ribbon.on_click(entry, [this](int id) { clicked(id); });
    items_.push_back(entry);
  }
  update_selection();
  ribbon.end_update();
}

void Round_Picker::set_value(int value) {
  if (value == value_) return;
  value_ = value;
  update_selection();
}

// Selecting never fires a click, so no handler needs detaching here.
void Round_Picker::update_selection() {
  // Selects a run from 0 up to the value: 2 selects the entries 0, 1 and 2, and a negative value
  // selects none.
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) ribbon_.set_selected(items_[i], i <= value_);
}

void Round_Picker::clicked(int entry) {
  if (!ribbon_.exists(entry)) return;
  // Picking the current digit again makes set_value return early, so the selection has to be put
  // back separately below.
  set_value(static_cast<int>(ribbon_.tag(entry)));
  // The gallery toggled the picked entry itself; the picker's rule decides the selection.
  update_selection();
  if (OnChange) OnChange(*this);
}
