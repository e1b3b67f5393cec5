#pragma once
// A ribbon popup menu as a control's context menu, and helpers that empty link collections.

#include <QObject>
#include <QPointer>
#include <QWidget>

class Ribbon;
class Popup_Adapter;

// Controls with popups of their own for cells and header (the grids) implement this, so the
// adapter serves them without knowing them.
class Popup_Host {
 public:
  virtual ~Popup_Host() = default;
  virtual void set_cell_popup(Popup_Adapter* adapter) = 0;
  virtual void set_header_popup(Popup_Adapter* adapter) = 0;
};

class Popup_Adapter : public QObject {
 public:
  // Owned by the control's window. A Popup_Host takes the adapter for its cells and header;
  // any other control shows the menu on its context-menu request.
  Popup_Adapter(QWidget* control, Ribbon* ribbon, int menu);

  // Opens the menu at (x, y) (global) and returns at once. Nothing when the control, the ribbon
  // or the menu is gone.
  void Popup(int x, int y);
  QWidget* control() const { return control_; }
  int menu() const { return menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> control_;
  QPointer<Ribbon> ribbon_;
  int menu_;
};

// Frees the item of every link of the container, last to first, and empties it.
void clear_bar_item_links(Ribbon& ribbon, int container);
// Removes, last to first, every link of the container whose item has no name.
void remove_unnamed_bar_item_links(Ribbon& ribbon, int container);
