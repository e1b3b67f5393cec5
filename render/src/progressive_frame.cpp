// The progressive frame: the paint driver, the time budget, the stage loop with its resume
// rules, and what is drawn after the stages (pivot and coordinate axes, hover section, progress
// line, minimap), the frame timing and the status texts. A frame is drawn in slices; while it is
// incomplete a queued repaint continues it after the current paint has returned, so input is
// handled between slices.
#include <GL/gl.h>
#include <GL/glext.h>

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/number_format.h"
#include "frame_support.h"
#include "frame_overlays.h"
#include "progressive_frame_rules.h"
#include "render/gl_entry_points.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"

using namespace frame_support;

namespace {

bool driver_check_done = false;

// The batch never wraps: growth stops here.
constexpr uint32_t largest_batch = 1u << 30;

std::u16string widen(const char* text) {
  std::u16string out;
  for (; text && *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
  return out;
}

// Once per process. The message goes to the host after the paint has returned: a modal dialog
// inside a paint would run the event loop within it.
void check_driver_once(IfcRenderer& view) {
  if (driver_check_done) return;
  driver_check_done = true;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* key = frame_rules::driver_message_key(renderer, version);
  if (!key) return;
  const std::u16string text = global_strings().get(key);
  const bool error = frame_rules::driver_message_is_error(key);
  RendererHost* host = &view.host();
  QMetaObject::invokeMethod(
      view.control.data(), [host, text, error] { host->show_driver_message(text, error); },
      Qt::QueuedConnection);
}

double touch_aware_budget(bool fast) {
  const Ifc_Config* config = program_config();
  const bool touch = config && config->touch_mode;
  return frame_rules::budget_of(fast ? frame_rules::Budget::fast : frame_rules::Budget::zooming,
                                touch);
}

}  // namespace

// ---- the clock and the budget

int64_t IfcRenderer::read_clock() const {
  if (frame.frame_clock) return frame.frame_clock();
  using Clock = std::chrono::steady_clock;
  return int64_t(Clock::now().time_since_epoch().count());
}

uint32_t IfcRenderer::stage_batch_size() const {
  // Stages 1 to 6 (caps, edges, projections) draw cheaper lists: twice the batch, never stored,
  // so restarts inside them cannot compound it.
  if (frame.stage >= Frame_Stage::section_caps && frame.stage <= Frame_Stage::projection_2)
    return std::min(largest_batch, frame.batch_size * 2);
  return frame.batch_size;
}

void IfcRenderer::plugin_draw_pass(int32_t pass, uint32_t id_base) {
  const int64_t start = read_clock();
  plugins().set_pass(pass);
  plugins().fire_draw(id_base);
  if (frame.offscreen_render || frame.counter_frequency <= 0) return;
  const int64_t end = read_clock();
  const auto seconds_to = [&](int64_t t) {
    return double(t - frame.slice_start) / double(frame.counter_frequency);
  };
  // Only the plug-ins' own time ends the slice: a slice the stages made long goes on as before.
  if (seconds_to(end) >= frame.time_budget) {
    if (seconds_to(start) < frame.time_budget) frame.plugin_overrun = true;
  } else {
    // What the plug-ins took is left out of the budget checks of the stages that follow.
    frame.slice_start += end - start;
  }
}

// The clock is to count what the GL has drawn, not only what it was sent. Waiting for all of
// it at every check left the GL idle while this thread sent the next batch, and this thread
// idle while the GL drew (with Mesa's software GL a third of the first frame). With sync objects
// the check waits for the batches up to the previous check, and the GL draws the last one while
// the next is sent: the clock runs behind by one batch at most.
void IfcRenderer::wait_for_batches() {
  const OpenGL::GlEntryPoints& gl = OpenGL::gl_entry_points();
  if (!gl.has_sync()) {
    glFinish();
    return;
  }
  GLsync previous = static_cast<GLsync>(frame.batch_fence);
  frame.batch_fence = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (previous) {
    gl.glClientWaitSync(previous, 0, GL_TIMEOUT_IGNORED);
    gl.glDeleteSync(previous);
  } else if (!frame.batch_fence) {
    glFinish();
  }
}

void IfcRenderer::end_batches() {
  if (!frame.batch_fence) return;
  OpenGL::gl_entry_points().glDeleteSync(static_cast<GLsync>(frame.batch_fence));
  frame.batch_fence = nullptr;
}

bool IfcRenderer::budget_check(Pass_Counter& counter) {
  ++frame.progress_count;
  if (frame.offscreen_render) return false;
  if (counter.units < stage_batch_size()) return false;
  ++counter.checks;
  counter.units = 0;
  wait_for_batches();
  frame.last_check = read_clock();
  const double elapsed =
      double(frame.last_check - frame.slice_start) / double(frame.counter_frequency);
  if (elapsed >= frame.time_budget) {
    if (counter.checks == 1) frame.batch_size = std::max(10u, uint32_t(frame.batch_size / 1.5));
    return true;
  }
  if (!frame.fast_frames && counter.checks >= 3) {
    counter.checks = 1;
    frame.batch_size =
        uint32_t(std::min<uint64_t>(largest_batch, uint64_t(frame.batch_size) * 3 / 2));
  }
  return false;
}

// ---- paint

void IfcRenderer::paint() {
  // The control deletes its render with its context: take the one it has now.
  render = control ? control->render() : nullptr;
  if (!render) return;
  check_driver_once(*this);
  // A resumed frame continues on the picture of the last paint: the widget must keep it.
  if (control->updateBehavior() != QOpenGLWidget::PartialUpdate)
    control->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  if (OnBeforePaint) OnBeforePaint(*this);

  glViewport(0, 0, std::max(2, render->viewport_width()), std::max(2, render->viewport_height()));
  set_projection(true);
  camera.apply_view();

  if (!draw_frame()) {
    // Another paint continues the frame once this one has returned.
    QPointer<OpenGL::TOpenGl> target = control;
    QMetaObject::invokeMethod(
        control.data(),
        [this, target] {
          if (target && control == target) repaint();
        },
        Qt::QueuedConnection);
  } else if (!frame.fast_frames) {
    char time_text[16];
    std::snprintf(time_text, sizeof time_text, render->shaders_ok() ? "%.2fs" : "%.2f",
                  frame.last_frame_time);
    host().set_status_text(RendererHost::StatusPanel::frame_time, widen(time_text));
    std::u16string size_text;
    if (selecting.selection.count() != 0)
      size_text = frame_rules::selection_size_text(selection_size());
    host().set_status_text(RendererHost::StatusPanel::selection_size, size_text);
    if (frame.model_announce_pending) {
      frame.model_announce_pending = false;
      plugins().on_model_loaded();
    }
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (OnAfterPaint) OnAfterPaint(*this);
}

// ---- one slice of the frame

namespace {

// A plug-in pass: the plug-ins draw with the camera's matrix; not while a load is unannounced
// nor in a screenshot that leaves them out.
void plugin_pass(IfcRenderer& view, int32_t pass) {
  if (view.frame.model_announce_pending) return;
  if (view.frame.offscreen_render && view.frame.offscreen_mode != 0) return;
  view.camera.load_matrix();
  view.plugin_draw_pass(pass, 0);
}

void next_stage(IfcRenderer& view) {
  view.frame.stage = Frame_Stage(int32_t(view.frame.stage) + 1);
  view.frame.stage_position = 0;
}

// One step per stage: false when the stage's pass was stopped by the budget.
using Stage_Step = bool (*)(IfcRenderer& view);

bool opaque_stage(IfcRenderer& view) {
  if (!view.draw_opaque_faces()) return false;
  next_stage(view);
  view.frame.cap_plane = 0;
  plugin_pass(view, PluginEvents::pass_first);
  return true;
}

bool caps_stage(IfcRenderer& view) {
  if (!view.draw_section_caps(view.frame.cap_plane)) return false;
  if (view.frame.cap_plane < view.view_options.planes.size() && !view.view_options.slice_mode()) {
    ++view.frame.cap_plane;
    view.frame.stage_position = 0;
  } else {
    next_stage(view);
  }
  return true;
}

bool edges_stage(IfcRenderer& view) {
  if (!view.draw_edges()) return false;
  next_stage(view);
  plugin_pass(view, PluginEvents::pass_second);
  return true;
}

bool selected_edges_stage(IfcRenderer& view) {
  if (!view.draw_selected_edges_unclipped()) return false;
  next_stage(view);
  return true;
}

template <int kind>
bool projection_stage(IfcRenderer& view) {
  if (!view.draw_projection(kind)) return false;
  next_stage(view);
  return true;
}

bool overlay_stage(IfcRenderer& view) {
  view.draw_stage_overlays();
  next_stage(view);
  return true;
}

bool transparent_stage(IfcRenderer& view) {
  if (!view.draw_transparent()) return false;
  next_stage(view);
  return true;
}

bool ghost_stage(IfcRenderer& view) {
  if (!view.draw_clipped_ghost()) return false;
  next_stage(view);
  return true;
}

bool labels_stage(IfcRenderer& view) {
  view.camera.load_matrix();
  view.draw_measure_labels(false);
  view.render->use_shading(false);
  // Past the stage first: a slice ended by the plug-ins goes on after it, not again through it.
  next_stage(view);
  plugin_pass(view, PluginEvents::pass_third);
  return true;
}

bool pick_image_stage(IfcRenderer& view) {
  if (!view.frame.fast_frames && view.render->offscreen_on()) {
    view.render->bind_pick_framebuffer();
    view.render_pick_image(true, 0, 0);
    view.render->bind_default_framebuffer();
  }
  next_stage(view);
  return true;
}

struct Stage_Entry {
  Frame_Stage stage;
  Stage_Step step;
};

constexpr Stage_Entry stage_table[] = {
    {Frame_Stage::opaque_faces, opaque_stage},
    {Frame_Stage::section_caps, caps_stage},
    {Frame_Stage::edges, edges_stage},
    {Frame_Stage::selected_edges, selected_edges_stage},
    {Frame_Stage::projection_0, projection_stage<0>},
    {Frame_Stage::projection_1, projection_stage<1>},
    {Frame_Stage::projection_2, projection_stage<2>},
    {Frame_Stage::overlays, overlay_stage},
    {Frame_Stage::transparent, transparent_stage},
    {Frame_Stage::ghost, ghost_stage},
    {Frame_Stage::labels, labels_stage},
    {Frame_Stage::pick_image, pick_image_stage},
};

// The frame is complete after the table's last step; each entry sits at its stage's index.
static_assert(std::size(stage_table) == size_t(frame_stage_count));
constexpr bool table_in_stage_order() {
  for (size_t i = 0; i < std::size(stage_table); ++i)
    if (size_t(stage_table[i].stage) != i) return false;
  return true;
}
static_assert(table_in_stage_order());

}  // namespace

bool IfcRenderer::draw_frame() {
  // The budget of this paint; the batch follows the budget down and back up.
  const double fast = touch_aware_budget(true);
  const double zoom = touch_aware_budget(false);
  constexpr double idle = 0.25;
  if (frame.fast_frames) {
    restart_frame();
    if (frame.time_budget == idle) {
      frame.time_budget = fast;
      frame.batch_size = std::max(1u, frame.batch_size / 2);
    } else if (frame.time_budget == zoom) {
      frame.time_budget = fast;
    }
  } else if (frame.zooming) {
    if (frame.time_budget == idle) {
      frame.time_budget = zoom;
      frame.batch_size = std::max(1u, frame.batch_size / 2);
    } else if (frame.time_budget == fast) {
      frame.time_budget = zoom;
    }
  } else if (frame.time_budget != idle) {
    frame.time_budget = idle;
    frame.batch_size = std::min(largest_batch, frame.batch_size * 2);
  }

  const bool offscreen = render->offscreen_on();
  if (frame.stage == Frame_Stage::opaque_faces && frame.stage_position == 0) {
    frame.progress_count = 0;
    frame.frame_units = 0;
    frame.frame_time = 0;
    if (offscreen) render->bind_scene_framebuffer();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    picture_colour_writes();
    if (!(frame.offscreen_render && frame.offscreen_mode == 1)) render->draw_background();
  } else if (offscreen) {
    // The scene framebuffer still holds the partial frame.
    render->bind_scene_framebuffer();
  }
  // Without the scene framebuffer the widget's own framebuffer keeps the partial frame between
  // paints (partial updates; see paint).
  picture_colour_writes();

  const uint64_t work_total = frame_rules::progress_total(scene.products.size(), view_options);

  frame.slice_start = read_clock();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, render->light0_position());
  glLightfv(GL_LIGHT1, GL_POSITION, render->light1_position());
  camera.load_matrix();
  if (view_options.cutting_enabled) {
    set_clip_planes();
    enable_clip_planes(true, -1);
  }
  glEnable(GL_MULTISAMPLE);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0.5f, 0);

  frame.plugin_overrun = false;
  const Frame_Stage slice_start_stage = frame.stage;
  while (!frame.complete() && frame.stage >= Frame_Stage::opaque_faces) {
    // The picture is whole before the pick image, which nobody sees and which costs a pass of
    // its own: a large picture is shown first and the next slice draws the pick image.
    if (frame.stage == Frame_Stage::pick_image && slice_start_stage != Frame_Stage::pick_image &&
        !frame.offscreen_render && !frame.fast_frames && offscreen &&
        frame.frame_units >= frame.picture_first_units)
      break;
    if (!stage_table[size_t(frame.stage)].step(*this)) break;
    if (frame.plugin_overrun) break;
  }
  frame.plugin_overrun = false;
  // What is still being drawn is waited for by the present and the next paint.
  end_batches();
  if (frame.complete()) frame.zooming = false;

  enable_clip_planes(false, -1);
  if (offscreen) render->present();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  render->use_shading(false);
  camera.load_matrix();

  const bool complete = frame.complete();
  if (!frame.offscreen_render) draw_after_stages(*this, work_total, complete);

  if (frame.frame_time >= 0) {
    frame.frame_time += double(read_clock() - frame.slice_start) / double(frame.counter_frequency);
    if (complete && !frame.offscreen_render) {
      frame.last_frame_time = frame.frame_time;
      frame.frame_time = -1;
    }
  }
  return frame.fast_frames || complete;
}
