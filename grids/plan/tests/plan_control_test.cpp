/*
 * Drives a live TPlan and its TColumnDialog with synthetic mouse, wheel and key events, then
 * checks the control's state, the values its callbacks received, or pixels of a grabbed picture.
 * The control and painting tests build a Plan_Fixture, which plays the plan's owner, and replace
 * single callbacks where they need a refusal or a report. Positions are client coordinates
 * computed from the current layout, so they must be taken after a change of day width, size or
 * columns. The dialog tests use the smaller Dialog_Fixture and compare the dialog's working copy
 * with the plan's own columns before and after apply().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <QMenu>
#include <QScrollBar>

#include "grids_plan/plan_column_dialog.h"
#include "plan_fixture.h"
#include "ui/ost_buttons.h"

namespace Ost {
namespace {

using plan_test::Plan_Fixture;

// Depends on the current day width, so a test that calls set_day_width() has to do so before it
// asks for positions.
int chart_x(Plan_Fixture& f, int day) { return f.plan->day_x(day); }

// The first click on a cell only makes it current; a press on the cell that is already current
// starts the edit. The test walks through both column kinds, since a text column opens a QLineEdit
// while an etBool column reports the new value at once.
TEST(PlanControl, ClickingTheCurrentCellEditsAndCheckBoxesToggleWithoutAnEditor) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  TColumn* name = plan.Columns().at(0);
  const int y = f.middle_of_row(1);
  f.press(name->left + 60, y);
  f.release(name->left + 60, y);
  EXPECT_EQ(plan.current_row()->index, 1);
  EXPECT_EQ(plan.editor(), nullptr);
  f.press(name->left + 60, y);  // the current cell again: its editor opens
  ASSERT_NE(plan.editor(), nullptr);
  auto* edit = qobject_cast<QLineEdit*>(plan.editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("Foundations"));

  // A refusing OnEditorExit keeps the editor with the typed value.
  f.accept_edits = false;
  // The text is changed directly in the widget, so end_edit(true) has to read it back from there.
  // The refused value still reaches the callback, which is why last_value holds it while the
  // editor stays open.
  edit->setText(QStringLiteral("Footings"));
  plan.end_edit(true);
  EXPECT_EQ(plan.editor(), edit);
  EXPECT_EQ(f.last_value.text, u"Footings");
  f.accept_edits = true;
  plan.end_edit(true);
  EXPECT_EQ(plan.editor(), nullptr);

  // The check-box column: a click on the current cell toggles through OnEditorExit only.
  TColumn* done = plan.Columns().at(2);
  // Taken after the text edits, because the fixture counts refused calls as well. Of the two
  // clicks that follow, the first moves the current cell to this column and the second toggles, so
  // the count may rise by one only.
  const int before = f.edits_accepted;
  f.press(done->left + 10, y);
  f.release(done->left + 10, y);
  f.press(done->left + 10, y);
  f.release(done->left + 10, y);
  EXPECT_EQ(plan.editor(), nullptr);
  EXPECT_EQ(f.edits_accepted, before + 1);
  EXPECT_EQ(f.last_value.type, etBool);
  EXPECT_TRUE(f.last_value.bool_value);  // row 1 shows false: the toggle asks for true
}

// Day 6 lies inside the work of row 1 (days 3 to 10), so a single press would change both the
// current row and the selected work if the callbacks agreed. The Down key shows that keyboard
// moves ask OnSelectCell too.
TEST(PlanControl, RefusedSelectionsKeepTheOldOnes) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  TRow* first = plan.current_row();
  plan.OnSelectCell = [](TPlan*, TRow*, TColumn*) { return false; };
  plan.OnSelectWork = [](TPlan*, TWork*) { return false; };
  f.press(chart_x(f, 6), f.middle_of_row(1));
  f.release(chart_x(f, 6), f.middle_of_row(1));
  EXPECT_EQ(plan.current_row(), first);
  EXPECT_EQ(plan.selected_work(), nullptr);
  f.key(Qt::Key_Down);
  EXPECT_EQ(plan.current_row(), first);
}

// The key goes to the plan and not to an editor, as none is open yet: the plan has to open one and
// pass the letter on. Only the end of the text is checked, which leaves open whether the cell's
// old text is kept in front of it.
TEST(PlanControl, ATypedLetterLandsInTheNewEditor) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  plan.select_cell(plan.rows().at(2), plan.Columns().at(0));
  f.key(Qt::Key_X, QStringLiteral("x"));
  auto* edit = qobject_cast<QLineEdit*>(plan.editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->text().endsWith(QLatin1Char('x'))) << edit->text().toStdString();
}

TEST(PlanControl, HeaderGripsResizeAndDragsMoveColumns) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  TColumn* days = plan.Columns().at(1);
  // The grip is measured back from this border. With the fixture's 50-pixel column the press at
  // right - 7 is 43 pixels into the column.
  const int right = days->left + days->Width();
  // 7 pixels left of the right border grabs it; 8 does not.
  f.press(right - 7, 10);
  EXPECT_EQ(plan.drag_state(), Plan_Drag::resize_column);
  // Three pixels from the column's left edge would leave almost no width, so the drag runs into
  // min_width and the lower limit becomes visible.
  f.move(days->left + 3, 10);
  f.release(days->left + 3, 10);
  EXPECT_EQ(days->Width(), plan.Columns().min_width);  // never below 15
  f.press(days->left + days->Width() - 8 + 0, 10);
  f.release(days->left + days->Width() - 8 + 0, 10);
  EXPECT_EQ(plan.drag_state(), Plan_Drag::idle);

  // A drag of 8 pixels along the header moves nothing; 9 starts a column move.
  TColumn* done = plan.Columns().at(2);
  // Twenty pixels into a 45-pixel column is outside the grips on both sides, so this press can
  // only become a column move.
  const int x = done->left + 20;
  f.press(x, 10);
  f.move(x - 8, 10);
  EXPECT_EQ(plan.drag_state(), Plan_Drag::idle);
  f.move(x - 9, 10);
  EXPECT_EQ(plan.drag_state(), Plan_Drag::move_column);
  // The column takes its new place on release. The pointer done stays valid through the move and
  // its index() tells the new position.
  f.move(plan.Columns().at(0)->left + 30, 10);
  f.release(plan.Columns().at(0)->left + 30, 10);
  EXPECT_EQ(done->index(), 0);
}

// The plan only tells its owner how many days a work was dragged; changing the dates is the
// owner's task. A grab needs a selected work, and the middle of the bar is used because a press
// near its end starts a link instead.
TEST(PlanControl, MovingAWorkReportsTheRoundedOffsetOnly) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  int reported = 0;
  plan.OnMoveWork = [&](TPlan*, TWork*, int offset) { reported = offset; };
  plan.set_day_width(20);
  TWork& work = plan.rows().at(1)->works[0];
  const int y = f.middle_of_row(1);
  const int x = (chart_x(f, work.start) + chart_x(f, work.stop)) / 2;
  f.press(x, y);  // selects the work and grabs it
  f.release(x, y);
  f.press(x, y);
  ASSERT_EQ(plan.drag_state(), Plan_Drag::move_work);
  // One and a half days: with a day width of 20 the pointer travels 30 pixels, and 1.5 days is
  // reported as 2.
  const int to = x + plan.days().day_width * 3 / 2;
  f.move(to, y);
  f.release(to, y);
  EXPECT_EQ(reported, 2);
  EXPECT_EQ(work.start, 3);  // the control does not move it
}

TEST(PlanControl, WheelAndPageKeys) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  // The range begins well below day 10, so scrolling back by one step is not cut off at the
  // minimum.
  plan.set_day_range(-50, 400);
  plan.days().set_first(10);
  f.wheel(1, Qt::ControlModifier);
  EXPECT_EQ(plan.days().first, 10 - plan.days().step);

  // Forty rows, rows 0-10 on screen: Page Down from row 0 selects row 9.
  for (int i = 0; i < 34; ++i) {
    // Nodes and tasks grow together, since the fixture finds a node's works by its position in
    // nodes. The new rows come after the first six, so the rows that the fixture's links name keep
    // their works. Six rows and 34 more make forty.
    auto* n = new Smp_Node_Ex(500 + i);
    f.project->add_child(n);
    f.nodes.push_back(n);
    f.tasks.push_back({u"Task", {}});
  }
  // The tree is recounted after the children are added and before set_tree() builds rows from it,
  // the same order as in the fixture.
  f.tree.recount();
  // Room for ten whole rows and 5 pixels of an eleventh, plus 2 for the frame and the height of
  // the scroll bar. The cut row counts as rows().last, so last is 10 while row 9 is the last one
  // shown in full.
  plan.resize(900, plan.Columns().header_height + 10 * plan.rows().row_height + 2 +
                       plan.scroll_bar(0)->height() + 5);
  QApplication::processEvents();
  plan.set_tree(f.project);
  plan.rows().set_first(0);
  plan.select_cell(plan.rows().at(0), plan.Columns().at(0));
  ASSERT_EQ(plan.rows().last, 10);
  f.key(Qt::Key_PageDown);
  EXPECT_EQ(plan.current_row()->index, 9);
}

// The distance from the right edge of the client area sets the timer: 60 pixels away gives 100, 40
// gives 40 and 3 gives 10. An interval of -1 means that no scrolling is under way.
TEST(PlanControl, LinkDragNearTheEdgeScrollsFasterAsItGetsCloserAndEscapeStopsIt) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  // A range up to day 400 leaves days to the right of the view; without them the chart could not
  // scroll and the wait below would time out.
  plan.set_day_range(0, 400);
  TWork& work = plan.rows().at(1)->works[0];
  const int y = f.middle_of_row(1);
  const int inside = (chart_x(f, work.start) + chart_x(f, work.stop)) / 2;
  // The first click selects the work. Only then does a press one pixel before its end start a
  // link.
  f.press(inside, y);
  f.release(inside, y);
  f.press(chart_x(f, work.stop) - 1, y);  // near the end of the selected work: a link starts
  ASSERT_EQ(plan.drag_state(), Plan_Drag::link);
  const int w = plan.client_width();
  f.move(w - 60, y);
  EXPECT_EQ(plan.auto_scroll_interval(), 100);
  f.move(w - 40, y);
  EXPECT_EQ(plan.auto_scroll_interval(), 40);
  f.move(w - 3, y);
  EXPECT_EQ(plan.auto_scroll_interval(), 10);
  // Read before waiting, because the scrolling is done by a timer: qWaitFor() runs the event loop
  // until the first day has moved or the time limit is reached.
  const int first = plan.days().first;
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return plan.days().first > first; }, test_support::event_bound_ms));
  f.key(Qt::Key_Escape);
  EXPECT_EQ(plan.drag_state(), Plan_Drag::idle);
  EXPECT_EQ(plan.auto_scroll_interval(), -1);
}

// Rebuilding with the same tree has to find the current row and the selected work again, here row
// 3 and the work with id 4. The link buttons are dropped with the links, so a click where one used
// to be must not find a link.
TEST(PlanControl, ARebuildKeepsTheSelectionAndForgetsTheLinks) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  plan.select_cell(plan.rows().at(3), plan.Columns().at(0));
  plan.select_work(&plan.rows().at(3)->works[0]);
  // A picture is taken first so that the plan has painted its links before their buttons are read.
  f.grab();
  ASSERT_FALSE(plan.link_buttons().empty());
  // Copied, because the list it comes from is emptied by the rebuild.
  const Rect button = plan.link_buttons().front().rect;
  int popups = 0;
  QMenu menu;
  QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++popups; });
  plan.set_popup(1, &menu);
  plan.set_tree(f.project);
  EXPECT_EQ(plan.current_row()->index, 3);
  ASSERT_NE(plan.selected_work(), nullptr);
  EXPECT_EQ(plan.selected_work()->id, 4);
  EXPECT_TRUE(plan.link_buttons().empty());
  f.press(button.left + 2, button.top + 2);
  f.release(button.left + 2, button.top + 2);
  EXPECT_EQ(plan.hot_link(), nullptr);
  menu.hide();
  // A plan without a tree, and a tree taken away.
  plan.set_tree(nullptr);
  EXPECT_EQ(plan.rows().count(), 0);
  EXPECT_EQ(plan.current_row(), nullptr);
  // With no rows and no current row, painting and a key press have nothing to work on and must
  // simply return.
  f.grab();
  f.key(Qt::Key_Down);
}

// --- painting

int dark_pixels(const QImage& image, const Rect& r) {
  // Counts pixels with a grey value below 100. The rectangle is in client coordinates with right
  // and bottom excluded; the added 1 skips the widget's frame.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += qGray(image.pixel(x + 1, y + 1)) < 100;
  return n;
}

// Labels depend on the room a day has: none at 9 pixels, one letter at 12, the two-letter name at
// 19. Ink is counted instead of comparing pictures, so the result does not hang on the exact font.
TEST(PlanPainting, DayLabelsByDayWidth) {
  Plan_Fixture f(false);
  TPlan& plan = *f.plan;
  const int half = plan.Columns().header_height / 2;
  auto label_ink = [&](int width) {
    plan.set_day_width(width);
    const QImage image = f.grab();
    const int x = plan.day_x(plan.days().first + 1);
    // Covers the lower half of the header for the second visible day and stops one pixel short on
    // the right and at the bottom, so that border lines are not counted as ink.
    return dark_pixels(image, {x, half, x + width - 1, plan.Columns().header_height - 1});
  };
  EXPECT_EQ(label_ink(9), 0);
  const int letter = label_ink(12);
  const int name = label_ink(19);
  EXPECT_GT(letter, 0);
  EXPECT_GT(name, letter);  // "Wt" has more ink than "W"
}

// The fixture is built without links, whose lines could cross the sampled pixels.
TEST(PlanPainting, WorksShowFreeDaysLighterAndMissedDeadlinesHatched) {
  Plan_Fixture f(false);
  TPlan& plan = *f.plan;
  const QImage image = f.grab();
  TWork& work = plan.rows().at(1)->works[0];  // days 3 to 10, days 5 and 6 free
  const Rect r = work.rect(0);
  const int y = (r.top + r.bottom) / 2;
  // Four pixels into the day keeps the sample away from the border between days.
  const QColor working = f.at(image, plan.day_x(3) + 4, y);
  const QColor weekend = f.at(image, plan.day_x(5) + 4, y);
  EXPECT_EQ(working, to_qcolor(work.color));
  EXPECT_EQ(weekend, to_qcolor(mix_colors(work.color, clWhite, 0)));

  // Roof: days 14 to 19, not before 16: a red hatch over days 14 and 15 only.
  TWork& roof = plan.rows().at(4)->works[0];
  const Rect rr = roof.rect(0);
  auto red_in = [&](int x0, int x1) {
    int n = 0;
    for (int yy = rr.top; yy < rr.bottom; ++yy)
      for (int x = x0; x < x1; ++x) {
        // The limits let pure red through but not the bar's own colour, whose red part is 120.
        const QColor c = f.at(image, x, yy);
        n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
      }
    return n;
  };
  EXPECT_GT(red_in(plan.day_x(14) + 1, plan.day_x(16) - 1), 10);
  EXPECT_EQ(red_in(plan.day_x(17) + 1, plan.day_x(19) - 1), 0);
}

TEST(PlanPainting, FinishToStartLinkRunsDownThenRight) {
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  const QImage image = f.grab();
  // Row 1 ends on day 10; row 2's milestone is on day 10: the link leaves downwards.
  const TLink& link = plan.links()[0];
  // The link starts at the stop of row 1, so its vertical part is looked for on the last pixel
  // column before day 10. Halfway between the two row middles lies the border of the rows, clear
  // of both bars.
  const int x = plan.day_x(link.day_a) - 1;
  const int y1 = f.middle_of_row(1), y2 = f.middle_of_row(2);
  const QColor blue = to_qcolor(link.color);
  EXPECT_EQ(f.at(image, x, (y1 + y2) / 2), blue);
  // The area below the last row is plain, the chart's line one pixel above the last row's bottom.
  const TRow* last = plan.rows().at(plan.rows().count() - 1);
  const int bottom = last->top() + plan.rows().row_height;
  EXPECT_EQ(f.at(image, 10, bottom + 5), QColor(Qt::white));
  const int chart_x0 = plan.day_x(plan.days().first) + 2;
  EXPECT_EQ(f.at(image, chart_x0, bottom - 1), to_qcolor(plan.line_color()));
}

// Leaves pictures in the temporary folder for a person to look at; the test itself checks only
// that they could be saved. Each drag is ended by Escape or a release before the next begins, so
// that one picture does not carry over into another.
TEST(PlanPainting, PicturesOfTheFixturePlan) {
  const QString dir = QDir::temp().filePath(QStringLiteral("plan-pictures"));
  // QImage::save() does not create folders.
  QDir().mkpath(dir);
  Plan_Fixture f;
  TPlan& plan = *f.plan;
  plan.resize(1000, 260);
  QApplication::processEvents();
  plan.select_cell(plan.rows().at(3), plan.Columns().at(0));
  plan.select_work(&plan.rows().at(3)->works[0]);
  auto save = [&](const char* name) {
    EXPECT_TRUE(f.grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
  };
  for (int width : {9, 12, 19}) {
    plan.set_day_width(width);
    save(("days-" + std::to_string(width) + ".png").c_str());
  }
  plan.set_day_width(19);
  plan.set_scale(2);
  plan.set_day_width(8);
  save("weeks.png");
  plan.set_scale(3);
  plan.set_day_width(3);
  save("quarters.png");
  // Back to days of 19 pixels, because the drags below compute their positions from the day width.
  plan.set_scale(1);
  plan.set_day_width(19);
  // A link being drawn.
  TWork& work = plan.rows().at(3)->works[0];
  const int y = f.middle_of_row(3);
  f.press(plan.day_x(work.stop) - 1, y);
  f.move(plan.day_x(18), f.middle_of_row(5));
  save("link-drag.png");
  f.key(Qt::Key_Escape);
  // A work being moved.
  const int x = (plan.day_x(work.start) + plan.day_x(work.stop)) / 2;
  f.press(x, y);
  f.move(x + 2 * plan.days().day_width, y);
  save("work-move.png");
  f.release(x + 2 * plan.days().day_width, y);
  // A column being resized.
  TColumn* days = plan.Columns().at(1);
  // Two pixels from the border is well within the 7-pixel grip.
  f.press(days->left + days->Width() - 2, 10);
  f.move(days->left + days->Width() + 30, 10);
  save("column-resize.png");
  f.release(days->left + days->Width() + 30, 10);

  TColumnDialog dialog(&plan);
  dialog.set_button_images(&f.images);
  dialog.set_state_images(&f.check_images);
  dialog.load(plan.Columns());
  dialog.show();
  // Lets the dialog lay itself out and paint before it is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(dir + QStringLiteral("/column-dialog.png")));
}

// --- the column dialog

struct Dialog_Fixture {
  // The application exists before the first widget member.
  struct App {
    App() { test_application(); }
  } app;
  TPlan plan;
  // Declared after the plan it points to, so it is destroyed first.
  TColumnDialog dialog{&plan};
  // Five columns with ids 0 to 4 in the order added and widths 60 to 64, all different so that a
  // mixed-up column shows.
  Dialog_Fixture() {
    const char16_t* names[] = {u"Name", u"Start", u"End", u"Cost", u"Notes"};
    for (int i = 0; i < 5; ++i) {
      TColumn* c = plan.Columns().add();
      c->set_Caption(names[i]);
      c->set_Width(60 + i);
    }
    plan.Columns().at(3)->LinkedColumn = 4;  // Cost names Notes
    dialog.load(plan.Columns());
  }
  // The order in the dialog's list, which differs from the plan's until apply() is called.
  std::vector<int> ids() const {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) out.push_back(dialog.column_of(i)->id());
    return out;
  }
};

// State 3 is the picture of a fixed, ticked box: the first column can be neither hidden nor moved.
// Row 1 cannot go up either, as it would push the first column down; row 2 can, which gives 0, 2,
// 1, 3, 4.
TEST(PlanColumnDialog, TheFirstColumnStaysAndTheHeightFollowsTheCount) {
  Dialog_Fixture d;
  EXPECT_EQ(d.dialog.height(), 165);
  EXPECT_EQ(d.dialog.state_of(0), 3);
  d.dialog.toggle(0);
  EXPECT_EQ(d.dialog.state_of(0), 3);
  d.dialog.list()->setCurrentItem(d.dialog.list()->topLevelItem(0));
  EXPECT_FALSE(d.dialog.up_button()->isEnabled());
  EXPECT_FALSE(d.dialog.down_button()->isEnabled());
  d.dialog.move_down();
  EXPECT_EQ(d.ids(), (std::vector<int>{0, 1, 2, 3, 4}));
  d.dialog.list()->setCurrentItem(d.dialog.list()->topLevelItem(1));
  EXPECT_FALSE(d.dialog.up_button()->isEnabled());
  d.dialog.move_up();
  EXPECT_EQ(d.ids(), (std::vector<int>{0, 1, 2, 3, 4}));
  d.dialog.list()->setCurrentItem(d.dialog.list()->topLevelItem(2));
  d.dialog.move_up();
  EXPECT_EQ(d.ids(), (std::vector<int>{0, 2, 1, 3, 4}));
}

// LinkedColumn works from the column that holds it to the one it names. Hiding Notes leaves Cost
// alone, while hiding Cost takes Notes along.
TEST(PlanColumnDialog, LinkedColumnsFollowOneWay) {
  Dialog_Fixture d;
  d.dialog.toggle(4);  // Notes: Cost stays
  EXPECT_EQ(d.dialog.state_of(4), 0);
  EXPECT_EQ(d.dialog.state_of(3), 1);
  d.dialog.toggle(4);
  d.dialog.toggle(3);  // Cost names Notes: both go
  EXPECT_EQ(d.dialog.state_of(3), 0);
  EXPECT_EQ(d.dialog.state_of(4), 0);
}

TEST(PlanColumnDialog, CancelAfterDefaultsChangesNothingAndOkApplies) {
  Dialog_Fixture d;
  // Set after the dialog was loaded, so the dialog still holds the old width of 62. If defaults()
  // or move_up() wrote through to the plan, the 140 or the order would be lost.
  d.plan.Columns().at(2)->set_Width(140);
  d.dialog.list()->setCurrentItem(d.dialog.list()->topLevelItem(2));
  d.dialog.move_up();
  d.dialog.defaults();  // then Cancel: nothing is applied
  EXPECT_EQ(d.plan.Columns().at(2)->Width(), 140);
  EXPECT_EQ(d.plan.Columns().at(1)->id(), 1);

  // Loading again discards the pending changes and picks up the width of 140.
  d.dialog.load(d.plan.Columns());
  d.dialog.list()->setCurrentItem(d.dialog.list()->topLevelItem(2));
  d.dialog.move_up();
  // The argument is a row of the list, not a column id: after move_up() row 1 holds the column
  // with id 2, and that one is hidden.
  d.dialog.toggle(1);
  d.dialog.apply();
  EXPECT_EQ(d.plan.Columns().at(1)->id(), 2);
  EXPECT_FALSE(d.plan.Columns().at(1)->Visible());
  EXPECT_EQ(d.plan.Columns().by_id(2)->Width(), 140);
}

}  // namespace
}  // namespace Ost
