#pragma once
// Guards an object's recursive operations against reference loops in a malformed file.
#include <algorithm>
#include <vector>

// Marks an object busy on the calling thread for the length of a call; a call that finds it busy
// already does nothing, which is how a loop of references (a curve or profile reaching itself)
// ends. The marks are the thread's own, never the object's: the geometry run's workers read
// curves and profiles that several items share, and none of them writes to those objects.
class Busy_Mark {
 public:
  explicit Busy_Mark(const void* object) : object_(object) {
    std::vector<const void*>& marks = busy_objects();
    entered_ = std::find(marks.begin(), marks.end(), object) == marks.end();
    if (entered_) marks.push_back(object);
  }
  ~Busy_Mark() {
    if (!entered_) return;
    // Marks end in the reverse order of their start; search from the end all the same.
    std::vector<const void*>& marks = busy_objects();
    auto it = std::find(marks.rbegin(), marks.rend(), object_);
    if (it != marks.rend()) marks.erase(std::next(it).base());
  }
  Busy_Mark(const Busy_Mark&) = delete;
  Busy_Mark& operator=(const Busy_Mark&) = delete;
  bool entered() const { return entered_; }

 private:
  // Short: as deep as the nesting of the objects being built.
  static std::vector<const void*>& busy_objects() {
    thread_local std::vector<const void*> marks;
    return marks;
  }

  const void* object_;
  bool entered_ = false;
};
