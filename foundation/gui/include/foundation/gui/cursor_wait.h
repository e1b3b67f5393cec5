#pragma once
// Hourglass cursor for the duration of a scope. The cursor that was current before comes back on
// restore() or when the guard goes out of scope (exceptions included), exactly once.

class CursorWait {
 public:
  CursorWait();
  CursorWait(const CursorWait&) = delete;
  CursorWait& operator=(const CursorWait&) = delete;
  ~CursorWait();

  // Sets the saved cursor again; later calls and the destructor do nothing more.
  void restore();

 private:
  bool active_ = false;
};
