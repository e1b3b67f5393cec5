#pragma once
// Remembered window placements, one item per form identifier. The forms themselves live in the
// GUI layer; here a placement is plain numbers so that the rules can be used and tested headless.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/settings_property.h"

enum class Window_State : int32_t { wsNormal, wsMaximized };

// A window's normal (restored) rectangle and its state, as the GUI layer reads or applies it.
struct Window_Placement {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  Window_State state = Window_State::wsNormal;
};

// The whole virtual desktop (all screens), right and bottom exclusive.
struct Desktop_Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class Ost_window_config {
 public:
  static constexpr int32_t k_unset = INT32_MIN;

  Ost_window_config();

  std::string Id;  // the form's identifier
  int32_t Left = k_unset;
  int32_t Top = k_unset;
  int32_t Width = k_unset;
  int32_t Height = k_unset;
  Window_State WindowState = Window_State::wsNormal;
  std::string Data;  // text the form keeps with its placement

  // Applies the stored placement to `form`: the stored size when set, the stored position when
  // set but moved so that at least 100 pixels stay on the desktop, and the state. Returns Data.
  std::string restore_form(Window_Placement& form, const Desktop_Rect& desktop) const;
  // Stores the form's normal rectangle, its state and `data`.
  void save_form(const Window_Placement& form, std::string data);

  static const Property_Table<Ost_window_config>& properties();
};

class Ost_windows_config {
 public:
  // Applies the placement stored under `form_id`; returns its Data, or "" when none is stored.
  std::string restore(const std::string& form_id, Window_Placement& form,
                      const Desktop_Rect& desktop) const;
  // Stores the placement under `form_id` (an empty id does nothing).
  void store(const std::string& form_id, const Window_Placement& form, std::string data);
  // The item stored under `form_id`, null when none.
  const Ost_window_config* find(const std::string& form_id) const;

  std::vector<Ost_window_config> items;
};
