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

// Draws packed vertices (x y z, then nx ny nz when `normals`) as one array call; inside a list
// being compiled GL copies them into the list, which is far cheaper than one call per vertex.
// The client arrays are left as they were found.
void draw_arrays(GLenum mode, const std::vector<float>& vertices, bool normals) {
  const GLsizei stride = GLsizei((normals ? 6 : 3) * sizeof(float));
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, vertices.data());
  if (normals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, vertices.data() + 3);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDrawArrays(mode, 0, GLsizei(vertices.size() * sizeof(float) / size_t(stride)));
  glPopClientAttrib();
}

}  // namespace

uint32_t Gl_Display_List_Compiler::compile_run_faces(Mesh_Run meshes) {
  size_t faces = 0;
  for (const OpenGL::Solid* mesh : meshes)
    if (mesh->faces != nullptr) faces += mesh->face_count;
  if (faces == 0) return 0;
  std::vector<float>& vertices = scratch_;
  vertices.clear();
  vertices.reserve(faces * 3 * 6);
  for (const OpenGL::Solid* mesh : meshes) {
    for (const OpenGL::Face* f = mesh->faces; f; f = f->next) {
      for (const Vector3d* v : {&f->v0, &f->v1, &f->v2}) {
        vertices.insert(vertices.end(), {float(v->x), float(v->y), float(v->z), f->normal.x,
                                         f->normal.y, f->normal.z});
      }
    }
  }
  const uint32_t id = begin_list();
  if (id == 0) return 0;
  draw_arrays(GL_TRIANGLES, vertices, true);
  glEndList();
  return id;
}

uint32_t Gl_Display_List_Compiler::compile_run_edges(Mesh_Run meshes) {
  // Each mesh's points pair up on their own: an odd last point is left out.
  size_t total = 0;
  for (const OpenGL::Solid* mesh : meshes) total += mesh->edge_points.size() & ~size_t(1);
  if (total == 0) return 0;
  std::vector<float>& vertices = scratch_;
  vertices.clear();
  vertices.reserve(total * 3);
  for (const OpenGL::Solid* mesh : meshes) {
    const std::vector<Vector3d>& points = mesh->edge_points;
    const size_t count = points.size() & ~size_t(1);
    for (size_t i = 0; i < count; ++i)
      vertices.insert(vertices.end(), {float(points[i].x), float(points[i].y), float(points[i].z)});
  }
  const uint32_t id = begin_list();
  if (id == 0) return 0;
  draw_arrays(GL_LINES, vertices, false);
  glEndList();
  return id;
}

uint32_t Gl_Display_List_Compiler::compile_placed_lines(std::span<const Placed_Lines> items) {
  const uint32_t id = begin_list();
  if (id == 0) return 0;
  for (const Placed_Lines& placed : items) {
    Gl_Line_Sink sink(placed.matrix);
    placed.item->draw_lines(sink);
  }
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
