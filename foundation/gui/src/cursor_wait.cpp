#include "foundation/gui/cursor_wait.h"

#include <QCursor>
#include <QGuiApplication>

// Qt keeps a stack of override cursors: the guard pushes one and must pop exactly that one,
// so a restore() before the destructor must not pop a cursor someone else pushed later.
CursorWait::CursorWait() {
  if (QGuiApplication::instance() == nullptr) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  active_ = true;
}

CursorWait::~CursorWait() { restore(); }

void CursorWait::restore() {
  if (!active_) return;
  active_ = false;
  if (QGuiApplication::instance() != nullptr) QGuiApplication::restoreOverrideCursor();
}
