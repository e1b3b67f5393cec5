/*
 * Checks the scripted UI services that stand in for real windows: a Stop press planned by call
 * count, and warnings kept in a list and echoed to a stream. Scoped_Ui_Services installs them
 * first, so the progress bar and show_warning reach them.
 */
#include "ui/headless_services.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

TEST(HeadlessServices, ScriptedStopHoldsFromTheNthPositionCallOn) {
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  services.set_stop_at_position_call(3);
  {
    Progress_Bar bar(true, 11);
    EXPECT_EQ(services.windows_open(), 1);
    bar.set_text(7);  // restarts the bar at 0: position call 1
    EXPECT_TRUE(bar.set_position(10));
    // Third position call: set_text made the first and set_position(10) the second.
    EXPECT_FALSE(bar.set_position(20));
    EXPECT_FALSE(bar.set_position(30));
    EXPECT_TRUE(services.stop_reported());
    EXPECT_EQ(services.last_position(), 30);
  }
  EXPECT_EQ(services.windows_open(), 0);
  ASSERT_EQ(services.progress_texts().size(), 2u);
  // Index 0 holds the text the bar was constructed with.
  EXPECT_EQ(services.progress_texts()[1], u"Wczytywanie pliku...");

  // A window without a Stop button never reports Stop.
  Progress_Bar plain(false, 10);
  EXPECT_TRUE(plain.set_position(100));
}

TEST(HeadlessServices, WarningsAreRecordedAndEchoedAsUtf8) {
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  services.set_echo(out);
  EXPECT_EQ(show_warning(1, u"/m/ż.ifc"), warning_result_ok);
  // C requires repositioning between writing and reading the same stream.
  std::rewind(out);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  std::fclose(out);
  EXPECT_STREQ(line, "Błąd: Otwarcie pliku \"/m/ż.ifc\"\n");
  ASSERT_EQ(services.warnings().size(), 1u);
  EXPECT_EQ(services.warnings()[0].row, 1);
}

}  // namespace
