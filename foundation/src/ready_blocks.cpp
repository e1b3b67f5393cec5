#include "foundation/ready_blocks.h"

#include <sys/mman.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/huge_blocks.h"
#include "huge_block_mapping.h"

namespace {

constexpr std::size_t small_page_size = 4096;

// Faults the whole block in now: at once where the system can, else by writing each page.
void write_pages(void* block) {
  if (madvise(block, huge_page_size, MADV_POPULATE_WRITE) == 0) return;
  auto* bytes = static_cast<volatile unsigned char*>(block);
  for (std::size_t at = 0; at < huge_page_size; at += small_page_size) bytes[at] = 0;
}

class Ready_Block_Filler {
 public:
  ~Ready_Block_Filler() { stop_all(); }

  void start(std::size_t ready_count, int fillers) {
    std::lock_guard<std::mutex> control(control_);
    if (users_++ > 0) return;
    {
      std::lock_guard<std::mutex> guard(lock_);
      wanted_ = ready_count;
      stopping_ = false;
    }
    for (int k = 0; k < (fillers < 1 ? 1 : fillers); ++k) threads_.emplace_back([this] { fill(); });
  }

  void stop() {
    std::lock_guard<std::mutex> control(control_);
    if (users_ == 0 || --users_ > 0) return;
    end_thread();
  }

  void* take() {
    void* block = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (ready_.empty()) return nullptr;
      block = ready_.back();
      ready_.pop_back();
    }
    room_.notify_one();
    return block;
  }

  std::size_t waiting() {
    std::lock_guard<std::mutex> guard(lock_);
    return ready_.size();
  }

 private:
  void fill() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      room_.wait(guard, [this] { return stopping_ || ready_.size() < wanted_; });
      if (stopping_) return;
      guard.unlock();
      void* block = map_huge_block(huge_page_size);
      write_pages(block);
      guard.lock();
      // A block made while stopping is still queued: the stop unmaps it with the others.
      ready_.push_back(block);
    }
  }

  void end_thread() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::vector<void*> left;
    {
      std::lock_guard<std::mutex> guard(lock_);
      left.swap(ready_);
    }
    for (void* block : left) huge_block_unmap(block, huge_page_size);
  }

  // At program exit a session that was never closed still ends its thread.
  void stop_all() {
    std::lock_guard<std::mutex> control(control_);
    if (users_ == 0) return;
    users_ = 0;
    end_thread();
  }

  std::mutex control_;  // start and stop; held while the threads start or end
  int users_ = 0;
  std::vector<std::thread> threads_;
  std::mutex lock_;  // the queue
  std::condition_variable room_;
  std::vector<void*> ready_;
  std::size_t wanted_ = 0;
  bool stopping_ = false;
};

Ready_Block_Filler& filler() {
  static Ready_Block_Filler f;
  return f;
}

}  // namespace

void ready_blocks_start(std::size_t ready_count, int fillers) {
  filler().start(ready_count, fillers);
}
void ready_blocks_stop() { filler().stop(); }
void* ready_block_take() { return filler().take(); }
std::size_t ready_blocks_waiting() { return filler().waiting(); }
