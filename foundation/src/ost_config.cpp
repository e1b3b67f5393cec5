/*
 * Loads and saves a settings object as an XML file. Loading parses the file into a tree and hands
 * the document element to from_stream; saving collects the values through to_stream, writes them
 * as XML into a buffer and replaces the file in one step. A path passed to either is kept for
 * later calls.
 */
#include "foundation/ost_config.h"

#include <exception>
#include <utility>

#include "foundation/atomic_file.h"
#include "foundation/find_file.h"
#include "foundation/ost_buff.h"
#include "foundation/xml.h"
#include "ost_config_io.h"

Ost_config::Ost_config(std::u16string path) : path_(std::move(path)) {}

Ost_config::~Ost_config() = default;

bool Ost_config::load(const std::u16string& path) {
  if (!path.empty()) path_ = path;
  if (path_.empty() || !file_exists(path_.c_str(), 0)) return false;
  try {
    Xml_Tree tree(settings_known_names(), settings_known_name_count());
    if (!xml_load_file(tree, path_.c_str())) return false;
    const Xml_Tree_Node* document = tree.document_element();
    if (document == nullptr) return false;
    read_node(*document);
  } catch (const std::exception&) {
    // Out of memory on a damaged file: the values read so far stay, the rest keep defaults.
    return false;
  }
  return true;
}

bool Ost_config::save(const std::u16string& path) {
  if (!path.empty()) path_ = path;
  // With no path nothing is written, and the result of the previous save is returned.
  if (path_.empty()) return ok_;
  try {
    OstBuff buffer;
    write_to_buffer(buffer);
    ok_ = write_file_atomically(settings_native_path(path_), buffer.data(),
                                static_cast<size_t>(buffer.length()));
  } catch (const std::exception&) {
    ok_ = false;
  }
  return ok_;
}

void Ost_config::write_to_buffer(OstBuff& buffer) const {
  // The XML writer is shared state: write_xml takes no buffer and writes to the one given to
  // xml_write_begin, so these calls must keep this order.
  xml_set_encoding(xml_encoding_none);
  xml_write_begin(buffer);
  write_xml(0);
  xml_write_end();
}

void Ost_config::write_xml(int indent) const {
  Stream_Object object;
  to_stream(object);
  write_settings_xml(object, indent);
}

void Ost_config::read_node(const Xml_Tree_Node& node) {
  Settings_Xml_Element element;
  settings_element_of(node, element);
  from_stream(read_settings_object(element));
}

void Ost_config::save_at_exit() {
  if (saved_at_exit_) return;
  // Set before saving, so a failed save is not tried again by a second call.
  saved_at_exit_ = true;
  save();
}
