/*
 * Turns an archive entry's name into a path below a target folder, or returns nullopt for names it
 * refuses.
 */
#include "foundation/zip_file.h"

std::optional<std::filesystem::path> zip_entry_target_path(const std::filesystem::path& folder,
                                                           std::string_view entry_name) {
  if (entry_name.empty() || entry_name.find('\0') != std::string_view::npos) return std::nullopt;
  if (entry_name.front() == '/' || entry_name.front() == '\\') return std::nullopt;
  if (entry_name.size() >= 2 && entry_name[1] == ':') return std::nullopt;  // "C:..."
  std::filesystem::path relative;
  size_t start = 0;
  // Both slashes separate parts, and empty or "." parts are skipped: "a//./b\c" gives
  // folder/a/b/c. Only a part that is exactly ".." is refused, so "a..b" passes.
  while (start <= entry_name.size()) {
    size_t end = entry_name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = entry_name.size();
    const std::string_view part = entry_name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= std::string(part);
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  return folder / relative;
}
