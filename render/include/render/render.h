#pragma once
// The GL drawing state of one OpenGL window control: the fixed GL state and the two lights, the
// shader programs, the scene, resolve and pick framebuffers, the two text fonts, and the primitive
// drawing that the renderer, the measurement overlays, the minimap and plug-in drawing share.
// It does not know the model. Main thread only, with the control's context current; the control
// creates it once its context works and deletes it with the context.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "render/draw_font.h"
#include "render/gl_entry_points.h"
#include "math/matrix.h"
#include "math/rgba.h"
#include "math/vector3.h"

class CentralCam;

namespace OpenGL {

// A callout drawn at the current point: a tinted box with a title and a text, optionally with a
// pointer tail to the anchor, above or below it.
struct CalloutLayout;

struct Callout {
  const char16_t* title = nullptr;  // may be null
  const char16_t* text = nullptr;   // may be null
  std::array<std::uint8_t, 3> colour{0, 0, 0};
  bool tail = false;   // a pointer tail joins the box to the anchor
  bool below = false;  // the box hangs below the anchor
};

// Names of one framebuffer and its two renderbuffers; 0 when not made.
struct FramebufferNames {
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
};

// Names of the shader programs; 0 when not built.
struct ShaderPrograms {
  GLuint flat = 0;
  GLuint light = 0;
  GLuint texture = 0;
  GLuint highlight = 0;
  GLuint debug = 0;
};

class Render {
 public:
  // Sets up the GL state of the current context (see the .cpp files for each step). The sample
  // count is clamped to GL_MAX_SAMPLES (0 without framebuffer functions); `entry` gives the GL 2.0
  // and 3.0 functions, which may be missing.
  explicit Render(int multisample_count, const GlEntryPoints& entry = gl_entry_points());
  // Deletes the programs, framebuffers, environment texture, fonts and the sphere (with the
  // context current).
  ~Render();
  Render(const Render&) = delete;
  Render& operator=(const Render&) = delete;

  // Written by the renderer and the view operations.
  CentralCam* camera = nullptr;  // applies the view transform after the lights are loaded
  bool three_colour_background = false;
  Rgba background_top{255, 255, 255, 255};
  Rgba background_middle{255, 255, 255, 255};
  Rgba background_bottom{255, 255, 255, 255};
  // 0 standard lighting, 1 environment texture, 2 none, 3 back-face check.
  int light_mode = 0;

  int viewport_width() const { return viewport_width_; }
  int viewport_height() const { return viewport_height_; }
  double aspect() const { return aspect_; }
  int max_viewport_width() const { return max_viewport_[0]; }
  int max_viewport_height() const { return max_viewport_[1]; }
  // User clip planes the driver offers.
  int max_clip_planes() const { return max_clip_planes_; }
  // Samples per pixel of the scene framebuffer after clamping (0 = none).
  int multisample_count() const { return multisample_count_; }
  bool shaders_ok() const { return shaders_ok_; }
  bool offscreen_on() const { return offscreen_on_; }
  bool offscreen_ok() const { return offscreen_ok_; }
  const ShaderPrograms& programs() const { return programs_; }
  const FramebufferNames& scene_framebuffer() const { return scene_; }
  const FramebufferNames& resolve_framebuffer() const { return resolve_; }
  const FramebufferNames& pick_framebuffer() const { return pick_; }
  // Loaded as GL_POSITION of lights 0 and 1 with an identity modelview before the camera.
  const float* light0_position() const { return light0_position_.data(); }
  const float* light1_position() const { return light1_position_.data(); }
  DrawFont* thin_font() const { return thin_font_.get(); }
  DrawFont* heavy_font() const { return heavy_font_.get(); }

  // The window's framebuffer (a widget's is not 0 and changes when the widget is resized); the
  // control sets it. Default: the current context's default framebuffer.
  void set_window_framebuffer(std::function<GLuint()> provider);
  GLuint window_framebuffer() const;

  // --- state and shading (render_state.cpp)
  // Selects the shading of what follows: lit faces by `light_mode`, or unlit edges and overlays.
  void use_shading(bool lit);
  // The highlight program (bright colours halved), else unlit shading.
  void use_highlight_shading();
  // 1 selects the checkerboard pattern 1, any other value its complement.
  void set_stipple(int pattern);
  // Replaces the environment texture by width x height RGB bytes.
  void set_environment_texture(const std::uint8_t* rgb, int width, int height);
  // Nothing when either is 0; else the size clamped to the driver's maximum, the aspect from the
  // unclamped values.
  void set_viewport_size(int width, int height);

  // --- primitives (render_primitives.cpp)
  void draw_background();
  void draw_unit_sphere();
  void mult_matrix(const Matrix& matrix);
  void set_point_size(int size);
  void set_line_width(int width);
  void draw_axes(float length, int line_width, bool both_directions);
  void draw_point(const Vector3d& point);
  // Window coordinates of the point, y counted from the top, z the depth.
  Vector3d project(const Vector3d& point) const;
  // Replaces the rotation of the modelview matrix by its column scales: what follows faces the
  // viewer at the current point with the current scale.
  void billboard();

  // --- texts (render_text.cpp); nothing for a null text or a missing font
  // Alignment 1 ends the text at the current point; any other value starts it there.
  void draw_text(const char16_t* text, float scale, int alignment);
  void draw_text_box(const char16_t* text, float scale, const Rgba& colour, std::uint8_t box_alpha);
  // Nothing unless all three texts are set.
  void draw_coordinates_box(const char16_t* t1, const char16_t* t2, const char16_t* t3, float scale,
                            const Rgba& colour, std::uint8_t box_alpha);
  // In the pick pass no colour is set: the caller's pick colour draws everything.
  void draw_callout(const Callout& callout, float scale, bool pick_pass);
  void draw_raw_text(const char16_t* text, bool heavy);
  TextExtent text_extent(const char16_t* text, bool heavy);

  // --- framebuffers (framebuffers.cpp)
  // Creates the three framebuffers at the size; the result is offscreen_ok().
  bool create_framebuffers(int width, int height);
  void free_framebuffers();
  // Takes the size the framebuffers are to have; they are made at it when next used (a bind or
  // fit_framebuffers), so the many resizes of a window whose layout settles make them once.
  void resize_framebuffers(int width, int height);
  // Makes the framebuffers at the size last asked for, when they have another; the binds call it.
  void fit_framebuffers();
  void bind_scene_framebuffer();
  void bind_pick_framebuffer();
  void bind_default_framebuffer();
  // Copies colour and depth of the scene (resolved when multisampled) to the window framebuffer,
  // which stays bound for drawing.
  void present();
  void enable_offscreen();
  void disable_offscreen();
  // Makes the framebuffers again with the sample count (clamped to the driver's maximum); the
  // antialiasing switch uses it instead of a new context.
  void set_multisample_count(int samples);

 private:
  int supported_samples(int samples) const;
  void set_fixed_state();
  void create_fonts();
  void create_framebuffer(FramebufferNames& names, int width, int height, int samples);
  bool framebuffer_complete(const FramebufferNames& names);
  void blit(GLuint from, GLuint to);
  void callout_pass(const Callout& callout, const CalloutLayout& layout, bool solid,
                    bool pick_pass);

  GlEntryPoints gl_;
  std::function<GLuint()> window_framebuffer_;
  int viewport_width_ = 0;
  int viewport_height_ = 0;
  std::array<GLint, 2> max_viewport_{0, 0};
  GLint max_clip_planes_ = 0;
  double aspect_ = 1.0;
  std::unique_ptr<DrawFont> thin_font_;
  std::unique_ptr<DrawFont> heavy_font_;
  ShaderPrograms programs_;
  bool shaders_ok_ = false;
  bool offscreen_on_ = false;
  bool offscreen_ok_ = false;
  FramebufferNames scene_;
  FramebufferNames resolve_;
  FramebufferNames pick_;
  // The size the framebuffers were made at and the size last asked for.
  int framebuffer_width_ = 0;
  int framebuffer_height_ = 0;
  int wanted_width_ = 0;
  int wanted_height_ = 0;
  int multisample_count_ = 0;
  std::array<float, 4> light0_position_{0.1f, 0.25f, 1.0f, 0.0f};
  std::array<float, 4> light1_position_{0, 0, 0, 0};
  GLuint environment_texture_ = 0;
  GLUquadric* sphere_quadric_ = nullptr;
  GLuint sphere_list_ = 0;
};

}  // namespace OpenGL
