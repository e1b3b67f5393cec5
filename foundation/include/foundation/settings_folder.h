#pragma once
// Where the settings files live: $XDG_CONFIG_HOME/Corvane View/ (XDG_CONFIG_HOME defaults to
// ~/.config; a relative value is ignored, as the XDG rules say).

#include <string>

inline constexpr char16_t k_settings_folder_name[] = u"Corvane View";
inline constexpr char16_t k_main_settings_file[] = u"main.cfg";
inline constexpr char16_t k_grid_settings_file[] = u"grids.cfg";

// The settings folder, ending with '/'. Empty when neither XDG_CONFIG_HOME nor HOME gives an
// absolute folder (then no settings file is read or written).
std::u16string settings_folder();
