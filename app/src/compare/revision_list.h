#pragma once
// The modal list of a model's loaded revisions or added files, and the cell painter that gives a
// tree grid's change column the colour of its row's change.

#include <QDialog>

#include <functional>

#include "foundation/dptr_vct.h"
#include "foundation/gui/ini_form.h"
#include "grids/ost_vector_grid.h"

class Image_List;
class Ifc_File_List;
class Ifc_Tree_Node;
class Ost_custom_button;
class Ost_multi_edit;
class Ost_Panel;
class QPushButton;
struct Ifc_File;

// Which list of the model the window shows.
enum class File_List_Kind { revisions = 0, added_files = 1 };

// The main window's command behind the window's open button: it opens a revision or adds files,
// and says whether it can be used now.
struct File_List_Command {
  std::function<void()> run;
  std::function<bool()> enabled;
};

class Tfrm_revision_list : public TIniForm {
 public:
  enum Column { COL_NONE, COL_REVISION, COL_DATE, COL_FILENAME, COL_CHECKBOX, COL_INFO,
                COL_NETTO, COL_BRUTTO };

  // `files` is not owned and must outlive the window; `small_images` may be null.
  Tfrm_revision_list(Ifc_File_List* files, File_List_Kind kind, bool show_loaded,
                     File_List_Command command, Image_List* small_images,
                     QWidget* parent = nullptr);
  ~Tfrm_revision_list() override;

  void set_captions();
  // The record of a grid row (-1: the current row); null for the empty row.
  Ifc_File* item_at_row(int row) const;

  Ost_vector_grid* grid = nullptr;
  Ost_Panel* pnl_bottom = nullptr;
  Ost_Panel* pnl_buttons = nullptr;
  QPushButton* btn_cancel = nullptr;
  Ost_Panel* pnl_right = nullptr;
  Ost_custom_button* btn_open = nullptr;
  Ost_custom_button* Ost_custom_button1 = nullptr;
  Ost_Panel* pnl_bottom_line = nullptr;
  Ost_multi_edit* edit_info = nullptr;

  Ifc_File_List* files = nullptr;

  void btn_open_click();
  // Opens the notes editor over the current row's notes cell (the notes column must be shown).
  void edit_notes();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void grid_cell_data(GridCellData& cell) const;
  void grid_checkbox_click(const GridCellData& cell);
  void edit_info_enter();
  void edit_info_exit();
  // The grid's vector mirrors the list's records; rebuilt when the command added some.
  void refill_items();

  File_List_Kind kind_;
  File_List_Command command_;
  Dptr_vct<void*> items_;
  Ifc_File* edited_ = nullptr;
};

// The background of a change-state cell: false when it was painted here in the colours of the
// node's change, true when the grid is to paint its own (selected, focused, or no change colour).
bool draw_change_background(Ost_standard_grid* grid, Canvas& canvas, const Rect& rect,
                            const GridCellData& cell, const Ifc_Tree_Node* node);
