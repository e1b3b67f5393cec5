#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/codepage.h"
#include "foundation/program_folder.h"
#include "foundation/running_lock.h"
#include "temp_folder.h"

namespace {

// Points XDG_RUNTIME_DIR at a fresh folder for one test.
class Runtime_Dir {
 public:
  Runtime_Dir() {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) old_ = old, had_ = true;
    setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
  }
  ~Runtime_Dir() {
    release_running_mutex();
    if (had_) setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  const Temp_Folder& folder() const { return folder_; }

 private:
  Temp_Folder folder_;
  std::string old_;
  bool had_ = false;
};

// Another instance: its own open file and shared lock.
int other_instance_lock() {
  const int fd = ::open(running_lock_path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
  return fd;
}

TEST(RunningLock, LivesInTheRuntimeFolderUnderItsFixedName) {
  Runtime_Dir runtime;
  EXPECT_EQ(running_lock_path(), (runtime.folder().path() / "corvane-view_is_running").string());
}

TEST(RunningLock, SecondInstanceStartsAndTheInstallerTestFailsUntilBothEnd) {
  Runtime_Dir runtime;
  EXPECT_FALSE(program_instance_running());
  EXPECT_TRUE(create_running_mutex());
  EXPECT_TRUE(create_running_mutex());  // kept, not taken twice
  EXPECT_TRUE(program_instance_running());

  const int other = other_instance_lock();
  release_running_mutex();
  EXPECT_TRUE(program_instance_running());  // the other one still runs
  // A new start while the other runs: it starts, and tells that it was not alone.
  EXPECT_FALSE(create_running_mutex());
  release_running_mutex();
  ::close(other);
  EXPECT_FALSE(program_instance_running());
}

TEST(RunningLock, UnusableFolderStopsNothing) {
  Runtime_Dir runtime;
  setenv("XDG_RUNTIME_DIR", (runtime.folder().path() / "missing").c_str(), 1);
  EXPECT_FALSE(create_running_mutex());
  EXPECT_FALSE(program_instance_running());
  release_running_mutex();  // nothing held: nothing happens
}

TEST(ProgramFolder, IsTheFolderOfTheRunningBinary) {
  const std::u16string folder = program_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'/');
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const std::string exe(self, size_t(n));
  EXPECT_EQ(utf16_to_utf8(folder), exe.substr(0, exe.rfind('/') + 1));
}

}  // namespace
