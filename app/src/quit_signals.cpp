/*
 * Turns the quit signals into an ordinary call on Qt's event loop: the handler writes to a pipe,
 * the notifier sees it readable, and read_signals() drains it before it calls on_quit_ once. The
 * pipe and the saved actions are shared by the whole file, so only one Quit_Signals may live at a
 * time.
 */
#include "quit_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

const int quit_signals[] = {SIGTERM, SIGHUP};
int signal_pipe[2] = {-1, -1};
struct sigaction previous_actions[2];

void quit_signal_handler(int signo) {
  // write() may change errno under the code that the signal interrupted.
  const int saved_errno = errno;
  const char byte = static_cast<char>(signo);
  // A full pipe already holds a quit that has not been read: nothing is lost.
  [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

Quit_Signals::Quit_Signals(std::function<void()> on_quit) : on_quit_(std::move(on_quit)) {
  if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { read_signals(); });
  struct sigaction action {};
  action.sa_handler = quit_signal_handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) ::sigaction(quit_signals[i], &action, &previous_actions[i]);
}

Quit_Signals::~Quit_Signals() {
  if (!notifier_) return;
  for (int i = 0; i < 2; ++i) ::sigaction(quit_signals[i], &previous_actions[i], nullptr);
  // Deleted before the pipe closes, so that it watches no closed descriptor.
  delete notifier_;
  ::close(signal_pipe[0]);
  ::close(signal_pipe[1]);
  signal_pipe[0] = signal_pipe[1] = -1;
}

void Quit_Signals::read_signals() {
  char bytes[16];
  bool quit = false;
  while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) quit = true;
  if (quit && on_quit_) on_quit_();
}
