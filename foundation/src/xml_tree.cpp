#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

#include "foundation/codepage.h"
#include "foundation/xml.h"
#include "xml_context.h"

Xml_Context& xml_context() {
  // Per thread: the update check parses its answers on a worker thread.
  static thread_local Xml_Context context;
  return context;
}

void xml_reset() { xml_context() = Xml_Context{}; }

void xml_set_encoding(int index) { xml_context().encoding = index; }

int xml_encoding() { return xml_context().encoding; }

const char* xml_encoding_name(int index) {
  switch (index) {
    case xml_encoding_none:
      return "none";
    case xml_encoding_iso_8859_2:
      return "iso-8859-2";
    case xml_encoding_utf8:
      return "utf-8";
    default:
      return "";
  }
}

void xml_convert_to_w1250(std::string& text) {
  switch (xml_context().encoding) {
    case xml_encoding_iso_8859_2:
      iso2_to_w1250(text.data());
      break;
    case xml_encoding_utf8:
      utf8_to_w1250(text.data());
      text.resize(std::strlen(text.c_str()));
      break;
    default:
      break;
  }
}

namespace {

// The "%d" reading: leading white space, a sign, digits. False when there are no digits.
bool parse_int(const char* text, int& value) {
  if (text == nullptr) return false;
  while (*text != 0 && std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long magnitude = 0;
  const char* digits = text;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = std::min<long long>(magnitude * 10 + (*text - '0'), LLONG_MAX / 20);
  }
  if (text == digits) return false;
  const long long v = negative ? -magnitude : magnitude;
  value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  return true;
}

}  // namespace

int xml_int_of(const char* text) {
  int value = 0;
  return parse_int(text, value) ? value : 0;
}

double xml_double_of(const char* text) {
  if (text == nullptr) return 0;
  while (*text != 0 && std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+') ++text;
  double value = 0;
  const auto result = std::from_chars(text, text + std::strlen(text), value);
  return result.ec == std::errc() ? value : 0;
}

// --- Xml_Tree

Xml_Tree::Xml_Tree(const char* const* known_names, int count) {
  for (int i = 0; known_names != nullptr && i < count; ++i) {
    names_.emplace_back(known_names[i] != nullptr ? known_names[i] : "");
    sorted_.push_back(i);
  }
  std::sort(sorted_.begin(), sorted_.end(),
            [this](int a, int b) { return std::strcmp(names_[a].c_str(), names_[b].c_str()) < 0; });
}

// Deletes the nodes here, while they can still reach the known names.
Xml_Tree::~Xml_Tree() { clear(); }

int Xml_Tree::known_name_index(const char* name) const {
  if (name == nullptr) return -1;
  const auto it = std::lower_bound(
      sorted_.begin(), sorted_.end(), name,
      [this](int a, const char* n) { return std::strcmp(names_[a].c_str(), n) < 0; });
  if (it == sorted_.end() || std::strcmp(names_[*it].c_str(), name) != 0) return -1;
  return *it;
}

const char* Xml_Tree::known_name(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= names_.size()) return nullptr;
  return names_[index].c_str();
}

// --- Xml_Tree_Node

const Xml_Tree* Xml_Tree_Node::xml_tree() const { return dynamic_cast<const Xml_Tree*>(tree()); }

const char* Xml_Tree_Node::name() const {
  if (name_) return name_->c_str();
  if (name_index_ >= 0) {
    const Xml_Tree* t = xml_tree();
    return t != nullptr ? t->known_name(name_index_) : nullptr;
  }
  return nullptr;
}

void Xml_Tree_Node::set_name(const char* name) {
  name_.reset();
  name_index_ = -1;
  if (name == nullptr) return;
  const Xml_Tree* t = xml_tree();
  const int index = t != nullptr ? t->known_name_index(name) : -1;
  if (index >= 0) {
    name_index_ = index;
  } else {
    name_ = name;
  }
}

void Xml_Tree_Node::set_text(const char* text) {
  if (text == nullptr) {
    text_.reset();
    return;
  }
  text_ = text;
  xml_convert_to_w1250(*text_);
}

void Xml_Tree_Node::add_attribute(const char* name, const char* value) {
  ATTRIB attribute;
  const Xml_Tree* t = xml_tree();
  attribute.name_index = t != nullptr ? t->known_name_index(name) : -1;
  if (attribute.name_index < 0) attribute.name = name != nullptr ? name : "";
  attribute.value = value != nullptr ? value : "";
  xml_convert_to_w1250(attribute.value);
  attributes_.push_back(std::move(attribute));
}

const char* Xml_Tree_Node::attribute_name(const ATTRIB& attribute) const {
  if (attribute.name) return attribute.name->c_str();
  const Xml_Tree* t = xml_tree();
  return t != nullptr ? t->known_name(attribute.name_index) : nullptr;
}

const char* Xml_Tree_Node::attribute(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const ATTRIB& a : attributes_) {
    const char* n = attribute_name(a);
    if (n != nullptr && std::strcmp(n, name) == 0) return a.value.c_str();
  }
  return nullptr;
}

int Xml_Tree_Node::int_attribute(const char* name, int default_value) const {
  int value = 0;
  return parse_int(attribute(name), value) ? value : default_value;
}

void Xml_Tree_Node::set_cdata(const char* text) {
  name_.reset();
  name_index_ = xml_name_cdata;
  set_text(text);
}

void Xml_Tree_Node::clear() {
  name_index_ = -1;
  name_.reset();
  text_.reset();
  attributes_.clear();
}
