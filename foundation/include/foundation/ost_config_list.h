#pragma once
// Most-recently-used list of texts (recent files and the like) with an optional maximum.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Ost_config_list {
 public:
  // `maximum` 0 means unlimited.
  explicit Ost_config_list(int32_t maximum = 0, bool sorted = false);

  // Most-recently-used insertion: the text is trimmed (an empty result is ignored), an equal
  // entry is removed, the text goes to the top (or to its sorted place), and the last entry is
  // dropped when the maximum is exceeded. Comparison is exact: file names on Linux are
  // case-sensitive, so "A.ifc" and "a.ifc" are two entries.
  void add(std::u16string_view text);
  // Deletes the entry equal to the text (exact comparison); false when there was none.
  bool remove(std::u16string_view text);
  // Index of the entry equal to the text, -1 when absent.
  int index_of(std::u16string_view text) const;

  int32_t maximum() const { return maximum_; }
  bool sorted() const { return sorted_; }
  size_t count() const { return strings_.size(); }
  const std::u16string& operator[](size_t index) const { return strings_[index]; }
  void clear() { strings_.clear(); }

  // The entries, top first. Settings loading replaces them as a whole.
  std::vector<std::u16string>& strings() { return strings_; }
  const std::vector<std::u16string>& strings() const { return strings_; }

 private:
  int32_t maximum_;
  bool sorted_;
  std::vector<std::u16string> strings_;
};

// The list's texts without leading and trailing characters up to the blank (as for paths typed
// or pasted by the user).
std::u16string_view trim_config_text(std::u16string_view text);
