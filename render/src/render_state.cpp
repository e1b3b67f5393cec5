// Construction, destruction, the fixed GL state, lights, fonts and shading of a Render.
#include <QOpenGLContext>

#include <algorithm>

#include "foundation/shell_services.h"
#include "render/render.h"
#include "shader_programs.h"

namespace OpenGL {

namespace {

// 32 x 32 checkerboards of 4 x 4 pixel squares: four bytes a row, bottom row first.
std::array<GLubyte, 128> stipple_pattern(bool first) {
  std::array<GLubyte, 128> mask{};
  for (int row = 0; row < 32; ++row) {
    const bool low_half = row % 8 < 4;
    const GLubyte value = (low_half == first) ? 0xC3 : 0x3C;
    for (int column = 0; column < 4; ++column) mask[size_t(row * 4 + column)] = value;
  }
  return mask;
}

const std::array<GLubyte, 128> stipple_1 = stipple_pattern(true);
const std::array<GLubyte, 128> stipple_2 = stipple_pattern(false);

constexpr char16_t font_face[] = u"Arial Unicode MS";
constexpr char16_t fallback_font_face[] = u"Arial";

// Created when the first size is known; the control's first resize recreates them.
constexpr int initial_framebuffer_size = 256;

}  // namespace

Render::Render(int multisample_count, const GlEntryPoints& entry) : gl_(entry) {
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport_.data());
  glGetIntegerv(GL_MAX_CLIP_PLANES, &max_clip_planes_);
  set_fixed_state();
  create_fonts();
  if (gl_.has_shaders()) {
    shaders_ok_ = build_shader_programs(gl_, default_shader_sources(),
                                        is_command_line_switch("-debug"), programs_);
  }
  multisample_count_ = supported_samples(multisample_count);
  create_framebuffers(initial_framebuffer_size, initial_framebuffer_size);
  use_shading(true);
}

Render::~Render() {
  if (gl_.glUseProgram != nullptr) gl_.glUseProgram(0);
  // Programs built before a failure were already deleted; whatever exists now goes.
  delete_shader_programs(gl_, programs_);
  free_framebuffers();
  if (environment_texture_ != 0) glDeleteTextures(1, &environment_texture_);
  heavy_font_.reset();
  thin_font_.reset();
  if (sphere_quadric_ != nullptr) gluDeleteQuadric(sphere_quadric_);
  if (sphere_list_ != 0) glDeleteLists(sphere_list_, 1);
}

void Render::set_fixed_state() {
  glClearColor(1, 1, 1, 1);
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearDepth(1);
  glStencilMask(0);
  glDisable(GL_STENCIL_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glShadeModel(GL_FLAT);
  glEnable(GL_RESCALE_NORMAL);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  set_stipple(1);

  const GLfloat black[4] = {0, 0, 0, 1};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  const GLfloat white[4] = {1, 1, 1, 1};
  const GLfloat model_ambient[4] = {0.4f, 0.4f, 0.4f, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightfv(GL_LIGHT1, GL_AMBIENT, black);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_SPECULAR, black);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model_ambient);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
}

void Render::create_fonts() {
  auto make_pair = [this](const char16_t* face) {
    thin_font_ = std::make_unique<DrawFont>(face, false, false, true);
    heavy_font_ = std::make_unique<DrawFont>(face, true, false, true);
  };
  try {
    make_pair(font_face);
    return;
  } catch (const FontCreationError&) {
  }
  // Each font of the fallback face on its own: one that cannot be made stays missing.
  thin_font_.reset();
  heavy_font_.reset();
  try {
    thin_font_ = std::make_unique<DrawFont>(fallback_font_face, false, false, true);
  } catch (const FontCreationError&) {
  }
  try {
    heavy_font_ = std::make_unique<DrawFont>(fallback_font_face, true, false, true);
  } catch (const FontCreationError&) {
  }
}

void Render::set_window_framebuffer(std::function<GLuint()> provider) {
  window_framebuffer_ = std::move(provider);
}

GLuint Render::window_framebuffer() const {
  if (window_framebuffer_) return window_framebuffer_();
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context != nullptr ? context->defaultFramebufferObject() : 0;
}

void Render::use_shading(bool lit) {
  const bool programs = shaders_ok_;
  if (!lit) {
    if (programs) {
      glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
      gl_.glUseProgram(programs_.flat);
    } else {
      glDisable(GL_LIGHTING);
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      glBindTexture(GL_TEXTURE_2D, 0);
      glDisable(GL_TEXTURE_2D);
    }
    return;
  }
  switch (light_mode) {
    case 0:
      if (programs) {
        glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
        gl_.glUseProgram(programs_.light);
      } else {
        glEnable(GL_LIGHTING);
      }
      break;
    case 1:
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, environment_texture_);
      if (programs) {
        glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
        gl_.glUseProgram(programs_.texture);
      } else {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
      }
      break;
    case 3:
      // Without the debug program (no "-debug"), the fixed pipeline draws unlit.
      if (programs) {
        glEnable(GL_VERTEX_PROGRAM_TWO_SIDE);
        gl_.glUseProgram(programs_.debug);
      }
      break;
    default:  // 2: faces keep the unlit state of the last unlit selection
      break;
  }
}

void Render::use_highlight_shading() {
  if (shaders_ok_) {
    gl_.glUseProgram(programs_.highlight);
  } else {
    use_shading(false);
  }
}

void Render::set_stipple(int pattern) {
  glPolygonStipple(pattern == 1 ? stipple_1.data() : stipple_2.data());
}

void Render::set_environment_texture(const std::uint8_t* rgb, int width, int height) {
  if (rgb == nullptr || width <= 0 || height <= 0) return;
  if (environment_texture_ != 0) glDeleteTextures(1, &environment_texture_);
  environment_texture_ = 0;
  glGenTextures(1, &environment_texture_);
  glBindTexture(GL_TEXTURE_2D, environment_texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows of three-byte pixels are packed; the default alignment of 4 would read past them.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void Render::set_viewport_size(int width, int height) {
  if (width <= 0 || height <= 0) return;
  aspect_ = double(width) / double(std::max(height, 1));
  viewport_width_ = std::min(width, int(max_viewport_[0]));
  viewport_height_ = std::min(height, int(max_viewport_[1]));
}

}  // namespace OpenGL
