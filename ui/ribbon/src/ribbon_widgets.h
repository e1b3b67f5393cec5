#pragma once
// Widgets of the ribbon: buttons drawn by the scheme's painter, hosted-control frames, groups,
// the tab row, the quick access toolbar, outside strips, gallery views and popups.

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

#include <vector>

#include "ribbon_impl.h"

// A button, sub-item or collapsed gallery of a link.
class Ribbon_Button : public QToolButton {
  Q_OBJECT
 public:
  Ribbon_Button(Ribbon::Impl* impl, int item, int link, Link_Size size, QWidget* parent);
  int item() const { return item_; }
  int link() const { return link_; }
  Link_Size link_size() const { return size_; }
  void refresh();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The arrow part of a split button (local coordinates), or empty.
  QRect arrow_rect() const;
  // A button of a popup (the application menu, a gallery's drop-down): its click is a pick.
  void set_in_popup(bool in_popup) { in_popup_ = in_popup; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;

 private:
  Button_Look look() const;
  QStringList large_lines() const;
  Ribbon::Impl* impl_;
  int item_;
  int link_;
  Link_Size size_;
  bool arrow_pressed_ = false;
  bool in_popup_ = false;
  // The tip is made when it is first asked for (its picture goes into it as PNG, too dear for
  // every button at start-up); a refresh drops it.
  bool tip_stale_ = true;
  void run();
};

// The small arrow buttons of the ribbon (scroll buttons, the QAT's menu, the pin), drawn in the
// scheme's colours.
class Arrow_Button : public QToolButton {
  Q_OBJECT
 public:
  Arrow_Button(Ribbon::Impl* impl, Qt::ArrowType direction, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Ribbon::Impl* impl_;
  Qt::ArrowType direction_;
};

// A hosted control with its caption, as it stands in a group or strip.
class Hosted_Frame : public QWidget {
  Q_OBJECT
 public:
  Hosted_Frame(Ribbon::Impl* impl, int item, int link, QWidget* parent);
  int item() const { return item_; }
  int link() const { return link_; }
  void refresh();
  QSize sizeHint() const override;
  QWidget* control() const { return control_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The hosted control's tip, made when it is first asked for (see Ribbon_Button).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Ribbon::Impl* impl_;
  int item_;
  int link_;
  QLabel* label_;
  QPointer<QWidget> control_;
  bool tip_stale_ = true;
};

// A thin divider or a captioned separator in a bar.
class Bar_Separator : public QWidget {
  Q_OBJECT
 public:
  Bar_Separator(Ribbon::Impl* impl, int item, int link, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Ribbon::Impl* impl_;
  int item_;
};

// A group: its links above a caption band.
class Group_Widget : public QWidget {
  Q_OBJECT
 public:
  Group_Widget(Ribbon::Impl* impl, int group, QWidget* parent);
  int group() const { return group_; }
  // Places the link widgets; returns the group's width.
  int arrange();
  QRect caption_button_rect() const;
  std::vector<QWidget*> ordered_widgets() const { return order_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Ribbon::Impl* impl_;
  int group_;
  std::vector<int> dividers_;  // x of begin-group lines
  std::vector<QWidget*> order_;
};

class Tab_Row : public QWidget {
  Q_OBJECT
 public:
  Tab_Row(Ribbon::Impl* impl, QWidget* parent);
  void arrange();
  int tab_at(QPoint local) const;
  QToolButton* app_button() const { return app_button_; }
  QRect tab_rect(int tab) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Ribbon::Impl* impl_;
  QToolButton* app_button_;
  std::vector<std::pair<int, QRect>> rects_;
 public:
  QPointer<QWidget> return_focus;
};

// A row of links drawn small: the quick access toolbar and outside bars.
class Link_Row : public QWidget {
  Q_OBJECT
 public:
  Link_Row(Ribbon::Impl* impl, int container, QWidget* parent);
  int container() const { return container_; }
  void arrange();
  std::vector<int> overflow() const { return overflow_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 protected:
  Ribbon::Impl* impl_;
  int container_;
  std::vector<int> overflow_;
  int hint_width_ = 0;
};

class Qat_Row : public Link_Row {
  Q_OBJECT
 public:
  Qat_Row(Ribbon::Impl* impl, int container, QWidget* parent);
  void arrange_qat();
  QToolButton* menu_button() const { return menu_button_; }

 private:
  Arrow_Button* menu_button_;
};

class Strip_Widget : public Link_Row {
  Q_OBJECT
 public:
  using Link_Row::Link_Row;
};

// The pictures of a gallery's categories.
class Gallery_View : public QWidget {
  Q_OBJECT
 public:
  Gallery_View(Ribbon::Impl* impl, int gallery, QWidget* parent);
  int gallery() const { return gallery_; }
  struct Cell {
    int entry;
    QRect rect;
  };
  struct Header {
    int category;
    QRect rect;
  };
  void arrange(int width);
  QSize sizeHint() const override;
  int entry_at(QPoint local) const;
  const std::vector<Cell>& cells() const { return cells_; }
  int current() const { return current_; }
  QRect entry_rect(int entry) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QSize cell_size(const Node& category) const;
  void activate(int entry);
  Ribbon::Impl* impl_;
  int gallery_;
  std::vector<Cell> cells_;
  std::vector<Header> headers_;
  int height_ = 0;
  int width_ = 0;
  int hot_ = 0;
  int current_ = 0;
  int pressed_ = 0;
};

// The drop-down of a gallery: its pictures in a scroll area and its linked items below.
class Gallery_Popup : public QFrame {
  Q_OBJECT
 public:
  Gallery_Popup(Ribbon::Impl* impl, int gallery, QWidget* parent);
  Gallery_View* view() const { return view_; }
  QScrollArea* scroller() const { return scroll_; }

 protected:
  void hideEvent(QHideEvent* event) override;  // a closed drop-down is freed

 private:
  Ribbon::Impl* impl_;
  int gallery_;
  Gallery_View* view_;
  QScrollArea* scroll_;
};

// The application menu: item links on the left, the entries pane on the right.
class App_Menu_Popup : public QFrame {
  Q_OBJECT
 public:
  App_Menu_Popup(Ribbon::Impl* impl, QWidget* parent);

 protected:
  void hideEvent(QHideEvent* event) override;  // a closed menu is freed
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Ribbon::Impl* impl_;
};
