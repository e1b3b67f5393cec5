#pragma once
// The update check's outcome as a window event of its message's number (5056, 5057, 5060).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "foundation/thread_handoff.h"
#include "update/ifc_update.h"

class Update_Event : public QEvent {
 public:
  explicit Update_Event(Update_Outcome&& posted)
      : QEvent(static_cast<QEvent::Type>(posted.message)), outcome(std::move(posted)) {}
  Update_Outcome outcome;
};

// A poster that posts outcomes to `receiver` (thread-safe; the checker's gate guarantees that
// nothing is posted once the checker, which the receiver owns, is gone).
inline Update_Poster update_poster(QObject* receiver) {
  return [receiver](Update_Outcome&& outcome) {
    auto* event = new Update_Event(std::move(outcome));
    thread_handoff::posting(event);
    QCoreApplication::postEvent(receiver, event);
  };
}
