// Plug-in drawing in the 3D view: points, lines, spheres, pyramids, icons and callout labels
// anchored to model objects, drawn inside the plug-in's draw callback in the view's passes, and
// in pick colours in the pick pass so that a click reaches the plug-in. Outside the plug-in's
// own draw callback every draw operation does nothing: there is no frame to draw into.
#include <GL/gl.h>
#include <GL/glext.h>

#include <QImage>
#include <QOpenGLContext>
#include <QString>

#include <algorithm>
#include <cmath>

#include "draw_rules.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "render/gl_entry_points.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

namespace plugin {

namespace draw_rules {

// Decides whether a primitive is drawn in a pass: 0 takes opaque solids, 1 opaque points and
// lines, 2 translucent things, icons and labels, 3 the pick colours. Alpha 255 alone counts as
// opaque, so 254 already moves a sphere from pass 0 to pass 2. An opaque point of depth mode 0 is
// drawn in both 1 and 2, because draw_point adds its see-through copy in pass 2.
bool drawn_in_pass(Primitive primitive, int32_t pass, uint8_t alpha, bool pickable,
                   int32_t depth_mode) {
  const bool opaque = alpha == 255;
  switch (primitive) {
    case Primitive::point:
      return (pass == 1 && opaque) || (pass == 2 && (!opaque || depth_mode == 0)) ||
             (pass == 3 && pickable);
    case Primitive::line:
      return (pass == 1 && opaque) || (pass == 2 && !opaque) || (pass == 3 && pickable);
    case Primitive::sphere:
    case Primitive::pyramid_faces:
      return (pass == 0 && opaque) || (pass == 2 && !opaque) || (pass == 3 && pickable);
    // Edges have no pick pass, so a click reaches a pyramid through its faces.
    case Primitive::pyramid_edges:
      return (pass == 1 && opaque) || (pass == 2 && !opaque);
    case Primitive::icon:
      return pass == 2 || (pass == 3 && pickable);
    case Primitive::label:
      return pass == 2 || pass == 3;
  }
  return false;
}

namespace {

// These three tables and stacks_ share one index: entry i must name the same matrix stack in each.
constexpr GLenum matrix_modes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
constexpr GLenum stack_depths[3] = {GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH,
                                    GL_TEXTURE_STACK_DEPTH};
constexpr GLenum stack_tops[3] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX};

GLint gl_integer(GLenum name) {
  // Starts at 0 because a failing glGetIntegerv leaves the variable untouched; the attribute loops
  // in the destructor then stop instead of popping for ever.
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace

Gl_State_Guard::Gl_State_Guard() {
  if (QOpenGLContext::currentContext() == nullptr) return;
  active_ = true;
  glGetIntegerv(GL_MATRIX_MODE, &matrix_mode_);
  for (size_t i = 0; i < 3; ++i) {
    // Depth and top matrix are both kept, since a plug-in can change the top without changing the
    // depth.
    glGetIntegerv(stack_depths[i], &stacks_[i].depth);
    glGetDoublev(stack_tops[i], stacks_[i].top.data());
  }
  const OpenGL::GlEntryPoints& gl = OpenGL::gl_entry_points();
  // The attribute groups pushed below do not cover the program and framebuffer bindings, so these
  // are saved by hand.
  if (gl.has_shaders()) glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
  if (gl.has_framebuffers()) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_framebuffer_);
  }
  glGetIntegerv(GL_VIEWPORT, viewport_.data());
  // Read before the guard's own pushes: unwinding to these depths pops those too, and that is what
  // restores the attributes.
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attrib_depth_);
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &client_attrib_depth_);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
}

Gl_State_Guard::~Gl_State_Guard() {
  if (!active_) return;
  // A plug-in that left off inside glBegin (an exception between begin and end) would make
  // every call below fail; a stray glEnd only raises an error, drained at the end.
  glEnd();
  // The stacks as they were (the plug-in's pushes and our own), then the saved top of each.
  while (gl_integer(GL_ATTRIB_STACK_DEPTH) > attrib_depth_) glPopAttrib();
  while (gl_integer(GL_CLIENT_ATTRIB_STACK_DEPTH) > client_attrib_depth_) glPopClientAttrib();
  // Must follow the attribute pops, which bring back the active texture unit, as the texture
  // matrix stack belongs to that unit. With a saved depth of 2, a current depth of 4 takes two
  // pops and a current depth of 1 takes one push.
  for (size_t i = 0; i < 3; ++i) {
    glMatrixMode(matrix_modes[i]);
    GLint now = gl_integer(stack_depths[i]);
    for (; now > stacks_[i].depth; --now) glPopMatrix();
    for (; now < stacks_[i].depth; ++now) glPushMatrix();
    glLoadMatrixd(stacks_[i].top.data());
  }
  // The loop above leaves GL_TEXTURE as the matrix mode.
  glMatrixMode(GLenum(matrix_mode_));
  const OpenGL::GlEntryPoints& gl = OpenGL::gl_entry_points();
  if (gl.has_shaders()) gl.glUseProgram(GLuint(program_));
  if (gl.has_framebuffers()) {
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw_framebuffer_));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read_framebuffer_));
  }
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  // Bounded: a lost context may report an error for ever.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Base corners of a pyramid with its apex at the origin, opening along +x; both angles are full
// opening angles. The corners run round the base from (-y, -z) over (+y, -z) and (+y, +z) to (-y,
// +z). draw_pyramid pairs them with normals by index, so this order must stay.
Pyramid_Corners pyramid_corners(float length, float horizontal_degrees, float vertical_degrees) {
  const double l = length;
  // Dividing by 360 halves the angle while turning it into radians: length 10 and 90 degrees give
  // tan(pi/4) = 1, so the corners lie 10 to either side.
  const double half_h = l * std::tan(double(horizontal_degrees) * M_PI / 360);
  const double half_v = l * std::tan(double(vertical_degrees) * M_PI / 360);
  return {{{l, -half_h, -half_v}, {l, half_h, -half_v}, {l, half_h, half_v}, {l, -half_h, half_v}}};
}

}  // namespace draw_rules

using draw_rules::Primitive;

namespace {

// Keeps a plug-in's pick values between pick_id_base and pick_id_base + 9999.
constexpr int32_t largest_draw_object_id = 9999;

struct Rgba8 {
  uint8_t r, g, b, a;
};
// Red is the lowest byte and alpha the highest: 0x80FF0000 gives r 0, g 0, b 255, a 128.
Rgba8 bytes_of(uint32_t colour) {
  return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
}

void set_colour(uint32_t colour) {
  const Rgba8 c = bytes_of(colour);
  glColor4ub(c.r, c.g, c.b, c.a);
}

// glColor3ub also sets full alpha, so a primitive's translucency does not carry over into its pick
// colour.
void set_pick_colour(uint32_t value) {
  const draw_rules::Pick_Rgb c = draw_rules::pick_rgb(value);
  glColor3ub(c.red, c.green, c.blue);
}

}  // namespace

// The draw state of the current pass, for this plug-in's draw callback only.
struct Plugin::Draw_Pass {
  int32_t pass = 0;
  // While set, points and icons leave the depth test on whatever their depth_mode, and get no
  // see-through copy.
  bool in_projection = false;
  bool pickable = false;
  uint32_t pick_value = 0;
  IfcRenderer* view = nullptr;

  bool pick() const { return pass == 3; }
  // The primitive's colour, or in the pick pass the plug-in's pick value.
  void use_colour(uint32_t colour) const {
    if (pick()) set_pick_colour(pick_value);
    else set_colour(colour);
  }
};

// Fills in the state for one draw call. On false the result may be partly filled and must not be
// used; the draw methods then return before touching GL.
bool Plugin::draw_pass_now(Draw_Pass& out) const {
  if (container->drawing_plugin != this) return false;
  out.pass = container->draw_pass;
  out.in_projection = container->projection_pass != 0;
  // Id 0 means not pickable. With a pick_id_base of 20000, id 7 gives the pick value 20007.
  out.pickable = draw_object_id != 0;
  out.pick_value = uint32_t(container->pick_id_base) + uint32_t(draw_object_id);
  out.view = container->renderer();
  return out.view != nullptr && out.view->render != nullptr;
}

// Turns an offset from a model object into world coordinates by adding it to the low corner of the
// object's world box: corner (10, 0, 3) and offset (1, 2, 0) give (11, 2, 3). It fails when the id
// has no product, and the caller then draws nothing.
bool Plugin::anchor_of(const ObjectPos& pos, Vector3d& out) const {
  Ifc_Tree_Node* node = container->find_node(pos.id);
  Ifc_Product* product = node ? node->get_product() : nullptr;
  if (product == nullptr) return false;
  Vector3d min{0, 0, 0}, max{0, 0, 0};
  // Without a box the offset counts from the world origin.
  if (!product->get_world_box(min, max)) min = Vector3d{0, 0, 0};
  out = Vector3d{min.x + pos.x, min.y + pos.y, min.z + pos.z};
  return true;
}

void Plugin::set_draw_object_id(int32_t id) {
  // Compared as unsigned, so negative ids also end at the upper limit: -1 becomes 4294967295 and
  // then 9999.
  draw_object_id = int32_t(std::min<uint32_t>(uint32_t(id), largest_draw_object_id));
}

int32_t Plugin::get_draw_object_id() { return draw_object_id; }

void Plugin::draw_point(const DrawPointInfo* info) {
  Draw_Pass d;
  if (info == nullptr || !draw_pass_now(d)) return;
  DisableEvents guard(*this);
  if (!draw_rules::drawn_in_pass(Primitive::point, d.pass, draw_rules::alpha_of(info->color),
                                 d.pickable, info->depth_mode))
    return;
  Vector3d at;
  if (!anchor_of(info->pos, at)) return;
  // Other sizes are ignored, and the point takes the current size, which draw_point and draw_icon
  // leave at 1.
  const bool sized = info->size >= 1 && info->size <= 16;
  // Mode 0 lets a hidden point show through: pass 2 draws it with the depth test and then again
  // without it at half alpha, 255 becoming 127.
  const bool see_through_copy = !d.pick() && info->depth_mode == 0 && d.pass == 2 && !d.in_projection;
  if (d.pick()) {
    set_pick_colour(d.pick_value);
    // Mode 0 drops the depth test here too, so the copy showing through the model can be clicked.
    if ((info->depth_mode == 0 || info->depth_mode == 1) && !d.in_projection)
      glDisable(GL_DEPTH_TEST);
  } else {
    set_colour(info->color);
    if (info->depth_mode == 1 && !d.in_projection) glDisable(GL_DEPTH_TEST);
  }
  if (sized) glPointSize(GLfloat(info->size));
  glBegin(GL_POINTS);
  glVertex3f(float(at.x), float(at.y), float(at.z));
  glEnd();
  if (see_through_copy) {
    const Rgba8 c = bytes_of(info->color);
    glDisable(GL_DEPTH_TEST);
    glColor4ub(c.r, c.g, c.b, uint8_t(c.a / 2));
    glBegin(GL_POINTS);
    glVertex3f(float(at.x), float(at.y), float(at.z));
    glEnd();
  }
  // Fixed values, not the earlier ones: what is drawn next starts with point size 1 and the depth
  // test on.
  glPointSize(1);
  glEnable(GL_DEPTH_TEST);
}

void Plugin::draw_line(const DrawLineInfo* info) {
  Draw_Pass d;
  if (info == nullptr || !draw_pass_now(d)) return;
  DisableEvents guard(*this);
  if (!draw_rules::drawn_in_pass(Primitive::line, d.pass, draw_rules::alpha_of(info->color),
                                 d.pickable, 0))
    return;
  Vector3d from, to;
  // Both ends are resolved before GL state changes, so a missing object at either end drops the
  // line with nothing to undo.
  if (!anchor_of(info->from, from) || !anchor_of(info->to, to)) return;
  d.use_colour(info->color);
  if (info->width >= 1 && info->width <= 5) glLineWidth(GLfloat(info->width));
  const bool stippled = info->stipple >= 1 && info->stipple <= 3;
  if (stippled) {
    // The stipple value stretches the pattern of two bits off and two on: 1 gives dashes of 2
    // pixels, 3 gives dashes of 6.
    glLineStipple(info->stipple, 0xCCCC);
    glEnable(GL_LINE_STIPPLE);
  }
  glBegin(GL_LINES);
  glVertex3d(from.x, from.y, from.z);
  glVertex3d(to.x, to.y, to.z);
  glEnd();
  glLineWidth(1);
  glDisable(GL_LINE_STIPPLE);
}

void Plugin::draw_sphere(const DrawSphereInfo* info) {
  Draw_Pass d;
  if (info == nullptr || !draw_pass_now(d)) return;
  DisableEvents guard(*this);
  if (!draw_rules::drawn_in_pass(Primitive::sphere, d.pass, draw_rules::alpha_of(info->color),
                                 d.pickable, 0))
    return;
  Vector3d at;
  if (!anchor_of(info->center, at)) return;
  d.use_colour(info->color);
  glPushMatrix();
  glTranslated(at.x, at.y, at.z);
  glScalef(info->radius, info->radius, info->radius);
  d.view->render->draw_unit_sphere();
  glPopMatrix();
}

void Plugin::draw_pyramid(const DrawPyramidInfo* info) {
  Draw_Pass d;
  if (info == nullptr || !draw_pass_now(d)) return;
  DisableEvents guard(*this);
  // Faces and edges go by their own alpha, so one call may draw just one of them: opaque edges
  // appear in pass 1, translucent faces in pass 2.
  const bool faces = draw_rules::drawn_in_pass(
      Primitive::pyramid_faces, d.pass, draw_rules::alpha_of(info->face_color), d.pickable, 0);
  const bool edges = draw_rules::drawn_in_pass(
      Primitive::pyramid_edges, d.pass, draw_rules::alpha_of(info->edge_color), d.pickable, 0);
  if (!faces && !edges) return;
  Vector3d apex;
  if (!anchor_of(info->apex, apex)) return;
  const draw_rules::Pyramid_Corners c = draw_rules::pyramid_corners(info->length, info->horizontal_angle,
                                            info->vertical_angle);
  glPushMatrix();
  glTranslated(apex.x, apex.y, apex.z);
  // The last rotation acts on the vertices first: about x, then y, then z, and finally the move to
  // the apex. The y angle is negated, so a positive value tilts the +x axis towards +z.
  glRotatef(info->rotation_z, 0, 0, 1);
  glRotatef(-info->rotation_y, 0, 1, 0);
  glRotatef(info->rotation_x, 1, 0, 0);
  if (faces) {
    d.use_colour(info->face_color);
    constexpr double quarter = M_PI / 2;
    const double h = double(info->horizontal_angle) * M_PI / 180;
    const double v = double(info->vertical_angle) * M_PI / 180;
    // Outward normal and two base corners of each side. A quarter turn added to the half angle
    // gives the normal: for v = 90 degrees the first is (cos 135, 0, sin 135) = (-0.71, 0, 0.71),
    // square to the upper side's slope (1, 0, 1). The corner order winds the triangles
    // counter-clockwise seen from outside. The base gets no face.
    const struct {
      double nx, ny, nz;
      const std::array<double, 3>& a;
      const std::array<double, 3>& b;
    } sides[4] = {
        {std::cos(v / 2 + quarter), 0, std::sin(v / 2 + quarter), c[3], c[2]},
        {std::cos(h / 2 + quarter), std::sin(h / 2 + quarter), 0, c[2], c[1]},
        {std::cos(-v / 2 - quarter), 0, std::sin(-v / 2 - quarter), c[1], c[0]},
        {std::cos(-h / 2 - quarter), std::sin(-h / 2 - quarter), 0, c[0], c[3]},
    };
    glBegin(GL_TRIANGLES);
    for (const auto& side : sides) {
      glNormal3d(side.nx, side.ny, side.nz);
      glVertex3d(0, 0, 0);
      glVertex3dv(side.a.data());
      glVertex3dv(side.b.data());
    }
    glEnd();
  }
  if (edges) {
    set_colour(info->edge_color);
    glBegin(GL_LINES);
    for (int i = 3; i >= 0; --i) {
      glVertex3d(0, 0, 0);
      glVertex3dv(c[size_t(i)].data());
    }
    glEnd();
    // The edges from the apex are solid; the base outline is dashed.
    glLineStipple(2, 0xCCCC);
    glEnable(GL_LINE_STIPPLE);
    glBegin(GL_LINE_LOOP);
    for (int i = 3; i >= 0; --i) glVertex3dv(c[size_t(i)].data());
    glEnd();
    glDisable(GL_LINE_STIPPLE);
  }
  glPopMatrix();
}

void Plugin::load_icon_image(const char16_t* path) {
  // The position in this list is the icon number that draw_icon takes. A null path still fills a
  // place, so later numbers do not shift. The picture is read at drawing time, when a GL context
  // is current.
  icons.push_back(IconTexture{0, path ? std::u16string(path) : std::u16string()});
}

// Loads the entry's picture into a texture; a failure leaves the entry as it was, to be tried
// again at the next draw.
namespace {
void load_icon_texture(Plugin::IconTexture& icon) {
  // A loaded entry has a texture and no name, so its file is not read again.
  if (icon.texture != 0 || icon.file_name.empty()) return;
  QImage image(QString::fromUtf16(icon.file_name.data(), qsizetype(icon.file_name.size())));
  if (image.isNull()) return;
  // ARGB32 lies in memory as B, G, R, A in rows of exactly width x 4 bytes: the BGRA upload,
  // rows top first, so the picture stands upright with point sprites' upper-left origin.
  image = image.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  if (w == 0 || h == 0) return;
  glEnable(GL_TEXTURE_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, image.constBits());
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  icon.texture = name;
  icon.file_name.clear();
}
}  // namespace

void Plugin::draw_icon(const DrawIconInfo* info) {
  Draw_Pass d;
  if (info == nullptr || !draw_pass_now(d)) return;
  DisableEvents guard(*this);
  if (info->icon < 0 || size_t(info->icon) >= icons.size()) return;
  IconTexture& icon = icons[size_t(info->icon)];
  // Comes before the pass test, so loading happens in whichever pass first draws the icon.
  load_icon_texture(icon);
  if (!draw_rules::drawn_in_pass(Primitive::icon, d.pass, 255, d.pickable, info->depth_mode))
    return;
  Vector3d at;
  if (!anchor_of(info->pos, at)) return;
  const bool depth_off = d.pick() ? (info->depth_mode == 0 || info->depth_mode == 1)
                                  : info->depth_mode == 1;
  if (depth_off && !d.in_projection) glDisable(GL_DEPTH_TEST);
  glPointSize(GLfloat(info->size));
  // The pick pass draws the point without its picture, so see-through parts of the icon can be
  // clicked as well.
  if (d.pick()) {
    set_pick_colour(d.pick_value);
    glBegin(GL_POINTS);
    glVertex3d(at.x, at.y, at.z);
    glEnd();
  } else {
    glColor4f(1, 1, 1, 1);
    const OpenGL::GlEntryPoints& gl = OpenGL::gl_entry_points();
    // Fixed-function texturing applies only while no shader program is bound.
    if (gl.has_shaders()) gl.glUseProgram(0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, icon.texture);
    glEnable(GL_POINT_SPRITE);
    // Makes the texture coordinates run across the point; without it the whole point would sample
    // a single spot of the picture.
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glBegin(GL_POINTS);
    glVertex3d(at.x, at.y, at.z);
    glEnd();
    if (info->depth_mode == 0 && !d.in_projection) {
      glColor4f(1, 1, 1, 0.5f);
      glDisable(GL_DEPTH_TEST);
      glBegin(GL_POINTS);
      glVertex3d(at.x, at.y, at.z);
      glEnd();
    }
    d.view->render->use_shading(false);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    glDisable(GL_POINT_SPRITE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }
  glPointSize(1);
  glEnable(GL_DEPTH_TEST);
}

void Plugin::draw_label(const DrawLabelInfo* info) {
  Draw_Pass d;
  if (info == nullptr || !draw_pass_now(d)) return;
  if (!draw_rules::drawn_in_pass(Primitive::label, d.pass, 255, d.pickable, 0)) return;
  DisableEvents guard(*this);
  OpenGL::Callout callout;
  callout.title = info->title;
  callout.text = info->text;
  callout.colour = {info->rgb[0], info->rgb[1], info->rgb[2]};
  callout.tail = info->tail != 0;
  callout.below = info->below != 0;
  Vector3d at;
  if (!anchor_of(info->pos, at)) return;
  CentralCam& camera = d.view->camera;
  const double z = camera.zoom;
  const Vector3d n = camera.view_axis();
  const Vector3d e = camera.eye;
  // Distance from anchor to eye along the view axis, with the anchor scaled by the zoom.
  double s = (e.x - at.x * z) * n.x + (e.y - at.y * z) * n.y + (e.z - at.z * z) * n.z;
  // A zoom of 0 skips the divisions. With perspective the scale grows with distance, which offsets
  // the shrinking: s = 20 at zoom 2 gives 1. A field of view of 0 uses the zoom alone: zoom 2
  // gives 0.375. A third of the result goes to draw_callout.
  if (z != 0) s = camera.field_of_view == 0 ? std::fabs(0.75 / z) : std::fabs(s / z / 10);
  glPushMatrix();
  glTranslated(at.x, at.y, at.z);
  if (d.pick()) set_pick_colour(d.pick_value);
  d.view->render->draw_callout(callout, float(s / 3), d.pick());
  glPopMatrix();
}

void Plugin::free_icon_textures() {
  // The context is made current only if there is a texture to delete.
  bool any = false;
  for (const IconTexture& icon : icons) any = any || icon.texture != 0;
  IfcRenderer* view = container->renderer();
  // The textures belong to the share group of the view's context; without a context to make
  // current they go with the process.
  if (any && view != nullptr && view->make_current()) {
    for (IconTexture& icon : icons) {
      GLuint name = icon.texture;
      if (name != 0) glDeleteTextures(1, &name);
      icon.texture = 0;
    }
  }
  // Runs even when no context could be made current; icon numbers then start again at 0.
  icons.clear();
}

}  // namespace plugin
