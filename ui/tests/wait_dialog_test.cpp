#include "ui/wait_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

#include "ui/message_dialog.h"
#include "ui_test_support.h"

namespace {

// A clock the test moves by hand.
struct Manual_Clock {
  std::int64_t now = 0;
  Manual_Clock() {
    Tdlg_wait_bar::set_clock([this] { return now; });
  }
  ~Manual_Clock() { Tdlg_wait_bar::set_clock({}); }
};

// Counts the posted events it receives: each one handled means the events were processed.
class Event_Counter : public QObject {
 public:
  int handled = 0;
  void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++handled;
    return true;
  }
};

class Wait_Dialog_Test : public ::testing::Test {
 protected:
  void SetUp() override { ui_test_application(); }
  Manual_Clock clock;
};

std::unique_ptr<Tdlg_wait_bar> shown_bar(int flags, const QString& heading = {}, int style = 0) {
  auto bar = std::make_unique<Tdlg_wait_bar>();
  bar->show_modeless(heading, style, flags, 7, {});  // "reading the file"

  return bar;
}

TEST_F(Wait_Dialog_Test, PumpsAtMostEvery200MsUnlessTheBarReachesTheEnd) {
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
  Event_Counter counter;
  clock.now = 1000;
  counter.post();
  EXPECT_TRUE(bar->set_position(10));  // the first pump after showing was done by the show
  const int after_first = counter.handled;
  counter.post();
  clock.now += 150;
  bar->set_position(20);
  EXPECT_EQ(counter.handled, after_first);  // within 200 ms: nothing processed
  clock.now += 10;
  bar->set_position(100);  // the end always processes
  EXPECT_EQ(counter.handled, after_first + 1);
  counter.post();
  clock.now += 250;
  bar->pump();
  EXPECT_EQ(counter.handled, after_first + 2);
  EXPECT_EQ(bar->bar_position(), 100);
  bar->set_position(250);  // clamped
  EXPECT_EQ(bar->bar_position(), 100);
}

TEST_F(Wait_Dialog_Test, FirstPumpAfterShowingAlwaysProcesses) {
  clock.now = 5;  // a clock near 0 must not swallow it
  Event_Counter counter;
  counter.post();
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
  EXPECT_EQ(counter.handled, 1);
}

TEST_F(Wait_Dialog_Test, StopAnswersFalseForEveryLaterCall) {
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar | Tdlg_wait_bar::flag_stop);
  EXPECT_TRUE(bar->pump());
  bar->stop_button()->click();
  EXPECT_FALSE(bar->set_position(50));
  EXPECT_FALSE(bar->pump());
  clock.now += 1000;
  EXPECT_FALSE(bar->set_position(60));
}

TEST_F(Wait_Dialog_Test, EscEnterAndCloseNeverCloseTheDialog) {
  for (bool with_stop : {false, true}) {
    SCOPED_TRACE(with_stop);
    auto bar = shown_bar(with_stop ? Tdlg_wait_bar::flag_stop : 0);
    QTest::keyClick(bar.get(), Qt::Key_Escape);
    QTest::keyClick(bar.get(), Qt::Key_Return);
    bar->close();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->stopped(), with_stop);
    bar->hide_modeless();
    EXPECT_FALSE(bar->isVisible());
  }
}

TEST_F(Wait_Dialog_Test, SizesToTheLayoutAndTheHeading) {
  {
    auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
    EXPECT_GE(bar->width(), Tdlg_wait_bar::bar_min_width);
    EXPECT_EQ(bar->heading_height(), 0);
    EXPECT_TRUE(bar->heading().isEmpty());
    EXPECT_FALSE(bar->message().isEmpty());
    // Without a program style the form keeps its own font.
    EXPECT_EQ(bar->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(bar->font().pixelSize(), 11);
  }
  {
    auto bar = shown_bar(0);
    EXPECT_EQ(bar->width(), 200 + 2 * 4 + 2 * 2);  // text alone, no bar
  }
  {
    auto plain = shown_bar(0, {}, 1);
    const int plain_height = plain->height();
    plain.reset();
    auto bar = shown_bar(0, QStringLiteral("Reading"), 1);
    EXPECT_EQ(bar->layout_style(), 0);  // the indicator at the left
    EXPECT_EQ(bar->width(), 200 + 50 + 2 * 4 + 2 * 2);
    EXPECT_GT(bar->heading_height(), 0);
    EXPECT_EQ(bar->height(), plain_height + bar->heading_height());
  }
}

TEST_F(Wait_Dialog_Test, TimersArePausedAndComeBackAsFound) {
  QWidget window;
  std::vector<QTimer*> timers;
  for (int i = 0; i < 25; ++i) {
    auto* timer = new QTimer(&window);
    timer->setInterval(10000);
    if (i % 4 != 0) timer->start();  // every fourth stays stopped
    timers.push_back(timer);
  }
  window.show();
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
  for (QTimer* timer : timers) EXPECT_FALSE(timer->isActive());
  delete timers[1];  // destroyed while paused: skipped
  timers[1] = nullptr;
  bar->hide_modeless();
  for (int i = 0; i < 25; ++i) {
    if (timers[i] != nullptr) {
      EXPECT_EQ(timers[i]->isActive(), i % 4 != 0) << i;
    }
  }
}

// Records quit requests that got through, and eats them so the test process runs on.
class Quit_Recorder : public QObject {
 public:
  int quits = 0;
  Quit_Recorder() { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Quit || object != QCoreApplication::instance()) return false;
    if (Quit_Hold::active()) return false;  // for the hold to keep
    ++quits;
    return true;
  }
};

TEST_F(Wait_Dialog_Test, QuitAndCloseDuringTheWorkActWhenTheDialogHasGone) {
  Quit_Recorder recorder;
  QWidget window;
  window.show();
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
  // A plain single-shot timer (not a child of a window) asks to quit and to close.
  QTimer::singleShot(0, [&window] {
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    window.close();
  });
  QTest::qWait(20);
  clock.now += 1000;
  bar->set_position(50);
  EXPECT_EQ(recorder.quits, 0);
  EXPECT_TRUE(window.isVisible());
  bar.reset();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder.quits, 1);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(Wait_Dialog_Test, AHeldCloseOfAWindowDestroyedMeanwhileIsDroppedNotAQuit) {
  Quit_Recorder recorder;
  auto window = std::make_unique<QWidget>();
  window->show();
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
  window->close();  // held for the work
  EXPECT_TRUE(window->isVisible());
  window.reset();  // the window goes before the work ends
  bar.reset();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder.quits, 0);
}

TEST_F(Wait_Dialog_Test, OtherWindowsTakeNoInputAndTheirCloseWaits) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  window.show();
  auto bar = shown_bar(Tdlg_wait_bar::flag_bar);
  QTest::keyClicks(edit, QStringLiteral("ab"));
  QTest::mouseDClick(edit, Qt::LeftButton);
  EXPECT_TRUE(edit->text().isEmpty());
  // A close from the window system (the close button of the window's frame) reaches the window
  // as a spontaneous close of its platform window; it waits for the work.
  QCloseEvent close;
  QCoreApplication::sendEvent(window.windowHandle(), &close);
  EXPECT_TRUE(window.isVisible());
  bar.reset();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  // Afterwards the window takes input again.
  window.show();
  QTest::keyClicks(edit, QStringLiteral("ab"));
  EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST_F(Wait_Dialog_Test, NestedBarsRestoreInnermostFirst) {
  QWidget window;
  auto* timer = new QTimer(&window);
  timer->start(10000);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  auto outer = shown_bar(Tdlg_wait_bar::flag_bar);
  EXPECT_FALSE(timer->isActive());
  {
    auto inner = shown_bar(Tdlg_wait_bar::flag_bar);
    EXPECT_TRUE(Quit_Hold::active());
    inner->hide_modeless();
    EXPECT_FALSE(timer->isActive());  // still paused by the outer bar
    EXPECT_TRUE(Quit_Hold::active());
  }
  outer->hide_modeless();
  EXPECT_TRUE(timer->isActive());
  EXPECT_FALSE(Quit_Hold::active());
}

TEST_F(Wait_Dialog_Test, ProgressBarRunsOnTheQtServices) {
  Qt_Ui_Services services;
  Scoped_Ui_Services scope(services);
  {
    Progress_Bar progress(true, 7);
    Tdlg_wait_bar* bar = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* b = dynamic_cast<Tdlg_wait_bar*>(w); b != nullptr && b->isVisible()) bar = b;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->bar_shown());
    EXPECT_TRUE(bar->stop_shown());
    EXPECT_TRUE(progress.set_position(40));
    progress.set_text(2, u"C:\\a.ifc");
    EXPECT_EQ(bar->bar_position(), 0);
    EXPECT_EQ(bar->message(), QStringLiteral("Brak zbioru \"C:\\a.ifc\"."));
    progress.set_caption(u"Loading");
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Loading"));
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* b = dynamic_cast<Tdlg_wait_bar*>(w)) {
      EXPECT_FALSE(b->isVisible());
    }
  }
}

}  // namespace
