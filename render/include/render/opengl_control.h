#pragma once
// The window control in which a 3D view is drawn: a QOpenGLWidget with the process's shared
// compatibility context (see gl_platform.h; prepare_gl_platform() must have run). When its
// context works it loads the GL 2.0/3.0 entry points, creates the view's Render and calls
// OnRenderReady; every paint calls OnPaint with the context current and the widget's framebuffer
// bound. When the widget's context goes (destruction, or a move to another top-level window, after
// which a new context and a new Render follow), the Render is deleted with the context current.
// Main thread only.
#include <QOpenGLWidget>
#include <QPointer>

#include <functional>
#include <memory>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWheelEvent;

namespace OpenGL {

class Render;

class TOpenGl : public QOpenGLWidget {
 public:
  // `multisample_count`: samples per pixel asked for the render's scene framebuffer (clamped to
  // the driver's maximum when the render is made). `predecessor`: a control this one replaces;
  // it is destroyed as soon as this control's context works (display lists live on in the
  // process's share group).
  explicit TOpenGl(int multisample_count = 0, TOpenGl* predecessor = nullptr,
                   QWidget* parent = nullptr);
  ~TOpenGl() override;

  // Events; an unset one leaves the built-in handling.
  std::function<void(TOpenGl&)> OnPaint;
  std::function<void(TOpenGl&)> OnRenderReady;
  std::function<void(QMouseEvent&)> OnMouseMove;
  std::function<void(QMouseEvent&)> OnMouseDown;
  std::function<void(QMouseEvent&)> OnMouseUp;
  std::function<void(QMouseEvent&)> OnDblClick;
  std::function<void()> OnMouseLeave;
  // Sets `handled` to keep the wheel event from the parent.
  std::function<void(QWheelEvent&, bool& handled)> OnMouseWheel;
  std::function<void(QKeyEvent&)> OnKeyDown;
  std::function<void(QKeyEvent&)> OnKeyUp;
  std::function<void(TOpenGl&)> OnResize;
  // Shown at the cursor on the platform's context-menu gesture; none when null.
  QPointer<QMenu> PopupMenu;

  // Null until the context works, and again after it is gone.
  Render* render() const { return render_.get(); }
  // The asked count until the render exists, then the render's clamped count.
  int multisample_count() const;
  // Samples per pixel of the scene framebuffer from now on; with a render, its framebuffers are
  // made again at once (the context, and with it the display lists, stays).
  void set_multisample_count(int samples);
  // Major version of the context's GL_VERSION (0 before the context works).
  int gl_major_version() const { return gl_major_version_; }
  // True when the widget was given a context but GL did not answer (no version).
  bool context_failed() const { return context_failed_; }

  // The oldest control whose context works; null when none does. When it goes, the next oldest
  // takes its place, and a replacing control takes the place of the one it replaces.
  static TOpenGl* first_control();

  // Creates the Render (context current), then calls OnRenderReady.
  virtual void init_gl();
  // Size of the drawing surface in pixels: nothing before init_gl; else the render's viewport
  // size, and its framebuffers recreated at that size while it draws through them.
  virtual void resize_gl(int width, int height);
  // Makes the context current when it is not and calls OnPaint.
  virtual void paint();

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void release_gl();
  void replace_predecessor();
  int pixels(int logical) const;

  int multisample_count_;
  QPointer<TOpenGl> predecessor_;
  std::unique_ptr<Render> render_;
  int gl_major_version_ = 0;
  bool context_failed_ = false;
  QMetaObject::Connection context_watch_;
};

}  // namespace OpenGL
