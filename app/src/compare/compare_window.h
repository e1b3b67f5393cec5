#pragma once
// The revision compare window: one object in two revisions of the model, drawn by a 3D view of
// its own (spread apart and tinted when the geometry changed) over the two-sided list of their
// properties. It draws the model's own products: shifts and tints last only while its view
// paints, so the main view keeps seeing them unchanged.

#include <functional>
#include <memory>
#include <span>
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
class QSplitter;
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

  explicit Tfrm_ifc_compare(Host host, QWidget* parent = nullptr);
  ~Tfrm_ifc_compare() override;

  // The object to show (a node without a product counts as none). None empties the lists, so
  // that the hidden window holds nothing of a model that is freed next.
  void set_object(Ifc_Tree_Node* node);
  // The change classes the previous and next buttons visit (the main view's filter).
  void set_change_filter(uint32_t mask);
  void refresh();
  void update_buttons();
  void set_captions();

  // Navigation over the whole model tree from the shown object's oldest revision.
  Ifc_Tree_Node* next_changed_object() const;
  Ifc_Tree_Node* previous_changed_object() const;

  // ---- handlers; a ribbon command gets its control's id (a combo its index, the track bar its
  // value)
  void btn_last_two_revisions_click(int = 0);
  void btn_selected_revisions_click(int = 0);
  void combo_revision_first_change(int index);
  void combo_revision_second_change(int index);
  void tb_offset_change(int = 0);
  void btn_reset_click(int = 0);
  void btn_reset_zoom_click(int = 0);
  void btn_view_click(int id);
  void btn_prev_object_click(int = 0);
  void btn_next_object_click(int = 0);
  void btn_show_differences_click(int = 0);
  void form_show();

  // ---- the paint hooks; the view's paint undoes the first with the second on every way out
  void renderer_before_paint();
  void renderer_after_paint();

  // ---- controls
  Ribbon* ribbon = nullptr;
  int sheet_options = 0, bar_products = 0, bar_revisions = 0, bar_offset = 0, bar_view = 0,
      bar_property = 0;
  int btn_prev_object = 0, btn_next_object = 0, btn_last_two_revisions = 0,
      btn_selected_revisions = 0, combo_revision_first_id = 0, combo_revision_second_id = 0,
      tb_offset_id = 0, btn_reset = 0, btn_reset_zoom = 0, btn_view_default = 0,
      btn_view_front = 0, btn_view_back = 0, btn_view_top = 0, btn_view_left = 0,
      btn_view_right = 0, btn_show_differences = 0;
  QComboBox* combo_revision_first = nullptr;
  QComboBox* combo_revision_second = nullptr;
  QSlider* tb_offset = nullptr;
  QWidget* view_panel = nullptr;
  QSplitter* splitter = nullptr;
  Ost_tree_grid* grid = nullptr;

  // ---- state
  uint32_t change_mask = 0;
  std::unique_ptr<IfcRenderer> renderer;
  std::vector<Ifc_Product*> revision_products;
  int first_index = 0;
  int second_index = 0;
  Ifc_Tree_Node* first_node = nullptr;
  Ifc_Tree_Node* second_node = nullptr;
  std::unique_ptr<Prop_Tree_Node> diff_root;
  std::unordered_map<Ifc_Product*, Vector3d> saved_shifts;
  bool last_two_mode = true;
  bool differences_only = true;

  // Both shown and distinct, and the first one's geometry changed.
  bool geometry_changed() const;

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
  void set_image_checked(int id, bool checked);
  void build_ribbon();
  void build_grid();
  void grid_cell_data(GridCellData& cell);

  Host host_;
  Ribbon_Ids ids_;
  bool paint_armed_ = false;  // before-paint ran and after-paint has not
};

// The compare window's ribbon, a row per tab, group and control.
std::span<const Ribbon_Row_Of<Tfrm_ifc_compare>> compare_ribbon_table();
