#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTabWidget>

#include "app_test_support.h"
#include "ribbon_table.h"
#include "ui/ribbon/ribbon.h"
#include "window_messages.h"

namespace {

using app_test::Window_Fixture;

TEST(MainWindow, MetallicTexelsAreDarkenedBy51) {
  struct Case {
    uint8_t in, out;
  };
  for (const Case c : {Case{200, 149}, Case{51, 0}, Case{52, 1}, Case{0, 0}, Case{255, 204}})
    EXPECT_EQ(Tfrm_ifc_view::metallic_texel(c.in), c.out) << int(c.in);
}

TEST(MainWindow, EveryControlOfTheTableIsInTheRibbon) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  for (const Ribbon_Row& row : ribbon_table())
    EXPECT_NE(window.control(row.name), 0) << row.name;
  EXPECT_NE(window.centralWidget(), nullptr);
  EXPECT_EQ(window.page_control->count(), 3);
  EXPECT_NE(window.renderer, nullptr);
}

}  // namespace
