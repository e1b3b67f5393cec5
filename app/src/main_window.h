#pragma once
// Tfrm_ifc_view: the program's one main window. The ribbon on top (built from the ribbon table),
// the 3D view in the centre, the side panel with the tree grid's place and the page control of
// the property, location and classification pages, the status bar and the two update panels.
// It is the 3D view's host and the plug-in container's shell. Main thread only.
#include <QMainWindow>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <functional>

#include <map>
#include <random>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialogs/ribbon_rows.h"
#include "ifc/open_file.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "render/central_cam.h"
#include "render/ifc_renderer.h"
#include "render/renderer_host.h"
#include "ui/ribbon/recent_files.h"
#include "ui/ribbon/round_picker.h"
#include "update/ifc_update.h"
#include "workspace.h"

class QDragEnterEvent;
class QFileDialog;
class Project_Entry_Writer;
class QDropEvent;
class QLabel;
class QSessionManager;
class QTimer;
class QTouchEvent;
class QUrl;
class QSlider;
class QSplitter;
class QDockWidget;
class QSpinBox;
class QToolButton;
class QProxyStyle;
class QTabWidget;
class QWidget;
class QWheelEvent;
class Ifc_Location_Bar;
class Tfrm_ifc_compare;
struct File_List_Command;
class Ifc_Tree_Node;
class Ost_tree_grid;
class Lay_Tree_Node;
class Smp_Node;
class Ribbon;
class Ifc_Tree;
class Lay_Tree;
class Window_Message_Event;
class Inert_Web_View;
class Update_Event;
struct Gallery_Entry;
struct Ribbon_Command;
struct Ribbon_Key;
struct Ribbon_Rule;
struct Ribbon_Value_Rule;

// ---- the window's parts: plain structs it holds as private bases, as a form holds its designer
// class, so that its handlers use the widgets and states by name while code outside reaches a
// part only as a whole, through the window's accessors.

// The side panel's widgets: the dock, its header, the tree grid's place and the pages.
struct Side_Panel_Widgets {
  // A dock beside the view on the right, or floating; closed with `tree` 0.
  QDockWidget* pnl_grid = nullptr;
  QWidget* grid_place = nullptr;  // where the tree grid goes
  QSplitter* panel_splitter = nullptr;
  QTabWidget* page_control = nullptr;
  QWidget* sheet_properties = nullptr;
  QWidget* sheet_location = nullptr;
  QWidget* sheet_classification = nullptr;
  QWidget* pnl_float = nullptr;  // the panel's content: header, tree grid, pages
  // The panel's header: caption, expansion level, only-active switch and its three buttons.
  QWidget* pnl_border = nullptr;
  QLabel* pnl_name = nullptr;
  QSpinBox* spin_expand = nullptr;
  QToolButton* btn_only_active = nullptr;
  QToolButton* btn_menu = nullptr;
  QToolButton* btn_expand = nullptr;
  QToolButton* btn_close = nullptr;
  Ost_tree_grid* grid = nullptr;  // the tree grid
  Ost_tree_grid* grid_prop = nullptr;
  Ost_tree_grid* grid_location = nullptr;
  Ost_tree_grid* grid_classification = nullptr;
};

// The two panels above the view that offer the program's and the plug-ins' updates.
struct Update_Panels {
  QWidget* pnl_update = nullptr;
  QWidget* pnl_update_plugins = nullptr;
  QLabel* lbl_update = nullptr;
  QLabel* lbl_update_plugins = nullptr;
  QWidget* btn_update = nullptr;
  QWidget* btn_update_plugins = nullptr;
  bool no_update_notices = false;  // the installation turned the notices off
};

// The status bar: the selection's and the frame time's texts and the location bar's strip.
struct Status_Widgets {
  QLabel* status_selection = nullptr;
  QLabel* status_frame_time = nullptr;
  QWidget* bar_location = nullptr;           // the status bar's strip of the location bar
  Ifc_Location_Bar* location_bar = nullptr;  // owned by bar_location
};

// The plug-ins' unsaved-data flags of a stand-in plug-in (tests).
struct Window_Unsaved_Flags {
  bool project = false;  // the project must be saved
  bool changes = false;  // changes not saved
};
enum class Window_File_Dialog { open, add, save };

// Where tests and tools stand in for the user, the plug-ins or the open itself; empty, the
// window asks and opens for real.
struct Window_Hooks {
  // What open_later runs in place of load_file.
  std::function<bool(const std::u16string& path)> open_file;
  std::function<std::vector<std::u16string>(Window_File_Dialog, const std::u16string& folder,
                                            const std::u16string& name)>
      choose_files;
  std::function<int(std::u16string_view text, unsigned flags, std::u16string_view captions)>
      answer_question;
  // Sees the real file dialog before it runs (pictures).
  std::function<void(QFileDialog&)> on_file_dialog;
  // Stands in for the plug-ins' unsaved-data flags when set.
  Window_Unsaved_Flags* stand_in_flags = nullptr;
};

// What the last open left: the opened file, and the stage times for benchmarks (the pipeline's,
// and the window's own seconds).
struct Load_Record {
  std::u16string opened_path;
  Load_Stage_Times load_times;
  double attach_s = 0;
  double attach_cpu_s = 0;
};

namespace commands {
struct Material;
}

class Tfrm_ifc_view : public QMainWindow,
                      public RendererHost,
                      public plugin::Shell,
                      private Side_Panel_Widgets,
                      private Update_Panels,
                      private Status_Widgets,
                      private Window_Hooks,
                      private Load_Record {
 public:
  explicit Tfrm_ifc_view(QWidget* parent = nullptr);
  ~Tfrm_ifc_view() override;
  Tfrm_ifc_view(const Tfrm_ifc_view&) = delete;
  Tfrm_ifc_view& operator=(const Tfrm_ifc_view&) = delete;

  // ---- what tests, tools, the compare window and the crash reporter reach
  IfcRenderer* get_renderer() const { return renderer.get(); }
  Ifc_Tree* get_model_tree() const { return model_tree.get(); }
  Ribbon* get_ribbon() const { return ribbon; }
  plugin::PluginContainer& get_plugins() { return plugins; }
  bool in_host_mode() const { return host_mode; }
  uint8_t get_partial_alpha() const { return workspace_.partial_alpha; }
  const std::map<const char16_t*, bool>& get_expanded_groups() const { return expanded_groups; }
  Tfrm_ifc_compare* get_compare_window() const { return compare_window.get(); }
  Round_Picker* get_round_picker() const { return round_picker.get(); }
  QTimer* get_timer_schedule() const { return timer_schedule; }
  Ifc_Update* get_update_checker() const { return update_checker.get(); }
  LastOpenedFilesExtraPane* get_recent_pane() const { return recent_pane.get(); }
  LastOpenedFilesMenu* get_recent_open_menu() const { return recent_open_menu.get(); }
  const Side_Panel_Widgets& panel_widgets() const { return *this; }
  Update_Panels& update_panels() { return *this; }
  const Status_Widgets& status_widgets() const { return *this; }
  Window_Hooks& hooks() { return *this; }
  Load_Record& load_record() { return *this; }

  // The ribbon id of a control, menu, bar or tab of the table; 0 for an unknown name.
  int control(std::string_view name) const;
  // The table's name of a ribbon id; empty when it has none.
  std::string control_name(int id) const;

  // ---- construction pieces
  void update_title(bool loading);
  std::u16string get_opened_file() const { return opened_path; }
  void set_up_language_menu(int menu, int);
  // The tab the window opens on.
  void set_up_first_tab(int tab, int);
  // A control shown only when the program runs with "-debug".
  void set_up_debug_control(int item, int);
  // The control's hint: the text of its name's ".hint" key.
  void set_up_hint(int item, int);
  void language_item_click(int id);
  void localize_ribbon();
  void load_metallic_texture();
  void post_repaint();
  void btn_close_app_click(int id);

  // The lighting texture: 128 x 128 RGB texels, each byte darkened by 51 (never below 0).
  static constexpr int k_texture_side = 128;
  static constexpr size_t k_texture_bytes = size_t(k_texture_side) * k_texture_side * 3;
  static constexpr uint8_t metallic_texel(uint8_t b) { return b > 51 ? uint8_t(b - 51) : 0; }

  // ---- ribbon state
  // What the commands act on and the ribbon's rules read.
  Workspace& workspace() { return workspace_; }
  const Workspace& workspace() const { return workspace_; }
  // A row's command for its control: the window's, or one over the workspace followed by a
  // refresh of the ribbon.
  void run_command(const Ribbon_Command& command, int id);
  void update_ribbon() override;
  void update_selection_buttons();
  void set_button_checked(int id, bool checked);
  bool is_button_checked(int id) const;
  void set_split_button_face(int split, int variant);

  // ---- input
  // Key down and up of the form and its grids; a swallowed key becomes 0.
  void form_key_down(int& key, Qt::KeyboardModifiers shift, char16_t character = 0);
  void form_key_up(int& key, Qt::KeyboardModifiers shift);
  void renderer_mouse_wheel(QWheelEvent& event, bool& handled);
  // Two-finger touches on the view: zoom (more than 10 pixels), turn (more than 1 degree), tap.
  bool view_touch(QTouchEvent& event);
  // True when a prompt about unsaved data was cancelled (the window then stays open).
  bool query_unsaved_data();
  // The session ends (logout, shutdown).
  void commit_data(QSessionManager& manager);
  // The system ends the program (SIGTERM, SIGHUP): the ordinary close without prompts, since
  // nobody may be there to answer them.
  void close_for_system();

  // ---- first show and panels
  void apply_panel_sizes();
  void store_panel_sizes();
  // The window's placement and the panel sizes into the settings: at the close, while the
  // panels are still shown, and again by the destructor.
  void store_window_layout();

  // ---- the side panel's tree grid (side_panel.cpp)
  void build_side_panel();
  // The header menu of a grid of the window without its print command; the tree and property
  // grids also get the grids' context menu.
  void set_up_grid_menus(Ost_tree_grid& which);
  // The grids' context menu: the tree's and the property page's.
  void set_up_grid_popup(int menu, int);
  Smp_Node* tree_view_root(int choice) const;
  std::u16string tree_view_caption(int choice) const;
  void clear_grid_roots();
  void refresh_tree_checks();
  void grid_select_row(int row);
  // ---- showing, docking and floating the panel (side_panel_dock.cpp)
  void update_side_panel();
  void update_panel_caption();
  // The tree-view buttons (their tags are the views), the merge modes, and `k_panel_close`.
  void btn_show_tree_click(int id);
  static constexpr int k_panel_close = -1;
  // The structure's and the groups' split buttons: a click on a view of theirs releases it.
  void btn_tree_family_click(int id);
  // The merged storeys of revisions, by the merge mode of the tag (tree_merged_storeys + mode).
  void btn_merge_storey_click(int id);
  void show_tree_view(int tag, bool showing, int merge_mode);
  void btn_undock_window_click(int id);
  void btn_only_active_click(int id);
  void btn_expand_all_click(int id);
  // The header's two buttons open their menus.
  void set_up_expand_popup(int menu, int);
  void set_up_views_popup(int menu, int);
  void btn_menu_click();
  void btn_expand_click();
  void btn_copy_click(int id);
  void freeze_grid(Ost_tree_grid* which);
  // The separator beside the docked panel and between the tree and the pages (touch mode).
  void set_separator_width(int width);
  int separator_width() const;
  // The floating panel's rectangle into DockLeft..DockBottom.
  void store_floating_rect();
  // ---- expanding, filtering and sorting the tree grid (side_panel.cpp)
  void spin_expand_change();
  // Expands the nodes above the level and collapses the others; the deepest level met.
  int expand_to_level(int level);
  void expand_to_storeys();
  // Hides and shows the layer rows by the revision flags of the setting `show`.
  void apply_revision_filter();
  // A click on the header of a layer view sorts by name or description.
  void grid_header_click(int col, int x);
  void grid_checkbox_click(Smp_Node* node, bool alt);
  // Moves the tree grid to the row of a model object.
  void select_tree_node(Ifc_Tree_Node* node);
  // A pick in the view: the tree follows the first selected object.
  void renderer_select_node();
  void after_selection_change();
  // ---- the property, location and classification pages (property_pages.cpp)
  void build_property_pages();
  void show_object_properties(Ifc_Tree_Node* node);
  void show_layer_node_properties(Lay_Tree_Node* node);

  // ---- whole classes in or out of the view, the partial transparency's step
  // Sets or clears the active bit of every node of the type, in pre-order; with refresh the view
  // takes the new states. Nothing without an open model.
  void set_type_active(int32_t type_id, bool active, bool refresh);
  // Puts the files of the file list that are shown into the model tree (in list order) and takes
  // the others out, then rebuilds what depends on the tree: node table, layer branches, tree grid,
  // the view's lists, the change display, the ribbon.
  void apply_shown_files();
  // The view's lists after the model tree's roots changed: merged storeys, their spread by the
  // storey sliders, the product list; the minimap is framed anew.
  void rebuild_view_lists();
  // After node states changed: selection, colours, projection planes, measurement result, the
  // location bar's buttons, redraw.
  void refresh_after_visibility_change();
  void btn_hide_spaces_click(int id);
  void btn_show_spaces_click(int id);
  void btn_hide_grids_click(int id);
  void btn_show_grids_click(int id);
  void btn_transparency_increase_click(int id);
  void btn_64bit_click(int id);
  void bar_grid_caption_click(int id);
  void set_up_list_popup(int menu, int);

  // ---- the revision list, the file list and the revision compare window
  // (main_window_compare.cpp). The compare window is made on first use and goes before the model.
  void btn_revision_list_click(int id);
  void btn_file_list_click(int id);
  // The lists' open button runs the ribbon's command that opens a revision or adds files, when
  // the workspace allows it.
  File_List_Command file_list_command(bool revisions);
  void compare_selected(int id);
  void open_compare_window(Ifc_Tree_Node* node);
  // Empties and hides the compare window (before the model it shows changes or goes).
  void hide_compare_window();

  // ---- location bar: the side tree's selection shown as a path; a chosen node is selected
  void location_node_chosen(Smp_Node* node);

  // ---- opening files: the open command's code serves these
  // What a load made: the model (null when none was loaded), its offset from the file's
  // coordinates and the file name its project rows show.
  struct Load_Result {
    Ifc_Tree* model = nullptr;
    Vector3d offset;
    std::u16string file_name;
    explicit operator bool() const { return model != nullptr; }
  };
  Load_Result load_file(const std::u16string& path);
  // Queues the open to run after the current handler has returned (paint, drop); it runs
  // open_file, which is load_file unless a test watches the opens.
  void open_later(std::u16string path);
  // Files dropped on the window: the first local file opens; false when there is none.
  bool drop_files(const QList<QUrl>& urls);

  // ---- opening, adding, revisions, attaching and closing (open_files.cpp)
  void open_revisions(const std::u16string& path);
  void add_files(const std::vector<std::u16string>& paths);
  bool attach_model(Ifc_Tree* tree);
  void close_model();
  void btn_open_click(int id);
  void btn_add_ifc_on_click(int id);
  void remember_opened_file(const std::u16string& path);
  void remember_added_files();
  void remember_revisions();
  // Members of later commands, as far as opening a model needs them.
  void set_3d_view();
  void reset_zoom();
  void show_all_changes();
  void apply_change_filter();
  // The change filter handed to the compare window.
  void show_change_filter();
  // The "changes" tab shown or left: the view colours by change kind only while it is shown.
  void show_change_display(bool shown);
  // The change-kind buttons show on when their image is their tag + 8 (main_window_changes.cpp).
  bool is_tag_button_checked(int id) const;
  void set_tag_button_checked(int id, bool checked);
  bool has_revisions() const;
  void btn_open_revision_on_click(int id);
  void show_change_column(bool shown);
  void refresh_tree_grid();
  void collapse_tree_grid();
  void empty_grids();
  void clear_location_bar();
  void reset_storey_controls();
  Vector3d storey_spread() const;
  // The tree grid's view: 1 the structure, 8 the merged storeys of revisions.
  static constexpr int tree_structure = 1;
  static constexpr int tree_merged_storeys = 8;

  // ---- project files and the unsaved-data questions (project_save.cpp)
  void btn_save_qpf_click(int id);
  void btn_save_as_qpf_click(int id);
  bool save_project();
  bool save_project_as();
  bool write_project_file(const std::u16string& path);
  void after_project_saved(const std::u16string& path, bool replaced,
                           const std::vector<std::u16string>& stored);
  bool ask_save_project_for_plugins();
  bool ask_discard_plugin_data();
  // The plug-ins' unsaved-data flags: the container's, or a stand-in plug-in's when set (tests).
  using Unsaved_Flags = Window_Unsaved_Flags;
  bool is_save_qpf_needed() const;
  bool is_save_changes_needed() const;
  void reset_save_qpf();
  void reset_save_changes();

  // ---- the dialogs of these commands; tests answer them in place of the user
  using File_Dialog = Window_File_Dialog;
  std::vector<std::u16string> show_file_dialog(File_Dialog kind, const std::u16string& folder,
                                               const std::u16string& name);
  // The message dialog with the program's caption; the button captions from the key.
  int ask(std::u16string_view text, unsigned flags, std::string_view captions_key);

  // ---- commands on the model (view_commands.cpp, selection_commands.cpp, camera_commands.cpp)
  void wire_view_commands();
  void btn_resetuj_click(int id);
  // Double clicks in the view and in the tree grid: zoom to the selection.
  void renderer_dbl_click();
  void grid_dbl_click();
  void tb_storey_change(int value = 0);
  // A storey bar moved: its position is the spread along its axis.
  template <int axis>
  void tb_storey_axis_change(int position);
  void show_storey_spread();
  void btn_storey_resetClick(int id);
  void tb_fov_change(int value);
  void apply_selection_display();
  void btn_select_groupClick(int id);
  void btn_activate_allClick(int id);
  // The view's context menu is rebuilt each time it opens.
  void viewer_popupPopup(int menu);
  void set_up_view_popup(int menu, int);
  // The hosted bars' ranges: the storey bars spread x and y both ways, z only upwards.
  void set_up_storey_bar(int bar, int);
  void set_up_fov_bar(int bar, int);
  // cut_commands.cpp
  void cmb_cut_change(int index);

  // ---- measuring (measure_commands.cpp, measure_results.cpp)
  void wire_measure_commands();
  static bool is_area_mode(int mode);
  // The measuring mode is on (switched on when it is not) and the ribbon shows it.
  void ensure_measure_mode(int32_t mode);
  void btn_round_click(int id);
  // A material's button, and a density typed into its edit (their tags are the material).
  void btn_weight_type_click(int id);
  void edit_density_change(int id);
  void weigh_with(const commands::Material& material, double density);
  void set_up_density_edit(int edit, int);
  // The user's own counting unit typed.
  void edit_user_unit_change(int id);
  void btn_from_selection_click(int id);
  void ribbon_tab_changed(int tab);
  void renderer_after_mouse();
  // The ribbon again: the unit captions follow the units chosen.
  void update_unit_captions();
  void popup_weight_on_popup(int id);
  void popup_user_unit_on_popup(int id);
  void set_up_round_picker(int button, int);
  void create_round_picker();
  void round_picker_changed();
  // The text a result edit shows (tests read the edits through it); empty for a control that
  // shows no result.
  std::u16string measure_text(std::string_view edit) const;

  // ---- the schedule tab (schedule_commands.cpp)
  void wire_schedule_commands();
  void set_up_day_bar(int bar, int);
  void set_up_day_edit(int edit, int);
  void set_up_speed_bar(int bar, int);
  QSlider* schedule_days() const;
  void tb_schedule_mouse_down();
  void tb_schedule_mouse_up();
  // The day track bar's thumb taken (1) or let go (0).
  void tb_schedule_thumb(int taken);
  void edit_schedule_day_on_change(int day);
  void tb_timeline_speed_change(int speed);
  // The day track bar shows the workspace's day.
  void show_schedule_day();

  // ---- RendererHost
  void request_frame_continuation() override;
  void set_status_text(StatusPanel panel, std::u16string_view text) override;
  void show_active_selection_button(bool shown) override;
  void compute_measurement_result() override;
  MeasurementResult measurement_result() const override;
  void update_regenerate_button() override;
  void set_offset_point(const Vector3d& point) override;
  int model_file_count() const override;
  Lay_Tree* layer_tree() const override { return owned_layer_tree.get(); }
  void store_setting(std::string_view key, double value) override;
  void show_driver_message(std::u16string_view text, bool error) override;

  // ---- appearance, options, update check, notifications, help and about (main_window_shell.cpp)
  // Built by the constructor once the ribbon is localised.
  void create_shell_parts();
  void wire_shell_commands();
  void btn_change_color_scheme_click(int id);
  void apply_skin();
  void btn_touch_mode_click(int id);
  // Sizes, fonts and looks of the touch mode as the settings hold it.
  void apply_touch_mode();
  void apply_touch_fonts(bool touch);
  void restore_quick_access();
  void store_quick_access();
  void build_recent_pane();
  void set_up_recent_open_menu(int menu, int);
  void set_up_recent_added_menu(int menu, int);
  void set_up_recent_revision_menu(int menu, int);
  bool open_recent_file(const std::u16string& path);
  bool add_recent_file(const std::u16string& path);
  bool open_recent_revision(const std::u16string& path);
  void btn_about_click(int id);
  void btn_update_click(int id);
  void btn_update_pluginsClick(int id);
  void btndx_storeClick(int id);
  void btndx_pelko_on_click(int id);
  void btndx_install_design_on_click(int id);
  void btn_user_manualClick(int id);
  void btn_web_link_click(int id);
  // The help button (F1) and the plug-ins' help files after the program's own entries.
  void set_up_help_menu(int menu, int);
  void btn_advanced_optionsClick(int id);
  void set_minimap(const std::function<void(Minimap&)>& change);
  void btn_minimap_click(int id);
  void btn_minimap_background_click(int id);
  void btn_minimap_size_click(int id);
  void btn_minimap_position_click(int id);
  void btn_minimap_show_type_click(int id);
  void btn_set_coordinate_centerClick(int id);
  void btn_reset_coordinate_centerClick(int id);
  void btn_regenClick(int id);
  void btn_active_selectionClick(int id);
  int location_bar_image_index(int type_id) const;
  void handle_update_event(Update_Event& event);
  // The gallery shows in its group from the start.
  void set_up_notification_gallery(int gallery, int bar);
  void fill_notification_gallery();
  void show_notification_popup();
  void open_notification_popup(Notification& notice);
  void notification_item_click(const Gallery_Entry& entry);
  void refresh_notifications(int id);

  // ---- plugin::Shell
  void post_plugin_call(std::shared_ptr<plugin::Main_Thread_Call> call) override;
  IfcRenderer* plugin_renderer() override { return renderer.get(); }
  Ifc_Tree* plugin_model_tree() override { return model_tree.get(); }
  Lay_Tree* plugin_layer_tree() override { return owned_layer_tree.get(); }
  const std::u16string& plugin_opened_path() override { return opened_path; }
  bool plugin_open_file(const std::u16string& path) override;
  bool plugin_save_project() override { return save_project(); }
  uintptr_t plugin_window_id() override { return uintptr_t(winId()); }
  void* plugin_ribbon() override { return ribbon; }
  Ribbon* plugin_ribbon_layer() override { return ribbon; }
  int plugin_control(std::string_view name) override { return control(name); }
  QTabWidget* plugin_page_control() override { return page_control; }
  void show_plugin_message(const std::u16string& text) override;
  void flush_deferred_deletions() override;
  void show_plugin_notice(const std::u16string& text) override;
  QWidget* plugin_dialog_owner() override { return this; }
  void release_running_lock() override;
  void take_running_lock() override;
  bool plugin_show_structure_grid(bool with_properties) override;
  std::array<int32_t, 3> plugin_storey_spread() override;
  std::array<int32_t, 3> plugin_set_storey_spread(const std::array<int32_t, 3>& positions) override;
  // What plug-in operations run of the window's commands (main_window_plugins.cpp).
  void plugin_refresh_after_visibility_change() override;
  void plugin_apply_selection_display() override;
  void plugin_show_selection_colour(bool on) override;
  void plugin_show_current_object(Ifc_Tree_Node* node) override;
  void plugin_show_property_row(Smp_Node* row, int column) override;
  void plugin_set_3d_view(double field_of_view) override;
  void plugin_set_2d_view() override;
  void plugin_show_projections() override;
  void plugin_update_ribbon() override;
  void plugin_clear_measurements() override;
  void plugin_show_rounding(int32_t decimals) override;
  void plugin_show_measure_tab() override;
  void set_up_measure_tab(int tab, int);
  void plugin_compute_measurement_result() override;
  void plugin_show_weight_caption() override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // ---- members (declaration order is the order of their destruction, reversed)
  std::unique_ptr<IfcRenderer> renderer;
  std::unique_ptr<Ifc_Tree> model_tree;  // null while nothing is open
  // The open model's layer tree (RendererHost::layer_tree answers with it).
  std::unique_ptr<Lay_Tree> owned_layer_tree;
  bool syncing_selection = false;
  bool restart_on_close = false;
  plugin::PluginContainer plugins;
  bool host_mode = false;
  Ribbon* ribbon = nullptr;
  QWidget* view_panel = nullptr;  // holds the 3D view's control
  // The empty root each grid of the window is set up with (so the tree commands of its header
  // menu are offered); no grid keeps it.
  std::unique_ptr<Ifc_Tree_Node> grid_root_placeholder;
  // ---- the property, location and classification pages
  std::map<const char16_t*, bool> expanded_groups;  // a property group's caption: expanded
  std::unique_ptr<Smp_Node> classification_root;      // owns the classification rows shown
  int previous_page = 0;
  // The compare window is made on first use and goes before the model.
  std::unique_ptr<Tfrm_ifc_compare> compare_window;
  std::unique_ptr<Round_Picker> round_picker;
  QTimer* timer_schedule = nullptr;
  // ---- appearance, update check, notifications, help
  std::unique_ptr<Ifc_Update> update_checker;
  std::unique_ptr<LastOpenedFilesExtraPane> recent_pane;
  std::unique_ptr<LastOpenedFilesMenu> recent_open_menu;
  std::unique_ptr<LastOpenedFilesMenu> recent_added_menu;
  std::unique_ptr<LastOpenedFilesMenu> recent_revision_menu;
  std::mt19937 popup_random;  // seeded with the time; tests set their own
  Inert_Web_View* web = nullptr;

  void build_form();
  void build_location_bar();
  void build_panel_dock();
  void build_ribbon();
  void set_up_renderer(int samples);
  void handle_message(Window_Message_Event& message);
  void form_show();
  bool closing_for_system_ = false;

  // Sets the busy flag and blocks plug-in events for one open, add or revision, on every way out.
  class Model_Busy {
   public:
    explicit Model_Busy(Tfrm_ifc_view& window);
    ~Model_Busy();
    Model_Busy(const Model_Busy&) = delete;
    Model_Busy& operator=(const Model_Busy&) = delete;

   private:
    Tfrm_ifc_view& window_;
    bool events_were_blocked_;
  };
  void load_revision(const std::u16string& path);
  void load_added_files(const std::vector<std::u16string>& paths);
  bool model_busy_ = false;
  // What the commands act on: the settings, the view, the model and the choices kept beside
  // them; the services show what they changed in this window's widgets.
  std::unique_ptr<Workspace_Services> workspace_services_;
  Workspace workspace_;
  // The tree grid and the ribbon show the model: at once, or inside a load once at its end.
  void refresh_model_views();
  void show_model_views();
  bool model_views_stale_ = false;
  // Runs each row's set-up once the window has its parts.
  void set_up_rows();
  // The menus and the gallery the window opens or fills itself, as their rows' set-ups gave them.
  struct Set_Up_Controls {
    int expand_popup = 0;
    int views_popup = 0;
    int list_popup = 0;
    int notification_gallery = 0;
    int view_popup = 0;
    int day_bar = 0;
    int measure_tab = 0;
    int storey_bars[3] = {};
    int round_button = 0;
    int density_edits[4] = {};  // by material
  };
  Set_Up_Controls set_up_controls_;

  // Runs the work now, or after the load or save under the wait window has ended (in order).
  void run_when_idle(std::function<void()> work);
  void run_deferred();

  // The ribbon's rules with their controls' ids and tags, found once when the ribbon is built.
  template <class Rule>
  struct Resolved {
    int id;
    std::intptr_t tag;
    const Rule* rule;
  };
  using Resolved_Rule = Resolved<Ribbon_Rule>;
  std::vector<Resolved_Rule> rules_;
  std::vector<Resolved_Rule> selection_rules_;
  std::vector<Resolved_Rule> measurement_rules_;
  void apply_rules(std::span<const Resolved_Rule> rules);
  using Resolved_Value_Rule = Resolved<Ribbon_Value_Rule>;
  std::vector<Resolved_Value_Rule> value_rules_;
  std::vector<Resolved_Value_Rule> selection_value_rules_;
  std::vector<Resolved_Value_Rule> measurement_value_rules_;
  // With the texts, the edits' texts as well: at a menu's opening, and the results'.
  void apply_value_rules(std::span<const Resolved_Value_Rule> rules, bool with_texts = false);
  // The keys with their controls' and tabs' ids.
  struct Resolved_Key {
    int id;
    int tab;  // 0: every tab
    const Ribbon_Key* key;
  };
  std::vector<Resolved_Key> keys_;
  // Shortcuts bound to a tab follow the tab shown.
  void apply_tab_keys(int tab);
  // The control a held key keeps down (0 none).
  int held_key_control(int qt_key) const;
  // The link of a control in the container its row puts it in (0 none).
  int own_link(std::string_view name) const;
  Ribbon_Ids ids_;
  bool shown_once_ = false;
  QProxyStyle* separator_style_ = nullptr;
  bool placing_panel_ = false;  // update_side_panel moves the dock: no user move to record
  bool first_paint_pending_ = true;
  std::vector<int> language_items_;
  std::vector<uint8_t> metallic_texels_;
  bool texture_pending_ = false;
  int texture_light_mode_ = 0;
  std::vector<std::function<void()>> deferred_;
  QTimer* deferred_timer_ = nullptr;
  // Gesture state: the last pinch distance and rotation angle.
  double pinch_distance_ = 0;
  double rotation_angle_ = 0;
  quint64 touch_start_ms_ = 0;
  bool touch_moved_ = false;
  bool touch_two_fingers_ = false;
};

// The file the command line names first; empty when the first argument is missing, empty or a
// switch (begins with "-").
std::u16string command_line_file();
// The least width and height of the side panel and its property pages.
inline constexpr int panel_least_size = 100;
// A side panel's size: the stored one, kept 100 pixels inside the available room, never below
// panel_least_size.
int panel_size(int available, int stored);

// The transparency step of the alpha button: none -> partial -> full -> none, in 2D 255 <-> 0.
int next_alpha(int alpha, bool two_d, int partial = 26);
// A camera angle and a whole-degree direction agree modulo 360 (the angle truncated).
bool angles_equal_mod_360(double angle, int degrees);

// The services through which the window's workspace shows what its commands changed.
std::unique_ptr<Workspace_Services> make_window_services(Tfrm_ifc_view& window);

// The one main window while it exists; null otherwise.
extern Tfrm_ifc_view* main_window;
