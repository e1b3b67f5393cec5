// Display lists of meshes and line items, and their deletion.
#include "render/gl_display_list_compiler.h"

#include <QOpenGLContext>

#include <GL/gl.h>

#include <vector>

#include "mesh/solid.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_geom_items.h"
#include "render/opengl_control.h"

namespace {

// Line strips of a line item, mapped by the matrix as they are compiled.
class Gl_Line_Sink : public Line_Sink {
 public:
  explicit Gl_Line_Sink(const OpenGL::Matrix& matrix) : matrix_(matrix) {}
  void line_strip(const Vector3d* points, size_t count) override {
    if (count == 0) return;
    glBegin(GL_LINE_STRIP);
    for (size_t i = 0; i < count; ++i) {
      const Vector3d p = matrix_.transform_point(points[i]);
      glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
  }

 private:
  const OpenGL::Matrix& matrix_;
};

// A new list name, its compilation begun; 0 when GL gives none.
uint32_t begin_list() {
  const GLuint id = glGenLists(1);
  if (id != 0) glNewList(id, GL_COMPILE);
  return id;
}

}  // namespace

uint32_t Gl_Display_List_Compiler::compile_faces(const OpenGL::Solid& mesh) {
  if (mesh.faces == nullptr) return 0;
  const uint32_t id = begin_list();
  if (id == 0) return 0;
  glBegin(GL_TRIANGLES);
  for (const OpenGL::Face* f = mesh.faces; f; f = f->next) {
    glNormal3f(f->normal.x, f->normal.y, f->normal.z);
    glVertex3d(f->v0.x, f->v0.y, f->v0.z);
    glVertex3d(f->v1.x, f->v1.y, f->v1.z);
    glVertex3d(f->v2.x, f->v2.y, f->v2.z);
  }
  glEnd();
  glEndList();
  return id;
}

uint32_t Gl_Display_List_Compiler::compile_edges(const OpenGL::Solid& mesh) {
  const std::vector<Vector3d>& points = mesh.edge_points;
  if (points.size() < 2) return 0;
  const uint32_t id = begin_list();
  if (id == 0) return 0;
  glBegin(GL_LINES);
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    glVertex3d(points[i].x, points[i].y, points[i].z);
    glVertex3d(points[i + 1].x, points[i + 1].y, points[i + 1].z);
  }
  glEnd();
  glEndList();
  return id;
}

uint32_t Gl_Display_List_Compiler::compile_lines(const Ifc_Geometric_Representation_Item& item,
                                                 const OpenGL::Matrix& matrix) {
  const uint32_t id = begin_list();
  if (id == 0) return 0;
  Gl_Line_Sink sink(matrix);
  item.draw_lines(sink);
  glEndList();
  return id;
}

void gl_delete_display_list(uint32_t list_id) {
  if (list_id == 0) return;
  if (!QOpenGLContext::currentContext()) {
    OpenGL::TOpenGl* control = OpenGL::TOpenGl::first_control();
    if (!control) return;
    control->makeCurrent();
    if (!QOpenGLContext::currentContext()) return;
  }
  glDeleteLists(list_id, 1);
}

void install_gl_display_list_deleter() {
  ifc_context().delete_display_list = gl_delete_display_list;
}
