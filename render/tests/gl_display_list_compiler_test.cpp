// Display lists of meshes and line items, drawn back through GL, and their deletion through the
// model layer's hook.
#include "render/gl_display_list_compiler.h"

#include <gtest/gtest.h>

#include "mesh/solid.h"
#include "gl_test_support.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_display_records.h"
#include "ifc/ifc_geom_items.h"

namespace {

// A line item drawing one strip through its points.
class Strip_Item : public Ifc_Geometric_Representation_Item {
 public:
  std::vector<Vector3d> points;
  void draw_lines(Line_Sink& sink) const override { sink.line_strip(points.data(), points.size()); }
};

// Pixels of the frame that are not white.
int drawn_pixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(255, 255, 255)) ++n;
  return n;
}

QImage draw_list(OpenGL::TOpenGl& control, GLuint list) {
  return gl_test::frame_of(control, [&](OpenGL::Render& render) {
    gl_test::reset_transforms(render);
    render.use_shading(false);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(0, 0, 0);
    glCallList(list);
  });
}

TEST(GlDisplayListCompiler, CompiledListsDrawTheMeshAndTheLines) {
  auto control = gl_test::shown_control();
  ASSERT_NE(control, nullptr);
  control->makeCurrent();
  Gl_Display_List_Compiler compiler;

  OpenGL::Solid empty;
  EXPECT_EQ(compiler.compile_faces(empty), 0u);
  EXPECT_EQ(compiler.compile_edges(empty), 0u);

  OpenGL::Solid mesh;
  mesh.add_triangle(Vector3d(-0.5, -0.5, 0), Vector3d(0.5, -0.5, 0), Vector3d(0, 0.5, 0));
  mesh.edge_points = {Vector3d(-0.9, 0.9, 0), Vector3d(0.9, 0.9, 0)};
  const GLuint faces = compiler.compile_faces(mesh);
  const GLuint edges = compiler.compile_edges(mesh);
  ASSERT_NE(faces, 0u);
  ASSERT_NE(edges, 0u);
  const int face_pixels = drawn_pixels(draw_list(*control, faces));
  const int edge_pixels = drawn_pixels(draw_list(*control, edges));
  EXPECT_GT(face_pixels, 200);  // a quarter of the 64 x 48 view, roughly
  EXPECT_GT(edge_pixels, 30);   // one line across the view
  EXPECT_LT(edge_pixels, 200);

  // A line item under a matrix: the strip moved out of the view draws nothing.
  Strip_Item item;
  item.points = {Vector3d(-0.9, 0, 0), Vector3d(0.9, 0, 0)};
  OpenGL::Matrix inside;
  OpenGL::Matrix outside;
  outside.translate(0, 5, 0);
  const GLuint lines = compiler.compile_lines(item, inside);
  const GLuint moved = compiler.compile_lines(item, outside);
  const int line_pixels = drawn_pixels(draw_list(*control, lines));
  EXPECT_GT(line_pixels, 30);
  EXPECT_EQ(drawn_pixels(draw_list(*control, moved)), 0);

  // Several items in one list: each under its own matrix, the moved one still out of view.
  Strip_Item upright;
  upright.points = {Vector3d(0.3, -0.9, 0), Vector3d(0.3, 0.9, 0)};
  control->makeCurrent();
  const Placed_Lines placed[] = {{&item, inside}, {&upright, inside}, {&item, outside}};
  const GLuint together = compiler.compile_placed_lines(placed);
  const int together_pixels = drawn_pixels(draw_list(*control, together));
  const GLuint upright_only = compiler.compile_lines(upright, inside);
  const int upright_pixels = drawn_pixels(draw_list(*control, upright_only));
  EXPECT_GT(upright_pixels, 20);
  EXPECT_GE(together_pixels, line_pixels + upright_pixels - 4);  // they cross in a pixel or two
  EXPECT_LE(together_pixels, line_pixels + upright_pixels);

  control->makeCurrent();
  for (GLuint id : {faces, edges, lines, moved, together, upright_only}) glDeleteLists(id, 1);
}

TEST(GlDisplayListCompiler, TheModelsDeletionHookFreesListsOutsideAPaint) {
  auto control = gl_test::shown_control();
  ASSERT_NE(control, nullptr);
  control->makeCurrent();
  OpenGL::Solid mesh;
  mesh.add_triangle(Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0));
  Gl_Display_List_Compiler compiler;
  IfcGeometricObject record =
      IfcGeometricObject::mesh_record(&mesh, Rgba{}, false, compiler.compile_faces(mesh), 0);
  const uint32_t id = record.face_list();
  ASSERT_NE(id, 0u);

  install_gl_display_list_deleter();
  control->doneCurrent();  // as when a model is closed from a menu command
  record.delete_lists();
  EXPECT_EQ(record.face_list(), 0u);
  control->makeCurrent();
  EXPECT_EQ(glIsList(id), GL_FALSE);
  ifc_context().delete_display_list = nullptr;
}

}  // namespace
