#pragma once
// The hand-over between the threads of a file read: parse jobs, their free list and the rings of
// jobs on their way from the reading thread through the thread that orders them (texts, ids and
// records in the order of the file) to the parser threads. None of these locks is taken while
// another is held, and none is re-entered, so plain std::mutex serves.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "deferred_texts.h"
#include "ifc/step_param.h"
#include "ifc/step_scanner.h"

// One parse job: a run of consecutive instance records, their texts one after another, the strings
// decoded from them until they are pooled, the records to fill and the tokenizer state. Jobs carry several records so that the locks of the ring and
// the free list are taken once per run rather than once per record.
struct Make_Entity {
  static constexpr std::size_t max_records = 256;
  static constexpr std::size_t max_text = 64 * 1024;

  struct Item {
    Step_Entity* entity;  // null until the job is ordered
    std::size_t offset;  // of the record's text in `text`
    std::size_t length;
    std::uint64_t file_offset;  // where the record began in the input
  };
  std::uint64_t sequence = 0;  // jobs are numbered in file order
  std::string text;
  std::vector<Item> items;
  Deferred_Texts texts;
  Step_Scanner scanner;

  bool full() const { return items.size() >= max_records || text.size() >= max_text; }
  void clear() {
    text.clear();
    items.clear();
    texts.clear();
  }
};

// Owns every job of one file read; idle jobs wait on the free list.
class Job_Free_List {
 public:
  // The last idle job, or a new one.
  Make_Entity* take();
  void give_back(Make_Entity* job);
  std::size_t jobs_made() const { return all_.size(); }

 private:
  std::mutex lock_;
  std::vector<Make_Entity*> idle_;
  std::vector<std::unique_ptr<Make_Entity>> all_;  // touched by the reading thread only
};

// Ring of jobs from one writing thread to one or more taking threads, holding up to `capacity` jobs.
class Circ_Str_Buffer {
 public:
  // Jobs enough for 10,000 records: the ring in front of the parser threads.
  static constexpr std::size_t parse_capacity =
      (10000 + Make_Entity::max_records - 1) / Make_Entity::max_records;

  explicit Circ_Str_Buffer(std::size_t capacity = parse_capacity);

  // Writing thread: waits while the ring is full, then adds the job.
  void push(Make_Entity* job);
  // Writing thread: no more jobs will come; waiting takers wake up.
  void finish();
  // Taking threads: the next job; waits while the ring is empty and not finished; null once it
  // is empty and finished.
  Make_Entity* pop();
  std::size_t count();

 private:
  std::mutex lock_;
  std::condition_variable not_full_;
  std::condition_variable not_empty_;
  const std::size_t capacity_;
  std::vector<Make_Entity*> slots_;
  // A waiting writer is woken when no more than this many jobs are left.
  const std::size_t wake_writer_at_;
  // A waiting taker is woken once this many jobs wait (or the ring is finished): each wake-up
  // then serves a run of jobs, and the writer makes fewer wake-up calls.
  static constexpr std::size_t wake_reader_at = 4;

  std::size_t count_ = 0;
  std::size_t read_ = 0;
  std::size_t write_;
  bool finished_ = false;
  bool writer_waiting_ = false;  // the writer waits on not full
  int readers_waiting_ = 0;      // takers waiting on not empty
};
