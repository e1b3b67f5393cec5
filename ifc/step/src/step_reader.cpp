#include "ifc/step_reader.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <climits>
#include <memory>
#include <string_view>
#include <exception>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "buffered_file.h"
#include "deferred_texts.h"
#include "header_keyword.h"
#include "foundation/chunk_allocator.h"
#include "foundation/memory_guard.h"
#include "foundation/ready_blocks.h"
#include "foundation/ui_services.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_strings.h"
#include "parse_ring.h"
#include "record_reader.h"
#include "skipped_records.h"
#include "step_file_ids.h"
#include "ifc/step_parse.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"

namespace {

constexpr int warning_unable_open_file = 1;
constexpr int warning_invalid_file = 14;
constexpr int warning_records_skipped = 19;
constexpr int warning_draft_schema = 22;
// Stray bytes before the header keyword are skipped when the keyword begins this early.
constexpr std::size_t header_keyword_window = 4096;
constexpr int text_read_ifc_file = 7;
// Models hold about one distinct text per 250 to 850 bytes of input; the text pool is sized for
// one per 320 bytes up front, so that it rarely grows while the file is read.
constexpr std::uint64_t input_bytes_per_text = 320;
// Huge-page blocks kept written ahead of the parameter arenas, the record pool and the text pool,
// for inputs large enough to fill many of them.
constexpr std::size_t ready_block_count = 4;
constexpr int ready_block_fillers = 2;
constexpr std::int64_t ready_blocks_from_input = std::int64_t{32} << 20;
// Parser threads: half the processors this process may run on besides the two of the reading and
// the ordering thread, at least 2. More parsers wait on the reading thread on 8 processors, and
// each holds a parameter arena of its own.
constexpr int min_parser_threads = 2;
// Jobs waiting for the ordering thread: it keeps well ahead of the reading thread, so a few do.
constexpr std::size_t assembled_jobs = 16;
constexpr int max_parser_threads = 8;
std::atomic<int> parser_threads{0};  // 0: from the processors

int default_parser_threads() {
  int cpus = 0;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
  if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp((cpus - 2) / 2, min_parser_threads, max_parser_threads);
}

std::atomic<int> current_schema{0};
// One load at a time: the GUI pumps events while a file is read, so a second open could start.
std::atomic<bool> load_running{false};

// A byte-order mark, blanks or a few stray bytes before the header keyword are stepped over
// (other engines open such files); without the keyword this early the input stays as it is.
void skip_to_header_keyword(Step_Input& in) {
  const std::size_t available = std::size_t(in.end - in.pos);
  const std::size_t window = available < header_keyword_window + header_keyword.size()
                                 ? available
                                 : header_keyword_window + header_keyword.size();
  const std::string_view head(reinterpret_cast<const char*>(in.pos), window);
  const std::size_t at = find_header_keyword(head);
  if (at != std::string_view::npos && at > 0 && at < header_keyword_window) in.pos += at;
}

class Load_Slot {
 public:
  Load_Slot() : taken_(!load_running.exchange(true)) {}
  ~Load_Slot() {
    if (taken_) load_running.store(false);
  }
  bool taken() const { return taken_; }

 private:
  bool taken_;
};

// One file read: the input, the jobs, the ordering thread and the parser threads. The reading thread
// only cuts the input into records and decodes their strings; the ordering thread takes the jobs in
// the order of the file, pools their texts, gives the records' own numbers their ids and the records
// their memory, so that all of this happens in the file's order as before, and hands the jobs to
// the parsers.
class Step_File_Read {
 public:
  Step_File_Read(std::u16string_view path, Ifc_Read_Faults* faults)
      : path_(path), faults_(faults) {}
  ~Step_File_Read() { join_threads(); }

  bool run(Ifc_File_Header* header);

 private:
  enum class Data_End { endsec, input_ended, stopped };

  Make_Entity* next_record(Data_End* end);
  void order_thread();
  void order_job(Make_Entity* job);
  void parser_thread(Step_Id_Tally* tally_out);
  void parse_job(Make_Entity* job, Step_Parse_Thread& thread);
  void start_threads();
  void join_threads();
  void finish_progress();

  std::u16string_view path_;
  Ifc_Read_Faults* faults_;
  Ifc_Buffered_File file_;
  Job_Free_List jobs_;
  Circ_Str_Buffer assembled_{assembled_jobs};  // from the reading thread to the ordering thread
  Circ_Str_Buffer ring_;                       // from the ordering thread to the parsers
  std::atomic<bool> stop_{false};
  bool finished_ = false;  // the data section or the input has ended, or Stop was pressed
  std::thread order_;
  std::vector<std::thread> parsers_;
  std::unique_ptr<Step_File_Ids> ids_;
  Skipped_Records skipped_;
  std::uint64_t records_ = 0;  // assembled instance records
  std::atomic<std::uint64_t> swallowed_{0};  // records lost inside another record's string
  std::uint64_t next_sequence_ = 0;
  std::vector<Step_Id_Tally> tallies_;  // one per parser, filled when the parser ends
  bool draft_ = false;  // the header names a draft of IFC 4.3
};

bool Step_File_Read::run(Ifc_File_Header* header) {
  if (!file_.open(path_, is_zip_path(path_))) {
    show_warning(warning_unable_open_file, path_);
    return false;
  }
  skip_to_header_keyword(file_.input());
  std::string first;
  if (read_record(file_, first) == record_stopped) return false;
  if (first != "ISO-10303-21;") {
    // An archive entry refused at its first bytes (more data than the archive states) is a
    // damaged input, not a file of another kind.
    if (faults_ && file_.read_failed()) {
      faults_->input_failed = true;
      faults_->archive = is_zip_path(path_);
      return false;
    }
    show_warning(warning_unable_open_file, path_);
    return false;
  }
  if (Progress_Bar* bar = ifc_progress_bar()) bar->set_text(text_read_ifc_file);

  Header_End header_end = Header_End::data;
  const int schema = read_header(file_, header, path_, &header_end);
  current_schema.store(schema);
  if (schema == 0) {
    if (faults_) {
      using Header = Ifc_Read_Faults::Header;
      faults_->input_failed = file_.read_failed();
      faults_->archive = is_zip_path(path_);
      faults_->header = header_end == Header_End::cut_off          ? Header::cut_off
                        : header_end == Header_End::no_schema      ? Header::no_schema
                        : header_end == Header_End::foreign_record ? Header::foreign_record
                                                                   : Header::complete;
    } else if (header_end == Header_End::cut_off) {
      show_warning(warning_invalid_file, path_);
    }
    return false;
  }
  // A draft of IFC 4.3 is read as the final schema; the user is told once which draft it is.
  const auto& identifiers = header->lists[Ifc_File_Header::schema_identifiers];
  if (schema == 3 && !identifiers.empty()) {
    schema_of_identifier(identifiers.front(), &draft_);
    if (draft_) {
      if (faults_) faults_->draft_schema = identifiers.front();
      show_warning(warning_draft_schema, path_, identifiers.front());
    }
  }

  step_id_renumber_init();
  const auto input_size =
      static_cast<std::uint64_t>(file_.input_size() < 0 ? 0 : file_.input_size());
  ids_ = std::make_unique<Step_File_Ids>(input_size);
  step_reader_strings().reserve(static_cast<std::size_t>(input_size / input_bytes_per_text));
  std::optional<Ready_Blocks_Session> ready_blocks;
  if (file_.input_size() >= ready_blocks_from_input)
    ready_blocks.emplace(ready_block_count, ready_block_fillers);
  start_threads();
  Data_End end = Data_End::input_ended;
  while (!finished_) {
    if (Make_Entity* job = next_record(&end)) assembled_.push(job);
  }
  assembled_.finish();
  join_threads();
  step_entities_release_unused_memory();
  const std::uint32_t highest_id = finish_outside_ids(*ids_, tallies_);
  // Every text of the file is pooled by now: the records keep the texts, and the lookup table
  // (tens of megabytes for a large model) goes before the model is built beside them.
  step_reader_strings().release_lookup();

  finish_progress();
  step_id_renumber_free();
  // Ids the program hands out later (step_id_new) follow the file's.
  step_id_renumber_start(highest_id + 1);
  if (end == Data_End::stopped) return false;
  // The build tells a reference to a record it could not read from one to a record the file
  // never held.
  step_store_set_skipped_ids(skipped_.take_ids());
  const std::uint64_t lost = skipped_.count();
  if (faults_) {
    faults_->cut_off = end != Data_End::endsec;
    faults_->input_failed = file_.read_failed();
    faults_->archive = is_zip_path(path_);
    faults_->skipped = lost;
    faults_->records = records_ + swallowed_.load();
    if (lost > 0) faults_->first_skipped = skipped_.first_text();
  }
  // A data section without its "ENDSEC;", or an input that could not be read to its end, is an
  // incomplete model: the load fails and says so.
  if (end != Data_End::endsec || file_.read_failed()) {
    if (!faults_) show_warning(warning_invalid_file, path_);
    return false;
  }
  // Records the parser could not read are missing from the model: say how many and where.
  if (lost > 0 && !faults_) {
    show_warning(warning_records_skipped, path_,
                 int(lost > std::uint64_t(INT32_MAX) ? INT32_MAX : lost), skipped_.first_text());
  }
  return true;
}

Make_Entity* Step_File_Read::next_record(Data_End* end) {
  Make_Entity* job = jobs_.take();
  job->sequence = next_sequence_++;
  while (!job->full()) {
    const std::size_t start = job->text.size();
    const std::uint64_t file_offset = file_.delivered();
    const int kind = read_record(file_, job->text, &job->texts);
    if (kind == record_instance) {
      ++records_;
      job->items.push_back({nullptr, start, job->text.size() - start, file_offset});
      continue;
    }
    const std::string_view text = std::string_view(job->text).substr(start);
    const bool is_endsec = kind == record_other && text == "ENDSEC;";
    job->text.resize(start);
    job->texts.drop_from(start);
    if (kind == record_other && !is_endsec) continue;  // other records of the data section
    *end = is_endsec                ? Data_End::endsec
           : kind == record_stopped ? Data_End::stopped
                                    : Data_End::input_ended;
    if (kind == record_stopped) stop_.store(true);
    finished_ = true;
    break;
  }
  // A job of no records still goes on when it holds texts: every text read is pooled.
  if ((job->items.empty() && job->texts.empty()) || stop_.load()) {
    jobs_.give_back(job);
    return nullptr;
  }
  return job;
}

void Step_File_Read::order_job(Make_Entity* job) {
  job->texts.resolve(job->text, step_reader_strings());
  for (Make_Entity::Item& item : job->items) {
    // The record's own number has its new ids before any parser meets it.
    ids_->note_record(record_id_of(job->text.data() + item.offset, item.length));
    item.entity = step_entity_alloc();
  }
}

void Step_File_Read::order_thread() {
  try {
    while (Make_Entity* job = assembled_.pop()) {
      if (stop_.load(std::memory_order_relaxed)) {
        jobs_.give_back(job);
        continue;
      }
      order_job(job);
      if (job->items.empty())
        jobs_.give_back(job);
      else
        ring_.push(job);
    }
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  }
  ring_.finish();
}

void Step_File_Read::parse_job(Make_Entity* job, Step_Parse_Thread& thread) {
  Step_Entity* parsed[Make_Entity::max_records];
  std::size_t count = 0;
  for (std::size_t i = 0; i < job->items.size(); ++i) {
    const Make_Entity::Item& item = job->items[i];
    try {
      const char* text = job->text.data() + item.offset;
      Step_Entity* entity =
          step_parse_record(job->scanner, text, item.length, item.entity, &thread);
      // A stray quote makes one string of the records up to the next quote: they are lost even
      // when the record around them parses.
      const Swallowed_Records swallowed = swallowed_records(text, item.length);
      if (swallowed.count > 0) swallowed_.fetch_add(swallowed.count, std::memory_order_relaxed);
      if (entity == nullptr) {
        const std::uint64_t own_id = record_id_of(text, item.length);
        skipped_.note(job->sequence, i, 1 + swallowed.count, own_id, item.file_offset);
        skipped_.note_id(own_id);
      } else if (swallowed.count > 0) {
        skipped_.note(job->sequence, i, swallowed.count, swallowed.first_id, item.file_offset);
      }
      skipped_.note_ids(swallowed.ids);
      // A record whose own number is outside the pages of new ids is stored once its id is known.
      if (entity != nullptr && !step_id_is_stand_in(entity->new_id)) parsed[count++] = entity;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      // A record that cannot be parsed is not stored; the other records are unaffected, and the
      // load reports it.
      const std::uint64_t own_id = record_id_of(job->text.data() + item.offset, item.length);
      skipped_.note(job->sequence, i, 1, own_id, item.file_offset);
      skipped_.note_id(own_id);
    }
  }
  // One taking of the store lock per job, not per record.
  step_store_set_all(parsed, count);
}

void Step_File_Read::parser_thread(Step_Id_Tally* tally_out) {
  try {
    // Each parser has parameter memory and an id tally of its own, so parsers never wait on one
    // another; the tally goes to the reader when the parser ends.
    Step_Id_Tally tally;
    struct Hand_Over {
      Step_Id_Tally& from;
      Step_Id_Tally* to;
      ~Hand_Over() { *to = std::move(from); }
    } hand_over{tally, tally_out};
    Step_Parse_Thread thread{step_param_arena_new(), ids_.get(), &tally};
    thread.final_attribute_counts = draft_;
    while (Make_Entity* job = ring_.pop()) {
      // After Stop the remaining jobs are given back unparsed; the ring is still emptied, so that
      // the ordering thread never waits on a full ring with no parser left.
      if (!stop_.load(std::memory_order_relaxed)) parse_job(job, thread);
      jobs_.give_back(job);
    }
    // The arena's last chunk keeps the memory its parser filled, not the whole huge page.
    thread.params->release_unused_tail();
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  }
}

void Step_File_Read::start_threads() {
  order_ = std::thread([this] { order_thread(); });
  const int chosen = parser_threads.load();
  const int count = chosen > 0 ? chosen : default_parser_threads();
  tallies_.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    Step_Id_Tally* tally = &tallies_[static_cast<std::size_t>(k)];
    parsers_.emplace_back([this, tally] { parser_thread(tally); });
  }
}

void Step_File_Read::join_threads() {
  bool any = order_.joinable();
  for (auto& t : parsers_) any = any || t.joinable();
  if (!any) return;
  // The ordering thread leaves when its ring is finished and emptied, and finishes the parsers'
  // ring; a parser leaves only when that ring is finished and emptied. After Stop the jobs left
  // are given back unparsed.
  assembled_.finish();
  if (order_.joinable()) order_.join();
  ring_.finish();
  for (auto& t : parsers_)
    if (t.joinable()) t.join();
}

void Step_File_Read::finish_progress() {
  Progress_Bar* bar = ifc_progress_bar();
  if (bar == nullptr || stop_.load()) return;
  bar->set_position(bar->range() != 0 ? 10000 / bar->range() : 100);
}

}  // namespace

bool ifc_read_file(std::u16string_view path, Ifc_File_Header* header, Ifc_Read_Faults* faults) {
  Load_Slot slot;
  if (!slot.taken() || header == nullptr) return false;
  if (faults) *faults = Ifc_Read_Faults{};
  try {
    auto read = std::make_unique<Step_File_Read>(path, faults);
    return read->run(header);
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  }
}

void step_reader_set_parser_threads(int count) {
  parser_threads.store(count < 1 ? 0 : std::min(count, max_parser_threads));
}

int ifc_schema() { return current_schema.load(); }
void set_ifc_schema(int schema) { current_schema.store(schema); }
