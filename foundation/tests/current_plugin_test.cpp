#include "foundation/current_plugin.h"

#include <gtest/gtest.h>

#include <string>

using namespace plugin_slot;

TEST(CurrentPlugin, GuardsNestAndRestoreTheOuterName) {
  EXPECT_EQ(current_plugin(), nullptr);
  {
    Current_Plugin_Guard outer("libouter.so");
    ASSERT_NE(current_plugin(), nullptr);
    EXPECT_STREQ(current_plugin(), "libouter.so");
    {
      Current_Plugin_Guard inner("libinner.so");
      EXPECT_STREQ(current_plugin(), "libinner.so");
    }
    EXPECT_STREQ(current_plugin(), "libouter.so");
  }
  EXPECT_EQ(current_plugin(), nullptr);
}

TEST(CurrentPlugin, LongNamesAreCutAndEmptyClears) {
  const std::string long_name(600, 'p');
  set_current_plugin(long_name.c_str());
  ASSERT_NE(current_plugin(), nullptr);
  EXPECT_EQ(std::string(current_plugin()).size(), name_capacity - 1);
  set_current_plugin("");
  EXPECT_EQ(current_plugin(), nullptr);
  set_current_plugin(nullptr);
  EXPECT_EQ(current_plugin(), nullptr);
}
