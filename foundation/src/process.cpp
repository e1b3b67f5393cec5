/*
 * Starts another program directly, without a shell, and either waits for its exit code or lets it
 * run on its own. Arguments are converted to UTF-8, and the child gets its own session, default
 * signal handling and an empty standard input.
 */
#include "foundation/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "foundation/codepage.h"

extern char** environ;

namespace {

// posix_spawn's attribute and file-action objects, destroyed on every path.
struct Spawn_Setup {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;

  Spawn_Setup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    sigset_t none, all;
    // A child inherits blocked and ignored signals, so an empty mask and default actions for all
    // signals undo whatever this program has set.
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // The mask and default set take effect only with their flags.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Descriptors the program opened without close-on-exec must not leak either.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  }
  ~Spawn_Setup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a child killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

bool run_program_wait(const std::vector<std::u16string>& arguments, int* exit_code, bool wait) {
  if (arguments.empty() || arguments.front().empty()) return false;
  std::vector<std::string> native;
  native.reserve(arguments.size());
  for (const std::u16string& argument : arguments) native.push_back(utf16_to_utf8(argument));
  std::vector<char*> argv;
  // These pointers lead into the strings of native, so that vector must be complete by now and
  // stay unchanged until the spawn returns.
  for (std::string& argument : native) argv.push_back(argument.data());
  argv.push_back(nullptr);

  Spawn_Setup setup;
  pid_t pid = 0;
  // Searches PATH when the name has no slash, and returns an error number directly.
  if (posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) != 0) {
    return false;
  }
  if (!wait) {
    // Reap the child when it ends, so no zombie stays behind.
    std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }
  int status = 0;
  pid_t done;
  // A signal handled by this process can interrupt the wait, which is then repeated.
  while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (done == pid && exit_code != nullptr) *exit_code = exit_code_of(status);
  // True means that the program was started, not that it succeeded. If waiting fails, exit_code
  // keeps its old value.
  return true;
}

bool run_program(const std::vector<std::u16string>& arguments) {
  return run_program_wait(arguments, nullptr, false);
}
