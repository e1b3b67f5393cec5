/*
 * Converts the quick access toolbar to and from its stored text, and turns numbers such as a
 * model's box into button states, image indexes and sizes. Storing and restoring mirror each other
 * by position: the leading links go as characters in toolbar order, the later ones as names.
 * Nothing is kept between calls.
 */
#include "dialogs/view_settings.h"

#include <cmath>

#include "ui/ribbon/ribbon.h"

void restore_quick_access(Ribbon& ribbon, const std::string& visible,
                          const std::vector<std::string>& added,
                          const std::function<int(std::string_view)>& find) {
  const std::vector<int> links = ribbon.links(ribbon.qat());
  for (size_t i = 0; i < links.size() && i < visible.size(); ++i) {
    ribbon.set_visible(links[i], visible[i] == '1');
  }
  for (const std::string& name : added) {
    const int item = find(name);
    if (item != 0 && ribbon.is_item(item)) ribbon.link(ribbon.qat(), item);
  }
}

void store_quick_access(const Ribbon& ribbon, int last_fixed, std::string& visible,
                        std::vector<std::string>& added,
                        const std::function<std::string(int)>& name) {
  visible.clear();
  added.clear();
  // The link of last_fixed still writes its character, as the flag drops only afterwards: with
  // links A, B, C and last_fixed B, visible gets two characters and C goes by name.
  bool fixed = true;
  for (const int link : ribbon.links(ribbon.qat())) {
    const int item = ribbon.link_item(link);
    if (fixed) {
      visible += ribbon.visible(link) ? '1' : '0';
      if (item == last_fixed) fixed = false;
    } else if (ribbon.visible(link) && item != 0) {
      const std::string item_name = name(item);
      if (!item_name.empty()) added.push_back(item_name);
    }
  }
}

Regenerate_State regenerate_state(bool has_model, const double box_min[3],
                                  const double box_max[3], const double pivot[3]) {
  Regenerate_State state;
  // Only x is compared: a minimum above the maximum marks an empty box, which gets the default
  // hidden state.
  if (!has_model || box_min == nullptr || box_min[0] > box_max[0]) return state;
  const double diagonal = std::hypot(box_max[0] - box_min[0], box_max[1] - box_min[1],
                                     box_max[2] - box_min[2]);
  // The limit itself does not count: a flat box of 600 by 800 has a diagonal of exactly 1000 and
  // stays hidden.
  state.visible = diagonal > 1000;
  state.enabled = std::hypot(pivot[0], pivot[1], pivot[2]) > 1000;
  state.enabled_changed = true;
  return state;
}

int location_bar_image_index(int type_id) {
  switch (type_id) {
    case 420: return 107;  // IfcProject
    case 542: return 108;  // IfcSite
    case 81: return 109;   // IfcBuilding
    case 88: return 110;   // IfcBuildingStorey
    case 936: return 111;  // Ost_Nieumieszczone
    default: return -1;
  }
}

Touch_Sizes touch_sizes(bool touch) {
  return touch ? Touch_Sizes{25, 11, 10, 10, 12, 38, 30} : Touch_Sizes{15, 9, 8, 8, 4, 19, 19};
}
