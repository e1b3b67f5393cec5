// Reading the view's picture back, and screenshots: a whole frame drawn in one go at a chosen size
// without overlays, read as an image or into a caller's RGB buffer.
#include <GL/gl.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"

namespace {

// The colour of the window framebuffer: the widget's framebuffer object has no front and back
// buffers, only its colour attachment.
GLenum read_buffer_of(GLuint framebuffer, bool front) {
  if (framebuffer != 0) return GL_COLOR_ATTACHMENT0;
  return front ? GL_FRONT : GL_BACK;
}

// Bytes of a w x h picture read as RGB, bottom row first, rows packed.
std::vector<uint8_t> read_rgb(OpenGL::Render& render, int w, int h, bool front) {
  const GLuint window = render.window_framebuffer();
  QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, window);
  glReadBuffer(read_buffer_of(window, front));
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glReadBuffer(read_buffer_of(window, false));
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
    std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
  return rgb;
}

}  // namespace

QImage IfcRenderer::read_pixels_png(uint8_t* buffer, size_t buffer_size, bool front) {
  if (!render || !context_current()) return QImage();
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = viewport[2], h = viewport[3];
  if (w <= 0 || h <= 0) return QImage();
  const size_t bytes = size_t(w) * size_t(h) * 3;
  // A buffer too small for the picture is left untouched.
  if (buffer && buffer_size < bytes) return QImage();
  const std::vector<uint8_t> rgb = read_rgb(*render, w, h, front);
  if (buffer) {
    std::memcpy(buffer, rgb.data(), bytes);
    return QImage();
  }
  QImage image(w, h, QImage::Format_RGB888);
  const size_t row = size_t(w) * 3;
  for (int y = 0; y < h; ++y) std::memcpy(image.scanLine(y), &rgb[size_t(h - 1 - y) * row], row);
  return image;
}

QImage IfcRenderer::read_pixels_bitmap(bool front) { return read_pixels_png(nullptr, 0, front); }

QImage IfcRenderer::render_screenshot(int32_t width, int32_t height, uint8_t* buffer,
                                      size_t buffer_size, int32_t leave_out) {
  if (width <= 0 || height <= 0 || !make_current() || !render) return QImage();
  const int view_w = render->viewport_width();
  const int view_h = render->viewport_height();
  width = std::min({width, view_w, render->max_viewport_width()});
  height = std::min({height, view_h, render->max_viewport_height()});
  if (width <= 0 || height <= 0) return QImage();

  frame.offscreen_render = true;
  frame.offscreen_mode = leave_out;
  render->set_viewport_size(width, height);
  glViewport(0, 0, width, height);
  set_projection(true);
  camera.apply_view();
  restart_frame();
  draw_frame();
  glFinish();
  frame.offscreen_render = false;
  QImage image = read_pixels_png(buffer, buffer_size, false);

  render->set_viewport_size(view_w, view_h);
  glViewport(0, 0, view_w, view_h);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  render->draw_background();
  invalidate(false);
  return image;
}
