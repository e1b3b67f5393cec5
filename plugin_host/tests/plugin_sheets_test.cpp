// Plug-ins' tab sheets on a real page control: indices, tags, the change and placement events,
// the close button, hiding, and the sheets going with their plug-in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QToolButton>

#include "exports/plugin_api.h"
#include "plugin_ui_support.h"

using namespace plugin_test;
namespace api = plugin::api;

namespace {

std::vector<plugin::TabSheetChange> sheet_events;
std::vector<plugin::TabSheetPlacement> sheet_placements;

void on_sheet_change(const plugin::TabSheetChange* change) { sheet_events.push_back(*change); }
void on_sheet_placement(const plugin::TabSheetPlacement* placement) {
  sheet_placements.push_back(*placement);
}

struct Sheet_Host : Ui_Host {
  Sheet_Host() {
    api::on_tab_sheet_change(handle(), &on_sheet_change);
    api::on_tab_sheet_placement(handle(), &on_sheet_placement);
    sheet_events.clear();
    sheet_placements.clear();
    ui.window.show();
    QApplication::processEvents();
  }
  QWidget* page(int32_t index) { return at().sheet_at(index); }
};

bool same_changes(const std::vector<plugin::TabSheetChange>& a,
                  std::vector<std::pair<int, int>> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].sheet != b[i].first || a[i].value != b[i].second) return false;
  return true;
}

}  // namespace

TEST(PluginSheets, ClosingMovesPositionsButNotTags) {
  Sheet_Host t;
  const plugin::PluginHandle h = t.handle();
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(api::create_tab_sheet(h, u"Sheet", false), i);
  EXPECT_EQ(t.ui.pages->count(), 5);
  api::close_tab_sheet(h, 1);
  EXPECT_EQ(t.ui.pages->count(), 4);
  // Positions 1 and 2 now; placements still carry the tags 2 and 3.
  api::activate_tab_sheet(h, 2);
  EXPECT_TRUE(api::is_active_tab_sheet(h, 2));
  EXPECT_FALSE(api::is_active_tab_sheet(h, 1));
  EXPECT_FALSE(api::is_active_tab_sheet(h, 3));
  sheet_placements.clear();
  t.ui.window.resize(1100, 700);
  QApplication::processEvents();
  ASSERT_FALSE(sheet_placements.empty());
  EXPECT_EQ(sheet_placements.back().tag, 3);
  EXPECT_GT(sheet_placements.back().width, 0);
  EXPECT_GT(sheet_placements.back().height, 0);
  // Only X11 gives window ids; the suite runs offscreen.
  EXPECT_EQ(sheet_placements.back().window, 0u);
  api::activate_tab_sheet(h, 1);
  QApplication::processEvents();
  EXPECT_EQ(sheet_placements.back().tag, 2);
  // Out of range: nothing.
  for (int32_t bad : {0, 3, -1}) {
    api::close_tab_sheet(h, bad);
    api::show_tab_sheet(h, bad, false);
    api::activate_tab_sheet(h, bad);
    EXPECT_FALSE(api::is_active_tab_sheet(h, bad));
  }
  EXPECT_EQ(t.ui.pages->count(), 4);
}

TEST(PluginSheets, ChangesGoToTheOwnerNewPageFirst) {
  Sheet_Host t;
  const plugin::PluginHandle h = t.handle();
  api::create_tab_sheet(h, u"A", false);
  api::create_tab_sheet(h, u"B", false);
  // Built-in pages are silent.
  t.ui.pages->setCurrentWidget(t.ui.location);
  t.ui.pages->setCurrentWidget(t.ui.properties);
  EXPECT_TRUE(sheet_events.empty());
  // activate opens no guard: the change reaches the caller itself.
  api::activate_tab_sheet(h, 1);
  t.ui.pages->setCurrentWidget(t.page(2));
  t.ui.pages->setCurrentWidget(t.ui.location);
  EXPECT_TRUE(same_changes(sheet_events, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
  // A hidden sheet keeps its index and still answers.
  sheet_events.clear();
  api::show_tab_sheet(h, 1, false);
  EXPECT_FALSE(t.ui.pages->isTabVisible(t.ui.pages->indexOf(t.page(1))));
  api::activate_tab_sheet(h, 2);
  EXPECT_TRUE(api::is_active_tab_sheet(h, 2));
  EXPECT_TRUE(same_changes(sheet_events, {{2, 0}}));
  api::show_tab_sheet(h, 1, true);
  EXPECT_TRUE(t.ui.pages->isTabVisible(t.ui.pages->indexOf(t.page(1))));
}

TEST(PluginSheets, TheCloseButtonOnlyAsksAndTheSheetsGoWithThePlugin) {
  Sheet_Host t;
  const plugin::PluginHandle h = t.handle();
  api::create_tab_sheet(h, u"Fixed", false);
  api::create_tab_sheet(h, u"Closable", true);
  QTabBar* bar = t.ui.pages->tabBar();
  EXPECT_EQ(bar->tabButton(t.ui.pages->indexOf(t.page(1)), QTabBar::RightSide), nullptr);
  auto* close = qobject_cast<QToolButton*>(
      bar->tabButton(t.ui.pages->indexOf(t.page(2)), QTabBar::RightSide));
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_TRUE(same_changes(sheet_events, {{2, 2}}));
  EXPECT_EQ(t.ui.pages->count(), 4);  // still there: the plug-in decides
  // Teardown takes the sheets: their windows' code goes with the library.
  QPointer<QWidget> first = t.page(1), second = t.page(2);
  t.at().release_ui();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(t.ui.pages->count(), 2);
  EXPECT_TRUE(t.at().sheets.empty());
}
