#pragma once
// Rules of the main window's view-setting commands that need no window: the quick access
// toolbar's stored form, the regenerate button's state, the location bar's images and the
// sizes of touch mode.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Ribbon;

// Restores the toolbar: link i is visible exactly when character i of `visible` is "1" (links
// past the text keep their state); then each name of `added` that `find` resolves (0: unknown)
// gets a link. Names resolve only through the window's own control table.
void restore_quick_access(Ribbon& ribbon, const std::string& visible,
                          const std::vector<std::string>& added,
                          const std::function<int(std::string_view)>& find);
// Stores it: "1"/"0" for each link up to and with `last_fixed`'s link, then the names of the
// visible links after it (hidden ones are dropped). `name` gives an item's name.
void store_quick_access(const Ribbon& ribbon, int last_fixed, std::string& visible,
                        std::vector<std::string>& added,
                        const std::function<std::string(int)>& name);

struct Regenerate_State {
  bool visible = false;
  bool enabled = false;
  bool enabled_changed = false;  // without a model the enabled state is left as it was
};
// With a model and a box (min, max): enabled when the pivot is more than 1000 from the origin,
// visible when the box's diagonal is more than 1000. Without either: hidden.
Regenerate_State regenerate_state(bool has_model, const double box_min[3], const double box_max[3],
                                  const double pivot[3]);

// The location bar's image of a node type: project 107, site 108, building 109, storey 110.
int location_bar_image_index(int type_id);

// Sizes of touch mode (on) and of the ordinary mode (off).
struct Touch_Sizes {
  int grid_button;     // header menu button and column 0 of both grids
  int ribbon_font;     // ribbon, application menu, location bar and status bar
  int name_font;       // pnl_name
  int grid_font;       // font elements 0 and 2 of both grids
  int splitter;        // splitter_prop height, splitter width
  int header_button;   // btn_menu, btn_expand, btn_close, btn_only_active
  int border_panel;    // pnl_border height
};
Touch_Sizes touch_sizes(bool touch);
