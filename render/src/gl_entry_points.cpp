#include "render/gl_entry_points.h"

#include <QOpenGLContext>

namespace OpenGL {

namespace {

template <class Pointer>
void load(Pointer& slot, const char* name, bool wanted, const GlProcResolver& resolve) {
  slot = wanted ? reinterpret_cast<Pointer>(resolve(name)) : nullptr;
}

}  // namespace

GlEntryPoints& gl_entry_points() {
  static GlEntryPoints instance;
  return instance;
}

void load_gl_entry_points(GlEntryPoints& e, int major_version, const GlProcResolver& resolve,
                          bool sync) {
  const bool gl2 = major_version >= 2 && resolve;
  const bool gl3 = major_version >= 3 && resolve;
  const bool gl32 = gl3 && sync;
#define CORVANE_LOAD(version, function) load(e.function, #function, version, resolve)
  CORVANE_LOAD(gl2, glStencilOpSeparate);
  CORVANE_LOAD(gl2, glStencilFuncSeparate);
  CORVANE_LOAD(gl2, glStencilMaskSeparate);
  CORVANE_LOAD(gl2, glCreateShader);
  CORVANE_LOAD(gl2, glShaderSource);
  CORVANE_LOAD(gl2, glCompileShader);
  CORVANE_LOAD(gl2, glGetShaderiv);
  CORVANE_LOAD(gl2, glGetShaderInfoLog);
  CORVANE_LOAD(gl2, glCreateProgram);
  CORVANE_LOAD(gl2, glAttachShader);
  CORVANE_LOAD(gl2, glLinkProgram);
  CORVANE_LOAD(gl2, glGetProgramiv);
  CORVANE_LOAD(gl2, glGetProgramInfoLog);
  CORVANE_LOAD(gl2, glUseProgram);
  CORVANE_LOAD(gl2, glDetachShader);
  CORVANE_LOAD(gl2, glDeleteShader);
  CORVANE_LOAD(gl2, glDeleteProgram);
  CORVANE_LOAD(gl3, glGenRenderbuffers);
  CORVANE_LOAD(gl3, glDeleteRenderbuffers);
  CORVANE_LOAD(gl3, glBindRenderbuffer);
  CORVANE_LOAD(gl3, glRenderbufferStorage);
  CORVANE_LOAD(gl3, glRenderbufferStorageMultisample);
  CORVANE_LOAD(gl3, glGenFramebuffers);
  CORVANE_LOAD(gl3, glDeleteFramebuffers);
  CORVANE_LOAD(gl3, glBindFramebuffer);
  CORVANE_LOAD(gl3, glCheckFramebufferStatus);
  CORVANE_LOAD(gl3, glFramebufferTexture2D);
  CORVANE_LOAD(gl3, glFramebufferRenderbuffer);
  CORVANE_LOAD(gl3, glBlitFramebuffer);
  CORVANE_LOAD(gl3, glClearBufferiv);
  CORVANE_LOAD(gl3, glClearBufferuiv);
  CORVANE_LOAD(gl3, glClearBufferfv);
  CORVANE_LOAD(gl3, glClearBufferfi);
  CORVANE_LOAD(gl3, glDrawBuffers);
  CORVANE_LOAD(gl32, glFenceSync);
  CORVANE_LOAD(gl32, glClientWaitSync);
  CORVANE_LOAD(gl32, glDeleteSync);
#undef CORVANE_LOAD
}

int parse_gl_major_version(const char* version_text) {
  if (version_text == nullptr) return 0;
  int major = 0;
  bool any_digit = false;
  for (const char* p = version_text; *p >= '0' && *p <= '9'; ++p) {
    any_digit = true;
    if (major > 1000) return 0;  // not a version
    major = major * 10 + (*p - '0');
  }
  return any_digit ? major : 0;
}

bool has_extension_token(std::string_view list, std::string_view name) {
  if (name.empty()) return false;
  for (size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const bool starts = at == 0 || list[at - 1] == ' ';
    const size_t end = at + name.size();
    const bool ends = end == list.size() || list[end] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

bool has_gl_extension(std::string_view name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr) return false;
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list != nullptr) return has_extension_token(list, name);
  // A core context has no single list (and flags the query as an error): Qt keeps the set.
  while (glGetError() != GL_NO_ERROR) {
  }
  return context->hasExtension(QByteArray(name.data(), qsizetype(name.size())));
}

}  // namespace OpenGL
