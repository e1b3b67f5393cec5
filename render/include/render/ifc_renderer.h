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
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dptr_vct.h"
#include "ifc/ifc_grid.h"
#include "ifc/mesh_gate.h"
#include "render/central_cam.h"
#include "math/bounding_box.h"
#include "math/vector3.h"
#include "render/measurement_records.h"
#include "render/measurement_result.h"
#include "render/minimap.h"
#include "render/plugin_events.h"
#include "render/renderer_host.h"
#include "render/storey.h"
#include "render/view_options.h"

class QImage;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class Ifc_Product;
class Ifc_Tree;
class Ifc_Tree_Node;
class Lay_Tree_Node;
class Background_Lists;
class Display_List_Workers;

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

// The stages of the progressive frame, in drawing order; the frame is complete at
// frame_stage_count. The stage table of the frame has one step for each.
enum class Frame_Stage : int32_t {
  opaque_faces,
  section_caps,
  edges,
  selected_edges,
  projection_0,
  projection_1,
  projection_2,
  overlays,
  transparent,
  ghost,
  labels,
  pick_image,
};
inline constexpr Frame_Stage frame_stage_count = Frame_Stage(int32_t(Frame_Stage::pick_image) + 1);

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
  // The threads compiling display lists ahead (0 until a model heavy enough needed them) and the
  // lists they compiled that the view took, since the view was made.
  int list_worker_threads() const;
  size_t lists_from_workers() const;

  // ---- model attachment
  // Attaches a model (null detaches): model box, storeys, product list, no selection,
  // measurements or cutting planes. The camera is left as it is; nothing is redrawn.
  void set_model(Ifc_Tree* tree);
  void rebuild_merged_storeys();
  void rebuild_product_list();
  // The products of the model's tree, in tree order.
  static std::vector<Ifc_Product*> model_products(const Ifc_Tree* tree);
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

  // ---- the progressive frame (progressive_frame.cpp) and its stage passes (frame_*.cpp)
  // Checks made in a pass and work units (triangles) drawn since the last check.
  struct Pass_Counter {
    uint32_t checks = 0;
    uint64_t units = 0;
  };
  // One slice of the frame; true when the frame is complete or in fast mode.
  bool draw_frame();
  // Counts one product; reads the clock every batch of work units. True when the pass must stop.
  bool budget_check(Pass_Counter& counter);
  // Waits at a clock check for the GL's work up to the previous check (all of it without sync
  // objects); end_batches lets go of the slice's last mark.
  void wait_for_batches();
  void end_batches();
  // One draw pass of the plug-ins. Their time is not charged to the batch: when they use up the
  // slice's budget, plugin_overrun ends the slice after the current stage step, batch unchanged.
  void plugin_draw_pass(int32_t pass, uint32_t id_base);
  // Work units between two clock checks in the current stage.
  uint32_t stage_batch_size() const;
  // Reads frame_clock, else the steady clock, in counter_frequency ticks.
  int64_t read_clock() const;
  // The threads that compile display lists ahead of a pass (made on the first call; main thread,
  // the view's context current).
  Display_List_Workers* list_workers();
  // The gate of the shown products' meshes: the model's, or, for products shown without their
  // model (the comparison window's), the view's own, which no edit opens; their lists are
  // compiled within one pass.
  Mesh_Gate& mesh_gate();
  // Hands the meshes of an attached model large enough for the list workers to all of them at
  // once: they compile while the window finishes the open; the first opaque pass compiles what
  // is left with them and takes the lists (the view's context current).
  void prepare_display_lists();
  // The same for a model whose load still runs (its geometry stands): its lists compile while
  // the load ends, and its attach keeps them. The shown model stays drawable meanwhile. Either
  // compile ends, its lists no product took deleted, before the model's meshes change or go
  // (its mesh gate asks; the view's context is made current then).
  void compile_lists_ahead(Ifc_Tree& tree);
  // Each pass answers false when the budget stopped it (it resumes at stage_position).
  bool draw_opaque_faces();
  bool draw_section_caps(uint32_t plane);
  bool draw_edges();
  bool draw_selected_edges_unclipped();
  bool draw_projection(int kind);
  bool draw_transparent();
  bool draw_clipped_ghost();
  void draw_stage_overlays();
  void draw_hover_highlight();
  void draw_highlighted_product(Ifc_Product* product);
  // Calls the product colour function for every product with the options.
  void update_colors(const ViewOptions* options);

  // ---- cutting planes as GL clip planes, and their squares (clip_planes.cpp)
  void set_clip_planes();
  // all: planes below the count except `index` clip; otherwise only `index` does.
  void enable_clip_planes(bool all, int index);
  void draw_cutting_plane(const Vector3d& normal, const Vector3d& point, bool outline, bool filled,
                          bool active);

  // ---- projection and fitting (view_fit.cpp)
  // Zoom limits and the projection matrix (identity first when `reset`).
  void set_projection(bool reset);
  // Fits the world box into the view with `margin` pixels on every side.
  void zoom_to_box(const Vector3d& min, const Vector3d& max, int32_t margin);

  // ---- the measurement over the model (measurement_overlay.cpp)
  // Committed areas, segments and points (stage 7 and the flat projections).
  void draw_measurements(bool in_projection);
  // The value labels of the committed lists (stage 10) or of the preview (after the frame),
  // worded by result_mode with the host's result.
  void draw_measure_labels(bool preview);
  // The hover preview of the measuring and cutting modes.
  void draw_cut_helpers(bool in_projection);
  // One label box at a world point, sized to stay steady on screen.
  virtual void draw_value_label(const std::u16string& text, const Vector3d& point);
  // The three-line coordinates box at a world point.
  virtual void draw_coordinates_label(const std::u16string& x, const std::u16string& y,
                                      const std::u16string& z, const Vector3d& point);
  // Label boxes are more opaque on the dark grey background.
  uint8_t label_box_alpha() const;

  // The identifier image of the products (picking.cpp): the whole view, or the 3 x 3 pixels
  // around (x, y).
  void render_pick_image(bool whole, int32_t x, int32_t y);

  // ---- cutting planes added by a click or a plug-in (cutting_plane_creation.cpp)
  // The one way in for planes: names it ("A" to "Z" by cutting_plane_counter), appends it and
  // makes it active. Refused (false; list and counter unchanged) when the view has as many
  // planes as it can clip with, or the normal is zero.
  bool add_cutting_plane(CuttingPlane plane);
  // The planes the view can clip with: max_planes, or fewer when the driver offers fewer.
  int32_t plane_limit() const;
  // cut_preview for the current cutting mode from the hover; false when the mode has nothing
  // to build it from (no face or edge under the cursor).
  bool update_cut_preview();
  // Updates the preview and draws its square; nothing when it cannot be built.
  void draw_cut_preview();

  // ---- the minimap over a corner of the view (minimap.cpp)
  void draw_minimap();

  // ---- visibility, selection and view operations (view_operations.cpp). Each visibility
  // operation does nothing without a model; the caller recolours and redraws.
  void show_all();
  // Hides every node; transparent bits stay.
  void hide_all();
  void show_all_transparent();
  void show_node(Ifc_Tree_Node* node, bool descendants);
  void hide_node(Ifc_Tree_Node* node, bool descendants);
  void show_node_transparent(Ifc_Tree_Node* node, bool descendants);
  void hide_selected();
  void show_selected();
  void show_selected_transparent();
  // The nodes that are not selected.
  void show_rest();
  void hide_rest();
  void show_rest_transparent();
  // Everything hidden, then the selection shown.
  void isolate_selection();
  // Everything transparent, then the selection shown opaque.
  void ghost_rest();
  // Clears the selected bit of the openings under the node (of the whole tree for null).
  void unselect_openings(Ifc_Tree_Node* node);
  // Selects the parent of every selected node with the parent's descendants except openings.
  void select_parents();
  // While suspended, select_subtree does not rebuild the selection; the last resume does.
  void suspend_selection_updates();
  void resume_selection_updates();
  // The box of the selection's active products, visible or not.
  void update_selection_box();
  // The diagonal of the selection box; 0 while it is stale.
  double selection_size();
  // Backspace (8) selects the parents, "-" makes the selection more visible, "." less; other
  // keys and an empty selection change nothing.
  void key_press(char16_t key);
  // The camera fitted with a margin of 40 pixels to every active product, the selection or the
  // node; nothing for an empty selection, a null node or an empty box.
  void zoom_all();
  void zoom_to_selection();
  void zoom_to_node(Ifc_Tree_Node* node);
  // Centre, half size and spacing of the flat projections from the visible model (only while the
  // projections are shown).
  void update_projection_planes();

  // ---- the picture read back, and screenshots (screenshot.cpp)
  // The picture of the current viewport as an image (front and back are the same colour
  // attachment of the control's framebuffer). With a buffer, its w x h x 3 RGB bytes bottom row
  // first go there and the image is null; a buffer shorter than that is left untouched.
  QImage read_pixels_png(uint8_t* buffer, size_t buffer_size, bool front);
  QImage read_pixels_bitmap(bool front);
  // A whole frame drawn at once at width x height (clamped to the view and the largest viewport),
  // without overlays; leave_out 0 draws everything, 1 leaves the background white and the
  // plug-ins' drawings out, any other value the plug-ins' drawings only. Null for a size <= 0.
  QImage render_screenshot(int32_t width, int32_t height, uint8_t* buffer, size_t buffer_size,
                           int32_t leave_out);

  // ---- picking, hover and rectangle selection (picking.cpp, band_selection.cpp,
  // product_ordering.cpp)
  // Draws every pickable product in the colour of its index, then the plug-ins' pick pass.
  void draw_pick_ids(CentralCam& view_camera);
  // Visible and active; openings only while selected; not transparent with opaque-only picking;
  // with changes shown, only products whose change bits meet the class mask.
  bool is_pickable(const Ifc_Product& product) const;
  // The product under the pixel (null for the background and plug-in objects); its point goes
  // to hover_point and, unless hover_only, to the camera's pivot. A plug-in object's id goes to
  // the plug-in click unless hover_only. Leaves the identity modelview loaded.
  Ifc_Product* read_pick(int32_t x, int32_t y, bool hover_only);
  // The pick of a button press: hover_product and the pivot (kept with alt), then the products
  // nearest the pivot first.
  void hover_pick(int32_t x, int32_t y, bool alt);
  // The highlight under the cursor while no button is held (read from the frame's pick image).
  void hover_at(int32_t x, int32_t y);
  // Selects the products inside band_rect as seen through `view_camera`.
  void select_in_rectangle(CentralCam& view_camera);
  bool point_in_band(const Vector3d& point, const CentralCam& view_camera,
                     const int32_t viewport[4], const double projection[16]) const;
  // Nearest to the pivot first; small distant products after the rest.
  void sort_by_pivot_distance();

  // ---- mouse and wheel navigation (navigation.cpp, navigation_camera.cpp, view_fit.cpp)
  // The slots' work in window pixels (the slots scale the event's position by the pixel ratio).
  void press(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
             int32_t x, int32_t y);
  void move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int32_t x, int32_t y);
  void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x, int32_t y);
  // The hover at the cursor's current position, without a mouse event.
  void pick_at_cursor();
  // One zoom step about the pivot: steps > 0 out, < 0 in, 0 only re-picks (when pick_first).
  void zoom_at(int32_t steps, int32_t x, int32_t y, bool halve, bool pick_first);
  void pan(double dx, double dy);
  // The eye displacement that moves the picture dx pixels left and dy pixels down.
  Vector3d drag_vector(double dx, double dy);
  void center_pivot();
  // Turns the view by `angle` degrees of azimuth about the vertical through the pivot.
  void turn(double angle, bool animate);

  // ---- the click and hover of every mode (measure_click.cpp, selection_click.cpp)
  // flags bit 0: act on the pick; bit 1: add (Ctrl). Measuring: the hovered product is
  // measured by the mode into the committed lists, or the preview lists on a hover; a click on
  // the background clears areas and volume (not segments). Otherwise the selection click. The
  // host's result is recomputed and AfterMouseEnent fired unless preview.
  void measure_click(uint32_t flags, bool measuring, bool preview);
  // The lists the result of the measurement is computed from.
  Measurement_Lists measurement_lists() const;
  // Selects the hovered product alone, or toggles it; the background clears the selection.
  void selection_click(bool toggle);
  void select_subtree(Ifc_Tree_Node* node, bool value, bool descendants);
  void select_only(Ifc_Tree_Node* node);
  bool select_node(Ifc_Tree_Node* node, bool value, bool openings, bool rebuild);

  RendererHost& host() const { return *host_; }
  PluginEvents& plugins() const { return *plugins_; }

  // ---- fields, by concern
  // The attached model and the lists drawn from it.
  struct Scene {
    Ifc_Tree* model = nullptr;
    OpenGL::BoundingBox model_box;
    std::vector<Ifc_Product*> products;
    std::vector<Ifc_Product*> draw_order;
    bool depth_sorting = true;
    Storey_Set storeys;
    Storey_Set merged_storeys;
    // The records of a large model were built when it was attached; the first opaque pass over
    // it colours each product as it would have when building its records.
    bool colours_pending = false;
  };

  // The progressive frame: where it stands, its budget and its clock.
  struct Progressive_Frame {
    bool model_announce_pending = false;
    uint32_t batch_size = 1000;
    double time_budget = 0.25;
    uint32_t stage_position = 0;
    uint32_t cap_plane = 0;
    Frame_Stage stage = Frame_Stage::opaque_faces;
    static constexpr Frame_Stage stage_count = frame_stage_count;
    bool fast_frames = false;
    int64_t slice_start = 0;        // steady_clock ticks
    int64_t counter_frequency = 0;  // steady_clock ticks per second
    int64_t last_check = 0;
    // The GL sync object set at the slice's last clock check (a GLsync), null when none.
    void* batch_fence = nullptr;
    uint32_t progress_count = 0;
    bool offscreen_render = false;
    double last_frame_time = 0;
    double frame_time = 0;
    bool zooming = false;
    int32_t offscreen_mode = 0;
    // The plug-ins' last pass used up the budget: the slice ends after the current step.
    bool plugin_overrun = false;
    // Work units (triangles) the frame's passes have walked. A picture of at least
    // `picture_first_units` is shown before its pick image, which a slice of its own draws.
    uint64_t frame_units = 0;
    uint64_t picture_first_units = 1000000;
    // The clock of the budget in counter_frequency ticks; null reads the steady clock. Tests set
    // it to interrupt frames deterministically.
    std::function<int64_t()> frame_clock;

    bool complete() const { return stage >= stage_count; }
    void restart() {
      stage = Frame_Stage::opaque_faces;
      stage_position = 0;
    }
  };

  // What lies under the cursor: the last press pick and the hover highlight.
  struct Pick {
    Ifc_Product* hover_product = nullptr;
    bool picking_disabled = false;
    std::vector<Ifc_Product*> hover_list;
    Ifc_Product* highlighted_product = nullptr;
    Vector3d hover_point;
  };

  // Mouse navigation: the press, the drag, the rubber band and fly mode.
  struct Navigation {
    bool moved_since_press = false;
    int32_t near_setting = 10;
    bool move_mode = false;
    bool fly_mode = false;
    double fly_max_step = 10000.0;
    bool fly_fix_z = false;
    View_Point press_point;
    View_Point last_point;
    CentralCam press_camera;
    bool synthetic_press = false;
    bool buttons_up = true;
    double min_zoom = 1e-6;
    double max_zoom = 1e6;
    bool double_click_pending = false;
    View_Rect band_rect;
    bool band_crossing = false;
    bool band_active = false;
  };

  // The interaction mode and the mode of the last result.
  struct Interaction {
    InteractionMode mode = 0;
    bool multiple_measure = false;
    InteractionMode result_mode = 0;
    bool result_multiple = false;
  };

  struct Selecting {
    Dptr_vct<Ifc_Tree_Node*> selection{1};
    bool keep_selection = false;
    OpenGL::BoundingBox selection_box;
    int32_t selection_updates_suspended = 0;
  };

  struct Measuring {
    SelectedSegment segments;
    SelectedSegment preview_segments;
    AreaSelection areas;
    AreaSelection preview_areas;
    SelectedVolume volume_selection;
    Vector3d coordinates_origin;
  };

  // The planes themselves live in view_options.
  struct Cutting {
    CuttingPlane cut_preview;
  };

  QPointer<OpenGL::TOpenGl> control;
  OpenGL::Render* render = nullptr;
  CentralCam camera;
  ViewOptions view_options;
  int32_t background_scheme = 0;

  Scene scene;
  Progressive_Frame frame;
  Pick pick;
  Navigation navigation;
  Interaction interaction;
  Selecting selecting;
  Measuring measurements;
  Cutting cutting;
  Minimap minimap;

  // Published events ("AfterMouseEnent" is the name the shell binds).
  Notify_Event AfterMouseEnent;
  Notify_Event OnSelectNode;
  Notify_Event OnShowHideNode;
  Notify_Event OnDblClick;
  Notify_Event OnBeforePaint;
  Notify_Event OnAfterPaint;
  Mouse_Wheel_Event OnMouseWheel;

 private:
  // The rubber band between the press and (x, y); crossing when dragged left or up.
  void drag_band(int32_t x, int32_t y);
  // Orbit, fly look or the active plane's move, computed from the press camera.
  void orbit_drag(bool shift, int32_t x, int32_t y);
  // The wheel's re-pick: a left press at (x, y) through the mouse_down slot (Alt as held).
  void synthetic_left_press(int32_t x, int32_t y);
  void restart_frame() { frame.restart(); }
  // The plane of a click in a cutting mode (refused ones set the viewing mode too); false when
  // the preview cannot be built.
  bool create_plane_from_click();
  // The camera fitted to the box with the zoom operations' margin.
  void zoom_to_bounds(const OpenGL::BoundingBox& box);
  // The view's context is the current one (inside a paint, or made current).
  bool context_current() const;

  RendererHost* host_;
  PluginEvents* plugins_;
  // The widgets the view shows over its control (rubber band, held-back popup menu).
  struct Control_Widgets;
  std::unique_ptr<Control_Widgets> widgets_;
  // The threads that compile display lists ahead of the opaque pass, and the lists they compile
  // between paints (the attached model's, or a loading one's) until its first opaque pass.
  std::unique_ptr<Background_Lists> background_lists_;
  Mesh_Gate unmodelled_gate_;
};
