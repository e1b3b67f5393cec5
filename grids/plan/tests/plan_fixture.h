/*
 * Builds a visible TPlan over a small tree and plays its owner through the callbacks. Rows get
 * their works by looking a node up in nodes and taking the task at the same position; cell texts
 * come from the task at the row's index; finished edits are recorded for the tests to read. The
 * input helpers send events straight to the widget and return once it has handled them, and grab()
 * with at() reads pixels in the same client coordinates. The application must exist before the
 * plan, and the tree and callbacks must be ready before set_tree().
 */
#pragma once
// A small schedule for the plan's tests: a project with a summary row, five tasks (works across a
// weekend, a milestone, a critical work, a missed deadline) and links of the four route kinds.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include "foundation/smp_tree.h"
#include "grids_plan/plan.h"
#include "qt_test_application.h"
#include "ui/image_list.h"

namespace plan_test {

using namespace Ost;

// What the owner knows of one row. The list of works may be empty; the row then has no bar and its
// Days cell stays blank.
struct Task {
  std::u16string name;
  std::vector<TWork> works;
};

// A check box, ticked or not, grey for a fixed one.
inline QPixmap check_box(bool ticked, bool fixed) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  // The fill covers pixels 2 to 13. The frame is drawn with a width of 11 because a one-pixel pen
  // adds a pixel, so it ends on 13 as well.
  painter.fillRect(2, 2, 12, 12, fixed ? QColor(220, 220, 220) : Qt::white);
  painter.setPen(QColor(90, 90, 90));
  painter.drawRect(2, 2, 11, 11);
  if (ticked) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(4, 8, 7, 11);
    painter.drawLine(7, 11, 12, 4);
  }
  return p;
}

inline QPixmap arrow(bool up) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setBrush(QColor(40, 90, 170));
  painter.setPen(Qt::NoPen);
  // The base lies at y 11 and the tip at 4 for an upward arrow; downward they are 5 and 12.
  const QPoint tri[3] = {{3, up ? 11 : 5}, {13, up ? 11 : 5}, {8, up ? 4 : 12}};
  painter.drawPolygon(tri, 3);
  return p;
}

// A plain coloured square; cross adds the same two strokes as the tick in check_box(), but one
// pixel wide.
inline QPixmap tile(QColor colour, bool cross) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.fillRect(2, 2, 12, 12, colour);
  if (cross) {
    painter.setPen(Qt::black);
    painter.drawLine(4, 8, 7, 11);
    painter.drawLine(7, 11, 12, 4);
  }
  return p;
}

struct Plan_Fixture {
  Smp_Tree tree;
  Smp_Node_Ex* project = nullptr;
  // Runs parallel to tasks: the node at position i belongs to the task at position i. A test that
  // adds a node has to add a task too, in the order the rows will have, or cells and works are
  // looked up in the wrong place.
  std::vector<Smp_Node_Ex*> nodes;
  std::vector<Task> tasks;
  // A pointer, because a widget may be created only after the application exists, and
  // test_application() first runs in the constructor's body.
  std::unique_ptr<TPlan> plan;
  Image_List images{16, 16};
  Image_List check_images{16, 16};  // the column dialog's states 0-3
  std::vector<TLink> link_specs;
  // Counts the calls of OnEditorExit, including those answered with false, so tests compare it
  // with an earlier value.
  int edits_accepted = 0;
  TEditorValue last_value;
  // The answer OnEditorExit gives; false makes the plan keep its editor open.
  bool accept_edits = true;

  // Pass false for painting tests in which link lines would disturb the sampled pixels.
  explicit Plan_Fixture(bool with_links = true) {
    test_application();
    project = new Smp_Node_Ex(100);
    tree.add_root(project);
    // Expanded so that the children become rows; the row index then equals the position in tasks.
    project->set_expanded(true);
    tasks.push_back({u"Project", {}});
    nodes.push_back(project);
    TWork summary;
    summary.start = 1;
    summary.stop = 24;
    summary.kind = 1;
    summary.id = 1;
    tasks[0].works.push_back(summary);
    auto add_task = [&](std::u16string name, std::vector<TWork> works) {
      auto* n = new Smp_Node_Ex(static_cast<int>(nodes.size()) + 100);
      project->add_child(n);
      nodes.push_back(n);
      tasks.push_back({std::move(name), std::move(works)});
    };
    // One object is reused for the five works, so whatever is set for one task stays for the next.
    // That is why critical and not_before are reset after Walls and Roof.
    TWork w;
    w.color = rgb(120, 170, 230);
    w.start = 3, w.stop = 10, w.id = 2;
    add_task(u"Foundations", {w});
    // Start and stop on the same day make this one the milestone.
    w.start = 10, w.stop = 10, w.id = 3;
    add_task(u"Inspection", {w});
    w.start = 11, w.stop = 16, w.id = 4, w.critical = true;
    add_task(u"Walls", {w});
    w.critical = false;
    w.start = 14, w.stop = 19, w.id = 5, w.not_before = 16;
    add_task(u"Roof", {w});
    w.not_before = 0;
    w.start = 17, w.stop = 23, w.id = 6;
    add_task(u"Windows and doors", {w});
    tree.recount();

    images.add(tile(QColor(0, 120, 255), false));  // 0 link button
    images.add(tile(QColor(255, 200, 0), false));  // 1 pin
    images.add(arrow(true));                       // 2 move up (column dialog)
    images.add(arrow(false));                      // 3 move down
    images.add(tile(QColor(220, 0, 0), false));    // 4 deadline, defaults
    images.add(check_box(true, false));            // 5 checked
    images.add(check_box(false, false));           // 6 unchecked
    // Gives the order unticked, ticked, fixed unticked, fixed ticked for the states 0 to 3.
    for (bool fixed : {false, true})
      for (bool ticked : {false, true}) check_images.add(check_box(ticked, fixed));

    plan = std::make_unique<TPlan>();
    plan->setFont(QApplication::font());
    TColumn* name = plan->Columns().add();
    name->set_Caption(u"Task");
    name->set_Width(150);
    name->DrawTree = true;
    name->Editor = etText;
    TColumn* days = plan->Columns().add();
    days->set_Caption(u"Days");
    days->set_Width(50);
    days->Editor = etNumber;
    TColumn* done = plan->Columns().add();
    done->set_Caption(u"Done");
    done->set_Width(45);
    done->Editor = etBool;
    plan->set_Images(&images);
    // Position is the plan's image slot, value the picture in images: slot 2 shows picture 5, the
    // ticked box, and slot 3 picture 6.
    const int indexes[5] = {0, 1, 5, 6, 4};
    for (int i = 0; i < 5; ++i) plan->set_image_index(i, indexes[i]);
    plan->set_CheckImages(&check_images);
    plan->OnCellSetData = [this](TPlan*, TCell& cell) {
      const Task& t = tasks[static_cast<std::size_t>(cell.row->index)];
      if (cell.column == nullptr) return;
      switch (cell.column->index()) {
        case 0: cell.text = t.name; break;
        case 1:
          // Only the last digit of the length: Foundations gives 10 - 3 = 7, the summary 24 - 1 =
          // 23 and so "3".
          if (!t.works.empty()) cell.text = std::u16string(1, static_cast<char16_t>(u'0' + (t.works[0].stop - t.works[0].start) % 10));
          break;
        // True on even rows, so row 1 starts unticked and a toggle there asks for true.
        case 2: cell.bool_value = cell.row->index % 2 == 0; break;
        default: break;
      }
      if (cell.row->index == 0) cell.font_style = style_bold;
    };
    plan->OnGetWorks = [this](TPlan*, TRow& row) {
      // A node missing from nodes would give the end position, one past the last task.
      const auto it = std::find(nodes.begin(), nodes.end(), row.node);
      row.works = tasks[static_cast<std::size_t>(it - nodes.begin())].works;
    };
    plan->OnEditorExit = [this](TPlan*, TRow*, TColumn*, const TEditorValue& v) {
      ++edits_accepted;
      last_value = v;
      return accept_edits;
    };
    if (with_links) {
      plan->OnGetLinks = [](TPlan* p, TLinks& links) {
        // The links name rows 1 to 5. After set_tree(nullptr) or with a shorter tree those rows do
        // not exist and at() must not be called for them.
        if (p->rows().count() < 6) return;
        auto work_of = [&](int row) { return &p->rows().at(row)->works[0]; };
        auto link = [&](int ra, TLinkType ta, int rb, TLinkType tb) {
          TLink l;
          l.row_a = ra, l.type_a = ta, l.work_a = work_of(ra);
          l.row_b = rb, l.type_b = tb, l.work_b = work_of(rb);
          // The day at each end follows the link type, and the lag is their difference. Row 2 to
          // row 3 gives 11 - 10 = 1; the last link, from the start of row 5 to the end of row 3,
          // gives 16 - 17 = -1.
          l.day_a = ta == ltStop ? l.work_a->stop : l.work_a->start;
          l.day_b = tb == ltStop ? l.work_b->stop : l.work_b->start;
          l.lag = l.day_b - l.day_a;
          l.color = rgb(0, 0, 160);
          links.push_back(l);
        };
        link(1, ltStop, 2, ltStart);  // finish to start, the row below, lag 0
        link(2, ltStop, 3, ltStart);
        link(3, ltStart, 4, ltStart);
        link(4, ltStop, 5, ltStop);
        link(5, ltStart, 3, ltStop);
      };
    }
    plan->resize(900, 300);
    plan->show();
    QApplication::processEvents();
    // Comes after the callbacks are set, since tests read the rows' works as soon as the fixture
    // is built.
    plan->set_tree(project);
    QApplication::processEvents();
  }

  // Client coordinates (the frame is one pixel).
  void press(int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x + 1, y + 1), plan->mapToGlobal(QPointF(x + 1, y + 1)),
                  button, button, mods);
    QApplication::sendEvent(plan.get(), &e);
  }
  // A move carries no button of its own; the held buttons are passed separately, and the left one
  // is the default so that a move after press() counts as a drag.
  void move(int x, int y, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x + 1, y + 1), plan->mapToGlobal(QPointF(x + 1, y + 1)),
                  Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(plan.get(), &e);
  }
  void release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x + 1, y + 1),
                  plan->mapToGlobal(QPointF(x + 1, y + 1)), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plan.get(), &e);
  }
  void wheel(int notches, Qt::KeyboardModifiers mods) {
    // Qt reports 120 units for one wheel notch; a positive count turns the wheel away from the
    // user.
    QWheelEvent e(QPointF(300, 100), plan->mapToGlobal(QPointF(300, 100)), QPoint(),
                  QPoint(0, 120 * notches), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plan.get(), &e);
  }
  void key(int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(plan.get(), &e);
  }
  QImage grab() {
    // Pending changes are painted before the picture is taken, which also brings what the plan
    // works out while painting up to date.
    plan->update();
    QApplication::processEvents();
    return plan->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A pixel of the client area.
  QColor at(const QImage& image, int x, int y) const { return image.pixelColor(x + 1, y + 1); }
  int middle_of_row(int row) const {
    return plan->rows().at(row)->top() + plan->rows().row_height / 2;
  }
};

}  // namespace plan_test
