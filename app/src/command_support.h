#pragma once
// Small helpers the model commands share: the settings they mirror into.
#include "foundation/ifc_config.h"

namespace commands {

// The program's settings, or a set of defaults while none are loaded (tests, early start-up):
// a command never has to check for them.
inline Ifc_Config& settings() {
  static Ifc_Config defaults{std::u16string()};
  Ifc_Config* config = program_config();
  return config ? *config : defaults;
}

// The range of the field-of-view track bar, in degrees.
inline constexpr int k_fov_min = 10;
inline constexpr int k_fov_max = 120;

}  // namespace commands
