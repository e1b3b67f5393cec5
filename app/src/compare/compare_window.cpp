/*
 * Compares one object between two revisions, in a 3D view above and a property grid below.
 * `set_object` collects the object's product in each revision, then `refresh` chooses the two
 * sides, rebuilds the difference tree, the combo boxes and the buttons; the ribbon's handlers
 * change `state_` or the indices and come back to `refresh` or to a repaint. The products are
 * shared with the model, so the spread and the tints are put on just before a frame and taken off
 * right after it, through the paint hooks. The ribbon itself is built from `compare_rows` and kept
 * up to date from `compare_rules`.
 */
#include "compare/compare_window.h"

#include <QComboBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <limits>
#include <string>

#include "compare/prop_diff_tree.h"
#include "dialogs/ribbon_rows.h"
#include "dialogs/dialog_skin.h"
#include "dialogs/form_texts.h"
#include "dialogs/view_form_tips.h"
#include "foundation/ifc_config.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_file_list.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/revision_compare.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"
#include "ui/canvas.h"
#include "ui/ribbon/ribbon.h"
#include "ui/text_flags.h"

namespace {

constexpr const char* k_form_id = "Porównanie obiektów IFC";
constexpr int k_view_samples = 8;
constexpr TColor k_one_sided_back = 0xFFE6E6;
constexpr TColor k_changed_back = 0xE6E6FF;
constexpr TColor k_white = 0xFFFFFF;

// The order carries meaning: columns up to `COL_VALUE1` belong to the first revision, and name,
// unit and value follow each other on both sides, so that subtracting the side's name column gives
// 0, 1 or 2.
enum Column { COL_LP, COL_NAME1, COL_UNIT1, COL_VALUE1, COL_NAME2, COL_UNIT2, COL_VALUE2 };

std::u16string key_text(const char* key) { return global_strings().get(key); }

// The subtree of a node in pre-order: every product it carries.
template <class Visit>
void for_each_product(Ifc_Tree_Node* subtree, Visit visit) {
  // A null subtree visits nothing. The node after the subtree may be null too, when the subtree
  // ends the tree; the loop then stops at the last node.
  if (!subtree) return;
  const Smp_Node* end = subtree->next_after_subtree();
  for (Smp_Node* n = subtree; n && n != end; n = n->next_in_tree())
    if (Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product()) visit(p);
}

void tint_subtree(Ifc_Tree_Node* subtree, Rgba face, Rgba edge) {
  for_each_product(subtree, [&](Ifc_Product* p) { p->set_colours(face, edge); });
}

using K = Ribbon_Kind;
constexpr unsigned L = rf_large;
constexpr int no = -1;
// Small images of the store: a check box (its rule ticks it), arrows, the view cubes.
constexpr int box = 0, arrow_left = 57, arrow_right = 58, cube_iso = 51, cube_front = 32,
              cube_back = 49, cube_top = 30, cube_left = 50, cube_right = 31;

// The directions of the view buttons, by their tag.
struct View_Direction {
  double y, z;
};
// Indexed by `View_Tag`, so both lists must keep the same order: `view_top` is 3 and picks the
// angles 90 and 90.
constexpr View_Direction k_view_directions[] = {
    {30, -45}, {0, 0}, {0, 180}, {90, 90}, {0, 90}, {0, -90},
};
enum View_Tag : std::intptr_t {
  view_default, view_front, view_back, view_top, view_left, view_right
};

#define C(f) &Tfrm_ifc_compare::f

// clang-format off
constexpr Compare_Row compare_rows[] = {
  // container, name, kind, flags, small, large, tag, group index, key, command
  {"", "sheet_options", K::tab, 0, no, no, 0, 0, "btn_compare", {nullptr, C(set_up_options_tab)}},
  {"sheet_options", "bar_products", K::bar, 0, no, no, 0, 0, "bar_objects", nullptr},
  {"sheet_options", "bar_revisions", K::bar, 0, no, no, 0, 0, "txt_revision", nullptr},
  {"sheet_options", "bar_offset", K::bar, 0, no, no, 0, 0, "txt_slide", nullptr},
  {"sheet_options", "bar_view", K::bar, 0, no, no, 0, 0, "bar_view", nullptr},
  {"sheet_options", "bar_property", K::bar, 0, no, no, 0, 0, "btn_show_property", nullptr},
  {"bar_products", "btn_prev_object", K::button, L, arrow_left, 50, 0, 0, nullptr, C(btn_prev_object_click)},
  {"bar_products", "btn_next_object", K::button, L, arrow_right, 49, 0, 0, nullptr, C(btn_next_object_click)},
  {"bar_revisions", "btn_last_two_revisions", K::button, 0, box, no, 0, 0, nullptr, C(btn_last_two_revisions_click)},
  {"bar_revisions", "btn_selected_revisions", K::button, 0, box, no, 0, 0, nullptr, C(btn_selected_revisions_click)},
  // The two revisions in a column of their own beside the mode buttons, read first then second.
  {"bar_revisions", "combo_revision_first", K::combo, rf_begin_group | rf_no_caption, no, no, 0, 0, nullptr, {C(combo_revision_first_change), C(set_up_first_combo)}},
  {"bar_revisions", "combo_revision_second", K::combo, rf_no_caption, no, no, 0, 0, nullptr, {C(combo_revision_second_change), C(set_up_second_combo)}},
  {"bar_offset", "lbl_offset_low", K::static_text, rf_literal, no, no, 0, 0, "0", nullptr},
  // The bar between its two ends, on one row.
  {"bar_offset", "tb_offset", K::track_bar, rf_no_caption | rf_same_row, no, no, 0, 0, nullptr, {C(tb_offset_change), C(set_up_offset_bar)}},
  {"bar_offset", "lbl_offset_high", K::static_text, rf_literal | rf_same_row, no, no, 0, 0, "1", nullptr},
  {"bar_offset", "btn_reset", K::button, L, 25, no, 0, 0, "btn_reset_offset", C(btn_reset_click)},
  {"bar_view", "btn_reset_zoom", K::button, L, 4, 4, 0, 0, "btn_reset", C(btn_reset_zoom_click)},
  {"bar_view", "btn_view_default", K::button, 0, cube_iso, no, view_default, 0, nullptr, C(btn_view_click)},
  {"bar_view", "btn_view_front", K::button, 0, cube_front, no, view_front, 0, nullptr, C(btn_view_click)},
  {"bar_view", "btn_view_back", K::button, 0, cube_back, no, view_back, 0, nullptr, C(btn_view_click)},
  {"bar_view", "btn_view_top", K::button, 0, cube_top, no, view_top, 0, nullptr, C(btn_view_click)},
  {"bar_view", "btn_view_left", K::button, 0, cube_left, no, view_left, 0, nullptr, C(btn_view_click)},
  {"bar_view", "btn_view_right", K::button, 0, cube_right, no, view_right, 0, nullptr, C(btn_view_click)},
  {"bar_property", "btn_show_differences", K::check, L, 75, no, 0, 0, nullptr, C(btn_show_differences_click)},
};
// clang-format on

#undef C

// What the ribbon shows of the window's state, a rule a line.
enum class Shown_As : uint8_t {
  enabled,
  down,
  ticked,  // a check box drawn by its image: 1 on, 0 off
};
// A rule only reads the window's state. `update_buttons` evaluates the whole table, so a state
// change needs just that one call to reach the ribbon.
struct Compare_Rule {
  const char* control;
  Shown_As aspect;
  bool (*holds)(const Tfrm_ifc_compare& window);
};
using W = const Tfrm_ifc_compare&;
// clang-format off
constexpr Compare_Rule compare_rules[] = {
  {"btn_last_two_revisions", Shown_As::ticked, [](W w) { return w.state().last_two_mode; }},
  {"btn_selected_revisions", Shown_As::ticked, [](W w) { return !w.state().last_two_mode; }},
  {"btn_prev_object", Shown_As::enabled, [](W w) { return w.previous_changed_object() != nullptr; }},
  {"btn_next_object", Shown_As::enabled, [](W w) { return w.next_changed_object() != nullptr; }},
  {"btn_show_differences", Shown_As::down, [](W w) { return w.state().differences_only; }},
};
// clang-format on

}  // namespace

// The meaning of `value` depends on the handler: the control's id for the view buttons, the chosen
// index for a combo box, the position for the track bar.
void run_row_command(Tfrm_ifc_compare& window, const Compare_Command& command, int value) {
  (window.*command.run)(value);
}

std::span<const Compare_Row> compare_ribbon_table() {
  return {std::begin(compare_rows), std::end(compare_rows)};
}

// The window's 3D view: its paint gives the products back what the before-paint hook changed,
// also when the frame throws.
class Tfrm_ifc_compare::View : public IfcRenderer {
 public:
  View(QWidget* parent, Tfrm_ifc_compare& owner) : IfcRenderer(parent, k_view_samples), owner_(owner) {}
  void paint() override {
    struct Restore {
      // In a normal frame the after-paint hook has already cleared `paint_armed_` and this
      // destructor does nothing. When the base paint throws between the hooks the flag is still
      // set, and the shifts and colours are put back here while the exception passes.
      Tfrm_ifc_compare& owner;
      ~Restore() {
        if (owner.paint_armed_) owner.renderer_after_paint();
      }
    } restore{owner_};
    IfcRenderer::paint();
  }

 private:
  Tfrm_ifc_compare& owner_;
};

Tfrm_ifc_compare::Tfrm_ifc_compare(Host host, QWidget* parent)
    : TIniForm(parent), host_(std::move(host)) {
  setObjectName("frm_ifc_compare");
  setFont(QFont("DejaVu Sans", 9));
  std::string stored;
  load_placement(k_form_id, 500, stored, nullptr, Window_State::wsNormal, 958, 570, 300);

  // Comes first because the layout below takes the ribbon, and `set_captions` and `update_buttons`
  // use the ids and widgets it creates.
  build_ribbon();
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setChildrenCollapsible(false);
  auto* view_panel = new QWidget(splitter);
  view_panel->setObjectName("view_panel");
  auto* view_layout = new QVBoxLayout(view_panel);
  view_layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new Ost_tree_grid(splitter);
  grid_->setObjectName("grid");
  grid_->setMinimumHeight(60);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({320, 250});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ribbon_);
  layout->addWidget(splitter, 1);

  renderer_ = std::make_unique<View>(view_panel, *this);
  IfcRenderer& view = *renderer_;
  if (view.control) view_layout->addWidget(view.control);
  ViewOptions& options = view.view_options;
  options.selection_colour = false;
  options.show_progress = false;
  options.show_changes = true;
  view.OnBeforePaint = [this](IfcRenderer&) { renderer_before_paint(); };
  view.OnAfterPaint = [this](IfcRenderer&) { renderer_after_paint(); };
  // Zero is the orthographic camera, so the two revisions are seen at the same scale whatever
  // their depth.
  view.camera.field_of_view = 0;
  view.pick.picking_disabled = true;
  // The wheel delta is negated for `zoom_at`: one usual notch of 120 passes -120, together with
  // the cursor's position in the view.
  view.OnMouseWheel = [this](OpenGL::TOpenGl&, QWheelEvent& event, bool& handled) {
    const QPointF at = event.position();
    renderer_->zoom_at(-event.angleDelta().y(), int32_t(at.x()), int32_t(at.y()), false, true);
    handled = true;
  };
  view.scene.depth_sorting = false;

  build_grid();
  const int skin = program_config() ? int(program_config()->skin) : 0;
  set_form_theme(ribbon_, this, skin, nullptr);
  set_compare_form_tips(*ribbon_);
  set_captions();
  update_buttons();
}

// The order matters: the renderer drops its product pointers before it is destroyed, and the grid,
// a child widget that lives until the base class destructor, lets go of the tree before
// `diff_root_` frees it.
Tfrm_ifc_compare::~Tfrm_ifc_compare() {
  save_placement("");
  // The products belong to the model: the view only lets go of them.
  if (renderer_) {
    renderer_->scene.products.clear();
    renderer_->scene.draw_order.clear();
  }
  grid_->setRoot(nullptr);
  diff_root_.reset();
  renderer_.reset();
}

void Tfrm_ifc_compare::build_ribbon() {
  ribbon_ = new Ribbon(this);
  Ribbon& ribbon = *ribbon_;
  ribbon.setObjectName("ribbon");
  // The window has no menu of its own: its ribbon only holds the compare commands.
  ribbon.set_app_menu_and_qat_shown(false);
  ribbon.set_image_lists(host_.small_images, host_.large_images);
  build_ribbon_rows(ribbon, compare_ribbon_table(), *this, ids_);

  // Set-up handlers run once the controls exist and before the rows are wired, so the widget
  // pointers and the track bar's range are ready by then. `control` finds the ids that
  // `build_ribbon_rows` has put into `ids_`.
  for (const Compare_Row& row : compare_ribbon_table())
    if (row.command.set_up) (this->*row.command.set_up)(control(row.name));
  wire_hosted_rows(ribbon, compare_ribbon_table(), *this, ids_);
}

void Tfrm_ifc_compare::build_grid() {
  const GRID_COLUMN columns[] = {
      {"COL_LP", u"", u"", 30, false},
      {"COL_NAME1", key_text("col.Name"), u"8888888888888888888888", 0, false},
      {"COL_UNIT1", key_text("txt_unit"), u"8888", 0, false},
      {"COL_VALUE1", key_text("bar_value"), u"8888888888888888888888", 0, false},
      {"COL_NAME2", key_text("col.Name"), u"8888888888888888888888", 0, false},
      {"COL_UNIT2", key_text("txt_unit"), u"8888", 0, false},
      {"COL_VALUE2", key_text("bar_value"), u"8888888888888888888888", 0, false},
  };
  // Two fixed rows hold the revision band and the column captions. The third row leaves room for
  // one body line even without a tree.
  INIT_GRID init;
  init.col_count = 7;
  init.row_count = 3;
  init.align_col = -2;
  init.fixed_cols = 1;
  init.fixed_rows = 2;
  init.key = "Ifc compare";
  init.title = key_text("btn_compare");
  init.tree_col = COL_NAME1;
  grid_->init_grid(init, columns, nullptr);
  // The two value columns share the free width.
  grid_->Columns[COL_VALUE1].Align = true;
  grid_->Columns[COL_VALUE2].Align = true;

  grid_->OnCellData = [this](Ost_standard_grid*, GridCellData& cell) { grid_cell_data(cell); };
  grid_->OnCellDrawBackground = [this](Ost_standard_grid*, Canvas& canvas, const Rect& rect,
                                       GridCellData& cell, bool& default_drawing) {
    // Hatches the cells of a side on which the row has no item. With only `right` set, columns 1
    // to 3 are hatched and 4 to 6 drawn as usual. The header rows, the components heading and the
    // `COL_LP` column belong to no side and are left to the grid.
    if (cell.row < grid_->FixedRows()) return;
    const auto* row = static_cast<const Prop_Tree_Node*>(grid_->getNode(cell.row));
    if (!row || row->kind == ROW_COMPONENTS) return;
    const bool left_side = cell.data_col >= COL_NAME1 && cell.data_col <= COL_VALUE1;
    const bool right_side = cell.data_col >= COL_NAME2;
    if (!(left_side && !row->left) && !(right_side && !row->right)) return;
    // The missing side: white, hatched in silver.
    QPainter& painter = canvas.painter();
    painter.save();
    const QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    painter.fillRect(r, Qt::white);
    painter.setPen(QColor(192, 192, 192));
    painter.setBrush(QBrush(QColor(192, 192, 192), Qt::FDiagPattern));
    // The outline falls one pixel outside the cell on each side, so the hatch reaches the cell's
    // edges: a cell covering x 10 to 59 gets its lines at 9 and 60.
    painter.drawRect(r.adjusted(-1, -1, 0, 0));
    painter.restore();
    // The grid must not paint over the hatch, and a missing item has no place in the tree to show.
    default_drawing = false;
    cell.clear_flags(cf_tree_column);
  };
  grid_->OnNodeCount = [this](Ost_tree_grid*, Smp_Node* node, bool& show) {
    // With the filter off every node is shown; with it on, `row_has_difference` decides. The flag
    // is read at the time of the call, so the grid needs a redraw after it changes.
    show = !state_.differences_only || row_has_difference(static_cast<Prop_Tree_Node*>(node));
  };
}

// Supplies a cell's content by row: 0 is the revision band, 1 the captions, the rest are nodes of
// the difference tree. Columns are told apart by `data_col`, the logical column, while
// `get_col_nr` turns one into its place in the grid.
void Tfrm_ifc_compare::grid_cell_data(GridCellData& cell) {
  const int col = cell.data_col;
  if (cell.row == 0) {
    cell.type = gctRaised;
    cell.set_text_format(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (col == COL_LP) return;
    const bool left = col <= COL_VALUE1;
    const Ifc_Tree_Node* shown = left ? revisions_.first_node : revisions_.second_node;
    const int from = left ? COL_NAME1 : COL_NAME2;
    // The band's cell is widened from the side's name column to its value column, so the three
    // cells share one rectangle.
    cell.rect = grid_->BoxRect(grid_->get_col_nr(from), 0, grid_->get_col_nr(from + 2), 0);
    // One header over the band's three columns: the cells before its last run on into the next,
    // so that the printout and the exports show it once, as the screen does.
    if (cell.col != grid_->get_col_nr(from + 2)) cell.set_flags(cf_text_ignored);
    // Cleared first, so that a side without an object gets an empty header.
    cell.text.clear();
    if (const Ifc_Product* p = shown ? shown->get_product() : nullptr)
      cell.text = key_text("txt_revision") + u" " +
                  std::u16string(QString::number(p->revision_index()).toStdU16String());
    return;
  }
  if (cell.row == 1) {
    cell.type = gctRaised;
    cell.set_text_format(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (col >= 0 && size_t(col) < grid_->Columns.size())
      cell.text = grid_->Columns[size_t(col)].Caption;
    return;
  }
  const auto* row = static_cast<const Prop_Tree_Node*>(grid_->getNode(cell.row));
  // A body row without a node, as when no object is chosen, carries the message that there are no
  // differences.
  if (!row) {
    cell.set_spanning_text(key_text("txt_no_differences"));
    return;
  }
  // One-sidedness is tested before the state, so a row with a missing side gets its own colour
  // even though its state also differs from `CMP_SAME`.
  cell.bg_color = row->is_one_sided()        ? k_one_sided_back
                  : row->state != CMP_SAME ? k_changed_back
                                           : k_white;
  if (col == COL_LP) {
    cell.type = gctRaised;
    return;
  }
  const bool left = col <= COL_VALUE1;
  Ifc_Tree_Node* item = left ? row->left : row->right;
  // `COL_UNIT2` is 5 and `COL_NAME2` is 4, so the second side's unit gives 1, just as `COL_UNIT1`
  // does with 2 - 1.
  const int part = left ? col - COL_NAME1 : col - COL_NAME2;  // 0 name, 1 unit, 2 value
  if (part == 0) {
    // `init.tree_col` names only the first name column, so the second one is marked as a tree
    // column cell by cell.
    if (col == COL_NAME2) cell.set_flags(cf_tree_column);
    switch (row->kind) {
      case ROW_PROPERTY:
        // A property branch is a heading and shows the caption of its type; an ordinary property
        // shows its own name, in bold when it has properties below it.
        if (item && item->type_id() == ifc_type::Ost_PropertyBranch) {
          cell.type = gctChapter;
          cell.text = ifc_type_caption(item->type_id());
        } else if (item) {
          if (const char16_t* name = item->get_name()) cell.text = name;
          if (item->has_properties()) cell.set_flags(cf_bold);
        }
        break;
      case ROW_COMPONENTS:
        cell.type = gctChapter;
        cell.text = u"Components";
        break;
      case ROW_OBJECT:
        if (item && item->object()) cell.text = ifc_type_caption(item->type_id());
        break;
      case ROW_TOP:
        cell.type = gctChapter;
        if (item && item->object()) cell.text = ifc_type_caption(item->type_id());
        break;
      default: break;
    }
    // The state and `is_one_sided()` are separate tests: blue when both hold, red when only the
    // state does. A collapsed row with children takes `text_color()` instead, unless that is 0, so
    // that colour is used only while its children are folded away.
    if (row->state == CMP_ONE_SIDED) {
      cell.text_color = row->is_one_sided() ? k_diff_blue : k_diff_red;
    } else if (!row->is_expanded() && row->first_child()) {
      if (const uint32_t colour = row->text_color()) cell.text_color = colour;
    }
    return;
  }
  // Beyond the name column a missing side has nothing to show.
  if (!item) return;
  if (part == 1) {
    if (row->kind == ROW_PROPERTY)
      if (const char* unit = item->get_unit_text())
        cell.text = QString::fromUtf8(unit).toStdU16String();
    return;
  }
  if (row->kind == ROW_PROPERTY) {
    item->get_value_text(cell.text);
  } else if (row->kind == ROW_OBJECT || row->kind == ROW_TOP) {
    // Objects show their type in the name column and their name here, in the value column.
    if (const char16_t* name = item->get_name()) cell.text = name;
  } else {
    return;
  }
  if (row->state == CMP_CHANGED) cell.text_color = k_diff_red;
}

void Tfrm_ifc_compare::set_up_options_tab(int id) { options_tab_ = id; }

void Tfrm_ifc_compare::set_up_first_combo(int id) {
  combo_revision_first_ = static_cast<QComboBox*>(ribbon_->widget(id));
  if (combo_revision_first_) combo_revision_first_->setMinimumWidth(130);
}

void Tfrm_ifc_compare::set_up_second_combo(int id) {
  combo_revision_second_ = static_cast<QComboBox*>(ribbon_->widget(id));
  if (combo_revision_second_) combo_revision_second_->setMinimumWidth(130);
}

void Tfrm_ifc_compare::set_up_offset_bar(int id) {
  offset_bar_ = id;
  tb_offset_ = static_cast<QSlider*>(ribbon_->widget(id));
  // The range is set before the value, so that the stored offset is placed on the 0 to 100 scale,
  // which `update_offsets` reads as a percentage.
  ribbon_->set_range(id, 0, 100);
  ribbon_->set_track_ticks(id, 10, 10);
  ribbon_->set_value(id, state_.offset);
  if (tb_offset_) tb_offset_->setMinimumWidth(120);
}

void Tfrm_ifc_compare::set_captions() {
  localize_ribbon_rows(*ribbon_, compare_ribbon_table(), ids_);
  // Done after the texts are set, because localizing writes the caption afresh in its normal case.
  if (program_config() && program_config()->skin == SkinType::White2013) {
    const int tab = options_tab_;
    const QString caption = QString::fromStdU16String(ribbon_->caption(tab));
    ribbon_->set_caption(tab, caption.toUpper().toStdU16String());
  }
}

// ---- the object and its revisions

void Tfrm_ifc_compare::set_object(Ifc_Tree_Node* node) {
  // A node that carries no product is treated like null, which empties the window.
  if (node && !node->get_product()) node = nullptr;
  fill_revision_products(node);
  refresh();
  // `choose_revisions` returns early when there are no products and leaves the scene as it was, so
  // the old pointers have to be dropped here.
  if (!node) {
    // Nothing of the model stays behind in the hidden window.
    renderer_->scene.products.clear();
    renderer_->scene.draw_order.clear();
    saved_shifts_.clear();
  }
}

// The mask only steers the search for the previous and next changed object, so the buttons are all
// that needs updating.
void Tfrm_ifc_compare::set_change_filter(uint32_t mask) {
  state_.change_mask = mask;
  update_buttons();
}

void Tfrm_ifc_compare::fill_revision_products(Ifc_Tree_Node* node) {
  std::vector<Ifc_Product*>& products = revisions_.products;
  products.clear();
  if (!node) return;
  auto* tree = dynamic_cast<Ifc_Tree*>(node->tree());
  Ifc_Product* product = node->get_product();
  if (!tree || !product) return;
  const size_t count = tree->revision_files().count();
  // One slot per revision file, null where the object does not exist, and at least one slot when
  // the tree lists no files. With three files and an object in revisions 0 and 2 the result is
  // product, null, product.
  products.assign(std::max<size_t>(count, 1), nullptr);
  while (product->older_revision()) product = product->older_revision();
  // The walk starts at the oldest product, reached by the loop above, so it covers the whole chain
  // whichever revision `node` came from.
  for (; product; product = product->newer_revision()) {
    const int32_t index = product->revision_index();
    // A product of a revision the list does not hold is left out.
    if (index >= 0 && size_t(index) < products.size()) products[size_t(index)] = product;
  }
}

// Turns the product slots into the two nodes to compare and fills the scene with both subtrees.
// Either node may stay null, and both may be the same node when the object is unchanged and stands
// alone.
void Tfrm_ifc_compare::choose_revisions() {
  Revisions& r = revisions_;
  r.first_node = r.second_node = nullptr;
  const int n = int(r.products.size());
  if (n == 0) return;
  auto node_at = [&r, n](int i) -> Ifc_Tree_Node* {
    return i >= 0 && i < n && r.products[size_t(i)] ? r.products[size_t(i)]->tree_node() : nullptr;
  };
  // An object in one revision only: deleted on the left, added on the right, and an unchanged
  // one, which the revisions share without a counterpart, on both sides.
  auto show_alone = [&r](int i) {
    Ifc_Product* p = r.products[size_t(i)];
    if (!p) return;
    if (p->change_flags() & revision_flag::deleted) r.first_node = p->tree_node();
    else if (p->change_flags() & revision_flag::added) r.second_node = p->tree_node();
    else r.first_node = r.second_node = p->tree_node();
  };
  if (n == 1) {
    show_alone(0);
  } else {
    if (state_.last_two_mode) {
      // Searches from the newest slot down for the last two revisions that hold the object: with
      // slots product, null, product the second index becomes 2 and the first 0.
      r.second_index = r.first_index = -1;
      for (int i = n - 1; i >= 0; --i) {
        if (!r.products[size_t(i)]) continue;
        if (r.second_index < 0) r.second_index = i;
        else {
          r.first_index = i;
          break;
        }
      }
    }
    // Only one revision holds the object. The indices are made to match the side it is shown on:
    // deleted in slot 1 gives first 1 and second -1, added gives first -1 and second 1, unchanged
    // gives 1 for both.
    if (state_.last_two_mode && r.first_index < 0 && r.second_index >= 0) {
      show_alone(r.second_index);
      if (r.first_node) r.first_index = r.second_index;
      if (!r.second_node) r.second_index = -1;
    } else {
      // Here the indices may come from the combo boxes, so a chosen revision can lack the object;
      // `node_at` then returns null, as it does for an index out of range.
      r.first_node = node_at(r.first_index);
      r.second_node = node_at(r.second_index);
    }
  }
  std::vector<Ifc_Product*>& products = renderer_->scene.products;
  products.clear();
  for_each_product(r.first_node, [&](Ifc_Product* p) { products.push_back(p); });
  for_each_product(r.second_node, [&](Ifc_Product* p) { products.push_back(p); });
  renderer_->scene.draw_order = products;
}

// The choice comes first because the difference tree and the combo boxes are built from its nodes
// and indices. The 3D view is fitted only while the window is visible.
void Tfrm_ifc_compare::refresh() {
  choose_revisions();
  build_difference_tree();
  fill_revision_combos();
  if (isVisible()) form_show();
  setWindowTitle(QString::fromStdU16String(key_text("txt_comparison")));
  update_buttons();
}

void Tfrm_ifc_compare::build_difference_tree() {
  // The grid lets go of the old tree before `reset` frees it. `diff_root_` owns the new tree and
  // the grid only points into it.
  grid_->setRoot(nullptr);
  diff_root_.reset(::build_difference_tree(revisions_.first_node, revisions_.second_node));
  if (diff_root_) grid_->setRoot(diff_root_.get());
}

void Tfrm_ifc_compare::fill_revision_combos() {
  // Clearing, filling and selecting would emit index changes. Unblocked, these would run the
  // change handlers, which leave the last-two mode and call `refresh` again from inside itself.
  const QSignalBlocker first_blocker(combo_revision_first_);
  const QSignalBlocker second_blocker(combo_revision_second_);
  const std::vector<Ifc_Product*>& products = revisions_.products;
  const int n = int(products.size());
  for (QComboBox* combo : {combo_revision_first_, combo_revision_second_}) {
    combo->clear();
    for (int i = 0; i < n; ++i) {
      // Joined, never a format: the texts come from the language file.
      std::u16string text = key_text("txt_revision") + u" " + QString::number(i).toStdU16String();
      if (!products[size_t(i)]) text += u" (" + key_text("txt_not_in_revision") + u")";
      combo->addItem(QString::fromStdU16String(text));
    }
  }
  // An index past the end falls back to 0, as after moving to an object with fewer revisions. -1
  // passes through and leaves the combo box with no selection.
  const auto shown = [n](int index) { return index < n ? index : 0; };
  combo_revision_first_->setCurrentIndex(shown(revisions_.first_index));
  combo_revision_second_->setCurrentIndex(shown(revisions_.second_index));
}

void Tfrm_ifc_compare::update_buttons() {
  Ribbon& ribbon = *ribbon_;
  for (const Compare_Rule& rule : compare_rules) {
    const int id = control(rule.control);
    const bool on = rule.holds(*this);
    switch (rule.aspect) {
      case Shown_As::enabled: ribbon.set_enabled(id, on); break;
      case Shown_As::down: ribbon.set_down(id, on); break;
      case Shown_As::ticked: ribbon.set_images(id, on ? 1 : 0, ribbon.large_image(id)); break;
    }
  }
  // Showing the spread runs no command.
  const QSignalBlocker quiet(tb_offset_);
  ribbon.set_value(offset_bar_, state_.offset);
}

// ---- navigation

Ifc_Product* Tfrm_ifc_compare::first_shown_product() const {
  // The oldest revision that holds the object; the search for changed objects starts from its
  // node.
  for (Ifc_Product* p : revisions_.products)
    if (p) return p;
  return nullptr;
}

Ifc_Tree_Node* Tfrm_ifc_compare::changed_object(bool forward) const {
  const Ifc_Product* start = first_shown_product();
  if (!start || !start->tree_node()) return nullptr;
  // The first step is taken before any test, so the current object is never its own neighbour.
  for (Smp_Node* n = forward ? start->tree_node()->next_in_tree() : start->tree_node()->prev_in_tree();
       n; n = forward ? n->next_in_tree() : n->prev_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    const Ifc_Product* p = node->get_product();
    if (!p || (p->change_flags() & state_.change_mask) == 0) continue;
    const uint16_t flags = p->change_flags();
    // Picks one node for an object with several revisions: the oldest product of the chain, which
    // has a newer one but no older one. A later product of the chain is passed over unless it is
    // flagged as added or deleted, and a product without any other revision also needs one of
    // those flags.
    if ((!p->older_revision() && p->newer_revision()) || (flags & revision_flag::deleted) ||
        (flags & revision_flag::added))
      return node;
  }
  return nullptr;
}

Ifc_Tree_Node* Tfrm_ifc_compare::next_changed_object() const { return changed_object(true); }
Ifc_Tree_Node* Tfrm_ifc_compare::previous_changed_object() const { return changed_object(false); }

// ---- spread and tints

bool Tfrm_ifc_compare::geometry_changed() const {
  // One node on both sides is the object against itself: nothing to pull apart or tint.
  const Ifc_Tree_Node* first = revisions_.first_node;
  const Ifc_Tree_Node* second = revisions_.second_node;
  // Both sides must exist, so an added or deleted object is neither spread nor tinted.
  if (!first || !second || first == second) return false;
  const Ifc_Product* p = first->get_product();
  return p && (p->change_flags() & (revision_flag::geometry_old | revision_flag::geometry_new));
}

void Tfrm_ifc_compare::update_offsets() {
  // Measures one side only, the first when there is one. The limits start inverted so that any
  // real bounds replace them; when `min.x` is unchanged no bounds were found and `size` keeps its
  // default.
  Ifc_Tree_Node* boxed = revisions_.first_node ? revisions_.first_node : revisions_.second_node;
  Vector3d min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::max()};
  Vector3d max{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
               -std::numeric_limits<double>::max()};
  if (boxed) boxed->get_bounds(min, max);
  Vector3d size;
  if (boxed && min.x != std::numeric_limits<double>::max()) size = max - min;
  // At 100 each side moves by the mean of the X and Y size. For a size of 4000 by 2000 and an
  // offset of 50 this gives 3000 * 50 / 100 = 1500 for each side, or 3000 between them.
  const double d = state_.offset * ((size.x + size.y) / 2) / 100;
  // The camera's right axis makes the two revisions part sideways on the screen from whatever
  // direction they are viewed, so the vector is worked out again for each frame.
  const Vector3d v = renderer_->camera.right_axis() * d;
  apply_revision_offsets(&v);
}

// The first revision moves by `v` and the second by its opposite. Null means no shift at all,
// which differs from leaving the products where they are.
void Tfrm_ifc_compare::apply_revision_offsets(const Vector3d* v) {
  apply_offsets(revisions_.first_node, v);
  const Vector3d back = v ? *v * -1.0 : Vector3d{};
  apply_offsets(revisions_.second_node, v ? &back : nullptr);
}

void Tfrm_ifc_compare::apply_offsets(Ifc_Tree_Node* subtree, const Vector3d* v) {
  for_each_product(subtree, [&](Ifc_Product* p) {
    // The shift in force belongs to the shared product, so it is kept by product before being
    // replaced. `apply_shift` follows each change of `display_shift`.
    saved_shifts_[p] = p->display_shift;
    p->display_shift = v ? *v : Vector3d{};
    p->apply_shift();
  });
}

void Tfrm_ifc_compare::restore_offsets(Ifc_Tree_Node* subtree) {
  for_each_product(subtree, [&](Ifc_Product* p) {
    const auto saved = saved_shifts_.find(p);
    // A product with no kept shift was never moved here and is left alone.
    if (saved == saved_shifts_.end()) return;
    p->display_shift = saved->second;
    p->apply_shift();
  });
}

// With changed geometry the first revision is drawn in red and the second in blue, with faces at
// alpha 64 of 255, so that each shows through the other where they overlap. Otherwise the view's
// own options give the colours.
void Tfrm_ifc_compare::paint_tints() {
  if (!geometry_changed()) {
    renderer_->update_colors(&renderer_->view_options);
    return;
  }
  tint_subtree(revisions_.first_node, Rgba{255, 0, 0, 64}, Rgba{128, 0, 0, 128});
  tint_subtree(revisions_.second_node, Rgba{0, 0, 255, 64}, Rgba{0, 0, 128, 128});
}

void Tfrm_ifc_compare::renderer_before_paint() {
  // Set before anything is changed, so that an exception part of the way through still leads to
  // the clean-up in `View::paint`.
  paint_armed_ = true;
  if (geometry_changed()) update_offsets();
  paint_tints();
}

void Tfrm_ifc_compare::renderer_after_paint() {
  // Cleared first, so that the guard in `View::paint` does not run this a second time.
  paint_armed_ = false;
  if (geometry_changed()) {
    restore_offsets(revisions_.first_node);
    restore_offsets(revisions_.second_node);
  }
  // The colours are also stored in the shared products, so they are set again by the main view's
  // options. Without a host callback, or when it returns null, this view's options serve instead.
  const ViewOptions* main_options = host_.main_view_options ? host_.main_view_options() : nullptr;
  renderer_->update_colors(main_options ? main_options : &renderer_->view_options);
}

// ---- handlers

void Tfrm_ifc_compare::form_show() {
  if (OpenGL::TOpenGl* gl = renderer_->control; gl && gl->render())
    gl->render()->disable_offscreen();
  // Null puts both revisions at their unshifted place, so that shifts do not count in the fit.
  apply_revision_offsets(nullptr);
  renderer_->zoom_all();
  restore_offsets(revisions_.first_node);
  restore_offsets(revisions_.second_node);
  renderer_->update_colors(&renderer_->view_options);
  renderer_->invalidate(false);
}

void Tfrm_ifc_compare::btn_last_two_revisions_click(int) {
  state_.last_two_mode = true;
  refresh();
}

void Tfrm_ifc_compare::btn_selected_revisions_click(int) {
  // The indices found in the last-two mode are kept, so the comparison starts from the same pair
  // until a combo box changes it.
  state_.last_two_mode = false;
  refresh();
}

void Tfrm_ifc_compare::combo_revision_first_change(int index) {
  revisions_.first_index = index;
  // Leaving the last-two mode is needed for the choice to hold, because `choose_revisions` would
  // otherwise search for the indices again and overwrite it.
  state_.last_two_mode = false;
  refresh();
}

void Tfrm_ifc_compare::combo_revision_second_change(int index) {
  revisions_.second_index = index;
  state_.last_two_mode = false;
  refresh();
}

void Tfrm_ifc_compare::tb_offset_change(int position) {
  state_.offset = position;
  // A repaint is enough: `renderer_before_paint` works out the shifts from `state_.offset` for
  // each frame.
  renderer_->invalidate(false);
}

void Tfrm_ifc_compare::btn_reset_click(int) {
  state_.offset = 0;
  // Moves the track bar back to 0 with its signals blocked, so `tb_offset_change` does not run and
  // the repaint is asked for below.
  update_buttons();
  renderer_->invalidate(false);
}

void Tfrm_ifc_compare::btn_reset_zoom_click(int) {
  renderer_->zoom_all();
  renderer_->invalidate(false);
}

void Tfrm_ifc_compare::btn_view_click(int id) {
  // The button's tag is its direction.
  const std::intptr_t tag = ribbon_->tag(id);
  // A tag outside the table leaves the camera as it is.
  if (tag >= 0 && size_t(tag) < std::size(k_view_directions))
    renderer_->camera.set_angles(k_view_directions[tag].y, k_view_directions[tag].z);
  renderer_->invalidate(false);
}

void Tfrm_ifc_compare::btn_prev_object_click(int) {
  if (Ifc_Tree_Node* node = previous_changed_object()) {
    // This window changes first, then the host is told to select the same node. The callback is
    // optional, and with no changed object in that direction nothing happens.
    set_object(node);
    if (host_.select_tree_node) host_.select_tree_node(node);
  }
}

void Tfrm_ifc_compare::btn_next_object_click(int) {
  if (Ifc_Tree_Node* node = next_changed_object()) {
    set_object(node);
    if (host_.select_tree_node) host_.select_tree_node(node);
  }
}

void Tfrm_ifc_compare::btn_show_differences_click(int) {
  state_.differences_only = !state_.differences_only;
  update_buttons();
  // The filter is applied by `OnNodeCount` and the difference tree itself stays the same, so a
  // redraw of the grid is enough.
  grid_->ForceRedraw(true);
}
