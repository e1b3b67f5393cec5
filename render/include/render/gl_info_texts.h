#pragma once
// Two process-wide texts about the GL driver, rebuilt by a 3D view when its control is ready: the
// report text added to error reports and the short text of the about box.
#include <string>
#include <string_view>

// "Renderer : R\nVendor   : V\nVersion  : X\n"; empty until a view was ready.
const std::u16string& opengl_report_text();
// "R\nOpenGL X"; empty until a view was ready.
const std::u16string& opengl_info_text();

// Rebuilds both from the driver strings given.
void set_opengl_texts(std::string_view renderer, std::string_view vendor, std::string_view version);
// Rebuilds both from the current context's GL_RENDERER, GL_VENDOR and GL_VERSION.
void rebuild_opengl_texts();
