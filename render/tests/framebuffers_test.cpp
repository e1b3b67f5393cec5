// The scene, resolve and pick framebuffers: completeness with and without multisampling, the
// sample clamp, the copy of the scene to the window and the off-screen switch.
#include <QOpenGLContext>

#include <algorithm>

#include "gl_test_support.h"

namespace {

using OpenGL::Render;

GLint renderbuffer_parameter(GLuint renderbuffer, GLenum parameter) {
  auto* context = QOpenGLContext::currentContext();
  auto bind =
      reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(context->getProcAddress("glBindRenderbuffer"));
  auto get = reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVPROC>(
      context->getProcAddress("glGetRenderbufferParameteriv"));
  GLint value = 0;
  bind(GL_RENDERBUFFER, renderbuffer);
  get(GL_RENDERBUFFER, parameter, &value);
  bind(GL_RENDERBUFFER, 0);
  return value;
}

GLint max_samples() {
  GLint value = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &value);
  return value;
}

TEST(Framebuffers, CompleteWithTheSampleCountClampedToTheDriver) {
  for (int asked : {0, 4, 8, 64}) {
    SCOPED_TRACE(asked);
    auto control = gl_test::shown_control(asked);
    ASSERT_TRUE(control);
    control->makeCurrent();
    const Render& render = *control->render();
    const int expected = std::min(asked, int(max_samples()));
    EXPECT_EQ(render.multisample_count(), expected);
    EXPECT_EQ(control->multisample_count(), expected);
    EXPECT_TRUE(render.offscreen_ok());
    EXPECT_TRUE(render.offscreen_on());
    EXPECT_EQ(render.resolve_framebuffer().framebuffer != 0, expected > 0);
    // All three carry depth 24 + stencil 8, so depth blits copy between equal formats.
    for (const auto* names :
         {&render.scene_framebuffer(), &render.pick_framebuffer(), &render.resolve_framebuffer()}) {
      if (names->framebuffer == 0) continue;
      EXPECT_EQ(renderbuffer_parameter(names->depth, GL_RENDERBUFFER_INTERNAL_FORMAT),
                GL_DEPTH24_STENCIL8);
      EXPECT_EQ(renderbuffer_parameter(names->colour, GL_RENDERBUFFER_WIDTH), 64);
    }
    EXPECT_EQ(renderbuffer_parameter(render.scene_framebuffer().colour, GL_RENDERBUFFER_SAMPLES),
              expected);
    EXPECT_EQ(renderbuffer_parameter(render.pick_framebuffer().colour, GL_RENDERBUFFER_SAMPLES), 0);
  }
}

// The scene: green, with a red quad on the left half nearer than the middle depth.
void draw_scene(Render& render) {
  render.bind_scene_framebuffer();
  gl_test::reset_transforms(render);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  render.use_shading(false);
  glColor4ub(255, 0, 0, 255);
  glBegin(GL_QUADS);
  glVertex3f(-1, -1, -0.5f);
  glVertex3f(0, -1, -0.5f);
  glVertex3f(0, 1, -0.5f);
  glVertex3f(-1, 1, -0.5f);
  glEnd();
}

TEST(Framebuffers, PresentCopiesColourAndDepthOfTheScene) {
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    auto control = gl_test::shown_control(samples, 64, 48);
    ASSERT_TRUE(control);
    QImage image = gl_test::frame_of(*control, [](Render& render) {
      draw_scene(render);
      render.present();
      // An overlay behind the red quad but before the cleared depth: blue only on the right.
      glColor4ub(0, 0, 255, 255);
      gl_test::full_quad(0.0f);
    });
    gl_test::save_frame(image, samples ? "present_msaa" : "present");
    EXPECT_EQ(image.pixelColor(16, 24), QColor(255, 0, 0)) << "scene colour and depth";
    EXPECT_EQ(image.pixelColor(48, 24), QColor(0, 0, 255)) << "overlay over the cleared depth";
  }
}

TEST(Framebuffers, DisabledOffscreenIsNotResizedUntilEnabled) {
  auto control = gl_test::shown_control(0, 64, 48);
  ASSERT_TRUE(control);
  control->makeCurrent();
  Render& render = *control->render();
  const GLuint colour = render.scene_framebuffer().colour;
  render.disable_offscreen();
  EXPECT_TRUE(render.offscreen_ok());
  control->resize_gl(100, 80);
  EXPECT_EQ(render.scene_framebuffer().colour, colour);
  EXPECT_EQ(renderbuffer_parameter(colour, GL_RENDERBUFFER_WIDTH), 64);
  render.enable_offscreen();
  EXPECT_TRUE(render.offscreen_on());
  EXPECT_EQ(renderbuffer_parameter(render.scene_framebuffer().colour, GL_RENDERBUFFER_WIDTH), 100);
  EXPECT_EQ(renderbuffer_parameter(render.pick_framebuffer().colour, GL_RENDERBUFFER_HEIGHT), 80);
}

// A window settling its layout resizes the view many times before it paints: the framebuffers
// keep their storage through the resizes and are made once, at the last size, which the next
// frame fills whole.
TEST(Framebuffers, ResizesBeforeAPaintMakeThemOnceAtTheLastSize) {
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    auto control = gl_test::shown_control(samples, 64, 48);
    ASSERT_TRUE(control);
    control->makeCurrent();
    Render& render = *control->render();
    const GLuint colour = render.scene_framebuffer().colour;
    for (const auto& [width, height] : {std::pair{100, 80}, {90, 120}, {120, 60}}) {
      control->resize_gl(width, height);
      EXPECT_EQ(render.scene_framebuffer().colour, colour) << width << "x" << height;
    }
    EXPECT_EQ(renderbuffer_parameter(colour, GL_RENDERBUFFER_WIDTH), 64);
    control->resize(120, 60);
    QImage image = gl_test::frame_of(*control, [](Render& painted) {
      draw_scene(painted);
      painted.present();
    });
    ASSERT_EQ(image.size(), QSize(120, 60));
    EXPECT_EQ(renderbuffer_parameter(render.scene_framebuffer().colour, GL_RENDERBUFFER_WIDTH), 120);
    EXPECT_EQ(renderbuffer_parameter(render.pick_framebuffer().colour, GL_RENDERBUFFER_HEIGHT), 60);
    EXPECT_EQ(image.pixelColor(10, 30), QColor(255, 0, 0)) << "the scene's left half";
    EXPECT_EQ(image.pixelColor(115, 55), QColor(0, 255, 0)) << "the far corner of the new size";
  }
}

TEST(Framebuffers, PickFramebufferKeepsItsOwnImage) {
  auto control = gl_test::shown_control(4, 64, 48);
  ASSERT_TRUE(control);
  control->makeCurrent();
  Render& render = *control->render();
  render.bind_pick_framebuffer();
  gl_test::reset_transforms(render);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  render.use_shading(false);
  glDisable(GL_BLEND);
  glColor4ub(7, 1, 0, 255);  // pick id 7 + 256
  gl_test::full_quad();
  GLubyte pixel[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0] + 256 * pixel[1] + 65536 * pixel[2], 7 + 256);
  render.bind_default_framebuffer();
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(GLuint(bound), control->defaultFramebufferObject());
}

}  // namespace
