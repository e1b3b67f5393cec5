#pragma once
// The main window's ribbon driven with the mouse as a user finds its controls: tabs shown, the
// application menu and drop-down menus opened by their buttons, entries clicked where they show;
// and modal dialogs closed as a user closes them.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "main_window.h"
#include "ribbon_table.h"
#include "ribbon_widgets.h"
#include "ui/ribbon/ribbon.h"

namespace app_test {

// Lets what a click asked for run: a command picked in a popup runs from the event loop, and a
// dialog it opens runs until a Modal_Closer has closed it; false when a dialog stays open.
inline bool settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  return QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; },
                         test_support::event_bound_ms);
}

// Closes every modal dialog that opens while it lives as a user does: a click into the dialog
// (which closes a popup still open over the window), then the dialog's own close.
class Modal_Closer {
 public:
  explicit Modal_Closer(QWidget* main) : main_(main) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    timer_.start(5);
  }
  int closed() const { return closed_; }

 private:
  void step() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == main_) return;
    if (modal != clicked_) {
      clicked_ = modal;
      QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(4, 4));
      return;
    }
    ++closed_;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
  QWidget* main_;
  QTimer timer_;
  QPointer<QWidget> clicked_;
  int closed_ = 0;
};

// Where a container's links are open to the mouse: a shown popup, or the ribbon itself (null).
struct Mouse_Place {
  bool shown = false;
  QWidget* popup = nullptr;
};

// The table's row of a control, null when the control is none of the table's.
inline const Ribbon_Row* table_row(Tfrm_ifc_view& window, int id) {
  for (const Ribbon_Row& row : ribbon_table())
    if (row.kind != Ribbon_Kind::link && window.control(row.name) == id) return &row;
  return nullptr;
}

inline Mouse_Place click_with_mouse(Tfrm_ifc_view& window, int item, bool drop_part);

// Opens with the mouse what holds a container's links: the tab of a bar, the application menu,
// the menu a button drops down (a menu of no button opens where the user's right click opens it).
inline Mouse_Place open_with_mouse(Tfrm_ifc_view& window, int container) {
  Ribbon& ribbon = *window.get_ribbon();
  if (container == ribbon.qat()) return {true, nullptr};
  if (container == ribbon.app_menu()) {
    QTest::mouseClick(static_cast<Tab_Row*>(ribbon.tab_row())->app_button(), Qt::LeftButton);
    return {ribbon.open_popup() != nullptr, ribbon.open_popup()};
  }
  for (int tab : ribbon.tabs())
    for (int group : ribbon.groups(tab))
      if (ribbon.group_bar(group) == container) {
        if (!ribbon.visible(tab)) return {};
        ribbon.set_active_tab(tab);
        QCoreApplication::processEvents();
        return {true, nullptr};
      }
  int opener = ribbon.is_item(container) ? container : 0;  // a sub-item drops its own links
  if (const Ribbon_Row* row = table_row(window, container); !opener && row && *row->container)
    opener = window.control(row->container);
  if (opener) return click_with_mouse(window, opener, true);
  ribbon.popup(container, window.mapToGlobal(window.rect().center()));
  QWidget* popup = ribbon.open_popup();
  return {popup != nullptr && popup->isVisible(), popup};
}

// Clicks an item where the user finds it, the menus that hold it opened first; a drop-down on
// its drop part when asked, giving the popup that opened. Not shown when the user cannot click
// it: hidden, disabled, or on a hidden tab.
inline Mouse_Place click_with_mouse(Tfrm_ifc_view& window, int item, bool drop_part) {
  Ribbon& ribbon = *window.get_ribbon();
  if (!ribbon.is_item(item) || !ribbon.enabled(item) || !ribbon.visible(item)) return {};
  for (int link : ribbon.item_links(item)) {
    if (!ribbon.visible(link)) continue;
    const Mouse_Place place = open_with_mouse(window, ribbon.link_container(link));
    if (!place.shown) continue;
    if (auto* menu = qobject_cast<QMenu*>(place.popup)) {
      const QString caption = QString::fromStdU16String(ribbon.caption(item));
      for (QAction* action : menu->actions()) {
        if (action->text() != caption || !action->isVisible()) continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QMenu* sub = action->menu();
        if (!sub) return {true, nullptr};
        return {QTest::qWaitFor([sub] { return sub->isVisible(); }, test_support::event_bound_ms),
                sub};
      }
      continue;
    }
    QWidget* button = nullptr;
    if (place.popup) {
      for (Ribbon_Button* candidate : place.popup->findChildren<Ribbon_Button*>())
        if (candidate->item() == item) button = candidate;
    } else {
      button = ribbon.link_widget(link);
    }
    if (button == nullptr || !button->isVisible()) continue;
    QPoint at = button->rect().center();
    if (auto* split = qobject_cast<Ribbon_Button*>(button); split && !split->arrow_rect().isEmpty())
      at = drop_part ? split->arrow_rect().center() : QPoint(4, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    if (!drop_part) return {true, nullptr};
    QWidget* popup = ribbon.open_popup();
    return {popup != nullptr && popup->isVisible(), popup};
  }
  return {};
}

}  // namespace app_test
