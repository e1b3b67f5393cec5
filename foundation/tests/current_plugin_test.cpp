/*
 * Checks two pieces of state kept behind free functions: the name of the plugin running now, and a
 * bounded list of unloaded ones. A guard sets the running name and puts the previous one back when
 * its scope ends, so guards can nest. Null stands for no running plugin, and the tests that set a
 * name end with null again, as the first test expects at its start.
 */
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

TEST(CurrentPlugin, UnloadedPluginsAreKeptOnceEachUpToTheLimit) {
  ASSERT_EQ(unloaded_plugin_count(), 0u);
  note_unloaded_plugin("a.so");
  note_unloaded_plugin("");
  note_unloaded_plugin(nullptr);
  note_unloaded_plugin("b.so");
  note_unloaded_plugin("a.so");
  ASSERT_EQ(unloaded_plugin_count(), 2u);
  EXPECT_STREQ(unloaded_plugin(0), "a.so");
  EXPECT_STREQ(unloaded_plugin(1), "b.so");
  EXPECT_EQ(unloaded_plugin(2), nullptr);
  // A long name is cut as the running name is, and still recognised when it comes again.
  const std::string long_name(600, 'q');
  note_unloaded_plugin(long_name.c_str());
  note_unloaded_plugin(long_name.c_str());
  ASSERT_EQ(unloaded_plugin_count(), 3u);
  EXPECT_EQ(std::string(unloaded_plugin(2)).size(), name_capacity - 1);
  // Places 0 to 2 are taken, so p0.so lands at 3 and p28.so at 31, the last place; p29.so to
  // p99.so are dropped.
  for (int i = 0; i < 100; ++i) note_unloaded_plugin(("p" + std::to_string(i) + ".so").c_str());
  EXPECT_EQ(unloaded_plugin_count(), max_unloaded);
  EXPECT_STREQ(unloaded_plugin(max_unloaded - 1), "p28.so");
}
