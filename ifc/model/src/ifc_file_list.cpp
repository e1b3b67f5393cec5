#include "ifc/ifc_file_list.h"

#include <ctime>
#include <set>

#include "foundation/text_util.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_tree_node.h"

namespace {

// Local date and time as days since 1899-12-30, the form project files keep.
double local_date_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double seconds_east = double(local.tm_gmtoff);
  constexpr double days_1899_to_1970 = 25569.0;
  return days_1899_to_1970 + (double(now) + seconds_east) / 86400.0;
}

std::u16string lower(std::u16string s) {
  for (char16_t& c : s) c = utf16_to_lower(c);
  return s;
}

// The name without its extension and the extension with its dot ("" when none).
void split_extension(std::u16string_view name, std::u16string& stem, std::u16string& ext) {
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) {
    stem.assign(name);
    ext.clear();
    return;
  }
  stem.assign(name.substr(0, dot));
  ext.assign(name.substr(dot));
}

std::u16string decimal_text(int v) {
  std::u16string s;
  for (char c : std::to_string(v)) s += char16_t(c);
  return s;
}

}  // namespace

std::u16string ifc_file_display_name(std::u16string_view path) {
  const size_t sep = path.find_last_of(u"/\\");
  std::u16string_view name = sep == std::u16string_view::npos ? path : path.substr(sep + 1);
  const size_t bar = name.rfind(u'|');
  if (bar != std::u16string_view::npos) name = name.substr(bar + 1);
  return std::u16string(name);
}

Ifc_File::Ifc_File(int32_t index_in, std::u16string path_in)
    : index(index_in),
      load_time(local_date_time_now()),
      path(std::move(path_in)),
      display_name(ifc_file_display_name(path)) {}

Ifc_File* Ifc_File_List::append(std::u16string path) {
  files_.push_back(std::make_unique<Ifc_File>(int32_t(files_.size()), std::move(path)));
  return files_.back().get();
}

Ifc_File* Ifc_File_List::add_unique(std::u16string path) {
  if (find(path) != -1) return nullptr;
  return append(std::move(path));
}

int Ifc_File_List::find(std::u16string_view path) const {
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i]->path == path) return int(i);
  return -1;
}

Smp_Node* Ifc_File_List::last_shown_root(int n) const {
  if (n > int(files_.size())) n = int(files_.size());
  for (int i = n - 1; i >= 0; --i)
    if (files_[size_t(i)]->shown) return files_[size_t(i)]->root_node;
  return nullptr;
}

void Ifc_File_List::make_display_names_unique() {
  std::set<std::u16string> used;
  for (auto& file : files_) {
    std::u16string stem, ext, unused;
    split_extension(file->display_name, stem, unused);
    split_extension(ifc_file_display_name(file->path), unused, ext);
    const std::u16string base = lower(stem);
    std::u16string key = base;
    for (int n = 1; used.count(key); ++n) {
      key = base + u" " + decimal_text(n);
      file->display_name = key + ext;
    }
    used.insert(key);
  }
}

void Ifc_File_List::set_archive_paths(std::u16string_view archive_path) {
  for (auto& file : files_) {
    if (!file->shown) continue;
    std::u16string name =
        file->display_name.empty() ? ifc_file_display_name(file->path) : file->display_name;
    file->path = std::u16string(archive_path) + u"|" + name;
  }
}

void Ifc_File_List::remove(const Ifc_File* file) {
  for (size_t i = 0; i < files_.size(); ++i) {
    if (files_[i].get() != file) continue;
    files_.erase(files_.begin() + std::ptrdiff_t(i));
    return;
  }
}

void Ifc_File_List::remove_hidden() {
  for (size_t i = files_.size(); i-- > 0;)
    if (!files_[i]->shown) files_.erase(files_.begin() + std::ptrdiff_t(i));
}

namespace {

struct Change_Colour {
  uint16_t flags;
  uint32_t light;
  uint32_t dark;
};

// The first row whose flags meet the set decides.
constexpr Change_Colour k_change_colours[] = {
    {0x002, 0xC1C1FF, 0x9797FE},  // deleted
    {0x004, 0xFFCAB5, 0xFEA689},  // added
    {0x018, 0xFFAEDB, 0xDA6EAB},  // geometry
    {0x180, 0xA6DAFF, 0x6BC1FE},  // property sets
    {0x060, 0xFCFFB5, 0xF7FE72},  // identity or material
};

const Change_Colour* change_colour_of(uint16_t flags) {
  for (const Change_Colour& row : k_change_colours)
    if (flags & row.flags) return &row;
  return nullptr;
}

}  // namespace

uint32_t change_color_light(uint16_t flags) {
  const Change_Colour* row = change_colour_of(flags);
  return row ? row->light : k_no_change_colour;
}

uint32_t change_color_dark(uint16_t flags) {
  const Change_Colour* row = change_colour_of(flags);
  return row ? row->dark : k_no_change_colour;
}

void remember_expanded_groups(Expanded_Groups& map, const Ifc_Tree_Node* node, bool expanded) {
  if (!node || !node->object() || !node->object()->is_property_set_definition()) return;
  map[node->object()->get_name()] = expanded;
}

void restore_expanded_group(const Expanded_Groups& map, Ifc_Tree_Node* node) {
  if (!node || !node->object() || !node->object()->is_property_set_definition()) return;
  auto it = map.find(node->object()->get_name());
  if (it != map.end()) node->set_expanded(it->second);
}
