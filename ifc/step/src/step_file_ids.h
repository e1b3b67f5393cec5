#pragma once
// Ids of the records of one file read. A file id from 1 up to a limit taken from the size of the
// input keeps its own number as the record's new id: no map and no lock between the parser threads,
// and the same file gives the same ids on every load. The few ids outside that range (0, or
// numbers beyond what a file of that size holds densely, up to 2^63 - 1) are collected by the
// parser threads and numbered once the parse is over: in the order of their file ids, above the
// highest id kept.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ifc/step_param.h"

// Stand-ins of file ids beyond the 31 bits of a reference: this bit and the id's place in the
// tally's `wide` list.
inline constexpr std::uint32_t step_wide_mark = 0x80000000u;

class Step_File_Ids {
 public:
  // `input_size`: bytes of STEP text. The limit allows about one id per 16 bytes, never fewer
  // than 65,536 ids, and never more than 2^30, so that the store array stays a fraction of the
  // input's size and renumbered ids stay inside the 31-bit range of a reference.
  explicit Step_File_Ids(std::uint64_t input_size);

  // True when the file id is its own new id.
  bool keeps(std::uint64_t file_id) const { return file_id - 1u < limit_ - 1u; }
  std::uint32_t limit() const { return limit_; }

 private:
  std::uint32_t limit_;
};

// What one parser thread met of the file's ids; only that thread writes it while it parses.
struct Step_Id_Tally {
  std::uint32_t highest_kept = 0;      // highest file id met that keeps its number
  std::vector<std::uint32_t> outside;  // file ids below 2^31 met outside the kept range, repeats
                                       // included
  std::vector<std::uint64_t> wide;     // file ids from 2^31 on, each once, in the order met
  std::unordered_map<std::uint64_t, std::uint32_t> wide_places;  // place of each in `wide`
  std::vector<Step_Entity*> to_finish;  // parsed records whose own id or a reference is outside

  // The new id of a met file id: the file id itself, also as the stand-in for an outside id
  // below 2^31 until finish_outside_ids numbers it; step_wide_mark and a place in `wide` for a
  // larger one. `outside_met` is set for an outside id.
  std::uint32_t meet(const Step_File_Ids& ids, std::uint64_t file_id, bool& outside_met) {
    if (ids.keeps(file_id)) {
      if (file_id > highest_kept) highest_kept = static_cast<std::uint32_t>(file_id);
      return static_cast<std::uint32_t>(file_id);
    }
    outside_met = true;
    if (file_id >= step_wide_mark) return meet_wide(file_id);
    outside.push_back(static_cast<std::uint32_t>(file_id));
    return static_cast<std::uint32_t>(file_id);
  }

  // The file id behind a new id or stand-in that meet returned.
  std::uint64_t file_id_of(std::uint32_t met) const {
    return met >= step_wide_mark ? wide[met - step_wide_mark] : met;
  }

 private:
  std::uint32_t meet_wide(std::uint64_t file_id);
};

// After the parser threads have ended: numbers the outside ids of all tallies, gives the records
// to finish their new ids and references, stores those of them whose own id was outside and
// keeps their file ids for display (step_store_set_far_ids). Returns the highest new id handed
// out (0 when none).
std::uint32_t finish_outside_ids(const Step_File_Ids& ids, std::vector<Step_Id_Tally>& tallies);
