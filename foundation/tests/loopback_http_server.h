#pragma once
// A small HTTP server for tests on 127.0.0.1 (an ephemeral port): each path answers with a
// scripted reply, written raw so that a test can send wrong lengths, cut bodies or stall. A
// request body announced by Content-Length is read and kept for the test to look at. It
// serves one connection at a time, closes each after the reply, and stops by itself when the
// object is destroyed or its lifetime ends, whichever comes first; every wait is bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Http_Reply {
  std::string head;  // status line and header lines, each ending in CR LF (blank line added)
  std::string body;
  // Bytes of the body sent before the server stalls or closes; -1 sends all of it.
  long long send_bytes = -1;
  // How long the server waits after sending, before it closes the connection.
  std::chrono::milliseconds stall{0};
};

class Loopback_Http_Server {
 public:
  explicit Loopback_Http_Server(std::chrono::seconds lifetime = std::chrono::seconds(60))
      : deadline_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~Loopback_Http_Server() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }

  Loopback_Http_Server(const Loopback_Http_Server&) = delete;
  Loopback_Http_Server& operator=(const Loopback_Http_Server&) = delete;

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void set_reply(const std::string& path, Http_Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }

  // The request lines received so far (first line of each request).
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The full head of the last request.
  std::string last_request_head() const {
    std::lock_guard lock(mutex_);
    return last_head_;
  }
  // The body of the last request ("" without Content-Length).
  std::string last_request_body() const {
    std::lock_guard lock(mutex_);
    return last_body_;
  }
  // A stalling reply waits, beyond its own stall, until release() (or the end of the lifetime).
  void hold() { held_ = true; }
  void release() { held_ = false; }

  // A reply "200 OK" with Content-Length and the body.
  static Http_Reply ok(std::string body) {
    return Http_Reply{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
                      std::move(body)};
  }

 private:
  bool done() const { return stop_ || std::chrono::steady_clock::now() >= deadline_; }

  // Waits until the socket is ready (POLLIN or POLLOUT), in short slices so that stop is seen.
  bool wait_for(int fd, short events) const {
    while (!done()) {
      pollfd p{fd, events, 0};
      const int ready = ::poll(&p, 1, 20);
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
    return false;
  }

  // The value of the head's Content-Length header (any case); 0 without one.
  static size_t content_length(const std::string& head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return static_cast<size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
  }

  void serve() {
    while (wait_for(listener_, POLLIN)) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      answer(client);
      ::close(client);
    }
  }

  void answer(int client) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      if (!wait_for(client, POLLIN)) return;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, static_cast<size_t>(got));
    }
    const size_t head_end = head.find("\r\n\r\n");
    if (head_end == std::string::npos) return;
    std::string body = head.substr(head_end + 4);
    head.resize(head_end + 4);
    const size_t wanted = content_length(head);
    while (body.size() < wanted && body.size() < (size_t{8} << 20)) {
      if (!wait_for(client, POLLIN)) return;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      body.append(buffer, static_cast<size_t>(got));
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    const size_t path_start = line.find(' ') + 1;
    const std::string path = line.substr(path_start, line.find(' ', path_start) - path_start);
    Http_Reply reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n", "not found"};
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(line);
      last_head_ = head;
      last_body_ = body;
      const auto found = replies_.find(path);
      if (found != replies_.end()) reply = found->second;
    }
    std::string bytes = reply.head + "Connection: close\r\n\r\n";
    const size_t body_bytes =
        reply.send_bytes < 0 ? reply.body.size()
                             : std::min(reply.body.size(), static_cast<size_t>(reply.send_bytes));
    bytes.append(reply.body, 0, body_bytes);
    size_t sent = 0;
    while (sent < bytes.size()) {
      if (!wait_for(client, POLLOUT)) return;
      const ssize_t wrote = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) return;
      sent += static_cast<size_t>(wrote);
    }
    const auto stall_end = std::chrono::steady_clock::now() + reply.stall;
    while (!done() && (held_ || std::chrono::steady_clock::now() < stall_end)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  const std::chrono::steady_clock::time_point deadline_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Http_Reply> replies_;
  std::vector<std::string> requests_;
  std::string last_head_;
  std::string last_body_;
  std::atomic<bool> held_{false};
};
