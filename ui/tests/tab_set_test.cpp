/*
 * Exercises the tab strip widget: measuring, painting, selection by index, wheel and mouse, an
 * embedded control, and alignment in a parent. Most tests work on a Tab_Fixture, which fills a
 * strip and counts its change notifications, so a test can tell a real change from a call that had
 * no effect. Expected sizes are computed from the strip's own font, not written as fixed pixels. A
 * tab's rectangle is read only after a picture has been taken, since painting brings the layout up
 * to date.
 */
#include "ui/ost_tab_set.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui_test_support.h"

namespace {

class Tab_Set_Test : public ::testing::Test {
 protected:
  void SetUp() override { ui_test_application(); }
};

struct Tab_Fixture {
  Ost_TabSet set;
  int changes = 0;
  explicit Tab_Fixture(int tabs) {
    for (int i = 0; i < tabs; ++i) set.Tabs().add(QString("Tab %1").arg(i));
    // Only the width is set; the height stays the one the strip derived from its font.
    set.resize(400, set.height());
    // Connected after the tabs were added, so filling the strip cannot count as a change.
    set.OnTabChange = [this](QObject*) { ++changes; };
  }
  QImage picture() { return set.grab().toImage(); }
};

// Sends one wheel notch; true when the tab set took it.
bool wheel(Ost_TabSet& set, bool down) {
  // 120 is the standard angle delta of one wheel notch, and a negative value means scrolling down.
  QWheelEvent event(QPointF(5, 5), set.mapToGlobal(QPointF(5, 5)), QPoint(),
                    QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // A new event starts out accepted. Without clearing the flag, an event that the strip ignored
  // could look as if it had been taken.
  event.setAccepted(false);
  QCoreApplication::sendEvent(&set, &event);
  return event.isAccepted();
}

TEST_F(Tab_Set_Test, MeasuresTabsAndStripFromTheFont) {
  Tab_Fixture f(2);
  const QFontMetrics fm(f.set.font());
  EXPECT_EQ(f.set.strip_height(), fm.height() + 14);
  EXPECT_EQ(f.set.height(), fm.height() + 14);  // AutoSize
  // A tab is its text's advance plus 14 pixels of padding; the strip's height adds the same 14 to
  // the font height.
  EXPECT_EQ(f.set.tab_width(f.set.Tabs().item(0)), fm.horizontalAdvance("Tab 0") + 14);

  Image_List images(16, 16);
  images.add(QPixmap(16, 16));
  f.set.setImageList(&images);
  f.set.Tabs().item(1).setImageIndex(0);
  // An image adds its width of 16 and a gap of 7 in front of the text.
  EXPECT_EQ(f.set.tab_width(f.set.Tabs().item(1)), 16 + 7 + fm.horizontalAdvance("Tab 1") + 14);
  EXPECT_EQ(f.set.client_rect().left, 10 + f.set.total_width());
  // images was declared after f and is destroyed before it, so it is detached while both still
  // exist.
  f.set.setImageList(nullptr);
}

TEST_F(Tab_Set_Test, WithoutTabsPaintsBackgroundAndTheInnerEdge) {
  for (TabsOrientation orientation : {TabsOrientation::toBottom, TabsOrientation::toTop}) {
    Tab_Fixture f(0);
    f.set.setOrientation(orientation);
    const QImage image = f.picture();
    // The border line lies on the side facing the content: the last row for toTop, the first for
    // toBottom.
    const int edge = orientation == TabsOrientation::toTop ? image.height() - 1 : 0;
    const int inside = orientation == TabsOrientation::toTop ? 0 : image.height() - 1;
    const TColor border = f.set.Colors().get(Tab_Color::Border);
    const TColor background = f.set.Colors().get(Tab_Color::Background);
    // The samples take in both outer columns and both sides of x 10, where the first tab would
    // start, so a leftover tab or gap in the line would show.
    for (int x : {0, 9, 10, 200, 399}) {
      EXPECT_EQ(pixel_at(image, x, edge), border) << x;
      EXPECT_EQ(pixel_at(image, x, inside), background) << x;
      EXPECT_EQ(pixel_at(image, x, image.height() / 2), background) << x;
    }
  }
}

TEST_F(Tab_Set_Test, SelectionByIndexFiresOnlyOnAChange) {
  Tab_Fixture f(3);
  EXPECT_EQ(f.set.getSelectedIndex(), -1);
  f.set.setSelectedIndex(1);
  EXPECT_EQ(f.set.getSelectedIndex(), 1);
  EXPECT_TRUE(f.set.Tabs().item(1).selected());
  EXPECT_EQ(f.changes, 1);
  // The current index, -1, one past the end and far past it are all ignored. In particular, -1
  // does not clear the selection.
  for (int index : {1, -1, 3, 99}) {
    f.set.setSelectedIndex(index);
    EXPECT_EQ(f.set.getSelectedIndex(), 1) << index;
  }
  EXPECT_EQ(f.changes, 1);

  // A hidden selected tab stays selected with no width.
  f.set.Tabs().item(1).setVisible(false);
  EXPECT_EQ(f.set.getSelectedIndex(), 1);
  EXPECT_EQ(f.set.tab_width(f.set.Tabs().item(1)), 0);
  // Painting lays the tabs out again; the width is already 0 before it, but the rectangle is
  // checked only afterwards.
  f.picture();
  EXPECT_TRUE(f.set.Tabs().item(1).rect().is_empty());
}

TEST_F(Tab_Set_Test, WheelMovesTheSelectionWhenAllowed) {
  Tab_Fixture f(3);
  f.set.setSelectedIndex(1);
  // An event that is not taken stays unaccepted, which leaves it free for a parent to use.
  EXPECT_FALSE(wheel(f.set, true));  // WheelChangeTab off
  f.set.setWheelChangeTab(true);
  EXPECT_TRUE(wheel(f.set, true));
  EXPECT_EQ(f.set.getSelectedIndex(), 2);
  const int changes = f.changes;
  EXPECT_TRUE(wheel(f.set, true));  // on the last tab: handled, nothing changes
  EXPECT_EQ(f.set.getSelectedIndex(), 2);
  EXPECT_EQ(f.changes, changes);
  EXPECT_TRUE(wheel(f.set, false));
  EXPECT_EQ(f.set.getSelectedIndex(), 1);

  Tab_Fixture none(2);
  none.set.setWheelChangeTab(true);
  EXPECT_FALSE(wheel(none.set, true));  // nothing selected
}

TEST_F(Tab_Set_Test, ClickSelectsAndHoverMakesTheTabHotWithItsHint) {
  Tab_Fixture f(2);
  f.set.Tabs().item(1).setHint("Second");
  f.set.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.set, test_support::event_bound_ms));
  // 10 pixels of lead, the width of the first tab and 5 more put the pointer just inside the
  // second tab.
  const int x1 = 10 + f.set.tab_width(f.set.Tabs().item(0)) + 5;
  QTest::mouseMove(&f.set, QPoint(x1, 5));
  // Compared by address: hot_tab() must point at the stored item itself, not at a copy.
  EXPECT_EQ(f.set.hot_tab(), &f.set.Tabs().item(1));
  EXPECT_EQ(f.set.toolTip(), "Second");
  QTest::mouseClick(&f.set, Qt::LeftButton, {}, QPoint(x1, 5));
  EXPECT_EQ(f.set.getSelectedIndex(), 1);
  // x 5 falls in the 10 pixel lead, where there is no tab, so the selection is kept.
  QTest::mouseClick(&f.set, Qt::LeftButton, {}, QPoint(5, 5));  // left of the tabs
  EXPECT_EQ(f.set.getSelectedIndex(), 1);

  // The selected and hot tab carries the warm accent; the gradient ends above the background strip.
  const QImage image = f.picture();
  const Rect r = f.set.Tabs().item(1).rect();
  EXPECT_EQ(pixel_at(image, r.left + 1, (r.top + r.bottom) / 2), rgb(254, 209, 94));
  EXPECT_NE(pixel_at(image, r.left + 3, r.top + 2), f.set.Colors().get(Tab_Color::Background));
  EXPECT_EQ(pixel_at(image, r.left + 3, r.bottom - 1), f.set.Colors().get(Tab_Color::Background));
}

TEST_F(Tab_Set_Test, EmbeddedControlFillsTheRestAndIsForgottenWhenDestroyed) {
  Tab_Fixture f(2);
  auto* control = new QWidget;
  // Created without a parent; from here on the strip sets its geometry.
  f.set.setEmbededControl(control);
  const Rect client = f.set.client_rect();
  EXPECT_EQ(control->geometry(), client.to_qrect());
  EXPECT_EQ(client.top, 1);
  delete control;
  // The strip must drop its pointer when the control dies, or the next layout or paint would touch
  // a destroyed widget.
  EXPECT_EQ(f.set.EmbededControl(), nullptr);
  f.picture();  // paints without it
}

TEST_F(Tab_Set_Test, AlignKeepsTheStripAlongTheParentsEdge) {
  QWidget parent;
  parent.resize(300, 200);
  auto* bottom = new Ost_TabSet(&parent);  // aligned to the bottom from the start
  auto* top = new Ost_TabSet(&parent);
  top->setAlign(Tab_Align::top);
  auto* free = new Ost_TabSet(&parent);
  // Without alignment the strip keeps its own geometry when the parent is resized below.
  free->setAlign(Tab_Align::none);
  free->setGeometry(10, 50, 120, free->height());
  parent.show();
  // Qt holds back the resize events of a hidden widget until it is shown, so positions are checked
  // after show().
  EXPECT_EQ(bottom->geometry(), QRect(0, 200 - bottom->height(), 300, bottom->height()));
  EXPECT_EQ(top->geometry(), QRect(0, 0, 300, top->height()));
  parent.resize(420, 260);
  EXPECT_EQ(bottom->geometry(), QRect(0, 260 - bottom->height(), 420, bottom->height()));
  EXPECT_EQ(top->width(), 420);
  EXPECT_EQ(free->geometry(), QRect(10, 50, 120, free->height()));
  // Inside a layout the layout places it.
  QWidget laid_out;
  auto* layout = new QVBoxLayout(&laid_out);
  auto* in_layout = new Ost_TabSet;
  layout->addWidget(in_layout);
  in_layout->setGeometry(5, 5, 100, in_layout->height());
  laid_out.resize(300, 200);
  // Bottom alignment would have put the strip at x 0 and against the lower edge; the unchanged
  // corner shows that it leaves placement to the layout.
  EXPECT_EQ(in_layout->geometry().topLeft(), QPoint(5, 5));
}

}  // namespace
