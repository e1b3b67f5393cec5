#include "child_process.h"
#include "event_bound.h"
#include "crash_report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// status is the raw wait status, to be read with the WIF macros and only once ended is true. The
// folder and the report text stay empty when the child wrote none.
struct Child_Result {
  pid_t pid = 0;
  int status = 0;
  bool ended = false;
  std::vector<std::string> reporter_lines;  // pid, then the arguments after the stub's own
  fs::path report_folder;
  std::string report;
};

// A file that cannot be opened gives an empty string, so a missing report shows up as failed
// expectations and not as an exception.
std::string read_all(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the crashing child with a bounded wait; kills it (and fails) when it outlives the bound.
Child_Result run_child(const std::string& action, const std::string& answer, int wait_ms,
                       std::chrono::milliseconds bound = test_support::event_bound) {
  // The process id keeps test programs that run at the same time apart. Runs of one action in the
  // same process share the path, so leftovers are removed before the child starts.
  const fs::path root = fs::temp_directory_path() /
                        ("corvane-crash-" + std::to_string(::getpid()) + "-" + action);
  fs::remove_all(root);
  // The record lies beside the root, not in it, because each entry of the root is taken for a
  // report folder below.
  const fs::path record = root.string() + ".record";
  fs::remove(record);
  const std::string wait_text = std::to_string(wait_ms);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string root_text = root.string();
    const std::string record_text = record.string();
    execl(CRASH_TEST_CHILD, CRASH_TEST_CHILD, root_text.c_str(), CRASH_TEST_REPORTER,
          record_text.c_str(), answer.c_str(), wait_text.c_str(), action.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the exit handlers and buffered output that the
    // fork copied from the test process.
    _exit(127);
  }
  Child_Result result;
  result.pid = pid;
  result.ended = test_support::wait_for_child(pid, bound, result.status);
  // The reporter records itself after it starts, which may be after the child ended.
  test_support::wait_for_file(record, test_support::event_bound);
  std::istringstream lines(read_all(record));
  for (std::string line; std::getline(lines, line);) result.reporter_lines.push_back(line);
  if (!result.reporter_lines.empty() && answer == "hang") {
    ::kill(std::stoi(result.reporter_lines.front()), SIGKILL);
  }
  // The root was removed before the start, so one report means one entry; with several, the last
  // one listed would be taken.
  if (fs::exists(root)) {
    for (const auto& entry : fs::directory_iterator(root)) result.report_folder = entry.path();
  }
  if (!result.report_folder.empty()) result.report = read_all(result.report_folder / "report.txt");
  fs::remove(record);
  return result;
}

}  // namespace

TEST(CrashWriter, FaultInsideAPluginCallIsReportedAndHandedToTheReporter) {
  // The child holds a plug-in guard named libdemo_plugin.so during the write, which is the name
  // expected in the "plugin dll" field.
  const Child_Result child = run_child("plugin_null_write", "answer", 5000);
  ASSERT_TRUE(child.ended);
  // The process must still end by the signal itself, not by an exit code, after the report is
  // written.
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
  const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
  EXPECT_EQ(report.header_field("build"), "release");
  EXPECT_EQ(report.header_field("instruction set"), "x86-64");
  EXPECT_FALSE(report.header_field("compile timestamp").empty());
  EXPECT_EQ(report.header_field("language"), "English");
  EXPECT_EQ(report.header_field("error tag"), "ost_error_tag_plugin");
  EXPECT_EQ(report.header_field("plugin dll"), "libdemo_plugin.so");
  EXPECT_EQ(report.header_field("signal"), "SIGSEGV");
  EXPECT_EQ(report.header_field("fault address"), "0x0");
  EXPECT_EQ(report.section("opengl"), "test renderer");
  EXPECT_FALSE(report.section("call stack").empty());
  ASSERT_EQ(child.reporter_lines.size(), 3u);
  EXPECT_EQ(child.reporter_lines[1], "-crash_report");
  EXPECT_EQ(child.reporter_lines[2], (child.report_folder / "report.txt").string());
  const std::string handoff = read_all(child.report_folder / "handoff.txt");
  EXPECT_NE(handoff.find("notify_fd 3"), std::string::npos);
  fs::remove_all(child.report_folder.parent_path());
}

TEST(CrashWriter, RunawayRecursionIsReportedThroughTheAlternateStack) {
  const Child_Result child = run_child("recursion", "answer", 5000);
  ASSERT_TRUE(child.ended);
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
  const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
  // With the thread's stack used up, a handler can only run on a separate one. Without it the
  // child would still die of SIGSEGV, and just the missing report would show the difference.
  EXPECT_EQ(report.header_field("signal"), "SIGSEGV");
  EXPECT_FALSE(report.has_header_field("plugin dll"));
  EXPECT_FALSE(report.section("call stack").empty());
  fs::remove_all(child.report_folder.parent_path());
}

TEST(CrashWriter, AReporterThatNeverAnswersStillLetsTheChildEnd) {
  const auto start = std::chrono::steady_clock::now();
  const Child_Result child = run_child("plugin_null_write", "hang", 300);
  ASSERT_TRUE(child.ended);
  EXPECT_TRUE(WIFSIGNALED(child.status));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(child.reporter_lines.empty());
  fs::remove_all(child.report_folder.parent_path());
}

TEST(CrashWriter, UncaughtExceptionWritesAReportAndExitsWithOne) {
  const Child_Result child = run_child("throw", "answer", 5000);
  ASSERT_TRUE(child.ended);
  ASSERT_TRUE(WIFEXITED(child.status));
  // Unlike a fault, an uncaught exception ends in a normal exit with code 1, not in the abort
  // signal.
  EXPECT_EQ(WEXITSTATUS(child.status), 1);
  const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
  EXPECT_EQ(report.header_field("exception"), "thrown on purpose");
  ASSERT_EQ(child.reporter_lines.size(), 3u);
  EXPECT_EQ(child.reporter_lines[1], "-crash_report");
  fs::remove_all(child.report_folder.parent_path());
}

// A single run could pass by luck, since the child's second thread allocates all the time and the
// outcome depends on the moment of the fault.
TEST(CrashWriter, FaultInsideMallocIsReportedAndEndsEveryTime) {
  // A fault inside the allocator holds its lock; the reporter's start must not need it.
  for (int run = 0; run < 20; ++run) {
    const Child_Result child = run_child("fault_inside_malloc", "answer", 5000);
    ASSERT_TRUE(child.ended) << "run " << run << " froze";
    ASSERT_TRUE(WIFSIGNALED(child.status)) << "run " << run;
    EXPECT_EQ(WTERMSIG(child.status), SIGSEGV) << "run " << run;
    const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
    EXPECT_EQ(report.header_field("signal"), "SIGSEGV") << "run " << run;
    EXPECT_NE(report.section("call stack").find("allocate_from_a_corrupted_heap"),
              std::string::npos)
        << "run " << run << ":\n"
        << report.section("call stack");
    EXPECT_EQ(child.reporter_lines.size(), 3u) << "run " << run;
    fs::remove_all(child.report_folder.parent_path());
    // A failed EXPECT does not leave the test as an ASSERT does; this ends the loop after the
    // first bad run.
    if (HasFailure()) break;
  }
}

TEST(CrashWriter, CallThroughANullPointerNamesTheCaller) {
  const Child_Result child = run_child("null_call", "answer", 5000);
  ASSERT_TRUE(child.ended);
  const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
  EXPECT_EQ(report.header_field("fault address"), "0x0");
  const std::string stack = report.section("call stack");
  // Frames are listed innermost first, so main is searched for from this position on.
  const std::size_t caller = stack.find("call_through_null");
  EXPECT_NE(caller, std::string::npos) << stack;
  // main called it: the walk goes on past the frame that had no code.
  EXPECT_NE(stack.find("main+0x", caller), std::string::npos) << stack;
  fs::remove_all(child.report_folder.parent_path());
}

TEST(CrashWriter, ASignalSentByAProcessNamesTheSenderInsteadOfAnAddress) {
  // kill and sigqueue mark the signal with different codes, and neither supplies a fault address.
  // The child signals itself, so the sender is its own process id.
  for (const char* action : {"kill_self", "sigqueue_self"}) {
    const Child_Result child = run_child(action, "answer", 5000);
    ASSERT_TRUE(child.ended) << action;
    EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGSEGV) << action;
    const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
    EXPECT_EQ(report.header_field("fault address"), "sent by process " + std::to_string(child.pid))
        << action;
    fs::remove_all(child.report_folder.parent_path());
  }
}

TEST(CrashWriter, AThreadLeftRunningInAFreedLibraryIsReportedFromItsStack) {
  const Child_Result child = run_child("thread_in_freed_library", "answer", 5000);
  ASSERT_TRUE(child.ended);
  // From this child, exit code 4 means the library or its function could not be loaded, and 5 that
  // the thread had not faulted within a minute.
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "exit " << WEXITSTATUS(child.status);
  EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
  const crash::Crash_Report report = crash::Crash_Report::parse(child.report);
  const std::string fault = report.header_field("fault address");
  const std::string stack = report.section("call stack");
  // The unwinder has nothing to start from: the address comes first, then what the stack holds.
  EXPECT_EQ(stack.substr(0, stack.find('\n')), fault + " (not mapped)") << stack;
  // run_in_library called into the freed code, so its return address is still on the thread's
  // stack although the code above it is gone.
  const std::size_t caller = stack.find("run_in_library");
  EXPECT_NE(caller, std::string::npos) << stack;
  // The thread's start in the C library lies beyond the program's frame.
  EXPECT_NE(stack.find("libc.so", caller), std::string::npos) << stack;
  EXPECT_NE(stack.find("\nunloaded plug-ins: freed_library.so"), std::string::npos) << stack;
  fs::remove_all(child.report_folder.parent_path());
}
