// What plug-ins do with files: the opened path, opening another file, saving the project, and
// their own entries in the project file (read whenever a project is open, written only while it
// is saved).
#include <climits>
#include <exception>
#include <new>

#include "foundation/codepage.h"
#include "foundation/zip_file.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"

namespace plugin {

namespace {

// The extension ".QPF" in any letter case.
bool is_project_file(const std::u16string& path) {
  static constexpr char16_t extension[] = u".QPF";
  constexpr size_t n = 4;
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = path[path.size() - n + i];
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c != extension[i]) return false;
  }
  return true;
}

}  // namespace

const char16_t* Plugin::get_loaded_ifc_path() {
  DisableEvents guard(*this);
  Shell* shell = container->shell();
  return shell ? shell->plugin_opened_path().c_str() : u"";
}

bool Plugin::load_ifc(const char16_t* path) {
  DisableEvents guard(*this);
  Shell* shell = container->shell();
  // Inside a draw pass or an event the model would be freed under the code that raised it.
  if (path == nullptr || shell == nullptr || container->in_event()) return false;
  return shell->plugin_open_file(path);
}

bool Plugin::file_was_added() { return container->file_added; }

bool Plugin::save_file() {
  if (!need_save_qpf) return false;
  Shell* shell = container->shell();
  // Saves never nest: a plug-in writing its entries cannot start another save.
  if (shell == nullptr || container->project_writer != nullptr) return false;
  return shell->plugin_save_project();
}

bool Plugin::begin_read_qpf(const char16_t* entry) {
  if (entry == nullptr) return false;
  Shell* shell = container->shell();
  if (shell == nullptr) return false;
  const std::u16string& opened = shell->plugin_opened_path();
  // Not a project: a reader opened before stays open.
  if (!is_project_file(opened)) return false;
  project_reader.reset();
  auto reader = std::make_unique<Zip_File>(opened);
  if (!reader->locate(utf16_to_utf8(entry).c_str())) return false;
  project_reader = std::move(reader);
  return true;
}

int32_t Plugin::read_qpf(void* buffer, int32_t length) {
  if (project_reader == nullptr || buffer == nullptr || length <= 0) return 0;
  return int32_t(project_reader->read(buffer, length));
}

int32_t Plugin::get_qpf_size() {
  if (project_reader == nullptr) return 0;
  const uint64_t size = project_reader->current_size();
  return size > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(size);
}

bool Plugin::begin_write_qpf(const char16_t* entry) {
  Project_Entries* writer = container->project_writer;
  if (entry == nullptr || writer == nullptr) return false;
  try {
    return writer->begin_entry(utf16_to_utf8(entry));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

bool Plugin::write_qpf(const void* buffer, int32_t length) {
  Project_Entries* writer = container->project_writer;
  if (buffer == nullptr || length <= 0 || writer == nullptr) return false;
  try {
    writer->write(buffer, uint64_t(length));
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace plugin
