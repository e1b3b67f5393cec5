#pragma once
// GL 2.0 and GL 3.0 entry points, reached through pointers loaded from the current context. A
// pointer stays null when the driver lacks the function, and every user tests it: without the
// shader functions the renderer draws with the fixed pipeline, without the framebuffer functions
// it draws straight into the window.
#include <GL/gl.h>
#include <GL/glext.h>

#include <functional>
#include <string_view>

namespace OpenGL {

// Members are named after the GL functions they point to.
struct GlEntryPoints {
  // GL 2.0: two-sided stencil and shader programs.
  PFNGLSTENCILOPSEPARATEPROC glStencilOpSeparate = nullptr;
  PFNGLSTENCILFUNCSEPARATEPROC glStencilFuncSeparate = nullptr;
  PFNGLSTENCILMASKSEPARATEPROC glStencilMaskSeparate = nullptr;
  PFNGLCREATESHADERPROC glCreateShader = nullptr;
  PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
  PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog = nullptr;
  PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
  PFNGLATTACHSHADERPROC glAttachShader = nullptr;
  PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
  PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
  PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
  PFNGLDETACHSHADERPROC glDetachShader = nullptr;
  PFNGLDELETESHADERPROC glDeleteShader = nullptr;
  PFNGLDELETEPROGRAMPROC glDeleteProgram = nullptr;

  // GL 3.0: framebuffer objects.
  PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample = nullptr;
  PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
  PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
  PFNGLCLEARBUFFERIVPROC glClearBufferiv = nullptr;
  PFNGLCLEARBUFFERUIVPROC glClearBufferuiv = nullptr;
  PFNGLCLEARBUFFERFVPROC glClearBufferfv = nullptr;
  PFNGLCLEARBUFFERFIPROC glClearBufferfi = nullptr;
  PFNGLDRAWBUFFERSPROC glDrawBuffers = nullptr;

  // GL 3.2 (or GL_ARB_sync): sync objects.
  PFNGLFENCESYNCPROC glFenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC glClientWaitSync = nullptr;
  PFNGLDELETESYNCPROC glDeleteSync = nullptr;

  // True when the shader functions are there (the renderer's test for GL 2.0).
  bool has_shaders() const { return glUseProgram != nullptr; }
  // True when the framebuffer functions are there (the renderer's test for GL 3.0).
  bool has_framebuffers() const { return glGenRenderbuffers != nullptr; }
  bool has_sync() const { return glFenceSync && glClientWaitSync && glDeleteSync; }
};

// The process-wide pointers. Every control reloads them when its context is made; all contexts
// of the process share one driver, so they agree. Main thread only.
GlEntryPoints& gl_entry_points();

// Looks a GL function up by name; null when the driver lacks it.
using GlProcResolver = std::function<void*(const char* name)>;

// Fills `entry` for a context of the given major version: the GL 2.0 functions from version 2
// up, the GL 3.0 functions from version 3 up, the sync functions when `sync` (GL 3.2 or
// GL_ARB_sync). Every pointer not loaded is set to null.
void load_gl_entry_points(GlEntryPoints& entry, int major_version, const GlProcResolver& resolve,
                          bool sync = false);

// The major version at the start of a GL_VERSION text ("4.6 (Compatibility Profile) Mesa" gives
// 4, "2.1 Mesa" 2); 0 for a null text or one that does not start with a number.
int parse_gl_major_version(const char* version_text);

// True when `name` occurs in the space-separated `extension_list` as a whole token: preceded by
// the start or a space and followed by the end or a space ("GL_EXT_foo" is not found in
// "GL_EXT_foo_bar"). An empty name is never found.
bool has_extension_token(std::string_view extension_list, std::string_view name);

// has_extension_token over the extensions of the current context (GL_EXTENSIONS, else the
// indexed list of a core context); false without a current context.
bool has_gl_extension(std::string_view name);

}  // namespace OpenGL
