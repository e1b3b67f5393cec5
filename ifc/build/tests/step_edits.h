#pragma once
// Small edits of a STEP file's text, as a user's authoring tool makes them between two revisions:
// an element renamed, a point moved, an element deleted, an element added. Each
// edit finds its record by "#id=" at the start of a line and answers false when the text does
// not hold what it needs, so a caller can tell an edit that cannot be made from one that was.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/zip_file.h"

namespace step_edits {

struct Span {
  size_t begin = 0;
  size_t end = 0;  // one past the last character
};

// The file's STEP text; an ".ifczip" gives its first ".ifc" entry. Empty when it cannot be read.
inline std::string read_step_text(const std::filesystem::path& file) {
  std::string text;
  if (file.extension() == ".ifczip") {
    Zip_File zip(utf8_to_utf16(file.string()));
    for (bool more = zip.first(); more; more = zip.next()) {
      std::string name = zip.current_name();
      std::transform(name.begin(), name.end(), name.begin(),
                     [](char c) { return char(std::tolower(c)); });
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ifc") == 0 &&
          zip.read_entry(text, uint64_t(1) << 31))
        return text;
    }
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// The record "#id= ... ;" (its terminating ';' included), found at the start of a line.
inline bool find_record(const std::string& text, uint32_t id, Span& out) {
  const std::string head = "#" + std::to_string(id);
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    if (at != 0 && text[at - 1] != '\n' && text[at - 1] != '\r') continue;
    size_t i = at + head.size();
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || text[i] != '=') continue;
    bool quoted = false;
    for (; i < text.size(); ++i) {
      if (text[i] == '\'')
        quoted = !quoted;  // '' inside a string toggles twice
      else if (text[i] == ';' && !quoted) {
        out = {at, i + 1};
        return true;
      }
    }
    return false;
  }
  return false;
}

// The record's entity name ("IFCWALL").
inline std::string record_type(const std::string& text, Span record) {
  size_t i = text.find('=', record.begin) + 1;
  while (i < record.end && text[i] == ' ') ++i;
  const size_t start = i;
  while (i < record.end && text[i] != '(' && text[i] != ' ') ++i;
  return text.substr(start, i - start);
}

// The spans of the record's top-level attributes, in order.
inline std::vector<Span> attributes(const std::string& text, Span record) {
  std::vector<Span> out;
  size_t i = text.find('(', record.begin);
  if (i == std::string::npos || i >= record.end) return out;
  size_t start = ++i;
  int depth = 0;
  bool quoted = false;
  for (; i < record.end; ++i) {
    const char c = text[i];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(')
      ++depth;
    else if (c == ')' && depth > 0)
      --depth;
    else if ((c == ',' && depth == 0) || (c == ')' && depth == 0)) {
      out.push_back({start, i});
      start = i + 1;
      if (c == ')') break;
    }
  }
  return out;
}

inline bool replace_attribute(std::string& text, uint32_t id, size_t index,
                              const std::string& value) {
  Span record;
  if (!find_record(text, id, record)) return false;
  const std::vector<Span> attrs = attributes(text, record);
  if (index >= attrs.size()) return false;
  text.replace(attrs[index].begin, attrs[index].end - attrs[index].begin, value);
  return true;
}

// Attribute 2 of a rooted entity (its Name) := 'X'.
inline bool rename_element(std::string& text, uint32_t id, const std::string& name = "X") {
  return replace_attribute(text, id, 2, "'" + name + "'");
}

// Moves a Cartesian point by dx along x.
inline bool move_point(std::string& text, uint32_t id, double dx) {
  Span record;
  if (!find_record(text, id, record) || record_type(text, record) != "IFCCARTESIANPOINT")
    return false;
  const size_t open = text.find("((", record.begin);
  if (open == std::string::npos || open >= record.end) return false;
  const size_t start = open + 2;
  const size_t stop = text.find_first_of(",)", start);
  const double x = std::strtod(text.substr(start, stop - start).c_str(), nullptr);
  char number[64];
  std::snprintf(number, sizeof number, "%.10g", x + dx);
  std::string value = number;
  if (value.find_first_of(".eE") == std::string::npos) value += ".";
  text.replace(start, stop - start, value);
  return true;
}

// The spatial containment record whose element list names the id; 0 when none does.
inline uint32_t containing_relation(const std::string& text, uint32_t id) {
  const std::string key = "IFCRELCONTAINEDINSPATIALSTRUCTURE";
  const std::string ref = "#" + std::to_string(id);
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const size_t line = text.rfind('#', at);
    if (line == std::string::npos) continue;
    const uint32_t rel = uint32_t(std::strtoul(text.c_str() + line + 1, nullptr, 10));
    Span record;
    if (!find_record(text, rel, record)) continue;
    const std::vector<Span> attrs = attributes(text, record);
    if (attrs.size() < 6) continue;
    const std::string list = text.substr(attrs[4].begin, attrs[4].end - attrs[4].begin);
    for (size_t p = list.find(ref); p != std::string::npos; p = list.find(ref, p + 1)) {
      const char after = p + ref.size() < list.size() ? list[p + ref.size()] : ')';
      if (after == ',' || after == ')' || after == ' ') return rel;
    }
  }
  return 0;
}

// Rewrites the element list (attribute 4) of a containment record.
inline bool edit_contained_list(std::string& text, uint32_t rel, uint32_t id, bool add,
                                uint32_t added_id = 0) {
  Span record;
  if (!find_record(text, rel, record)) return false;
  const std::vector<Span> attrs = attributes(text, record);
  if (attrs.size() < 6) return false;
  std::string list = text.substr(attrs[4].begin, attrs[4].end - attrs[4].begin);
  std::vector<std::string> items;
  std::string item;
  for (char c : list) {
    if (c == '(' || c == ' ') continue;
    if (c == ',' || c == ')') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  const std::string ref = "#" + std::to_string(id);
  if (add) {
    items.push_back("#" + std::to_string(added_id));
  } else {
    const auto found = std::find(items.begin(), items.end(), ref);
    if (found == items.end()) return false;
    items.erase(found);
  }
  std::string rebuilt = "(";
  for (size_t i = 0; i < items.size(); ++i) rebuilt += (i ? "," : "") + items[i];
  rebuilt += ")";
  text.replace(attrs[4].begin, attrs[4].end - attrs[4].begin, rebuilt);
  return true;
}

// Every reference to the id goes: from a list with its comma; a record that names it in an
// attribute of its own (a relationship of the element alone) goes whole, as an authoring tool
// deletes the relationships of a deleted element.
inline void remove_references(std::string& text, uint32_t id) {
  const std::string ref = "#" + std::to_string(id);
  size_t record_start = 0;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\'') quoted = false;
      continue;
    }
    if (c == '\'') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ';') {
      depth = 0;
      record_start = i + 1;
    } else if (c == '#' && depth > 0 && text.compare(i, ref.size(), ref) == 0 &&
               (i + ref.size() >= text.size() || !std::isdigit(uint8_t(text[i + ref.size()])))) {
      if (depth == 1) {
        size_t end = text.find(';', i);
        end = end == std::string::npos ? text.size() : end + 1;
        text.erase(record_start, end - record_start);
        i = record_start;
        depth = 0;
        --i;
        continue;
      }
      size_t end = i + ref.size();
      if (end < text.size() && text[end] == ',') {
        text.erase(i, end + 1 - i);
      } else if (i > record_start && text[i - 1] == ',') {
        text.erase(i - 1, end - (i - 1));
        --i;
      } else {
        text.erase(i, end - i);
      }
      --i;
    }
  }
}

// The element is deleted: its record goes, and nothing names it any longer. (An element only taken
// out of its storey stays in the model, listed outside the spatial structure.)
inline bool remove_element(std::string& text, uint32_t id) {
  const uint32_t rel = containing_relation(text, id);
  Span record;
  if (rel == 0 || !find_record(text, id, record)) return false;
  size_t end = record.end;
  while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
  text.erase(record.begin, end - record.begin);
  remove_references(text, id);
  return true;
}

inline uint32_t largest_id(const std::string& text) {
  uint32_t largest = 0;
  for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
    largest = std::max(largest, uint32_t(std::strtoul(text.c_str() + at + 1, nullptr, 10)));
  return largest;
}

// A copy of the element with a GlobalId of its own and the name "Added", contained in the same
// storey and sharing the original's placement and shape.
inline bool add_element_copy(std::string& text, uint32_t id) {
  const uint32_t rel = containing_relation(text, id);
  Span record;
  if (rel == 0 || !find_record(text, id, record)) return false;
  const uint32_t added = largest_id(text) + 1;
  std::string copy = text.substr(record.begin, record.end - record.begin);
  copy.replace(0, copy.find('='), "#" + std::to_string(added));
  const std::vector<Span> attrs = attributes(copy, {0, copy.size()});
  if (attrs.size() < 3) return false;
  copy.replace(attrs[2].begin, attrs[2].end - attrs[2].begin, "'Added'");
  copy.replace(attrs[0].begin, attrs[0].end - attrs[0].begin, "'3Added0Element0Copy0$$'");
  const size_t end_data = text.find("ENDSEC;", record.end);
  if (end_data == std::string::npos) return false;
  text.insert(end_data, copy + "\n");
  return edit_contained_list(text, rel, id, true, added);
}

// The four edits of a revision, each applied to a fresh copy of the base text.
enum class Edit { name, point, deleted, added };

inline const char* edit_name(Edit e) {
  switch (e) {
    case Edit::name:
      return "name";
    case Edit::point:
      return "point";
    case Edit::deleted:
      return "deleted";
    case Edit::added:
      return "added";
  }
  return "";
}

// The base text with one edit of the element (and, for Edit::point, of the point); false when
// the edit cannot be made in this text.
inline bool apply_edit(std::string& text, Edit edit, uint32_t element, uint32_t point) {
  switch (edit) {
    case Edit::name:
      return rename_element(text, element);
    case Edit::point:
      return move_point(text, point, 1.0);
    case Edit::deleted:
      return remove_element(text, element);
    case Edit::added:
      return add_element_copy(text, element);
  }
  return false;
}

// The first element that a containment record lists and that has a shape of its own, with the
// location point of its placement (0 when its placement is not a local placement by an axis
// placement); false when the file contains no such element.
inline bool pick_element(const std::string& text, uint32_t& element, uint32_t& point) {
  const std::string key = "IFCRELCONTAINEDINSPATIALSTRUCTURE";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const size_t line = text.rfind('#', at);
    Span rel;
    if (line == std::string::npos ||
        !find_record(text, uint32_t(std::strtoul(text.c_str() + line + 1, nullptr, 10)), rel))
      continue;
    const std::vector<Span> rel_attrs = attributes(text, rel);
    if (rel_attrs.size() < 6) continue;
    const std::string list = text.substr(rel_attrs[4].begin, rel_attrs[4].end - rel_attrs[4].begin);
    for (size_t p = list.find('#'); p != std::string::npos; p = list.find('#', p + 1)) {
      const uint32_t id = uint32_t(std::strtoul(list.c_str() + p + 1, nullptr, 10));
      Span record;
      if (!find_record(text, id, record)) continue;
      const std::vector<Span> attrs = attributes(text, record);
      if (attrs.size() < 7 || text[attrs[6].begin] != '#') continue;
      element = id;
      point = 0;
      // ObjectPlacement -> RelativePlacement -> Location.
      auto reference = [&](uint32_t of, size_t index, const char* type) -> uint32_t {
        Span r;
        if (!find_record(text, of, r) || (type && record_type(text, r) != type)) return 0;
        const std::vector<Span> a = attributes(text, r);
        if (index >= a.size() || text[a[index].begin] != '#') return 0;
        return uint32_t(std::strtoul(text.c_str() + a[index].begin + 1, nullptr, 10));
      };
      const uint32_t placement = reference(id, 5, nullptr);
      const uint32_t axes = placement ? reference(placement, 1, "IFCLOCALPLACEMENT") : 0;
      point = axes ? reference(axes, 0, "IFCAXIS2PLACEMENT3D") : 0;
      return true;
    }
  }
  return false;
}

}  // namespace step_edits
