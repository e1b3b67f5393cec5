#include "render/gl_platform.h"

#include <QCoreApplication>

#include "foundation/sanitizer_build.h"

#if CORVANE_THREAD_SANITIZER
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>
#endif

namespace OpenGL {

QSurfaceFormat default_gl_format() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(8);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setSamples(0);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setSwapInterval(1);
  return format;
}

bool prepare_gl_platform() {
  // Both settings are read when the application object and its first contexts are made.
  if (QCoreApplication::instance() != nullptr) return false;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat::setDefaultFormat(default_gl_format());
  return true;
}

void keep_gl_driver_loaded() {
#if CORVANE_THREAD_SANITIZER
  // The names are gathered first: the loader's list is locked while it is walked.
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        auto& names = *static_cast<std::vector<std::string>*>(found);
        if (name.ends_with("_dri.so")) names.emplace_back(name);
        return 0;
      },
      &drivers);
  // The handles are never closed: with RTLD_NODELETE the library stays until the process ends.
  for (const std::string& driver : drivers)
    dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace OpenGL
