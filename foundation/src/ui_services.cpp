#include "foundation/ui_services.h"

namespace {

class Quiet_Wait_Window final : public Wait_Window {
 public:
  void set_text(int, Warning_Args) override {}
  void set_caption(std::u16string_view) override {}
  bool set_position(int) override { return true; }
};

// Used until the application or a test installs its own: a load without a window never stops,
// and a warning nobody can see is answered as if OK had been pressed.
class Quiet_Services final : public Ui_Services {
 public:
  int show_warning(int, Warning_Args) override { return warning_result_ok; }
  std::unique_ptr<Wait_Window> open_wait_window(bool, int, Warning_Args) override {
    return std::make_unique<Quiet_Wait_Window>();
  }
};

Quiet_Services quiet_services;
Ui_Services* installed = nullptr;

}  // namespace

Ui_Services* set_ui_services(Ui_Services* services) {
  Ui_Services* before = installed;
  installed = services;
  return before;
}

Ui_Services& ui_services() { return installed != nullptr ? *installed : quiet_services; }

int show_warning_args(int row, Warning_Args args) { return ui_services().show_warning(row, args); }

void pump_events() { ui_services().pump_events(); }

void Progress_Bar::open(bool with_stop, int row, Warning_Args args) {
  dialog_ = ui_services().open_wait_window(with_stop, row, args);
  if (!dialog_) dialog_ = std::make_unique<Quiet_Wait_Window>();
}

Progress_Bar::~Progress_Bar() = default;
