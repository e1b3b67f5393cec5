#include "deferred_texts.h"

#include <cstring>
#include <string_view>

#include "ifc/ifc_strings.h"
#include "ifc/step_decode.h"
#include "record_reader.h"

void Deferred_Texts::add(Step_Input& in, std::string& record_text) {
  const std::size_t start = chars_.size();
  step_decode_string_append(in, chars_);
  record_text.push_back(record_string_mark);
  texts_.push_back({record_text.size(), start, chars_.size() - start, 0});
  record_text.append(sizeof(const char16_t*), '\0');
}

void Deferred_Texts::drop_from(std::size_t record_offset) {
  for (auto it = texts_.rbegin();
       it != texts_.rend() && it->at != nowhere && it->at >= record_offset; ++it)
    it->at = nowhere;
}

void Deferred_Texts::resolve(std::string& record_text, Ifc_Strings& pool) {
  for (Text& t : texts_) {
    t.hash = Ifc_Strings::hash_of(std::u16string_view(chars_).substr(t.start, t.length));
    pool.prefetch(t.hash);
  }
  for (const Text& t : texts_) {
    const char16_t* pooled =
        pool.intern_with_hash(std::u16string_view(chars_).substr(t.start, t.length), t.hash);
    if (t.at != nowhere) std::memcpy(record_text.data() + t.at, &pooled, sizeof pooled);
  }
  clear();
}
