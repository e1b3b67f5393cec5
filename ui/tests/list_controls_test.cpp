/*
 * Drives the combo box, date picker and list box with simulated keys and focus changes on a test
 * form, then checks what they show. A neighbouring edit gives the focus somewhere to come from or
 * go to, since entry, Escape and Enter are defined by those moves. The list box tests concentrate
 * on virtual mode, where the handler OnGetData supplies the text of a row on request and the list
 * itself stores no items.
 */
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <set>

#include "controls_test_support.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"

namespace {

TEST(ComboBox, EntrySelectsAllEscapeRestoresAndUnboundEnterMovesOn) {
  Test_Form form;
  auto* before = form.add<Ost_line_edit>();
  auto* combo = form.add<Ost_combo>();
  auto* after = form.add<Ost_line_edit>();
  combo->addItems({QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("200%")});
  combo->setCurrentIndex(1);
  form.open();
  // Focus starts elsewhere, so moving to the combo is a real entry, which selects the text and
  // sets what Escape goes back to.
  focus(before);
  focus(combo);
  EXPECT_EQ(combo->lineEdit()->selectedText().toStdString(), "100%");
  // The entry selected the whole of "100%", so typing replaces it instead of adding to it.
  QTest::keyClicks(combo, QStringLiteral("75"));
  EXPECT_EQ(combo->currentText().toStdString(), "75");
  QTest::keyClick(combo, Qt::Key_Escape);
  EXPECT_EQ(combo->currentText().toStdString(), "100%");
  EXPECT_EQ(combo->lineEdit()->selectedText().toStdString(), "100%");
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(combo, Qt::Key_Return);
  settle();
  EXPECT_TRUE(after->hasFocus());
  // Escape has already put back "100%", so Enter leaves with the index, the list and the changed
  // state as they were on entry.
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->count(), 3);  // Enter adds nothing
  EXPECT_FALSE(combo->changed());
}

TEST(ComboBox, OverwriteTypingAndFieldHeight) {
  Test_Form form;
  auto* combo = form.add<Ost_combo>();
  form.open();
  focus(combo);
  EXPECT_EQ(combo->ComboHeight(), 15);
  EXPECT_EQ(combo->height(), 21);
  combo->set_insert_mode(false);
  combo->setEditText(QStringLiteral("abc"));
  // With the cursor after "a", overwriting replaces the "b" and gives "axc"; inserting would give
  // "axbc".
  combo->lineEdit()->setCursorPosition(1);
  QTest::keyClick(combo, Qt::Key_X);
  EXPECT_EQ(combo->currentText().toStdString(), "axc");
}

TEST(ComboBox, UpAndDownOpenTheListWithAutoDropDown) {
  Test_Form form;
  auto* combo = form.add<Ost_combo>();
  combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
  form.open();
  focus(combo);
  // The first item added to an empty combo becomes current, so Down moves from index 0 to 1 with
  // the list closed.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_FALSE(combo->view()->isVisible());
  EXPECT_EQ(combo->currentIndex(), 1);
  combo->set_auto_drop_down(true);
  // With auto drop-down on, the key opens the list and is used up by that: the index stays 1
  // instead of going back to 0.
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_TRUE(combo->view()->isVisible());
  EXPECT_EQ(combo->currentIndex(), 1);
  combo->hidePopup();
}

TEST(ComboBox, BoundComboLeavesThroughTheGrid) {
  Test_Form form;
  auto* grid = form.add<Test_Editors_Grid>();
  auto* combo = form.add<Ost_combo>();
  combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
  form.open();
  // Once the grid edits with the combo, Tab is the grid's business: the combo is hidden, one exit
  // is counted and the current column becomes 2.
  grid->edit_with(*combo);
  QTest::keyClick(combo, Qt::Key_Tab);
  settle();
  EXPECT_FALSE(combo->isVisible());
  EXPECT_EQ(grid->exits, 1);
  EXPECT_EQ(grid->currentColumn(), 2);
}

TEST(DatePicker, EscapeRestoresTheDateAndEnterMovesOn) {
  Test_Form form;
  auto* before = form.add<Ost_line_edit>();
  auto* picker = form.add<Ost_date_picker>();
  auto* after = form.add<Ost_line_edit>();
  picker->setDate(QDate(2024, 5, 17));
  form.open();
  focus(before);
  focus(picker);
  EXPECT_FALSE(picker->Aborted());
  // Changed after entry, so Escape has something to undo; the date of entry, 17 May 2024, comes
  // back and Aborted turns true.
  picker->setDate(QDate(2020, 1, 1));
  QTest::keyClick(picker, Qt::Key_Escape);
  EXPECT_EQ(picker->date(), QDate(2024, 5, 17));
  EXPECT_TRUE(picker->Aborted());
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(picker, Qt::Key_Return);
  settle();
  EXPECT_TRUE(after->hasFocus());
  picker->set_editor_text(QStringLiteral("not a date"));
  // Text that is no date gives today's date, not the one held before.
  EXPECT_EQ(picker->date(), QDate::currentDate());
  picker->set_editor_text(QStringLiteral("2023-02-03"));
  EXPECT_EQ(picker->date(), QDate(2023, 2, 3));
}

TEST(ListBox, VirtualListAsksOnlyForTheRowsItShows) {
  Test_Form form;
  auto* list = form.add<Ost_list_box>();
  std::set<int> asked;
  // Collects the requested rows in a set, so a row asked for twice counts once.
  list->OnGetData = [&](QObject* sender, int index, int col, QString& text, TColor*) {
    EXPECT_EQ(sender, list);
    EXPECT_EQ(col, 0);
    asked.insert(index);
    text = QStringLiteral("Item %1").arg(index);
  };
  list->set_virtual(true);
  list->set_count(100000);
  form.open();
  // Rendering the list forces a paint, which makes it request the visible rows.
  list->grab();
  ASSERT_FALSE(asked.empty());
  EXPECT_LT(asked.size(), 60u);
  // The rows on screen, and the view's one look at the last row when it sizes its scroll range.
  EXPECT_LE(std::count_if(asked.begin(), asked.end(), [](int row) { return row >= 60; }), 1);
  EXPECT_EQ(list->get_count(), 100000);
  EXPECT_TRUE(list->items().isEmpty());
  // Row 99999 is the last valid one. The handler would answer "Item 100000" or "Item -1" just as
  // readily, so the empty texts below show that the index is checked before the handler's answer
  // is used.
  EXPECT_EQ(list->GetString(99999).toStdString(), "Item 99999");
  EXPECT_EQ(list->GetString(100000).toStdString(), "");
  EXPECT_EQ(list->GetString(-1).toStdString(), "");
  list->ResetContent();  // keeps a virtual list
  EXPECT_EQ(list->get_count(), 100000);
}

TEST(ListBox, ColumnWidths) {
  ui_test_application();
  Ost_list_box list;
  EXPECT_EQ(list.col_count(), 1);
  EXPECT_EQ(list.get_col_widths(0), 50);
  list.set_col_count(3);
  EXPECT_EQ(list.get_col_widths(1), 50);
  EXPECT_EQ(list.get_col_widths(2), 50);
  // Reading outside the columns gives 0, which differs from the default width of 50.
  EXPECT_EQ(list.get_col_widths(-1), 0);
  EXPECT_EQ(list.get_col_widths(3), 0);
  list.set_col_widths(1, 80);
  list.set_col_widths(3, 80);  // outside: ignored
  EXPECT_EQ(list.get_col_widths(1), 80);
  // Going down to one column forgets the width of 80, so the column added again starts at 50.
  list.set_col_count(1);
  list.set_col_count(2);
  EXPECT_EQ(list.get_col_widths(1), 50);
}

TEST(ListBox, TwoListsKeepTheirOwnTopIndex) {
  Test_Form form;
  auto* first = form.add<Ost_list_box>();
  auto* second = form.add<Ost_list_box>();
  std::vector<std::pair<int, int>> first_reports;
  std::vector<std::pair<int, int>> second_reports;
  for (auto* list : {first, second}) {
    list->OnGetData = [](QObject*, int index, int, QString& text, TColor*) {
      text = QString::number(index);
    };
    list->set_virtual(true);
    list->set_count(1000);
  }
  // Each list reports its own move as old and new top row; the second must report 0 to 20, with no
  // trace of the first list's 500.
  first->OnTopIndexChanged = [&](QObject* sender, int old_index, int new_index) {
    EXPECT_EQ(sender, first);
    first_reports.emplace_back(old_index, new_index);
    // Items are not read while the change is reported.
    EXPECT_FALSE(first->model()->data(first->model()->index(0, 0), Qt::DisplayRole).isValid());
  };
  second->OnTopIndexChanged = [&](QObject*, int old_index, int new_index) {
    second_reports.emplace_back(old_index, new_index);
  };
  form.open();
  // PositionAtTop makes the requested row the top row, so the expected new index is the row number
  // itself.
  first->scrollTo(first->model()->index(500, 0), QAbstractItemView::PositionAtTop);
  second->scrollTo(second->model()->index(20, 0), QAbstractItemView::PositionAtTop);
  settle();
  ASSERT_FALSE(first_reports.empty());
  ASSERT_FALSE(second_reports.empty());
  EXPECT_EQ(first_reports.back(), std::make_pair(0, 500));
  EXPECT_EQ(second_reports.back(), std::make_pair(0, 20));
}

TEST(ListBox, NamesOutsideOneCodePageComeThroughWhole) {
  Test_Form form;
  auto* list = form.add<Ost_list_box>();
  const QStringList names = {QStringLiteral("Știință și țară"), QStringLiteral("建筑模型"),
                             QStringLiteral("Łódź")};
  list->OnGetData = [&](QObject*, int index, int, QString& text, TColor*) { text = names[index]; };
  list->set_virtual(true);
  list->set_count(3);
  form.open();
  for (int i = 0; i < 3; ++i) {
    // Compared as QString, so a character lost on the way through the model can't be hidden by a
    // narrower encoding.
    EXPECT_EQ(list->model()->data(list->model()->index(i, 0), Qt::DisplayRole).toString(), names[i]);
  }
}

TEST(ListBox, EnterMovesOnAndColoursFollowTheFocus) {
  Test_Form form;
  auto* list = form.add<Ost_list_box>();
  auto* after = form.add<Ost_line_edit>();
  list->add_item(QStringLiteral("one"));
  list->set_color(ColorActvBkgr, clRed);
  list->set_color(ColorNormBorder, clRed);  // no such colour: nothing changes
  EXPECT_EQ(list->color(ColorNormBorder), clNotSet);
  form.open();
  focus(list);
  // The red set for ColorActvBkgr shows while the list has the focus; once Enter moves on, the
  // background is white again.
  EXPECT_EQ(from_qcolor(list->palette().color(QPalette::Base)), clRed);
  QTest::keyClick(list, Qt::Key_Return);
  settle();
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(from_qcolor(list->palette().color(QPalette::Base)), clWhite);
}

}  // namespace
