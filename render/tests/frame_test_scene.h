#pragma once
// A small scene for the frame's tests: products made of quads and boxes with display lists
// compiled here and colours set directly (the colour policy is switched off while a scene
// exists), seen from straight above in an orthographic view of a 64 x 48 control (or of the
// size given).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

#include "gl_test_support.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/product_colours.h"
#include "render/render.h"

namespace frame_test {

constexpr int view_width = 64;
constexpr int view_height = 48;
// Face and edge colours of the picking and navigation scenes.
constexpr Rgba grey{128, 128, 128, 255};
constexpr Rgba black{0, 0, 0, 255};

struct Scene_Product {
  std::unique_ptr<Ifc_Tree_Node> node;
  std::unique_ptr<Ifc_Product> product;
};

class Scene {
 public:
  explicit Scene(RendererHost& host = NullRendererHost::instance(),
                 PluginEvents& plugins = NullPluginEvents::instance(), int width = view_width,
                 int height = view_height)
      : saved_policy_(product_colour_function) {
    gl_test::app();
    product_colour_function = nullptr;
    view = std::make_unique<IfcRenderer>(nullptr, 0, host, plugins);
    ok = gl_test::show_and_wait(*view->control, width, height) && view->render;
    if (!ok) return;
    // Colours exactly as given: no lighting of faces.
    view->render->light_mode = 2;
    view->camera.field_of_view = 0;
    view->camera.angle_x = 0;
    view->camera.angle_y = 90;
    view->camera.angle_z = 90;
    view->camera.zoom = 1;
    view->camera.eye = Vector3d();
    view->camera.pivot = Vector3d(100, 100, 100);  // its axes stay out of the picture
    view->scene.model_box.min = Vector3d(-5, -5, -1);
    view->scene.model_box.max = Vector3d(5, 5, 1);
  }
  ~Scene() {
    if (view && view->make_current()) {
      for (uint32_t list : lists_) glDeleteLists(list, 1);
    }
    // The lists are gone: the products must not delete them again.
    for (Scene_Product& p : products) p.product->geometric_records().clear();
    view.reset();
    product_colour_function = saved_policy_;
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A flat quad at height z with its outline as the edge list.
  Ifc_Product& add_quad(double x0, double y0, double x1, double y1, Rgba face, Rgba edge,
                        int32_t type = 0, double z = 0, uint32_t triangles = 2) {
    view->make_current();
    const uint32_t faces = compile([&] {
      glBegin(GL_QUADS);
      glNormal3d(0, 0, 1);
      glVertex3d(x0, y0, z);
      glVertex3d(x1, y0, z);
      glVertex3d(x1, y1, z);
      glVertex3d(x0, y1, z);
      glEnd();
    });
    const uint32_t edges = compile([&] {
      glBegin(GL_LINE_LOOP);
      glVertex3d(x0, y0, z);
      glVertex3d(x1, y0, z);
      glVertex3d(x1, y1, z);
      glVertex3d(x0, y1, z);
      glEnd();
    });
    IfcGeometricObject record =
        IfcGeometricObject::mesh_record(nullptr, Rgba{}, false, faces, edges);
    record.face_colour = face;
    record.edge_colour = edge;
    record.triangle_count = triangles;
    return add(record, type);
  }

  // A closed box from z 0 to 1.
  Ifc_Product& add_box(double x0, double y0, double x1, double y1, Rgba face, int32_t type = 0) {
    view->make_current();
    const uint32_t box = compile([&] {
      const double z0 = 0, z1 = 1;
      const double v[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                              {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
      // Outward windings.
      const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                               {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
      glBegin(GL_QUADS);
      for (const auto& f : faces)
        for (int i : f) glVertex3dv(v[i]);
      glEnd();
    });
    IfcGeometricObject record = IfcGeometricObject::mesh_record(nullptr, Rgba{}, false, box, 0);
    record.face_colour = face;
    record.edge_colour = Rgba{0, 0, 0, 0};
    record.triangle_count = 12;
    return add(record, type);
  }

  // A line along x at height y, as the edge list of a line record.
  Ifc_Product& add_line(double x0, double x1, double y, Rgba edge, int32_t type) {
    view->make_current();
    const uint32_t lines = compile([&] {
      glBegin(GL_LINES);
      glVertex3d(x0, y, 0);
      glVertex3d(x1, y, 0);
      glEnd();
    });
    IfcGeometricObject record = IfcGeometricObject::lines_record(Rgba{}, false, lines);
    record.face_colour = Rgba{0, 0, 0, 0};
    record.edge_colour = edge;
    record.triangle_count = 1;
    return add(record, type);
  }

  // Window pixel (x from the left, y from the top) of a world point in this view.
  QPoint pixel_of(const Vector3d& p) {
    view->make_current();
    glViewport(0, 0, view->render->viewport_width(), view->render->viewport_height());
    view->set_projection(true);
    view->camera.apply_view();
    const Vector3d w = view->render->project(p);
    return QPoint(int(w.x), int(w.y));
  }

  QImage frame() {
    return view->control->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
  }

  std::unique_ptr<IfcRenderer> view;
  std::vector<Scene_Product> products;
  bool ok = false;

 private:
  template <class Draw>
  uint32_t compile(Draw draw) {
    const uint32_t list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    lists_.push_back(list);
    return list;
  }

  Ifc_Product& add(const IfcGeometricObject& record, int32_t type) {
    Scene_Product p;
    p.node = std::make_unique<Ifc_Tree_Node>();
    p.node->set_active(true);
    p.node->set_visible(true);
    p.product = std::make_unique<Ifc_Product>();
    p.product->set_type_id(type);
    p.product->set_tree_node(p.node.get());
    p.product->lists_stale = 0;
    // The scene deletes the lists itself.
    IfcGeometricObject copy = record;
    p.product->geometric_records().push_back(copy);
    view->scene.products.push_back(p.product.get());
    view->scene.draw_order = view->scene.products;
    products.push_back(std::move(p));
    return *products.back().product;
  }

  Product_Colour_Function saved_policy_;
  std::vector<uint32_t> lists_;
};

inline QRgb rgb_at(const QImage& image, QPoint p) { return image.pixel(p); }

inline bool near_colour(QRgb c, int r, int g, int b, int tolerance = 3) {
  return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
         std::abs(qBlue(c) - b) <= tolerance;
}

inline bool is_white(QRgb c) { return near_colour(c, 255, 255, 255, 2); }

}  // namespace frame_test
