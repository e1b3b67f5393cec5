/*
 * Checks the message dialog from its button layout to complete modal runs. Some tests construct
 * Tdlg_message directly and read its geometry, labels and result identifiers. Others go through
 * show_message_dialog or show_warning, which block until the dialog closes; for those a
 * Modal_Driver is created beforehand and acts from inside the dialog's event loop. Standard
 * buttons have positive identifiers, while extra buttons count down from -1.
 */
#include "ui/message_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ui_test_support.h"

namespace {

class Message_Dialog_Test : public ::testing::Test {
 protected:
  // Qt needs the application object before the first widget is constructed.
  void SetUp() override { ui_test_application(); }
};

struct Button_Spec {
  QString text;
  int left;
  int top;
  int id;
};

// Buttons sit on a grid with columns at 8, 116 and 224 and rows at 8, 41 and 74, a step of 108
// across and 33 down. Four buttons make two rows of two; of seven, the last stands alone in the
// middle column.
TEST_F(Message_Dialog_Test, ButtonTable) {
  struct Case {
    const char* name;
    unsigned flags;
    std::u16string extras;
    std::u16string captions;
    std::vector<Button_Spec> buttons;
    // In these rows Esc gives 2 where that button exists, 7 for the set of Tak and Nie, and
    // otherwise 1.
    int escape_id;
  };
  const std::vector<Case> cases = {
      {"set 0", 0, u"", u"", {{"OK", 8, 8, 1}}, 1},
      {"set 1", 1, u"", u"", {{"OK", 8, 8, 1}, {"Anuluj", 116, 8, 2}}, 2},
      {"set 3 with captions", 3, u"", u"A|B|C",
       {{"A", 8, 8, 6}, {"B", 116, 8, 7}, {"C", 224, 8, 2}}, 2},
      {"set 3, an empty caption keeps the default", 3, u"", u"|B",
       {{"Tak", 8, 8, 6}, {"B", 116, 8, 7}, {"Anuluj", 224, 8, 2}}, 2},
      {"set 4 with two extras: rows of two", 4, u"x|y", u"",
       {{"Tak", 8, 8, 6}, {"Nie", 116, 8, 7}, {"x", 8, 41, -1}, {"y", 116, 41, -2}}, 7},
      {"set 0 with six extras: the seventh centred", 0, u"a|b|c|d|e|f", u"",
       {{"OK", 8, 8, 1}, {"a", 116, 8, -1}, {"b", 224, 8, -2}, {"c", 8, 41, -3},
        {"d", 116, 41, -4}, {"e", 224, 41, -5}, {"f", 116, 74, -6}}, 1},
      {"sets without standard buttons show OK", 2, u"", u"", {{"OK", 8, 8, 1}}, 1},
      {"set 5 likewise", 5, u"", u"", {{"OK", 8, 8, 1}}, 1},
      {"markers # and $ on one caption", 1, u"", u"OK|#$Stop",
       {{"OK", 8, 8, 1}, {"Stop", 116, 8, 2}}, 2},
      {"the shield marker is removed", 0, u"~Go", u"", {{"OK", 8, 8, 1}, {"Go", 116, 8, -1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tdlg_message dialog(u"Text", u"Caption", c.flags, c.extras, c.captions, false);
    // Stops the test before the loop below could index past the dialog's buttons.
    ASSERT_EQ(dialog.buttons().size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      const QPushButton* b = dialog.buttons()[i];
      EXPECT_EQ(b->text(), c.buttons[i].text);
      EXPECT_EQ(b->x(), c.buttons[i].left) << i;
      EXPECT_EQ(b->y(), c.buttons[i].top) << i;
      EXPECT_EQ(b->property("result_id").toInt(), c.buttons[i].id);
      EXPECT_EQ(b->height(), 25);
      EXPECT_EQ(b->objectName(), QStringLiteral("Btn%1").arg(i + 1));
    }
    ASSERT_NE(dialog.escape_button(), nullptr);
    EXPECT_EQ(dialog.escape_button()->property("result_id").toInt(), c.escape_id);
  }
  Tdlg_message marked(u"Text", u"", 1, u"", u"OK|#$Stop", false);
  // With both markers on "Stop", that one button answers Enter as well as Esc; without markers the
  // first button is the default.
  EXPECT_EQ(marked.default_button(), marked.escape_button());
  Tdlg_message first(u"Text", u"", 3, u"", u"", false);
  EXPECT_EQ(first.default_button(), first.buttons()[0]);
}

TEST_F(Message_Dialog_Test, PressingAndClosingGiveTheIdentifiers) {
  struct Case {
    unsigned flags;
    std::u16string extras;
    int press;   // button index, -1 for Esc
    int result;
  };
  const Case cases[] = {
      {0, u"", 0, 1}, {0, u"", -1, 1}, {3, u"", 1, 7}, {3, u"", -1, 2},
      {4, u"x|y", 2, -1}, {4, u"x|y", 3, -2}, {4, u"x|y", -1, 7},
  };
  for (const Case& c : cases) {
    Tdlg_message dialog(u"Text", u"", c.flags, c.extras, u"", false);
    // Shown without a modal loop, so the events are sent directly and the result can be read from
    // the object afterwards.
    dialog.show();
    if (c.press >= 0) {
      QTest::mouseClick(dialog.buttons()[static_cast<std::size_t>(c.press)], Qt::LeftButton);
    } else {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    EXPECT_EQ(dialog.result_id(), c.result);
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST_F(Message_Dialog_Test, TextLinesWidthsAndIcon) {
  Tdlg_message three(u"one\ntwo\nthree\n\n\n", u"", 0x40, u"", u"", false);
  // The trailing line breaks make no labels, yet message_text returns the text with them intact.
  ASSERT_EQ(three.labels().size(), 3u);
  EXPECT_EQ(three.labels()[2]->text(), QStringLiteral("three"));
  EXPECT_EQ(three.labels()[0]->objectName(), QStringLiteral("Txt1"));
  EXPECT_TRUE(three.icon_shown());
  EXPECT_EQ(three.message_text(), QStringLiteral("one\ntwo\nthree\n\n\n"));

  const std::u16string long_line(400, u'w');
  Tdlg_message wide(long_line + u" " + long_line, u"", 0x10, u"", u"", false);
  // Half the desktop at most, at least what the buttons need, and never above 520.
  const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
  // On a screen 1920 wide, half is 960 and the limit brings it to 520; on one 800 wide, half is
  // 400 and stands unless the buttons need more.
  EXPECT_EQ(wide.width(), std::min(std::max(half, wide.buttons_width()), 520));
  wide.show();
  const QLabel* label = wide.labels()[0];
  EXPECT_GT(label->height(), 2 * QFontMetrics(wide.font()).height() - 1);  // wrapped
  EXPECT_LE(label->x() + label->width(), wide.message_panel()->width());
  // Buttons end at the right edge when the text is wider than they need.
  const QPushButton* ok = wide.buttons()[0];
  // The row of buttons moves right by the spare width: if the dialog is 520 wide and the buttons
  // need 116, the first one stands at 8 + 404 = 412.
  EXPECT_EQ(ok->x(), 8 + wide.width() - wide.buttons_width());

  Tdlg_message bare(u"short", u"", 0, u"", u"", false);
  EXPECT_FALSE(bare.icon_shown());
  EXPECT_EQ(bare.message_panel()->x(), 0);
  EXPECT_EQ(bare.width(), bare.buttons_width());  // at least what the buttons need

  Tdlg_message empty(u"\n\n", u"", 0, u"", u"", false);
  EXPECT_EQ(empty.labels().size(), 1u);  // one empty label

  const QString caption = QStringLiteral("A rather long caption of a button");
  Tdlg_message long_button(u"x", u"", 0, u"", caption.toStdU16String(), false);
  // A caption too long for the usual button widens it to the text width plus 8.
  EXPECT_EQ(long_button.buttons()[0]->width(),
            QFontMetrics(long_button.font()).horizontalAdvance(caption) + 8);
}

TEST_F(Message_Dialog_Test, AccessibleNameIsTheWholeText) {
  Tdlg_message dialog(u"first\nsecond", u"Cap", 0, u"", u"", false);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&dialog);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("first\nsecond"));
  // No children are exposed, so assistive tools get the message once, as the dialog's name, and
  // not again line by line.
  EXPECT_EQ(a->childCount(), 0);
  EXPECT_EQ(a->role(), QAccessible::Window);
}

// Runs `act` on the modal dialog as soon as it is up; a guard closes any modal left open.
class Modal_Driver {
 public:
  // Must be constructed before the blocking call, because both timers fire inside the modal event
  // loop that call starts. They use this object, so it has to outlive the dialog.
  explicit Modal_Driver(std::function<void(Tdlg_message&)> act) : act_(std::move(act)) {
    QTimer::singleShot(0, [this] { poll(); });
    guard_.setSingleShot(true);
    QObject::connect(&guard_, &QTimer::timeout, [this] {
      timed_out_ = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard_.start(5000);
  }
  // False as well when the guard had to close the dialog, even if the action ran before that.
  bool acted() const { return acted_ && !timed_out_; }

 private:
  // Queues itself again until the active modal widget is a Tdlg_message; the cast gives null both
  // for no modal and for one of another type.
  void poll() {
    auto* dialog = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(0, [this] { poll(); });
      return;
    }
    acted_ = true;
    act_(*dialog);
  }

  std::function<void(Tdlg_message&)> act_;
  QTimer guard_;
  bool acted_ = false;
  bool timed_out_ = false;
};

// Closing the window counts as Esc: set 4 gives 7 that way. Enter takes the first button, hence 1
// for set 0 and 6 for set 3.
TEST_F(Message_Dialog_Test, ModalRunsAnswerEnterEscapeAndClose) {
  struct Case {
    unsigned flags;
    std::function<void(Tdlg_message&)> act;
    int result;
  };
  const Case cases[] = {
      {0, [](Tdlg_message& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1},
      {0, [](Tdlg_message& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 1},
      {0, [](Tdlg_message& d) { d.close(); }, 1},
      {3, [](Tdlg_message& d) { QTest::keyClick(&d, Qt::Key_Return); }, 6},
      {3, [](Tdlg_message& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
      {4, [](Tdlg_message& d) { d.close(); }, 7},
  };
  for (const Case& c : cases) {
    Modal_Driver driver(c.act);
    EXPECT_EQ(show_message_dialog(u"Question?", u"Caption", c.flags), c.result);
    EXPECT_TRUE(driver.acted());
  }
  bool dont_show = false;
  Modal_Driver tick([](Tdlg_message& d) {
    EXPECT_TRUE(d.dont_show_box()->isVisible());
    d.dont_show_box()->setChecked(true);
    QTest::keyClick(&d, Qt::Key_Return);
  });
  // The box is offered because a pointer is passed, and its state comes back through that pointer
  // after Enter closes the dialog.
  EXPECT_EQ(show_message_dialog(u"Again?", u"", 0, u"", u"", &dont_show), 1);
  EXPECT_TRUE(tick.acted());
  EXPECT_TRUE(dont_show);
}

TEST_F(Message_Dialog_Test, WarningThroughQtServices) {
  Qt_Ui_Services services;
  Scoped_Ui_Services scope(services);
  Modal_Driver driver([](Tdlg_message& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wiadomość"));
    EXPECT_EQ(d.message_text(), QStringLiteral("Brak zbioru \"C:\\a.ifc\"."));
    EXPECT_TRUE(d.icon_shown());
    // A failed ASSERT leaves just this lambda, so Esc would not be sent and the driver's guard
    // would end the modal run after 5 seconds.
    ASSERT_EQ(d.buttons().size(), 1u);
    EXPECT_EQ(d.buttons()[0]->text(), QStringLiteral("OK"));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(show_warning(2, u"C:\\a.ifc"), warning_result_ok);
  EXPECT_TRUE(driver.acted());
}

}  // namespace
