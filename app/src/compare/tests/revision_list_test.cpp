// The revision list window over real file lists, and the change-colour cell painter over the
// house and its second revision.

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "compare/revision_list.h"
#include "dialog_test_support.h"
#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_file_list.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/open_file.h"
#include "ifc/revision_compare.h"
#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/drawing.h"
#include "ui/headless_services.h"
#include "ui/ost_buttons.h"
#include "ui/ost_edit.h"

namespace {

// The expected titles and cell texts in this file are the ones put into the global string table
// here, so each test calls this before it builds a window. "Close", expected of the cancel button,
// is not among them and has to come from elsewhere.
QApplication& list_test_application() {
  QApplication& app = dialog_test_application();
  Strings& s = global_strings();
  const struct {
    const char* key;
    const char16_t* text;
  } texts[] = {
      {"txt_revision", u"Revision"},     {"txt_date", u"Date"},
      {"txt_file_name", u"File name"},   {"txt_loaded", u"Loaded"},
      {"txt_notes", u"Notes"},           {"txt_net_value", u"Net value"},
      {"txt_gross_value", u"Gross value"}, {"txt_file_list", u"File list"},
      {"btn_revision_list", u"Revision list"}, {"txt_no_revisions", u"No revisions"},
  };
  for (const auto& t : texts) s.set(t.key, t.text);
  return app;
}

// The column ids the grid shows, left to right.
std::vector<int> shown_columns(const Ost_vector_grid& grid) {
  std::vector<int> ids;
  // A hidden column still counts in ColCount; only its zero width tells it from a shown one.
  for (int c = 0; c < grid.ColCount(); ++c) {
    if (grid.ColWidths(c) > 0) ids.push_back(grid.get_col_id(c));
  }
  return ids;
}

// The cell record the grid's data handler gives one cell.
GridCellData cell_of(Ost_vector_grid& grid, int col_id, int row) {
  // Looks the column up by id, since its place in the grid need not equal the id. Hidden columns
  // are found too, as the width is not checked.
  for (int c = 0; c < grid.ColCount(); ++c) {
    if (grid.get_col_id(c) == col_id) {
      // getCellData fills the record that CellData then hands out, so the two calls belong
      // together. The result is returned by value and stays as it is when another cell is asked
      // for.
      grid.getCellData(c, row, false, -1, grid.CellRect(c, row));
      return grid.CellData();
    }
  }
  // ASSERT macros cannot be used in a function that returns a value. This marks the test as
  // failed, and the caller goes on with an empty record.
  ADD_FAILURE() << "no column " << col_id;
  return {};
}

// Row 0 of the grid is the header, so the first record is in row 1 and the second in row 2. Only
// the first has a load time and only the second has notes. The windows keep a pointer to the list,
// so declare this before the window that shows it.
struct Two_Files {
  Ifc_File_List list;
  Two_Files() {
    Ifc_File* a = list.append(u"/models/house.ifc");
    a->index = 0;
    a->load_time = 46000.5;
    Ifc_File* b = list.append(u"/models/archive.zip|house-rev2.ifc");
    b->index = 1;
    b->notes = u"moved wall";
  }
};

}  // namespace

TEST(RevisionList, EmptyListShowsOneSpanningRow) {
  list_test_application();
  Ifc_File_List empty;
  // The empty command has neither a run nor an enabled function, and the open button must then be
  // disabled.
  Tfrm_revision_list window(&empty, File_List_Kind::revisions, false, {}, nullptr);
  window.show();
  // The header and one row for the message, which has no record behind it.
  EXPECT_EQ(window.grid->RowCount(), 2);
  EXPECT_EQ(window.item_at_row(1), nullptr);
  const GridCellData cell = cell_of(*window.grid, Tfrm_revision_list::COL_FILENAME, 1);
  EXPECT_EQ(cell.text, u"No revisions");
  EXPECT_EQ(window.windowTitle(), "Revision list");
  EXPECT_EQ(window.btn_cancel->text(), "Close");
  EXPECT_FALSE(window.btn_open->isEnabled());
  save_shot(window, "revision_list_empty");
}

TEST(RevisionList, VariantsHideTheirColumnsAndTheCheckBoxGreysThePath) {
  list_test_application();
  Two_Files f;
  {
    Tfrm_revision_list revisions(&f.list, File_List_Kind::revisions, false, {}, nullptr);
    revisions.show();
    EXPECT_EQ(shown_columns(*revisions.grid),
              (std::vector<int>{Tfrm_revision_list::COL_NONE, Tfrm_revision_list::COL_REVISION,
                                Tfrm_revision_list::COL_DATE, Tfrm_revision_list::COL_FILENAME}));
    // The revision column shows the record's index, which starts at 0: row 2 holds the record with
    // index 1.
    EXPECT_EQ(cell_of(*revisions.grid, Tfrm_revision_list::COL_REVISION, 2).text, u"1");
    EXPECT_FALSE(cell_of(*revisions.grid, Tfrm_revision_list::COL_DATE, 1).text.empty());
    save_shot(revisions, "revision_list");
  }
  Tfrm_revision_list added(&f.list, File_List_Kind::added_files, true, {}, nullptr);
  added.show();
  EXPECT_EQ(added.windowTitle(), "File list");
  EXPECT_EQ(shown_columns(*added.grid),
            (std::vector<int>{Tfrm_revision_list::COL_NONE, Tfrm_revision_list::COL_FILENAME,
                              Tfrm_revision_list::COL_CHECKBOX}));
  GridCellData path = cell_of(*added.grid, Tfrm_revision_list::COL_FILENAME, 2);
  EXPECT_EQ(path.text, u"/models/archive.zip|house-rev2.ifc");
  EXPECT_NE(path.text_color, TColor{0x808080});
  // The fixture never sets `shown`, so a record has to count as ticked without it.
  EXPECT_EQ(cell_of(*added.grid, Tfrm_revision_list::COL_CHECKBOX, 2).check_state, check_checked);

  // Unticking greys the path until it is ticked again.
  added.grid->OnCheckboxClick(added.grid, cell_of(*added.grid, Tfrm_revision_list::COL_CHECKBOX, 2));
  // The click changes the file record itself, not just the grid's cell.
  EXPECT_EQ(f.list.at(1)->shown, 0);
  path = cell_of(*added.grid, Tfrm_revision_list::COL_FILENAME, 2);
  EXPECT_EQ(path.text_color, TColor{0x808080});
  EXPECT_EQ(path.type, gctLocked);
  EXPECT_EQ(cell_of(*added.grid, Tfrm_revision_list::COL_CHECKBOX, 2).check_state, check_unchecked);
  save_shot(added, "file_list");
  // The cell is fetched again because the earlier record still says checked.
  added.grid->OnCheckboxClick(added.grid, cell_of(*added.grid, Tfrm_revision_list::COL_CHECKBOX, 2));
  EXPECT_EQ(f.list.at(1)->shown, 1);
}

TEST(RevisionList, OpeningFromTheWindowAddsTheRowAtOnce) {
  list_test_application();
  Two_Files f;
  bool can_open = true;
  // Both functions capture by reference, so the list and the flag must outlive the window. Running
  // the command adds a third file and also turns the command off, which lets one click test both
  // the new row and the button's state.
  File_List_Command command{[&] {
                              f.list.append(u"/models/house-rev3.ifc")->index = 2;
                              can_open = false;
                            },
                            [&] { return can_open; }};
  Tfrm_revision_list window(&f.list, File_List_Kind::revisions, false, command, nullptr);
  window.show();
  EXPECT_TRUE(window.btn_open->isEnabled());
  EXPECT_EQ(window.grid->RowCount(), 3);
  window.btn_open->click();
  EXPECT_EQ(window.grid->RowCount(), 4);
  // Row 3 is list position 2, and it must be the very record the command appended, not a copy.
  EXPECT_EQ(window.item_at_row(3), f.list.at(2));
  EXPECT_FALSE(window.btn_open->isEnabled());
}

TEST(RevisionList, NotesEditorWritesBackOnlyAModifiedText) {
  list_test_application();
  Two_Files f;
  Tfrm_revision_list window(&f.list, File_List_Kind::revisions, false, {}, nullptr);
  // The editor is placed over the notes cell, so its column has to be shown first.
  window.grid->ColDisable(Tfrm_revision_list::COL_INFO, false);
  window.show();
  window.activateWindow();
  // Focus changes reach the widgets only in an active window, and the editor's opening and closing
  // are tested through them.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test_support::event_bound_ms));
  window.grid->setRow(2);
  window.edit_notes();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.edit_info->isVisible());
  // QDialog presses its default button on Enter, which would close the window in the middle of
  // typing.
  EXPECT_FALSE(window.btn_cancel->isDefault());
  EXPECT_EQ(window.edit_info->getText(), "moved wall");
  window.edit_info->setText("moved wall, checked");
  // Text set from code leaves a Qt document unmodified, so the flag is set by hand to stand for
  // typing.
  window.edit_info->document()->setModified(true);
  // Leaving the editor is what stores the text, hides the editor and makes the button the default
  // again.
  window.grid->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.list.at(1)->notes, u"moved wall, checked");
  EXPECT_FALSE(window.edit_info->isVisible());
  EXPECT_TRUE(window.btn_cancel->isDefault());
}

namespace {

// The house with its second revision merged in.
struct House_Pair {
  // Members are initialised in the order they are declared: geometry first, then the services and
  // their scope, and only then the models that are loaded with them.
  bool ready = (geometry_init(), true);
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  Opened_Model model = open_model_file(
      utf8_to_utf16(std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc"));
  // Stays false when the first model did not load, as the && keeps the null tree from being
  // dereferenced.
  bool merged = model.tree && open_revision_file(*model.tree, *model.layers,
                                                 utf8_to_utf16(std::string(CORVANE_SAMPLES_DIR) +
                                                               "/house-ifc4-rev2.ifc"));
  Ifc_Tree_Node* node_with(uint16_t flag) const {
    // Takes the first node in tree order that has a product and carries the flag; nodes without a
    // product are passed over.
    for (Smp_Node* n = model.tree->first_root(); n; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      if (node->get_product() && (node->get_change_flags() & flag) != 0) return node;
    }
    return nullptr;
  }
};

}  // namespace

TEST(ChangeBackground, PaintsOnlyUnselectedChangedCells) {
  list_test_application();
  House_Pair house;
  ASSERT_TRUE(house.merged);
  Ifc_Tree_Node* deleted = house.node_with(revision_flag::deleted);
  Ifc_Tree_Node* unchanged = house.node_with(revision_flag::unchanged);
  ASSERT_NE(deleted, nullptr);
  ASSERT_NE(unchanged, nullptr);
  Ost_vector_grid grid;
  const Rect rect{0, 0, 40, 20};
  // Selection and focus leave the cell to the grid, while a highlighted row alone does not. An
  // unchanged node and a missing one have no change colour.
  const struct {
    const Ifc_Tree_Node* node;
    int flags;
    bool grid_draws;
  } cases[] = {
      {deleted, 0, false},
      {deleted, cf_selected, true},
      {deleted, cf_focused, true},
      {deleted, cf_highlighted_row, false},
      {unchanged, 0, true},
      {nullptr, 0, true},
  };
  for (const auto& c : cases) {
    QImage image(40, 20, QImage::Format_RGB32);
    // White shows whether the painter touched the image at all.
    image.fill(Qt::white);
    GridCellData cell;
    cell.flags = c.flags;
    {
      // The canvas ends with this block, before the pixels are read.
      Canvas canvas(&image);
      EXPECT_EQ(draw_change_background(&grid, canvas, rect, cell, c.node), c.grid_draws)
          << "flags " << c.flags;
    }
    if (c.grid_draws) {
      EXPECT_EQ(image.pixel(5, 5), QColor(Qt::white).rgb());
    }
    if (c.node == deleted && c.flags == 0) {
      // Light at the top, towards dark at the bottom, as the gradient fill paints them.
      const uint16_t flags = deleted->get_change_flags();
      QImage expected(40, 20, QImage::Format_RGB32);
      {
        Canvas canvas(&expected);
        // Same rectangle and same two colours as the cell, so the whole images can be compared.
        gradient_fill_hdc(canvas, rect, change_color_light(flags), change_color_dark(flags));
      }
      EXPECT_EQ(image, expected);
      EXPECT_EQ(QColor(image.pixel(5, 0)), to_qcolor(change_color_light(flags)));
      // Rows 0 and 19 are the first and last of the 20; a flat fill would make them equal.
      EXPECT_NE(image.pixel(5, 0), image.pixel(5, 19));
    }
  }
}
