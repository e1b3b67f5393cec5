#pragma once
// What the command-line tools report of a model read headless: its size, record count, schema
// and the peak memory.

#include <malloc.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/codepage.h"
#include "foundation/zip_file.h"
#include "ifc/step_store.h"

// Bytes of STEP text behind `path`: the file's size, or the inflated size of the zip entry that the
// reader takes (the first entry of an .ifczip file, the named one of "archive|entry").
inline std::uint64_t step_text_bytes(const std::string& path, std::uint64_t file_bytes) {
  const std::size_t bar = path.find('|');
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (bar == std::string::npos && ext != ".ifczip") return file_bytes;
  if (bar != std::string::npos && std::filesystem::exists(path)) return file_bytes;
  Zip_File zip(utf8_to_utf16(path.substr(0, bar)));
  const bool found = bar == std::string::npos ? zip.first() : zip.locate(path.c_str() + bar + 1);
  return found ? zip.current_size() : 0;
}

// Records in the entity store.
inline std::uint64_t step_store_records() {
  std::uint64_t records = 0;
  for (std::uint32_t id = 1; id < step_store_count(); ++id)
    records += step_store_get(id) != nullptr;
  return records;
}

inline double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The process's resident memory now (VmRSS), 0 when it cannot be read.
inline double resident_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    unsigned long long kib = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %llu kB", &kib) == 1) return static_cast<double>(kib) / 1024.0;
  }
  return 0;
}

// The allocator's blocks in use and those it keeps free, over all of its heaps.
struct Heap_Figures {
  double in_use_mb = 0;
  double free_mb = 0;
};

inline Heap_Figures heap_figures() {
  const struct mallinfo2 info = mallinfo2();
  constexpr double mb = 1024.0 * 1024.0;
  return {static_cast<double>(info.uordblks + info.hblkhd) / mb, static_cast<double>(info.fordblks) / mb};
}

inline const char* schema_name(int schema) {
  return schema == 3 ? "IFC4X3" : schema == 2 ? "IFC4" : schema == 1 ? "IFC2X3" : "unknown";
}
