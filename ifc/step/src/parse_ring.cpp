#include "parse_ring.h"

Make_Entity* Job_Free_List::take() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!idle_.empty()) {
      Make_Entity* job = idle_.back();
      idle_.pop_back();
      return job;
    }
  }
  all_.push_back(std::make_unique<Make_Entity>());
  return all_.back().get();
}

void Job_Free_List::give_back(Make_Entity* job) {
  job->clear();
  std::lock_guard<std::mutex> guard(lock_);
  idle_.push_back(job);
}

Circ_Str_Buffer::Circ_Str_Buffer(std::size_t capacity)
    : capacity_(capacity < 1 ? 1 : capacity),
      slots_(capacity_, nullptr),
      wake_writer_at_(capacity_ / 2),
      write_(capacity_ - 1) {}

void Circ_Str_Buffer::push(Make_Entity* job) {
  bool wake = false;
  {
    std::unique_lock<std::mutex> guard(lock_);
    if (count_ >= capacity_) {
      writer_waiting_ = true;
      not_full_.wait(guard, [this] { return count_ < capacity_; });
      writer_waiting_ = false;
    }
    write_ = (write_ + 1) % capacity_;
    slots_[write_] = job;
    ++count_;
    wake = readers_waiting_ != 0 && count_ >= wake_reader_at;
  }
  if (wake) not_empty_.notify_one();
}

void Circ_Str_Buffer::finish() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    finished_ = true;
  }
  not_empty_.notify_all();
  not_full_.notify_all();
}

Make_Entity* Circ_Str_Buffer::pop() {
  Make_Entity* job = nullptr;
  bool wake = false;
  {
    std::unique_lock<std::mutex> guard(lock_);
    if (count_ == 0 && !finished_) {
      ++readers_waiting_;
      not_empty_.wait(guard, [this] { return count_ != 0 || finished_; });
      --readers_waiting_;
    }
    if (count_ == 0) return nullptr;
    job = slots_[read_];
    read_ = (read_ + 1) % capacity_;
    --count_;
    // The writer, waiting on a full ring, is woken once the ring has room for a run of jobs
    // rather than at every pop, so that it fills the ring in one go.
    wake = writer_waiting_ && count_ <= wake_writer_at_;
  }
  if (wake) not_full_.notify_one();
  return job;
}

std::size_t Circ_Str_Buffer::count() {
  std::lock_guard<std::mutex> guard(lock_);
  return count_;
}
