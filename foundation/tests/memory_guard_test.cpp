#include <gtest/gtest.h>

#include "foundation/memory_guard.h"

// Running out of memory ends the process with exit code 1 and says so on stderr.
TEST(MemoryGuardDeathTest, FatalOutOfMemoryExitsWithCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        set_out_of_memory_texts(u"Error", u"Out of memory.");
        fatal_out_of_memory();
      },
      ::testing::ExitedWithCode(1), "Error: Out of memory.");
}
