#pragma once
// A group box that lays out a collection of check boxes in columns. The items are plain data
// (caption, checked, enabled, visible); the group makes the check-box windows itself, keeps each
// item and its window in step and reports clicks through one event.

#include <QCheckBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "ui/panels.h"


class CheckBoxCollection;
class Ost_check_group;

class CheckBoxItem {
 public:
  explicit CheckBoxItem(CheckBoxCollection* collection) : collection_(collection) {}
  ~CheckBoxItem();
  CheckBoxItem(const CheckBoxItem&) = delete;
  CheckBoxItem& operator=(const CheckBoxItem&) = delete;

  // Each writer does nothing for an unchanged value and passes a new one to the window.
  const QString& Caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool Visible() const { return visible_; }
  // Also lays the collection out again.
  void setVisible(bool visible);

  // The item's check box: null until the first layout.
  QCheckBox* window() const { return window_.data(); }

 private:
  friend class Ost_check_group;
  friend class CheckBoxCollection;

  CheckBoxCollection* collection_;
  QPointer<QCheckBox> window_;  // owned
  QString caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
};

class CheckBoxCollection {
 public:
  explicit CheckBoxCollection(Ost_check_group* owner = nullptr) : owner_(owner) {}
  CheckBoxCollection(const CheckBoxCollection&) = delete;
  CheckBoxCollection& operator=(const CheckBoxCollection&) = delete;

  CheckBoxItem& add(const QString& caption = {});
  void remove(int index);
  void clear();
  int count() const { return static_cast<int>(items_.size()); }
  CheckBoxItem& item(int index) { return *items_.at(static_cast<std::size_t>(index)); }
  const CheckBoxItem& item(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  // Replaces the items by copies of the other collection's.
  void assign(const CheckBoxCollection& other);

  int column_count() const { return columns_; }
  int visible_count() const { return visible_; }
  int rows() const { return rows_; }
  int layout_height() const { return height_; }

  // An item changed: the owner lays the collection out again.
  void changed();

 private:
  friend class Ost_check_group;

  Ost_check_group* owner_;
  std::vector<std::unique_ptr<CheckBoxItem>> items_;
  int columns_ = 1;
  int visible_ = 0;
  int rows_ = 0;
  int height_ = 0;
};

class Ost_check_group : public Ost_GroupBox {
 public:
  explicit Ost_check_group(QWidget* parent = nullptr);
  ~Ost_check_group() override;

  CheckBoxCollection& CheckBoxes() { return *boxes_; }
  const CheckBoxCollection& CheckBoxes() const { return *boxes_; }
  void setCheckBoxes(const CheckBoxCollection& boxes);

  // By index over all items, visible or not; an index outside the items changes nothing.
  void setChecked(int index, bool checked);
  bool getChecked(int index) const;

  int getColumnCount() const { return boxes_->columns_; }
  // A count below 1 is stored as 1 (the layout divides by it).
  void setColumnCount(int count);

  // 0 until the group is polished (its font known), then the height of "Wy" + 7.
  int row_height() const { return row_height_; }

  // Places the item windows and, with AutoSize, sets the group's height to the layout's.
  void layout_boxes();

  std::function<void(Ost_check_group* sender, CheckBoxItem* item)> OnCheckBoxClick;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void font_changed();
  void box_clicked(CheckBoxItem* item);

  std::unique_ptr<CheckBoxCollection> boxes_;
  int row_height_ = 0;
  bool laying_out_ = false;
};
