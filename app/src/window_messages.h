#pragma once
// The main window's own messages: the numbers other parts of the program (and other threads)
// post to it, carried as Qt events of the same type numbers.
#include <QEvent>

#include <cstdint>
#include <memory>

namespace plugin {
class Main_Thread_Call;
}

enum Window_Message : int {
  WM_VIEW_REPAINT = 5034,
  WM_VIEW_RESET_ANIMATION = 5051,
  WM_PLUGIN_UPDATES_AVAILABLE = 5054,
  WM_PLUGIN_CALL = 5055,
  WM_PROGRAM_UPDATE_AVAILABLE = 5056,
  WM_NEWER_VERSION_NOTICE = 5057,
  WM_HIDE_VIEWER = 5059,
  WM_UPDATE_CHECK_DONE = 5060,
  WM_SHOW_NOTIFICATION_POPUP = 5061,
  WM_DEFERRED_FREE_GALLERY_ITEM = 7690,
  WM_DEFERRED_FREE = 7691,
};

// One posted message with its two parameters; 5055 also carries the call to run.
class Window_Message_Event : public QEvent {
 public:
  Window_Message_Event(int message, std::intptr_t first = 0, std::intptr_t second = 0)
      : QEvent(QEvent::Type(message)), wparam(first), lparam(second) {}
  std::intptr_t wparam;
  std::intptr_t lparam;
  std::shared_ptr<plugin::Main_Thread_Call> call;
};

// Posts the message to the receiver (from any thread).
void post_window_message(QObject* receiver, int message, std::intptr_t wparam = 0,
                         std::intptr_t lparam = 0);
