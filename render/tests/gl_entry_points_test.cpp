// Entry-point loading by GL version, the version parse and whole-token extension matching.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/gl_entry_points.h"

namespace {

using OpenGL::GlEntryPoints;

TEST(ExtensionToken, MatchesWholeTokensOnly) {
  struct Case {
    const char* list;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"WGL_EXT_swap_control", "WGL_EXT_swap_control", true},
      {"WGL_ARB_multisample WGL_EXT_swap_control", "WGL_EXT_swap_control", true},
      {"WGL_EXT_swap_control WGL_ARB_multisample", "WGL_EXT_swap_control", true},
      {"A WGL_EXT_swap_control B", "WGL_EXT_swap_control", true},
      // a longer name with a suffix, alone or before the real one
      {"WGL_EXT_swap_control_tear", "WGL_EXT_swap_control", false},
      {"WGL_EXT_swap_control_tear WGL_EXT_swap_control", "WGL_EXT_swap_control", true},
      {"XWGL_EXT_swap_control", "WGL_EXT_swap_control", false},
      {"WGL_EXT_swap_control ", "WGL_EXT_swap_control", true},
      {"", "WGL_EXT_swap_control", false},
      {"WGL_EXT_swap_control", "", false},
      {"GL_ARB_multisample", "GL_ARB_multi", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenGL::has_extension_token(c.list, c.name), c.found)
        << "list \"" << c.list << "\", name \"" << c.name << "\"";
  }
}

TEST(GlVersion, MajorVersionFromTheVersionText) {
  struct Case {
    const char* text;
    int major;
  };
  const Case cases[] = {
      {"4.6.0 NVIDIA 535", 4},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 4},
      {"2.1 Mesa 7.0", 2},
      {"3.0", 3},
      {"10.2", 10},
      {"", 0},
      {"OpenGL ES 3.2", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenGL::parse_gl_major_version(c.text), c.major) << (c.text ? c.text : "(null)");
  }
}

// A resolver that has every function and records what was asked.
struct FakeDriver {
  std::set<std::string> asked;
  OpenGL::GlProcResolver resolver() {
    return [this](const char* name) -> void* {
      asked.insert(name);
      return reinterpret_cast<void*>(&FakeDriver::dummy);
    };
  }
  static void dummy() {}
};

TEST(GlEntryPoints, LoadedByMajorVersion) {
  FakeDriver driver;
  GlEntryPoints entry;

  OpenGL::load_gl_entry_points(entry, 1, driver.resolver());
  EXPECT_FALSE(entry.has_shaders());
  EXPECT_FALSE(entry.has_framebuffers());
  EXPECT_TRUE(driver.asked.empty());

  // "2.1": shaders and two-sided stencil, no framebuffers
  OpenGL::load_gl_entry_points(entry, 2, driver.resolver());
  EXPECT_TRUE(entry.has_shaders());
  EXPECT_NE(entry.glStencilFuncSeparate, nullptr);
  EXPECT_NE(entry.glDeleteProgram, nullptr);
  EXPECT_FALSE(entry.has_framebuffers());
  EXPECT_EQ(entry.glBlitFramebuffer, nullptr);
  EXPECT_EQ(entry.glDrawBuffers, nullptr);
  EXPECT_EQ(driver.asked.count("glCreateShader"), 1u);
  EXPECT_EQ(driver.asked.count("glGenFramebuffers"), 0u);

  OpenGL::load_gl_entry_points(entry, 4, driver.resolver());
  EXPECT_TRUE(entry.has_shaders());
  EXPECT_TRUE(entry.has_framebuffers());
  EXPECT_NE(entry.glRenderbufferStorageMultisample, nullptr);
  EXPECT_NE(entry.glClearBufferfi, nullptr);
  EXPECT_EQ(driver.asked.size(), 34u);  // 17 of GL 2.0, 17 of GL 3.0
  EXPECT_FALSE(entry.has_sync());

  // Sync objects only where the context has them (GL 3.2 or its extension), from GL 3 up.
  OpenGL::load_gl_entry_points(entry, 4, driver.resolver(), true);
  EXPECT_TRUE(entry.has_sync());
  EXPECT_EQ(driver.asked.size(), 37u);
  OpenGL::load_gl_entry_points(entry, 2, driver.resolver(), true);
  EXPECT_FALSE(entry.has_sync());

  // Reloading for an older context clears what it lacks.
  OpenGL::load_gl_entry_points(entry, 2, driver.resolver());
  EXPECT_FALSE(entry.has_framebuffers());
}

TEST(GlEntryPoints, MissingFunctionsStayNull) {
  GlEntryPoints entry;
  OpenGL::load_gl_entry_points(entry, 4, [](const char* name) -> void* {
    return std::string(name) == "glUseProgram" ? reinterpret_cast<void*>(&FakeDriver::dummy)
                                               : nullptr;
  });
  EXPECT_TRUE(entry.has_shaders());
  EXPECT_EQ(entry.glCreateShader, nullptr);
  EXPECT_FALSE(entry.has_framebuffers());
}

}  // namespace
