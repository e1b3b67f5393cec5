// The 3D view object: construction, its window control, redraw requests, the control's
// render-ready event and the slots of the control's events.
#include "render/ifc_renderer.h"

#include <QLayout>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cmath>

#include "background_lists.h"
#include "control_widgets.h"
#include "foundation/ifc_config.h"
#include "display_list_workers.h"
#include "render/gl_info_texts.h"
#include "render/opengl_control.h"
#include "render/render.h"

int32_t cutting_plane_counter = 0;

IfcRenderer::IfcRenderer(QWidget* parent, int samples, RendererHost& host, PluginEvents& plugins)
    : host_(&host),
      plugins_(&plugins),
      widgets_(std::make_unique<Control_Widgets>()),
      background_lists_(std::make_unique<Background_Lists>(
          [this] { return context_current() || make_current(); })) {
  using Clock = std::chrono::steady_clock;
  frame.counter_frequency = int64_t(Clock::period::den / Clock::period::num);
  create_gl_control(parent, samples);
  set_model(nullptr);
}

IfcRenderer::~IfcRenderer() {
  // The workers must let go of the meshes while the context that deletes their lists exists.
  if (control) background_lists_->finish();
  // The control's events call into this object: it goes first, with its render and context.
  delete control.data();
}

Display_List_Workers* IfcRenderer::list_workers() { return &background_lists_->workers(); }

Mesh_Gate& IfcRenderer::mesh_gate() {
  return scene.model ? scene.model->mesh_gate() : unmodelled_gate_;
}

int IfcRenderer::list_worker_threads() const { return background_lists_->threads(); }

size_t IfcRenderer::lists_from_workers() const { return background_lists_->handed_over(); }

void IfcRenderer::prepare_display_lists() {
  if (!context_current() || !scene.model) return;
  // A large model's lists take about as long as its first frame draws: the workers start on
  // them now, while the window finishes the open. A model whose meshes the workers have had
  // since its load is not given again.
  if (!background_lists_->holds(scene.model))
    background_lists_->start(*scene.model, scene.products);
}

void IfcRenderer::compile_lists_ahead(Ifc_Tree& tree) {
  if (!control || !control->context()) return;
  background_lists_->start(tree, model_products(&tree));
}

void IfcRenderer::create_gl_control(QWidget* parent, int samples) {
  OpenGL::TOpenGl* previous = control.data();
  if (previous) {
    previous->OnPaint = nullptr;
    previous->hide();
  }
  // The new control deletes the previous one once its own context shares the display lists.
  auto* gl = new OpenGL::TOpenGl(samples, previous, nullptr);
  gl->PopupMenu = widgets_->saved_popup;
  gl->OnPaint = [this](OpenGL::TOpenGl&) { paint(); };
  gl->OnRenderReady = [this](OpenGL::TOpenGl&) { on_render_ready(); };
  gl->OnMouseDown = [this](QMouseEvent& e) { mouse_down(e); };
  gl->OnMouseUp = [this](QMouseEvent& e) { mouse_up(e); };
  gl->OnMouseMove = [this](QMouseEvent& e) { mouse_move(e); };
  gl->OnMouseLeave = [this] { mouse_leave(); };
  gl->OnDblClick = [this](QMouseEvent& e) { on_dbl_click(e); };
  gl->OnResize = [this](OpenGL::TOpenGl&) { resize(); };
  gl->OnMouseWheel = [this](QWheelEvent& e, bool& handled) { on_mouse_wheel(e, handled); };
  control = gl;
  restart_frame();
  // Without a parent (tests, tools) the caller decides when the control is shown.
  if (!parent) return;
  if (QLayout* layout = parent->layout()) {
    layout->addWidget(gl);
  } else {
    auto* fill = new QVBoxLayout(parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(gl);
  }
  gl->show();
}

void IfcRenderer::set_antialiasing(int samples) {
  if (!control) return;
  control->set_multisample_count(samples);
  invalidate(false);
}

bool IfcRenderer::make_current() {
  if (!control || !control->context()) return false;
  control->makeCurrent();
  return true;
}

bool IfcRenderer::context_current() const {
  return control && control->context() && QOpenGLContext::currentContext() == control->context();
}

void IfcRenderer::invalidate(bool resort) {
  restart_frame();
  if (resort) sort_by_depth();
  if (control) control->update();
}

void IfcRenderer::repaint() {
  if (control) control->update();
}

void IfcRenderer::restart_and_repaint() {
  restart_frame();
  if (control) control->repaint();
}

void IfcRenderer::on_render_ready() {
  render = control ? control->render() : nullptr;
  if (!render) return;
  host_->show_active_selection_button(render->offscreen_ok());
  const Ifc_Config* config = program_config();
  if (config && !config->active_selection) render->disable_offscreen();
  render->camera = &camera;
  render->set_point_size(3);
  set_background(uint32_t(background_scheme));
  rebuild_opengl_texts();
}

void IfcRenderer::mouse_leave() {
  if (!pick.highlighted_product) return;
  pick.highlighted_product = nullptr;
  pick.hover_list.clear();
  repaint();
}

void IfcRenderer::resize() { invalidate(false); }

void IfcRenderer::on_dbl_click(QMouseEvent&) {
  if (OnDblClick) OnDblClick(*this);
  navigation.double_click_pending = true;
}

void IfcRenderer::on_mouse_wheel(QWheelEvent& event, bool& handled) {
  if (OnMouseWheel && control) OnMouseWheel(*control, event, handled);
}

namespace {

struct Background_Scheme {
  bool three_colours;
  Rgba top;
  Rgba middle;
  Rgba bottom;
};

constexpr Background_Scheme background_schemes[] = {
    {false, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {false, {191, 215, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {true, {191, 215, 255, 255}, {255, 255, 255, 255}, {212, 255, 206, 255}},
    {false, {113, 113, 113, 255}, {255, 255, 255, 255}, {113, 113, 113, 255}},
    {false, {45, 45, 45, 255}, {255, 255, 255, 255}, {45, 45, 45, 255}},
};

// The colour without its alpha: a scheme leaves the alpha bytes as they are.
void set_rgb(Rgba& target, const Rgba& colour) {
  target.r = colour.r;
  target.g = colour.g;
  target.b = colour.b;
}

}  // namespace

void IfcRenderer::set_background(uint32_t scheme) {
  background_scheme = int32_t(scheme);
  if (!render || scheme >= std::size(background_schemes)) return;
  const Background_Scheme& s = background_schemes[scheme];
  render->three_colour_background = s.three_colours;
  set_rgb(render->background_top, s.top);
  if (s.three_colours) set_rgb(render->background_middle, s.middle);
  set_rgb(render->background_bottom, s.bottom);
}

void IfcRenderer::draw_text_at(const char16_t* text, const Vector3d& point) {
  if (!render) return;
  double s = camera.view_axis().dot(camera.eye - point * camera.zoom);
  if (camera.zoom != 0) {
    s = camera.field_of_view == 0 ? 0.5 * std::fabs(0.75 / camera.zoom)
                                  : 0.7 * std::fabs(s / camera.zoom / 10);
  }
  glPushMatrix();
  glTranslated(point.x, point.y, point.z);
  render->draw_text(text, float(s / 2), 0);
  glPopMatrix();
}
