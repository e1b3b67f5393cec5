#pragma once
// Records of the data section that the parser could not read. They are left out of the model,
// but never silently: the reader counts them and names the first one.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class Skipped_Records {
 public:
  // `lost` records went missing at one record of the file: its place (job sequence and index
  // within the job, which follow the file order), the id of the first lost record (0 when it
  // cannot be read) and the byte offset at which the record began. Thread-safe.
  void note(std::uint64_t sequence, std::size_t index, std::uint64_t lost, std::uint64_t first_id,
            std::uint64_t file_offset);
  // The file's numbers of lost records, where they could be read. Thread-safe.
  void note_ids(const std::vector<std::uint64_t>& ids);
  void note_id(std::uint64_t id);

  // Records lost, the swallowed ones included (a stray quote makes one string of the records
  // up to the next quote).
  std::uint64_t count();
  // "#id" of the first skipped record in file order, or "byte N" when its id cannot be read.
  std::u16string first_text();
  // The numbers noted, in ascending order, each once; the list is left empty.
  std::vector<std::uint64_t> take_ids();

 private:
  std::mutex lock_;
  std::uint64_t count_ = 0;
  bool any_ = false;
  std::uint64_t first_place_ = 0;
  std::uint64_t first_id_ = 0;  // 0: no id could be read
  std::uint64_t first_offset_ = 0;
  std::vector<std::uint64_t> ids_;
};

// Records whose starts ("; #digits =") lie inside the strings of an assembled record: a stray
// quote made one string of them. `first_id` is the number of the first of them, `ids` the
// numbers of all.
struct Swallowed_Records {
  std::uint64_t count = 0;
  std::uint64_t first_id = 0;
  std::vector<std::uint64_t> ids;
};
Swallowed_Records swallowed_records(const char* text, std::size_t length);

// The instance number at the start of an assembled record ("123=IFC..."); 0 when there is none.
std::uint64_t record_id_of(const char* text, std::size_t length);
