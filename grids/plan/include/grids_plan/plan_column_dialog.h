#pragma once
// The dialog in which the user of a plan chooses which grid columns are shown and in which order.

#include <QPointer>

#include "foundation/gui/size_form.h"

class Image_List;
class QTreeWidget;
class QTreeWidgetItem;
class Ost_custom_button;

namespace Ost {

class TColumn;
class TColumns;

class TColumnDialog : public TSizeForm {
 public:
  explicit TColumnDialog(QWidget* parent = nullptr);

  void set_button_images(Image_List* images);
  void set_state_images(Image_List* images);
  // One item per column in collection order; the first is selected.
  void load(TColumns& columns);
  bool run();
  // Order and visibility of the items go to the columns (and the widths Defaults reset).
  void apply();

  void move_up();
  void move_down();
  void defaults();
  // A click on the state picture of item `index`.
  void toggle(int index);

  QTreeWidget* list() const { return list_; }
  Ost_custom_button* up_button() const { return up_; }
  Ost_custom_button* down_button() const { return down_; }
  // Item i's state: 0 hidden, 1 shown, +2 for the first (fixed) column.
  int state_of(int index) const;
  TColumn* column_of(int index) const;

  void apply_style() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void update_buttons();
  void set_state(QTreeWidgetItem* item, int state);
  void move_item(int from, int to);
  QTreeWidgetItem* state_picture_at(const QPoint& viewport_pos) const;

  TColumns* columns_ = nullptr;
  QTreeWidget* list_ = nullptr;
  Ost_custom_button* up_ = nullptr;
  Ost_custom_button* down_ = nullptr;
  Ost_custom_button* defaults_ = nullptr;
  QPointer<Image_List> button_images_;
  QPointer<Image_List> state_images_;
  QTreeWidgetItem* pressed_item_ = nullptr;
  bool widths_reset_ = false;
};

}  // namespace Ost
