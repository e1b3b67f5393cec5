/*
 * Puts a ribbon into a real main window and sends its widgets the events a user's mouse and
 * keyboard would. A test builds the window, adds tabs and items, then calls show(), which also
 * activates the window so that focus works. The send functions deliver press and release before
 * they return; work the ribbon posts for later runs in processEvents or run_deferred_deletes.
 */
#pragma once
// A ribbon in a shown main window, and user input sent to its widgets.

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>

#include "qt_test_application.h"
#include "ui/ribbon/ribbon.h"

// Base classes are constructed before members, so the application exists before the QMainWindow
// below, as Qt requires of every widget.
struct Application_First {
  Application_First() { test_application(); }
};

struct Ribbon_Window : Application_First {
  Ribbon_Window() {
    ribbon = new Ribbon;
    window.setMenuWidget(ribbon);
    window.setCentralWidget(new QWidget);
    window.resize(900, 300);
  }
  void show() {
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
  QMainWindow window;
  Ribbon* ribbon;
};

// An item with a caption, linked into a container.
inline int add_linked(Ribbon& ribbon, int container, Item_Kind kind, const char16_t* caption,
                      std::string_view name = {}) {
  int item = ribbon.add_item(kind, name);
  ribbon.set_caption(item, caption);
  ribbon.link(container, item);
  return item;
}

inline void send_click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QPointF local(at);
  QPointF global(widget->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

inline void send_key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &release);
}

// Frees what deleteLater queued.
inline void run_deferred_deletes() {
  // Needed because processEvents alone leaves DeferredDelete events in the queue.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}
