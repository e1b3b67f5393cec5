#include "foundation/settings_folder.h"

#include <cstdlib>
#include <string>

#include "foundation/native_path.h"

namespace {

std::string absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

std::u16string settings_folder() {
  std::string base = absolute_env("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = absolute_env("HOME");
    if (home.empty()) return {};
    base = home + "/.config";
  }
  if (base.back() != '/') base += '/';
  return path_from_native(base) + k_settings_folder_name + u"/";
}
