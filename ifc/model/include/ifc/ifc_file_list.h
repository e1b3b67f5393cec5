#pragma once
// The ordered lists of a model's loaded files (the opened models and the added revisions), the
// change colours the revision views paint, and the memory of expanded property groups.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Smp_Node;
class Ifc_Tree_Node;

struct Ifc_File {
  Ifc_File(int32_t index, std::u16string path);

  int32_t index = 0;
  double load_time = 0;  // local date and time as days since 1899-12-30 (the project files' form)
  std::u16string path;   // for an archive entry: archive path, "|", entry name
  std::u16string display_name;
  std::u16string notes;
  double net_value = 0;
  double gross_value = 0;
  uint8_t shown = 1;
  Smp_Node* root_node = nullptr;
};

// The file-name part of a path: after the last '/' (or '\\' of lists written on Windows), and
// after a '|' of an archive entry.
std::u16string ifc_file_display_name(std::u16string_view path);

class Ifc_File_List {
 public:
  Ifc_File* append(std::u16string path);
  // append when no record has the same path (compared exactly: distinct files on Linux may
  // differ only in case); null when one has.
  Ifc_File* add_unique(std::u16string path);
  int find(std::u16string_view path) const;
  // Going down from record n - 1, the root node of the first shown record; null when none.
  Smp_Node* last_shown_root(int n) const;
  // A repeated display name becomes lower case with " 1", " 2", ... before its extension.
  void make_display_names_unique();
  // Every shown record reads its entry from the project archive: path := archive + "|" + name.
  void set_archive_paths(std::u16string_view archive_path);
  // Deletes the records whose shown flag is clear; the others keep their order.
  void remove_hidden();
  // Deletes the record (a file that could not be added); nothing when it is not in the list.
  void remove(const Ifc_File* file);

  size_t count() const { return files_.size(); }
  Ifc_File* at(size_t i) const { return files_[i].get(); }

 private:
  std::vector<std::unique_ptr<Ifc_File>> files_;
};

// Colours of a set of change flags as 0x00BBGGRR; 0x1FFFFFFF means no colour.
constexpr uint32_t k_no_change_colour = 0x1FFFFFFF;
uint32_t change_color_light(uint16_t flags);
uint32_t change_color_dark(uint16_t flags);

// Which generated property groups are expanded, keyed by the group's pooled name.
using Expanded_Groups = std::map<const char16_t*, bool>;
void remember_expanded_groups(Expanded_Groups& map, const Ifc_Tree_Node* node, bool expanded);
void restore_expanded_group(const Expanded_Groups& map, Ifc_Tree_Node* node);
