/*
 * Lets an editor control work inside a grid. set_grid moves the control under the grid's editor
 * parent, key_down stores a navigation key and posts the grid an activation event, and do_exit
 * hides the control and reports the key. exit_key_ and exit_modifiers_ carry the key between these
 * two; without a grid both do nothing.
 */
#include "ui/grid_editor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

Ost_grid_capability::~Ost_grid_capability() {
  if (grid_ != nullptr) grid_->RemoveEditor(control_.editor_widget());
}

void Ost_grid_capability::set_grid(Editors_Grid_Host* grid) {
  grid_ = grid;
  if (grid == nullptr) return;
  QWidget* control = control_.editor_widget();
  control->setParent(grid->editor_parent());
  control_.adopt_by_grid();
  control->setFocusPolicy(Qt::ClickFocus);
}

bool Ost_grid_capability::key_down(int key, Qt::KeyboardModifiers modifiers) {
  if (grid_ == nullptr) return false;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
      exit_key_ = key;
      exit_modifiers_ = modifiers;
      // Posted, not sent, so this handler returns before the grid reacts. The event queue owns and
      // deletes the event.
      QCoreApplication::postEvent(grid_->grid_widget(),
                                  new QEvent(static_cast<QEvent::Type>(Editors_Grid_Host::activation_event)));
      return true;
    default:
      exit_key_ = 0;
      return false;
  }
}

bool Ost_grid_capability::key_press(QChar& character) {
  if (character == QChar(u'\r')) character = QChar();
  return false;
}

void Ost_grid_capability::do_exit() {
  if (grid_ == nullptr || exiting_) return;
  exiting_ = true;  // hiding a focused editor runs its exit again
  Editors_Grid_Host* grid = grid_;
  control_.editor_widget()->hide();
  const int key = exit_key_;
  grid->set_last_pressed_key(key);
  grid->editor_exit();
  grid->UpdateRowHeight(grid->current_row(), false);
  // Up and Down are also passed on as key presses; other keys reach the grid just through
  // set_last_pressed_key.
  if (key == Qt::Key_Up || key == Qt::Key_Down) grid->grid_key_down(key, exit_modifiers_);
  exit_key_ = 0;
  exiting_ = false;
}
