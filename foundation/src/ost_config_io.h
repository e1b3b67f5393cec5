#pragma once
// The settings store's use of the XML module: the whole file text of a settings object, and a
// parsed settings file as a detached element tree.

#include <filesystem>
#include <string>

#include "foundation/ost_config.h"
#include "settings_xml.h"

// The XML declaration (encoding "none") followed by the object's Object element.
std::string settings_document_text(const Ost_config& config);

// Parses the file when it exists; false when it is missing or not well-formed XML.
bool load_settings_document(const std::u16string& path, Settings_Xml_Element& root);

// A UTF-16 settings path as a file-system path.
std::filesystem::path settings_native_path(const std::u16string& path);
