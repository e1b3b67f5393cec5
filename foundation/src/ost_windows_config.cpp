/*
 * Remembers the position, size and state of windows by form id, with a free text for each form.
 * store records a placement unchanged, and restore later fits it to the desktop of that moment, so
 * a window saved on a larger screen can still be reached.
 */
#include "foundation/ost_windows_config.h"

#include <array>
#include <string_view>

namespace {

constexpr int64_t k_keep_visible = 100;

constexpr std::array<std::string_view, 2> k_window_state_names = {"wsNormal", "wsMaximized"};

// Moves a start coordinate so that at least 100 pixels of the extent stay inside [low, high).
int32_t keep_on_desktop(int64_t start, int64_t extent, int64_t low, int64_t high) {
  // On a desktop from 0 to 1920, an 800 wide window at -900 moves to -700, and one at 1900 moves
  // to 1820; both then show 100 pixels. The 64-bit arithmetic keeps extreme stored values from
  // overflowing.
  if (start + extent - k_keep_visible < low) {
    start = low - extent + k_keep_visible;
  } else if (high < start + k_keep_visible) {
    start = high - k_keep_visible;
  }
  // Brings the result back into 32-bit range before the cast; INT32_MIN itself is never returned.
  return static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN + 1, INT32_MAX));
}

}  // namespace

Ost_window_config::Ost_window_config() { reset_properties(*this, properties()); }

const Property_Table<Ost_window_config>& Ost_window_config::properties() {
  using C = Ost_window_config;
  static const Property_Table<C> table = {
      ansi_property<C>("Id", &C::Id),
      int_property<C>("Left", &C::Left, k_unset),
      int_property<C>("Top", &C::Top, k_unset),
      int_property<C>("Width", &C::Width, k_unset),
      int_property<C>("Height", &C::Height, k_unset),
      enum_property<C>("WindowState", &C::WindowState, Window_State::wsNormal,
                       std::span<const std::string_view>(k_window_state_names)),
      ansi_property<C>("Data", &C::Data),
  };
  return table;
}

std::string Ost_window_config::restore_form(Window_Placement& form,
                                            const Desktop_Rect& desktop) const {
  // A size that is unset or not positive (a hand-edited file) leaves the form's own size.
  if (Width != k_unset && Width > 0) form.width = Width;
  if (Height != k_unset && Height > 0) form.height = Height;
  // The size must be applied first, because the visible part depends on the final width and
  // height. An unset coordinate leaves the form's own.
  if (Left != k_unset) form.left = keep_on_desktop(Left, form.width, desktop.left, desktop.right);
  if (Top != k_unset) form.top = keep_on_desktop(Top, form.height, desktop.top, desktop.bottom);
  form.state = WindowState;
  return Data;
}

void Ost_window_config::save_form(const Window_Placement& form, std::string data) {
  Left = form.left;
  Top = form.top;
  Width = form.width;
  Height = form.height;
  WindowState = form.state;
  Data = std::move(data);
}

const Ost_window_config* Ost_windows_config::find(const std::string& form_id) const {
  for (const auto& item : items) {
    // The pointer refers to an element of items, so it should not be kept across a change to that
    // list.
    if (item.Id == form_id) return &item;
  }
  return nullptr;
}

std::string Ost_windows_config::restore(const std::string& form_id, Window_Placement& form,
                                        const Desktop_Rect& desktop) const {
  const Ost_window_config* item = find(form_id);
  // An unknown form keeps its placement and yields an empty text, the same result as a stored
  // entry with empty data.
  return item != nullptr ? item->restore_form(form, desktop) : std::string();
}

void Ost_windows_config::store(const std::string& form_id, const Window_Placement& form,
                               std::string data) {
  // A form without an id could not be told from others, so it is not stored.
  if (form_id.empty()) return;
  for (auto& item : items) {
    if (item.Id == form_id) {
      // data is moved from here, so the function returns at once instead of going on to the code
      // below that uses it.
      item.save_form(form, std::move(data));
      return;
    }
  }
  Ost_window_config item;
  item.Id = form_id;
  item.save_form(form, std::move(data));
  items.push_back(std::move(item));
}
