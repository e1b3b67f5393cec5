/*
 * Finds the folder of the running executable through the /proc/self/exe link, as UTF-16 with a
 * closing slash, or empty on failure.
 */
#include "foundation/program_folder.h"

#include <filesystem>
#include <system_error>

#include "foundation/codepage.h"

std::u16string program_folder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return {};
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return utf8_to_utf16(folder);
}
