/*
 * Drives a combo edit with real key and mouse events and checks its text, selection, focus and
 * drop-down list. Each test builds a form with two controls, opens it and focuses the combo before
 * doing anything else. Text, list position and open state are read from the combo itself. Where
 * moves or closing may leave events waiting, settle() runs them before the next check or before
 * the form goes away.
 */
#include <QScreen>

#include "controls_test_support.h"
#include "ui/ost_buttons.h"
#include "ui/ost_combo_edit.h"
#include "ui/ost_lists.h"

namespace {

struct Combo_Edit_Form {
  Combo_Edit_Form() {
    // Another control in the same form, which gives the last test something outside the combo to
    // press.
    before = form.add<Ost_line_edit>();
    combo = form.add<Ost_combo_edit>();
    combo->setFixedHeight(24);
    // The order sets the indexes 0 to 4; two items share the start Ab, and the last differs from
    // the first in case.
    for (const char* item : {"Abc", "Abdef", "Beam", "Column", "abc lower"}) {
      combo->list()->add_item(QString::fromUtf8(item));
    }
    form.open();
    // Comes after open(), because keyboard focus needs an active window.
    focus(combo);
  }
  std::string text() const { return combo->getText().toStdString(); }
  std::string selected() const { return combo->textCursor().selectedText().toStdString(); }

  // Owns both controls as their parent, so the pointers below stay good as long as the form lives.
  Test_Form form;
  Ost_line_edit* before = nullptr;
  Ost_combo_edit* combo = nullptr;
};

TEST(ComboEdit, FindItemIsCaseSensitive) {
  Combo_Edit_Form f;
  EXPECT_EQ(f.combo->find_item(QStringLiteral("ab")), 4);
  // Two items start with Ab, and the first one wins.
  EXPECT_EQ(f.combo->find_item(QStringLiteral("Ab")), 0);
  EXPECT_EQ(f.combo->find_item(QStringLiteral("Abd")), 1);
  EXPECT_EQ(f.combo->find_item(QStringLiteral("ABC")), -1);
  // Empty text finds nothing, although it could count as the start of any item.
  EXPECT_EQ(f.combo->find_item(QString()), -1);
  EXPECT_EQ(f.combo->find_item(QStringLiteral("Abcdefgh")), -1);
  EXPECT_EQ(f.combo->DropDownCount(), 14);
  EXPECT_EQ(f.combo->MinDropWidth(), 250);
}

TEST(ComboEdit, TypingCompletesAndSelectsTheAddedPartButNotAfterDeleting) {
  Combo_Edit_Form f;
  f.combo->clear();
  QTest::keyClicks(f.combo, QStringLiteral("Co"));
  EXPECT_EQ(f.text(), "Column");
  // Only the added letters are selected, so the next key typed replaces them and keeps what the
  // user wrote.
  EXPECT_EQ(f.selected(), "lumn");
  QTest::keyClick(f.combo, Qt::Key_Backspace);  // deletes the completed part only
  EXPECT_EQ(f.text(), "Co");
  QTest::keyClick(f.combo, Qt::Key_Backspace);
  // Column would match again here, but a deletion must not bring the completion back.
  EXPECT_EQ(f.text(), "C");
  QTest::keyClicks(f.combo, QStringLiteral("x"));
  EXPECT_EQ(f.text(), "Cx");
}

TEST(ComboEdit, WithoutTheButtonTheListNeverOpens) {
  Combo_Edit_Form f;
  // Asking for the list without the button is ignored, not put off until the button appears.
  f.combo->set_dropped_down(true);
  EXPECT_FALSE(f.combo->dropped());
  EXPECT_FALSE(f.combo->drop_down_window()->isVisible());
  f.combo->set_show_button(true);
  QTest::mouseClick(f.combo->Button(), Qt::LeftButton);
  EXPECT_TRUE(f.combo->dropped());
  EXPECT_TRUE(f.combo->drop_down_window()->isVisible());
  EXPECT_TRUE(f.combo->hasFocus());  // the edit keeps the keyboard
  QTest::mouseClick(f.combo->Button(), Qt::LeftButton);
  EXPECT_FALSE(f.combo->dropped());
}

TEST(ComboEdit, TheListOpensBelowOrAboveNearTheScreenBottom) {
  Combo_Edit_Form f;
  f.combo->set_show_button(true);
  const QRect screen = f.combo->screen()->availableGeometry();
  f.form.move(screen.x() + 10, screen.y() + 10);
  settle();
  f.combo->set_dropped_down(true);
  const QRect below = f.combo->drop_down_window()->geometry();
  const QPoint edit_top = f.combo->mapToGlobal(QPoint(0, 0));
  // The list overlaps the lower edge of the edit by one pixel.
  EXPECT_EQ(below.top(), edit_top.y() + f.combo->height() - 1);
  EXPECT_GE(below.width(), 250);
  // The list is as tall as its five items together plus 3; five is below the limit of 14, so all
  // are shown.
  int measured = 3;
  for (int i = 0; i < 5; ++i) measured += f.combo->on_listbox_measure_item(i);
  EXPECT_EQ(below.height(), measured);
  f.combo->set_dropped_down(false);

  // Puts the form's lower edge 20 pixels past the usable screen, which leaves no room for the list
  // underneath.
  f.form.move(screen.x() + 10, screen.y() + screen.height() - f.form.height() + 20);
  settle();
  f.combo->set_dropped_down(true);
  const QRect above = f.combo->drop_down_window()->geometry();
  const QPoint top = f.combo->mapToGlobal(QPoint(0, 0));
  EXPECT_LT(above.bottom(), top.y());
  f.combo->set_dropped_down(false);
}

TEST(ComboEdit, ArrowsWalkTheOpenListAndEnterClosesIt) {
  Combo_Edit_Form f;
  f.combo->set_show_button(true);
  f.combo->setText(QStringLiteral("Beam"));
  f.combo->set_dropped_down(true);
  // Opening the list selects the item that matches the text, and the arrow key moves on from
  // there.
  EXPECT_EQ(f.combo->list()->item_index(), 2);
  QTest::keyClick(f.combo, Qt::Key_Down);
  EXPECT_EQ(f.text(), "Column");
  EXPECT_EQ(f.selected(), "Column");
  QTest::keyClick(f.combo, Qt::Key_Return);
  EXPECT_FALSE(f.combo->dropped());
  EXPECT_EQ(f.text(), "Column");
  EXPECT_TRUE(f.combo->hasFocus());
}

TEST(ComboEdit, AClickOnAnItemTakesItAndClosesTheList) {
  Combo_Edit_Form f;
  f.combo->set_show_button(true);
  f.combo->set_dropped_down(true);
  QListView* list = f.combo->list();
  const QRect row = list->visualRect(list->model()->index(3, 0));
  // A move with no button held: hovering alone must make row 3 current, before the click takes it.
  QMouseEvent move(QEvent::MouseMove, QPointF(row.center()), list->viewport()->mapToGlobal(QPointF(row.center())),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &move);
  EXPECT_EQ(f.combo->list()->item_index(), 3);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  settle();
  EXPECT_FALSE(f.combo->dropped());
  EXPECT_EQ(f.text(), "Column");
  EXPECT_EQ(f.selected(), "Column");
  EXPECT_TRUE(f.combo->hasFocus());
}

TEST(ComboEdit, APressOutsideClosesTheList) {
  Combo_Edit_Form f;
  f.combo->set_show_button(true);
  f.combo->set_dropped_down(true);
  QTest::mouseClick(f.before, Qt::LeftButton);
  EXPECT_FALSE(f.combo->dropped());
  // Runs events still waiting while the form and its controls exist.
  settle();
}

}  // namespace
