/*
 * Holds the shared behaviour of edit controls: colours that follow focus, checks on typed
 * characters, overwrite mode, and moving focus along the tab order. The functions keep no state;
 * callers pass in the control, text or event and act on the answer. Focus colours reach the widget
 * through its palette.
 */
#include "ui/edit_conventions.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPalette>
#include <QWidget>

#include "ui/canvas.h"

Edit_Colors default_edit_colors() {
  // The order must match the Color... indexes that apply_focus_colors uses to pick its pairs.
  return {clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow};
}

// Leaves the Disabled group alone. The palette is set only on a real difference, which spares Qt a
// palette change on repeated focus events.
void apply_color_pair(QWidget* control, TColor text, TColor background) {
  QPalette palette = control->palette();
  const QColor fg = to_qcolor(text);
  const QColor bg = to_qcolor(background);
  bool changed = false;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    if (palette.color(group, QPalette::Text) != fg) {
      palette.setColor(group, QPalette::Text, fg);
      changed = true;
    }
    if (palette.color(group, QPalette::Base) != bg) {
      palette.setColor(group, QPalette::Base, bg);
      changed = true;
    }
  }
  if (changed) control->setPalette(palette);
}

void apply_focus_colors(QWidget* control, const Edit_Colors& colors, bool focused) {
  apply_color_pair(control, colors[focused ? ColorActvFrgr : ColorNormFrgr],
                   colors[focused ? ColorActvBkgr : ColorNormBkgr]);
}

bool is_enter_key(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool is_tab_press(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool is_control_char(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

bool char_in_range(QChar c, const QString& range) {
  if (range.isEmpty()) return true;
  // Control characters such as Backspace (8) pass whatever the range, so a filter on digits does
  // not block editing.
  if (c.unicode() < 128 && !c.isPrint()) return true;
  return range.contains(c);
}

// Gives the characters that the typed one replaces, or nothing when it should simply be inserted:
// at the end of the text, or before a line break, which would otherwise be swallowed. The count is
// cut at the end: start 2 and length 3 in "abcd" give 2 characters.
std::optional<Overwrite_Range> overwrite_range(const QString& text, int selection_start,
                                               int selection_length, QChar typed,
                                               bool insert_mode) {
  if (insert_mode || is_control_char(typed)) return std::nullopt;
  if (selection_start < 0 || selection_start >= text.size()) return std::nullopt;
  if (is_control_char(text[selection_start])) return std::nullopt;
  const int count = selection_length > 1 ? selection_length : 1;
  return Overwrite_Range{selection_start, std::min<int>(count, static_cast<int>(text.size()) - selection_start)};
}

void select_next(QWidget* control) {
  if (control == nullptr) return;
  QWidget* form = control->window();
  // A chain that does not lead back to the control ends after as many steps as the form has
  // widgets.
  const int limit = static_cast<int>(form->findChildren<QWidget*>().size()) + 2;
  QWidget* next = control->nextInFocusChain();
  for (int step = 0; next != nullptr && next != control && step < limit;
       ++step, next = next->nextInFocusChain()) {
    // A widget with a focus proxy would pass the focus on to another widget, so it is not a stop
    // itself. If no candidate qualifies, focus stays where it is.
    if (next->window() != form || next->focusProxy() != nullptr) continue;
    if (control->isAncestorOf(next)) continue;  // the control's own parts
    if ((next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
    if (!next->isVisible() || !next->isEnabled()) continue;
    next->setFocus(Qt::TabFocusReason);
    return;
  }
}

bool moves_between_controls(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return false;
    default:
      return true;
  }
}

void queue_call(QObject* context, std::function<void()> call) {
  // The call runs later from the context's event loop, after the current handler has returned; Qt
  // drops it if the context is destroyed first.
  QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}
