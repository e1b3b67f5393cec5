// The ui-gallery's pictures of the entry controls, toolbar and edit buttons, busy indicator,
// splitter and summary panel in their states. These controls take the focus and open windows of
// their own, so their forms are shown and activated, and a picture of a drop-down is put
// together from its windows at their screen places.

#include "ui_gallery_controls.h"
#include "ui_gallery_support.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

#include "foundation/number_format.h"
#include "ui/canvas.h"
#include "ui/drawing.h"
#include "ui/image_list.h"
#include "ui/ost_buttons.h"
#include "ui/ost_combo_edit.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"
#include "ui/ost_number_edit.h"
#include "ui/ost_painted.h"

namespace {

// Builds small windows of controls, brings them into the states to be shown and saves a picture of
// each state. The functions share only g_out, which write_controls_gallery sets before calling
// them, because save() takes the folder from it and records a failed write there. The usual path
// is to build the window, set its state, let settle() run the pending paint and focus events, then
// grab and save; without the settling a grab could show the state before. toolbar_buttons also
// installs painters on the button class itself, and they stay in place after it returns.
Gallery_Output g_out;

void save(const QImage& image, const char* name) { g_out.save(image, name); }
void settle() { gallery_settle(); }

// A form with a caption column and the controls under test.
class Gallery_Form : public QWidget {
 public:
  Gallery_Form() {
    layout_ = new QFormLayout(this);
    setWindowTitle(QStringLiteral("Controls"));
  }
  // Constructs the control with the given arguments followed by the form as its parent, so the
  // form deletes it and its geometry() is in form coordinates. entry_controls relies on that when
  // it paints controls back at their places.
  template <class Control, class... Args>
  Control* add(const char* caption, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., this);
    layout_->addRow(QString::fromUtf8(caption), control);
    return control;
  }
  // Focus states need an active window, so this waits for the activation. The result is dropped on
  // purpose: where the window system never activates the window, the wait runs out and the
  // pictures are still taken.
  void open() {
    show();
    activateWindow();
    (void)QTest::qWaitForWindowActive(this);
    settle();
  }

 private:
  QFormLayout* layout_;
};

// Active colours that make the focused control visible at a glance.
template <class Control>
void active_colours(Control* control) {
  control->set_color(ColorActvBkgr, rgb(255, 250, 205));
  control->set_color(ColorActvFrgr, rgb(0, 0, 128));
}

// One picture of a top-level window and the windows that belong with it, at their screen places.
QImage compose(std::initializer_list<QWidget*> windows) {
  // The empty rectangle adds nothing to a union, so the area starts as the first window's frame
  // and grows to hold the others.
  QRect area;
  for (QWidget* w : windows) area = area.united(w->frameGeometry());
  QImage image(area.size(), QImage::Format_RGB32);
  image.fill(QColor(90, 90, 90));
  QPainter painter(&image);
  // grab() gives a window without its title bar, so it is painted at the client corner and not at
  // the frame corner. With a frame at (40, 40) and the client area at (40, 68), it lands at (0,
  // 28) and the strip above stays grey. Later windows in the list cover earlier ones, which puts a
  // drop-down over its form.
  for (QWidget* w : windows) painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
  return image;
}

// Takes one form through its states in sequence: normal, focused, disabled, then the button kinds
// and the open drop-downs. Each step starts from what the one before left, so a state that must
// not show up later has to be taken back.
void entry_controls() {
  Gallery_Form form;
  auto* line = form.add<Ost_line_edit>("Line edit");
  auto* button_edit = form.add<Ost_line_edit>("With its button");
  auto* number = form.add<Ost_number_edit>("Number");
  auto* memo = form.add<Ost_multi_edit>("Multi-line");
  auto* combo = form.add<Ost_combo>("Combo box");
  auto* picker = form.add<Ost_date_picker>("Date");
  auto* list = form.add<Ost_list_box>("List box");
  line->setText(QStringLiteral("Wall 1.04"));
  button_edit->setText(QStringLiteral("IfcWallStandardCase"));
  button_edit->set_show_button(true);
  number->set_char_range(QStringLiteral("0123456789-,"));
  number->set_format(QStringLiteral("#,##0.00"));
  // Seven digits before the point and three after it give the format both grouping and rounding to
  // two places to do.
  number->set_value(1234567.891);
  memo->setText(QStringLiteral("First line of a note\nand its second line"));
  memo->setFixedHeight(44);
  combo->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                   QStringLiteral("150%"), QStringLiteral("200%")});
  combo->setCurrentIndex(2);
  picker->setDate(QDate(2026, 12, 14));
  for (const char* name : {"Storey 0", "Storey 1", "Roof", "Site"}) list->add_item(QString::fromUtf8(name));
  list->setFixedHeight(60);
  active_colours(line);
  active_colours(button_edit);
  active_colours(number);
  active_colours(memo);
  active_colours(combo);
  active_colours(picker);
  active_colours(list);
  form.resize(360, 300);
  form.open();

  // Activating the window may have given a control the focus. It goes to the form itself here, so
  // that no control shows its active colours in the normal picture.
  form.setFocus();
  line->clearFocus();
  settle();
  save(form.grab().toImage(), "entry_controls_normal");

  // Each control focused in turn: active colours; the number field then shows raw digits.
  QImage focused(form.size(), QImage::Format_RGB32);
  focused.fill(Qt::white);
  {
    QPainter painter(&focused);
    painter.drawPixmap(0, 0, form.grab());
    for (QWidget* control : std::initializer_list<QWidget*>{line, button_edit, number, memo, combo, picker, list}) {
      // The Tab reason makes the focus arrive as from the keyboard; Qt's own line edits select
      // their whole text for it.
      control->setFocus(Qt::TabFocusReason);
      settle();
      painter.drawPixmap(control->geometry().topLeft(), control->grab());
    }
  }
  save(focused, "entry_controls_focused");
  number->setFocus(Qt::TabFocusReason);
  settle();
  save(number->grab().toImage(), "number_raw_focused");
  // Moving the focus to another field makes the number field leave its editing state, so the same
  // value is now grabbed formatted.
  line->setFocus(Qt::TabFocusReason);
  settle();
  save(number->grab().toImage(), "number_formatted");

  for (QWidget* control : std::initializer_list<QWidget*>{line, button_edit, number, memo, combo, picker, list}) {
    control->setEnabled(false);
  }
  settle();
  save(form.grab().toImage(), "entry_controls_disabled");
  // A disabled widget cannot take the focus or open its drop-down, so the controls are enabled
  // again for the steps below.
  for (QWidget* control : std::initializer_list<QWidget*>{line, button_edit, number, memo, combo, picker, list}) {
    control->setEnabled(true);
  }

  Image_List images(16, 16);
  QPixmap glyph(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the circle and the short handle
  // of a magnifying glass are drawn on it. The block below ends the painter before the pixmap is
  // added to the list.
  glyph.fill(Qt::transparent);
  {
    QPainter p(&glyph);
    p.setPen(QColor(40, 90, 160));
    p.drawEllipse(3, 3, 9, 9);
    p.drawLine(11, 11, 14, 14);
  }
  images.add(glyph);
  button_edit->Button()->set_type(EBT_IMAGE);
  button_edit->Button()->set_images(&images);
  button_edit->Button()->set_image_index(0);
  settle();
  save(button_edit->grab().toImage(), "edit_with_image_button");
  button_edit->Button()->set_type(EBT_COMBO);
  // The pressed look is set directly, without a mouse press.
  button_edit->Button()->setDown(true);
  settle();
  save(button_edit->grab().toImage(), "edit_with_combo_button_pressed");
  // Released again because the whole form appears once more in the two drop-down pictures below.
  button_edit->Button()->setDown(false);

  combo->setFocus();
  combo->showPopup();
  settle();
  // The open list is a top-level window of its own and would be missing from a grab of the form,
  // so both windows are composed.
  save(compose({&form, combo->view()->window()}), "combo_open");
  combo->hidePopup();

  picker->setFocus();
  picker->calendarWidget()->setSelectedDate(picker->date());
  // Clicks 8 pixels from the right edge at half height, where a date field with a calendar has its
  // arrow.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 8, picker->height() / 2));
  settle();
  QWidget* calendar = picker->calendarWidget()->window();
  // If the click opened the calendar, it is shown together with the form. If not, the calendar
  // widget is grabbed alone at its preferred size. Both ways save under the same name, so the
  // picture is there in either case.
  if (calendar->isVisible()) {
    save(compose({&form, calendar}), "date_picker_calendar");
  } else {
    calendar = picker->calendarWidget();
    calendar->resize(calendar->sizeHint());
    save(calendar->grab().toImage(), "date_picker_calendar");
  }
  calendar->hide();
}

void list_boxes() {
  Gallery_Form form;
  auto* list = form.add<Ost_list_box>("Virtual list");
  const QStringList names = {QStringLiteral("Știință și țară – Zidărie"), QStringLiteral("建筑模型 第二层"),
                             QStringLiteral("Łódź, ul. Piotrkowska"), QStringLiteral("Ελληνικά"),
                             QStringLiteral("Plain ASCII name")};
  list->OnGetData = [&](QObject*, int index, int, QString& text, TColor*) {
    // The row's text is made when the list asks for it. The names repeat by remainder: row 7 takes
    // 7 % 5 = 2, the third name, followed by #7.
    text = names[index % names.size()] + QStringLiteral("  #%1").arg(index);
  };
  list->set_virtual(true);
  // No item is added for these rows; the count alone sets the length of the list.
  list->set_count(100000);
  list->setFixedSize(300, 110);
  form.open();
  list->set_item_index(1);
  settle();
  save(form.grab().toImage(), "list_box_virtual_names");
}

// Shows one drop-down in two forms: near the top of the screen as a virtual list with columns,
// then near the bottom as a plain list of stored items.
void combo_edit_lists() {
  Gallery_Form form;
  auto* combo = form.add<Ost_combo_edit>("Combo edit");
  combo->setFixedSize(260, 24);
  combo->set_show_button(true);
  combo->list()->set_col_count(3);
  combo->list()->set_col_widths(1, 70);
  combo->list()->set_col_widths(2, 60);
  struct Row {
    const char* name;
    const char* kind;
    const char* count;
  };
  const Row rows[] = {{"Basic Wall: Exterior - Brick on Block", "Wall", "24"},
                      {"Floor: Concrete slab 250", "Slab", "6"},
                      {"Column: Steel HEB 300", "Column", "48"},
                      {"Door: Single flush 900 x 2100 with a long descriptive type name", "Door", "17"},
                      {"Window: Fixed 1200", "Window", "31"}};
  // Below: a virtual list of three columns (one line each, ellipsis); above: the plain list,
  // whose items wrap.
  combo->list()->OnGetData = [&rows](QObject*, int index, int col, QString& text, TColor*) {
    // The index is used unchecked, so the count set below must not exceed the number of rows.
    // Column 0 is the name, 1 the kind and anything else the count.
    const Row& row = rows[index];
    text = QString::fromUtf8(col == 0 ? row.name : col == 1 ? row.kind : row.count);
  };
  combo->list()->set_virtual(true);
  combo->list()->set_count(5);
  // These stored items serve the second picture, once the list is no longer virtual.
  for (const Row& row : rows) combo->list()->add_item(QString::fromUtf8(row.name));
  form.resize(340, 60);
  const QRect screen = form.screen()->availableGeometry();
  form.move(screen.x() + 40, screen.y() + 40);
  form.open();
  combo->setFocus();
  settle();
  combo->set_dropped_down(true);
  combo->list()->set_item_index(2);
  settle();
  save(compose({&form, combo->drop_down_window()}), "combo_edit_list_below");
  // Closed before the list is changed and the form moved, so that the second opening starts from
  // the new position.
  combo->set_dropped_down(false);
  combo->list()->set_virtual(false);
  combo->list()->set_col_count(1);
  // With a screen area 800 high from 0 and a form 60 high, the top is at 800 - 60 - 20 = 720. At
  // most 20 pixels stay free below, too few for the list, which therefore has to go above.
  form.move(screen.x() + 40, screen.y() + screen.height() - form.height() - 20);
  settle();
  combo->set_dropped_down(true);
  settle();
  save(compose({&form, combo->drop_down_window()}), "combo_edit_list_above");
  combo->set_dropped_down(false);
}

// Faces of a plain theme: hot and down are framed panels; the drop part gets its arrow.
void install_faces() {
  auto draw_drop_part = [](Ost_custom_button& b, Canvas& canvas) {
    if (b.PopupMenu() == nullptr) return;
    const int x = b.width() - b.DropDownWidth();
    // Stays one pixel inside the button so that the frame drawn before remains visible. On the
    // pressed face the ground already has this colour, so a hot drop part does not stand out
    // there.
    if (b.hot_drop_part()) fill_rect(canvas, Rect{x, 1, b.width() - 1, b.height() - 1}, rgb(204, 228, 247));
    v_line(canvas, x, 3, b.height() - 3, rgb(160, 160, 160));
    const int cx = x + b.DropDownWidth() / 2;
    const int cy = b.height() / 2;
    // The lines run from cx - 2 + i to cx + 3 - i, so their lengths are 5, 3 and 1: an arrow
    // pointing down.
    for (int i = 0; i < 3; ++i) h_line(canvas, cx - 2 + i, cy - 1 + i, cx + 3 - i, clBlack);
  };
  Ost_custom_button::m_draw_normal = [draw_drop_part](Ost_custom_button& b, Canvas& canvas) {
    if (b.Separator()) {
      v_line(canvas, b.width() / 2, 2, b.height() - 2, rgb(160, 160, 160));
      return;
    }
    draw_drop_part(b, canvas);
  };
  Ost_custom_button::m_draw_hover = [draw_drop_part](Ost_custom_button& b, Canvas& canvas) {
    const Rect r{0, 0, b.width(), b.height()};
    // The fill covers the full rectangle, so the frame and the drop part must come after it.
    fill_rect(canvas, r, rgb(229, 241, 251));
    frame_rect(canvas, r, rgb(0, 120, 215));
    draw_drop_part(b, canvas);
  };
  Ost_custom_button::m_draw_down = [draw_drop_part](Ost_custom_button& b, Canvas& canvas) {
    const Rect r{0, 0, b.width(), b.height()};
    fill_rect(canvas, r, rgb(204, 228, 247));
    frame_rect(canvas, r, rgb(0, 84, 153));
    draw_drop_part(b, canvas);
  };
}

void toolbar_buttons() {
  install_faces();
  Image_List images(16, 16);
  const QColor colours[] = {QColor(200, 60, 40), QColor(40, 140, 60), QColor(40, 90, 180)};
  for (const QColor& colour : colours) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawRoundedRect(2, 2, 12, 12, 3, 3);
    images.add(pixmap);
  }
  QWidget bar;
  bar.setWindowTitle(QStringLiteral("Toolbar"));
  auto* row = new QHBoxLayout(&bar);
  row->setSpacing(2);
  QMenu menu;
  menu.addAction(QStringLiteral("First page"));
  menu.addAction(QStringLiteral("Last page"));
  // Makes one button in the row. An empty caption switches the caption off, and an image index of
  // -1 leaves the button without a picture. An empty setup is skipped, since calling an empty
  // std::function would throw.
  auto add = [&](const char* caption, int image, std::function<void(Ost_custom_button&)> setup) {
    auto* button = new Ost_custom_button(&bar);
    button->resize(button->width(), 22);
    button->setText(QString::fromUtf8(caption));
    button->setShowCaption(caption[0] != 0);
    button->setImageList(&images);
    button->setImageIndex(image);
    button->set_auto_size(true);
    if (setup) setup(*button);
    // Fixes the size last, so that it includes what the caption, the image and setup did to the
    // automatic size, and the layout cannot stretch the button.
    button->setFixedSize(button->size());
    row->addWidget(button);
    return button;
  };
  add("", 0, nullptr);
  add("", 1, [](Ost_custom_button& b) { b.set_selected(true); });  // hot
  add("", 2, [](Ost_custom_button& b) {
    b.set_group_index(1);
    b.set_down(true);
  });
  add("", -1, [](Ost_custom_button& b) { b.set_separator(true); });
  add("", 0, [&](Ost_custom_button& b) { b.set_popup_menu(&menu); });
  add("Print", 1, nullptr);
  add("Close", -1, [&](Ost_custom_button& b) { b.set_selected(true); });
  add("", 2, [](Ost_custom_button& b) { b.setEnabled(false); });
  bar.show();
  settle();
  save(bar.grab().toImage(), "toolbar_buttons");
}

// Stacks the frames in one strip, row k starting at 24 * k. The bar is never shown, because grab()
// renders a hidden widget as well.
void busy_indicator() {
  Ost_progress_bar bar;
  bar.resize(80, 24);
  QImage strip(80, 24 * Ost_progress_bar::frame_count, QImage::Format_RGB32);
  QPainter painter(&strip);
  Ost_progress_bar::set_frame(0);
  for (int k = 0; k < Ost_progress_bar::frame_count; ++k) {
    painter.drawPixmap(0, 24 * k, bar.grab());
  }
  painter.end();
  save(strip, "busy_indicator_frames");
}

void splitters() {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  const TBevelType looks[] = {bvtLowered, bvtRaised, bvtStripes, bvtDots};
  for (TBevelType look : looks) {
    auto* splitter = new Ost_splitter(Qt::Horizontal, &window);
    auto* left = new QLabel(QStringLiteral("left"));
    auto* right = new QLabel(QStringLiteral("right"));
    // The labels fill their own background, so the 8 pixel handle with its bevel stands out
    // between them.
    left->setAutoFillBackground(true);
    right->setAutoFillBackground(true);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setHandleWidth(8);
    splitter->setBevelType(look);
    splitter->setFixedSize(200, 50);
    column->addWidget(splitter);
  }
  window.show();
  settle();
  save(window.grab().toImage(), "splitter_looks");
}

// Compares a long caption with bold and coloured parts to a short plain one, both with the same
// minimum width.
void summary_panel() {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* panel = new Ost_sum_panel(&window);
  panel->setFixedHeight(28);
  panel->set_caption(QString(QChar(0x0163)) +
                     QStringLiteral("Selected: <b>12</b> elements, area <font color=\"#c00000\">34.5 m²</font>"));
  panel->set_min_width(120);
  auto* plain = new Ost_sum_panel(&window);
  plain->setFixedHeight(28);
  plain->set_min_width(120);
  plain->set_caption(QStringLiteral("Sum"));
  column->addWidget(panel);
  column->addWidget(plain);
  window.resize(420, 80);
  window.show();
  settle();
  save(window.grab().toImage(), "summary_panel");
}

}  // namespace

// Starts with a fresh output whose ok is true. A picture that cannot be written does not stop the
// ones after it; it only turns the result false.
bool write_controls_gallery(const QDir& out) {
  g_out = Gallery_Output{out};
  entry_controls();
  list_boxes();
  combo_edit_lists();
  toolbar_buttons();
  busy_indicator();
  splitters();
  summary_panel();
  return g_out.ok;
}
