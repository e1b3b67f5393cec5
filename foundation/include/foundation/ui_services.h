#pragma once
// Numbered warnings and the wait window as the Qt-free core sees them. The reader, the model-tree
// build and the geometry run report through these; the application installs its dialogs behind
// them, tests and command-line tools a headless implementation.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/text_format.h"

// Arguments of a numbered message: an integer for %d, a UTF-16 text for %s. A text argument only
// refers to its characters; it lives as long as the call it is passed to.
using Warning_Arg = Text_Arg;
using Warning_Args = std::span<const Text_Arg>;

// Results of show_warning.
constexpr int warning_result_ok = 13;      // OK or Yes
constexpr int warning_result_cancel = 27;  // Cancel
constexpr int warning_result_no = 32;      // No

// The wait window behind a Progress_Bar.
class Wait_Window {
 public:
  virtual ~Wait_Window() = default;
  // Message := warning-table row formatted with the arguments; the position restarts at 0.
  virtual void set_text(int row, Warning_Args args) = 0;
  virtual void set_caption(std::u16string_view caption) = 0;
  // Position 0..100. Returns false once the user pressed Stop, and for every call after that.
  virtual bool set_position(int value) = 0;
};

// What the application (or a headless stand-in) provides to the core. Main thread only.
class Ui_Services {
 public:
  virtual ~Ui_Services() = default;
  // Shows warning-table row `row` formatted with the arguments and waits for the user; returns
  // warning_result_ok, _cancel, _no, or minus the dialog's result for anything else.
  virtual int show_warning(int row, Warning_Args args) = 0;
  // Opens a modeless wait window showing row `row`, with a progress bar, and a Stop button when
  // asked. Never null.
  virtual std::unique_ptr<Wait_Window> open_wait_window(bool with_stop, int row,
                                                        Warning_Args args) = 0;
  // Lets the application handle pending window messages during a long main-thread operation
  // (the caller blocks user input meanwhile; handlers may still re-enter the core). Headless
  // services do nothing.
  virtual void pump_events() {}
};

// Installs the services (not owned); null restores the built-in quiet services, which answer
// every warning with OK and never stop. Returns the services installed before.
Ui_Services* set_ui_services(Ui_Services* services);
Ui_Services& ui_services();

int show_warning_args(int row, Warning_Args args);
// Processes pending window messages through the installed services.
void pump_events();

template <class... Args>
int show_warning(int row, const Args&... args) {
  const std::array<Warning_Arg, sizeof...(Args)> list{Warning_Arg(args)...};
  return show_warning_args(row, list);
}

// The wait window of a long operation: creating one shows it, destroying it closes it.
class Progress_Bar {
 public:
  template <class... Args>
  Progress_Bar(bool with_stop, int row, const Args&... args) {
    const std::array<Warning_Arg, sizeof...(Args)> list{Warning_Arg(args)...};
    open(with_stop, row, list);
  }
  ~Progress_Bar();
  Progress_Bar(const Progress_Bar&) = delete;
  Progress_Bar& operator=(const Progress_Bar&) = delete;

  template <class... Args>
  void set_text(int row, const Args&... args) {
    const std::array<Warning_Arg, sizeof...(Args)> list{Warning_Arg(args)...};
    dialog_->set_text(row, list);
  }
  void set_caption(std::u16string_view caption) { dialog_->set_caption(caption); }
  // False once Stop was pressed.
  bool set_position(int value) { return dialog_->set_position(value); }

  // Share divisor: when a stage is one share of a longer operation, it scales its percentage by
  // 100 / range. 0 means the stage owns the whole bar.
  int range() const { return range_; }
  void set_range(int range) { range_ = range; }

 private:
  void open(bool with_stop, int row, Warning_Args args);

  std::unique_ptr<Wait_Window> dialog_;
  int range_ = 0;
};
