#include "skipped_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "record_reader.h"

namespace {

bool is_blank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr std::uint64_t id_limit = UINT64_MAX / 10 - 9;

// Record starts in one decoded string: a ";" then, past blanks, "#", digits, blanks and "=".
void add_record_starts(const char16_t* s, Swallowed_Records& out) {
  for (; s && *s; ++s) {
    if (*s != u';') continue;
    const char16_t* p = s + 1;
    while (is_blank(*p)) ++p;
    if (*p++ != u'#' || !is_digit(*p)) continue;
    std::uint64_t id = 0;
    for (; is_digit(*p); ++p)
      if (id < id_limit) id = id * 10 + std::uint64_t(*p - u'0');
    while (is_blank(*p)) ++p;
    if (*p != u'=') continue;
    if (out.count++ == 0) out.first_id = id;
    out.ids.push_back(id);
  }
}

std::u16string decimal(std::uint64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

std::uint64_t record_id_of(const char* text, std::size_t length) {
  // The reader asks for every record's number: one test per digit.
  std::uint64_t id = 0;
  std::size_t i = 0;
  for (; i < length; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9 || id >= id_limit) break;
    id = id * 10 + digit;
  }
  return i > 0 && i < length && text[i] == '=' ? id : 0;
}

Swallowed_Records swallowed_records(const char* text, std::size_t length) {
  Swallowed_Records out;
  const char* p = text;
  const char* const end = text + length;
  // Marks appear only where strings were; any other byte below 0x21 was dropped.
  while ((p = static_cast<const char*>(std::memchr(p, record_string_mark, std::size_t(end - p))))) {
    if (std::size_t(end - p) < 1 + sizeof(const char16_t*)) break;
    const char16_t* pooled = nullptr;
    std::memcpy(&pooled, p + 1, sizeof pooled);
    add_record_starts(pooled, out);
    p += 1 + sizeof pooled;
  }
  return out;
}

void Skipped_Records::note(std::uint64_t sequence, std::size_t index, std::uint64_t lost,
                           std::uint64_t first_id, std::uint64_t file_offset) {
  const std::uint64_t place = sequence * 1024 + index;
  std::lock_guard<std::mutex> hold(lock_);
  count_ += lost;
  if (any_ && place >= first_place_) return;
  any_ = true;
  first_place_ = place;
  first_id_ = first_id;
  first_offset_ = file_offset;
}

void Skipped_Records::note_ids(const std::vector<std::uint64_t>& ids) {
  if (ids.empty()) return;
  std::lock_guard<std::mutex> hold(lock_);
  ids_.insert(ids_.end(), ids.begin(), ids.end());
}

void Skipped_Records::note_id(std::uint64_t id) {
  if (id == 0) return;
  std::lock_guard<std::mutex> hold(lock_);
  ids_.push_back(id);
}

std::vector<std::uint64_t> Skipped_Records::take_ids() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::uint64_t> ids = std::move(ids_);
  ids_.clear();
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::uint64_t Skipped_Records::count() {
  std::lock_guard<std::mutex> hold(lock_);
  return count_;
}

std::u16string Skipped_Records::first_text() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!any_) return {};
  if (first_id_ != 0) return u"#" + decimal(first_id_);
  return u"byte " + decimal(first_offset_);
}
