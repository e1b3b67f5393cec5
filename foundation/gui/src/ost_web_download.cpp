#include "foundation/gui/ost_web_download.h"

#include <sys/utsname.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "foundation/gui/qt_text.h"
#include "foundation/text_format.h"
#include "foundation/version_info.h"

namespace {

constexpr int kLibraryTextTimeLeft = 35;
constexpr int kLibraryTextReceived = 36;
// The labels change every 8th block; the time left only when it moved by more than 5 s.
constexpr uint64_t kLabelEveryBlocks = 8;
constexpr int64_t kTimeLeftStep = 5;

std::string program_file_name() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("corvane-view") : exe.filename().string();
}

// "Linux M.m" from the kernel release ("6.1.0-13-amd64" gives 6.1).
std::string system_text() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  char* end = nullptr;
  const long major = std::strtol(name.release, &end, 10);
  const long minor = (end != nullptr && *end == '.') ? std::strtol(end + 1, nullptr, 10) : 0;
  return "Linux " + std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

// Shows the transfer in the progress window and keeps the window's events going.
class Ost_WebDownload::Progress : public Download_Listener {
 public:
  Progress(Ost_WebDownload& download, bool quiet)
      : download_(download), quiet_(quiet), start_(std::chrono::steady_clock::now()) {}

  void transfer_started(uint64_t length) override {
    Tforma* form = download_.form_;
    if (form == nullptr) return;
    // The bar counts in units that keep the length within its int range.
    while ((length >> shift_) > static_cast<uint64_t>(INT32_MAX)) ++shift_;
    if (!quiet_) {
      form->pb->setRange(0, static_cast<int>(length >> shift_));
      form->pb->setValue(0);
    }
    form->setWindowTitle(to_qstring(download_.caption_));
    form->show();
    const bool picture = form->image_logo->pixmap().height() > 0;
    form->pnl_txt->setVisible(picture);
    form->pnl_line2->setVisible(picture);
    size_label_ = picture ? form->label : form->label2;
    time_label_ = picture ? form->label_left : form->label_left2;
  }

  bool block_received(uint64_t block, uint64_t received, uint64_t length) override {
    Tforma* form = download_.form_;
    if (form != nullptr && !quiet_ && block % kLabelEveryBlocks == 0) show(*form, received, length);
    return keep_going();
  }

  bool idle() override { return keep_going(); }

 private:
  void show(Tforma& form, uint64_t received, uint64_t length) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count();
    const int64_t left = download_seconds_left(received, length, elapsed);
    if (time_label_ != nullptr && std::llabs(left - last_shown_) > kTimeLeftStep) {
      const Time_Left_Parts parts = time_left_parts(left);
      time_label_->setText(to_qstring(
          format_text(library_text(kLibraryTextTimeLeft), parts.minutes, parts.seconds)));
      last_shown_ = left;
    }
    if (size_label_ != nullptr) {
      size_label_->setText(to_qstring(
          format_text(library_text(kLibraryTextReceived), received >> 10, length >> 10)));
    }
    form.pb->setValue(static_cast<int>(received >> shift_));
  }

  // Lets the window handle its events (the break button); false once break was pressed.
  bool keep_going() {
    if (download_.form_ == nullptr) return true;
    QCoreApplication::processEvents();
    return download_.form_ == nullptr || !download_.form_->break_pressed();
  }

  Ost_WebDownload& download_;
  bool quiet_;
  std::chrono::steady_clock::time_point start_;
  int shift_ = 0;
  int64_t last_shown_ = 0;
  QLabel* size_label_ = nullptr;
  QLabel* time_label_ = nullptr;
};

Ost_WebDownload::Ost_WebDownload(QWidget* owner) : owner_(owner) { set_version_info(); }

Ost_WebDownload::~Ost_WebDownload() { delete form_.data(); }

void Ost_WebDownload::set_caption(const std::u16string& caption) {
  caption_ = caption;
  if (form_ != nullptr) form_->setWindowTitle(to_qstring(caption_));
}

Tforma* Ost_WebDownload::create_form() {
  if (form_ == nullptr) form_ = new Tforma(owner_);
  return form_;
}

QLabel* Ost_WebDownload::get_picture() { return create_form()->image_logo; }

bool Ost_WebDownload::get_break() const { return form_ != nullptr && form_->break_pressed(); }

void Ost_WebDownload::set_version_info() {
  std::string version;
  try {
    version = utf16_to_w1250(program_version().version_text());
  } catch (const Version_Exception&) {
    version = "v.0.0.0";
  }
  user_agent_ = program_file_name() + " " + version + " (Linux; U; " + system_text() + "; pl)";
}

bool Ost_WebDownload::DownloadFile(const std::string& url, const std::u16string& path, bool quiet,
                                   uint64_t maximum) {
  if (!quiet) create_form();
  Download_Request request;
  request.url = url;
  request.user_agent = user_agent_;
  request.maximum = maximum;
  request.timeouts = timeouts_;
  request.secure_only = secure_only_;
  Progress progress(*this, quiet);
  last_result_ = download_file(request, path, &progress);
  if (last_result_ == Download_Result::broken && get_break()) broken_ = true;
  if (form_ != nullptr) form_->hide();
  return last_result_ == Download_Result::ok;
}
