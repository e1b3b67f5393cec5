/*
 * Runs the control styler over small forms and reads back what it left on the widgets. Each test
 * calls style_app first, so that the application and the classic system colours are in place, and
 * then builds App_Fonts, which sets up the font tables and frees them at the end. App_Fonts is
 * declared before the form, so the form is destroyed while the tables still exist. Styling is
 * started either by showing a TSizeForm or by calling apply_control_style with the form's own
 * style_params. Expected values come partly from the tables and partly from fixed colours.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "grids/ost_column_grid.h"
#include "grids/ost_editors_grid.h"
#include "grids/ost_fonts.h"
#include "grids/style/control_style.h"
#include "qt_test_application.h"
#include "ui/canvas.h"
#include "ui/ost_check_group.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"
#include "ui/ost_painted.h"
#include "ui/panels.h"
#include "ui/ribbon/image_store.h"
#include "ui/system_colors.h"

namespace {

QApplication& style_app() {
  QApplication& app = test_application();
  install_classic_system_colors();
  return app;
}

// The program's tables for one test, the style removed at the end.
struct App_Fonts {
  // The `tables` reference is bound before this body runs, so nothing may be read through it until
  // init_app_fonts has returned.
  App_Fonts() { init_app_fonts(); }
  ~App_Fonts() { free_app_fonts(); }
  Program_Font_Tables& tables = program_font_tables();
  // Two lookups: the element number picks a screen element, whose font_index picks the screen
  // font. Neither index is checked, so the call is valid only while the tables are set up.
  const QFont& font(int element) const {
    return *tables.screen_fonts[static_cast<size_t>(tables.screen_elements[element].font_index)].font;
  }
};

// A frame of the program's own that no row names: styled by its base's row.
class Own_Frame : public QFrame {
 public:
  using QFrame::QFrame;
};

// Records whether window_moving was up while its font was changed.
class Font_Watcher : public QWidget {
 public:
  using QWidget::QWidget;
  // Stays true once set, so the test can read it after the styling is over.
  bool moving_seen = false;

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange && window_moving()) moving_seen = true;
    QWidget::changeEvent(event);
  }
};

// The form owns everything here: the layout makes it the parent of the widgets and the dialog is
// given it as parent. The raw pointers are therefore never deleted and are valid only as long as
// `form`.
struct Styled_Form {
  Styled_Form() {
    auto* layout = new QVBoxLayout(&form);
    frame = new Own_Frame;
    label = new QLabel(QStringLiteral("Label"));
    line = new Ost_line_edit;
    combo = new Ost_combo;
    group = new Ost_check_group;
    watcher = new Font_Watcher;
    // The list type is spelled out because the pointers have different classes, and a plain braced
    // list would have no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{frame, label, line, combo, group, watcher}) {
      layout->addWidget(w);
    }
    save = new QFileDialog(&form);
    // Switched on beforehand, so that finding it off later shows that the styler cleared it.
    save->setOption(QFileDialog::DontConfirmOverwrite, true);
  }
  TSizeForm form;
  Own_Frame* frame;
  QLabel* label;
  Ost_line_edit* line;
  Ost_combo* combo;
  Ost_check_group* group;
  Font_Watcher* watcher;
  QFileDialog* save;
};

TEST(Control_Style, FormShownTwiceLooksTheSame) {
  style_app();
  App_Fonts fonts;
  Styled_Form f;
  f.form.show();
  const QColor light_blue(233, 241, 250);
  // Captures by reference, so the same expectations read the widgets' current state after each of
  // the two shows.
  auto check = [&] {
    EXPECT_EQ(f.form.palette().color(QPalette::Window), light_blue);
    EXPECT_TRUE(f.form.autoFillBackground());
    EXPECT_EQ(f.form.font(), fonts.font(9));
    // A frame class without a row of its own is styled as a plain frame (panel).
    EXPECT_TRUE(f.frame->autoFillBackground());
    EXPECT_EQ(f.frame->palette().color(QPalette::Window), light_blue);
    // The label follows its parent's font, in the fixed text's colour.
    EXPECT_EQ(f.label->font(), f.form.font());
    EXPECT_EQ(f.label->palette().color(QPalette::WindowText),
              to_qcolor(fonts.tables.screen_elements[10].text_color));
    // The line edit is styled as the standard edit.
    EXPECT_EQ(f.line->height(), 24);
    EXPECT_TRUE(f.line->AutoSelect());
    EXPECT_EQ(f.line->color(ColorActvBkgr), fonts.tables.screen_elements[7].bg_color);
    EXPECT_EQ(f.line->color(ColorNormBkgr), fonts.tables.screen_elements[9].bg_color);
    EXPECT_EQ(f.line->font(), fonts.font(9));
    EXPECT_TRUE(f.combo->AutoSelect());
    EXPECT_EQ(f.group->font(), fonts.font(10));
    EXPECT_EQ(f.group->color(), rgb(233, 241, 250));
    EXPECT_EQ(f.group->ColorBorderLo(), rgb(141, 178, 227));
    EXPECT_EQ(f.group->ColorBorderHi(), clWhite);
    EXPECT_FALSE(f.save->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_FALSE(window_moving());
  };
  check();
  // The style ran with window_moving raised.
  EXPECT_TRUE(f.watcher->moving_seen);
  f.form.hide();
  // Disturbs the height while the form is hidden; the 24 pixels expected by the second check must
  // then come from the second show.
  f.line->resize(80, 40);
  f.form.show();
  check();
}

// A group with tag -1 takes the colour of its parent panel, 1 to 3 have colours of their own, and
// 5 gets the form's light blue. The panel carries tag -2 so that its odd colour survives the
// styling and can be recognised in the first group.
TEST(Control_Style, GroupColourFollowsTheTag) {
  style_app();
  App_Fonts fonts;
  TSizeForm form;
  auto* panel = new Ost_Panel(&form);
  panel->set_tag(-2);
  panel->set_color(rgb(9, 8, 7));
  const std::pair<int, TColor> cases[] = {{-1, rgb(9, 8, 7)},
                                          {1, rgb(213, 228, 242)},
                                          {2, rgb(191, 219, 255)},
                                          {3, rgb(159, 190, 229)},
                                          {5, rgb(233, 241, 250)}};
  std::vector<Ost_GroupBox*> groups;
  for (const auto& [tag, color] : cases) {
    auto* group = new Ost_GroupBox(panel);
    group->set_tag(tag);
    groups.push_back(group);
  }
  apply_control_style(&form, true, form.style_params());
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i]->color(), cases[i].second) << "tag " << cases[i].first;
  }
}

// The standard edit's height of 24 goes only to the plain editor. The form is never shown, so
// `plain` is not on screen either; what sets `hidden` apart is the explicit hide().
TEST(Control_Style, CellEditorKeepsItsHeight) {
  style_app();
  App_Fonts fonts;
  TSizeForm form;
  auto* grid = new Ost_editors_grid(&form);
  auto* editor = new Ost_standard_edit(grid->viewport());
  editor->grid_capability().set_grid(grid);
  editor->resize(60, 17);
  auto* plain = new Ost_standard_edit(&form);
  plain->resize(60, 17);
  auto* hidden = new Ost_standard_edit(&form);
  hidden->resize(60, 17);
  hidden->hide();
  apply_control_style(&form, true, form.style_params());
  EXPECT_EQ(editor->height(), 17);
  EXPECT_EQ(plain->height(), 24);
  EXPECT_EQ(hidden->height(), 17);
  // The link is dropped while both widgets still exist, before the form destroys them.
  editor->grid_capability().set_grid(nullptr);
}

TEST(Control_Style, ColumnGridsShareTheHeaderColour) {
  style_app();
  App_Fonts fonts;
  TSizeForm first_form;
  auto* first = new Ost_column_grid(&first_form);
  apply_control_style(&first_form, true, first_form.style_params());
  // Equal data pointers mean that the grid reads the program's table itself and not a copy.
  EXPECT_EQ(first->TextElemTable().data(), fonts.tables.screen_elements.data());
  EXPECT_EQ(first->Colors().Background(), rgb(233, 241, 250));
  EXPECT_EQ(first->Colors().HeaderBorderLo(), rgb(141, 178, 227));
  EXPECT_EQ(first->Colors().LineColor(), rgb(161, 192, 232));
  // A second grid, never styled, reads the shared table.
  Ost_column_grid second;
  second.setTextElemTable(fonts.tables.screen_elements);
  EXPECT_EQ(second.getTextElem(1).text_color, rgb(21, 66, 139));
  EXPECT_EQ(second.getTextElem(8).bg_color, rgb(233, 241, 250));
}

TEST(Control_Style, BusyIndicatorsShowTheStoreFrames) {
  style_app();
  App_Fonts fonts;
  Tdlg_storage store;
  Tdlg_storage* previous = dlg_storage;
  dlg_storage = &store;
  TSizeForm form;
  form.resize(120, 80);
  auto* bar = new Ost_progress_bar(&form);
  bar->setGeometry(0, 0, 60, 60);
  auto* second = new Ost_progress_bar(&form);
  second->setGeometry(60, 0, 60, 60);
  apply_control_style(&form, true, form.style_params());
  ASSERT_TRUE(static_cast<bool>(bar->OnPaint));
  Tdlg_storage::set_animation_frame(0);
  // Both bars paint into the same picture, whose content is not examined: the frame counter, going
  // from 0 to 2, is the evidence.
  QImage picture(60, 60, QImage::Format_RGB32);
  bar->render(&picture);
  second->render(&picture);
  // Each paint showed the next of the store's frames.
  EXPECT_EQ(Tdlg_storage::animation_frame(), 2);
  // The global pointer is put back before the local store goes out of scope.
  dlg_storage = previous;
}

TEST(Control_Style, OnlyChildrenWithoutStyleSelf) {
  style_app();
  App_Fonts fonts;
  TSizeForm form;
  auto* child = new Own_Frame(&form);
  // With false the form itself is skipped, yet its children are still styled.
  apply_control_style(&form, false, form.style_params());
  EXPECT_FALSE(form.autoFillBackground());
  EXPECT_TRUE(child->autoFillBackground());
}

}  // namespace
