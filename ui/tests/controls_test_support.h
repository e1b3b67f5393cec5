#pragma once
// Shared by the entry-control tests: a shown and activated form, key helpers, a catcher for the
// modal message a control shows, and an editors grid that binds the controls as cell editors.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/grid_editor.h"
#include "ui_test_support.h"

// The application exists before any widget of a test.
struct With_Test_Application {
  With_Test_Application() { ui_test_application(); }
};

// A dialog with its controls one under another, shown and active.
class Test_Form : private With_Test_Application, public QDialog {
 public:
  Test_Form() {
    layout_ = new QVBoxLayout(this);
    resize(320, 240);
  }

  template <class Control, class... Args>
  Control* add(Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., this);
    layout_->addWidget(control);
    return control;
  }

  // Shows the form and waits for its activation.
  void open() {
    show();
    activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(this, test_support::event_bound_ms));
  }

 private:
  QVBoxLayout* layout_;
};

// Lets queued exits and posted grid messages run.
inline void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline void focus(QWidget* control) {
  control->setFocus(Qt::TabFocusReason);
  settle();
}

// Closes the next modal window that opens (a message) and keeps the texts of its labels.
class Message_Catcher {
 public:
  Message_Catcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      QString text;
      for (QLabel* label : modal->findChildren<QLabel*>()) text += label->text() + u'\n';
      texts_.push_back(text.toStdString());
      modal->close();
    });
    timer_.start();
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  QTimer timer_;
  std::vector<std::string> texts_;
};

// An editors grid of 4 x 4 cells: adopted controls show over the current cell; Tab, Enter and
// Escape move one column right (wrapping to the next row), Up and Down move the row.
class Test_Editors_Grid : public QTableWidget, public Editors_Grid_Host {
 public:
  explicit Test_Editors_Grid(QWidget* parent = nullptr) : QTableWidget(4, 4, parent) {
    setCurrentCell(1, 1);
  }
  // The editor, a child of the viewport, outlives this part of the grid: it is unbound first.
  ~Test_Editors_Grid() override {
    if (editor_ != nullptr) editor_->grid_capability().set_grid(nullptr);
  }

  void edit_with(Grid_Editor& editor) {
    editor.grid_capability().set_grid(this);
    editor_ = &editor;
    editor.place_editor(visualRect(currentIndex()).adjusted(-1, -1, 1, 1));
    editor.editor_widget()->show();
    editor.editor_widget()->setFocus(Qt::OtherFocusReason);
    settle();
  }

  QWidget* grid_widget() override { return this; }
  QWidget* editor_parent() override { return viewport(); }
  void RemoveEditor(QWidget* control) override {
    if (editor_ != nullptr && editor_->editor_widget() == control) editor_ = nullptr;
  }
  void set_last_pressed_key(int key) override { last_key = key; }
  void editor_exit() override {
    ++exits;
    if (last_key == Qt::Key_Up || last_key == Qt::Key_Down || last_key == 0) return;
    const int next = currentColumn() + 1;
    if (next < columnCount()) {
      setCurrentCell(currentRow(), next);
    } else {
      setCurrentCell(currentRow() + 1, 0);
    }
  }
  int current_row() const override { return currentRow(); }
  void UpdateRowHeight(int row, bool for_editor) override {
    row_height_updates.push_back({row, for_editor});
  }
  void grid_key_down(int key, Qt::KeyboardModifiers) override {
    if (key == Qt::Key_Up) setCurrentCell(currentRow() - 1, currentColumn());
    if (key == Qt::Key_Down) setCurrentCell(currentRow() + 1, currentColumn());
  }

  int last_key = 0;
  int exits = 0;
  std::vector<std::pair<int, bool>> row_height_updates;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == static_cast<QEvent::Type>(activation_event)) {
      setFocus(Qt::OtherFocusReason);
      return true;
    }
    return QTableWidget::event(event);
  }

 private:
  Grid_Editor* editor_ = nullptr;
};
