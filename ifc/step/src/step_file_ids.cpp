#include "step_file_ids.h"

#include <algorithm>
#include <limits>
#include <new>

#include "ifc/step_store.h"

namespace {

constexpr std::uint64_t page_size = std::uint64_t{1} << step_file_page_bits;
constexpr std::uint64_t bytes_per_id = 16;
// A small file may still hold a few ranges far apart; unused pages cost nothing.
constexpr std::uint64_t fewest_pages = 16;
constexpr std::uint64_t most_pages = step_outside_mark >> step_file_page_bits;
constexpr std::uint64_t highest_reference = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t highest_number = std::numeric_limits<std::int64_t>::max();

// New ids of the numbers no page holds: their rank in number order, above the highest new id met.
class Outside_Numbering {
 public:
  Outside_Numbering(std::vector<std::uint64_t> file_ids, std::uint32_t highest_met)
      : file_ids_(std::move(file_ids)), base_(highest_met) {
    std::sort(file_ids_.begin(), file_ids_.end());
    file_ids_.erase(std::unique(file_ids_.begin(), file_ids_.end()), file_ids_.end());
  }

  // 0 only when the numbering would leave the range of a reference (billions of distinct ids,
  // more than memory holds): such a reference then reads as unset and such a record is not stored.
  std::uint32_t new_id(std::uint64_t file_id) const {
    const auto at = std::lower_bound(file_ids_.begin(), file_ids_.end(), file_id);
    const std::uint64_t id =
        std::uint64_t{base_} + 1 + static_cast<std::uint64_t>(at - file_ids_.begin());
    return id > highest_reference ? 0 : static_cast<std::uint32_t>(id);
  }

  std::uint32_t highest() const {
    const std::uint64_t id = std::uint64_t{base_} + file_ids_.size();
    return static_cast<std::uint32_t>(std::min(id, highest_reference));
  }

  std::uint32_t base() const { return base_; }
  // The sorted numbers, taken out: the numbering answers nothing afterwards.
  std::vector<std::uint64_t> take_file_ids() { return std::move(file_ids_); }

 private:
  std::vector<std::uint64_t> file_ids_;
  std::uint32_t base_;
};

// Puts the new ids in place of the stand-ins among the references, in nested lists too. Every list
// parameter with elements (whatever its kind) has items; no other parameter has any.
void replace_stand_ins(Step_Param* params, std::uint32_t count,
                       const std::vector<std::uint32_t>& new_ids) {
  for (std::uint32_t k = 0; k < count; ++k) {
    Step_Param& p = params[k];
    if (p.has_items()) {
      replace_stand_ins(const_cast<Step_Param*>(p.items()), p.count(), new_ids);
    } else if (p.kind() == step_kind_ref) {
      const auto met = static_cast<std::uint32_t>(p.int_value());
      if (step_id_is_stand_in(met))
        step_param_set_int_value(p, static_cast<std::int32_t>(new_ids[met - step_outside_mark]));
    }
  }
}

}  // namespace

Step_File_Ids::Step_File_Ids(std::uint64_t input_size) {
  const std::uint64_t ids = input_size / bytes_per_id;
  const std::uint64_t pages = (ids + page_size - 1) / page_size;
  page_allowance_ = static_cast<std::uint32_t>(std::clamp(pages, fewest_pages, most_pages));
  // New id 0 is no record's: only #0 would get it.
  page_starts_.push_back(0);
}

const Step_Id_Window* Step_File_Ids::window_of(std::uint64_t file_id, std::uint32_t count) const {
  for (std::uint32_t k = 0; k < count; ++k) {
    const Step_Id_Window& w = windows_[k];
    if (file_id - w.first < w.span) return &w;
  }
  return nullptr;
}

// A new window around the page of a number that no window holds: from that page up as far as the
// allowance could reach, or, when a window above comes sooner, down from that window, so that a
// file numbered downwards needs one window too. Windows never overlap.
Step_Id_Window* Step_File_Ids::open_window(std::uint64_t file_id, std::uint32_t count) {
  if (count == max_windows) return nullptr;
  const std::uint64_t page_first = file_id & ~step_id_page_mask;
  std::uint64_t below = 0;  // end of the nearest window below
  std::uint64_t above = std::numeric_limits<std::uint64_t>::max();  // start of the nearest above
  for (std::uint32_t k = 0; k < count; ++k) {
    const Step_Id_Window& w = windows_[k];
    if (w.first > page_first)
      above = std::min(above, w.first);
    else
      below = std::max(below, w.first + w.span);
  }
  const std::uint64_t reach = std::uint64_t{page_allowance_} << step_file_page_bits;
  std::uint64_t first = page_first;
  std::uint64_t end = page_first + reach;
  if (end > above) {
    end = above;
    first = std::max(below, above >= reach ? above - reach : 0);
  }
  const std::size_t pages = static_cast<std::size_t>((end - first) >> step_file_page_bits);
  page_tables_.push_back(std::make_unique<std::atomic<std::uint32_t>[]>(pages));
  Step_Id_Window& w = windows_[count];
  w.first = first;
  w.span = end - first;
  w.pages = page_tables_.back().get();
  // Complete before the parsers may look at it.
  window_count_.store(count + 1, std::memory_order_release);
  return &w;
}

void Step_File_Ids::note_record_slow(std::uint64_t file_id) {
  // 0 also stands for a record whose number could not be read.
  if (file_id == 0 || file_id > highest_number || page_starts_.size() >= page_allowance_) return;
  const std::uint32_t count = window_count_.load(std::memory_order_relaxed);
  auto* w = const_cast<Step_Id_Window*>(window_of(file_id, count));
  if (w == nullptr) w = open_window(file_id, count);
  if (w == nullptr) return;
  reader_hint_.last = w;
  std::atomic<std::uint32_t>& page = w->pages[(file_id - w->first) >> step_file_page_bits];
  if (page.load(std::memory_order_relaxed) != 0) return;
  const std::uint64_t page_first = file_id & ~step_id_page_mask;
  std::uint32_t new_page = 0;  // kept for the numbers below 65,536
  if (page_first != 0) {
    new_page = static_cast<std::uint32_t>(page_starts_.size());
    page_starts_.push_back(page_first);
  }
  page.store(new_page + 1, std::memory_order_relaxed);
}

std::uint32_t Step_File_Ids::new_id_slow(std::uint64_t file_id, Hint& hint) const {
  if (const std::uint32_t id = hint.before->new_id(file_id); id != 0) {
    std::swap(hint.last, hint.before);
    return id;
  }
  const Step_Id_Window* w = window_of(file_id, window_count_.load(std::memory_order_acquire));
  if (w == nullptr) return 0;
  const std::uint32_t id = w->new_id(file_id);
  if (id != 0) {
    hint.before = hint.last;
    hint.last = w;
  }
  return id;
}

std::uint32_t Step_Id_Tally::meet_outside(std::uint64_t file_id) {
  const auto [at, added] = places.try_emplace(file_id, static_cast<std::uint32_t>(outside.size()));
  if (added) {
    // More distinct numbers than the stand-ins can name would need far more memory than there is.
    if (outside.size() >= step_outside_mark) throw std::bad_alloc();
    outside.push_back(file_id);
  }
  return step_outside_mark | at->second;
}

std::uint32_t finish_outside_ids(const Step_File_Ids& ids, std::vector<Step_Id_Tally>& tallies) {
  // A number met before its page got new ids takes them now, as it would have then.
  std::uint32_t highest = 0;
  std::vector<std::vector<std::uint32_t>> new_ids(tallies.size());
  std::vector<std::uint64_t> unplaced;
  Step_File_Ids::Hint hint;
  for (std::size_t t = 0; t < tallies.size(); ++t) {
    Step_Id_Tally& tally = tallies[t];
    highest = std::max(highest, tally.highest);
    std::unordered_map<std::uint64_t, std::uint32_t>().swap(tally.places);
    new_ids[t].resize(tally.outside.size());
    for (std::size_t k = 0; k < tally.outside.size(); ++k) {
      const std::uint32_t id = ids.new_id(tally.outside[k], hint);
      new_ids[t][k] = id;
      if (id == 0) unplaced.push_back(tally.outside[k]);
      highest = std::max(highest, id);
    }
  }
  Outside_Numbering numbering(std::move(unplaced), highest);
  std::vector<Step_Entity*> to_store;
  for (std::size_t t = 0; t < tallies.size(); ++t) {
    Step_Id_Tally& tally = tallies[t];
    std::vector<std::uint32_t>& ids_of = new_ids[t];
    for (std::size_t k = 0; k < ids_of.size(); ++k)
      if (ids_of[k] == 0) ids_of[k] = numbering.new_id(tally.outside[k]);
    for (Step_Entity* record : tally.to_finish) {
      // The parameters belong to the store's arenas; nothing else reads them before the load ends.
      replace_stand_ins(const_cast<Step_Param*>(record->params), record->param_count, ids_of);
      if (!step_id_is_stand_in(record->new_id)) continue;  // stored by its parser already
      record->new_id = ids_of[record->new_id - step_outside_mark];
      if (record->new_id != 0) to_store.push_back(record);
    }
    std::vector<Step_Entity*>().swap(tally.to_finish);
    std::vector<std::uint64_t>().swap(tally.outside);
  }
  step_store_set_all(to_store.data(), to_store.size());
  const std::uint32_t last = numbering.highest();
  step_store_set_file_numbers(
      Step_File_Numbers{ids.page_starts(), numbering.base(), numbering.take_file_ids()});
  return last;
}
