#pragma once
// The application object of the GL tests (made after the GL platform start-up, as the program
// does) and shown controls whose render exists. Tests run under Xvfb with Mesa.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>

#include "event_bound.h"

#include "render/gl_platform.h"
#include "render/opengl_control.h"
#include "render/render.h"

namespace gl_test {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "render_gl_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    OpenGL::prepare_gl_platform();
    return new QApplication(argc, argv);  // lives until the process ends
  }();
  return *instance;
}

// Shows the control and waits until its render exists; false when it never comes.
inline bool show_and_wait(OpenGL::TOpenGl& control, int width = 64, int height = 48) {
  app();
  control.resize(width, height);
  control.show();
  if (!QTest::qWaitForWindowExposed(&control, test_support::event_bound_ms)) return false;
  return QTest::qWaitFor([&] { return control.render() != nullptr; }, test_support::event_bound_ms);
}

// A shown control of the size, or null (with a test failure) when the platform fails.
inline std::unique_ptr<OpenGL::TOpenGl> shown_control(int samples = 0, int width = 64,
                                                      int height = 48) {
  app();
  auto control = std::make_unique<OpenGL::TOpenGl>(samples);
  if (!show_and_wait(*control, width, height)) {
    ADD_FAILURE() << "the GL control did not get a working context";
    return nullptr;
  }
  return control;
}

// Runs `paint` as the control's paint handler and returns the frame the widget shows.
template <class Paint>
QImage frame_of(OpenGL::TOpenGl& control, Paint paint) {
  control.OnPaint = [&](OpenGL::TOpenGl& c) { paint(*c.render()); };
  QImage image = control.grabFramebuffer();
  control.OnPaint = nullptr;
  return image.convertToFormat(QImage::Format_RGBA8888);
}

// Identity matrices and the whole window as the viewport.
inline void reset_transforms(const OpenGL::Render& render) {
  glViewport(0, 0, render.viewport_width(), render.viewport_height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A quad over the whole view at depth z (in normalised device coordinates).
inline void full_quad(float z = 0) {
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glVertex3f(-1, -1, z);
  glVertex3f(1, -1, z);
  glVertex3f(1, 1, z);
  glVertex3f(-1, 1, z);
  glEnd();
}

// Saves the frame as a PNG when CORVANE_SAVE_FRAMES names a folder (to look at what is drawn).
inline void save_frame(const QImage& image, const char* name) {
  const QByteArray folder = qgetenv("CORVANE_SAVE_FRAMES");
  if (!folder.isEmpty()) image.save(QString::fromUtf8(folder) + "/" + name + ".png");
}

}  // namespace gl_test
