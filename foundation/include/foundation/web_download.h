#pragma once
// One URL fetched by HTTP or HTTPS GET into a local file (libcurl; the environment's proxy
// settings apply, HTTPS certificates and host names are verified). A download counts as
// complete only when the server answered 200 with a Content-Length above 0 and within the
// maximum, and exactly that many bytes arrived; on every other outcome the local file is
// deleted, so a partial file is never handed on. Redirects are followed between http and https
// only. Nothing downloaded is run here.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

struct Download_Timeouts {
  int connect_ms = 4000;    // for making the connection
  int receive_ms = 4000;    // longest wait for data once connected
  int connect_retries = 4;  // further attempts when the connection cannot be made
};

struct Download_Request {
  std::string url;
  std::string user_agent;       // "" sends none
  std::string request_headers;  // extra header lines separated by CR LF; "" for none
  uint64_t maximum = 0;         // largest accepted Content-Length; 0 accepts any
  Download_Timeouts timeouts;
  // The address and every redirect must pass download_address_allowed; a refused one fails
  // with connect_failed before any connection to it.
  bool secure_only = false;
};

// An address fit for downloading code or data the user relies on: https, or plain http to the
// loopback host only (127.0.0.1, [::1]); no blanks or control characters.
bool download_address_allowed(std::string_view address);

enum class Download_Result {
  ok,
  no_library,        // libcurl could not be initialised
  cannot_open_file,  // the local file cannot be created
  connect_failed,    // no connection (after the retries), or the URL or a redirect is refused
  http_status,       // the final answer was not 200
  no_length,         // no Content-Length
  too_large,         // Content-Length above the maximum, or more data than announced
  empty,             // Content-Length 0
  read_failed,       // the transfer failed or timed out
  write_failed,      // the local file could not be written
  truncated,         // fewer bytes than announced arrived
  broken,            // the listener broke the transfer
};

// Short English name of a result, for logs and test messages.
const char* download_result_name(Download_Result result);

// Told how the transfer goes; runs on the downloading thread, inside the transfer.
class Download_Listener {
 public:
  virtual ~Download_Listener() = default;
  // The answer was accepted (200, length within the maximum); the body follows.
  virtual void transfer_started(uint64_t length) { (void)length; }
  // A block of at most 64 KiB was written; blocks are numbered from 0. False breaks.
  virtual bool block_received(uint64_t block, uint64_t received, uint64_t length) {
    (void)block, (void)received, (void)length;
    return true;
  }
  // Called repeatedly while the transfer runs, also while no data comes. False breaks.
  virtual bool idle() { return true; }
};

// Keeps libcurl initialised while an instance lives (counted; thread-safe on Debian's libcurl).
class Curl_Library {
 public:
  Curl_Library();
  ~Curl_Library();
  Curl_Library(const Curl_Library&) = delete;
  Curl_Library& operator=(const Curl_Library&) = delete;
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

// Downloads request.url into the file at `path` (created or truncated). `listener` may be null.
Download_Result download_file(const Download_Request& request, const std::u16string& path,
                              Download_Listener* listener);

// One HTTP or HTTPS POST whose answer is kept in memory (a web-service call). No redirect is
// followed, so the body never goes to another address than the one given.
struct Http_Post_Request {
  std::string url;
  std::string body;
  std::string request_headers;  // header lines (Content-Type, SOAPAction, ...) separated by CR LF
  int connect_ms = 4000;        // for making the connection
  int total_ms = 20000;         // for the whole request, answer included
  uint64_t maximum = 1 << 20;   // largest accepted answer body; 0 accepts any
  // Checked while the request runs; set, it breaks the request (result broken).
  const std::atomic<bool>* cancel = nullptr;
};

struct Http_Post_Reply {
  long status = 0;   // the HTTP status; 0 when no answer came
  std::string body;  // the answer's body as far as it was received
};

// Sends the request. ok only for status 200 with a complete body within the maximum;
// http_status for any other status (the body is kept for the caller to look at), too_large for a
// longer answer, connect_failed, read_failed (time-out, cut answer), broken (cancelled).
Download_Result http_post(const Http_Post_Request& request, Http_Post_Reply& reply);

// Seconds still to wait, estimated from the share received so far: p = received * 100 / length
// (whole percent, at least 1), (100 - p) / p * elapsed, truncated. 0 when length is 0.
int64_t download_seconds_left(uint64_t received, uint64_t length, int64_t elapsed_seconds);

// The minutes and seconds a time-left label shows: seconds rounded down to a multiple of 5,
// then 5 added (so 57 s shows as 0 m 60 s, 40 s as 0 m 45 s).
struct Time_Left_Parts {
  int64_t minutes = 0;
  int64_t seconds = 0;
};
Time_Left_Parts time_left_parts(int64_t seconds_left);

// Creates a new, empty, uniquely named file whose name starts with `prefix` in the temporary
// folder ($TMPDIR, default /tmp), readable by the owner only, and gives its path. False (path
// unchanged) when the prefix holds a path separator or NUL, or the file cannot be made.
bool get_temp_file_name(std::u16string& path, std::u16string_view prefix);
