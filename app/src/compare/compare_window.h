#pragma once
// The revision compare window: one object in two revisions of the model, drawn by a 3D view of
// its own (spread apart and tinted when the geometry changed) over the two-sided list of their
// properties. It draws the model's own products: shifts and tints last only while its view
// paints, so the main view keeps seeing them unchanged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialogs/ribbon_rows.h"
#include "foundation/gui/ini_form.h"
#include "math/vector3.h"

class Image_List;
class Ifc_Product;
class Ifc_Tree_Node;
class IfcRenderer;
class Ost_tree_grid;
class Prop_Tree_Node;
class QComboBox;
class QSlider;
class Ribbon;
struct GridCellData;
struct ViewOptions;

class Tfrm_ifc_compare : public TIniForm {
 public:
  // What the window takes from the main window.
  struct Host {
    Image_List* small_images = nullptr;
    Image_List* large_images = nullptr;
    // The main view's options: the shared products get their main-view colours back with them.
    std::function<const ViewOptions*()> main_view_options;
    // The main window selects an object the navigation moved to.
    std::function<void(Ifc_Tree_Node*)> select_tree_node;
  };

  // The user's choices: the commands write them, the ribbon only shows them.
  struct State {
    uint32_t change_mask = 0;      // the change classes the previous and next buttons visit
    bool last_two_mode = true;     // the two newest revisions; off: the two the combos chose
    bool differences_only = true;  // only the property rows that lead to a difference
    int offset = 50;               // how far a changed geometry's revisions stand apart (0-100)
  };

  // The object's revisions and the two shown side by side.
  struct Revisions {
    std::vector<Ifc_Product*> products;  // by revision index; null where the object is absent
    int first_index = 0;
    int second_index = 0;
    Ifc_Tree_Node* first_node = nullptr;   // the left side; null: nothing there
    Ifc_Tree_Node* second_node = nullptr;  // the right side
  };

  explicit Tfrm_ifc_compare(Host host, QWidget* parent = nullptr);
  ~Tfrm_ifc_compare() override;

  // The object to show (a node without a product counts as none). None empties the lists, so
  // that the hidden window holds nothing of a model that is freed next.
  void set_object(Ifc_Tree_Node* node);
  // The change classes the previous and next buttons visit (the main view's filter).
  void set_change_filter(uint32_t mask);
  void refresh();
  // Shows the state on the ribbon.
  void update_buttons();
  void set_captions();

  // Navigation over the whole model tree from the shown object's oldest revision.
  Ifc_Tree_Node* next_changed_object() const;
  Ifc_Tree_Node* previous_changed_object() const;

  // Both shown and distinct, and the first one's geometry changed.
  bool geometry_changed() const;

  // ---- handlers; a ribbon command gets its control's id (a combo its index, the track bar its
  // value)
  void btn_last_two_revisions_click(int = 0);
  void btn_selected_revisions_click(int = 0);
  void combo_revision_first_change(int index);
  void combo_revision_second_change(int index);
  void tb_offset_change(int position);
  void btn_reset_click(int = 0);
  void btn_reset_zoom_click(int = 0);
  void btn_view_click(int id);
  void btn_prev_object_click(int = 0);
  void btn_next_object_click(int = 0);
  void btn_show_differences_click(int = 0);
  void form_show();
  // What the window does once with a control of its ribbon when the ribbon is built.
  void set_up_options_tab(int id);
  void set_up_first_combo(int id);
  void set_up_second_combo(int id);
  void set_up_offset_bar(int id);

  // ---- the paint hooks; the view's paint undoes the first with the second on every way out
  void renderer_before_paint();
  void renderer_after_paint();

  // ---- what the main window, tests and tools look at
  const State& state() const { return state_; }
  const Revisions& revisions() const { return revisions_; }
  // The rows of the property grid; null while no object is shown.
  Prop_Tree_Node* difference_tree() const { return diff_root_.get(); }
  Ribbon& ribbon() const { return *ribbon_; }
  // The id of a ribbon control by its row's name; 0 for none.
  int control(std::string_view name) const { return ids_.id(name); }
  Ost_tree_grid& grid() const { return *grid_; }
  IfcRenderer& renderer() const { return *renderer_; }

 private:
  class View;

  void fill_revision_products(Ifc_Tree_Node* node);
  void choose_revisions();
  void fill_revision_combos();
  void build_difference_tree();
  void update_offsets();
  // Both shown subtrees: the first by +v, the second by -v; none puts both at no shift.
  void apply_revision_offsets(const Vector3d* v);
  void apply_offsets(Ifc_Tree_Node* subtree, const Vector3d* v);
  void restore_offsets(Ifc_Tree_Node* subtree);
  void paint_tints();
  Ifc_Product* first_shown_product() const;
  Ifc_Tree_Node* changed_object(bool forward) const;
  void build_ribbon();
  void build_grid();
  void grid_cell_data(GridCellData& cell);

  Host host_;
  State state_;
  Revisions revisions_;
  std::unique_ptr<Prop_Tree_Node> diff_root_;

  // ---- widgets
  Ribbon* ribbon_ = nullptr;
  Ribbon_Ids ids_;
  QComboBox* combo_revision_first_ = nullptr;
  QComboBox* combo_revision_second_ = nullptr;
  QSlider* tb_offset_ = nullptr;
  int options_tab_ = 0;
  int offset_bar_ = 0;
  Ost_tree_grid* grid_ = nullptr;
  std::unique_ptr<IfcRenderer> renderer_;

  // ---- a paint's spread: the shifts the products had before it
  std::unordered_map<Ifc_Product*, Vector3d> saved_shifts_;
  bool paint_armed_ = false;  // before-paint ran and after-paint has not
};

// A compare row's command, and what the window does once with the control when it has built its
// ribbon (gets the control's id).
struct Compare_Command {
  using Handler = void (Tfrm_ifc_compare::*)(int);
  Handler run = nullptr;
  Handler set_up = nullptr;
  constexpr Compare_Command() = default;
  constexpr Compare_Command(std::nullptr_t) {}
  constexpr Compare_Command(Handler command) : run(command) {}
  constexpr Compare_Command(Handler command, Handler then) : run(command), set_up(then) {}
  constexpr explicit operator bool() const { return run != nullptr; }
};

void run_row_command(Tfrm_ifc_compare& window, const Compare_Command& command, int value);

using Compare_Row = Ribbon_Row_Of<Tfrm_ifc_compare, Compare_Command>;

// The compare window's ribbon, a row per tab, group and control.
std::span<const Compare_Row> compare_ribbon_table();
