// Geometry iteration and quantities through the exported functions, over the sample house.
#include <gtest/gtest.h>

#include <cmath>

#include "ifc/geometry_quantities.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "mesh/face.h"
#include "mesh/solid.h"
#include "model_host_fixture.h"
#include "two_call_checker.h"

using namespace plugin_test;
namespace api = plugin::api;
using plugin::ObjectId;

TEST(PluginGeometry, SolidsAreReadTriangleByTriangleInAbsoluteCoordinates) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  double box[6];
  ASSERT_TRUE(api::get_bounds(m.h, wall, box));
  ASSERT_EQ(api::first_geometry(m.h, wall), 1);
  int solids = 0;
  do {
    ++solids;
    const int32_t count = api::get_geometry(m.h, nullptr, 0);
    ASSERT_GT(count, 10);
    std::vector<plugin::GeometryTriangle> triangles(static_cast<size_t>(count));
    ASSERT_EQ(api::get_geometry(m.h, triangles.data(), uint32_t(count)), count);
    for (const auto& t : triangles) {
      for (const auto& v : t.vertex)
        for (int k = 0; k < 3; ++k) {
          EXPECT_GE(v[k], box[k] - 1e-6);
          EXPECT_LE(v[k], box[k + 3] + 1e-6);
        }
      EXPECT_NEAR(std::hypot(t.normal[0], t.normal[1], t.normal[2]), 1.0, 1e-5);
    }
    // A short buffer gets the first triangles, nothing past its end.
    std::vector<plugin::GeometryTriangle> ten(11);
    ten[10].vertex[0][0] = -12345;
    EXPECT_EQ(api::get_geometry(m.h, ten.data(), 10), 10);
    EXPECT_EQ(ten[10].vertex[0][0], -12345);
    EXPECT_EQ(std::memcmp(&ten[3], &triangles[3], sizeof ten[3]), 0);
    using namespace std::placeholders;
    expect_two_call_pattern<plugin::GeometryTriangle>(std::bind(api::get_geometry, m.h, _1, _2),
                                                      plugin::GeometryTriangle{});
  } while (api::next_geometry(m.h) == 1);
  EXPECT_GE(solids, 1);
  // At the end it stays at the end.
  EXPECT_EQ(api::next_geometry(m.h), 0);
  EXPECT_EQ(api::get_geometry(m.h, nullptr, 0), 0);

  // A project carries no product; an unknown id names none.
  EXPECT_EQ(api::first_geometry(m.h, m.id_named(u"Sample house")), 0);
  EXPECT_EQ(api::get_geometry(m.h, nullptr, 0), 0);
  EXPECT_EQ(api::first_geometry(m.h, 0x99), 0);
  EXPECT_EQ(api::next_geometry(m.h), 0);

  // A new model empties the iteration before the plug-in hears of it.
  ASSERT_EQ(api::first_geometry(m.h, wall), 1);
  m.host().container.deliver_model_loaded();
  EXPECT_EQ(api::get_geometry(m.h, nullptr, 0), 0);
}

TEST(PluginGeometry, VolumeAndAreaAreTheKernelsQuantities) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  Ifc_Product& product = *m.node(wall)->get_product();
  Geometry_Quantities q;
  q.init();
  q.want_area = q.want_volume = 1;
  product.quantities(q);
  ASSERT_GT(q.product_volume, 0.0);
  EXPECT_DOUBLE_EQ(api::get_volume(m.h, wall), q.product_volume);
  // The plane grouping covers every face once: its sum is the mesh's area.
  EXPECT_NEAR(api::get_total_area(m.h, wall), q.product_area, 1e-6 * q.product_area);
  // South wall of the ground floor: 10 m x 3 m x 0.3 m less its openings.
  EXPECT_LT(q.product_volume, 9.0);
  EXPECT_GT(q.product_volume, 6.0);

  EXPECT_EQ(api::get_volume(m.h, 0x99), 0.0);
  EXPECT_EQ(api::get_total_area(m.h, 0x99), 0.0);
  EXPECT_EQ(api::get_volume(m.h, m.id_named(u"Sample house")), 0.0);

  // A mesh cut down to its first triangle is not closed: no volume.
  auto* model = dynamic_cast<Ifc_Tree*>(product.tree_node()->tree());
  ASSERT_NE(model, nullptr);
  const Mesh_Gate::Edit edit(model->mesh_gate());
  OpenGL::Solid* mesh = product.meshes(edit)[0];
  OpenGL::Face* rest = mesh->faces->next;
  const uint32_t count = mesh->face_count;
  mesh->faces->next = nullptr;
  mesh->face_count = 1;
  EXPECT_EQ(api::get_volume(m.h, wall), 0.0);
  mesh->faces->next = rest;
  mesh->face_count = count;
}
