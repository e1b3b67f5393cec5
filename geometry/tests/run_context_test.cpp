// Two geometry runs of different models with different settings, one after the other in one
// process, give the same figures as each run alone in a process of its own: no run leaves a
// setting behind for the next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "geometry/product_figures.h"
#include "ifc/geometry_run_context.h"
#include "model_run_fixture.h"

namespace {

using run_test::Ifc_Writer;
using run_test::Run_Model;

// Cylinders of radius 0.3 (profile in file units), a solid column and a revolved ring, so that
// the circle and revolution counts show in every figure.
Ifc_Writer curved_model(bool millimetres) {
  const double unit = millimetres ? 1000.0 : 1.0;
  auto real = [&](double metres) { return std::to_string(metres * unit); };
  Ifc_Writer w(millimetres);
  const int centre = w.add("IFCCARTESIANPOINT((0.,0.))");
  const int position = w.add("IFCAXIS2PLACEMENT2D(#" + std::to_string(centre) + ",$)");
  const int circle = w.add("IFCCIRCLEPROFILEDEF(.AREA.,$,#" + std::to_string(position) + "," +
                           real(0.3) + ")");
  const int solid = w.add("IFCEXTRUDEDAREASOLID(#" + std::to_string(circle) + ",#6,#8," +
                          real(3.0) + ")");
  const int ring_centre = w.add("IFCCARTESIANPOINT((" + real(1.0) + ",0.))");
  const int ring_position = w.add("IFCAXIS2PLACEMENT2D(#" + std::to_string(ring_centre) + ",$)");
  const int ring_profile = w.add("IFCCIRCLEPROFILEDEF(.AREA.,$,#" +
                                 std::to_string(ring_position) + "," + real(0.1) + ")");
  const int axis_direction = w.add("IFCDIRECTION((0.,1.,0.))");
  const int axis = w.add("IFCAXIS1PLACEMENT(#5,#" + std::to_string(axis_direction) + ")");
  const int ring = w.add("IFCREVOLVEDAREASOLID(#" + std::to_string(ring_profile) + ",#6,#" +
                         std::to_string(axis) + ",270.)");
  for (const auto& [name, item] : {std::pair{"Column", solid}, std::pair{"Ring", ring}}) {
    const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" +
                          std::to_string(item) + "))");
    const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
    w.element_with_shape("IFCBUILDINGELEMENTPROXY", name, shape);
  }
  return w;
}

// The figures of every product of the model run with `circle_segments` and
// `revolve_segments`, one line each.
std::string run_and_dump(bool millimetres, int circle_segments, int revolve_segments) {
  Ifc_Config config{u""};
  config.geometry_default_element.circle_segments = circle_segments;
  config.geometry_default_element.revolve_segments = revolve_segments;
  set_program_config(&config);
  Run_Model m(curved_model(millimetres));
  set_program_config(nullptr);
  if (!m.load().geometry_ok) return "no geometry: " + m.load().error;
  std::string out;
  for (Smp_Node* n = m.tree().first_root(); n; n = n->next_in_tree()) {
    Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
    Product_Figures f;
    if (!p || !product_figures(*p, f)) continue;
    char line[256];
    std::snprintf(line, sizeof line, "%s %llu %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n",
                  utf16_to_utf8(p->name()).c_str(), static_cast<unsigned long long>(f.triangles),
                  f.min.x, f.min.y, f.min.z, f.max.x, f.max.y, f.max.z, f.volume, f.area);
    out += line;
  }
  return out;
}

// The same run in a child process of its own.
std::string run_alone(bool millimetres, int circle_segments, int revolve_segments) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const std::string dump = run_and_dump(millimetres, circle_segments, revolve_segments);
    const bool written = write(pipe_ends[1], dump.data(), dump.size()) == ssize_t(dump.size());
    close(pipe_ends[1]);
    _exit(written ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string dump;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    dump.append(buffer, size_t(got));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return dump;
}

TEST(GeometryRunContext, TwoRunsInOneProcessMatchTwoProcesses) {
  // A model in metres with fine circles, then one in millimetres with coarse ones.
  const std::string first_alone = run_alone(false, 48, 72);
  const std::string second_alone = run_alone(true, 8, 12);
  const std::string first = run_and_dump(false, 48, 72);
  const std::string second = run_and_dump(true, 8, 12);
  EXPECT_NE(first.find("Column"), std::string::npos) << first;
  EXPECT_NE(first.find("Ring"), std::string::npos) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(first, first_alone);
  EXPECT_EQ(second, second_alone);
  // The run left this thread's defaults as they were.
  EXPECT_EQ(current_geometry_run().segments.circle_points, Geometry_Segments{}.circle_points);
  EXPECT_EQ(current_geometry_run().epsilon, OpenGL::display_epsilon);
}

// The triangles of a circle of `segments` extruded: two caps of segments - 2 triangles and two
// per side.
uint64_t extruded_circle_triangles(int segments) { return uint64_t(4 * segments - 4); }

// A product of each class with a parameter set of its own, and two without, each with a circle
// extruded of its own: every product's items are built with its class's set when the settings
// have one, else with the run's default set; without settings, all with the run's.
TEST(GeometryRunContext, ProductsMeshWithTheirClassSetElseTheRunDefault) {
  Ifc_Writer w;
  const int position = w.add("IFCAXIS2PLACEMENT2D(#5,$)");
  struct Case {
    const char* type;
    int segments;  // the circle segments of its set
  } cases[] = {
      {"IFCCOLUMN", 5},      {"IFCPILE", 5},   {"IFCBEAM", 6}, {"IFCMEMBER", 6},
      {"IFCPIPESEGMENT", 7}, {"IFCTENDON", 9}, {"IFCWALL", 8}, {"IFCBUILDINGELEMENTPROXY", 8},
  };
  for (const Case& c : cases) {
    const int circle =
        w.add("IFCCIRCLEPROFILEDEF(.AREA.,$,#" + std::to_string(position) + ",0.3)");
    const int solid = w.add("IFCEXTRUDEDAREASOLID(#" + std::to_string(circle) + ",#6,#8,1.)");
    const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" +
                          std::to_string(solid) + "))");
    w.element_with_shape(c.type, c.type,
                         w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))"));
  }
  Ifc_Config config{u""};
  config.geometry_default_element.circle_segments = 8;
  config.geometry_column.circle_segments = 5;
  config.geometry_beam.circle_segments = 6;
  config.geometry_distribution_element.circle_segments = 7;
  config.geometry_reinforcing_element.circle_segments = 9;
  for (const bool with_settings : {true, false}) {
    SCOPED_TRACE(with_settings ? "with settings" : "without settings");
    set_program_config(with_settings ? &config : nullptr);
    Run_Model m(w);
    set_program_config(nullptr);
    ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
    for (const Case& c : cases) {
      Ifc_Product* p = m.product(c.type);
      ASSERT_NE(p, nullptr) << c.type;
      Product_Figures f;
      ASSERT_TRUE(product_figures(*p, f)) << c.type;
      EXPECT_EQ(f.triangles, extruded_circle_triangles(with_settings ? c.segments : 36))
          << c.type;
    }
  }
}

}  // namespace
