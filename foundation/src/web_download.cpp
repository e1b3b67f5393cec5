#include "foundation/web_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/codepage.h"

namespace {

constexpr long kBlockSize = 65536;
constexpr long kMaxRedirects = 10;

// What the call-backs learn during one attempt.
struct Transfer {
  CURL* curl = nullptr;
  std::FILE* file = nullptr;
  Download_Listener* listener = nullptr;
  uint64_t maximum = 0;
  // The answer now arriving: what its headers said, and whether it is the accepted one.
  std::optional<uint64_t> length;
  bool chunked = false;
  bool location = false;
  bool accepted = false;
  // Only https targets may be followed (plain http to the loopback host alone).
  bool secure_only = false;
  std::string location_text;
  uint64_t received = 0;
  uint64_t block = 0;
  // The receive time-out: no data for this long after the connection was made ends the try.
  std::chrono::milliseconds receive_timeout{4000};
  std::chrono::steady_clock::time_point last_data{};
  curl_off_t last_count = -1;
  // Set when a call-back stopped the transfer: why.
  std::optional<Download_Result> stopped;
};

bool starts_with_nocase(std::string_view line, std::string_view lower_prefix) {
  if (line.size() < lower_prefix.size()) return false;
  for (size_t i = 0; i < lower_prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != lower_prefix[i]) return false;
  }
  return true;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<uint64_t> parse_length(std::string_view value) {
  value = trim(value);
  uint64_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return {};
  return length;
}

// The absolute address a redirect leads to; empty when it cannot be worked out.
std::string redirect_target(const Transfer& t) {
  const char* current = nullptr;
  curl_easy_getinfo(t.curl, CURLINFO_EFFECTIVE_URL, &current);
  CURLU* url = curl_url();
  if (url == nullptr) return {};
  std::string target;
  char* text = nullptr;
  if (current != nullptr && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, t.location_text.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    target = text;
  }
  curl_free(text);
  curl_url_cleanup(url);
  return target;
}

// Checks an answer whose headers are complete. A redirect that will be followed and an interim
// answer (1xx) pass; the answer whose body we take must be 200 with a usable length.
bool accept_answer(Transfer& t) {
  long code = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
  if (code >= 300 && code < 400 && t.location && t.secure_only &&
      !download_address_allowed(redirect_target(t))) {
    // Refused before curl connects anywhere else.
    t.stopped = Download_Result::connect_failed;
    return false;
  }
  if (code < 200 || (code >= 300 && code < 400 && t.location)) return true;
  if (code != 200) {
    t.stopped = Download_Result::http_status;
  } else if (!t.length || t.chunked) {
    t.stopped = Download_Result::no_length;
  } else if (*t.length == 0) {
    t.stopped = Download_Result::empty;
  } else if (t.maximum != 0 && *t.length > t.maximum) {
    t.stopped = Download_Result::too_large;
  }
  if (t.stopped) return false;
  t.accepted = true;
  if (t.listener != nullptr) t.listener->transfer_started(*t.length);
  return true;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (starts_with_nocase(line, "http/")) {
    // A new answer begins (after a redirect or an interim answer).
    t.length.reset();
    t.chunked = false;
    t.location = false;
    t.location_text.clear();
    t.accepted = false;
  } else if (starts_with_nocase(line, "content-length:")) {
    t.length = parse_length(line.substr(15));
    if (!t.length) t.stopped = Download_Result::no_length;
  } else if (starts_with_nocase(line, "transfer-encoding:")) {
    t.chunked = trim(line.substr(18)) != "identity";
  } else if (starts_with_nocase(line, "location:")) {
    t.location_text = std::string(trim(line.substr(9)));
    t.location = !t.location_text.empty();
  } else if (trim(line).empty() && !accept_answer(t)) {
    return 0;
  }
  return t.stopped ? 0 : bytes;
}

size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (bytes == 0) return 0;
  // A body of an answer that was not accepted (an unfollowed redirect) is never written.
  if (!t.accepted) {
    t.stopped = Download_Result::http_status;
    return 0;
  }
  if (t.received + bytes > *t.length) {
    t.stopped = Download_Result::too_large;
    return 0;
  }
  if (std::fwrite(data, 1, bytes, t.file) != bytes) {
    t.stopped = Download_Result::write_failed;
    return 0;
  }
  t.received += bytes;
  if (t.listener != nullptr && !t.listener->block_received(t.block, t.received, *t.length)) {
    t.stopped = Download_Result::broken;
    return 0;
  }
  ++t.block;
  return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t now_received, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  if (t.listener != nullptr && !t.listener->idle()) {
    t.stopped = Download_Result::broken;
    return 1;
  }
  const auto now = std::chrono::steady_clock::now();
  curl_off_t connect_time = 0;
  curl_easy_getinfo(t.curl, CURLINFO_CONNECT_TIME_T, &connect_time);
  // Until connected the connect time-out applies; afterwards every new byte restarts the clock.
  if (connect_time == 0 || now_received != t.last_count) {
    t.last_count = connect_time == 0 ? -1 : now_received;
    t.last_data = now;
  } else if (now - t.last_data >= t.receive_timeout) {
    t.stopped = Download_Result::read_failed;
    return 1;
  }
  return 0;
}

struct Curl_Handle {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  ~Curl_Handle() {
    if (curl != nullptr) curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
  }
};

// The request headers, one per CR LF separated line; false when one cannot be added.
bool add_request_headers(Curl_Handle& handle, std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    const std::string line(trim(text.substr(0, end)));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    curl_slist* grown = curl_slist_append(handle.headers, line.c_str());
    if (grown == nullptr) return false;
    handle.headers = grown;
  }
  return true;
}

void set_timeout_options(CURL* curl, const Download_Timeouts& timeouts) {
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::max(timeouts.connect_ms, 1)));
  // The receive time-out is kept by on_progress: curl's own low-speed check averages over
  // several seconds and would let a stalled server hold the transfer much longer.
}

bool set_options(Curl_Handle& handle, const Download_Request& request, Transfer& t) {
  CURL* curl = handle.curl;
  if (!add_request_headers(handle, request.request_headers)) return false;
  bool ok = curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  if (!ok) return false;
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBlockSize);
  // Always a fresh copy, never a cached one.
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  if (!request.user_agent.empty())
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.user_agent.c_str());
  if (handle.headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle.headers);
  set_timeout_options(curl, request.timeouts);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  return true;
}

Download_Result result_of(CURLcode code, const Transfer& t) {
  if (t.stopped) return *t.stopped;
  switch (code) {
    case CURLE_OK:
      break;
    case CURLE_PARTIAL_FILE:
      return Download_Result::truncated;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
      return Download_Result::connect_failed;
    default:
      return t.accepted ? (t.received < t.length.value_or(0) ? Download_Result::truncated
                                                             : Download_Result::read_failed)
                        : Download_Result::read_failed;
  }
  if (!t.accepted) {
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    return status == 200 ? Download_Result::no_length : Download_Result::http_status;
  }
  return t.received == *t.length ? Download_Result::ok : Download_Result::truncated;
}

// A failure before anything arrived that another attempt may mend.
bool worth_retrying(CURLcode code, const Transfer& t) {
  if (t.stopped || t.received != 0) return false;
  if (code == CURLE_COULDNT_CONNECT) return true;
  if (code != CURLE_OPERATION_TIMEDOUT) return false;
  curl_off_t connect_time = 0;
  curl_easy_getinfo(t.curl, CURLINFO_CONNECT_TIME_T, &connect_time);
  return connect_time == 0;
}

Download_Result attempt(const Download_Request& request, std::FILE* file,
                        Download_Listener* listener, bool& retry) {
  retry = false;
  Curl_Handle handle;
  if (handle.curl == nullptr) return Download_Result::no_library;
  Transfer t;
  t.curl = handle.curl;
  t.file = file;
  t.listener = listener;
  t.maximum = request.maximum;
  t.secure_only = request.secure_only;
  t.receive_timeout = std::chrono::milliseconds(std::max(request.timeouts.receive_ms, 1));
  if (!set_options(handle, request, t)) return Download_Result::connect_failed;
  const CURLcode code = curl_easy_perform(handle.curl);
  retry = worth_retrying(code, t);
  return result_of(code, t);
}

// What the call-backs of one POST learn.
struct Post_Transfer {
  Http_Post_Reply* reply = nullptr;
  uint64_t maximum = 0;
  const std::atomic<bool>* cancel = nullptr;
  std::optional<Download_Result> stopped;
};

size_t on_post_data(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Post_Transfer*>(user);
  const size_t bytes = size * count;
  if (t.maximum != 0 && t.reply->body.size() + bytes > t.maximum) {
    t.stopped = Download_Result::too_large;
    return 0;
  }
  t.reply->body.append(data, bytes);
  return bytes;
}

int on_post_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Post_Transfer*>(user);
  if (t.cancel != nullptr && t.cancel->load()) {
    t.stopped = Download_Result::broken;
    return 1;
  }
  return 0;
}

Download_Result post_result_of(CURLcode code, const Post_Transfer& t) {
  if (t.stopped) return *t.stopped;
  switch (code) {
    case CURLE_OK:
      return t.reply->status == 200 ? Download_Result::ok : Download_Result::http_status;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
      return Download_Result::connect_failed;
    case CURLE_PARTIAL_FILE:
      return Download_Result::truncated;
    default:
      return Download_Result::read_failed;
  }
}

}  // namespace

bool download_address_allowed(std::string_view address) {
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= ' ') return false;
  }
  auto starts = [&](std::string_view prefix) {
    if (!starts_with_nocase(address, prefix)) return false;
    // The host ends there: a port, a path or nothing follows.
    return address.size() == prefix.size() || prefix.back() == '/' ||
           address[prefix.size()] == ':' || address[prefix.size()] == '/';
  };
  return (starts("https://") && address.size() > 8) || starts("http://127.0.0.1") ||
         starts("http://[::1]");
}

Download_Result http_post(const Http_Post_Request& request, Http_Post_Reply& reply) {
  reply = Http_Post_Reply{};
  const Curl_Library library;
  if (!library.loaded()) return Download_Result::no_library;
  Curl_Handle handle;
  if (handle.curl == nullptr) return Download_Result::no_library;
  if (!add_request_headers(handle, request.request_headers)) return Download_Result::connect_failed;
  CURL* curl = handle.curl;
  Post_Transfer t;
  t.reply = &reply;
  t.maximum = request.maximum;
  t.cancel = request.cancel;
  bool ok = curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  if (!ok) return Download_Result::connect_failed;
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  if (handle.headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle.headers);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(request.connect_ms, 1)));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(request.total_ms, 1)));
  if (request.maximum > 0) {
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maximum));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_post_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_post_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  if (code == CURLE_FILESIZE_EXCEEDED) return Download_Result::too_large;
  return post_result_of(code, t);
}

const char* download_result_name(Download_Result result) {
  static const char* const names[] = {
      "ok",        "no_library", "cannot_open_file", "connect_failed", "http_status", "no_length",
      "too_large", "empty",      "read_failed",      "write_failed",   "truncated",   "broken"};
  const auto index = static_cast<size_t>(result);
  return index < std::size(names) ? names[index] : "unknown";
}

Curl_Library::Curl_Library() : loaded_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

Curl_Library::~Curl_Library() {
  if (loaded_) curl_global_cleanup();
}

Download_Result download_file(const Download_Request& request, const std::u16string& path,
                              Download_Listener* listener) {
  if (request.secure_only && !download_address_allowed(request.url))
    return Download_Result::connect_failed;
  const std::filesystem::path local(utf16_to_utf8(path));
  std::FILE* file = std::fopen(local.c_str(), "wbe");
  if (file == nullptr) return Download_Result::cannot_open_file;

  Download_Result result = Download_Result::no_library;
  const Curl_Library library;
  if (library.loaded()) {
    bool retry = false;
    for (int tries = 0;; ++tries) {
      result = attempt(request, file, listener, retry);
      if (!retry || tries >= request.timeouts.connect_retries) break;
    }
  }
  if (std::fclose(file) != 0 && result == Download_Result::ok)
    result = Download_Result::write_failed;
  if (result != Download_Result::ok) {
    std::error_code ignored;
    std::filesystem::remove(local, ignored);
  }
  return result;
}
