#pragma once
// One 3D view of a loaded model. It owns its window control (TOpenGl), its camera, the list of
// products it draws (in model-tree pre-order; a product's index is its pick id and the position
// at which every stage of a frame resumes), the state of the progressive frame, picking and
// navigation, the storeys of the model, the selection, measurements and cutting planes. It never
// owns the model: the tree, its nodes and products belong to the model and outlive the view's
// reference to them (attach null before a model is deleted).
//
// The window that shows the view is reached through RendererHost, the plug-ins through
// PluginEvents. Main thread only.
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/dptr_vct.h"
#include "ifc/ifc_grid.h"
#include "render/central_cam.h"
#include "render/math/bounding_box.h"
#include "render/math/vector3.h"
#include "render/measurement_records.h"
#include "render/plugin_events.h"
#include "render/renderer_host.h"
#include "render/storey.h"
#include "render/view_options.h"

class QMouseEvent;
class QWheelEvent;
class QWidget;
class QMenu;
class Ifc_Product;
class Ifc_Tree;
class Ifc_Tree_Node;
class Lay_Tree_Node;

namespace OpenGL {
class Render;
class TOpenGl;
}  // namespace OpenGL

// A window position in pixels.
struct View_Point {
  int32_t x = 0;
  int32_t y = 0;
};

struct View_Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class IfcRenderer : public Text_Sink {
 public:
  using Notify_Event = std::function<void(IfcRenderer& sender)>;
  // The control's wheel event, passed on unchanged: sender, event, handled flag.
  using Mouse_Wheel_Event =
      std::function<void(OpenGL::TOpenGl& sender, QWheelEvent& event, bool& handled)>;

  // Builds the view and its control inside `parent` (which may be null in tests), multisampling
  // the scene with `samples` (0 or 8).
  IfcRenderer(QWidget* parent, int samples, RendererHost& host = NullRendererHost::instance(),
              PluginEvents& plugins = NullPluginEvents::instance());
  // Frees the control first (its render object and context go with it), then the lists.
  ~IfcRenderer() override;
  IfcRenderer(const IfcRenderer&) = delete;
  IfcRenderer& operator=(const IfcRenderer&) = delete;

  // ---- the control's events; a derived view may replace any of them
  virtual void paint();
  virtual void mouse_move(QMouseEvent& event);
  virtual void mouse_leave();
  virtual void mouse_down(QMouseEvent& event);
  virtual void mouse_up(QMouseEvent& event);
  virtual void resize();

  // A new control for the view, replacing the one there is (hidden now, destroyed by the new one
  // once its context shares the display lists).
  void create_gl_control(QWidget* parent, int samples);
  // Antialiasing switched on (8) or off (0): the control's framebuffers are made again with the
  // sample count; the control, its context and the display lists stay.
  void set_antialiasing(int samples);
  // Makes the control's context current (to free GL objects outside a paint); false without one.
  bool make_current();

  // ---- model attachment
  // Attaches a model (null detaches): model box, storeys, product list, no selection,
  // measurements or cutting planes. The camera is left as it is; nothing is redrawn.
  void set_model(Ifc_Tree* tree);
  void rebuild_merged_storeys();
  void rebuild_product_list();
  // Farthest products first along the view direction (only with depth_sorting).
  void sort_by_depth();

  // ---- redraw requests
  // Restarts the frame (and re-sorts draw_order when asked and depth_sorting is on); the control
  // repaints later.
  void invalidate(bool resort);
  // Repaints later, continuing the frame.
  void repaint();
  // Restarts the frame and repaints at once.
  void restart_and_repaint();
  void on_render_ready();
  void on_dbl_click(QMouseEvent& event);
  void on_mouse_wheel(QWheelEvent& event, bool& handled);

  // ---- view operations the attachment uses
  void clear_selection();
  void rebuild_selection();
  void clear_measurements();
  void clear_cutting_planes();
  // Exploded view of the storeys (0, 0, 0 puts the model back together).
  void spread_storeys(double x, double y, double z);
  void move_storey_products(Ifc_Tree_Node* node, Lay_Tree_Node* layer_node, const Vector3d& shift,
                            float elevation);
  // Background scheme 0-4; other values change no colour.
  void set_background(uint32_t scheme);

  // Writes a text at a world point, scaled to keep a roughly constant size on screen (grid axis
  // labels). Within a paint, with the camera's matrix loaded.
  void draw_text_at(const char16_t* text, const Vector3d& point) override;

  RendererHost& host() const { return *host_; }
  PluginEvents& plugins() const { return *plugins_; }

  // ---- fields
  std::vector<Ifc_Product*> products;
  std::vector<Ifc_Product*> draw_order;
  bool model_announce_pending = false;
  uint32_t batch_size = 1000;
  double time_budget = 0.25;
  bool moved_since_press = false;
  uint32_t stage_position = 0;
  uint32_t cap_plane = 0;
  int32_t stage = 0;
  int32_t stage_count = 12;
  bool fast_frames = false;
  int64_t slice_start = 0;        // steady_clock ticks
  int64_t counter_frequency = 0;  // steady_clock ticks per second
  int64_t last_check = 0;
  uint32_t progress_count = 0;
  bool offscreen_render = false;
  QPointer<OpenGL::TOpenGl> control;
  ViewOptions view_options;
  CentralCam camera;
  int32_t near_setting = 10;
  Ifc_Product* hover_product = nullptr;
  InteractionMode mode = 0;
  bool multiple_measure = false;
  InteractionMode result_mode = 0;
  bool result_multiple = false;
  Dptr_vct<Ifc_Tree_Node*> selection{1};
  SelectedSegment segments;
  SelectedSegment preview_segments;
  AreaSelection areas;
  AreaSelection preview_areas;
  SelectedVolume volume_selection;
  bool picking_disabled = false;
  Vector3d coordinates_origin;
  double last_frame_time = 0;
  double frame_time = 0;
  bool move_mode = false;
  bool fly_mode = false;
  double fly_max_step = 10000.0;
  bool fly_fix_z = false;
  bool keep_selection = false;
  bool depth_sorting = true;
  std::vector<Ifc_Product*> hover_list;
  Ifc_Tree* model = nullptr;
  OpenGL::Render* render = nullptr;
  QPointer<QMenu> saved_popup;
  int32_t background_scheme = 0;
  OpenGL::BoundingBox model_box;
  View_Point press_point;
  View_Point last_point;
  CentralCam press_camera;
  bool synthetic_press = false;
  bool zooming = false;
  bool buttons_up = true;
  double min_zoom = 1e-6;
  double max_zoom = 1e6;
  bool double_click_pending = false;
  Ifc_Product* highlighted_product = nullptr;
  Vector3d hover_point;
  CuttingPlane cut_preview;
  OpenGL::BoundingBox selection_box;
  int32_t selection_updates_suspended = 0;
  int32_t offscreen_mode = 0;
  View_Rect band_rect;
  bool band_crossing = false;
  bool band_active = false;

  // Published events ("AfterMouseEnent" is the name the shell binds).
  Notify_Event AfterMouseEnent;
  Notify_Event OnSelectNode;
  Notify_Event OnShowHideNode;
  Notify_Event OnDblClick;
  Notify_Event OnBeforePaint;
  Notify_Event OnAfterPaint;
  Mouse_Wheel_Event OnMouseWheel;

  Storey_Set storeys;
  Storey_Set merged_storeys;

 private:
  void restart_frame() {
    stage = 0;
    stage_position = 0;
  }

  RendererHost* host_;
  PluginEvents* plugins_;
};
