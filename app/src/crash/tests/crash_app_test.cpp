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

}  // namespace

TEST(CrashReporter, ExceptionInAClickHandlerIsReportedWithTheWindowsPicture) {
  app_test::Temp_Dir home;
  const std::string data = (home.path() / "data").string();
  const std::string config = (home.path() / "config").string();
  const std::string record = (home.path() / "reporter.txt").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    execl(CRASH_APP_CHILD, CRASH_APP_CHILD, CRASH_TEST_REPORTER, record.c_str(), "answer",
          "-test_exception", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_TRUE(test_support::wait_for_child(pid, test_support::event_bound, status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);

  std::filesystem::path folder;
  const std::filesystem::path root = std::filesystem::path(data) / "Corvane View" / "crash";
  ASSERT_TRUE(std::filesystem::is_directory(root));
  for (const auto& entry : std::filesystem::directory_iterator(root)) folder = entry.path();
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
