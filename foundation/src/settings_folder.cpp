/*
 * Builds the settings folder path below the user's configuration folder, empty when that is
 * unknown.
 */
#include "foundation/settings_folder.h"

#include "foundation/shell_paths.h"

std::u16string settings_folder() {
  const std::u16string base = special_folder(special_folder_local);
  if (base.empty()) return {};
  return path_join_dir(base, k_settings_folder_name);
}
