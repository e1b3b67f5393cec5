#pragma once
// Texts of a run of records, decoded while the records are assembled and interned together at the
// end of the run. The text pool's table is far larger than the processor's caches: looking up a
// run of texts at once lets their table reads overlap instead of waiting for each in turn.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Ifc_Strings;
struct Step_Input;

class Deferred_Texts {
 public:
  // Decodes the string whose opening quote was read and appends its mark to `record_text`,
  // followed by room for the pooled text's pointer.
  void add(Step_Input& in, std::string& record_text);
  // The marks at or after `record_offset` were cut from the record text (a record left out of the
  // run): their texts are still pooled, in order, but written nowhere.
  void drop_from(std::size_t record_offset);
  // Interns the texts in the order they were read and writes each pointer behind its mark in
  // `record_text`; the run is then empty.
  void resolve(std::string& record_text, Ifc_Strings& pool);
  // Forgets the run without pooling it.
  void clear() {
    texts_.clear();
    chars_.clear();
  }
  bool empty() const { return texts_.empty(); }

 private:
  static constexpr std::size_t nowhere = static_cast<std::size_t>(-1);
  struct Text {
    std::size_t at;  // of the pointer's room in the record text, or nowhere
    std::size_t start;
    std::size_t length;
    std::uint64_t hash;
  };
  std::u16string chars_;  // the decoded texts one after another
  std::vector<Text> texts_;
};
