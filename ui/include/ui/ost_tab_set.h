#pragma once
// An owner-drawn tab strip: flat tabs with a gradient on the selected one and a lighter one under
// the mouse, an optional image and hint per tab, selection by click or wheel, an optional control
// embedded right of the tabs and an optional caller-drawn look.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/image_list.h"

class Ost_TabSet;
class Ost_Tabs;

class Ost_Tab {
 public:
  explicit Ost_Tab(Ost_Tabs* tabs) : tabs_(tabs) {}

  const QString& Caption() const { return caption_; }
  void setCaption(const QString& caption);
  const QString& Hint() const { return hint_; }
  void setHint(const QString& hint) { hint_ = hint; }
  int ImageIndex() const { return image_index_; }
  void setImageIndex(int index);
  bool Visible() const { return visible_; }
  void setVisible(bool visible);

  bool selected() const { return selected_; }
  // Its place in the strip at the last paint.
  const Rect& rect() const { return rect_; }

 private:
  friend class Ost_TabSet;
  friend class Ost_Tabs;

  Ost_Tabs* tabs_;
  QString caption_;
  QString hint_;
  int image_index_ = -1;
  bool visible_ = true;
  bool selected_ = false;
  Rect rect_;
  int width_ = -1;  // -1: to be measured
};

class Ost_Tabs {
 public:
  explicit Ost_Tabs(Ost_TabSet* owner = nullptr) : owner_(owner) {}
  Ost_Tabs(const Ost_Tabs&) = delete;
  Ost_Tabs& operator=(const Ost_Tabs&) = delete;

  Ost_Tab& add(const QString& caption = {});
  void clear();
  int count() const { return static_cast<int>(tabs_.size()); }
  Ost_Tab& item(int index) { return *tabs_.at(static_cast<std::size_t>(index)); }
  const Ost_Tab& item(int index) const { return *tabs_.at(static_cast<std::size_t>(index)); }
  int index_of(const Ost_Tab* tab) const;
  // Replaces the tabs by copies of the other collection's.
  void assign(const Ost_Tabs& other);

  // A tab changed: the owner measures again and repaints.
  void changed();

 private:
  friend class Ost_TabSet;

  Ost_TabSet* owner_;
  std::vector<std::unique_ptr<Ost_Tab>> tabs_;
  int total_width_ = -1;
  int strip_height_ = -1;
};

enum class Tab_Color { Border, SelectedHi, SelectedLo, Background, Text };

class Ost_TabColors {
 public:
  TColor get(Tab_Color which) const { return colors_[static_cast<std::size_t>(which)]; }
  // An unchanged value does nothing; a new one is stored and reported through on_change.
  void set(Tab_Color which, TColor color);
  // Copies the values (not the hook) and reports once when any differed.
  void assign(const Ost_TabColors& other);

  std::function<void()> on_change;

 private:
  std::array<TColor, 5> colors_ = {rgb(141, 178, 227), rgb(255, 255, 255), rgb(225, 234, 246),
                                   rgb(191, 219, 255), rgb(21, 66, 139)};
};

enum class TabsOrientation { toBottom, toTop };
// Where the tab set keeps itself in a parent without a layout: along its bottom or top edge,
// across its whole width, following the parent's size; none leaves the place to the owner.
enum class Tab_Align { none, top, bottom };

class Ost_TabSet : public QWidget {
 public:
  explicit Ost_TabSet(QWidget* parent = nullptr);
  ~Ost_TabSet() override;

  Ost_Tabs& Tabs() { return *tabs_; }
  // Copies the tabs, or clears them without a collection.
  void setTabs(const Ost_Tabs* tabs);
  Image_List* ImageList() const { return images_.data(); }
  void setImageList(Image_List* images);
  Ost_TabColors& Colors() { return colors_; }
  void setColors(const Ost_TabColors& colors);
  bool WheelChangeTab() const { return wheel_change_tab_; }
  void setWheelChangeTab(bool on) { wheel_change_tab_ = on; }
  QWidget* EmbededControl() const { return embedded_.data(); }
  // The control fills the part right of the tabs; a previous one goes back to the window.
  void setEmbededControl(QWidget* control);
  int OffsetLeft() const { return offset_left_; }
  void setOffsetLeft(int offset);
  bool AutoSize() const { return auto_size_; }
  void setAutoSize(bool on);
  Tab_Align Align() const { return align_; }
  void setAlign(Tab_Align align);
  TabsOrientation Orientation() const { return orientation_; }
  void setOrientation(TabsOrientation orientation);

  int getSelectedIndex() const;
  // An index outside the tabs (-1 included) or the current one changes nothing.
  void setSelectedIndex(int index);
  void setSelectedTab(Ost_Tab* tab);
  Ost_Tab* hot_tab() const { return hot_; }

  // Measured widths: 0 for a hidden tab, else (image width + 7) + caption width + 14.
  int tab_width(Ost_Tab& tab);
  int total_width();
  // The height of "Mgy" + 14.
  int strip_height();
  // The part right of the tabs, where an embedded control goes.
  Rect client_rect();
  // The visible tab under the point, or null.
  Ost_Tab* tab_at(QPoint point);

  void recalcAndRefresh();

  std::function<void(QObject* sender)> OnTabChange;
  std::function<void(Canvas& canvas, const Rect& rect, Ost_Tab& tab)> OnDrawTab;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class Ost_Tabs;

  // Places the tab set by its Align (nothing inside a layout); watches the parent's size.
  void realign();
  void watch_parent();

  // The tabs went: nothing is selected or hot any more.
  void forget_tabs();
  void draw_tab(Canvas& canvas, Ost_Tab& tab);
  void place_embedded();
  void update_auto_size_height();
  void invalidate(const Ost_Tab* tab);

  std::unique_ptr<Ost_Tabs> tabs_;
  Ost_TabColors colors_;
  QPointer<Image_List> images_;
  QPointer<QWidget> embedded_;
  bool wheel_change_tab_ = false;
  int offset_left_ = 10;
  bool auto_size_ = true;
  TabsOrientation orientation_ = TabsOrientation::toBottom;
  Tab_Align align_ = Tab_Align::bottom;
  QPointer<QWidget> watched_parent_;
  Ost_Tab* selected_ = nullptr;
  Ost_Tab* hot_ = nullptr;
};
