/*
 * Keeps a list of distinct, trimmed texts, either in sorted order or with the latest first, and
 * optionally limited in size.
 */
#include "foundation/ost_config_list.h"

#include <algorithm>

Ost_config_list::Ost_config_list(int32_t maximum, bool sorted)
    : maximum_(maximum < 0 ? 0 : maximum), sorted_(sorted) {}

std::u16string_view trim_config_text(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

void Ost_config_list::add(std::u16string_view text) {
  const auto trimmed = trim_config_text(text);
  if (trimmed.empty()) return;
  // Removing an equal entry first prevents duplicates and, in an unsorted list, moves a repeated
  // text to the front.
  remove(trimmed);
  if (sorted_) {
    const auto at = std::lower_bound(strings_.begin(), strings_.end(), trimmed);
    strings_.insert(at, std::u16string(trimmed));
  } else {
    strings_.insert(strings_.begin(), std::u16string(trimmed));
  }
  // A maximum of 0 means no limit. The last entry goes: the oldest in an unsorted list, but the
  // greatest in a sorted one, which may be the text just added.
  if (maximum_ > 0 && strings_.size() > static_cast<size_t>(maximum_)) strings_.pop_back();
}

bool Ost_config_list::remove(std::u16string_view text) {
  const int index = index_of(text);
  if (index < 0) return false;
  strings_.erase(strings_.begin() + index);
  return true;
}

int Ost_config_list::index_of(std::u16string_view text) const {
  for (size_t i = 0; i < strings_.size(); ++i) {
    if (strings_[i] == text) return static_cast<int>(i);
  }
  return -1;
}
