/*
 * Drives single-line, multi-line and combo edits with simulated keys and focus changes, and checks
 * the text, caret, focus and colours that result. Apart from the line-break table, each test adds
 * its controls to a Test_Form, opens it, and then enters a control through focus() or binds it to
 * a grid cell with edit_with(). The order matters: entry saves the text that Escape and
 * isModified() later refer to, so a starting text has to be in place before focus arrives. Where a
 * key moves the focus or ends a grid edit, settle() runs before the outcome is read.
 */
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "controls_test_support.h"
#include "foundation/gui/insert_mode.h"
#include "ui/canvas.h"
#include "ui/ost_buttons.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"

namespace {

// One typing case: start and length describe the selection before x is typed, and a length of 0
// means a bare caret at start. The last two fields are the text and caret position afterwards.
struct Overwrite_Case {
  const char* text;
  int start;
  int length;
  const char* expected;
  int caret;
};

// In overwrite mode a selection takes precedence over the next character: "abc" with "bc" selected
// becomes "ax", not one character more or less.
TEST(EditConventions, OverwriteTypingTable) {
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  form.open();
  focus(edit);
  edit->set_insert_mode(false);
  const Overwrite_Case cases[] = {
      {"abc", 1, 0, "axc", 2},  // the next character is replaced
      {"abc", 1, 2, "ax", 2},   // a selection is replaced
      {"abc", 3, 0, "abcx", 4}, // at the end typing inserts
      {"", 0, 0, "x", 1},
  };
  for (const Overwrite_Case& c : cases) {
    // The same edit serves all cases, so the text is set first: setText drops the old selection
    // and moves the caret, which would undo a position chosen earlier.
    edit->setText(QString::fromLatin1(c.text));
    edit->setSelection(c.start, c.length);
    // Places the caret explicitly, so that a case without a selection does not depend on how
    // setSelection treats a length of 0.
    if (c.length == 0) edit->setCursorPosition(c.start);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text().toStdString(), c.expected) << c.text << " at " << c.start;
    EXPECT_EQ(edit->cursorPosition(), c.caret) << c.text;
  }
  // Insert mode inserts.
  edit->set_insert_mode(true);
  edit->setText(QStringLiteral("abc"));
  edit->setCursorPosition(1);
  QTest::keyClick(edit, Qt::Key_X);
  EXPECT_EQ(edit->text().toStdString(), "axbc");
}

// Overwriting must not swallow a line break, or the two lines would join. Typing at position 2 of
// "ab\ncd" therefore lengthens the first line, while at position 0 the z replaces the a.
TEST(EditConventions, OverwriteAtALineBreakOfAMultiLineTextInserts) {
  Test_Form form;
  auto* memo = form.add<Ost_multi_edit>();
  form.open();
  focus(memo);
  memo->set_insert_mode(false);
  memo->setText(QStringLiteral("ab\ncd"));
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(2);  // before the line break
  // textCursor() returned a copy, so moving it has no effect on the edit until it is set back.
  memo->setTextCursor(cursor);
  QTest::keyClick(memo, Qt::Key_X);
  EXPECT_EQ(memo->toPlainText().toStdString(), "abx\ncd");
  QTest::keyClick(memo, Qt::Key_Y);  // still before the break
  EXPECT_EQ(memo->toPlainText().toStdString(), "abxy\ncd");
  cursor.setPosition(0);
  memo->setTextCursor(cursor);
  QTest::keyClick(memo, Qt::Key_Z);
  EXPECT_EQ(memo->toPlainText().toStdString(), "zbxy\ncd");
}

// The range lists the accepted characters one by one and is case-sensitive: with "abc", typing
// "xAbc" loses both x and A and leaves "bc". An empty range accepts everything.
TEST(EditConventions, CharacterFilterTable) {
  struct Filter_Case {
    const char* range;
    const char* typed;
    const char* expected;
  };
  const Filter_Case cases[] = {
      {"0123456789-", "1a2-b", "12-"},
      {"", "1a2-b", "1a2-b"},
      {"abc", "xAbc", "bc"},
  };
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  form.open();
  focus(edit);
  for (const Filter_Case& c : cases) {
    edit->set_char_range(QString::fromLatin1(c.range));
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text().toStdString(), c.expected) << c.range;
  }
  // Control characters pass a range: Backspace still deletes.
  edit->set_char_range(QStringLiteral("0123456789"));
  edit->setText(QStringLiteral("123"));
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text().toStdString(), "12");
  // A tab passes although the range holds only 0, because control characters are exempt; a letter
  // outside ASCII gets no such exemption.
  EXPECT_TRUE(char_in_range(QChar(u'\t'), QStringLiteral("0")));
  EXPECT_FALSE(char_in_range(QChar(u'ą'), QStringLiteral("0")));
}

// The text present on entry is the one Escape brings back, selected again as it was on entry.
// Aborted() stays set until the edit is left and entered anew.
TEST(EditConventions, EscapeRestoresTheTextOfEntryAndReentryClearsAborted) {
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  auto* other = form.add<Ost_line_edit>();
  edit->setText(QStringLiteral("before"));
  form.open();
  focus(edit);
  EXPECT_EQ(edit->selectedText().toStdString(), "before");  // AutoSelect
  QTest::keyClicks(edit, QStringLiteral("after"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text().toStdString(), "before");
  EXPECT_EQ(edit->selectedText().toStdString(), "before");
  EXPECT_TRUE(edit->Aborted());
  EXPECT_TRUE(form.isVisible());  // Escape stays in the edit, the dialog is not closed
  focus(other);
  focus(edit);
  EXPECT_FALSE(edit->Aborted());
}

// A refused exit returns the focus without counting as a new entry. If it did, "second" would be
// saved as the old text and Escape could no longer restore "first".
TEST(EditConventions, RefusedExitKeepsTheFocusAndTheFirstSavedText) {
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  auto* other = form.add<Ost_line_edit>();
  edit->setText(QStringLiteral("first"));
  int asked = 0;
  bool allow_leaving = false;
  // The handler answers through the allow reference, and it captures allow_leaving by reference,
  // so changing that variable later is enough to let the second attempt through.
  edit->OnExit = [&](QObject* sender, bool& allow) {
    EXPECT_EQ(sender, edit);
    ++asked;
    allow = allow_leaving;
  };
  form.open();
  focus(edit);
  QTest::keyClicks(edit, QStringLiteral("second"));
  focus(other);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->get_old_text().toStdString(), "first");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text().toStdString(), "first");
  allow_leaving = true;
  focus(other);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(asked, 2);
}

TEST(EditConventions, EnterMovesOnAndWrapsFromTheLastControl) {
  Test_Form form;
  auto* first = form.add<Ost_line_edit>();
  auto* hidden = form.add<Ost_line_edit>();
  auto* disabled = form.add<Ost_line_edit>();
  auto* last = form.add<Ost_line_edit>();
  hidden->hide();
  disabled->setEnabled(false);
  form.open();
  focus(first);
  QTest::keyClick(first, Qt::Key_Return);
  settle();
  EXPECT_TRUE(last->hasFocus());  // hidden and disabled controls are passed over
  QTest::keyClick(last, Qt::Key_Return);
  settle();
  EXPECT_TRUE(first->hasFocus());
  EXPECT_TRUE(form.isVisible());
}

// The search for the next control must end when it comes back to its start. A widget outside a
// form and a null pointer must also simply return.
TEST(EditConventions, SelectNextWithNothingElseFocusableReturns) {
  Test_Form form;
  auto* only = form.add<Ost_line_edit>();
  auto* label = form.add<QLabel>();
  label->setText(QStringLiteral("no focus"));
  form.open();
  focus(only);
  only->select_next();
  EXPECT_TRUE(only->hasFocus());
  QWidget orphan;  // outside any shown form
  select_next(&orphan);
  select_next(nullptr);
}

// Answers the Insert key's message by switching every edit of the form.
class Insert_Key_Handler : public QObject {
 public:
  // A filter on qApp sees the events of every object in the GUI thread, so it must be removed
  // before this object dies. The form is held by reference and has to outlive the handler.
  explicit Insert_Key_Handler(QWidget& form) : form_(form) { qApp->installEventFilter(this); }
  ~Insert_Key_Handler() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Comparing watched with qApp keeps only messages sent to the application object itself. The
    // type check must come before the cast below, which is valid for this event type alone.
    if (watched == qApp && event->type() == static_cast<QEvent::Type>(k_message_insert_key)) {
      auto* message = static_cast<Application_Message_Event*>(event);
      // A nonzero lparam turns insert mode on and zero turns it off, for the whole form and not
      // just the edit that received the key.
      set_insert_mode_all(&form_, message->lparam != 0);
      event->accept();
      ++handled;
      return true;
    }
    return false;
  }
  int handled = 0;

 private:
  QWidget& form_;
};

// The first Insert switches all three controls to overwrite; the second, pressed in another
// control, switches back, so the state is shared. Shift+Insert must paste without sending the
// message, hence handled stays at 2.
TEST(EditConventions, InsertTogglesEveryEditAndShiftInsertPastes) {
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  auto* memo = form.add<Ost_multi_edit>();
  auto* combo = form.add<Ost_combo>();
  form.open();
  Insert_Key_Handler handler(form);
  focus(edit);
  QTest::keyClick(edit, Qt::Key_Insert);
  EXPECT_EQ(handler.handled, 1);
  EXPECT_FALSE(edit->InsertMode());
  EXPECT_FALSE(memo->InsertMode());
  EXPECT_FALSE(combo->InsertMode());
  focus(memo);
  QTest::keyClick(memo, Qt::Key_Insert);
  EXPECT_TRUE(edit->InsertMode());
  EXPECT_TRUE(memo->InsertMode());
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  focus(edit);
  edit->clear();
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(handler.handled, 2);
  EXPECT_EQ(edit->text().toStdString(), "pasted");
}

// The edit has the focus when its colour is set, so the palette changes immediately. The combo
// does not, so it takes the active colour only on entry and returns to white on leaving.
TEST(EditConventions, ActiveColoursShowAtOnceInEditsAndAfterEntryInACombo) {
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  auto* combo = form.add<Ost_combo>();
  form.open();
  focus(edit);
  edit->set_color(ColorActvBkgr, clRed);
  EXPECT_EQ(from_qcolor(edit->palette().color(QPalette::Base)), clRed);
  const QImage picture = edit->grab().toImage();
  // Samples near the right edge at half height, away from the caret of the empty edit, so that
  // only background is read.
  EXPECT_EQ(pixel_at(picture, edit->width() - 8, edit->height() / 2), clRed);
  combo->set_color(ColorActvBkgr, clRed);
  EXPECT_NE(from_qcolor(combo->palette().color(QPalette::Base)), clRed);
  focus(combo);
  EXPECT_EQ(from_qcolor(combo->palette().color(QPalette::Base)), clRed);
  focus(edit);
  EXPECT_EQ(from_qcolor(combo->palette().color(QPalette::Base)), clWhite);
  // An index the combo does not have changes nothing.
  combo->set_color(ColorNormBorder, clRed);
  EXPECT_EQ(combo->color(ColorNormBorder), clNotSet);
}

// A run of line breaks becomes a single space and trailing white space is dropped, but leading
// white space stays: "\n\nx" gives " x" while "line\r\n" gives "line".
TEST(EditControls, FlushReturnTable) {
  struct Flush_Case {
    const char* text;
    const char* expected;
  };
  const Flush_Case cases[] = {
      {"a\r\n\r\nb", "a b"}, {"a\r\nZ\r", "a Z"}, {"line\r\n", "line"},
      {"\n\nx", " x"},       {"", ""},              {"a  \t", "a"},
  };
  for (const Flush_Case& c : cases) {
    QString text = QString::fromLatin1(c.text);
    flush_return(text);
    EXPECT_EQ(text.toStdString(), c.expected) << c.text;
  }
  // No Test_Form is made here, and a QWidget needs an application object before it is constructed.
  ui_test_application();
  Ost_multi_edit memo;
  memo.setPlainText(QStringLiteral("one\ntwo"));
  memo.set_flush_ret(false);
  EXPECT_EQ(memo.getText().toStdString(), "one\ntwo");
  memo.setPlainText(QStringLiteral("one\ntwo"));
  // Switching the option on rewrites the text already shown. Text set afterwards keeps its lines
  // on screen, and only the result of getText() is flattened.
  memo.set_flush_ret(true);
  EXPECT_EQ(memo.toPlainText().toStdString(), "one two");
  memo.setPlainText(QStringLiteral("three\nfour"));  // shown lines are kept by getText
  EXPECT_EQ(memo.getText().toStdString(), "three four");
  EXPECT_EQ(memo.toPlainText().toStdString(), "three\nfour");
}

// Qt clears its own modified flag in setText, so the true result for "name" must come from
// comparing with the text saved on entry. Setting an identical text does not count as a change.
TEST(EditControls, ModifiedComparesWithTheTextOfEntryCaseIncluded) {
  Test_Form form;
  auto* edit = form.add<Ost_line_edit>();
  auto* other = form.add<Ost_line_edit>();
  edit->setText(QStringLiteral("Name"));
  form.open();
  focus(edit);
  edit->setText(QStringLiteral("Name"));
  focus(other);
  EXPECT_FALSE(edit->isModified());
  focus(edit);
  edit->setText(QStringLiteral("name"));
  focus(other);
  EXPECT_TRUE(edit->isModified());
}

// Lets the test read where the caret is drawn.
struct Caret_Probe_Edit : Ost_line_edit {
  using Ost_line_edit::Ost_line_edit;
  using QLineEdit::cursorRect;
};

// F4 does nothing while the button is hidden. Once shown, the button takes the width of a scroll
// bar, and the right text margin grows by the same amount so text does not run beneath it.
TEST(EditControls, ButtonSitsAtTheRightEdgeAndF4ClicksIt) {
  Test_Form form;
  auto* edit = form.add<Caret_Probe_Edit>();
  form.open();
  int clicks = 0;
  edit->Button()->OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, edit->Button());
    ++clicks;
  };
  focus(edit);
  QTest::keyClick(edit, Qt::Key_F4);
  EXPECT_EQ(clicks, 0);  // hidden button
  edit->set_show_button(true);
  settle();
  const int width = edit->Button()->width();
  EXPECT_EQ(width, edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_EQ(edit->textMargins().right(), width);
  EXPECT_LE(edit->Button()->geometry().right(), edit->width() - 1);
  // Leaves up to 3 pixels for the frame: with an edit 100 wide and a button 16 wide, the button
  // may start no further left than 81.
  EXPECT_GE(edit->Button()->x(), edit->width() - width - 3);
  // Eighty wide letters are meant to overflow the edit, so the caret at the end has to stop within
  // 8 pixels left of the button.
  edit->setText(QString(80, u'W'));
  edit->end(false);
  edit->repaint();  // the text scrolls when painted
  EXPECT_LT(edit->cursorRect().center().x(), edit->Button()->x());
  EXPECT_GT(edit->cursorRect().center().x(), edit->Button()->x() - 8);
  QTest::keyClick(edit, Qt::Key_F4);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(edit->Button()->toolTip().toStdString(), "Wysuń menu (F4)");
}

TEST(EditControls, MultiLineEnterMovesOnAndCtrlEnterTypesALine) {
  Test_Form form;
  auto* memo = form.add<Ost_multi_edit>();
  auto* next = form.add<Ost_line_edit>();
  memo->set_want_returns(false);
  form.open();
  focus(memo);
  memo->setText(QStringLiteral("ab"));
  // setText leaves the caret at the start, so it is moved to the end for the new line to follow
  // "ab".
  memo->moveCursor(QTextCursor::End);
  QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText().toStdString(), "ab\n");
  QTest::keyClick(memo, Qt::Key_Return);
  settle();
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(memo->toPlainText().toStdString(), "ab\n");
}

// Up on its own moves the caret while there is a line above, and the grid stays on row 1. With
// Ctrl it leaves the cell whatever line the caret is on, which hides the memo and moves the grid
// to row 0.
TEST(EditControls, BoundMultiLineEditMovesTheCaretOrTheGridRow) {
  Test_Form form;
  auto* grid = form.add<Test_Editors_Grid>();
  auto* memo = form.add<Ost_multi_edit>();
  form.open();
  grid->edit_with(*memo);
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(memo->parentWidget(), grid->viewport());
  EXPECT_EQ(memo->focusPolicy(), Qt::ClickFocus);
  memo->setText(QStringLiteral("one\ntwo"));
  memo->moveCursor(QTextCursor::End);
  QTest::keyClick(memo, Qt::Key_Up);
  settle();
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(memo->textCursor().blockNumber(), 0);
  EXPECT_EQ(grid->currentRow(), 1);
  QTest::keyClick(memo, Qt::Key_Up, Qt::ControlModifier);
  settle();
  EXPECT_FALSE(memo->isVisible());
  EXPECT_EQ(grid->exits, 1);
  EXPECT_EQ(grid->currentRow(), 0);
  ASSERT_FALSE(grid->row_height_updates.empty());
  EXPECT_EQ(grid->row_height_updates.back(), std::make_pair(1, false));
}

// A new form is built for each key because leaving hides the edit and changes the grid's state.
// All three keys end on column 2, but only Escape discards the typed x.
TEST(EditControls, BoundEditsLeaveThroughTheGridByEnterTabAndEscape) {
  for (int key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
    Test_Form form;
    auto* grid = form.add<Test_Editors_Grid>();
    auto* edit = form.add<Ost_line_edit>();
    form.open();
    grid->edit_with(*edit);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, static_cast<Qt::Key>(key));
    settle();
    EXPECT_FALSE(edit->isVisible()) << key;
    EXPECT_EQ(grid->exits, 1) << key;
    EXPECT_EQ(grid->last_key, key);
    EXPECT_EQ(grid->currentColumn(), 2) << key;
    EXPECT_EQ(edit->text().toStdString(), key == Qt::Key_Escape ? "" : "x");
  }
}

TEST(EditControls, MultiLineChangesUpdateTheBoundRowHeight) {
  Test_Form form;
  auto* grid = form.add<Test_Editors_Grid>();
  auto* memo = form.add<Ost_multi_edit>();
  form.open();
  grid->edit_with(*memo);
  // Drops the updates recorded while binding, so the count of 2 covers just the two typed
  // characters, one update for each.
  grid->row_height_updates.clear();
  QTest::keyClicks(memo, QStringLiteral("ab"));
  ASSERT_EQ(grid->row_height_updates.size(), 2u);
  EXPECT_EQ(grid->row_height_updates[0], std::make_pair(1, true));
}

}  // namespace
