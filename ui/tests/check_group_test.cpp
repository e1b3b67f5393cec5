/*
 * Checks how a group of check boxes places its items, keeps their checked state and reports
 * clicks. Expected rectangles are worked out from the group's font and width, not written as fixed
 * pixels. Showing the group matters: before that the row height is 0, so the layout and click
 * tests call show() first. Hidden items keep their index and state but take no place in the
 * layout.
 */
#include "ui/ost_check_group.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QTest>

#include "ui_test_support.h"

namespace {

class Check_Group_Test : public ::testing::Test {
 protected:
  void SetUp() override { ui_test_application(); }
};

void add_items(Ost_check_group& group, int count) {
  for (int i = 0; i < count; ++i) group.CheckBoxes().add(QString("Item %1").arg(i));
}

TEST_F(Check_Group_Test, LaysOutColumnByColumnAndClosesGapsOfHiddenItems) {
  Ost_check_group group;
  group.resize(300, 100);
  add_items(group, 5);
  group.setColumnCount(2);
  group.show();
  // A row is the font height plus 7, so the expected places follow whatever font the platform
  // supplies.
  const int h = QFontMetrics(group.font()).height() + 7;
  ASSERT_EQ(group.row_height(), h);
  // Five items in two columns round up to three rows.
  EXPECT_EQ(group.CheckBoxes().rows(), 3);
  const int w = 300 / 2;
  struct Place { int column, row; };
  // Columns fill from top to bottom, so item 3 opens the second column.
  const Place places[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const QRect r = group.CheckBoxes().item(i).window()->geometry();
    // With w 150 the column step is 138, giving left edges of 12 and 150; the first row starts
    // half a row plus 8 below the top.
    EXPECT_EQ(r, QRect((w - 12) * places[i].column + 12, h * places[i].row + h / 2 + 8, w - 12, h));
  }
  EXPECT_EQ(group.CheckBoxes().layout_height(), h * 3 + h / 2 + 8 + 12);

  // Hiding item 1 moves 2 up into its place and leaves two rows.
  group.CheckBoxes().item(1).setVisible(false);
  // Four items are still visible, and two columns of them need two rows.
  EXPECT_EQ(group.CheckBoxes().rows(), 2);
  EXPECT_TRUE(group.CheckBoxes().item(1).window()->isHidden());
  EXPECT_EQ(group.CheckBoxes().item(2).window()->geometry().topLeft(),
            QPoint(12, h + h / 2 + 8));
  // Item 3 is now the third visible one, so it heads the second column at x 150.
  EXPECT_EQ(group.CheckBoxes().item(3).window()->geometry().topLeft(),
            QPoint(w - 12 + 12, h / 2 + 8));
}

TEST_F(Check_Group_Test, BeforeTheFontIsKnownBoxesHaveNoHeight) {
  Ost_check_group group;
  group.resize(200, 80);
  add_items(group, 2);
  // The group was not shown, so a row has no height and both boxes collapse onto the same top edge
  // of 8.
  EXPECT_EQ(group.row_height(), 0);
  for (int i = 0; i < 2; ++i) {
    const QRect r = group.CheckBoxes().item(i).window()->geometry();
    EXPECT_EQ(r.top(), 8);
    EXPECT_EQ(r.height(), 0);
  }
}

TEST_F(Check_Group_Test, ColumnCountsAndCheckedStateByIndex) {
  Ost_check_group group;
  add_items(group, 3);
  group.setColumnCount(0);  // stored as 1
  EXPECT_EQ(group.getColumnCount(), 1);
  EXPECT_EQ(group.CheckBoxes().rows(), 3);
  group.setColumnCount(-4);
  EXPECT_EQ(group.getColumnCount(), 1);

  // A hidden item takes its state without showing.
  group.CheckBoxes().item(2).setVisible(false);
  group.setChecked(2, true);
  EXPECT_TRUE(group.getChecked(2));
  EXPECT_TRUE(group.CheckBoxes().item(2).window()->isChecked());
  EXPECT_TRUE(group.CheckBoxes().item(2).window()->isHidden());
  group.setChecked(7, true);  // outside the items: nothing
  // Reading an index outside the items gives false, just as setting one is ignored.
  EXPECT_FALSE(group.getChecked(7));
}

TEST_F(Check_Group_Test, ClickUpdatesTheItemAndReportsIt) {
  Ost_check_group group;
  group.resize(200, 100);
  add_items(group, 2);
  Ost_check_group* sender = nullptr;
  CheckBoxItem* clicked = nullptr;
  group.OnCheckBoxClick = [&](Ost_check_group* s, CheckBoxItem* item) {
    sender = s;
    clicked = item;
  };
  group.show();
  QCheckBox* box = group.CheckBoxes().item(1).window();
  // Near the left edge at half height, where the check mark sits; the height is usable only
  // because the group was shown.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_EQ(sender, &group);
  // Compared by address: the handler gets the group's own item, not a copy.
  EXPECT_EQ(clicked, &group.CheckBoxes().item(1));
  EXPECT_TRUE(group.getChecked(1));
}

TEST_F(Check_Group_Test, AutoSizeTakesTheLayoutHeightAndAssignCopiesItems) {
  CheckBoxCollection source;
  source.add("One").setChecked(true);
  source.add("Two").setEnabled(false);
  Ost_check_group group;
  group.set_auto_size(true);
  // The height of 300 is only a start, since auto size replaces it with the layout height.
  group.resize(200, 300);
  group.setCheckBoxes(source);
  group.show();
  ASSERT_EQ(group.CheckBoxes().count(), 2);
  EXPECT_TRUE(group.getChecked(0));
  EXPECT_FALSE(group.CheckBoxes().item(1).window()->isEnabled());
  EXPECT_EQ(group.height(), group.CheckBoxes().layout_height());
}

}  // namespace
