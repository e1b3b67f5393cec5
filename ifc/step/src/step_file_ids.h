#pragma once
// Ids of the records of one file read. The file's numbers are cut into pages of 65,536 numbers.
// The reading thread, in the order of the file, gives every page that holds a record's own number
// a page of new ids, while the input's size allows (about one id per 16 bytes); a number in such a
// page becomes its new id by arithmetic alone, with no map and no lock between the parser threads.
// The numbers below 65,536 keep their own page, so a file numbered densely from 1 keeps its
// numbers as new ids; one numbered from far above 1, or in a few ranges far apart (copies of a
// model put together), is read as fast. The pages depend only on the file's order, so the same
// file gives the same ids on every load, whichever parser meets a number first. The few numbers
// left (0, pages past the allowance, numbers no record holds, up to 2^63 - 1) are collected by the
// parser threads and numbered once the parse is over: in the order of their numbers, above the
// highest new id met.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ifc/step_param.h"
#include "ifc/step_store.h"

inline constexpr std::uint64_t step_id_page_mask = (std::uint64_t{1} << step_file_page_bits) - 1;

// New ids from pages stay below this bit; a stand-in of a number met outside the pages is this bit
// and the number's place in the parser's tally, until finish_outside_ids gives it its new id.
inline constexpr std::uint32_t step_outside_mark = 1u << 30;

inline bool step_id_is_stand_in(std::uint32_t id) { return id >= step_outside_mark; }

// A range of numbers whose pages may get new ids. Made by the reading thread and never changed,
// except that its pages get new ids; the parser threads read it at any time.
struct Step_Id_Window {
  std::uint64_t first = 0;                      // a multiple of the page size
  std::uint64_t span = 0;                       // numbers covered, a multiple of the page size
  std::atomic<std::uint32_t>* pages = nullptr;  // new page + 1 of each page; 0: none yet

  // The new id of a number of this window whose page has new ids, else 0 (also for #0, whose
  // new id would be 0).
  std::uint32_t new_id(std::uint64_t file_id) const {
    const std::uint64_t at = file_id - first;
    if (at >= span) return 0;
    const std::uint32_t page = pages[at >> step_file_page_bits].load(std::memory_order_relaxed);
    if (page == 0) return 0;
    return ((page - 1) << step_file_page_bits) |
           static_cast<std::uint32_t>(file_id & step_id_page_mask);
  }
};

inline constexpr Step_Id_Window step_no_id_window{};

class Step_File_Ids {
 public:
  // The windows a thread found numbers in last: looked at before the others.
  struct Hint {
    const Step_Id_Window* last = &step_no_id_window;
    const Step_Id_Window* before = &step_no_id_window;
  };

  // `input_size`: bytes of STEP text. Pages of new ids are given for about one id per 16 bytes,
  // never fewer than 16 pages, and never so many that a new id reaches step_outside_mark.
  explicit Step_File_Ids(std::uint64_t input_size);
  Step_File_Ids(const Step_File_Ids&) = delete;
  Step_File_Ids& operator=(const Step_File_Ids&) = delete;

  // Reading thread, each record's own number in the order of the file (before its record is
  // parsed): gives the number's page new ids when it has none and the allowance is not spent.
  void note_record(std::uint64_t file_id) {
    if (reader_hint_.last->new_id(file_id) == 0) note_record_slow(file_id);
  }

  // Any thread: the new id of a number whose page has new ids by now, else 0.
  std::uint32_t new_id(std::uint64_t file_id, Hint& hint) const {
    const std::uint32_t id = hint.last->new_id(file_id);
    return id != 0 ? id : new_id_slow(file_id, hint);
  }

  // Reading thread: the number each page of new ids begins with, by new page.
  const std::vector<std::uint64_t>& page_starts() const { return page_starts_; }
  std::uint32_t page_allowance() const { return page_allowance_; }

 private:
  static constexpr std::size_t max_windows = 256;

  void note_record_slow(std::uint64_t file_id);
  std::uint32_t new_id_slow(std::uint64_t file_id, Hint& hint) const;
  // The window holding the number among the first `count`, or null.
  const Step_Id_Window* window_of(std::uint64_t file_id, std::uint32_t count) const;
  Step_Id_Window* open_window(std::uint64_t file_id, std::uint32_t count);

  std::array<Step_Id_Window, max_windows> windows_;
  std::atomic<std::uint32_t> window_count_{0};  // windows below it are complete
  std::vector<std::unique_ptr<std::atomic<std::uint32_t>[]>> page_tables_;
  std::uint32_t page_allowance_ = 0;
  std::vector<std::uint64_t> page_starts_;  // its size is the number of pages given
  Hint reader_hint_;
};

// What one parser thread met of the file's numbers; only that thread writes it while it parses.
struct Step_Id_Tally {
  Step_File_Ids::Hint hint;
  std::uint32_t highest = 0;           // highest new id met from a page
  std::vector<std::uint64_t> outside;  // numbers met outside the pages, each once, in the order met
  std::unordered_map<std::uint64_t, std::uint32_t> places;  // place of each in `outside`
  std::vector<Step_Entity*> to_finish;  // parsed records whose own number or a reference is outside

  // The new id of a met number, or a stand-in (step_outside_mark and its place in `outside`);
  // `outside_met` is set for a stand-in.
  std::uint32_t meet(const Step_File_Ids& ids, std::uint64_t file_id, bool& outside_met) {
    const std::uint32_t id = ids.new_id(file_id, hint);
    if (id != 0) {
      if (id > highest) highest = id;
      return id;
    }
    outside_met = true;
    return meet_outside(file_id);
  }

 private:
  std::uint32_t meet_outside(std::uint64_t file_id);
};

// After the parser threads have ended: gives the numbers met outside the pages their new ids (from
// the pages given since, else in the order of the numbers above the highest new id met), puts
// them into the records to finish, stores those records whose own number was outside and hands
// the file's numbers behind the new ids to the store for display. Returns the highest new id
// handed out (0 when none).
std::uint32_t finish_outside_ids(const Step_File_Ids& ids, std::vector<Step_Id_Tally>& tallies);
