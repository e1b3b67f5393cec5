#pragma once
// A ribbon popup menu standing in where a control asks a QMenu to pop up (the view's and the
// grids' context menus): asked to show, it hands the place to the ribbon, which opens its menu
// there, instead of showing itself.

#include <QMenu>
#include <QPointer>
#include <QString>

#include "ui/ribbon/ribbon.h"

class Ribbon_Menu_Proxy : public QMenu {
 public:
  Ribbon_Menu_Proxy(Ribbon& ribbon, int menu, QWidget* parent)
      : QMenu(parent), ribbon_(&ribbon), menu_(menu) {
    // An empty menu would not be asked to show.
    addAction(QString());
  }
  void setVisible(bool visible) override {
    if (!visible) {
      QMenu::setVisible(false);
      return;
    }
    if (ribbon_) ribbon_->popup(menu_, pos());
  }

 private:
  QPointer<Ribbon> ribbon_;
  int menu_;
};
