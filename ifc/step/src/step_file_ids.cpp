#include "step_file_ids.h"

#include <algorithm>
#include <limits>
#include <new>

#include "ifc/step_store.h"

namespace {

constexpr std::uint64_t bytes_per_kept_id = 16;
constexpr std::uint64_t fewest_kept_ids = 65536;
constexpr std::uint64_t most_kept_ids = std::uint64_t{1} << 30;
constexpr std::uint64_t highest_reference = std::numeric_limits<std::int32_t>::max();

// New ids of the outside file ids: their rank in file-id order, above the highest id kept.
class Outside_Numbering {
 public:
  Outside_Numbering(std::vector<std::uint64_t> file_ids, std::uint32_t highest_kept)
      : file_ids_(std::move(file_ids)), base_(highest_kept) {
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
  // The sorted file ids, taken out: the numbering answers nothing afterwards.
  std::vector<std::uint64_t> take_file_ids() { return std::move(file_ids_); }

 private:
  std::vector<std::uint64_t> file_ids_;
  std::uint32_t base_;
};

// Gives every reference with an outside stand-in its new id, in nested lists too. Every list
// parameter with elements (whatever its kind) has items; no other parameter has any.
void renumber_references(Step_Param* params, std::uint32_t count, const Step_File_Ids& ids,
                         const Step_Id_Tally& tally, const Outside_Numbering& numbering) {
  for (std::uint32_t k = 0; k < count; ++k) {
    Step_Param& p = params[k];
    if (p.has_items()) {
      renumber_references(const_cast<Step_Param*>(p.items()), p.count(), ids, tally, numbering);
    } else if (p.kind() == step_kind_ref) {
      const auto met = static_cast<std::uint32_t>(p.int_value());
      if (!ids.keeps(met))
        step_param_set_int_value(
            p, static_cast<std::int32_t>(numbering.new_id(tally.file_id_of(met))));
    }
  }
}

}  // namespace

Step_File_Ids::Step_File_Ids(std::uint64_t input_size) {
  const std::uint64_t limit = input_size / bytes_per_kept_id + fewest_kept_ids;
  limit_ = static_cast<std::uint32_t>(std::min(limit, most_kept_ids));
}

std::uint32_t Step_Id_Tally::meet_wide(std::uint64_t file_id) {
  const auto [at, added] =
      wide_places.try_emplace(file_id, static_cast<std::uint32_t>(wide.size()));
  if (added) {
    // More distinct ids than the stand-ins can name would need far more memory than there is.
    if (wide.size() >= step_wide_mark) throw std::bad_alloc();
    wide.push_back(file_id);
  }
  return step_wide_mark | at->second;
}

std::uint32_t finish_outside_ids(const Step_File_Ids& ids, std::vector<Step_Id_Tally>& tallies) {
  std::uint32_t highest_kept = 0;
  std::vector<std::uint64_t> outside;
  for (Step_Id_Tally& t : tallies) {
    highest_kept = std::max(highest_kept, t.highest_kept);
    // Repeats go first: a file id is often named many times.
    std::sort(t.outside.begin(), t.outside.end());
    t.outside.erase(std::unique(t.outside.begin(), t.outside.end()), t.outside.end());
    outside.insert(outside.end(), t.outside.begin(), t.outside.end());
    std::vector<std::uint32_t>().swap(t.outside);
    std::unordered_map<std::uint64_t, std::uint32_t>().swap(t.wide_places);
    // `wide` stays until the tally's records are finished: it resolves their stand-ins.
    outside.insert(outside.end(), t.wide.begin(), t.wide.end());
  }
  if (outside.empty()) return highest_kept;
  Outside_Numbering numbering(std::move(outside), highest_kept);
  std::vector<Step_Entity*> to_store;
  for (Step_Id_Tally& t : tallies) {
    for (Step_Entity* record : t.to_finish) {
      // The parameters belong to the store's arenas; nothing else reads them before the load ends.
      renumber_references(const_cast<Step_Param*>(record->params), record->param_count, ids, t,
                          numbering);
      if (ids.keeps(record->file_id)) continue;  // stored by its parser already
      const std::uint64_t file_id = t.file_id_of(record->file_id);
      record->new_id = numbering.new_id(file_id);
      if (file_id >= step_wide_mark) record->file_id = 0;  // the store keeps the number
      if (record->new_id != 0) to_store.push_back(record);
    }
    std::vector<Step_Entity*>().swap(t.to_finish);
    std::vector<std::uint64_t>().swap(t.wide);
  }
  step_store_set_all(to_store.data(), to_store.size());
  const std::uint32_t highest = numbering.highest();
  step_store_set_far_ids(numbering.base(), numbering.take_file_ids());
  return highest;
}
