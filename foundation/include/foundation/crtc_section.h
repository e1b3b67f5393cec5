#pragma once
// The program's lock for data shared between threads (the reader's ring and free lists, the
// face pool). Not re-entrant: no user takes it twice on one thread, and the reader's ring waits
// on condition variables, which need a plain mutex.

#include <condition_variable>
#include <mutex>

class Crtc_Section {
 public:
  Crtc_Section() = default;
  Crtc_Section(const Crtc_Section&) = delete;
  Crtc_Section& operator=(const Crtc_Section&) = delete;

  void enter() { mutex_.lock(); }
  void leave() { mutex_.unlock(); }

  // Standard lock names, so std::lock_guard / std::unique_lock work on it.
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }

  // Waits on condition while the section is entered by the caller; returns entered again once
  // ready() holds.
  template <class Ready>
  void wait(std::condition_variable& condition, Ready ready) {
    std::unique_lock<std::mutex> held(mutex_, std::adopt_lock);
    condition.wait(held, ready);
    held.release();
  }

 private:
  std::mutex mutex_;
};
