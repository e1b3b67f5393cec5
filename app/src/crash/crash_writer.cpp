#include "crash_writer.h"

#include "foundation/current_plugin.h"

#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

extern char** environ;

namespace crash {
namespace {

// Everything the signal handler touches lives in fixed storage, filled outside the handler.
constexpr std::size_t path_capacity = 4096;
constexpr std::size_t text_capacity = 8192;
constexpr std::size_t max_reporter_args = 16;
constexpr int notify_fd = 3;  // where the reporter finds the pipe it closes after its screenshot

struct Prepared {
  char root[path_capacity];
  char header[text_capacity];  // fixed header lines
  char opengl[text_capacity];
  char language[256];
  char folder[path_capacity];  // filled at report time
  char report[path_capacity];  // filled at report time
  char handoff[path_capacity];
  char* argv[max_reporter_args + 3];
  char arg_storage[max_reporter_args][path_capacity];
  int wait_ms;
  bool installed;
};

Prepared prepared;
std::atomic<unsigned long> window_id{0};
std::atomic<bool> reporting{false};
std::mutex prepare_mutex;
std::function<void(const std::string&)> screenshot_hook;
constexpr std::size_t alt_stack_size = 256 * 1024;
alignas(16) char alt_stack[alt_stack_size];

const int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void copy_text(char* target, std::size_t capacity, const std::string& source) {
  const std::size_t n = std::min(source.size(), capacity - 1);
  std::memcpy(target, source.data(), n);
  target[n] = '\0';
}

// --- async-signal-safe helpers

std::size_t text_length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void write_text(int fd, const char* s) { write_all(fd, s, text_length(s)); }

// Appends s to the buffer, keeping it terminated; the position moves on.
void append(char* buffer, std::size_t capacity, std::size_t& pos, const char* s) {
  while (*s != '\0' && pos + 1 < capacity) buffer[pos++] = *s++;
  buffer[pos] = '\0';
}

void format_unsigned(char* out, unsigned long long value, unsigned base) {
  char digits[32];
  int n = 0;
  do {
    const unsigned d = static_cast<unsigned>(value % base);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= base;
  } while (value != 0 && n < 31);
  int i = 0;
  while (n > 0) out[i++] = digits[--n];
  out[i] = '\0';
}

const char* signal_name(int signo) {
  switch (signo) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// Makes every folder of the path; the last one too.
bool make_folders(char* path) {
  for (char* p = path + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    ::mkdir(path, 0700);
    *p = '/';
  }
  return ::mkdir(path, 0700) == 0 || errno == EEXIST;
}

// Sets folder, report and handoff for a new report; false when the folder cannot be made.
bool make_report_folder() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char number[32];
  std::size_t pos = 0;
  prepared.folder[0] = '\0';
  append(prepared.folder, path_capacity, pos, prepared.root);
  append(prepared.folder, path_capacity, pos, "/");
  format_unsigned(number, static_cast<unsigned long long>(now.tv_sec), 10);
  append(prepared.folder, path_capacity, pos, number);
  append(prepared.folder, path_capacity, pos, "-");
  format_unsigned(number, static_cast<unsigned long long>(::getpid()), 10);
  append(prepared.folder, path_capacity, pos, number);
  if (pos + 32 >= path_capacity || !make_folders(prepared.folder)) return false;
  std::size_t r = 0;
  append(prepared.report, path_capacity, r, prepared.folder);
  append(prepared.report, path_capacity, r, "/report.txt");
  std::size_t h = 0;
  append(prepared.handoff, path_capacity, h, prepared.folder);
  append(prepared.handoff, path_capacity, h, "/handoff.txt");
  return true;
}

void write_plugin_fields(int fd) {
  const char* plugin = plugin_slot::current_plugin();
  if (!plugin) return;
  write_text(fd, "error tag: ost_error_tag_plugin\nplugin dll: ");
  write_text(fd, plugin);
  write_text(fd, "\n");
}

void write_handoff() {
  const int fd = ::open(prepared.handoff, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char number[32];
  write_text(fd, "window ");
  format_unsigned(number, window_id.load(), 10);
  write_text(fd, number);
  write_text(fd, "\nnotify_fd ");
  format_unsigned(number, notify_fd, 10);
  write_text(fd, number);
  write_text(fd, "\n");
  ::close(fd);
}

// Starts the reporter on prepared.report and waits, at most wait_ms, until it closes the pipe
// (its screenshot is taken) or ends. Never waits without a bound.
void start_reporter_and_wait() {
  if (prepared.argv[0] == nullptr) return;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return;
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    // The read end first: it may sit where the write end must go.
    ::close(pipe_fds[0]);
    if (pipe_fds[1] != notify_fd) {
      ::dup2(pipe_fds[1], notify_fd);
      ::close(pipe_fds[1]);
    }
    // The reporter inherits nothing else of the failed process (its display connection, files).
    ::syscall(SYS_close_range, notify_fd + 1, ~0U, 0);
    ::execve(prepared.argv[0], prepared.argv, environ);
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  if (child > 0) {
    pollfd wait_for{pipe_fds[0], POLLIN, 0};
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      const long long elapsed =
          (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000LL;
      if (elapsed >= prepared.wait_ms) break;
      const int ready = ::poll(&wait_for, 1, static_cast<int>(prepared.wait_ms - elapsed));
      if (ready < 0 && errno == EINTR) continue;
      break;  // readable, closed, or timed out
    }
  }
  ::close(pipe_fds[0]);
}

void fatal_signal_handler(int signo, siginfo_t* info, void*) {
  // A second fault while reporting, or a fault of another thread meanwhile: default action.
  if (reporting.exchange(true)) {
    ::signal(signo, SIG_DFL);
    ::raise(signo);
    return;
  }
  if (prepared.installed && make_report_folder()) {
    const int fd = ::open(prepared.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      char number[32];
      write_text(fd, prepared.header);
      write_plugin_fields(fd);
      write_text(fd, "signal: ");
      write_text(fd, signal_name(signo));
      write_text(fd, "\nfault address: 0x");
      format_unsigned(number, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr),
                      16);
      write_text(fd, number);
      write_text(fd, "\n\n=== opengl ===\n");
      write_text(fd, prepared.opengl);
      write_text(fd, "\n\n=== call stack ===\n");
      void* frames[64];
      const int count = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, count, fd);
      ::close(fd);
      write_handoff();
      start_reporter_and_wait();
    }
  }
  // The pending signal is delivered with its default action when the handler returns.
  ::signal(signo, SIG_DFL);
  ::raise(signo);
}

void terminate_handler() {
  std::string what = "unknown exception";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  } else {
    what = "std::terminate";
  }
  report_exception_and_exit(what);
}

void prepare(const Crash_Setup& setup) {
  std::string header;
  header += "build: " + setup.build + "\n";
  header += std::string("instruction set: ") + instruction_set() + "\n";
  header += "compile timestamp: " + setup.compile_timestamp + "\n";
  header += "language: " + std::string(prepared.language) + "\n";
  copy_text(prepared.header, text_capacity, header);
}

}  // namespace

const char* instruction_set() {
#if defined(__x86_64__)
  return "x86-64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "x86";
#else
  return "unknown";
#endif
}

std::string build_timestamp() { return std::string(__DATE__) + " " + __TIME__; }

bool install_crash_reporter(const Crash_Setup& setup) {
  std::lock_guard lock(prepare_mutex);
  copy_text(prepared.root, path_capacity, setup.report_root);
  copy_text(prepared.language, sizeof prepared.language, setup.language);
  static Crash_Setup kept;
  kept = setup;
  prepare(kept);
  std::size_t n = 0;
  for (const std::string& arg : setup.reporter) {
    if (n >= max_reporter_args) break;
    copy_text(prepared.arg_storage[n], path_capacity, arg);
    prepared.argv[n] = prepared.arg_storage[n];
    ++n;
  }
  static char switch_text[] = "-crash_report";
  if (n > 0) {
    prepared.argv[n++] = switch_text;
    prepared.argv[n++] = prepared.report;
  }
  prepared.argv[n] = nullptr;
  prepared.wait_ms = setup.reporter_wait_ms;
  prepared.installed = true;

  // backtrace loads its unwinder on first use, which allocates: never first in the handler.
  void* warm[4];
  ::backtrace(warm, 4);

  stack_t stack{};
  stack.ss_sp = alt_stack;
  stack.ss_size = alt_stack_size;
  bool ok = ::sigaltstack(&stack, nullptr) == 0;
  struct sigaction action {};
  action.sa_sigaction = fatal_signal_handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signo : fatal_signals) ok = ::sigaction(signo, &action, nullptr) == 0 && ok;
  std::set_terminate(terminate_handler);
  return ok;
}

void set_opengl_text(const std::string& text) {
  std::lock_guard lock(prepare_mutex);
  copy_text(prepared.opengl, text_capacity, text);
}

void set_window_id(unsigned long id) { window_id.store(id); }

void set_language(const std::string& language) {
  std::lock_guard lock(prepare_mutex);
  copy_text(prepared.language, sizeof prepared.language, language);
  // The header holds the language: rebuild it from the kept set-up.
  std::string header(prepared.header);
  const std::string key = "language: ";
  const std::size_t at = header.find(key);
  if (at != std::string::npos) {
    const std::size_t end = header.find('\n', at);
    header.replace(at + key.size(), end - at - key.size(), language);
    copy_text(prepared.header, text_capacity, header);
  }
}

void set_screenshot_hook(std::function<void(const std::string& png_path)> hook) {
  std::lock_guard lock(prepare_mutex);
  screenshot_hook = std::move(hook);
}

std::string prepared_header() {
  std::string header;
  {
    std::lock_guard lock(prepare_mutex);
    header = prepared.header;
  }
  if (const char* plugin = plugin_slot::current_plugin()) {
    header += "error tag: ost_error_tag_plugin\nplugin dll: ";
    header += plugin;
    header += "\n";
  }
  return header;
}

std::string write_exception_report(const std::string& what) {
  if (reporting.exchange(true)) return {};
  std::string text = prepared_header();
  std::string one_line = what;
  for (char& c : one_line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  text += "exception: " + one_line + "\n";
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(prepare_mutex);
    if (!prepared.installed || !make_report_folder()) return {};
    text += "\n=== opengl ===\n";
    text += prepared.opengl;
    text += "\n";
    hook = screenshot_hook;
  }
  const std::string report = prepared.report;
  const int fd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  write_all(fd, text.data(), text.size());
  write_text(fd, "\n=== call stack ===\n");
  void* frames[64];
  ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), fd);
  ::close(fd);
  if (hook) hook(std::string(prepared.folder) + "/screenshot.png");
  return report;
}

void report_exception_and_exit(const std::string& what) {
  const std::string report = write_exception_report(what);
  if (!report.empty() && prepared.argv[0] != nullptr) {
    // Same starter as the signal path, without the wait: the screenshot is already taken.
    prepared.wait_ms = 0;
    window_id.store(0);
    write_handoff();
    start_reporter_and_wait();
  }
  ::_exit(1);
}

}  // namespace crash
