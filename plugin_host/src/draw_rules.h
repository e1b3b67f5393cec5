#pragma once
// Which draw pass paints which plug-in primitive, and the GL state kept safe around a plug-in's
// drawing. Shared by the draw operations, the container's draw event and their tests.
#include <GL/gl.h>

#include <array>
#include <cstdint>

namespace plugin::draw_rules {

enum class Primitive { point, line, sphere, pyramid_faces, pyramid_edges, icon, label };

// Pass 0 after the opaque faces, 1 after the edges, 2 after the labels (and in the flattened
// projections), 3 the pick pass. `alpha` is the primitive's own alpha; `pickable` a draw-object
// id other than 0; `depth_mode` matters to points only (0 adds a see-through copy in pass 2).
bool drawn_in_pass(Primitive primitive, int32_t pass, uint8_t alpha, bool pickable,
                   int32_t depth_mode);

// The colour of a pick value: red the low byte.
struct Pick_Rgb {
  uint8_t red, green, blue;
};
inline Pick_Rgb pick_rgb(uint32_t value) {
  return {uint8_t(value & 0xFF), uint8_t((value >> 8) & 0xFF), uint8_t((value >> 16) & 0xFF)};
}

// The four base corners of a pyramid of the length and opening angles (degrees) in its own
// frame, apex at the origin, in the order (L, -H, -V), (L, H, -V), (L, H, V), (L, -H, V).
using Pyramid_Corners = std::array<std::array<double, 3>, 4>;
Pyramid_Corners pyramid_corners(float length, float horizontal_degrees, float vertical_degrees);

// Colours cross the interface as the bytes r, g, b, a.
inline uint8_t alpha_of(uint32_t colour) { return uint8_t(colour >> 24); }

// Saves what a plug-in's drawing may change and puts it back, whatever the plug-in did
// (attribute and client-attribute stacks, the depth and top of the three matrix stacks, the
// program, the bound framebuffers and the viewport), then drains GL errors. Does nothing
// without a current context.
class Gl_State_Guard {
 public:
  Gl_State_Guard();
  ~Gl_State_Guard();
  Gl_State_Guard(const Gl_State_Guard&) = delete;
  Gl_State_Guard& operator=(const Gl_State_Guard&) = delete;

 private:
  struct Stack {
    GLint depth = 1;
    std::array<GLdouble, 16> top{};
  };
  bool active_ = false;
  GLint attrib_depth_ = 0;
  GLint client_attrib_depth_ = 0;
  GLint matrix_mode_ = GL_MODELVIEW;
  std::array<Stack, 3> stacks_{};
  GLint program_ = 0;
  GLint draw_framebuffer_ = 0;
  GLint read_framebuffer_ = 0;
  std::array<GLint, 4> viewport_{};
};

}  // namespace plugin::draw_rules
