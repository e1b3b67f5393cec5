// The scene, resolve and pick framebuffers of a Render and the copy of the scene to the window.
// All three use depth 24 + stencil 8, so depth blits copy between equal formats (the window
// framebuffer of a widget has that format too).
#include <algorithm>

#include "render/render.h"

namespace OpenGL {

namespace {

// A framebuffer object draws into its attachment; the window framebuffer 0 into its back buffer.
GLenum draw_buffer_of(GLuint framebuffer) {
  return framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
}

}  // namespace

void Render::create_framebuffer(FramebufferNames& names, int width, int height, int samples) {
  gl_.glGenFramebuffers(1, &names.framebuffer);
  gl_.glGenRenderbuffers(1, &names.colour);
  gl_.glGenRenderbuffers(1, &names.depth);
  auto storage = [&](GLuint renderbuffer, GLenum format) {
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples > 0) {
      gl_.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
      gl_.glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
  };
  storage(names.colour, GL_RGBA8);
  storage(names.depth, GL_DEPTH24_STENCIL8);
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
  gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                names.colour);
  gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, names.depth);
  gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                names.depth);
}

bool Render::framebuffer_complete(const FramebufferNames& names) {
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
  return gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool Render::create_framebuffers(int width, int height) {
  free_framebuffers();
  wanted_width_ = width;
  wanted_height_ = height;
  if (!gl_.has_framebuffers() || width <= 0 || height <= 0) return false;
  framebuffer_width_ = width;
  framebuffer_height_ = height;
  create_framebuffer(scene_, width, height, multisample_count_);
  offscreen_on_ = framebuffer_complete(scene_);
  if (offscreen_on_) {
    create_framebuffer(pick_, width, height, 0);
    offscreen_on_ = framebuffer_complete(pick_);
  }
  if (offscreen_on_ && multisample_count_ > 0) {
    create_framebuffer(resolve_, width, height, 0);
    offscreen_on_ = framebuffer_complete(resolve_);
  }
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, window_framebuffer());
  offscreen_ok_ = offscreen_on_;
  return offscreen_ok_;
}

void Render::free_framebuffers() {
  offscreen_on_ = false;
  offscreen_ok_ = false;
  if (!gl_.has_framebuffers()) return;
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, window_framebuffer());
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, 0);
  for (FramebufferNames* names : {&scene_, &resolve_, &pick_}) {
    if (names->framebuffer != 0) gl_.glDeleteFramebuffers(1, &names->framebuffer);
    if (names->colour != 0) gl_.glDeleteRenderbuffers(1, &names->colour);
    if (names->depth != 0) gl_.glDeleteRenderbuffers(1, &names->depth);
    *names = FramebufferNames{};
  }
  framebuffer_width_ = 0;
  framebuffer_height_ = 0;
}

void Render::resize_framebuffers(int width, int height) {
  if (width <= 0 || height <= 0) return;
  wanted_width_ = width;
  wanted_height_ = height;
}

void Render::fit_framebuffers() {
  if (!offscreen_on_ || wanted_width_ <= 0 || wanted_height_ <= 0) return;
  if (framebuffer_width_ == wanted_width_ && framebuffer_height_ == wanted_height_) return;
  create_framebuffers(wanted_width_, wanted_height_);
}

void Render::bind_scene_framebuffer() {
  if (!gl_.has_framebuffers()) return;
  fit_framebuffers();
  // Framebuffers the driver refused at the new size: the scene goes to the window.
  if (!offscreen_ok_) {
    bind_default_framebuffer();
    return;
  }
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

void Render::bind_pick_framebuffer() {
  if (!gl_.has_framebuffers()) return;
  fit_framebuffers();
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, pick_.framebuffer);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

void Render::bind_default_framebuffer() {
  const GLuint window = window_framebuffer();
  if (gl_.has_framebuffers()) gl_.glBindFramebuffer(GL_FRAMEBUFFER, window);
  glDrawBuffer(draw_buffer_of(window));
}

void Render::blit(GLuint from, GLuint to) {
  gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glDrawBuffer(draw_buffer_of(to));
  gl_.glBlitFramebuffer(0, 0, viewport_width_, viewport_height_, 0, 0, viewport_width_,
                        viewport_height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void Render::present() {
  if (!gl_.has_framebuffers() || scene_.framebuffer == 0) return;
  glDisable(GL_MULTISAMPLE);
  const GLuint window = window_framebuffer();
  if (multisample_count_ > 0 && resolve_.framebuffer != 0) {
    blit(scene_.framebuffer, resolve_.framebuffer);
    blit(resolve_.framebuffer, window);
  } else {
    blit(scene_.framebuffer, window);
  }
  // Overlays drawn next go to the window and are depth-tested against the scene's depth.
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, window);
  glDrawBuffer(draw_buffer_of(window));
  glEnable(GL_MULTISAMPLE);
}

int Render::supported_samples(int samples) const {
  // A count above the driver's maximum leaves the scene framebuffer incomplete.
  if (!gl_.has_framebuffers() || samples <= 0) return 0;
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  return std::clamp(samples, 0, std::max(max_samples, 0));
}

void Render::set_multisample_count(int samples) {
  multisample_count_ = supported_samples(samples);
  const bool was_on = offscreen_on_;
  // Before the first resize the framebuffers have their initial size.
  constexpr int unsized = 256;
  create_framebuffers(viewport_width_ > 0 ? viewport_width_ : unsized,
                      viewport_height_ > 0 ? viewport_height_ : unsized);
  // A view drawing straight to the window (active selection off) keeps doing so.
  if (!was_on) offscreen_on_ = false;
}

void Render::enable_offscreen() {
  if (!offscreen_ok_ || offscreen_on_) return;
  offscreen_on_ = true;
  if (viewport_width_ > 0 && viewport_height_ > 0) {
    resize_framebuffers(viewport_width_, viewport_height_);
    fit_framebuffers();
  }
}

void Render::disable_offscreen() { offscreen_on_ = false; }

}  // namespace OpenGL
