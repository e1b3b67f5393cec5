#pragma once
// The bounded job stack of the geometry run's worker stages: the main thread pushes jobs (host
// nodes for the openings, meshes for the feature edges), the workers pop them. At most
// `capacity` jobs wait, so the producer never runs far ahead. One lock guards every field; the
// producer waits while the stack is full, the workers while it is empty and not finished. A
// producer that found the stack full is woken only once the workers have taken half of it: woken
// for every job taken, it would trade places with a worker at each pop.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

template <class T>
class Geometry_Job_Stack {
 public:
  static constexpr int capacity = 1000;
  // A waiting producer goes on once no more than this many jobs wait.
  static constexpr int refill_level = capacity / 2;

  // Room for `capacity` jobs, empty, not finished, nothing walked.
  void open() {
    std::lock_guard<std::mutex> hold(lock_);
    items_.assign(capacity, nullptr);
    top_ = -1;
    stop_ = false;
    producer_waits_ = false;
    walked_ = 0;
  }
  void close() {
    std::lock_guard<std::mutex> hold(lock_);
    items_.clear();
    items_.shrink_to_fit();
    top_ = -1;
  }

  // Producer: waits while the stack is full, then pushes the job.
  void push(T* item) {
    std::unique_lock<std::mutex> hold(lock_);
    wait_for_room(hold);
    items_[size_t(++top_)] = item;
    not_empty_.notify_one();
  }

  // Producer: pushes the jobs in order, waiting whenever the stack is full. The workers are
  // woken once per run of jobs rather than once per job: with small jobs, waking a worker for
  // each would cost the producer more than the job itself.
  void push_all(T* const* items, size_t count) {
    if (count == 0) return;
    std::unique_lock<std::mutex> hold(lock_);
    size_t i = 0;
    while (i < count) {
      wait_for_room(hold);
      while (i < count && top_ < capacity - 1) items_[size_t(++top_)] = items[i++];
      not_empty_.notify_all();
    }
  }

  // Worker: adds its walked count, then waits for a job; null once the stack is empty and the
  // producer has finished.
  T* pop(int64_t walked = 0) {
    std::unique_lock<std::mutex> hold(lock_);
    walked_ += walked;
    not_empty_.wait(hold, [this] { return top_ >= 0 || stop_; });
    if (top_ < 0) return nullptr;
    T* item = items_[size_t(top_--)];
    if (producer_waits_ && top_ < refill_level) not_full_.notify_one();
    return item;
  }

  // Producer: no more jobs; the workers end once the stack is empty.
  void finish() {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
    not_empty_.notify_all();
  }

  // The nodes the workers reported as walked since the last call.
  int64_t take_walked() {
    std::lock_guard<std::mutex> hold(lock_);
    const int64_t w = walked_;
    walked_ = 0;
    return w;
  }

 private:
  // When the stack is full: waits until the workers have taken it down to the refill level.
  void wait_for_room(std::unique_lock<std::mutex>& hold) {
    if (top_ < capacity - 1) return;
    producer_waits_ = true;
    not_full_.wait(hold, [this] { return top_ < refill_level; });
    producer_waits_ = false;
  }

  std::mutex lock_;
  std::condition_variable not_full_;
  std::condition_variable not_empty_;
  std::vector<T*> items_;
  int top_ = -1;
  bool stop_ = false;
  bool producer_waits_ = false;
  int64_t walked_ = 0;
};
