#pragma once
// The parts of a model that the workers of a parallel run (the geometry run) share, by who fills
// them. Each kind holds its part and the one way to write it, so that the thread check sits
// where every writer and every worker passes, not in readers a subclass may replace:
//
//  - Prepared_Part: filled on the main thread before the workers start, read const afterwards
//    (curve points, profile outlines). A worker that would fill one, or reads one never filled,
//    stops.
//  - Owned_Part: written only by the job that owns it (the job says so with a Job_Owner_Mark),
//    or by an earlier wave of the run, read const afterwards (product boxes, boolean operands).
//    Such parts are written on workers, each by its own job; a worker that would write one its
//    job does not own stops.
#include <utility>

#include "foundation/thread_check.h"

// For the length of the scope the calling thread runs the job that owns `owner`'s parts (one
// owner at a time; marks nest). Nothing without the thread checks.
class Job_Owner_Mark {
 public:
  explicit Job_Owner_Mark([[maybe_unused]] const void* owner) {
    if constexpr (thread_checks_on) {
      previous_ = current();
      current() = owner;
    }
  }
  ~Job_Owner_Mark() {
    if constexpr (thread_checks_on) current() = previous_;
  }
  Job_Owner_Mark(const Job_Owner_Mark&) = delete;
  Job_Owner_Mark& operator=(const Job_Owner_Mark&) = delete;

  static bool owns(const void* owner) { return current() == owner; }

 private:
  static const void*& current() {
    thread_local const void* owner = nullptr;
    return owner;
  }

  const void* previous_ = nullptr;
};

// `Part` names the part in the check's message (an inline constexpr char array: "a curve's
// points"), so that the name costs the part no memory.
template <class T, const char* Part>
class Prepared_Part {
 public:
  Prepared_Part() = default;
  Prepared_Part(const Prepared_Part&) = delete;
  Prepared_Part& operator=(const Prepared_Part&) = delete;

  bool prepared() const { return prepared_; }
  // The part; read before it was filled it is what T starts as (on a worker: a stop).
  const T& get() const {
    if constexpr (thread_checks_on)
      if (!prepared_ && Run_Worker_Mark::on_worker())
        thread_check_failed(Part, "read on a worker before it was prepared");
    return value_;
  }
  // Fills the part once: fill(T&) returns whether it filled it (false leaves it to a later call).
  // Later calls do nothing.
  template <class Fill>
  void prepare(Fill&& fill) {
    if (prepared_) return;
    if constexpr (thread_checks_on)
      if (Run_Worker_Mark::on_worker()) thread_check_failed(Part, "to be prepared on a worker");
    if (std::forward<Fill>(fill)(value_)) prepared_ = true;
  }

 private:
  T value_{};
  bool prepared_ = false;
};

// `Part` names the part as Prepared_Part's does; `owner` is what the job that may write it names
// in its Job_Owner_Mark.
template <class T, const char* Part>
class Owned_Part {
 public:
  Owned_Part() = default;
  Owned_Part(const Owned_Part&) = delete;
  Owned_Part& operator=(const Owned_Part&) = delete;

  bool written() const { return written_; }
  // The part as written (read const by any job once written).
  const T& get() const { return value_; }
  // The part to write, and written from then on; on a worker only by the owner's job.
  T& write(const void* owner) {
    check_writer(owner, "written on a worker by a job that does not own it");
    written_ = true;
    return value_;
  }
  // To be written again (its value stays until then).
  void reset(const void* owner) {
    if (!written_) return;
    check_writer(owner, "reset on a worker by a job that does not own it");
    written_ = false;
  }

 private:
  void check_writer([[maybe_unused]] const void* owner, [[maybe_unused]] const char* what) const {
    if constexpr (thread_checks_on)
      if (Run_Worker_Mark::on_worker() && !Job_Owner_Mark::owns(owner))
        thread_check_failed(Part, what);
  }

  T value_{};
  bool written_ = false;
};

// An owned part whose value sits beside it in its holder (an item's mesh): the part is whether
// it was written, and write_once the one way to write it.
template <const char* Part>
class Owned_Part<void, Part> {
 public:
  Owned_Part() = default;
  Owned_Part(const Owned_Part&) = delete;
  Owned_Part& operator=(const Owned_Part&) = delete;

  bool written() const { return written_; }
  // write() unless it was written (by the owner's job, or by an earlier wave): then it is only
  // read, on any job.
  template <class Write>
  void write_once(const void* owner, Write&& write) {
    if (written_) return;
    rewrite(owner, std::forward<Write>(write));
  }
  // write() whether or not it was written before; on a worker only by the owner's job.
  template <class Write>
  void rewrite(const void* owner, Write&& write) {
    check_writer(owner, "written on a worker by a job that does not own it");
    std::forward<Write>(write)();
    written_ = true;
  }
  void reset(const void* owner) {
    if (!written_) return;
    check_writer(owner, "reset on a worker by a job that does not own it");
    written_ = false;
  }

 private:
  static void check_writer([[maybe_unused]] const void* owner, [[maybe_unused]] const char* what) {
    if constexpr (thread_checks_on)
      if (Run_Worker_Mark::on_worker() && !Job_Owner_Mark::owns(owner))
        thread_check_failed(Part, what);
  }

  bool written_ = false;
};
