#pragma once
// Ost_WebDownload: fetches one URL into a local file, optionally with the progress window
// (received size, time left, a break button), on the main thread: the window's events are
// processed while the transfer runs. The checks are those of download_file (200, a
// Content-Length above 0 and within the maximum, all of it received; a failed download leaves
// no file). Make a new component for each download: the break stays pressed.

#include <QPointer>

#include <cstdint>
#include <string>

#include "foundation/gui/download_form.h"
#include "foundation/web_download.h"

class QLabel;
class QWidget;

class Ost_WebDownload {
 public:
  // `owner` (may be null) is the parent of the progress window.
  explicit Ost_WebDownload(QWidget* owner = nullptr);
  ~Ost_WebDownload();
  Ost_WebDownload(const Ost_WebDownload&) = delete;
  Ost_WebDownload& operator=(const Ost_WebDownload&) = delete;

  // Whether the HTTP library could be initialised; without it every download fails.
  bool IsDllLoaded() const { return library_.loaded(); }

  void set_caption(const std::u16string& caption);
  Tforma* create_form();
  // The picture of the progress window (the window is made when needed); none by default.
  QLabel* get_picture();
  // Whether the progress window's break button was pressed (false without a window).
  bool get_break() const;
  // True when the last download ended because the break button was pressed.
  bool broken() const { return broken_; }

  // User agent: program file name, " ", its version text, " (Linux; U; Linux M.m; pl)".
  void set_version_info();
  const std::string& user_agent() const { return user_agent_; }

  // Connect and receive time-outs (4000 ms) and connect retries (4).
  void set_timeout_options(const Download_Timeouts& timeouts) { timeouts_ = timeouts; }
  const Download_Timeouts& timeout_options() const { return timeouts_; }
  // Only https addresses and redirects (plain http to the loopback host alone).
  void set_secure_only(bool on) { secure_only_ = on; }

  // Downloads `url` into `path`; true only for a complete download. `quiet` shows no progress
  // window (one that exists still keeps the break button working); a maximum of 0 accepts any
  // length.
  bool DownloadFile(const std::string& url, const std::u16string& path, bool quiet,
                    uint64_t maximum);
  Download_Result last_result() const { return last_result_; }

 private:
  class Progress;

  Curl_Library library_;
  QWidget* owner_;
  std::u16string caption_;
  std::string user_agent_;
  Download_Timeouts timeouts_;
  QPointer<Tforma> form_;
  bool broken_ = false;
  bool secure_only_ = false;
  Download_Result last_result_ = Download_Result::ok;
};
