// The commands on the model through the ribbon: view modes and cameras, standard views, display
// options, the storey spread, show, hide and ghost, and the kept display of the unselected
// objects; with no model open and on the sample house, looked at in grabs of the view.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSlider>

#include "app_test_support.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::Window_Fixture;

// The window shown (the view needs its context to fit the camera) with the house open.
void open_house(Tfrm_ifc_view& w) {
  w.resize(1000, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
  ASSERT_TRUE(w.load_file(app_test::sample_path("house-ifc4.ifc")));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.get_renderer()->render && w.get_renderer()->frame.complete(); },
      test_support::event_bound_ms));
}

struct Commands {
  Tfrm_ifc_view& w;
  int id(const char* name) const { return w.control(name); }
  void click(const char* name) const { ASSERT_TRUE(w.get_ribbon()->click(id(name))) << name; }
  bool down(const char* name) const { return w.get_ribbon()->down(id(name)); }
  bool enabled(const char* name) const { return w.get_ribbon()->enabled(id(name)); }
  QSlider* bar(const char* name) const {
    return qobject_cast<QSlider*>(w.get_ribbon()->widget(id(name)));
  }
  IfcRenderer& view() const { return *w.get_renderer(); }
};

// Every command of these tabs, clicked through the ribbon.
constexpr const char* k_commands[] = {
    "btn_mode_3d", "btn_mode_2d", "btn_mode_3d2d", "btn_mode_3d2d_0", "btn_mode_3d2d_5",
    "btn_bold_projections", "btn_projection_all", "btn_perspective", "btn_ortho", "btn_oblique",
    "btn_reset", "btn_goto", "btn_view_default", "btn_view_front", "btn_view_left", "btn_view_top",
    "btn_view_back", "btn_view_right", "btn_turn_left", "btn_turn_right", "btn_fly_mode",
    "btn_max_05", "btn_max_10", "btn_fix_z", "btn_edges", "btn_use_colors", "btn_alpha",
    "btn_alpha_none", "btn_alpha_part", "btn_alpha_full", "btn_light_standard",
    "btn_light_texture", "btn_light_none", "btn_white", "btn_blue_white", "btn_blue_green",
    "btn_gray", "btn_black", "btn_antialiasing", "btn_move_mode", "btn_detail_10",
    "btn_detail_100", "btn_detail_1_m", "btn_cut", "btn_fill_slice", "btn_storey_reset",
    "btn_show_all", "btn_show_selected", "btn_hide_selected", "btn_selected_alpha",
    "btn_select_group", "btn_selected_color", "btn_rest_show", "btn_rest_alpha", "btn_rest_hide",
    "btn_keep", "btn_center_view", "btn_activate_all", "btn_cut_x", "btn_cut_edge",
    "btn_add_plane", "btn_slice", "btn_flip_cut", "btn_remove_cut", "btn_clear_cuts",
    "btn_cut_delta_1cm", "btn_cut_delta_1m"};

TEST(ModelCommands, EveryCommandRunsWithoutAModel) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Commands c{w};
  // The ribbon disables most of them; keys and plug-ins reach the handlers all the same.
  const int run = app_test::run_handlers(w, k_commands);
  EXPECT_EQ(run, int(std::size(k_commands)));
  for (const char* name : {"tb_storey_x", "tb_storey_y", "tb_storey_z", "tb_fov"}) {
    ASSERT_NE(c.bar(name), nullptr) << name;
    c.bar(name)->setValue(50);
  }
  EXPECT_TRUE(c.enabled("btn_storey_reset"));
}

TEST(ModelCommands, TransparencySteps) {
  struct Case {
    int alpha;
    bool two_d;
    int next;
  };
  for (const Case& k : {Case{255, false, 26}, Case{26, false, 0}, Case{0, false, 255},
                        Case{100, false, 100}, Case{255, true, 0}, Case{26, true, 255},
                        Case{0, true, 255}})
    EXPECT_EQ(next_alpha(k.alpha, k.two_d), k.next) << k.alpha << " " << k.two_d;

  Window_Fixture fixture;
  const Commands c{fixture.window()};
  for (int expected : {26, 0, 255}) {
    c.click("btn_alpha");
    EXPECT_EQ(c.view().view_options.alpha, expected);
    EXPECT_EQ(fixture.settings().alpha_3d, expected);
  }
  c.click("btn_alpha_part");
  EXPECT_EQ(fixture.settings().alpha_3d, 26);
  // In 2D the choice is not remembered for 3D.
  fixture.settings().view_mode = 1;
  c.click("btn_alpha_full");
  EXPECT_EQ(c.view().view_options.alpha, 0);
  EXPECT_EQ(fixture.settings().alpha_3d, 26);
}

TEST(ModelCommands, CutButtonTurnsASliceIntoACutAndACutOff) {
  Window_Fixture fixture;
  const Commands c{fixture.window()};
  ViewOptions& o = c.view().view_options;
  o.planes.push_back({u"A", {1, 0, 0}, {0, 0, 0}});
  o.cutting_enabled = true;
  o.slice = true;
  c.view().interaction.mode = InteractionMode::cut_x;
  fixture.window().update_ribbon();
  c.click("btn_cut");
  EXPECT_TRUE(o.cutting_enabled);
  EXPECT_FALSE(o.slice);
  EXPECT_EQ(c.view().interaction.mode, InteractionMode::cut_x);
  c.click("btn_cut");
  EXPECT_FALSE(o.cutting_enabled);
  EXPECT_EQ(c.view().interaction.mode, InteractionMode::mode_none);
}

TEST(ModelCommands, CuttingPlanesRemoveFlipAndTheAddToggle) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Commands c{w};
  ViewOptions& o = c.view().view_options;
  // With no plane, flip and remove change nothing, whether the index says -1 or 0.
  for (int index : {-1, 0, 5}) {
    o.active_plane = index;
    app_test::run_command(w, "btn_flip_cut");
    app_test::run_command(w, "btn_remove_cut");
    w.cmb_cut_change(index);
    EXPECT_TRUE(o.planes.empty());
  }
  cutting_plane_counter = 3;
  for (const char16_t* name : {u"A", u"B", u"C"}) o.planes.push_back({name, {0, 0, 1}, {0, 0, 0}});
  o.cutting_enabled = true;
  w.update_ribbon();
  w.cmb_cut_change(1);
  app_test::run_command(w, "btn_flip_cut");
  EXPECT_EQ(o.planes[1].normal.z, -1);
  EXPECT_EQ(o.planes[0].normal.z, 1);
  c.click("btn_remove_cut");
  ASSERT_EQ(o.planes.size(), 2u);
  EXPECT_EQ(o.planes[o.active_plane].name, u"C");
  c.click("btn_remove_cut");
  ASSERT_EQ(o.planes.size(), 1u);
  EXPECT_EQ(o.planes[o.active_plane].name, u"A");
  c.click("btn_remove_cut");
  EXPECT_TRUE(o.planes.empty());
  EXPECT_EQ(cutting_plane_counter, 0);

  // Add pressed twice returns to no click mode; a cut mode switches cutting on.
  o.slice = true;
  c.click("btn_add_plane");
  EXPECT_EQ(c.view().interaction.mode, InteractionMode::cut_face);
  EXPECT_FALSE(o.slice);
  c.click("btn_add_plane");
  EXPECT_EQ(c.view().interaction.mode, InteractionMode::mode_none);
  o.cutting_enabled = false;
  c.click("btn_cut_y");
  EXPECT_EQ(c.view().interaction.mode, InteractionMode::cut_y);
  EXPECT_TRUE(o.cutting_enabled);
  // At the plane limit the modes do nothing, however they are reached.
  c.view().interaction.mode = InteractionMode::mode_none;
  o.planes.assign(size_t(o.max_planes), {u"P", {1, 0, 0}, {0, 0, 0}});
  app_test::run_command(w, "btn_cut_z");
  app_test::run_command(w, "btn_add_plane");
  EXPECT_EQ(c.view().interaction.mode, InteractionMode::mode_none);
  // The step and the drop-down's caption.
  c.click("btn_cut_delta_1m");
  EXPECT_EQ(w.workspace().cut_step, 1000);
  EXPECT_EQ(w.get_ribbon()->caption(c.id("btn_move_cut")),
            w.get_ribbon()->caption(c.id("btn_cut_delta_1m")));
}

TEST(ModelCommands, ViewModesLayoutsAndTheTwoCameras) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Commands c{w};
  open_house(w);
  IfcRenderer& view = c.view();
  Ifc_Config& config = fixture.settings();

  // 3D with projections: layouts 0, 1, 2, 3 ... and the seventh click 0 again.
  for (int expected : {0, 1, 2, 3, 4, 5, 0}) {
    c.click("btn_mode_3d2d");
    EXPECT_EQ(config.view_mode, 2);
    EXPECT_EQ(view.view_options.projections, 1);
    EXPECT_EQ(view.view_options.projection_layout, expected);
    EXPECT_DOUBLE_EQ(view.view_options.projection_spacing_factor, expected >= 4 ? 1.1 : 1.0);
  }
  c.click("btn_mode_3d2d_4");
  EXPECT_EQ(view.view_options.projection_layout, 4);
  EXPECT_TRUE(c.down("btn_mode_3d2d_4"));

  c.click("btn_mode_3d");
  c.click("btn_view_front");
  const CentralCam camera_3d = view.camera;
  // 2D: a fresh top view, orthographic; a second click toggles the transparency only.
  c.click("btn_mode_2d");
  EXPECT_EQ(config.view_mode, 1);
  EXPECT_EQ(view.camera.field_of_view, 0);
  EXPECT_NEAR(view.camera.angle_y, 90, 1e-9);
  EXPECT_NEAR(view.camera.angle_z, 90, 1e-9);
  EXPECT_EQ(view.view_options.alpha, 0);
  EXPECT_TRUE(c.down("btn_mode_2d"));
  c.click("btn_view_right");
  const CentralCam camera_2d = view.camera;
  c.click("btn_mode_2d");
  EXPECT_EQ(view.view_options.alpha, 255);
  EXPECT_EQ(view.camera.angle_z, camera_2d.angle_z);
  // The field of view bar does nothing in 2D.
  c.bar("tb_fov")->setValue(40);
  EXPECT_EQ(view.camera.field_of_view, 0);
  // Each mode gets its own camera back.
  c.click("btn_mode_3d");
  EXPECT_NEAR(view.camera.angle_y, camera_3d.angle_y, 1e-9);
  EXPECT_NEAR(view.camera.angle_z, camera_3d.angle_z, 1e-9);
  EXPECT_TRUE(c.down("btn_view_front") || !view.camera.oblique);
  c.click("btn_mode_2d");
  EXPECT_NEAR(view.camera.angle_z, camera_2d.angle_z, 1e-9);
  c.click("btn_perspective");
  EXPECT_EQ(view.camera.field_of_view, config.perspective_fov);

  // Oblique, then perspective: the angles stay.
  c.click("btn_oblique");
  EXPECT_TRUE(view.camera.oblique);
  EXPECT_TRUE(c.down("btn_oblique"));
  c.click("btn_perspective");
  EXPECT_FALSE(view.camera.oblique);
  EXPECT_NEAR(view.camera.angle_y, 0, 1e-6);
  c.bar("tb_fov")->setValue(40);
  EXPECT_EQ(view.camera.field_of_view, 40);
  EXPECT_EQ(config.perspective_fov, 40);

  // The default view does nothing in 2D; the other directions act in every mode.
  c.click("btn_mode_2d");
  const double z = view.camera.angle_z;
  app_test::run_command(w, "btn_view_default");  // disabled in 2D: a key's way in
  EXPECT_EQ(view.camera.angle_z, z);
  c.click("btn_view_back");
  EXPECT_TRUE(angles_equal_mod_360(view.camera.angle_z, 180));
  EXPECT_TRUE(c.down("btn_view_back"));

  // A new model computes a fresh top view.
  ASSERT_TRUE(w.load_file(app_test::sample_path("house-ifc4.ifc")));
  c.click("btn_mode_2d");
  EXPECT_NEAR(view.camera.angle_z, 90, 1e-9);
}

TEST(ModelCommands, AnglesCompareTruncatedModulo360) {
  EXPECT_TRUE(angles_equal_mod_360(-90.7, 270));
  EXPECT_FALSE(angles_equal_mod_360(359.9, 0));
  EXPECT_TRUE(angles_equal_mod_360(720, 0));
}

TEST(ModelCommands, StoreySpreadAndItsReset) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Commands c{w};
  open_house(w);
  EXPECT_FALSE(c.enabled("btn_storey_reset"));
  c.bar("tb_storey_x")->setValue(-125);
  EXPECT_TRUE(c.enabled("btn_storey_reset"));
  EXPECT_DOUBLE_EQ(w.storey_spread().x, -1.25);
  c.bar("tb_storey_x")->setValue(0);
  EXPECT_FALSE(c.enabled("btn_storey_reset"));
  c.bar("tb_storey_z")->setValue(100);
  EXPECT_TRUE(c.enabled("btn_storey_reset"));
  c.click("btn_storey_reset");
  EXPECT_EQ(c.bar("tb_storey_z")->value(), 0);
  EXPECT_FALSE(c.enabled("btn_storey_reset"));
}

// The first wall of the model.
Ifc_Tree_Node* first_wall(Ifc_Tree& tree) {
  for (Ifc_Tree_Node* node = static_cast<Ifc_Tree_Node*>(tree.first_root()); node;
       node = static_cast<Ifc_Tree_Node*>(node->next_in_tree()))
    if ((node->type_id() == ifc_type::IfcWall || node->type_id() == ifc_type::IfcWallStandardCase) &&
        node->get_product() && node->get_product()->has_geometry())
      return node;
  return nullptr;
}

size_t visible_products(const IfcRenderer& view) {
  size_t shown = 0;
  for (Ifc_Product* product : view.scene.products)
    shown += product->tree_node() && product->tree_node()->is_visible() ? 1 : 0;
  return shown;
}

TEST(ModelCommands, KeptDisplayIsolatesEveryNewSelection) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Commands c{w};
  open_house(w);
  IfcRenderer& view = c.view();
  Ifc_Tree_Node* wall = first_wall(*w.get_model_tree());
  ASSERT_NE(wall, nullptr);
  c.click("btn_rest_hide");
  EXPECT_EQ(w.workspace().rest_display, Rest_Display::hidden);
  c.click("btn_keep");
  EXPECT_TRUE(fixture.settings().keep_unselected_display);
  EXPECT_TRUE(view.selecting.keep_selection);
  EXPECT_TRUE(c.down("btn_rest_hide"));
  view.select_only(wall);
  w.after_selection_change();
  EXPECT_EQ(visible_products(view), 1u);
  // Releasing keep leaves the display as it is, and the chosen button stays.
  c.click("btn_keep");
  EXPECT_FALSE(fixture.settings().keep_unselected_display);
  EXPECT_EQ(w.workspace().rest_display, Rest_Display::hidden);
  view.clear_selection();
  w.after_selection_change();
  EXPECT_EQ(visible_products(view), 1u);
  c.click("btn_show_all");
  EXPECT_EQ(visible_products(view), view.scene.products.size());
}

}  // namespace

namespace {

// What a grab of the view shows: the pixels that differ from the background at their row's
// ends, their rows' extent, and how many of them are the roof's red.
struct View_Figures {
  QImage image;
  QRgb corner = 0;
  qint64 model_pixels = 0;
  qint64 red_pixels = 0;
  int top = -1, bottom = -1;
};

bool far_from(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
         std::abs(qBlue(a) - qBlue(b)) > 24;
}

qint64 changed_pixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  qint64 changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) changed += far_from(a.pixel(x, y), b.pixel(x, y)) ? 1 : 0;
  return changed;
}

View_Figures view_figures(IfcRenderer& view, const char* name) {
  view.invalidate(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.render && view.frame.complete(); },
                              test_support::event_bound_ms))
      << name;
  View_Figures f;
  f.image = view.control->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  const QByteArray folder = qgetenv("CORVANE_SAVE_FRAMES");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    f.image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString("view-%1.png").arg(name)));
  }
  if (f.image.isNull()) return f;
  f.corner = f.image.pixel(2, 2);
  for (int y = 0; y < f.image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(f.image.constScanLine(y));
    const QRgb left = row[0], right = row[f.image.width() - 1];
    bool any = false;
    for (int x = 0; x < f.image.width(); ++x) {
      if (!far_from(row[x], left) || !far_from(row[x], right)) continue;
      ++f.model_pixels;
      any = true;
      if (qRed(row[x]) > 140 && qGreen(row[x]) < 90 && qBlue(row[x]) < 90) ++f.red_pixels;
    }
    if (any) {
      if (f.top < 0) f.top = y;
      f.bottom = y;
    }
  }
  return f;
}

}  // namespace

// Grabs of the view after the commands: not pixel for pixel, but what each one is for.
TEST(ModelCommands, GrabsOfTheViewShowWhatTheCommandsDo) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Commands c{w};
  open_house(w);
  IfcRenderer& view = c.view();

  c.click("btn_gray");
  const View_Figures grey = view_figures(view, "grey");
  ASSERT_FALSE(grey.image.isNull());
  EXPECT_NEAR(qRed(grey.corner), 113, 2);
  EXPECT_NEAR(qGreen(grey.corner), 113, 2);
  EXPECT_NEAR(qBlue(grey.corner), 113, 2);
  ASSERT_GT(grey.model_pixels, 10000);

  // The cut mode places its plane where the model is clicked.
  c.click("btn_cut_x");
  const QPoint centre = view.control->rect().center();
  QTest::mouseMove(view.control, centre);
  QTest::mouseClick(view.control, Qt::LeftButton, {}, centre);
  ASSERT_EQ(view.view_options.planes.size(), 1u);
  const View_Figures cut = view_figures(view, "cut-x");
  EXPECT_TRUE(view.view_options.cutting_enabled);
  // The part before the plane is gone: the rooms inside show where walls and roof were.
  EXPECT_GT(changed_pixels(grey.image, cut.image), grey.model_pixels / 5);
  c.click("btn_clear_cuts");
  EXPECT_NEAR(double(view_figures(view, "uncut").model_pixels), double(grey.model_pixels),
              grey.model_pixels * 0.02);

  c.click("btn_alpha_part");
  const View_Figures blended = view_figures(view, "alpha-part");
  c.click("btn_alpha_none");
  EXPECT_GT(changed_pixels(grey.image, blended.image), grey.model_pixels / 50)
      << "walls let the rooms behind them show";

  c.bar("tb_storey_z")->setValue(100);
  const View_Figures apart = view_figures(view, "storeys-apart");
  EXPECT_GT(apart.bottom - apart.top, (grey.bottom - grey.top) * 11 / 10);
  c.click("btn_storey_reset");

  Ifc_Tree_Node* wall = first_wall(*w.get_model_tree());
  ASSERT_NE(wall, nullptr);
  view.select_only(wall);
  w.after_selection_change();
  c.click("btn_rest_hide");
  const View_Figures alone = view_figures(view, "one-wall");
  EXPECT_GT(alone.model_pixels, 0);
  EXPECT_LT(alone.model_pixels, grey.model_pixels / 2);
  EXPECT_LT(alone.red_pixels, 200) << "the roof is hidden (the axes' red stays)";
  c.click("btn_show_all");
  view.clear_selection();
  w.after_selection_change();

  // The plan: the storey seen from above under its cut, without the roof.
  c.click("btn_mode_2d");
  const View_Figures plan = view_figures(view, "plan");
  ASSERT_GT(plan.model_pixels, 0);
  EXPECT_LT(plan.red_pixels, grey.red_pixels / 10);
  EXPECT_NEAR(view.camera.angle_y, 90, 1e-9) << "looking straight down";
}
