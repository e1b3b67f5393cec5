#pragma once
// Start-up of the GL platform: every GL widget of the process gets a compatibility-profile
// context with depth 24 and stencil 8, single-sampled (the renderer multisamples in its own
// framebuffers, and a blit into a multisampled target is invalid), buffer swaps waiting for the
// vertical retrace, and all contexts in one share group, so display lists made in one widget can
// be called in any other and survive a widget's re-creation.
#include <QSurfaceFormat>

namespace OpenGL {

// The format described above.
QSurfaceFormat default_gl_format();

// Sets Qt::AA_ShareOpenGLContexts and the default surface format. Must be called before the
// QApplication (or QGuiApplication) exists; the program's main and the GL tests both call it.
// Returns false, changing nothing, when an application object already exists.
bool prepare_gl_platform();

// In a build with ThreadSanitizer: keeps the GL driver the process has loaded (Mesa's "*_dri.so")
// mapped until the process ends; nothing otherwise. The sanitizer ignores the C library calls
// made inside the driver (cmake/tsan_qt.supp) and ends the run with an error when a library it
// ignores is unloaded, which the driver is when the application object closes its display.
// Called before the application object goes.
void keep_gl_driver_loaded();

}  // namespace OpenGL
