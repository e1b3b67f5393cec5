/*
 * Hosts a Render inside a Qt OpenGL widget and ties its life to that of the GL context. Once the
 * context reports a version, the control loads the entry points, joins a list shared by the
 * working controls, takes over from its predecessor and builds the Render. Sizes are converted
 * from logical to framebuffer pixels on the way to it. Paints and input go to assignable handlers,
 * and most input events fall back to Qt's own handling when no handler is set.
 */
#include "render/opengl_control.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/gl_entry_points.h"
#include "render/render.h"

namespace OpenGL {

namespace {

// Controls whose context works, oldest first; the first is the "first control".
std::vector<TOpenGl*>& working_controls() {
  static std::vector<TOpenGl*> controls;
  return controls;
}

// Qt runs initializeGL again when the widget gets a new context, so a control already listed keeps
// its place.
void enlist(TOpenGl* control) {
  auto& list = working_controls();
  if (std::find(list.begin(), list.end(), control) == list.end()) list.push_back(control);
}

void delist(TOpenGl* control) { std::erase(working_controls(), control); }

}  // namespace

TOpenGl::TOpenGl(int multisample_count, TOpenGl* predecessor, QWidget* parent)
    : QOpenGLWidget(parent), multisample_count_(multisample_count), predecessor_(predecessor) {
  resize(500, 400);
  // Hover needs moves without a pressed button; keys reach the view once it was clicked.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

TOpenGl::~TOpenGl() {
  // Must come first: the base destructor destroys the context, and its signal would otherwise call
  // release_gl on a partly destroyed object.
  QObject::disconnect(context_watch_);
  release_gl();
}

TOpenGl* TOpenGl::first_control() {
  const auto& list = working_controls();
  return list.empty() ? nullptr : list.front();
}

int TOpenGl::multisample_count() const {
  return render_ ? render_->multisample_count() : multisample_count_;
}

void TOpenGl::initializeGL() {
  QOpenGLContext* gl_context = context();
  QObject::disconnect(context_watch_);
  // A direct connection runs release_gl while the context still exists, so the GL objects can
  // still be deleted.
  context_watch_ = connect(
      gl_context, &QOpenGLContext::aboutToBeDestroyed, this, [this] { release_gl(); },
      Qt::DirectConnection);

  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  gl_major_version_ = parse_gl_major_version(version);
  context_failed_ = gl_major_version_ == 0;
  if (context_failed_) {
    qWarning("OpenGL context of the 3D view does not work (no GL version)");
    return;
  }
  // Sync objects are core from 3.2 on; the pair compares major first, so 4.0 passes while 3.1
  // needs the extension.
  const bool sync = gl_context->format().version() >= qMakePair(3, 2) ||
                    has_gl_extension("GL_ARB_sync");
  load_gl_entry_points(
      gl_entry_points(), gl_major_version_,
      [gl_context](const char* name) {
        return reinterpret_cast<void*>(gl_context->getProcAddress(name));
      },
      sync);
  enlist(this);
  replace_predecessor();
  init_gl();
  resize_gl(pixels(width()), pixels(height()));
}

// Hands the predecessor's first place to this control: [old, b, this] becomes [old, this, b], and
// deleting old, which delists itself, leaves [this, b]. The pointer is cleared beforehand, so a
// later initializeGL cannot delete it twice.
void TOpenGl::replace_predecessor() {
  if (predecessor_ == nullptr) return;
  TOpenGl* old = predecessor_;
  predecessor_ = nullptr;
  auto& list = working_controls();
  if (!list.empty() && list.front() == old) {
    std::erase(list, this);
    list.insert(list.begin() + 1, this);
  }
  delete old;  // makes its own context current to free its render
  // Releasing the old render ends with no context current, and init_gl needs this one.
  makeCurrent();
}

// Before the render exists the count is only stored; init_gl passes it on.
void TOpenGl::set_multisample_count(int samples) {
  multisample_count_ = samples;
  if (!render_) return;
  if (QOpenGLContext::currentContext() != context()) makeCurrent();
  render_->set_multisample_count(samples);
}

void TOpenGl::init_gl() {
  render_ = std::make_unique<Render>(multisample_count_);
  // Asked for through a function because the widget can recreate its framebuffer, as on a resize.
  render_->set_window_framebuffer([this] { return defaultFramebufferObject(); });
  if (OnRenderReady) OnRenderReady(*this);
}

void TOpenGl::resize_gl(int width, int height) {
  if (!render_) return;
  render_->set_viewport_size(width, height);
  if (render_->offscreen_on()) render_->resize_framebuffers(width, height);
}

void TOpenGl::paint() {
  if (QOpenGLContext::currentContext() != context()) makeCurrent();
  // The size the layout settled on by this paint.
  if (render_) render_->fit_framebuffers();
  if (OnPaint) OnPaint(*this);
}

// Reached from both the destructor and the context's signal; whichever comes second finds no
// render and returns.
void TOpenGl::release_gl() {
  delist(this);
  if (!render_) return;
  makeCurrent();
  render_.reset();
  doneCurrent();
}

// Rounds to the nearest pixel: 333 logical at a ratio of 1.5 is 499.5, giving 500.
int TOpenGl::pixels(int logical) const { return int(std::lround(logical * devicePixelRatioF())); }

void TOpenGl::resizeGL(int width, int height) { resize_gl(pixels(width), pixels(height)); }

void TOpenGl::paintGL() { paint(); }

void TOpenGl::mousePressEvent(QMouseEvent* event) {
  // Right and middle drags navigate; the handlers may query GL (depth, pick) at once.
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    if (QOpenGLContext::currentContext() != context()) makeCurrent();
  }
  if (OnMouseDown) {
    OnMouseDown(*event);
  } else {
    QOpenGLWidget::mousePressEvent(event);
  }
}

void TOpenGl::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) {
    OnMouseUp(*event);
  } else {
    QOpenGLWidget::mouseReleaseEvent(event);
  }
}

void TOpenGl::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) {
    OnMouseMove(*event);
  } else {
    QOpenGLWidget::mouseMoveEvent(event);
  }
}

void TOpenGl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!OnDblClick) {
    QOpenGLWidget::mouseDoubleClickEvent(event);  // delivered as a second press
    return;
  }
  // Qt sends the second press of a double click only as this event, so the press handler runs
  // first and the release that follows has its press.
  if (OnMouseDown) OnMouseDown(*event);
  OnDblClick(*event);
}

void TOpenGl::wheelEvent(QWheelEvent* event) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(*event, handled);
  if (handled) {
    event->accept();
  } else {
    QOpenGLWidget::wheelEvent(event);
  }
}

void TOpenGl::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave();
  QOpenGLWidget::leaveEvent(event);
}

void TOpenGl::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown) {
    OnKeyDown(*event);
  } else {
    QOpenGLWidget::keyPressEvent(event);
  }
}

void TOpenGl::keyReleaseEvent(QKeyEvent* event) {
  if (OnKeyUp) {
    OnKeyUp(*event);
  } else {
    QOpenGLWidget::keyReleaseEvent(event);
  }
}

void TOpenGl::resizeEvent(QResizeEvent* event) {
  QOpenGLWidget::resizeEvent(event);
  // Called after the base class, which has by then run resizeGL if the context is ready.
  if (OnResize) OnResize(*this);
}

void TOpenGl::contextMenuEvent(QContextMenuEvent* event) {
  if (PopupMenu) {
    PopupMenu->popup(event->globalPos());
    event->accept();
  } else {
    QOpenGLWidget::contextMenuEvent(event);
  }
}

}  // namespace OpenGL
