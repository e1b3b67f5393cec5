#include "ui/ribbon/ribbon.h"

#include <gtest/gtest.h>

#include "qt_test_application.h"

namespace {

TEST(Ribbon, Builds) {
  test_application();
  Ribbon ribbon;
  int tab = ribbon.add_tab(u"View");
  EXPECT_GT(tab, 0);
}

}  // namespace
