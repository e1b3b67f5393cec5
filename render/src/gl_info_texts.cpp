// The GL driver texts of error reports and the about box.
#include "render/gl_info_texts.h"

#include <GL/gl.h>

#include "foundation/codepage.h"

namespace {

std::u16string g_report_text;
std::u16string g_info_text;

std::string driver_string(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? std::string(text) : std::string();
}

}  // namespace

const std::u16string& opengl_report_text() { return g_report_text; }
const std::u16string& opengl_info_text() { return g_info_text; }

void set_opengl_texts(std::string_view renderer, std::string_view vendor,
                      std::string_view version) {
  const std::string r(renderer);
  const std::string v(version);
  g_report_text = utf8_to_utf16("Renderer : " + r + "\nVendor   : " + std::string(vendor) +
                                "\nVersion  : " + v + "\n");
  g_info_text = utf8_to_utf16(r + "\nOpenGL " + v);
}

void rebuild_opengl_texts() {
  set_opengl_texts(driver_string(GL_RENDERER), driver_string(GL_VENDOR), driver_string(GL_VERSION));
}
