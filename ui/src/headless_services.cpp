/*
 * Answers warnings and wait windows without a display and records what would have been shown. Each
 * Window writes its texts, captions and positions into the services object it refers to, so that
 * object must outlive its windows.
 */
#include "ui/headless_services.h"

#include "foundation/codepage.h"

class Headless_Services::Window final : public Wait_Window {
 public:
  Window(Headless_Services& owner, bool with_stop) : owner_(owner), with_stop_(with_stop) {
    ++owner_.windows_opened_;
    ++owner_.windows_open_;
  }
  ~Window() override { --owner_.windows_open_; }

  void set_text(int row, Warning_Args args) override {
    owner_.progress_texts_.push_back(format_warning_text(row, args));
    set_position(0);
  }
  void set_caption(std::u16string_view caption) override { owner_.captions_.emplace_back(caption); }
  bool set_position(int value) override {
    // The count belongs to the owner and runs on across windows, and set_text adds to it too. With
    // stop_at_ 3 and a count of 0, one set_text and two set_position calls make the last return
    // false.
    ++owner_.position_calls_;
    owner_.last_position_ = value;
    // Stop stays pressed for the window's life, as with the real button.
    if (with_stop_ && owner_.stop_at_ > 0 && owner_.position_calls_ >= owner_.stop_at_)
      stopped_ = true;
    if (stopped_) owner_.stopped_ = true;
    return !stopped_;
  }

 private:
  Headless_Services& owner_;
  bool with_stop_;
  bool stopped_ = false;
};

int Headless_Services::show_warning(int row, Warning_Args args) {
  Shown_Warning shown;
  shown.row = row;
  const int result = show_warning_with(
      [&](const Message_Request& request) {
        shown.request = request;
        const auto buttons = standard_button_results(request.flags & message_buttons_mask);
        // The escape answer picks the last standard button and 0 the first; another value is
        // returned unchecked.
        if (answer_ == escape_answer) return buttons.empty() ? 0 : buttons.back();
        if (answer_ != 0) return answer_;
        return buttons.empty() ? 0 : buttons.front();
      },
      row, args);
  shown.result = result;
  if (echo_ != nullptr) {
    std::fprintf(echo_, "%s: %s\n", utf16_to_utf8(shown.request.caption).c_str(),
                 utf16_to_utf8(shown.request.text).c_str());
    std::fflush(echo_);
  }
  warnings_.push_back(std::move(shown));
  return result;
}

std::unique_ptr<Wait_Window> Headless_Services::open_wait_window(bool with_stop, int row,
                                                                 Warning_Args args) {
  auto window = std::make_unique<Window>(*this, with_stop);
  // Recorded directly, since set_text would count as a position call.
  progress_texts_.push_back(format_warning_text(row, args));
  return window;
}
