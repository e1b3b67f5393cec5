/*
 * Exercises the number field for a user with a decimal comma: what typing and pasting let in, how
 * text becomes a value, and what happens on leaving the field. Number_Form supplies the field and
 * a neighbour to move the focus to, so enter and leave run the real checks. Leaving may clamp the
 * value, reformat it, or refuse it, which brings the focus back with the text of entry.
 * Message_Catcher records the messages that a refusal shows.
 */
#include <QClipboard>

#include "controls_test_support.h"
#include "foundation/library_text.h"
#include "foundation/number_format.h"
#include "ui/ost_number_edit.h"

namespace {

// A user whose decimal separator is the comma, with a number field and a second control to
// leave it for.
class Number_Form {
 public:
  Number_Form() {
    set_decimal_separator(u',');
    other = form.add<Ost_line_edit>();  // has the focus when the form opens
    number = form.add<Ost_number_edit>();
    form.open();
  }
  // The separator belongs to the whole program; resetting it here also covers a test that ends
  // early on a failed ASSERT.
  ~Number_Form() { reset_number_format(); }

  void enter() { focus(number); }
  void leave() {
    focus(other);
    settle();
  }
  // Goes through the clipboard and Ctrl+V, so the field's own paste handling runs; setText would
  // bypass it.
  void paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
  }
  std::string text() const { return number->text().toStdString(); }
  // The offscreen platform does not give the activation back when a message closes; a window
  // manager does.
  void reactivate() {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test_support::event_bound_ms));
    settle();
  }

  Test_Form form;
  Ost_number_edit* number = nullptr;
  Ost_line_edit* other = nullptr;
};

TEST(NumberEdit, StartsAtZeroTypesIntegersAndCutsAPastedFraction) {
  Number_Form f;
  EXPECT_EQ(f.text(), "0");
  EXPECT_EQ(f.number->get_value(), 0);
  EXPECT_EQ(f.number->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  f.enter();
  QTest::keyClicks(f.number, QStringLiteral("12,7"));  // the default range has no separator
  EXPECT_EQ(f.text(), "127");
  f.number->selectAll();
  f.paste(QStringLiteral("12,7"));  // pastes are not filtered, but read as an integer
  EXPECT_EQ(f.text(), "12,7");
  // Reading the value also rewrites the text, from "12,7" to "12", so the text check above has to
  // come before it.
  EXPECT_EQ(f.number->get_value(), 12);
  EXPECT_EQ(f.text(), "12");
}

TEST(NumberEdit, RangeWithAPointHoldsTheSeparatorAndTakesOnlyOne) {
  Number_Form f;
  f.number->set_char_range(QStringLiteral("0123456789-."));
  EXPECT_EQ(f.number->CharRange().toStdString(), "0123456789-,");
  f.enter();
  // The typed point becomes the user's comma; the second separator is dropped while the 2 after it
  // is kept, giving "1,52".
  QTest::keyClicks(f.number, QStringLiteral("1.5,2"));
  EXPECT_EQ(f.text(), "1,52");
  EXPECT_DOUBLE_EQ(f.number->get_value(), 1.52);
}

TEST(NumberEdit, GroupingGoesOnEntryAndComesBackOnExit) {
  Number_Form f;
  f.number->set_char_range(QStringLiteral("0123456789-,"));
  f.number->set_format(QStringLiteral("#,##0.##"));
  f.number->set_value(1234567.5);
  EXPECT_EQ(f.number->text(), QStringLiteral("1\u00A0234\u00A0567,5"));
  // Entry removes the grouping so the digits can be edited, and leaving formats them again.
  // Neither counts as a modification.
  f.enter();
  EXPECT_EQ(f.text(), "1234567,5");
  f.leave();
  EXPECT_EQ(f.number->text(), QStringLiteral("1\u00A0234\u00A0567,5"));
  EXPECT_FALSE(f.number->isModified());
}

TEST(NumberEdit, EmptyTextAndALoneMinusReadZero) {
  Number_Form f;
  for (const char* text : {"", "-", "-,"}) {
    f.number->setText(QString::fromLatin1(text));
    EXPECT_EQ(f.number->get_value(), 0) << text;
  }
  f.number->setText(QStringLiteral("-7"));
  EXPECT_EQ(f.number->get_value(), -7);
}

TEST(NumberEdit, MinusOnlyLeadsWhetherTypedOrPasted) {
  Number_Form f;
  f.enter();
  f.number->clear();
  QTest::keyClicks(f.number, QStringLiteral("-5-"));
  EXPECT_EQ(f.text(), "-5");
  f.number->clear();
  // A paste with a minus inside is refused as a whole, not trimmed to "123".
  f.paste(QStringLiteral("12-3"));
  EXPECT_EQ(f.text(), "");
  f.paste(QStringLiteral("-3"));
  EXPECT_EQ(f.text(), "-3");
  // Places the cursor between the minus and the 3, where a second minus is not accepted.
  f.number->setCursorPosition(1);
  QTest::keyClicks(f.number, QStringLiteral("-"));
  EXPECT_EQ(f.text(), "-3");
}

TEST(NumberEdit, NoiseAboveTheMaximumIsClampedAndARealExcessRefused) {
  Number_Form f;
  f.number->set_char_range(QStringLiteral("0123456789-,"));
  f.number->set_max(10);
  f.enter();
  // Above the maximum by about 5e-14, which is taken as rounding noise: the value becomes 10
  // without a message. The 11 further down is a real excess.
  f.number->setText(QStringLiteral("10,00000000000005"));
  Message_Catcher messages;
  f.leave();
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(f.text(), "10");
  EXPECT_TRUE(f.other->hasFocus());

  f.enter();
  f.number->setText(QStringLiteral("11"));
  f.leave();
  // The message may need event processing before it appears, so the test waits for it before
  // reading the first text.
  ASSERT_TRUE(process_events_until([&] { return !messages.texts().empty(); }));
  settle();
  f.reactivate();
  // The message writes the limit with a point and six decimals, whatever the user's separator.
  EXPECT_NE(messages.texts()[0].find("10.000000"), std::string::npos) << messages.texts()[0];
  EXPECT_NE(messages.texts()[0].find("Zbyt duża wartość."), std::string::npos);
  EXPECT_TRUE(f.number->hasFocus());
  EXPECT_EQ(f.text(), "10");  // the text of entry
}

TEST(NumberEdit, NoiseBelowANegativeMinimumIsClampedToo) {
  Number_Form f;
  f.number->set_char_range(QStringLiteral("0123456789-,"));
  f.number->set_min(-10);
  f.number->set_max(-1);
  f.enter();
  // The mirror case: about 5e-14 below -10. The tolerance has to work on the size of the number,
  // as the limit is negative.
  f.number->setText(QStringLiteral("-10,00000000000005"));
  Message_Catcher messages;
  f.leave();
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(f.text(), "-10");
}

TEST(NumberEdit, MinimumAboveMaximumAppliesOnlyTheMinimum) {
  Number_Form f;
  f.number->set_min(1);
  f.number->set_max(0);
  Message_Catcher messages;
  // With minimum 1 and maximum 0 no value could satisfy both. 500 passes, so the maximum is
  // ignored, while the 0 entered below is still refused for being under 1.
  for (const char* text : {"1", "500"}) {
    f.enter();
    f.number->setText(QString::fromLatin1(text));
    f.leave();
    EXPECT_TRUE(f.other->hasFocus()) << text;
    EXPECT_EQ(f.text(), text);
  }
  EXPECT_TRUE(messages.texts().empty());
  f.enter();
  f.number->setText(QStringLiteral("0"));
  f.leave();
  ASSERT_TRUE(process_events_until([&] { return !messages.texts().empty(); }));
  f.reactivate();
  EXPECT_NE(messages.texts()[0].find("1.000000"), std::string::npos);
  EXPECT_TRUE(f.number->hasFocus());
}

TEST(NumberEdit, EscapeSkipsTheCheckAndAPerformCheckMayRefuseSilently) {
  Number_Form f;
  f.number->set_max(10);
  Message_Catcher messages;
  f.enter();
  f.number->setText(QStringLiteral("5"));
  QTest::keyClick(f.number, Qt::Key_Escape);
  EXPECT_EQ(f.text(), "0");
  // Set after Escape but without leaving the field, so the exit check is still skipped and 11
  // stays, although the maximum is 10.
  f.number->setText(QStringLiteral("11"));
  f.leave();
  EXPECT_EQ(f.text(), "11");
  EXPECT_TRUE(f.other->hasFocus());

  // The handler turns the built-in check off and reports failure itself: the focus comes back and
  // no message appears.
  f.number->OnPerformCheck = [](QObject*, bool& check_it, bool& result) {
    check_it = false;
    result = false;
  };
  f.enter();
  f.number->setText(QStringLiteral("3"));
  f.leave();
  EXPECT_TRUE(f.number->hasFocus());
  // The text of entry returns, here the 11 left over from the step above.
  EXPECT_EQ(f.text(), "11");
  EXPECT_TRUE(messages.texts().empty());
}

TEST(NumberEdit, OtherDecimalsOfTheSameValueSetModifiedButNotModifiedValue) {
  Number_Form f;
  f.number->set_char_range(QStringLiteral("0123456789-,"));
  f.number->set_value(1.5);
  f.enter();
  // Differs from the "1,5" of entry as text but not as a number, so isModified and ModifiedValue
  // disagree. The 2 entered later changes the value too.
  f.number->setText(QStringLiteral("1,50"));
  f.leave();
  EXPECT_EQ(f.text(), "1,5");
  EXPECT_TRUE(f.number->isModified());
  EXPECT_FALSE(f.number->ModifiedValue());
  f.enter();
  f.number->setText(QStringLiteral("2"));
  f.leave();
  EXPECT_TRUE(f.number->ModifiedValue());
}

TEST(NumberEdit, AForeignPlaceholderInATranslatedMessageCannotCrash) {
  // The translation carries more placeholders than a limit can fill, and of other types. The test
  // asks just that the message still appears with its literal "max".
  set_text_translator([](std::string_view key) -> std::u16string {
    if (key == "editor.too_high_value") return u"%s %s %d max %lf";
    return {};
  });
  {
    Number_Form f;
    f.number->set_max(10);
    Message_Catcher messages;
    f.enter();
    f.number->setText(QStringLiteral("11"));
    f.leave();
    ASSERT_TRUE(process_events_until([&] { return !messages.texts().empty(); }));
    settle();
    EXPECT_NE(messages.texts()[0].find("max"), std::string::npos) << messages.texts()[0];
  }
  set_text_translator(nullptr);
}

TEST(NumberEdit, OnFormatRewritesTheShownText) {
  Number_Form f;
  // Receives the text by reference and may replace it; for 4 it leaves the text alone, so the
  // normal formatting shows.
  f.number->OnFormat = [](QObject*, double value, QString& text) {
    if (value == 0) text = QStringLiteral("none");
  };
  f.number->set_value(0);
  EXPECT_EQ(f.text(), "none");
  f.number->set_value(4);
  EXPECT_EQ(f.text(), "4");
  EXPECT_FALSE(f.number->is_format_stored());
  // Setting a format marks it as stored and redraws the current value at once, so 4 becomes
  // "4,00".
  f.number->set_format(QStringLiteral("0.00"));
  EXPECT_TRUE(f.number->is_format_stored());
  EXPECT_EQ(f.text(), "4,00");
}

}  // namespace
