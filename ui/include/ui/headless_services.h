#pragma once
// Ui_Services without a screen, for tests and command-line tools: warnings are formatted from the
// warning table, recorded and optionally echoed to a stream; the wait window records its texts and
// positions and can be scripted to report Stop at a given call.

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/ui_services.h"
#include "ui/warning_table.h"

class Headless_Services final : public Ui_Services {
 public:
  struct Shown_Warning {
    int row = 0;
    Message_Request request;
    int result = 0;  // what show_warning returned
  };

  Headless_Services() = default;
  Headless_Services(const Headless_Services&) = delete;
  Headless_Services& operator=(const Headless_Services&) = delete;

  // Warnings are written as "caption: text" lines to `stream` (null: not written).
  void set_echo(std::FILE* stream) { echo_ = stream; }
  // The dialog result the simulated user gives (default: the first button). escape_answer()
  // makes every later warning answered as if Esc was pressed.
  void set_answer(int dialog_result) { answer_ = dialog_result; }
  static constexpr int escape_answer = -1000;
  // The wait window reports Stop from the n-th set_position call on (1-based); 0: never.
  void set_stop_at_position_call(long n) { stop_at_ = n; }

  const std::vector<Shown_Warning>& warnings() const { return warnings_; }
  const std::vector<std::u16string>& progress_texts() const { return progress_texts_; }
  const std::vector<std::u16string>& captions() const { return captions_; }
  long position_calls() const { return position_calls_; }
  int last_position() const { return last_position_; }
  int windows_opened() const { return windows_opened_; }
  int windows_open() const { return windows_open_; }
  bool stop_reported() const { return stopped_; }

  int show_warning(int row, Warning_Args args) override;
  std::unique_ptr<Wait_Window> open_wait_window(bool with_stop, int row,
                                                Warning_Args args) override;

 private:
  class Window;
  friend class Window;

  std::FILE* echo_ = nullptr;
  int answer_ = 0;
  long stop_at_ = 0;
  std::vector<Shown_Warning> warnings_;
  std::vector<std::u16string> progress_texts_;
  std::vector<std::u16string> captions_;
  long position_calls_ = 0;
  int last_position_ = -1;
  int windows_opened_ = 0;
  int windows_open_ = 0;
  bool stopped_ = false;
};

// Installs services for the lifetime of the scope and restores the ones before.
class Scoped_Ui_Services {
 public:
  explicit Scoped_Ui_Services(Ui_Services& services) : before_(set_ui_services(&services)) {}
  ~Scoped_Ui_Services() { set_ui_services(before_); }
  Scoped_Ui_Services(const Scoped_Ui_Services&) = delete;
  Scoped_Ui_Services& operator=(const Scoped_Ui_Services&) = delete;

 private:
  Ui_Services* before_;
};
