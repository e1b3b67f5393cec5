// The minimap: a square plan of the storey at the camera's height (or of the selection's storey)
// drawn over a corner of the view after each complete frame, with the selection, the pivot and
// the camera marker. It borrows the view camera and the render's viewport and gives both back.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ifc_config.h"
#include "frame_support.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "minimap_rules.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

using namespace frame_support;

namespace {

// Undoes the minimap's borrowing on every way out.
class Minimap_Frame {
 public:
  // Construct this only after both the projection and the modelview matrix have been pushed, since
  // the destructor pops one of each. The size passed in is that of the full view, to be given back
  // at the end.
  Minimap_Frame(OpenGL::Render& render, int32_t w, int32_t h) : render_(render), w_(w), h_(h) {}
  ~Minimap_Frame() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Leaves the modelview stack current for whatever is drawn next.
    glMatrixMode(GL_MODELVIEW);
    render_.set_viewport_size(w_, h_);
    glViewport(0, 0, w_, h_);
    glDisable(GL_LINE_STIPPLE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }
  Minimap_Frame(const Minimap_Frame&) = delete;
  Minimap_Frame& operator=(const Minimap_Frame&) = delete;

 private:
  OpenGL::Render& render_;
  int32_t w_, h_;
};

// Keeps a full copy of the view camera, because the minimap overwrites the shared one. The copy is
// written back on leaving the scope and serves meanwhile as the source for the real eye, angles
// and pivot.
class Camera_Restore {
 public:
  explicit Camera_Restore(CentralCam& camera) : camera_(camera), saved_(camera) {}
  ~Camera_Restore() { camera_ = saved_; }
  Camera_Restore(const Camera_Restore&) = delete;
  Camera_Restore& operator=(const Camera_Restore&) = delete;
  const CentralCam& saved() const { return saved_; }

 private:
  CentralCam& camera_;
  CentralCam saved_;
};

// Gives 0 for a product without a tree node or without a parent.
int32_t parent_type(const Ifc_Product& product) {
  const Ifc_Tree_Node* node = product.tree_node();
  const Ifc_Tree_Node* parent = node ? node->parent_node() : nullptr;
  return parent ? parent->type_id() : 0;
}

// Calls draw(record) for the product's own records, then for its mapped instances under their
// instance matrix. The plan is drawn where the products stand without the spread storeys' shift.
template <class Draw>
void for_each_record(Ifc_Product& product, Draw draw) {
  for (const IfcGeometricObject& record : product.geometric_records()) draw(record);
  for_each_instance(
      product, [&](const IfcMappedObject&, const IfcGeometricObject& shared) { draw(shared); });
}

std::u16string storey_name(const Storey& storey) {
  const char16_t* name = storey.node ? storey.node->get_name() : nullptr;
  // The layer node's name steps in when the model node is missing or its name is empty.
  if ((!name || !*name) && storey.layer_node) name = storey.layer_node->get_name();
  std::u16string text = name ? name : u"";
  // The pairs go first so that a Windows line break becomes one space and leaves no carriage
  // return behind.
  for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.replace(at, 2, u" ");
  for (size_t at; (at = text.find(u'\n')) != std::u16string::npos;) text.replace(at, 1, u" ");
  return text;
}

// The display shift of the storey's product: of its node, or of the model node of its layer node.
Vector3d storey_shift(const Storey& storey) {
  const Ifc_Tree_Node* node = storey.node;
  if (!node && storey.layer_node) node = storey.layer_node->linked_node();
  const Ifc_Product* product = node ? node->get_product() : nullptr;
  return product ? product->display_shift : Vector3d();
}

void square(GLenum primitive, double s) {
  glBegin(primitive);
  glVertex2d(0, 0);
  glVertex2d(s, 0);
  glVertex2d(s, s);
  glVertex2d(0, s);
  glEnd();
}

}  // namespace

// Paints in layers from background to camera marker. With the depth test off, whatever is drawn
// later covers what is already there, so the order of the steps decides what stays visible.
void IfcRenderer::draw_minimap() {
  const Minimap& m = minimap;
  const int32_t w = render ? render->viewport_width() : 0;
  const int32_t h = render ? render->viewport_height() : 0;
  const int32_t s = m.size;
  const Ifc_Config* config = program_config();
  // The view must be at least as large as the square in both directions. A missing configuration
  // does not prevent the drawing.
  if (!m.visible || (config && config->view_mode != 0) || w < s || h < s) return;
  // Without products (no model, or every file of it taken out) there is no plan to come: no
  // empty square either.
  if (scene.products.empty()) return;
  const Storey_Set& storey_set =
      host_->model_file_count() > 1 ? scene.merged_storeys : scene.storeys;

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  render->use_shading(false);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit equals one pixel of the square here, which the background, border and name rely on.
  gluOrtho2D(0, s, 0, s);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Takes over the two pushed matrices, so the early return further down needs no cleanup of its
  // own.
  Minimap_Frame borrowed(*render, w, h);
  render->set_viewport_size(s, s);
  std::array<GLint, 4> current{};
  // Read before the viewport is replaced, because an unknown corner position falls back to the
  // current one.
  glGetIntegerv(GL_VIEWPORT, current.data());
  const auto corner = minimap_rules::corner_viewport(m.position, w, h, s, current);
  glViewport(corner[0], corner[1], corner[2], corner[3]);

  if (m.background) {
    glEnable(GL_BLEND);
    colour4(minimap_rules::background_colour(background_scheme));
    square(GL_QUADS, s);
    glDisable(GL_BLEND);
    glColor3ub(0, 0, 0);
    glBegin(GL_LINE_STRIP);
    // Insets the border by half a pixel so that it runs through pixel centres: for a size of 200
    // it goes from 0.5 to 199.5, and no side lies on the clipping edge.
    for (const auto& [x, y] : {std::pair{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}})
      glVertex2d(x == 0 ? 0.5 : x - 0.5, y == 0 ? 0.5 : y - 0.5);
    glEnd();
  }
  // While the frame is incomplete only the background appears. The test for an empty storey set
  // also protects the dereference of storey_at() below, which returns null for one.
  if (scene.products.empty() || storey_set.empty() || !frame.complete()) return;

  Camera_Restore restore(camera);
  const CentralCam& view_camera = restore.saved();
  camera.oblique = false;

  // The height to cut at: the selection's common level, else the camera's.
  std::vector<float> elevations;
  for (Ifc_Tree_Node* node : selecting.selection)
    if (Ifc_Product* product = node ? node->get_product() : nullptr)
      elevations.push_back(product->elevation_value);
  const std::optional<double> selection_level = minimap_rules::selection_level(elevations);
  const bool one_level = selection_level.has_value();
  const Vector3d offset = model_offset();
  // The eye is stored multiplied by the zoom, so dividing gives the real height; a zoom of 0 is
  // left undivided.
  const double camera_z =
      view_camera.zoom != 0 ? view_camera.eye.z / view_camera.zoom : view_camera.eye.z;
  // Selected elevations are used as they are, while the camera's height needs the model offset to
  // be comparable with them.
  const double height = one_level ? *selection_level : camera_z + offset.z;
  const Storey& storey = *minimap_rules::storey_at(storey_set, height, offset.z);
  const double level = minimap_rules::storey_level(storey);

  const std::u16string name = storey_name(storey);
  colour4(minimap_rules::name_colour(one_level, background_scheme));
  // The name is placed in pixels, 10 from the left and bottom, so it must be drawn before the
  // plan's camera replaces the matrices.
  glPushMatrix();
  glTranslated(10, 10, 0);
  render->draw_text(name.c_str(), 20, 0);
  glPopMatrix();

  // The minimap's own top view, fitted once.
  Minimap& map = minimap;
  // The plan follows the camera only if a range is set and the view is in perspective; a field of
  // view of 0 means orthographic.
  const bool follows = map.range != 0 && view_camera.field_of_view != 0;
  const Vector3d world_eye = view_camera.eye_position();
  if (map.needs_fit) {
    camera.field_of_view = 0;
    camera.reset_angles();
    camera.angle_y = 90;
    camera.angle_z = 90;
    set_projection(true);
    OpenGL::BoundingBox box;
    int32_t margin = 40;
    if (follows) {
      // The range is the half side of the visible square: 20 around an eye at (5, 5) shows -15 to
      // 25 on both axes.
      const double r = map.range;
      box.add(Vector3d(world_eye.x - r, world_eye.y - r, 0));
      box.add(Vector3d(world_eye.x + r, world_eye.y + r, 0));
      margin = 0;
    } else {
      for (Ifc_Product* product : scene.products) {
        Vector3d a, b;
        // The site is left out of the fit because terrain can reach far beyond the buildings and
        // would make them tiny.
        if (product->type_id() != ifc_type::IfcSite && product->get_world_box(a, b)) {
          box.add(a);
          box.add(b);
        }
      }
    }
    zoom_to_box(box.min, box.max, margin);
    camera.apply_view();
    map.camera = camera;
    map.needs_fit = false;
    // Just under half the diagonal of the fitted box, in model units: a box of 30 by 40 gives
    // 24.5. It sets both how far out the arrow sits and how large the marker is.
    map.marker_size = box.is_empty()
                          ? 0.0f
                          : float(0.49 * std::hypot(box.max.x - box.min.x, box.max.y - box.min.y));
  } else {
    // Later frames reuse the stored fit until needs_fit is set again.
    camera = map.camera;
    set_projection(true);
    // Only the eye moves when following; it is multiplied by the zoom because the camera stores it
    // scaled.
    if (follows) camera.eye = Vector3d(world_eye.x, world_eye.y, 0) * map.camera.zoom;
    camera.apply_view();
  }
  camera.load_matrix();

  auto on_level = [&](const Ifc_Product& p) {
    return std::fabs(double(p.elevation_value) - level) <= minimap_rules::level_tolerance;
  };
  // The structure in black; doors only by their plan symbols (line records).
  glColor3ub(0, 0, 0);
  for (Ifc_Product* product : scene.products) {
    if (!on_level(*product)) continue;
    const int32_t type = product->type_id();
    if (!minimap_rules::drawn_in_black(type, parent_type(*product), m)) continue;
    const bool door = type == ifc_type::IfcDoor;
    for_each_record(*product, [&](const IfcGeometricObject& record) {
      if (door && !record.is_lines()) return;
      call_faces(record);
      call_edges(record);
    });
  }
  // Doors, stairs and windows outlined in their colours.
  for (Ifc_Product* product : scene.products) {
    if (!on_level(*product)) continue;
    const auto colour = minimap_rules::outline_colour(product->type_id(), parent_type(*product), m);
    if (!colour) continue;
    colour4(*colour);
    for_each_record(*product, [&](const IfcGeometricObject& record) {
      // Line records are skipped, so a door's plan symbol keeps its black while its mesh edges
      // take the colour.
      if (record.is_mesh()) call_edges(record);
    });
  }
  // The selection on any level, dashed when it spans several.
  if (one_level) {
    glColor4ub(37, 177, 66, 32);
  } else {
    glColor4ub(37, 177, 66, 16);
    // The pattern alternates two pixels off and two on.
    glLineStipple(1, 0xCCCC);
    glEnable(GL_LINE_STIPPLE);
  }
  glLineWidth(1);
  for (Ifc_Tree_Node* node : selecting.selection) {
    Ifc_Product* product = node ? node->get_product() : nullptr;
    if (!product) continue;
    for_each_record(*product, [&](const IfcGeometricObject& record) {
      // Blending is on for the faces only: an alpha of 32 out of 255 tints them by about an
      // eighth, while the edges ignore alpha and come out in full colour.
      glEnable(GL_BLEND);
      call_faces(record);
      glDisable(GL_BLEND);
      call_edges(record);
    });
  }
  glDisable(GL_LINE_STIPPLE);

  // The pivot, and where the camera stands and looks.
  glPointSize(8);
  glColor3ub(255, 0, 255);
  glBegin(GL_POINTS);
  glVertex3d(view_camera.pivot.x, view_camera.pivot.y, level);
  glEnd();
  const bool orthographic = view_camera.field_of_view == 0;
  const double turn = view_camera.angle_z;
  constexpr double radians = std::numbers::pi / 180.0;
  // In an orthographic view these are only a direction of length 1 from the turn angle, 90 degrees
  // giving (0, -1); in perspective they are the eye's position.
  double px = orthographic ? std::cos(-turn * radians) : world_eye.x;
  double py = orthographic ? std::sin(-turn * radians) : world_eye.y;
  if (one_level) {
    // The plan shows products without their display shift, so for a selection on one level the
    // storey's shift is taken off here too.
    const Vector3d shift = storey_shift(storey);
    px -= shift.x;
    py -= shift.y;
  }
  const double distance = std::hypot(px, py);
  const bool arrow =
      minimap_rules::marker_is_arrow(map.range, distance, map.marker_size, orthographic);
  if (arrow) {
    // Moves the arrow to marker_size from the origin, keeping its direction: (30, 40) with a size
    // of 10 becomes (6, 8). At distance 0 there is no direction, and the test avoids a division by
    // zero.
    if (distance != 0) {
      px *= map.marker_size / distance;
      py *= map.marker_size / distance;
    }
  } else {
    glPointSize(10);
    glColor3ub(64, 64, 255);
    glBegin(GL_POINTS);
    glVertex3d(px, py, level);
    glEnd();
  }
  glPointSize(1);
  glPushMatrix();
  glTranslated(px, py, level);
  // The marker is modelled at its own origin looking along +x and turned into place. For an
  // orthographic turn of 90 degrees it sits at (0, -size) and is rotated by 90, so it points back
  // to the origin.
  glRotated(180 - turn, 0, 0, 1);
  double b = 0.4 * map.marker_size;
  glEnable(GL_BLEND);
  if (arrow) {
    b /= 2;
    glColor3ub(64, 64, 255);
    glBegin(GL_TRIANGLES);
    glVertex2d(0, 0.35 * b);
    glVertex2d(0.5 * b, 0);
    glVertex2d(0, -0.35 * b);
    glEnd();
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2d(0, 0.15 * b);
    glVertex2d(0, -0.15 * b);
    glVertex2d(-0.2 * b, 0.15 * b);
    glVertex2d(-0.2 * b, -0.15 * b);
    glEnd();
  } else {
    // The wedge is filled at a quarter of full opacity and its two sides are drawn again opaque.
    // Its opening is fixed at about 53 degrees and does not depend on the camera's field of view.
    glColor4ub(64, 64, 255, 64);
    glBegin(GL_TRIANGLES);
    glVertex2d(0, 0);
    glVertex2d(b, 0.5 * b);
    glVertex2d(b, -0.5 * b);
    glEnd();
    glColor3ub(64, 64, 255);
    glBegin(GL_LINES);
    glVertex2d(0, 0);
    glVertex2d(b, 0.5 * b);
    glVertex2d(0, 0);
    glVertex2d(b, -0.5 * b);
    glEnd();
  }
  glPopMatrix();
}
