#pragma once
// Small helpers the model commands share: the settings they mirror into.
#include <cstdint>
#include <iterator>

#include "foundation/ifc_config.h"

namespace commands {

// The program's settings, or a set of defaults while none are loaded (tests, early start-up):
// a command never has to check for them.
inline Ifc_Config& settings() {
  static Ifc_Config defaults{std::u16string()};
  Ifc_Config* config = program_config();
  return config ? *config : defaults;
}

// The six standard view directions: the camera's Y and Z angles in degrees. The default
// direction comes first, then front, left, top, back and right.
struct Standard_View {
  int y, z;
};
inline constexpr Standard_View k_standard_views[] = {{30, -45}, {0, 0},   {0, 90},
                                                     {90, 90},  {0, 180}, {0, 270}};

// A weight material: its density setting and the weight's caption key. Its button's and its
// density edit's tag is its index here.
struct Material {
  double Ifc_Config::*density;
  const char* caption_key;
};
inline constexpr Material k_materials[] = {
    {&Ifc_Config::stal_density, "takeof.steel"},
    {&Ifc_Config::beton_density, "takeof.concrete"},
    {&Ifc_Config::zelbet_density, "takeof.rf_concrete"},
    {&Ifc_Config::aluminium_density, "takeof.aluminium"},
};
// The material of a button's or an edit's tag (null for none).
inline const Material* material_of(std::intptr_t tag) {
  return tag >= 0 && tag < std::intptr_t(std::size(k_materials)) ? &k_materials[tag] : nullptr;
}

// The range of the field-of-view track bar, in degrees.
inline constexpr int k_fov_min = 10;
inline constexpr int k_fov_max = 120;

// The field of view a perspective view may use: the track bar's range, never 0 (0 is the
// orthographic camera, which the perspective button would then show wrongly).
inline int perspective_fov(const Ifc_Config& config) {
  const int fov = config.perspective_fov;
  return fov < k_fov_min ? 65 : fov > k_fov_max ? k_fov_max : fov;
}
inline int perspective_fov() { return perspective_fov(settings()); }

}  // namespace commands
