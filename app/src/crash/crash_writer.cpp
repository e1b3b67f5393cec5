#include "crash_writer.h"

#include "crash_memory_map.h"
#include "crash_symbols.h"
#include "foundation/current_plugin.h"
#include "signal_safe_text.h"

#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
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

using namespace signal_safe;

// Appends s to the buffer, keeping it terminated; the position moves on.
void append(char* buffer, std::size_t capacity, std::size_t& pos, const char* s) {
  while (*s != '\0' && pos + 1 < capacity) buffer[pos++] = *s++;
  buffer[pos] = '\0';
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

// The reporter's process is started with a raw clone that shares our memory and stops us until it
// has called execve: unlike fork, it runs no fork handlers and takes no lock (a fault inside malloc
// holds the heap's lock, which fork's handlers would wait for forever). The child runs on a stack
// of its own, so it cannot overwrite the frames of the handler that waits for it.
constexpr std::size_t child_stack_size = 64 * 1024;
alignas(16) char child_stack[child_stack_size];
int child_pipe[2] = {-1, -1};

// The child of the clone: only system calls until execve. It runs on a stack the address checker
// does not know, so it is left uninstrumented.
__attribute__((no_sanitize("address"))) int reporter_child(void*) {
  // The reporter starts with default signal actions and nothing blocked, as after a fork.
  for (int signo = 1; signo < NSIG; ++signo) {
    struct sigaction current {};
    if (::sigaction(signo, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    if (current.sa_handler != SIG_DFL) {
      struct sigaction reset {};
      reset.sa_handler = SIG_DFL;
      ::sigaction(signo, &reset, nullptr);
    }
  }
  ::setsid();
  // The read end first: it may sit where the write end must go.
  ::close(child_pipe[0]);
  if (child_pipe[1] != notify_fd) {
    ::dup2(child_pipe[1], notify_fd);
    ::close(child_pipe[1]);
  }
  // The reporter inherits nothing else of the failed process (its display connection, files).
  ::syscall(SYS_close_range, notify_fd + 1, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(prepared.argv[0], prepared.argv, environ);
  ::_exit(127);
}

// Starts the reporter on prepared.report and waits, at most wait_ms, until it closes the pipe
// (its screenshot is taken) or ends. Never waits without a bound.
void start_reporter_and_wait() {
  if (prepared.argv[0] == nullptr) return;
  if (::pipe(child_pipe) != 0) return;
  // No handler may run in the child while it shares our memory.
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t child = ::clone(reporter_child, child_stack + child_stack_size,
                              CLONE_VM | CLONE_VFORK | SIGCHLD, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::close(child_pipe[1]);
  if (child > 0) {
    pollfd wait_for{child_pipe[0], POLLIN, 0};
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
  ::close(child_pipe[0]);
}

#if defined(__x86_64__)
// A word of the interrupted stack: the address checker's poisoning of other frames says nothing
// about a read from here.
__attribute__((no_sanitize("address"))) greg_t stack_word(greg_t address) {
  return *reinterpret_cast<const greg_t*>(address);
}

// The stack words from the interrupted stack pointer that are return addresses into mapped code,
// named where known, for an interruption the unwinder could not walk from; then the plug-ins
// freed before, whose code the interrupted address may have been.
void write_scanned_stack(int fd, std::uintptr_t pc, std::uintptr_t sp) {
  const Mapped at_pc = mapped_at(pc);
  if (at_pc == Mapped::code) {
    void* frame = reinterpret_cast<void*>(pc);
    write_frames(fd, &frame, 1, 0);
  } else {
    write_text(fd, "0x");
    write_unsigned(fd, pc, 16);
    write_text(fd, at_pc == Mapped::none ? " (not mapped)\n" : " (not code)\n");
  }
  write_text(fd, "return addresses on the stack from 0x");
  write_unsigned(fd, sp, 16);
  write_text(fd, ":\n");
  void* frames[64];
  write_frames(fd, frames, scan_return_addresses(sp, frames, 64), -1);
  const std::size_t unloaded = plugin_slot::unloaded_plugin_count();
  for (std::size_t i = 0; i < unloaded; ++i) {
    write_text(fd, i == 0 ? "unloaded plug-ins: " : ", ");
    write_text(fd, plugin_slot::unloaded_plugin(i));
  }
  if (unloaded > 0) write_text(fd, "\n");
}
#endif

// The call stack of the interrupted code. A jump to an address that holds no code (a call
// through a freed object's table or a null function pointer) leaves the unwinder no frame to
// start from, and the stack would end at the signal frame: the return address the call left on
// the stack stands in for the bad one while the unwinder reads the signal frame, and is put back
// afterwards so that the default action sees the registers as they were. When there is still no
// frame in mapped code to start from (a thread running on in a freed plug-in's code has no call
// left on top of its stack), or the walk does not reach it, the stack is scanned instead.
void write_signal_stack(int fd, int signo, const siginfo_t* info, void* context) {
  void* frames[64];
#if defined(__x86_64__)
  // Without the map (no /proc), every address counts as code and no word is checked first.
  const bool have_map = read_memory_map();
  auto is_code = [have_map](std::uintptr_t address) {
    return !have_map || mapped_at(address) == Mapped::code;
  };
  greg_t* registers = context ? static_cast<ucontext_t*>(context)->uc_mcontext.gregs : nullptr;
  const greg_t pc = registers ? registers[REG_RIP] : 0;
  const greg_t sp = registers ? registers[REG_RSP] : 0;
  const auto pc_address = static_cast<std::uintptr_t>(pc);
  const auto sp_address = static_cast<std::uintptr_t>(sp);
  const bool fetch_failed = registers && signo == SIGSEGV && info &&
                            reinterpret_cast<std::uintptr_t>(info->si_addr) == pc_address;
  // The frame the walk starts from: the interrupted instruction, or the caller's return address.
  std::uintptr_t first = pc_address;
  bool substituted = false;
  if (fetch_failed && (!have_map || readable(sp_address, sizeof(greg_t)))) {
    const greg_t return_address = stack_word(sp);
    if (is_code(static_cast<std::uintptr_t>(return_address))) {
      registers[REG_RIP] = return_address;
      registers[REG_RSP] = sp + static_cast<greg_t>(sizeof(greg_t));
      first = static_cast<std::uintptr_t>(return_address);
      substituted = true;
    }
  }
  // The unwinder reads the code at the address it starts from (to tell a signal frame), and
  // faults on code that is not there.
  if (registers && have_map && !is_code(first)) {
    write_scanned_stack(fd, pc_address, sp_address);
    return;
  }
  const int count = ::backtrace(frames, 64);
  if (substituted) {
    registers[REG_RIP] = pc;
    registers[REG_RSP] = sp;
  }
  int first_index = -1;
  for (int i = 0; i < count && registers; ++i) {
    if (reinterpret_cast<std::uintptr_t>(frames[i]) == first) {
      first_index = i;
      break;
    }
  }
  if (registers && have_map && first_index < 0) {
    write_scanned_stack(fd, pc_address, sp_address);
    return;
  }
  write_frames(fd, frames, count, substituted ? -1 : first_index);
#else
  (void)signo;
  (void)info;
  (void)context;
  write_frames(fd, frames, ::backtrace(frames, 64), -1);
#endif
}

// Where the signal came from: the faulting address, or for a signal that a process sent (kill,
// sigqueue, tgkill) that process, whose id would otherwise read as an address.
void write_fault_origin(int fd, const siginfo_t* info) {
  write_text(fd, "fault address: ");
  if (info &&
      (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL)) {
    write_text(fd, "sent by process ");
    write_unsigned(fd, static_cast<unsigned long long>(info->si_pid), 10);
  } else {
    write_text(fd, "0x");
    write_unsigned(fd, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
  }
  write_text(fd, "\n");
}

void fatal_signal_handler(int signo, siginfo_t* info, void* context) {
  // A second fault while reporting, or a fault of another thread meanwhile: default action.
  if (reporting.exchange(true)) {
    ::signal(signo, SIG_DFL);
    ::raise(signo);
    return;
  }
  if (prepared.installed && make_report_folder()) {
    const int fd = ::open(prepared.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      write_text(fd, prepared.header);
      write_plugin_fields(fd);
      write_text(fd, "signal: ");
      write_text(fd, signal_name(signo));
      write_text(fd, "\n");
      write_fault_origin(fd, info);
      write_text(fd, "\n=== opengl ===\n");
      write_text(fd, prepared.opengl);
      write_text(fd, "\n\n=== call stack ===\n");
      write_signal_stack(fd, signo, info, context);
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
  prepare_symbols();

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
  write_frames(fd, frames, ::backtrace(frames, 64), -1);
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
