#include "crash/crash_report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_test_support.h"
#include "child_process.h"

namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The report folder the program wrote below `home`'s data folder; empty when there is none.
std::filesystem::path report_folder(const std::filesystem::path& home) {
  std::filesystem::path folder;
  const std::filesystem::path root = home / "data" / "Corvane View" / "crash";
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    folder = it->path();
  }
  return folder;
}

}  // namespace

TEST(CrashReporter, ExceptionInAClickHandlerIsReportedWithTheWindowsPicture) {
  app_test::Temp_Dir home;
  const std::string record = (home.path() / "reporter.txt").string();
  const pid_t pid = app_test::start_child(
      home.path(), {CRASH_APP_CHILD, CRASH_TEST_REPORTER, record, "answer", "-test_exception"});
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_TRUE(test_support::wait_for_child(pid, test_support::event_bound, status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);

  const std::filesystem::path folder = report_folder(home.path());
  ASSERT_FALSE(folder.empty());
  const crash::Crash_Report report = crash::Crash_Report::parse(file_text(folder / "report.txt"));
  EXPECT_EQ(report.header_field("build").rfind("release", 0), 0u);
  EXPECT_EQ(report.header_field("instruction set"), "x86-64");
  EXPECT_FALSE(report.header_field("compile timestamp").empty());
  EXPECT_EQ(report.header_field("language"), "en");
  EXPECT_EQ(report.header_field("exception"), "unknown exception");
  EXPECT_FALSE(report.has_header_field("plugin dll"));
  const QImage shot(QString::fromStdString((folder / "screenshot.png").string()));
  // The window's picture: its size, and more than one colour (ribbon, view, panel).
  EXPECT_GE(shot.width(), 150);
  EXPECT_GE(shot.height(), 150);
  EXPECT_NE(shot.pixel(2, 2), shot.pixel(shot.width() / 2, shot.height() / 2));

  test_support::wait_for_file(record, test_support::event_bound);
  std::istringstream lines(file_text(record));
  std::string pid_line, switch_line, report_line;
  std::getline(lines, pid_line);
  std::getline(lines, switch_line);
  std::getline(lines, report_line);
  EXPECT_EQ(switch_line, "-crash_report");
  EXPECT_EQ(report_line, (folder / "report.txt").string());
}

// A plug-in that leaves its own thread running when it is unloaded (here at a SIGTERM, which
// closes the program): the thread faults in the freed library's code, where the unwinder has no
// frame to start from. The report still has a call stack, and names the plug-in.
TEST(CrashReporter, AThreadAPluginLeftRunningAtTheCloseIsReportedWithTheUnloadedPlugin) {
  app_test::Temp_Dir home;
  const std::string record = (home.path() / "reporter.txt").string();
  const std::filesystem::path plugins = home.path() / "plugins";
  std::filesystem::create_directories(plugins);
  std::filesystem::copy_file(CRASH_TEST_PLUGIN, plugins / "leaves_thread.so");
  int output = -1;
  const pid_t pid =
      app_test::start_child(home.path(), {CRASH_APP_CHILD, CRASH_TEST_REPORTER, record, "answer"},
                            &output, {{"CORVANE_TEST_PLUGINS", plugins.string()}});
  ASSERT_GT(pid, 0);
  const std::string said = test_support::read_line(output, test_support::event_bound);
  ::close(output);
  if (said == "shown") ::kill(pid, SIGTERM);
  int status = 0;
  const bool ended = test_support::wait_for_child(pid, test_support::event_bound, status);
  ASSERT_EQ(said, "shown");
  ASSERT_TRUE(ended);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  const std::filesystem::path folder = report_folder(home.path());
  ASSERT_FALSE(folder.empty());
  const crash::Crash_Report report = crash::Crash_Report::parse(file_text(folder / "report.txt"));
  EXPECT_EQ(report.header_field("signal"), "SIGSEGV");
  const std::string stack = report.section("call stack");
  ASSERT_FALSE(stack.empty());
  const std::string fault = report.header_field("fault address");
  EXPECT_EQ(stack.substr(0, stack.find('\n')), fault + " (not mapped)") << stack;
  // The thread's own frames past the freed code (its start in the C library), not the frames of
  // the handler that wrote the report.
  EXPECT_NE(stack.find("libc.so"), std::string::npos) << stack;
  EXPECT_EQ(stack.find("signal_handler"), std::string::npos) << stack;
  EXPECT_NE(stack.find("\nunloaded plug-ins: leaves_thread.so"), std::string::npos) << stack;
  test_support::wait_for_file(record, test_support::event_bound);
}
