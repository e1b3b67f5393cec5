#pragma once
// The settings store's use of the XML module.

#include <filesystem>
#include <string>

#include "settings_xml.h"

class Xml_Tree;
class Xml_Tree_Node;

// The known element and attribute names of settings files, for Xml_Tree.
const char* const* settings_known_names();
int settings_known_name_count();

// A parsed element as a detached tree (replaces `out`).
void settings_element_of(const Xml_Tree_Node& node, Settings_Xml_Element& out);

// Writes an Object element through the XML writer (which must have been started).
void write_settings_xml(const Stream_Object& object, int indent);

// A UTF-16 settings path as a file-system path.
std::filesystem::path settings_native_path(const std::u16string& path);
