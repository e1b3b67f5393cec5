// Visibility, selection and view operations on the renderer's fixture model: node bits, the keys
// on the selection, selecting parents and openings, the exploded storeys, fitting the camera and
// the placement of the flat projections.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gl_test_support.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"
#include "renderer_fixture.h"

namespace {

using renderer_fixture::name_of;

std::set<std::string> selected_node_names(const IfcRenderer& view) {
  std::set<std::string> names;
  for (Ifc_Tree_Node* node : view.selecting.selection) names.insert(name_of(node));
  return names;
}

struct Bits {
  bool visible;
  bool transparent;
  bool operator==(const Bits&) const = default;
};

Bits bits_of(const Ifc_Tree_Node* node) { return {node->is_visible(), node->is_transparent()}; }

std::ostream& operator<<(std::ostream& out, const Bits& b) {
  return out << (b.visible ? "visible" : "hidden") << (b.transparent ? " transparent" : "");
}

// The fixture model attached to a view without a shown control.
class ViewOperations : public ::testing::Test {
 protected:
  ViewOperations() { view.set_model(model.tree()); }

  struct App {
    App() { gl_test::app(); }
  } app;
  renderer_fixture::Model model;
  IfcRenderer view{nullptr, 0};
};

TEST_F(ViewOperations, KeysOnTheSelectionStepVisibility) {
  ASSERT_NE(model.tree(), nullptr);
  int show_hide_events = 0;
  view.OnShowHideNode = [&](IfcRenderer&) { ++show_hide_events; };
  Ifc_Tree_Node* wall = model.node("WA2");

  // Without a selection no key changes anything.
  view.key_press(u'.');
  EXPECT_EQ(bits_of(wall), (Bits{true, false}));
  EXPECT_EQ(show_hide_events, 0);

  view.select_only(wall);
  struct Step {
    char16_t key;
    Bits after;
  };
  const Step steps[] = {
      {u'.', {true, true}},   // opaque -> transparent
      {u'.', {false, true}},  // transparent -> hidden
      {u'-', {true, true}},   // hidden -> visible, still transparent
      {u'-', {true, false}},  // visible -> opaque
      {u'x', {true, false}},  // other keys change nothing
  };
  for (const Step& s : steps) {
    view.key_press(s.key);
    EXPECT_EQ(bits_of(wall), s.after) << char(s.key);
  }
  EXPECT_EQ(show_hide_events, 4);
}

TEST_F(ViewOperations, VisibilityOperationsOnTheSelectionAndTheRest) {
  ASSERT_NE(model.tree(), nullptr);
  Ifc_Tree_Node* selected = model.node("WA1");
  Ifc_Tree_Node* rest = model.node("WB1");
  struct Case {
    const char* what;
    void (IfcRenderer::*operation)();
    Bits selected;
    Bits rest;
  };
  // Each starts from: the selected wall transparent, the other hidden and transparent.
  const Case cases[] = {
      {"hide_all keeps transparent bits", &IfcRenderer::hide_all, {false, true}, {false, true}},
      {"show_all", &IfcRenderer::show_all, {true, false}, {true, false}},
      {"show_all_transparent", &IfcRenderer::show_all_transparent, {true, true}, {true, true}},
      {"hide_selected", &IfcRenderer::hide_selected, {false, true}, {false, true}},
      {"show_selected", &IfcRenderer::show_selected, {true, false}, {false, true}},
      {"show_selected_transparent",
       &IfcRenderer::show_selected_transparent,
       {true, true},
       {false, true}},
      {"show_rest", &IfcRenderer::show_rest, {true, true}, {true, false}},
      {"hide_rest clears the transparency", &IfcRenderer::hide_rest, {true, true}, {false, false}},
      {"show_rest_transparent", &IfcRenderer::show_rest_transparent, {true, true}, {true, true}},
      {"isolate_selection", &IfcRenderer::isolate_selection, {true, false}, {false, true}},
      {"ghost_rest", &IfcRenderer::ghost_rest, {true, false}, {true, true}},
  };
  for (const Case& c : cases) {
    view.show_all();
    view.select_only(selected);
    selected->set_transparent(true);
    rest->set_transparent(true);
    rest->set_visible(false);
    (view.*c.operation)();
    EXPECT_EQ(bits_of(selected), c.selected) << c.what;
    EXPECT_EQ(bits_of(rest), c.rest) << c.what;
  }
  // A hidden storey with its products, and back.
  view.show_all();
  view.hide_node(model.node("A1"), true);
  EXPECT_FALSE(model.node("WA1")->is_visible());
  EXPECT_TRUE(model.node("WA2")->is_visible());
  view.show_node_transparent(model.node("A1"), false);
  EXPECT_EQ(bits_of(model.node("A1")), (Bits{true, true}));
  EXPECT_FALSE(model.node("WA1")->is_visible());
  view.show_node(model.node("A1"), true);
  EXPECT_EQ(bits_of(model.node("A1")), (Bits{true, false}));
  EXPECT_TRUE(model.node("WA1")->is_visible());

  // Without a model nothing changes.
  IfcRenderer detached(nullptr, 0);
  model.node("WA1")->set_visible(false);
  detached.show_all();
  detached.show_node(model.node("WA1"), false);
  EXPECT_FALSE(model.node("WA1")->is_visible());
}

TEST_F(ViewOperations, ParentsAndSubtreesLeaveOpeningsOutUnlessAsked) {
  ASSERT_NE(model.tree(), nullptr);
  Ifc_Tree_Node* wall = model.node("WA0");
  Ifc_Tree_Node* storey = model.node("A0");
  Ifc_Tree_Node* opening = model.node("O1");
  // Storey, category, wall, its opening.
  ASSERT_EQ(wall->parent_node()->parent_node(), storey);
  ASSERT_EQ(opening->parent_node(), wall);

  // The wall's parent is its category node (no product): the wall again, never the opening.
  view.select_only(wall);
  int select_events = 0;
  view.OnSelectNode = [&](IfcRenderer&) { ++select_events; };
  view.pick.hover_product = wall->get_product();
  view.key_press(8);  // Backspace: the parents
  EXPECT_EQ(select_events, 1);
  EXPECT_EQ(view.pick.hover_product, nullptr);
  EXPECT_EQ(selected_node_names(view), (std::set<std::string>{"WA0"}));
  EXPECT_FALSE(opening->is_selected());
  // From the opening: its parent, the wall, carries a product and is selected with it.
  view.clear_selection();
  view.select_subtree(opening, true, false);
  EXPECT_EQ(selected_node_names(view), (std::set<std::string>{"O1"}));
  view.select_parents();
  EXPECT_EQ(selected_node_names(view), (std::set<std::string>{"WA0", "O1"}));
  EXPECT_FALSE(view.selecting.selection_box.is_empty());
  EXPECT_GT(view.selection_size(), 0);

  view.clear_selection();
  view.select_subtree(storey, true, true);
  EXPECT_FALSE(model.node("O1")->is_selected());
  view.select_node(storey, true, true, true);
  EXPECT_TRUE(model.node("O1")->is_selected());
  EXPECT_EQ(selected_node_names(view).count("O1"), 1u);
  view.unselect_openings(nullptr);
  EXPECT_FALSE(model.node("O1")->is_selected());
  EXPECT_TRUE(wall->is_selected());
  EXPECT_EQ(selected_node_names(view).count("O1"), 0u);

  // While suspended the selection list waits for the last resume.
  view.clear_selection();
  view.suspend_selection_updates();
  view.suspend_selection_updates();
  view.select_subtree(wall, true, false);
  view.resume_selection_updates();
  EXPECT_EQ(view.selecting.selection.count(), 0u);
  view.resume_selection_updates();
  EXPECT_EQ(selected_node_names(view), (std::set<std::string>{"WA0"}));
  view.update_selection_box();
  // The wall's box with its opening's (y -0.1 .. 0.3).
  EXPECT_DOUBLE_EQ(view.selection_size(), (Vector3d(4, 0.4, 3)).length());
}

TEST_F(ViewOperations, SpreadStoreysStacksOrLaysThemSideBySide) {
  ASSERT_NE(model.tree(), nullptr);
  const double height = view.scene.model_box.max.z - view.scene.model_box.min.z;
  ASSERT_DOUBLE_EQ(height, 12);

  // Storeys by height: B0, A0, A1, B1, A2, each one model height above the one before.
  view.spread_storeys(0, 0, 1);
  const char* walls[] = {"WB0", "WA0", "WA1", "WB1", "WA2"};
  for (int i = 0; i < 5; ++i) {
    const Vector3d shift = model.product(walls[i])->display_shift;
    EXPECT_DOUBLE_EQ(shift.z, i * height) << walls[i];
    EXPECT_DOUBLE_EQ(shift.x, 0) << walls[i];
  }

  // Side by side along x, every storey standing at the model's bottom; within building A
  // (B0, then A0 and A1) each storey lies beyond the one before.
  view.spread_storeys(1.5, 0, 0);
  const Storey* previous = nullptr;
  double previous_shift = 0;
  int placed = 0;
  for (const Storey& storey : view.scene.storeys) {
    const Ifc_Product* wall = nullptr;
    for (const char* name : walls)
      if (model.node(name)->parent_node()->parent_node() == storey.node) wall = model.product(name);
    ASSERT_NE(wall, nullptr);
    Vector3d min, max;
    ASSERT_TRUE(wall->get_world_box(min, max));
    EXPECT_NEAR(min.z, view.scene.model_box.min.z, 1e-9) << name_of(storey.node);
    const double shift = wall->display_shift.x;
    if (previous && placed < 3) {
      EXPECT_GE(storey.min.x + shift, previous->max.x + previous_shift) << name_of(storey.node);
    }
    previous = &storey;
    previous_shift = shift;
    ++placed;
  }

  view.spread_storeys(0, 0, 0);
  for (const char* name : walls) EXPECT_EQ(model.product(name)->display_shift, Vector3d());
}

TEST(ViewOperationsShown, ZoomsFitWithinTheMargin) {
  gl_test::app();
  renderer_fixture::Model model;
  ASSERT_NE(model.tree(), nullptr);
  struct Counting_Host : NullRendererHost {
    void update_regenerate_button() override { ++updates; }
    int updates = 0;
  } host;
  IfcRenderer view(nullptr, 0, host);
  ASSERT_TRUE(gl_test::show_and_wait(*view.control, 320, 240));
  view.render = view.control->render();
  view.set_model(model.tree());

  auto corners_inside = [&](const Vector3d& a, const Vector3d& b, const char* what) {
    view.make_current();
    glViewport(0, 0, view.render->viewport_width(), view.render->viewport_height());
    view.set_projection(true);
    view.camera.apply_view();
    const int w = view.render->viewport_width(), h = view.render->viewport_height();
    for (int i = 0; i < 8; ++i) {
      const Vector3d c((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
      const Vector3d p = view.render->project(c);
      EXPECT_GE(p.x, 40 - 0.5) << what;
      EXPECT_LE(p.x, w - 40 + 0.5) << what;
      EXPECT_GE(p.y, 40 - 0.5) << what;
      EXPECT_LE(p.y, h - 40 + 0.5) << what;
    }
  };
  for (double fov : {65.0, 0.0}) {
    view.camera.field_of_view = fov;
    view.camera.reset_angles();
    view.zoom_all();
    corners_inside(view.scene.model_box.min, view.scene.model_box.max, "all");
    view.select_only(model.node("WA1"));
    view.zoom_to_selection();
    corners_inside({0, 0, 3}, {4, 0.2, 6}, "selection");
    view.zoom_to_node(model.node("B1"));
    corners_inside({20, 0, 3}, {24, 1.15, 6}, "node");
  }
  EXPECT_EQ(host.updates, 6);
  // Nothing to fit: the camera stays.
  view.clear_selection();
  const Vector3d eye = view.camera.eye;
  view.zoom_to_selection();
  view.zoom_to_node(nullptr);
  EXPECT_EQ(view.camera.eye, eye);
  view.make_current();
  view.set_model(nullptr);
}

TEST_F(ViewOperations, ProjectionPlanesByLayout) {
  ASSERT_NE(model.tree(), nullptr);
  ViewOptions& o = view.view_options;
  // Off: nothing is placed.
  view.update_projection_planes();
  EXPECT_EQ(o.projection_spacing, 0);
  o.projections = 1;
  o.projection_spacing_factor = 2;
  // The visible model: x -1 .. 24, y -1 .. 6, z -3 .. 9.
  const Vector3d size(25, 7, 12);
  struct Case {
    int layout;
    double spacing;
  };
  for (const Case c : {Case{0, 14}, Case{3, 14}, Case{4, 7}, Case{5, 25}}) {
    o.projection_layout = c.layout;
    view.update_projection_planes();
    EXPECT_EQ(o.projection_centre, Vector3d(11.5, 2.5, 3)) << c.layout;
    EXPECT_EQ(o.projection_half_size, size * 0.5) << c.layout;
    EXPECT_DOUBLE_EQ(o.projection_spacing, c.spacing) << c.layout;
  }
  // Hidden products leave the box; nothing visible leaves it empty.
  view.hide_node(model.node("Building B"), true);
  view.update_projection_planes();
  EXPECT_DOUBLE_EQ(o.projection_half_size.x, 5);
  view.hide_all();
  view.update_projection_planes();
  EXPECT_EQ(o.projection_spacing, 0);
  EXPECT_EQ(o.projection_centre, Vector3d());
}

}  // namespace
