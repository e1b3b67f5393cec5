// Measuring in a 3D view: agreement with the geometry kernel on the sample houses and on mapped
// columns, the click of each measuring mode, the labels and the dashed segment through a wall,
// and the house measured through the picture tool's clicks.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ifc_config.h"
#include "gl_test_support.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_solid_iterator.h"
#include "mesh/solid.h"
#include "render/highlight_colours.h"
#include "render/ifc_renderer.h"
#include "render/model_picture.h"
#include "renderer_fixture.h"

namespace {

using renderer_fixture::name_of;

// A model loaded through the real sequence, released at the end.
class Loaded_Model {
 public:
  explicit Loaded_Model(const std::string& path) : scope_(services_) {
    geometry_init();
    Model_Load_Options options;
    options.until = Model_Load_Until::geometry;
    load_ = load_model(utf8_to_utf16(path), options);
    EXPECT_TRUE(load_.built && load_.tree) << path << ": " << load_.error;
  }
  ~Loaded_Model() { release_model_load(load_); }
  Loaded_Model(const Loaded_Model&) = delete;
  Loaded_Model& operator=(const Loaded_Model&) = delete;

  Ifc_Tree* tree() { return load_.tree.get(); }
  Ifc_Product* product(const std::string& name) {
    for (Smp_Node* n = tree()->first_root(); n; n = n->next_in_tree()) {
      Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
      if (p && name_of(p) == name) return p;
    }
    ADD_FAILURE() << "no product " << name;
    return nullptr;
  }

 private:
  Headless_Services services_;
  Scoped_Ui_Services scope_;
  Model_Load load_;
};

// A shown view whose host keeps the measurement result; the model attached and pictured.
struct Measuring_View {
  explicit Measuring_View(Ifc_Tree* tree, int width = 400, int height = 300,
                          std::string_view view_name = "front") {
    gl_test::app();
    view = std::make_unique<IfcRenderer>(nullptr, 0, host);
    host.watch(view.get());
    ok = gl_test::show_and_wait(*view->control, width, height);
    if (!ok) return;
    Model_Picture_Options o;
    o.view = view_name;
    picture = take_model_picture(*view, tree, o);
  }
  ~Measuring_View() {
    if (!view) return;
    view->make_current();
    view->set_model(nullptr);
  }

  // A click of the mode on the product at the point (world, shift-free) through measure_click.
  void click(InteractionMode mode, Ifc_Product* product, const Vector3d& point, bool add = false) {
    view->interaction.mode = mode;
    view->interaction.result_mode = mode;
    view->pick.hover_product = product;
    view->pick.hover_point = product ? point + product->display_shift : point;
    view->measure_click(add ? 3 : 1, true, false);
  }
  MeasurementResult result() const { return host.measurement_result(); }
  // The complete frame as a screenshot.
  QImage screenshot() {
    view->make_current();
    view->frame.offscreen_render = true;
    view->invalidate(false);
    QImage image = view->control->grabFramebuffer();
    view->frame.offscreen_render = false;
    return image.convertToFormat(QImage::Format_RGBA8888);
  }

  Measuring_Host host;
  std::unique_ptr<IfcRenderer> view;
  bool ok = false;
  QImage picture;
};

// The box of the product's meshes (own, or placed copies of mapped ones), shift-free.
bool mesh_box(Ifc_Product& product, Vector3d& lo, Vector3d& hi) {
  OpenGL::BoundingBox box;
  Ifc_Solid_Iterator meshes;
  meshes.start(product);
  for (const OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next()) {
    const OpenGL::BoundingBox own = mesh->current_box();
    if (!own.is_empty()) {
      box.add(own.min);
      box.add(own.max);
    }
  }
  if (box.is_empty()) return false;
  lo = box.min;
  hi = box.max;
  return true;
}

Geometry_Quantities kernel_quantities(Ifc_Product& product) {
  Geometry_Quantities q;
  q.init();
  q.want_area = q.want_volume = 1;
  product.quantities(q);
  return q;
}

void expect_relative(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << what;
}

// Mode 18's area, mode 6's volume and mode 13's weight of every product with geometry agree
// with the kernel's quantities.
void expect_kernel_agreement(Measuring_View& m, Loaded_Model& model) {
  const Ifc_Config* config = program_config();
  const double density = config ? config->density : 7860;
  const double mass_factor = config ? config->mass_factor() : 1;
  int measured = 0;
  for (Ifc_Product* product : m.view->scene.products) {
    if (!product->has_geometry()) continue;
    const std::string name = name_of(product);
    Vector3d lo, hi;
    if (!mesh_box(*product, lo, hi)) continue;
    const Geometry_Quantities q = kernel_quantities(*product);
    const Vector3d centre = (lo + hi) * 0.5;
    m.click(18, product, centre);
    ASSERT_TRUE(m.result().has_value) << name;
    expect_relative(m.result().value, q.product_area, name + " area");
    m.click(6, product, centre);
    if (q.not_closed) {
      EXPECT_FALSE(m.result().has_value) << name;
      EXPECT_EQ(m.result().left_out, 1u) << name;
    } else {
      ASSERT_TRUE(m.result().has_value) << name;
      expect_relative(m.result().value, q.product_volume, name + " volume");
      m.view->measurements.volume_selection.clear();
      m.click(13, product, centre);
      expect_relative(m.result().value, q.product_volume * density * mass_factor, name + " weight");
    }
    m.view->measurements.volume_selection.clear();
    ++measured;
  }
  EXPECT_GT(measured, 20) << "the house's walls, slabs, doors, windows, stair and spaces";
  (void)model;
}

TEST(MeasuringKernelAgreement, SampleHouses) {
  for (const char* file : {"house-ifc4.ifc", "house-ifc2x3.ifc"}) {
    Loaded_Model model(std::string(CORVANE_SAMPLES_DIR) + "/" + file);
    if (!model.tree()) continue;
    Measuring_View m(model.tree());
    ASSERT_TRUE(m.ok);
    SCOPED_TRACE(file);
    expect_kernel_agreement(m, model);
  }
}

// The mapped columns: C1 as mapped, C2 the same map scaled by 2 and turned 30 degrees. Each
// measures like the same geometry placed directly.
TEST(MeasuringKernelAgreement, MappedColumnsScaledAndTurned) {
  Loaded_Model model(renderer_fixture::data_path("renderer_fixture.ifc"));
  Measuring_View m(model.tree());
  ASSERT_TRUE(m.ok);
  Ifc_Product* c1 = model.product("C1");
  Ifc_Product* c2 = model.product("C2");
  ASSERT_TRUE(c1 && c2);
  ASSERT_EQ(c2->meshes().size(), 0u) << "drawn through its mapped item";
  Vector3d lo, hi;
  for (Ifc_Product* column : {c1, c2}) {
    ASSERT_TRUE(mesh_box(*column, lo, hi));
    const Geometry_Quantities q = kernel_quantities(*column);
    m.click(18, column, (lo + hi) * 0.5);
    expect_relative(m.result().value, q.product_area, name_of(column) + " area");
    m.click(6, column, (lo + hi) * 0.5);
    expect_relative(m.result().value, q.product_volume, name_of(column) + " volume");
    m.view->measurements.volume_selection.clear();
  }
  // 0.3 x 0.3 x 3 placed at twice the size: 0.6 x 0.6 x 6.
  m.click(6, c2, (lo + hi) * 0.5);
  EXPECT_NEAR(m.result().value, 0.6 * 0.6 * 6, 1e-9);
  m.view->measurements.volume_selection.clear();
  m.click(18, c2, (lo + hi) * 0.5);
  EXPECT_NEAR(m.result().value, 4 * 0.6 * 6 + 2 * 0.36, 1e-9);

  // A side face turned 30 degrees: its area, its projections and the distance to the opposite
  // face, all in placed units.
  const Vector3d centre = (lo + hi) * 0.5;
  const double a = 3.141592653589793 / 6;
  const Vector3d normal(std::cos(a), std::sin(a), 0);
  const Vector3d on_face = centre + normal * 0.3;
  m.click(7, c2, on_face);
  ASSERT_EQ(m.view->measurements.areas.size(), 1u);
  EXPECT_NEAR(m.result().value, 0.6 * 6, 1e-9);
  EXPECT_NEAR(m.result().axes.y, 3.6 * std::cos(a), 1e-6) << "projected along X";
  m.view->clear_measurements();
  m.click(12, c2, on_face);
  m.click(12, c2, centre - normal * 0.3);
  EXPECT_NEAR(m.result().value, 0.6, 1e-9);
  m.click(9, c2, on_face);
  EXPECT_NEAR(m.result().value, 6, 1e-9) << "the longest edge, placed";
  m.click(17, c2, centre + Vector3d(0, 0, 3.1));
  ASSERT_EQ(m.view->measurements.segments.size(), 1u);
  EXPECT_NEAR(m.view->measurements.segments[0].first.point.z, hi.z, 1e-9) << "a top corner";
}

// The renderer fixture in a shown front view, with wall WA1 (the 4 x 0.2 x 3 box at z 3..6) and
// the points of its front face.
struct Fixture_Wall {
  explicit Fixture_Wall(int width = 400, int height = 300)
      : model(renderer_fixture::data_path("renderer_fixture.ifc")),
        m(model.tree(), width, height),
        wall(model.product("WA1")) {
    ok = m.ok && wall && mesh_box(*wall, lo, hi);
  }
  Vector3d front(double fx, double fz) const {
    return {lo.x + fx * (hi.x - lo.x), lo.y, lo.z + fz * (hi.z - lo.z)};
  }

  Loaded_Model model;
  Measuring_View m;
  Ifc_Product* wall;
  Vector3d lo, hi;
  bool ok = false;
};

TEST(MeasureClick, PointModesTable) {
  Fixture_Wall w;
  ASSERT_TRUE(w.ok);
  Measuring_View& m = w.m;
  Loaded_Model& model = w.model;
  Ifc_Product* wall = w.wall;
  const Vector3d near_top_edge = w.front(0.5, 0.98);
  const Vector3d near_corner = w.front(0.02, 0.02);
  const Vector3d near_other_corner = w.front(0.98, 0.02);
  auto& segments = m.view->measurements.segments;

  struct Case {
    InteractionMode mode;
    std::vector<Vector3d> clicks;
    bool add;
    size_t segments;
    double result;
  } cases[] = {
      {8, {near_top_edge}, false, 1, 4},
      {8, {near_top_edge, near_top_edge}, true, 1, 4},      // no duplicate edge
      {9, {near_corner}, false, 1, 4},                      // the longest edge
      {10, {near_corner}, false, 1, 0},                     // a point
      {10, {near_corner, near_other_corner}, false, 1, 4},  // from the first point
      {10, {near_corner, near_corner}, true, 1, 0},         // the same vertex again
      {10, {near_corner, near_other_corner, w.front(0.98, 0.98)}, true, 2, 7},  // polyline
      {17, {near_corner, near_other_corner}, false, 1, 0},
  };
  for (const Case& c : cases) {
    m.view->clear_measurements();
    for (const Vector3d& p : c.clicks) m.click(c.mode, wall, p, c.add);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " add " << c.add);
    EXPECT_EQ(segments.size(), c.segments);
    EXPECT_TRUE(m.result().has_value);
    EXPECT_NEAR(m.result().value, c.result, 1e-9);
  }
  // Mode 17: the last click's vertex, relative to the origin.
  EXPECT_NEAR(m.result().axes.x, w.hi.x - m.view->measurements.coordinates_origin.x, 1e-9);

  // An edge already held in the other direction is not added again.
  m.view->clear_measurements();
  m.click(8, wall, near_top_edge);
  ASSERT_EQ(segments.size(), 1u);
  std::swap(segments[0].first, segments[0].second);
  m.click(8, wall, near_top_edge, true);
  EXPECT_EQ(segments.size(), 1u);

  // Nothing measurable records nothing: a product without meshes, the background.
  m.view->clear_measurements();
  Ifc_Product* storey = model.product("A1");
  ASSERT_TRUE(storey && !storey->has_geometry());
  for (InteractionMode mode : {6, 7, 8, 9, 10, 17, 18}) {
    m.click(mode, storey, w.front(0.5, 0.5));
    m.click(mode, nullptr, w.front(0.5, 0.5));
    EXPECT_TRUE(segments.empty()) << mode;
    EXPECT_TRUE(m.view->measurements.areas.empty()) << mode;
    EXPECT_EQ(m.view->measurements.volume_selection.count(), 0u) << mode;
    EXPECT_FALSE(m.result().has_value) << mode;
  }

  // A storey spread apart measures the same lengths; the points stay shift-free.
  m.view->clear_measurements();
  m.click(10, wall, near_corner);
  m.click(10, wall, near_other_corner, true);
  const Segment before = segments.back();
  m.view->spread_storeys(0, 0, 1);
  ASSERT_NE(wall->display_shift, Vector3d()) << "the storey moved";
  m.view->clear_measurements();
  m.click(10, wall, near_corner);
  m.click(10, wall, near_other_corner, true);
  EXPECT_EQ(segments.back().first.point, before.first.point);
  EXPECT_EQ(segments.back().second.point, before.second.point);
  EXPECT_NEAR(m.result().value, 4, 1e-9);
  m.view->spread_storeys(0, 0, 0);
}

TEST(MeasureClick, VolumeAreaModesAndTheBackground) {
  Fixture_Wall w;
  ASSERT_TRUE(w.ok);
  Measuring_View& m = w.m;
  Ifc_Product* wa1 = w.wall;
  Ifc_Product* wa2 = w.model.product("WA2");
  Vector3d lo2, hi2;
  ASSERT_TRUE(mesh_box(*wa2, lo2, hi2));
  SelectedVolume& volume = m.view->measurements.volume_selection;

  for (InteractionMode mode : {6, 13, 16}) {
    m.view->clear_measurements();
    m.click(mode, wa1, w.front(0.5, 0.5));
    m.click(mode, wa2, (lo2 + hi2) * 0.5);
    EXPECT_EQ(volume.count(), 1u) << "without add the list is replaced";
    m.click(mode, wa1, w.front(0.5, 0.5), true);
    EXPECT_EQ(volume.count(), 2u);
    EXPECT_TRUE(wa1->measured);
    m.click(mode, wa1, w.front(0.5, 0.5), true);
    EXPECT_EQ(volume.count(), 1u) << "with add a measured product is removed";
    EXPECT_FALSE(wa1->measured);
    // A hover changes nothing.
    m.view->pick.hover_product = wa1;
    m.view->measure_click(1, true, true);
    EXPECT_EQ(volume.count(), 1u);
  }
  EXPECT_EQ(m.result().value, 1);

  // The areas toggle; modes 11 and 12 keep the first plane; a background click without add
  // clears areas and volume but not the segments.
  m.view->clear_measurements();
  m.click(7, wa1, w.front(0.5, 0.5), true);
  m.click(7, wa1, w.front(0.5, 0.5), true);
  EXPECT_TRUE(m.view->measurements.areas.empty());
  m.click(11, wa1, w.front(0.5, 0.5));
  m.click(11, wa1, {w.hi.x, (w.lo.y + w.hi.y) / 2, w.lo.z + 1});
  ASSERT_EQ(m.view->measurements.areas.size(), 2u);
  ASSERT_EQ(m.view->measurements.segments.size(), 1u) << "the centroids joined";
  m.click(11, wa1, {w.lo.x, (w.lo.y + w.hi.y) / 2, w.lo.z + 1});
  EXPECT_EQ(m.view->measurements.areas.size(), 2u) << "the first plane and the new one";
  m.click(6, wa2, (lo2 + hi2) * 0.5, true);
  m.view->interaction.mode = 7;
  m.view->pick.hover_product = nullptr;
  m.view->measure_click(1, true, false);
  EXPECT_TRUE(m.view->measurements.areas.empty());
  EXPECT_EQ(volume.count(), 0u);
  EXPECT_EQ(m.view->measurements.segments.size(), 1u);

  // Shift+click (not measuring) selects instead.
  m.view->pick.hover_product = wa1;
  m.view->measure_click(1, false, false);
  EXPECT_TRUE(wa1->tree_node()->is_selected());
}

// Counts the value labels drawn and keeps their texts.
class Label_Counting_View : public IfcRenderer {
 public:
  explicit Label_Counting_View(RendererHost& host) : IfcRenderer(nullptr, 0, host) {}
  void draw_value_label(const std::u16string& text, const Vector3d& point) override {
    texts.push_back(text);
    IfcRenderer::draw_value_label(text, point);
  }
  void draw_coordinates_label(const std::u16string& x, const std::u16string& y,
                              const std::u16string& z, const Vector3d& point) override {
    texts.insert(texts.end(), {x, y, z});
    IfcRenderer::draw_coordinates_label(x, y, z, point);
  }
  std::vector<std::u16string> texts;
};

TEST(MeasurementLabelsDrawn, OnePerSegmentUpToThreeThenATotal) {
  gl_test::app();
  Measuring_Host host;
  Label_Counting_View view(host);
  host.watch(&view);
  ASSERT_TRUE(gl_test::show_and_wait(*view.control, 200, 150));
  view.make_current();
  auto labels = [&](InteractionMode mode, std::vector<Segment> list) {
    view.texts.clear();
    view.interaction.result_mode = mode;
    view.measurements.segments.assign(list.begin(), list.end());
    host.compute_measurement_result();
    view.draw_measure_labels(false);
    for (const std::u16string& t : view.texts) {
      const std::string s = utf16_to_utf8(t);
      EXPECT_EQ(s.find("nan"), std::string::npos) << s;
      EXPECT_EQ(s.find("inf"), std::string::npos) << s;
    }
    return view.texts.size();
  };
  auto seg = [](double x0, double x1) {
    return Segment{{{x0, 0, 0}, nullptr}, {{x1, 0, 0}, nullptr}};
  };
  EXPECT_EQ(labels(10, {seg(0, 1), seg(1, 2), seg(2, 3)}), 3u);
  EXPECT_EQ(labels(10, {seg(0, 1), seg(1, 2), seg(2, 3), seg(3, 4)}), 1u);
  EXPECT_EQ(view.texts[0], u"4.000 [m]");
  EXPECT_EQ(labels(10, {seg(2, 2)}), 0u) << "a point has no length";
  EXPECT_EQ(labels(10, {seg(1, 1), seg(2, 2), seg(3, 3), seg(4, 4)}), 0u) << "a total of 0";
  EXPECT_EQ(labels(17, {seg(2, 2)}), 3u);
  EXPECT_EQ(view.texts[0].size(), view.texts[2].size());
  EXPECT_EQ(labels(17, {}), 0u);
  view.background_scheme = 4;
  EXPECT_EQ(view.label_box_alpha(), 128);
  view.background_scheme = 0;
  EXPECT_EQ(view.label_box_alpha(), 96);
  view.measurements.segments.clear();
}

// The segment behind a wall shows dashed through it; in front of it, solid.
TEST(MeasurementOverlay, SegmentDashedThroughAWall) {
  Fixture_Wall w(1200, 400);
  ASSERT_TRUE(w.ok);
  Measuring_View& m = w.m;
  const double z = (w.lo.z + w.hi.z) / 2;
  const Vector3d a(w.lo.x + 0.2, w.hi.y + 0.1, z), b(w.hi.x - 0.2, w.hi.y + 0.1, z);
  m.view->interaction.result_mode = 10;
  m.view->measurements.segments.push_back({{a, nullptr}, {b, nullptr}});
  QImage image = m.screenshot();
  m.view->make_current();
  const Vector3d pa = m.view->render->project(a), pb = m.view->render->project(b);
  ASSERT_NEAR(pa.y, pb.y, 1.0);
  auto pinkish = [](QRgb c) { return qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c); };
  auto count_pink = [&](const QImage& picture) {
    int pink = 0, all = 0;
    const int row = int(std::lround(pa.y));
    // The left half: the label starts at the middle.
    for (int x = int(pa.x) + 8; x < int((pa.x + pb.x) / 2) - 8; ++x, ++all) {
      bool hit = false;
      for (int dy = -1; dy <= 1; ++dy) hit = hit || pinkish(picture.pixel(x, row + dy));
      pink += hit;
    }
    return std::pair{pink, all};
  };
  image.save(QString::fromStdString(std::string(::testing::TempDir()) + "hidden_segment.png"));
  const auto [hidden_pink, hidden_all] = count_pink(image);
  EXPECT_GT(hidden_pink, hidden_all / 4) << "the dashes show through the wall";
  EXPECT_LT(hidden_pink, hidden_all * 9 / 10) << "with gaps between them";
  // In front of the wall the line is solid.
  const Vector3d c(a.x, w.lo.y - 0.1, z), d(b.x, w.lo.y - 0.1, z);
  m.view->measurements.segments.clear();
  m.view->measurements.segments.push_back({{c, nullptr}, {d, nullptr}});
  image = m.screenshot();
  const auto [front_pink, front_all] = count_pink(image);
  EXPECT_EQ(front_pink, front_all);
  image.save(QString::fromStdString(std::string(::testing::TempDir()) + "dashed_segment.png"));
}

// The bundled house in the orthographic view facing the south facade, measured through the
// picture tool's clicks at pixels projected from the ground-floor south wall.
TEST(MeasurePicture, SouthWallOfTheHouse) {
  Loaded_Model model(std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc");
  ASSERT_TRUE(model.tree());
  Measuring_View m(model.tree(), 800, 600, "front");
  ASSERT_TRUE(m.ok);
  Ifc_Product* wall = model.product("Ground floor south wall");
  ASSERT_TRUE(wall);
  Vector3d lo, hi;
  ASSERT_TRUE(mesh_box(*wall, lo, hi));
  // Between the front door and the window, on the outer face.
  const Vector3d on_wall(lo.x + 0.45 * (hi.x - lo.x), lo.y, lo.z + 0.5 * (hi.z - lo.z));
  m.view->make_current();
  const Vector3d pixel = m.view->render->project(on_wall);
  const Picture_Pixel click{int32_t(std::lround(pixel.x)), int32_t(std::lround(pixel.y))};

  auto measure = [&](InteractionMode mode, Picture_Pixel at) {
    Model_Picture_Options o;
    o.view = "front";
    o.measure_mode = mode;
    o.measure_clicks = {at};
    return take_model_picture(*m.view, model.tree(), o);
  };
  // The kernel's area of the picked plane; NetSideArea 26.1 m2 and NetVolume 7.83 m3 are the
  // file's quantity set.
  Area_List plane;
  {
    const Mesh_Gate::Edit edit(m.view->mesh_gate());
    collect_plane_areas(edit, *wall, on_wall, plane, -1);
  }
  ASSERT_EQ(plane.size(), 1u);
  const double kernel_area = plane[0]->area();
  QImage area_picture = measure(7, click);
  ASSERT_TRUE(m.result().has_value);
  EXPECT_NEAR(m.result().value, kernel_area, 1e-9 * kernel_area);
  EXPECT_NEAR(m.result().value, 26.1, 0.005 * 26.1);
  measure(9, click);
  EXPECT_NEAR(m.result().value, 10, 1e-9);
  measure(6, click);
  const Geometry_Quantities q = kernel_quantities(*wall);
  EXPECT_NEAR(m.result().value, q.product_volume, 1e-9 * q.product_volume);
  EXPECT_NEAR(m.result().value, 7.83, 0.005 * 7.83);
  EXPECT_EQ(m.result().left_out, 0u);
  measure(7, {5, 5});
  EXPECT_FALSE(m.result().has_value) << "beside the house";
  // The measured area is drawn: the pixel clicked shows the area colour.
  const QRgb shown = area_picture.pixel(click.x, click.y);
  EXPECT_GT(qRed(shown), qGreen(shown) + 40) << "the area in its colour";
}

}  // namespace

namespace {

// The cutting modes 4 and 5 take their plane from the face or edge the measuring pick finds.
TEST(MeasureHover, CuttingModesTakeTheHoveredFaceAndEdge) {
  Fixture_Wall w;
  ASSERT_TRUE(w.ok);
  Measuring_View& m = w.m;
  Ifc_Product* wall = w.wall;
  IfcRenderer& view = *m.view;
  view.clear_cutting_planes();
  view.view_options.cutting_enabled = true;
  struct Case {
    InteractionMode mode;
    Vector3d at;
    Vector3d plane_normal;  // the preview's, reversed
  } cases[] = {
      {InteractionMode::cut_face, w.front(0.3, 0.3), {0, 1, 0}},
      {InteractionMode::cut_edge, w.front(0.5, 0.99), {1, 0, 0}},
  };
  // With off-screen rendering the hover has filled the preview lists; without it the click runs
  // the measuring pick itself.
  for (const bool offscreen : {true, false}) {
    if (offscreen) {
      view.render->enable_offscreen();
    } else {
      view.render->disable_offscreen();
    }
    for (const Case& c : cases) {
      view.interaction.mode = c.mode;
      view.pick.hover_product = wall;
      view.pick.hover_point = c.at;
      view.cutting.cut_preview.normal = Vector3d();
      view.measurements.preview_areas.clear();
      view.measurements.preview_segments.clear();
      if (offscreen) view.measure_click(1, true, true);  // the hover's preview pick
      const size_t before = view.view_options.planes.size();
      // A click released where it was pressed, without a new pick.
      view.navigation.press_point = View_Point{10, 10};
      view.release(Qt::LeftButton, Qt::NoModifier, 10, 10);
      ASSERT_EQ(view.view_options.planes.size(), before + 1) << int(c.mode) << " " << offscreen;
      const Vector3d n = view.view_options.planes.back().normal;
      EXPECT_NEAR(std::fabs(n.dot(c.plane_normal)), 1, 1e-6) << int(c.mode);
      if (c.mode == InteractionMode::cut_face) {
        EXPECT_NEAR(n.y, 1, 1e-6) << "the face's normal reversed";
      }
      EXPECT_EQ(view.view_options.planes.back().point, c.at);
    }
  }
  // Off-screen, a click without a hover preview picks nothing and creates no plane.
  view.render->enable_offscreen();
  view.interaction.mode = InteractionMode::cut_face;
  view.cutting.cut_preview.normal = Vector3d();
  view.measurements.preview_areas.clear();
  const size_t planes = view.view_options.planes.size();
  view.release(Qt::LeftButton, Qt::NoModifier, 10, 10);
  EXPECT_EQ(view.view_options.planes.size(), planes);
  EXPECT_TRUE(view.measurements.segments.empty()) << "the committed lists stay as they were";
  EXPECT_TRUE(view.measurements.areas.empty());
}

// A hover in a measuring mode fills the preview lists only, and the frame shows the preview.
TEST(MeasureHover, PreviewsWithoutCommitting) {
  Fixture_Wall w(600, 300);
  ASSERT_TRUE(w.ok);
  Measuring_View& m = w.m;
  Ifc_Product* wall = w.wall;
  IfcRenderer& view = *m.view;
  view.make_current();
  glMatrixMode(GL_MODELVIEW);
  view.camera.load_matrix();
  const Vector3d pixel = view.render->project(w.front(0.3, 0.3));
  const int x = int(std::lround(pixel.x)), y = int(std::lround(pixel.y));

  view.interaction.mode = 7;
  view.interaction.result_mode = 7;
  m.screenshot();  // the hover reads a complete frame's identifier image
  view.hover_at(x, y);
  EXPECT_EQ(view.measurements.preview_areas.size(), 1u);
  EXPECT_TRUE(view.measurements.areas.empty());
  const QImage image = view.control->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
  image.save(QString::fromStdString(std::string(::testing::TempDir()) + "hover_preview.png"));
  int pink = 0;
  for (int dx = 0; dx < 8; ++dx) {
    const QRgb c = image.pixel(x + dx, y);
    pink += qRed(c) > qGreen(c) + 30;
  }
  EXPECT_GT(pink, 2) << "the stippled preview of the plane";

  // Mode 10 after one point: the preview runs from it to the hovered vertex.
  view.interaction.mode = 10;
  view.interaction.result_mode = 10;
  m.click(10, wall, w.front(0.02, 0.02));
  m.screenshot();  // a complete frame and its identifier image again
  view.hover_at(x, y);
  ASSERT_EQ(view.measurements.preview_segments.size(), 1u);
  EXPECT_EQ(view.measurements.preview_segments[0].first.point,
            view.measurements.segments[0].first.point);
  EXPECT_EQ(view.measurements.segments.size(), 1u);
}

}  // namespace
