/*
 * Checks the parts of the plan that need little or no input: the calendar functions, column widths
 * and stored layouts, scroll limits, and the comparison of editor values. The calendar tests call
 * plain functions with a day offset and a start date. The column tests build a bare TPlan, and
 * those that store a layout point XDG_CONFIG_HOME at a temporary folder first, because a plan with
 * a layout key writes its columns when it is destroyed. The range test borrows Plan_Fixture for a
 * plan that already has a size and rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "foundation/library_text.h"
#include "grids_plan/plan.h"
#include "grids_plan/plan_calendar.h"
#include "plan_fixture.h"
#include "ui/message_dialog.h"

namespace Ost {
namespace {

// Start dates are day counts from 30 December 1899; 4 March 2024, for example, is 45355.
double ole(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// A start date of 0 means there is none. Day 0 then counts as a Monday, a month has 28 days and a
// quarter three such months, so they end on days 27 and 83.
TEST(PlanCalendar, FixedPeriodsWithoutAStartDate) {
  EXPECT_EQ(plan_weekday(0, 0), 0);
  EXPECT_EQ(plan_day_label(0, 0, 3), u"Pn");
  EXPECT_TRUE(plan_default_working_day(4));
  EXPECT_FALSE(plan_default_working_day(5));
  EXPECT_FALSE(plan_default_working_day(6));
  EXPECT_TRUE(plan_is_sunday(6, 0));
  EXPECT_TRUE(plan_is_month_end(27, 0));
  EXPECT_FALSE(plan_is_month_end(26, 0));
  EXPECT_TRUE(plan_is_quarter_end(83, 0));
  EXPECT_FALSE(plan_is_quarter_end(27, 0));
}

TEST(PlanCalendar, ScaleTexts) {
  // A Monday, so day offsets 0 to 6 run from Monday to Sunday and offset 7 begins the second week.
  const double monday = ole(2024, 3, 4);
  struct Case {
    std::u16string got, want;
  };
  // The last argument picks the form of the text, and a form may be empty. The flag before it
  // switches from calendar dates to periods counted from the start: day 13 is in week 13 / 7 + 1 =
  // 2. Calendar labels follow the real date, so day 40 after 4 March is 13 April and falls in
  // quarter II. Short years have no leading zero, hence 12.5 for December 2005.
  const Case cases[] = {
      {plan_day_label(0, monday, 3), u"Pn"},
      {plan_day_label(1, monday, 0), u"W"},
      {plan_day_label(6, monday, 3), u"N"},
      {plan_day_label(0, monday, 7), u""},
      {plan_day_number_text(4), u"5. dzień"},
      {plan_week_label(0, monday, false, 0), u"4.03.24"},
      {plan_week_label(0, monday, false, 1), u"4 Mar 24"},
      {plan_week_label(0, monday, false, 2), u"4 Mar 2024"},
      {plan_week_label(0, monday, false, 3), u"4 Marzec 2024"},
      {plan_week_label(0, monday, true, 0), u"1"},
      {plan_week_label(7, monday, true, 1), u"2. tyd."},
      {plan_week_label(13, monday, true, 3), u"2. tydzień"},
      {plan_week_of_year_label(0, monday), u"10"},
      {plan_month_label(0, monday, false, 0), u"3.24"},
      {plan_month_label(0, ole(2005, 12, 1), false, 0), u"12.5"},
      {plan_month_label(0, monday, false, 1), u"Mar 2024"},
      {plan_month_label(0, monday, false, 2), u""},
      {plan_month_label(0, monday, false, 3), u"Marzec 2024"},
      {plan_month_label(31, monday, true, 0), u"2"},
      {plan_month_label(0, monday, true, 1), u"1. m-c"},
      {plan_month_label(0, monday, true, 3), u"1. miesiąc"},
      {plan_quarter_label(0, monday, false, 0), u"I.24"},
      {plan_quarter_label(0, monday, false, 1), u"I.2024"},
      {plan_quarter_label(40, monday, false, 3), u"II kw. 2024"},
      {plan_quarter_label(100, monday, true, 0), u"2"},
      {plan_quarter_label(0, monday, true, 1), u"1. kw."},
      {plan_quarter_label(0, monday, true, 3), u"1. kwartał"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  EXPECT_TRUE(plan_is_month_end(27, monday));  // 31 March
  EXPECT_TRUE(plan_is_quarter_end(27, monday));
  EXPECT_FALSE(plan_is_month_end(26, monday));
}

TEST(PlanColumns, WidthsFollowCaptionsUntilSetAndHidingCountsOnce) {
  test_application();
  TPlan plan;
  TColumn* c = plan.Columns().add();
  c->set_Caption(u"Name");
  const int from_caption = c->Width();
  c->set_Caption(u"A much longer caption");
  EXPECT_GT(c->Width(), from_caption);
  c->set_Width(80);
  EXPECT_EQ(c->Width(), 80);
  // Once default_width is set, a new caption takes that width instead of measuring the text, and
  // it replaces the 80 set before.
  c->default_width = 33;
  c->set_Caption(u"Other");
  EXPECT_EQ(c->Width(), 33);
  c->set_Width(80);
  TColumn* d = plan.Columns().add();
  d->set_Width(40);
  EXPECT_EQ(plan.Columns().total, 120);
  c->set_Visible(false);
  EXPECT_EQ(plan.Columns().total, 40);
  // Hiding a hidden column must not take its width off again: the total stays 40 and does not drop
  // to -40.
  c->set_Visible(false);
  EXPECT_EQ(plan.Columns().total, 40);
  EXPECT_EQ(d->left, 0);
}

TEST(PlanColumns, LayoutIsTwelveBytesAColumnAndReadsBackOrRefusesDamage) {
  test_application();
  TPlan plan;
  for (int i = 0; i < 3; ++i) plan.Columns().add()->set_Width(50 + i);
  TColumns& cols = plan.Columns();
  TColumn* second = cols.at(1);
  // The order of ids becomes 2, 0, 1, so position and id differ for each column and a mix-up of
  // the two would show.
  cols.move(cols.at(2), 0);
  second->set_Visible(false);
  // Three columns of 12 bytes. Records are in id order: each begins with the column's position,
  // and its width starts at byte 4.
  const QByteArray stored = cols.layout_bytes();
  EXPECT_EQ(stored.size(), 36);

  TPlan other;
  for (int i = 0; i < 3; ++i) other.Columns().add()->set_Width(10);
  ASSERT_TRUE(other.Columns().apply_layout(stored));
  EXPECT_EQ(other.Columns().at(0)->id(), 2);
  EXPECT_EQ(other.Columns().at(0)->Width(), 52);
  EXPECT_FALSE(other.Columns().by_id(1)->Visible());

  // Kept to show that a refused layout changes nothing, not even the columns read before the
  // damage was met.
  const QByteArray before = other.Columns().layout_bytes();
  QByteArray duplicate = stored;
  // Byte 12 begins the second record, so ids 0 and 1 now both claim position 1. The other damaged
  // inputs have a wrong length: 35, 0 and 16 bytes instead of 36.
  duplicate[12] = duplicate[0];  // two columns at one index
  for (const QByteArray& damaged : {stored.left(35), QByteArray(), duplicate,
                                    QByteArray::fromHex("090000000a0000000100000000000000")}) {
    EXPECT_FALSE(other.Columns().apply_layout(damaged));
    EXPECT_EQ(other.Columns().layout_bytes(), before);
  }
  // Narrow stored widths are raised to the minimum.
  QByteArray narrow = stored;
  // Lowers the width of the column with id 0 from 50 to 3. This is accepted and corrected, unlike
  // the damage above.
  narrow[4] = 3;
  ASSERT_TRUE(other.Columns().apply_layout(narrow));
  EXPECT_EQ(other.Columns().by_id(0)->Width(), other.Columns().min_width);
}

TEST(PlanColumns, LayoutKeyRestoresWhatTheLastPlanStored) {
  QTemporaryDir home;
  // Keeps the test away from the user's own settings and from anything stored there earlier.
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  test_application();
  {
    TPlan plan;
    for (int i = 0; i < 3; ++i) plan.Columns().add()->set_Width(60);
    // The key is set after the columns exist, since a stored layout is applied to the columns
    // present. The width changed afterwards is saved when the plan goes out of scope at the end of
    // this block.
    plan.set_layout_key(u"test_plan");
    plan.Columns().at(2)->set_Width(99);
  }
  TPlan again;
  for (int i = 0; i < 3; ++i) again.Columns().add()->set_Width(60);
  again.set_layout_key(u"test_plan");
  EXPECT_EQ(again.Columns().at(2)->Width(), 99);
  qunsetenv("XDG_CONFIG_HOME");
}

// A plan being destroyed cannot return an error, so the failure is shown in a message box.
TEST(PlanColumns, ALayoutThatCannotBeStoredIsToldOnceThePlanIsGone) {
  QTemporaryDir home;
  // The settings folder would have to be made inside a file.
  const QString blocked = home.filePath(QStringLiteral("blocked"));
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  qputenv("XDG_CONFIG_HOME", blocked.toUtf8());
  test_application();
  std::vector<std::u16string> shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The box is modal and runs its own event loop, in which this timer still fires. Rejecting the
    // box ends that loop; otherwise the test would hang there.
    if (auto* box = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget())) {
      shown.push_back(box->message_text().toStdU16String());
      box->reject();
    }
  });
  poll.start(5);
  {
    TPlan plan;
    plan.Columns().add()->set_Width(60);
    plan.set_layout_key(u"test_plan");
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, test_support::event_bound_ms));
  // Comparing with a list of one text also checks that the message came only once.
  EXPECT_EQ(shown, std::vector<std::u16string>{library_text(15)});
  qunsetenv("XDG_CONFIG_HOME");
}

TEST(PlanRanges, ScrollStopsAtTheLastFullPage) {
  plan_test::Plan_Fixture f(false);
  TDays& days = f.plan->days();
  f.plan->set_day_range(0, 200);
  // The distance between the first and last visible day has to stay the same while scrolling. A
  // position of 1000 is therefore cut to first = 200 - page and not to 200.
  const int page = days.last - days.first;
  days.scroll(5, 1000);
  EXPECT_EQ(days.last, 200);
  EXPECT_EQ(days.first, 200 - page);
  days.scroll(6, 0);
  EXPECT_EQ(days.first, 0);
  // A range that fits stays at its minimum.
  TRows& rows = f.plan->rows();
  rows.scroll(3, 0);
  EXPECT_EQ(rows.first, 0);
  // A zero day width from the owner is raised to 1.
  f.plan->set_day_width(0);
  EXPECT_EQ(days.day_width, 1);
}

// Values of one type are compared by content and values of different types always differ. Two
// etNone values count as different as well, so they are never taken for an unchanged edit.
TEST(PlanEditorValue, DiffersByType) {
  TEditorValue a, b;
  a.type = b.type = etNumber;
  a.number = 3;
  b.number = 3;
  EXPECT_FALSE(a.differs(b));
  b.number = 4;
  EXPECT_TRUE(a.differs(b));
  b.type = etText;
  EXPECT_TRUE(a.differs(b));
  a.type = b.type = etNone;
  EXPECT_TRUE(a.differs(b));
}

}  // namespace
}  // namespace Ost
