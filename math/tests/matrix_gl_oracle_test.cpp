// The matrix operations against the fixed-function GL calls they stand for, read back from
// Mesa: the same sequence of calls must give the same 16 numbers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "math/matrix.h"

namespace {

// Qt keeps using argc and argv as long as the application lives, so they are static like the
// instance, which is built on the first call.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "render_math_gl_oracle_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication instance(argc, argv);
  return instance;
}

// For translate and scale, a, b and c are x, y and z and d is unused; for rotate, a is the angle
// and b, c, d the axis.
struct Step {
  enum Kind { translate, scale, rotate } kind;
  double a, b, c, d;
};

TEST(MatrixGlOracle, ComposesLikeFixedFunctionGl) {
  // Qt needs the application object before a surface or context is made.
  app();
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // The matrix stack calls are absent from the core profile.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  QOpenGLContext context;
  context.setFormat(format);
  ASSERT_TRUE(context.create()) << "no OpenGL context";
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  ASSERT_TRUE(context.makeCurrent(&surface));

  // Rotation axes have length 1, as in (0.6, 0, 0.8): glRotated normalises its axis, while
  // Matrix::rotate uses it as given.
  const std::vector<Step> sequences[] = {
      {{Step::translate, 1, 2, 3, 0}},
      {{Step::rotate, 90, 0, 0, 1}},
      {{Step::scale, 2, -3, 0.5, 0}, {Step::translate, 1, 2, 3, 0}},
      {{Step::translate, 4, -2, 7, 0},
       {Step::rotate, 33, 0.6, 0, 0.8},
       {Step::scale, 2, 3, 0.5, 0}},
      {{Step::rotate, -120, 0.57735026918962573, 0.57735026918962573, 0.57735026918962573},
       {Step::translate, -1, 0, 5, 0},
       {Step::rotate, 45, 1, 0, 0}},
  };
  for (const auto& sequence : sequences) {
    OpenGL::Matrix ours;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const Step& s : sequence) {
      switch (s.kind) {
        case Step::translate:
          ours.translate(s.a, s.b, s.c);
          glTranslated(s.a, s.b, s.c);
          break;
        case Step::scale:
          ours.scale(s.a, s.b, s.c);
          glScaled(s.a, s.b, s.c);
          break;
        case Step::rotate:
          ours.rotate(s.a, s.b, s.c, s.d);
          glRotated(s.a, s.b, s.c, s.d);
          break;
      }
    }
    double gl[16];
    // GL also returns column-major order, so elements compare index by index.
    glGetDoublev(GL_MODELVIEW_MATRIX, gl);
    // Mesa keeps the matrix stack in floats.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(ours[i], gl[i], 1e-5) << "element " << i;
  }
  // Released while the surface still exists; the surface, declared last, is destroyed before the
  // context.
  context.doneCurrent();
}

}  // namespace
