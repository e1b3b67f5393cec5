// Advanced B-reps whose faces lie on curved surfaces: each fixture is a solid with a known volume
// and area, its curved face closed by planar faces, written as STEP text at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "advanced_brep_fixture.h"
#include "foundation/ifc_config.h"
#include "geometry/brep.h"
#include "geometry/surfaces.h"
#include "geometry/tessellation_settings.h"
#include "geometry_test_support.h"

namespace {

using advanced_brep::Curved;
using advanced_brep::quarter_cylinder;
using advanced_brep::quarter_torus;
using advanced_brep::Writer;
using geometry_test::Items;
using std::numbers::pi;

// The upper half of a unit sphere closed by the unit disk at z = 0, with a vertex loop at the
// pole: volume 2π / 3, area 3π.
int hemisphere(Writer& w) {
  const int v = w.vertex(1, 0, 0);
  const int equator = w.edge(v, v, w.circle(w.placement(0, 0, 0), 1));
  const int pole =
      w.add("IFCFACEBOUND(" +
            Writer::ref(w.add("IFCVERTEXLOOP(" + Writer::ref(w.vertex(0, 0, 1)) + ")")) + ",.T.)");
  const int sphere = w.add("IFCSPHERICALSURFACE(" + Writer::ref(w.placement(0, 0, 0)) + ",1.)");
  const int cap = w.face({w.bound({{equator, true}}), pole}, sphere);
  const int disk = w.face({w.bound({{equator, false}})},
                          w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 0)) + ")"), false);
  return w.brep({cap, disk});
}

// A whole unit sphere as one face without bounds: volume 4π / 3, area 4π.
int whole_sphere(Writer& w) {
  const int sphere = w.add("IFCSPHERICALSURFACE(" + Writer::ref(w.placement(0, 0, 0)) + ",1.)");
  return w.brep({w.face({}, sphere)});
}

// A whole sphere of radius 2 with a void of radius 1, the void's face turned inward by its
// SameSense: volume 28π / 3, area 20π.
int hollow_sphere(Writer& w) {
  auto shell = [&](double r, bool same_sense) {
    const int sphere = w.add("IFCSPHERICALSURFACE(" + Writer::ref(w.placement(0, 0, 0)) + "," +
                             Writer::num(r) + ")");
    return w.add("IFCCLOSEDSHELL((" + Writer::ref(w.face({}, sphere, same_sense)) + "))");
  };
  const int outer = shell(2, true), inner = shell(1, false);
  return w.add("IFCADVANCEDBREPWITHVOIDS(" + Writer::ref(outer) + ",(" + Writer::ref(inner) + "))");
}

// Divides finely enough for the 0.5 % the tests ask.
class Fine_Setting {
 public:
  Fine_Setting() : params_(120, 120, 120, 16) { set_segment_params(&params_); }
  ~Fine_Setting() { set_segment_params(nullptr); }

 private:
  Geometry_Create_Param params_;
};

void expect_within(double actual, double exact, double fraction, const char* what) {
  EXPECT_NEAR(actual, exact, std::fabs(exact) * fraction) << what;
}

struct Solid_Case {
  const char* what;
  int (*write)(Writer&);
  double volume;
  double area;
  // False where the patch's grid lines cross the bounds between their points: the faces then
  // meet along the same chords, but not at the same points.
  bool shared_points = true;
};

Ifc_Advanced_Brep* built(Items& items, int id) {
  auto* brep = items.get<Ifc_Advanced_Brep>(uint32_t(id));
  if (brep) brep->build_mesh(geometry_test::item_edit());
  return brep;
}

}  // namespace

TEST(AdvancedBrep, CurvedSolidsHaveTheirExactVolumesAndAreasAtAFineSetting) {
  const Solid_Case cases[] = {
      {"quarter cylinder", [](Writer& w) { return quarter_cylinder(w, {}); }, pi / 2,
       pi + 4 + pi / 2},
      {"rational B-spline quarter cylinder",
       [](Writer& w) { return quarter_cylinder(w, {Curved::rational_patch}); }, pi / 2,
       pi + 4 + pi / 2, false},
      {"bottom face on a reversed plane",
       [](Writer& w) {
         return quarter_cylinder(w, {Curved::cylinder, true});
       },
       pi / 2, pi + 4 + pi / 2},
      {"bottom arc against its circle",
       [](Writer& w) {
         return quarter_cylinder(w, {Curved::cylinder, false, true});
       },
       pi / 2, pi + 4 + pi / 2},
      {"hemisphere with a vertex loop at the pole", hemisphere, 2 * pi / 3, 3 * pi},
      {"quarter torus", quarter_torus, pi * pi / 4, pi * pi + pi / 2},
      {"whole sphere without bounds", whole_sphere, 4 * pi / 3, 4 * pi},
      {"hollow sphere", hollow_sphere, 28 * pi / 3, 20 * pi},
  };
  Fine_Setting fine;
  for (const Solid_Case& c : cases) {
    SCOPED_TRACE(c.what);
    Writer w;
    const int id = c.write(w);
    Items items(w.text());
    Ifc_Advanced_Brep* brep = built(items, id);
    ASSERT_NE(brep, nullptr);
    const OpenGL::Solid& mesh = brep->mesh();
    expect_within(geometry_test::signed_volume(mesh), c.volume, 0.005, "volume");
    expect_within(geometry_test::area(mesh), c.area, 0.005, "area");
    if (c.shared_points) {
      EXPECT_TRUE(geometry_test::closed(mesh));
    }
    EXPECT_EQ(brep->undrawn_geometry(), Undrawn_Geometry::none);
  }
}

namespace {

// A 4 x 4 square at z = 0 with a round hole of radius 1 at its centre: area 16 - π.
int square_with_round_hole(Writer& w) {
  const int v[4] = {w.vertex(0, 0, 0), w.vertex(4, 0, 0), w.vertex(4, 4, 0), w.vertex(0, 4, 0)};
  std::vector<std::pair<int, bool>> sides;
  for (int k = 0; k < 4; ++k) sides.push_back({w.line_edge(v[k], v[(k + 1) % 4]), true});
  const int h = w.vertex(3, 2, 0);
  const int circle = w.edge(h, h, w.circle(w.placement(2, 2, 0), 1));
  return w.face({w.bound(sides), w.bound({{circle, false}}, false)},
                w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 0)) + ")"));
}

// A whole turn of a cylinder of radius 1 from z = 0 to 2 between its two circles, with a window
// from 0.5 to 1 rad and z = 0.5 to 1.5: area 4π - 0.5.
int cylinder_with_window(Writer& w) {
  const int b = w.vertex(1, 0, 0), t = w.vertex(1, 0, 2);
  const int bottom = w.edge(b, b, w.circle(w.placement(0, 0, 0), 1));
  const int top = w.edge(t, t, w.circle(w.placement(0, 0, 2), 1));
  auto on = [&](double a, double z) { return w.vertex(std::cos(a), std::sin(a), z); };
  const int h00 = on(0.5, 0.5), h10 = on(1.0, 0.5), h01 = on(0.5, 1.5), h11 = on(1.0, 1.5);
  const int low = w.edge(h00, h10, w.circle(w.placement(0, 0, 0.5), 1));
  const int high = w.edge(h01, h11, w.circle(w.placement(0, 0, 1.5), 1));
  const int left = w.line_edge(h00, h01), right = w.line_edge(h10, h11);
  const int window = w.bound({{left, true}, {high, true}, {right, false}, {low, false}}, false);
  return w.face({w.bound({{bottom, true}}), w.bound({{top, false}}, false), window},
                w.add("IFCCYLINDRICALSURFACE(" + Writer::ref(w.placement(0, 0, 0)) + ",1.)"));
}

}  // namespace

TEST(AdvancedBrep, FacesWithHolesOnPlanesAndCylinders) {
  struct Case {
    const char* what;
    int (*write)(Writer&);
    double area;
  };
  const Case cases[] = {{"square with a round hole", square_with_round_hole, 16 - pi},
                        {"cylinder with a window", cylinder_with_window, 4 * pi - 0.5}};
  Fine_Setting fine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Writer w;
    const int id = c.write(w);
    Items items(w.text());
    auto* face = items.get<Ifc_Face>(uint32_t(id));
    ASSERT_NE(face, nullptr);
    OpenGL::Solid mesh;
    face->tessellate_into(mesh);
    expect_within(geometry_test::area(mesh), c.area, 0.005, "area");
  }
}

TEST(AdvancedBrep, DefaultSettingsKeepMeshesLean) {
  // Arcs of 32 segments a turn: the curved quarter gets 8 columns and no rows.
  Writer w;
  const int id = quarter_cylinder(w, {});
  Items items(w.text());
  Ifc_Advanced_Brep* brep = built(items, id);
  ASSERT_NE(brep, nullptr);
  EXPECT_LE(brep->mesh().face_count, 50u);
  const double inscribed = 8 / 2.0 * std::sin(2 * pi / 32) * 2;
  EXPECT_NEAR(geometry_test::signed_volume(brep->mesh()), inscribed, 1e-9);
}

namespace {

// The quarter cylinder's curved face on a rational patch with one thing wrong.
std::string patch_with(const std::string& from, const std::string& to) {
  Writer w;
  quarter_cylinder(w, {Curved::rational_patch});
  std::string text = w.text();
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A B-spline patch of n x m control points in the unit square, bilinear with uniform knots.
std::string large_patch(int n, int m) {
  Writer w;
  std::string rows;
  for (int i = 0; i < n; ++i) {
    std::vector<int> row;
    for (int j = 0; j < m; ++j) row.push_back(w.point(double(i) / (n - 1), double(j) / (m - 1), 0));
    rows += (i ? "," : "") + Writer::list(row);
  }
  auto knots = [](int count) {
    std::string mult = "(2", values = "(0.";
    for (int k = 1; k < count - 1; ++k) mult += ",1", values += "," + std::to_string(k) + ".";
    return mult + ",2)," + values + "," + std::to_string(count - 1) + ".)";
  };
  const std::string ku = knots(n), kv = knots(m);
  const std::string mu = ku.substr(0, ku.find(')') + 1), vu = ku.substr(ku.find(')') + 2);
  const std::string mv = kv.substr(0, kv.find(')') + 1), vv = kv.substr(kv.find(')') + 2);
  const int s = w.add("IFCBSPLINESURFACEWITHKNOTS(1,1,(" + rows + "),.UNSPECIFIED.,.F.,.F.,.F.," +
                      mu + "," + mv + "," + vu + "," + vv + ",.UNSPECIFIED.)");
  const int a = w.vertex(0, 0, 0), b = w.vertex(1, 0, 0), c = w.vertex(1, 1, 0),
            d = w.vertex(0, 1, 0);
  const int face = w.face({w.bound({{w.line_edge(a, b), true},
                                    {w.line_edge(b, c), true},
                                    {w.line_edge(c, d), true},
                                    {w.line_edge(d, a), true}})},
                          s);
  w.brep({face});
  return w.text();
}

}  // namespace

TEST(AdvancedBrep, FacesOnUnusableSurfacesAreLeftOutAndSaidSo) {
  const std::string r = Writer::num(std::sqrt(0.5));
  struct Case {
    const char* what;
    std::string text;
    bool drawn;
  };
  const Case cases[] = {
      {"a weight of 0", patch_with("(" + r + "," + r + ")", "(0.,0.)"), false},
      {"a negative weight", patch_with("(" + r + "," + r + ")", "(-1.,-1.)"), false},
      {"decreasing knots", patch_with("(3,3),(2,2),(0.,1.)", "(3,3),(2,2),(1.,0.)"), false},
      {"multiplicities that do not fit", patch_with("(3,3),(2,2)", "(3,2),(2,2)"), false},
      {"a degree of 0", patch_with("WITHKNOTS(2,1,", "WITHKNOTS(0,1,"), false},
      {"the largest control net", large_patch(128, 128), true},
      {"a control net just past the limit", large_patch(129, 128), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Items items(c.text);
    Ifc_Advanced_Brep* brep = nullptr;
    for (uint32_t id = 1; id < 40000 && !brep; ++id)
      if (auto* b = items.get<Ifc_Advanced_Brep>(id)) brep = b;
    ASSERT_NE(brep, nullptr);
    brep->build_mesh(geometry_test::item_edit());
    EXPECT_EQ(brep->undrawn_geometry(),
              c.drawn ? Undrawn_Geometry::none : Undrawn_Geometry::curved_faces_left_out);
  }
}
