#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <stdexcept>

#include "foundation/gui/cursor_wait.h"

namespace {

// One application for the binary; the offscreen platform needs no display.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "cursor_wait_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return *instance;
}

Qt::CursorShape override_shape() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c == nullptr ? Qt::LastCursor : c->shape();
}

}  // namespace

TEST(CursorWaitTest, ScopeShowsHourglassAndRestoresTheCursorBefore) {
  app();
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  {
    CursorWait wait;
    EXPECT_EQ(override_shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(override_shape(), Qt::CrossCursor);
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// restore() and then the destructor pop the guard's cursor once, never someone else's.
TEST(CursorWaitTest, RestoreThenDestructorPopsOnlyOnce) {
  app();
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  {
    CursorWait wait;
    wait.restore();
    EXPECT_EQ(override_shape(), Qt::CrossCursor);
    wait.restore();
    EXPECT_EQ(override_shape(), Qt::CrossCursor);
  }
  EXPECT_EQ(override_shape(), Qt::CrossCursor);
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorWaitTest, ExceptionLeavingTheScopeRestores) {
  app();
  EXPECT_THROW(
      {
        CursorWait wait;
        throw std::runtime_error("stop");
      },
      std::runtime_error);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
