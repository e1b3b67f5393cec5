#include "foundation/ost_config.h"

#include <utility>

#include "atomic_file.h"
#include "ost_config_io.h"

Ost_config::Ost_config(std::u16string path) : path_(std::move(path)) {}

Ost_config::~Ost_config() = default;

bool Ost_config::load(const std::u16string& path) {
  if (!path.empty()) path_ = path;
  if (path_.empty()) return false;
  Settings_Xml_Element root;
  if (!load_settings_document(path_, root)) return false;
  try {
    from_stream(read_settings_object(root));
  } catch (const std::exception&) {
    // Out of memory while applying a damaged file: keep what was read so far.
    return false;
  }
  return true;
}

bool Ost_config::save(const std::u16string& path) {
  if (!path.empty()) path_ = path;
  if (path_.empty()) return ok_;
  const std::string text = settings_document_text(*this);
  ok_ = write_file_atomically(settings_native_path(path_), text.data(), text.size());
  return ok_;
}

void Ost_config::save_at_exit() {
  if (saved_at_exit_) return;
  saved_at_exit_ = true;
  save();
}
