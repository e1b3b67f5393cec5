#pragma once
// Reading a model headless for the command-line tools: the reader under a headless progress
// window, with its time, size and record count.

#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/codepage.h"
#include "foundation/zip_file.h"
#include "ifc/ifc_progress.h"
#include "ifc/step_reader.h"
#include "ifc/step_store.h"
#include "ui/headless_services.h"

struct Model_Read {
  bool ok = false;
  int schema = 0;
  std::uint64_t file_bytes = 0;  // size of the file on disk
  std::uint64_t bytes = 0;       // bytes of STEP text (inflated for zipped input)
  std::uint64_t records = 0;     // instance records in the store
  double read_s = 0;
  std::string warning;  // the last warning shown, UTF-8
};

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

// Reads `path` (UTF-8) into the entity store. With `keep_store` the caller continues with the
// filled store and the header and releases both (release_step_entities); else they are released
// here.
inline Model_Read read_model(const std::string& path, Headless_Services& services,
                             bool keep_store = false, Ifc_File_Header* kept_header = nullptr) {
  Model_Read r;
  std::error_code ec;
  r.file_bytes = std::filesystem::file_size(path, ec);
  if (ec) r.file_bytes = 0;
  r.bytes = step_text_bytes(path, r.file_bytes);
  Scoped_Ui_Services installed(services);
  step_store_reset(step_store_grow_open);
  Ifc_File_Header own_header;
  Ifc_File_Header& header = kept_header ? *kept_header : own_header;
  const auto start = std::chrono::steady_clock::now();
  {
    Ifc_Progress_Bar progress;
    r.ok = ifc_read_file(utf8_to_utf16(path), &header);
  }
  r.read_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.schema = ifc_schema();
  for (std::uint32_t id = 1; id < step_store_count(); ++id)
    r.records += step_store_get(id) != nullptr;
  if (!services.warnings().empty())
    r.warning = utf16_to_utf8(services.warnings().back().request.text);
  if (!keep_store) release_step_entities();
  return r;
}

inline double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

inline const char* schema_name(int schema) {
  return schema == 2 ? "IFC4" : schema == 1 ? "IFC2X3" : "unknown";
}
