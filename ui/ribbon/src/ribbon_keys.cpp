// The keyboard: shortcuts for the whole window (the item made first wins, once), F10 to the tab
// row, arrows between tabs and items, Escape back out.

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

#include "ribbon_impl.h"
#include "ribbon_widgets.h"

// Turns stored key codes into shortcuts and gives the ribbon its keyboard control. A key press
// passes through the event filter, which handles only widgets in the ribbon's own window: plain
// F10 moves the focus to the tab row, and other keys are compared with the items' shortcuts. From
// the tab row, Down, Return or Space enters the first usable control of the active tab, and arrow
// keys then walk between controls or back to the tabs. Escape in the tab row returns the focus to
// the widget remembered when F10 was pressed.
QKeySequence shortcut_from_code(int code) {
  int key_code = code & 0xFF;
  if (key_code == 0) return {};
  int key = 0;
  if ((key_code >= 'A' && key_code <= 'Z') || (key_code >= '0' && key_code <= '9')) {
    // The modifiers sit above the low byte, so 0x6053 is key 0x53 with 0x4000 and 0x2000, which
    // gives Ctrl+Shift+S.
    key = key_code;  // Qt's codes of letters and digits are their ASCII codes
  } else if (key_code >= 0x70 && key_code <= 0x87) {
    key = Qt::Key_F1 + (key_code - 0x70);
  } else if (key_code >= 0x60 && key_code <= 0x69) {
    // Number pad digits become the ordinary digits, so 0x62 gives the same key as '2'.
    // handle_shortcut() drops the keypad modifier from the pressed key to match.
    key = Qt::Key_0 + (key_code - 0x60);
  } else {
    static const std::pair<int, int> table[] = {
        {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},      {0x0D, Qt::Key_Return},  {0x1B, Qt::Key_Escape},
        {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp},   {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End},
        {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},     {0x26, Qt::Key_Up},      {0x27, Qt::Key_Right},
        {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert},   {0x2E, Qt::Key_Delete},  {0x6A, Qt::Key_Asterisk},
        {0x6B, Qt::Key_Plus},      {0x6D, Qt::Key_Minus},    {0x6F, Qt::Key_Slash},   {0xBB, Qt::Key_Plus},
        {0xBD, Qt::Key_Minus},
    };
    for (const auto& [virtual_key, qt_key] : table)
      if (virtual_key == key_code) key = qt_key;
  }
  if (key == 0) return {};
  int modifiers = 0;
  if (code & 0x2000) modifiers |= Qt::SHIFT;
  if (code & 0x4000) modifiers |= Qt::CTRL;
  if (code & 0x8000) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

// Returns true only when an item was clicked, which makes the event filter swallow the key.
// Modifier keys pressed alone are turned away first.
bool Ribbon::Impl::handle_shortcut(QKeyEvent* event, QWidget* receiver) {
  int key = event->key();
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
      key == Qt::Key_Alt || key == Qt::Key_Meta)
    return false;
  Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
  // Qt would run neither of two actions with one shortcut; here the one made first runs.
  int found = 0;
  for (int id : item_order) {
    const Node* node = item(id);
    // A disabled or hidden item does not claim its shortcut, so a later item with the same keys
    // can still run.
    if (!node || !node->enabled || !node->visible || node->shortcut.isEmpty()) continue;
    if (node->shortcut.matches(pressed) == QKeySequence::ExactMatch) {
      found = id;
      break;
    }
  }
  if (!found) return false;
  // A widget that takes the key itself (an edit and its Delete or plain letters) keeps it, as
  // with the system's shortcuts.
  if (receiver) {
    QKeyEvent ask(QEvent::ShortcutOverride, key, event->modifiers(), event->text());
    ask.ignore();
    // This event passes through the ribbon's filter too, but its type is not KeyPress, so the
    // filter lets it by and the search does not start again.
    QApplication::sendEvent(receiver, &ask);
    if (ask.isAccepted()) return false;
  }
  user_click(found);
  return true;
}

void Ribbon::Impl::focus_tabs() {
  QWidget* focused = QApplication::focusWidget();
  // Only a widget outside the ribbon is remembered. Coming back here from a control in the panel
  // therefore keeps the earlier target for Escape.
  if (focused && !self->isAncestorOf(focused) && focused != self) tabs_widget->return_focus = focused;
  tabs_widget->setFocus(Qt::ShortcutFocusReason);
  tabs_widget->update();
}

// Arrow keys between the widgets of the active tab's groups, in layout order.
bool Ribbon::Impl::walk_panel(QWidget* from, int key) {
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
  const Node* tab = find(active, Node_Kind::tab);
  if (!tab) return false;
  std::vector<QWidget*> order;
  for (int group : tab->children) {
    auto found = group_widgets.find(group);
    if (found == group_widgets.end() || !found->second || !found->second->isVisible()) continue;
    for (QWidget* widget : found->second->ordered_widgets()) {
      // A hosted control takes the focus itself, so the list holds the control and not its frame;
      // the caller must pass the control as the starting widget too.
      if (auto* frame = qobject_cast<Hosted_Frame*>(widget)) widget = frame->control();
      if (widget && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus) order.push_back(widget);
    }
  }
  auto at = std::find(order.begin(), order.end(), from);
  if (at == order.end()) return false;
  bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  // With a, b and c in order, Left on a goes up to the tab row, while Right on c stays put but
  // still counts as handled.
  if (!forward && at == order.begin()) {
    focus_tabs();
    return true;
  }
  auto next = forward ? at + 1 : at - 1;
  if (next == order.end()) return true;
  (*next)->setFocus(Qt::TabFocusReason);
  // The new control may lie outside the scrolled part of the panel, so it is brought into view
  // after it gets the focus.
  reveal(*next);
  return true;
}

void Tab_Row::keyPressEvent(QKeyEvent* event) {
  std::vector<int> shown;
  for (int tab : impl_->tab_order)
    if (impl_->find(tab)->visible) shown.push_back(tab);
  // Left and Right step among visible tabs only and stop at the ends. With 3, 5 and 9 shown and 5
  // active, Left picks 3 and Right picks 9.
  auto at = std::find(shown.begin(), shown.end(), impl_->active);
  switch (event->key()) {
    case Qt::Key_Left:
      if (at != shown.end() && at != shown.begin()) impl_->self->set_active_tab(*(at - 1));
      return;
    case Qt::Key_Right:
      if (at != shown.end() && at + 1 != shown.end()) impl_->self->set_active_tab(*(at + 1));
      return;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      // A minimised ribbon has to open its panel before one of its controls can take the focus.
      if (impl_->is_minimised) impl_->open_panel_popup();
      const Node* tab = impl_->find(impl_->active, Node_Kind::tab);
      if (!tab) return;
      for (int group : tab->children) {
        auto found = impl_->group_widgets.find(group);
        if (found == impl_->group_widgets.end() || !found->second) continue;
        for (QWidget* widget : found->second->ordered_widgets()) {
          if (auto* frame = qobject_cast<Hosted_Frame*>(widget)) widget = frame->control();
          if (widget && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocus(Qt::TabFocusReason);
            return;
          }
        }
      }
      return;
    }
    case Qt::Key_Escape:
      if (return_focus)
        return_focus->setFocus(Qt::OtherFocusReason);
      else
        clearFocus();
      return;
    default: QWidget::keyPressEvent(event);
  }
}

bool Ribbon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // A popup or dialog is a window of its own, so keys typed there do not run the ribbon's
  // shortcuts.
  if (widget->window() != window()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
    impl_->focus_tabs();
    return true;
  }
  return impl_->handle_shortcut(key, widget);
}

bool Ribbon::event(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) impl_->changed();
  return QWidget::event(event);
}
