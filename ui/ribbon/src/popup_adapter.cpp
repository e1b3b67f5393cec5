// A ribbon popup menu as a control's context menu.

#include "ui/ribbon/popup_adapter.h"

#include <QContextMenuEvent>

#include "ui/ribbon/ribbon.h"

// Hands itself to a control that is a Popup_Host, or else filters the control's events and turns
// context-menu requests into Popup calls. The window owns the adapter, so it can outlive control
// and ribbon; the QPointers then read null and Popup does nothing.
Popup_Adapter::Popup_Adapter(QWidget* control, Ribbon* ribbon, int menu)
    : QObject(control ? control->window() : nullptr), control_(control), ribbon_(ribbon), menu_(menu) {
  if (!control) return;
  if (auto* host = dynamic_cast<Popup_Host*>(control)) {
    host->set_cell_popup(this);
    host->set_header_popup(this);
    return;
  }
  control->setContextMenuPolicy(Qt::DefaultContextMenu);
  control->installEventFilter(this);
}

void Popup_Adapter::Popup(int x, int y) {
  if (!control_ || !ribbon_) return;
  ribbon_->popup(menu_, QPoint(x, y));
}

bool Popup_Adapter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_ && event->type() == QEvent::ContextMenu) {
    QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    Popup(at.x(), at.y());
    // Consuming the event keeps the control's own context menu from opening as well.
    return true;
  }
  return false;
}

// Freeing an item also removes its links in other containers.
void clear_bar_item_links(Ribbon& ribbon, int container) { ribbon.clear_links(container, true); }

void remove_unnamed_bar_item_links(Ribbon& ribbon, int container) {
  // The loop walks this copy of the ids, so removing links cannot disturb it.
  std::vector<int> links = ribbon.links(container);
  ribbon.begin_update();
  for (auto it = links.rbegin(); it != links.rend(); ++it)
    if (ribbon.name(ribbon.link_item(*it)).empty()) ribbon.remove(*it);
  ribbon.end_update();
}
