// Areas, volumes, results and label texts of the measuring tools on small meshes, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/number_format.h"
#include "ifc/ifc_product.h"
#include "mesh/face.h"
#include "mesh/solid.h"
#include "render/measurement_records.h"
#include "render/measurement_result.h"

namespace {

// The products here belong to no model: their meshes change in an edit of a gate of their own,
// open for the whole test program.
const Mesh_Gate::Edit& records_edit() {
  static Mesh_Gate gate;
  static const Mesh_Gate::Edit edit(gate);
  return edit;
}

// Axis-aligned box with outward faces, two triangles per side.
void add_measure_box(OpenGL::Solid& s, const Vector3d& lo, const Vector3d& hi, bool top = true) {
  const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  if (top) s.add_quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
  s.add_quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});
  s.add_quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
  s.add_quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});
  s.add_quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
  s.add_quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
}

// A product owning one box mesh per (lo, hi) pair.
std::unique_ptr<Ifc_Product> boxes_product(std::initializer_list<std::pair<Vector3d, Vector3d>> boxes,
                                           bool top = true) {
  auto product = std::make_unique<Ifc_Product>();
  for (const auto& [lo, hi] : boxes) {
    auto* mesh = new OpenGL::Solid;
    add_measure_box(*mesh, lo, hi, top);
    product->add_mesh(records_edit(), mesh);
  }
  return product;
}

// A closed prism of `sides` flat sides around Z (radius 1, height 2).
std::unique_ptr<Ifc_Product> prism_product(int sides) {
  auto product = std::make_unique<Ifc_Product>();
  auto* mesh = new OpenGL::Solid;
  const double pi = 3.141592653589793;
  auto at = [&](int i, double z) {
    const double a = 2 * pi * i / sides;
    return Vector3d(std::cos(a), std::sin(a), z);
  };
  for (int i = 0; i < sides; ++i) {
    mesh->add_quad(at(i, 0), at(i + 1, 0), at(i + 1, 2), at(i, 2));
    mesh->add_triangle({0, 0, 2}, at(i, 2), at(i + 1, 2));
    mesh->add_triangle({0, 0, 0}, at(i + 1, 0), at(i, 0));
  }
  product->add_mesh(records_edit(), mesh);
  return product;
}

double total_area_of(const Area_List& list) {
  double sum = 0;
  for (const auto& area : list) sum += area->area();
  return sum;
}

TEST(AreaCollection, AnglesSelectTheirPlanes) {
  auto box = boxes_product({{{0, 0, 0}, {4, 0.2, 3}}});
  const Vector3d front(1, 0, 1);  // on the face y = 0

  Area_List picked;
  collect_plane_areas(records_edit(), *box, front, picked, -1);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0]->faces.count(), 2u);
  EXPECT_NEAR(picked[0]->area(), 12.0, 1e-12);
  EXPECT_EQ(picked[0]->product, box.get());

  Area_List facing;
  collect_plane_areas(records_edit(), *box, front, facing, 0);
  EXPECT_EQ(facing.size(), 1u) << "a box has one face per normal";

  Area_List all;
  collect_plane_areas_all(records_edit(), *box, front, all);
  EXPECT_EQ(all.size(), 6u);
  EXPECT_NEAR(total_area_of(all), box->meshes()[0]->area(), 1e-9);

  // A wall with a recess: the front face and the recessed face behind it face the same way.
  auto recessed = boxes_product({{{0, 0.1, 0}, {4, 0.3, 3}}, {{0, 0, 0}, {1, 0.1, 3}}});
  Area_List same_normal;
  collect_plane_areas(records_edit(), *recessed, {0.5, 0, 1}, same_normal, 0);
  EXPECT_EQ(same_normal.size(), 2u);

  // Two separate boxes whose tops lie in one plane give one area.
  auto slabs = boxes_product({{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {3, 1, 1}}});
  Area_List tops;
  collect_plane_areas(records_edit(), *slabs, {0.5, 0.5, 1}, tops, -1);
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(tops[0]->faces.count(), 4u);
  EXPECT_NEAR(tops[0]->area(), 2.0, 1e-12);

  // A pick beside every face finds no plane: nothing but with angle 180.
  Area_List none;
  collect_plane_areas(records_edit(), *box, {10, 10, 10}, none, -1);
  EXPECT_TRUE(none.empty());
}

TEST(AreaCollection, CurvedSurfaceStopsAtTheEnds) {
  auto cylinder = prism_product(16);  // 22.5 degrees between neighbouring sides
  Area_List curved;
  const double a = 3.141592653589793 / 16;
  collect_plane_areas(records_edit(), *cylinder, {std::cos(a) * 0.99, std::sin(a) * 0.99, 1},
                      curved, 33);
  EXPECT_EQ(curved.size(), 16u);
  for (const auto& area : curved) EXPECT_NEAR(area->plane.normal.z, 0, 1e-6);
}

TEST(SelectedAreaTest, DistanceCentroidAndProjection) {
  auto wall = boxes_product({{{0, 0, 0}, {4, 0.2, 3}}});
  Area_List front, back, side;
  collect_plane_areas(records_edit(), *wall, {1, 0, 1}, front, -1);
  collect_plane_areas(records_edit(), *wall, {1, 0.2, 1}, back, -1);
  collect_plane_areas(records_edit(), *wall, {4, 0.1, 1}, side, -1);
  ASSERT_EQ(front.size() + back.size() + side.size(), 3u);
  EXPECT_NEAR(front[0]->distance_to(back[0].get()), 0.2, 1e-12);
  EXPECT_EQ(front[0]->distance_to(side[0].get()), 0.0);
  SelectedArea empty;
  empty.product = wall.get();
  EXPECT_EQ(front[0]->distance_to(&empty), -1.0);
  EXPECT_EQ(empty.distance_to(front[0].get()), -1.0);
  EXPECT_EQ(front[0]->distance_to(nullptr), -1.0);

  Segment::End centre;
  ASSERT_TRUE(front[0]->centroid(centre));
  EXPECT_NEAR(centre.point.x, 2, 1e-12);
  EXPECT_NEAR(centre.point.y, 0, 1e-12);
  EXPECT_NEAR(centre.point.z, 1.5, 1e-12);
  EXPECT_EQ(centre.product, wall.get());
  EXPECT_FALSE(empty.centroid(centre));

  EXPECT_NEAR(front[0]->projected_area({0, 1, 0}), 12, 1e-9);
  EXPECT_NEAR(front[0]->projected_area({1, 0, 0}), 0, 1e-9);
  EXPECT_EQ(empty.projected_area({0, 1, 0}), 0.0);
}

TEST(AreaSelectionTest, TogglingKeepFirstAndUndo) {
  auto wall = boxes_product({{{0, 0, 0}, {4, 0.2, 3}}});
  Area_List front, back;
  collect_plane_areas(records_edit(), *wall, {1, 0, 1}, front, -1);
  collect_plane_areas(records_edit(), *wall, {1, 0.2, 1}, back, -1);

  AreaSelection selection;
  selection.undo();  // an empty stack does nothing
  EXPECT_TRUE(selection.empty());

  selection.begin_click();
  selection.add(*front[0]);
  selection.begin_click();
  selection.add(*back[0]);
  EXPECT_EQ(selection.size(), 2u);
  EXPECT_EQ(selection.first_selected()->distance_to(front[0].get()), 0.0);
  std::vector<double> areas;
  EXPECT_NEAR(selection.total_area(areas), 24, 1e-9);
  EXPECT_EQ(areas.size(), 2u);
  EXPECT_NEAR(selection.total({0, 1, 0}), 24, 1e-9);

  // The same plane again toggles it off.
  selection.begin_click();
  selection.add(*back[0]);
  EXPECT_EQ(selection.size(), 1u);

  selection.begin_click();
  selection.add(*back[0]);
  selection.undo();
  EXPECT_EQ(selection.size(), 1u) << "undo removes what the last click added";

  selection.begin_click();
  selection.add(*back[0]);
  const SelectedArea* first = selection.first_selected();
  const double first_time = first->time;
  selection.keep_first();
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_EQ(selection.first_selected()->time, first_time);
  EXPECT_TRUE(selection.undo_stack.empty());
  EXPECT_NEAR(selection.first_selected()->plane.normal.y, -1, 1e-6);

  // An area without faces, or whose faces have no area, is not added.
  SelectedArea empty;
  empty.product = wall.get();
  selection.add(empty);
  OpenGL::Face* sliver = OpenGL::new_face();
  sliver->v0 = {0, 0, 0};
  sliver->v1 = {1, 0, 0};
  sliver->v2 = {2, 0, 0};
  sliver->normal = {0, 0, 1};
  sliver->next = nullptr;
  SelectedArea collinear;
  collinear.product = wall.get();
  collinear.faces.add(sliver);
  selection.add(collinear);
  EXPECT_EQ(selection.size(), 1u);
  OpenGL::free_face(sliver);
}

TEST(SelectedVolumeTest, KernelVolumesAndLeftOut) {
  auto closed = boxes_product({{{0, 0, 0}, {2, 1, 1}}});
  auto open = boxes_product({{{0, 0, 0}, {1, 1, 1}}}, false);
  Ifc_Product without_mesh;

  SelectedVolume volume;
  volume.add(closed.get());
  EXPECT_TRUE(closed->measured);
  std::vector<double> values;
  uint32_t left_out = 9;
  EXPECT_NEAR(volume.total(values, left_out), 2, 1e-12);
  EXPECT_EQ(left_out, 0u);

  volume.add(open.get());
  volume.add(&without_mesh);
  values.clear();
  EXPECT_NEAR(volume.total(values, left_out), 2, 1e-12);
  EXPECT_EQ(left_out, 2u);
  EXPECT_EQ(values.size(), 3u);
  volume.clear();
  EXPECT_FALSE(closed->measured);
}

// The mode's result from lists.
MeasurementResult result_of(InteractionMode mode, const SelectedSegment* segments,
                            const AreaSelection* areas, const SelectedVolume* volume) {
  Measurement_Lists lists;
  lists.result_mode = mode;
  lists.segments = segments;
  lists.areas = areas;
  lists.volume_selection = volume;
  lists.coordinates_origin = {1, 1, 1};
  return measurement_result(lists);
}

TEST(MeasurementResultTest, EveryModeAndNoResult) {
  SelectedSegment none;
  AreaSelection no_areas;
  SelectedVolume no_volume;
  for (InteractionMode mode : {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
    const MeasurementResult r = result_of(mode, &none, &no_areas, &no_volume);
    EXPECT_FALSE(r.has_value) << "mode " << mode;
    EXPECT_EQ(r.value, 0) << "mode " << mode;
  }

  auto closed = boxes_product({{{0, 0, 0}, {2, 1, 1}}});
  auto open = boxes_product({{{0, 0, 0}, {1, 1, 1}}}, false);
  SelectedVolume volume;
  volume.add(open.get());
  MeasurementResult only_open = result_of(6, nullptr, nullptr, &volume);
  EXPECT_FALSE(only_open.has_value);
  EXPECT_EQ(only_open.left_out, 1u);
  volume.add(closed.get());
  MeasurementResult r = result_of(6, nullptr, nullptr, &volume);
  EXPECT_TRUE(r.has_value);
  EXPECT_NEAR(r.value, 2, 1e-12);
  EXPECT_EQ(r.left_out, 1u);
  r = result_of(13, nullptr, nullptr, &volume);
  EXPECT_NEAR(r.value, 2 * 7860.0, 1e-9) << "default density, kilograms";
  r = result_of(16, nullptr, nullptr, &volume);
  EXPECT_EQ(r.value, 2);
  volume.clear();

  auto wall = boxes_product({{{0, 0, 0}, {4, 0.2, 3}}});
  Area_List front, back;
  collect_plane_areas(records_edit(), *wall, {1, 0, 1}, front, -1);
  collect_plane_areas(records_edit(), *wall, {1, 0.2, 1}, back, -1);
  AreaSelection areas;
  areas.begin_click();
  areas.add(*front[0]);
  EXPECT_FALSE(result_of(12, nullptr, &areas, nullptr).has_value) << "one plane: no distance";
  areas.add(*back[0]);
  r = result_of(7, nullptr, &areas, nullptr);
  EXPECT_NEAR(r.value, 24, 1e-9);
  EXPECT_NEAR(r.axes.x, 0, 1e-9);  // along Z
  EXPECT_NEAR(r.axes.z, 24, 1e-9);  // along Y
  r = result_of(12, nullptr, &areas, nullptr);
  EXPECT_TRUE(r.has_value);
  EXPECT_NEAR(r.value, 0.2, 1e-12);

  SelectedSegment segments;
  segments.push_back({{{1, 2, 3}, wall.get()}, {{1, 2, 3}, wall.get()}});
  r = result_of(17, &segments, nullptr, nullptr);
  EXPECT_TRUE(r.has_value);
  EXPECT_EQ(r.axes, Vector3d(0, 1, 2));
  segments.clear();
  segments.push_back({{{0, 0, 0}, nullptr}, {{3, 4, 0}, nullptr}});
  segments.push_back({{{3, 4, 0}, nullptr}, {{3, 4, 1}, nullptr}});
  r = result_of(10, &segments, nullptr, nullptr);
  EXPECT_NEAR(r.value, 6, 1e-12);
  EXPECT_EQ(r.axes, Vector3d(3, 4, 1));
  EXPECT_EQ(r.values.size(), 2u);
}

TEST(MeasurementLabels, FormatsWithoutLocaleNanOrInf) {
  set_decimal_separator(u',');
  const std::u16string m = u"m";
  struct Case {
    double value;
    int decimals;
    const char16_t* full;
    const char16_t* fixed;
  } cases[] = {
      {12.3456789, 3, u"12.346 [m]", u"12.346 [m]"},
      {12.3456789, 0, u"12 [m]", u"12 [m]"},
      {12.5, 6, u"12.5 [m]", u"12.500000 [m]"},
      {0.0004, 3, u"0 [m]", u"0.000 [m]"},
      {0, 3, u"", u""},
      {-2, 3, u"", u""},
      {std::nan(""), 3, u"", u""},
      {HUGE_VAL, 3, u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_label_text(c.value, c.decimals, m), c.full) << c.value;
    EXPECT_EQ(length_label_text(c.value, c.decimals, m), c.fixed) << c.value;
  }

  std::u16string lines[3];
  coordinates_label_texts({1.5, -12.25, 100}, 3, lines);
  EXPECT_EQ(lines[0], u"x:   1.500");
  EXPECT_EQ(lines[1], u"y: -12.250");
  EXPECT_EQ(lines[2], u"z: 100.000");
  coordinates_label_texts({1.5, std::nan(""), HUGE_VAL}, 0, lines);
  EXPECT_EQ(lines[0], u"x: 2");
  EXPECT_EQ(lines[1], u"y: 0");
  for (const std::u16string& line : lines) EXPECT_EQ(line.size(), lines[0].size());
  reset_number_format();
}

}  // namespace
