// project-save FILE OUT.QPF: opens FILE through the open-file pipeline, as the open command does,
// then saves it as a project and prints key=value figures: the load's and the save's seconds, the
// save's MB/s over the bytes packed, the memory held by the loaded model and how far the save
// raised the peak above it (the save copies in chunks: it should never hold a file whole).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_file_list.h"
#include "ifc/open_file.h"
#include "model_read.h"
#include "project_file.h"
#include "tool_start.h"
#include "ui/headless_services.h"

namespace {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 when not there.
double status_mb(const char* field) {
  std::ifstream in("/proc/self/status");
  const std::size_t n = std::strlen(field);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::stod(line.substr(n + 1)) / 1024.0;  // the kernel writes kB
  return 0;
}

// Lowers the process's peak to its present size, so the next peak is the save's own.
bool reset_peak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

double seconds_since(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char usage[] = "project-save FILE OUT.QPF";
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  if (argc != 3 || is_option(argv[1]) || is_option(argv[2])) return print_usage(usage);
  const std::string path = argv[1];
  const std::u16string target = utf8_to_utf16(argv[2]);
  std::error_code ec;
  const std::uint64_t file_bytes = std::filesystem::file_size(path, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), ec.message().c_str());
    return 1;
  }

  // Warnings in the program's English.
  load_tool_texts();
  Headless_Services services;
  services.set_echo(stderr);
  Scoped_Ui_Services installed(services);
  geometry_init();

  auto start = std::chrono::steady_clock::now();
  Opened_Model model = open_model_file(utf8_to_utf16(path), nullptr);
  const double load_s = seconds_since(start);
  if (!model.tree) {
    std::fprintf(stderr, "the model could not be loaded\n");
    return 1;
  }
  Ifc_File_List files;
  files.append(utf8_to_utf16(path));

  const double loaded_mb = status_mb("VmRSS");
  const bool peak_reset = reset_peak();
  start = std::chrono::steady_clock::now();
  try {
    write_project(target, {&files, false, {}, {}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the save failed: %s\n", e.what());
    return 1;
  }
  const double save_s = seconds_since(start);
  const double save_peak_mb = status_mb("VmHWM");
  const std::uint64_t project_bytes = std::filesystem::file_size(std::filesystem::path(argv[2]), ec);

  std::printf("file=%s\nfile_bytes=%llu\nproject_bytes=%llu\n", path.c_str(),
              static_cast<unsigned long long>(file_bytes),
              static_cast<unsigned long long>(ec ? 0 : project_bytes));
  std::printf("load_s=%.3f\nsave_s=%.3f\nsave_mb_s=%.1f\n", load_s, save_s,
              save_s > 0 ? static_cast<double>(file_bytes) / 1e6 / save_s : 0.0);
  std::printf("loaded_rss_mb=%.1f\n", loaded_mb);
  if (peak_reset) {
    std::printf("save_peak_mb=%.1f\nsave_growth_mb=%.1f\n", save_peak_mb, save_peak_mb - loaded_mb);
  }
  std::printf("copy_chunk_mb=%.2f\npeak_rss_mb=%.1f\n",
              static_cast<double>(project_copy_chunk) / (1024.0 * 1024.0), peak_rss_mb());
  return 0;
}
