// The GL window control: its render and events, the first-control register, display lists
// shared between controls, and the replacement of a control by its successor.
#include <QMenu>
#include <QPointer>

#include "render/gl_entry_points.h"

#include "gl_test_support.h"

namespace {

using OpenGL::TOpenGl;

// Compiles a list that fills the view with red.
GLuint make_red_list() {
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glColor4ub(255, 0, 0, 255);
  gl_test::full_quad();
  glEndList();
  return list;
}

QColor centre_after_calling(TOpenGl& control, GLuint list) {
  QImage image = gl_test::frame_of(control, [&](OpenGL::Render& render) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_test::reset_transforms(render);
    render.use_shading(false);
    glCallList(list);
  });
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(OpenGlControl, MakesItsRenderOnceTheContextWorks) {
  gl_test::app();
  TOpenGl control(0);
  int ready_calls = 0;
  control.OnRenderReady = [&](TOpenGl& c) {
    ++ready_calls;
    EXPECT_NE(c.render(), nullptr);
  };
  // Before the context exists nothing is sized and nothing is made.
  control.resize_gl(300, 200);
  EXPECT_EQ(control.render(), nullptr);
  EXPECT_EQ(TOpenGl::first_control(), nullptr);

  ASSERT_TRUE(gl_test::show_and_wait(control, 80, 60));
  EXPECT_EQ(ready_calls, 1);
  EXPECT_GE(control.gl_major_version(), 2);
  EXPECT_FALSE(control.context_failed());
  EXPECT_EQ(control.render()->viewport_width(), 80);
  EXPECT_EQ(control.render()->viewport_height(), 60);
  EXPECT_TRUE(OpenGL::gl_entry_points().has_shaders());

  // Every paint goes through OnPaint with the widget's framebuffer as the window's.
  int paints = 0;
  GLuint window = 0;
  QImage frame = gl_test::frame_of(control, [&](OpenGL::Render& render) {
    ++paints;
    window = render.window_framebuffer();
  });
  EXPECT_EQ(paints, 1);
  EXPECT_NE(window, 0u);
  EXPECT_EQ(window, control.defaultFramebufferObject());
}

TEST(OpenGlControl, FirstControlPassesOnWhenItGoes) {
  auto first = gl_test::shown_control();
  ASSERT_TRUE(first);
  EXPECT_EQ(TOpenGl::first_control(), first.get());
  auto second = gl_test::shown_control();
  ASSERT_TRUE(second);
  EXPECT_EQ(TOpenGl::first_control(), first.get());

  first.reset();
  EXPECT_EQ(TOpenGl::first_control(), second.get());
  second.reset();
  EXPECT_EQ(TOpenGl::first_control(), nullptr);
}

TEST(OpenGlControl, ListMadeInOneControlIsDrawnByAnother) {
  auto maker = gl_test::shown_control();
  auto caller = gl_test::shown_control();
  ASSERT_TRUE(maker && caller);
  maker->makeCurrent();
  const GLuint list = make_red_list();
  maker->doneCurrent();
  ASSERT_NE(list, 0u);

  EXPECT_EQ(centre_after_calling(*caller, list), QColor(255, 0, 0));
  // The list outlives the control that made it.
  maker.reset();
  EXPECT_EQ(centre_after_calling(*caller, list), QColor(255, 0, 0));
}

TEST(OpenGlControl, SuccessorReplacesItsPredecessor) {
  auto old_control = gl_test::shown_control();
  ASSERT_TRUE(old_control);
  old_control->makeCurrent();
  const GLuint list = make_red_list();
  old_control->doneCurrent();

  QPointer<TOpenGl> watch = old_control.release();  // the successor destroys it
  TOpenGl successor(0, watch.data());
  ASSERT_TRUE(gl_test::show_and_wait(successor));
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(TOpenGl::first_control(), &successor);
  EXPECT_EQ(centre_after_calling(successor, list), QColor(255, 0, 0));
}

TEST(OpenGlControl, MovedToAnotherWindowKeepsDrawing) {
  gl_test::app();
  QWidget first_window, second_window;
  auto* control = new TOpenGl(0, nullptr, &first_window);
  int ready_calls = 0;
  control->OnRenderReady = [&](TOpenGl&) { ++ready_calls; };
  first_window.resize(64, 48);
  first_window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first_window, test_support::event_bound_ms));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return control->render() != nullptr; }, test_support::event_bound_ms));
  control->makeCurrent();
  const GLuint list = make_red_list();
  EXPECT_EQ(ready_calls, 1);

  // Moved into another top-level window the control keeps working (the shared contexts keep
  // its context, or a new one comes with a new render), and the share group's lists with it.
  second_window.resize(64, 48);
  second_window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second_window, test_support::event_bound_ms));
  control->setParent(&second_window);
  control->show();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return control->render() != nullptr; }, test_support::event_bound_ms));
  EXPECT_EQ(TOpenGl::first_control(), control);
  EXPECT_EQ(centre_after_calling(*control, list), QColor(255, 0, 0));
}

TEST(OpenGlControl, ExtensionsOfTheCurrentContext) {
  auto control = gl_test::shown_control();
  ASSERT_TRUE(control);
  control->makeCurrent();
  EXPECT_TRUE(OpenGL::has_gl_extension("GL_ARB_framebuffer_object"));
  EXPECT_FALSE(OpenGL::has_gl_extension("GL_ARB_framebuffer"));
  control->doneCurrent();
}

TEST(OpenGlControl, WheelHandledStaysWithTheControl) {
  gl_test::app();
  TOpenGl control(0);
  bool handle = true;
  int calls = 0;
  control.OnMouseWheel = [&](QWheelEvent&, bool& handled) {
    ++calls;
    handled = handle;
  };
  // An accepted event ends here; an ignored one goes on to the parent widgets.
  auto wheel_accepted = [&] {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control, &event);
    return event.isAccepted();
  };
  EXPECT_TRUE(wheel_accepted());
  handle = false;
  EXPECT_FALSE(wheel_accepted());
  EXPECT_EQ(calls, 2);
}

TEST(OpenGlControl, PopupMenuOnTheContextMenuGesture) {
  gl_test::app();
  TOpenGl control(0);
  QMenu menu;
  menu.addAction("Fit");
  auto send_context_menu = [&] {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&control, &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(send_context_menu()) << "without a menu the event goes on to the parent";
  control.PopupMenu = &menu;
  EXPECT_TRUE(send_context_menu());
  EXPECT_TRUE(menu.isVisible());
  menu.close();
}

}  // namespace
