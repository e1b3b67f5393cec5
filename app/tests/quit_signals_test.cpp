#include "app_test_support.h"
#include "child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// A logout or `kill` ends the program through its ordinary close: the settings are written and
// the exit code is 0, and no prompt waits for an answer (the child has unsaved plug-in data).
TEST(QuitSignals, TerminateAndHangUpCloseTheWindowAndWriteTheSettings) {
  for (const int signo : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo == SIGTERM ? "SIGTERM" : "SIGHUP");
    app_test::Temp_Dir home;
    const std::string config = (home.path() / "config").string();
    int output = -1;
    const pid_t pid =
        app_test::start_child(home.path(), {QUIT_SIGNAL_CHILD, "-dont_load_plugins"}, &output);
    ASSERT_GT(pid, 0);
    const std::string said = test_support::read_line(output, std::chrono::seconds(90));
    ::close(output);
    if (said == "shown") ::kill(pid, signo);
    int status = 0;
    const bool ended = test_support::wait_for_child(pid, std::chrono::seconds(90), status);
    ASSERT_EQ(said, "shown");
    ASSERT_TRUE(ended) << "still running after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The settings of the run: the language chosen at start and the window's placement, which
    // only the window's destruction stores.
    const std::filesystem::path main_cfg =
        std::filesystem::path(config) / "Corvane View" / "main.cfg";
    ASSERT_TRUE(std::filesystem::exists(main_cfg));
    const Ifc_Config stored(utf8_to_utf16(main_cfg.string()));
    EXPECT_EQ(stored.language, u"English");
    EXPECT_NE(stored.okna.find("Widok 3D"), nullptr);
  }
}
