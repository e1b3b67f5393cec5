#pragma once
// What the window's commands act on and its ribbon shows, apart from the widgets: the settings,
// the 3D view, the open model and the choices the window keeps beside them. Commands write this
// state; the ribbon's rules read it and nothing else, so a control shows the state, never the
// other way round. The window owns one; a test builds one over a view of its own and headless
// services, without any window.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ifc_config.h"
#include "render/central_cam.h"
#include "render/ifc_renderer.h"

class Ifc_Tree;

// A camera angle equals a standard direction: whole degrees truncated toward zero, modulo 360.
bool view_angle_is(double angle, int degrees);
// The measuring modes of the length and of the area family.
bool is_length_mode(int32_t mode);
bool is_area_mode(int32_t mode);

// The settings' view modes.
enum : int32_t { k_view_3d = 0, k_view_2d = 1, k_view_3d_projections = 2 };

// How the objects outside the selection show (the tags of the rest's buttons).
enum class Rest_Display : uint8_t { shown = 0, ghosted = 1, hidden = 2 };

// The schedule's day track bar and timeline speed track bar: their ranges.
inline constexpr int k_schedule_last_day = 100;
inline constexpr int k_schedule_fastest = 20;

// What commands ask of whoever shows the workspace, beyond the state itself: the window shows
// the results in its widgets; headless services (tests) only count the asks.
class Workspace_Services {
 public:
  virtual ~Workspace_Services() = default;
  // The measurement result computed again and shown.
  virtual void show_measurement() = 0;
  // The lighting handed to the view again (its texture needs the view's context).
  virtual void show_lighting() = 0;
  // The selection display applied again and the selection's controls refreshed.
  virtual void show_selection() = 0;
  // The side panel placed, shown or closed as the settings say.
  virtual void show_side_panel() = 0;
  // The tree grid's rows filtered again.
  virtual void show_tree() = 0;
  // The change filter handed to whatever else shows the changes (the compare window).
  virtual void show_change_filter() = 0;
  // The schedule's day shown on its track bar.
  virtual void show_schedule_day() = 0;
};

class Workspace {
 public:
  // The view and the model stay the owner's; the workspace follows them as they are replaced.
  // Without settings of its own it acts on the program's.
  Workspace(const std::unique_ptr<IfcRenderer>& view, const std::unique_ptr<Ifc_Tree>& model,
            Workspace_Services& services, Ifc_Config* own_settings = nullptr)
      : view_(view), model_(model), services_(services), own_settings_(own_settings) {}
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // ---- what it acts on
  // The program's settings, or defaults while none are loaded.
  Ifc_Config& settings() const;
  // The 3D view: null only while its owner builds it.
  IfcRenderer* renderer() const { return view_.get(); }
  IfcRenderer& view() const { return *view_; }
  Ifc_Tree* model() const { return model_.get(); }  // null while nothing is open
  Workspace_Services& services() const { return services_; }

  // ---- the choices kept beside the settings and the view
  // The result of the last measurement, kept while no measuring mode is on.
  MeasurementResult measurement;
  // Multiple measuring is on only while Ctrl is held.
  bool ctrl_multiple_measure = false;
  bool schedule_repeat = false;
  bool schedule_playing = false;  // nothing sets it: playing a schedule is not built
  Rest_Display rest_display = Rest_Display::shown;  // the last chosen display of the rest
  // The transparency of "partly transparent": the transparency button switches it.
  uint8_t partial_alpha = 26;
  int schedule_day = 0;     // on the day track bar, 0 to k_schedule_last_day
  int schedule_speed = 15;  // on the speed track bar, 0 to k_schedule_fastest
  // The storey bars' positions: hundredths of the storeys' spread along x, y and z.
  std::array<int32_t, 3> storey_spread{};
  // The cameras of the 3D and the flat views, kept while the other one shows (zoom 0: none yet).
  CentralCam saved_3d_camera;
  CentralCam saved_2d_camera;
  int cut_step = 100;  // millimetres a plane moves by
  // The tree grid's view: 1 the structure, 8 the merged storeys of revisions, 0 none.
  int tree_choice = 1;
  bool grid_shows_structure = true;  // the kind of node the grid's rows hold
  // The view can draw the active selection (its off-screen picture works).
  bool active_selection_possible = true;
  // A newer program is known: the application menu offers the update.
  bool update_available = false;
  // The weight button's caption key: the material last weighed with, the plain quantity once a
  // plug-in has set the density; null while it keeps its own.
  const char* weight_caption_key = nullptr;
  // The member of each measuring family last measured with: its split button takes it.
  int32_t last_length_mode = InteractionMode::measure_edge;
  int32_t last_area_mode = InteractionMode::measure_plane_area;
  // The change kinds the changes tab shows (the view's change-class bits).
  uint32_t change_kinds = 511;

  // ---- what the ribbon's rules read
  int32_t view_mode() const { return settings().view_mode; }
  bool two_d() const { return settings().view_mode == k_view_2d; }
  InteractionMode mode() const { return view_->interaction.mode; }
  InteractionMode result_mode() const { return view_->interaction.result_mode; }
  const ViewOptions& options() const { return view_->view_options; }
  const Minimap& minimap() const { return view_->minimap; }
  bool perspective() const { return view_->camera.field_of_view != 0; }
  bool oblique() const { return view_->camera.oblique; }
  bool has_model() const { return model_ != nullptr; }
  bool has_planes() const { return !view_->view_options.planes.empty(); }
  bool cutting_with_planes() const { return view_->view_options.cutting_enabled && has_planes(); }
  // A slice shows: the whole model's display options do not apply.
  bool slicing() const { return view_->view_options.slice_mode(); }
  bool measured() const;
  // The decimals results are shown with; a stored value outside 0..6 picks no format.
  int result_decimals() const;
  size_t selected() const { return view_->selecting.selection.count(); }
  size_t revision_count() const;
  size_t file_count() const;
  bool has_revisions() const { return revision_count() > 1; }
  // A revision may be opened (one file, no revision yet), files may be added (no revisions).
  bool can_open_revision() const { return has_model() && revision_count() <= 1 && file_count() <= 1; }
  bool can_add_files() const { return has_model() && revision_count() <= 1; }

 private:
  const std::unique_ptr<IfcRenderer>& view_;
  const std::unique_ptr<Ifc_Tree>& model_;
  Workspace_Services& services_;
  Ifc_Config* own_settings_;
};
