// Grid axes: one line record per axis (U, V, W) and the axis tags at both ends (V, U, W).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/curves.h"
#include "geometry_text_fixture.h"
#include "ifc/ifc_grid.h"

namespace {

// Hands out list ids 1, 2, ... and remembers which item each one draws.
class Line_Recording_Compiler : public Display_List_Compiler {
 public:
  uint32_t compile_run_faces(Mesh_Run) override { return 0; }
  uint32_t compile_run_edges(Mesh_Run) override { return 0; }
  uint32_t compile_placed_lines(std::span<const Placed_Lines> placed) override {
    for (const Placed_Lines& p : placed) items.push_back(p.item);
    return uint32_t(items.size());
  }
  std::vector<const Ifc_Geometric_Representation_Item*> items;
};

struct Label {
  std::string text;
  Vector3d point;
};

class Recording_Sink : public Text_Sink {
 public:
  void draw_text_at(const char16_t* text, const Vector3d& point) override {
    std::string s;
    for (; *text; ++text) s += char(*text);
    labels.push_back({s, point});
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> v;
    for (const Label& l : labels) v.push_back(l.text);
    return v;
  }
  std::vector<Label> labels;
};

// Three U axes along y at x 0, 5, 10 and two V axes along x at y 2, 8.
const char* const three_by_two = R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((0.,10.));
#3=IFCCARTESIANPOINT((5.,0.));
#4=IFCCARTESIANPOINT((5.,10.));
#5=IFCCARTESIANPOINT((10.,0.));
#6=IFCCARTESIANPOINT((10.,10.));
#7=IFCCARTESIANPOINT((-1.,2.));
#8=IFCCARTESIANPOINT((11.,2.));
#9=IFCCARTESIANPOINT((-1.,8.));
#10=IFCCARTESIANPOINT((11.,8.));
#11=IFCPOLYLINE((#1,#2));
#12=IFCPOLYLINE((#3,#4));
#13=IFCPOLYLINE((#5,#6));
#14=IFCPOLYLINE((#7,#8));
#15=IFCPOLYLINE((#9,#10));
#21=IFCGRIDAXIS('1',#11,.T.);
#22=IFCGRIDAXIS('2',#12,.T.);
#23=IFCGRIDAXIS('3',#13,.T.);
#24=IFCGRIDAXIS('A',#14,.T.);
#25=IFCGRIDAXIS('B',#15,.T.);
#30=IFCGRID('0GridThreeByTwo0000001',$,'G',$,$,$,$,(#21,#22,#23),(#24,#25),$,.RECTANGULAR.);
)";

using Grid_Axes = Geometry_Text;

TEST_F(Grid_Axes, ThreeUAndTwoVAxesGiveFiveRecordsAndTenLabelsVFirst) {
  load(three_by_two);
  auto* grid = object<Ifc_Grid>(30);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->u_axes().count(), 3u);
  ASSERT_EQ(grid->v_axes().count(), 2u);

  Line_Recording_Compiler compiler;
  grid->build_display_lists(compiler);
  EXPECT_EQ(grid->lists_stale, 0);
  ASSERT_EQ(grid->geometric_records().size(), 5u);
  // Records in the order U1, U2, U3, V1, V2, each one line list and no faces.
  const uint32_t curves[] = {11, 12, 13, 14, 15};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(compiler.items[i], object<Ifc_Polyline>(curves[i]));
    const IfcGeometricObject& r = grid->geometric_records()[i];
    EXPECT_EQ(r.edge_list(), uint32_t(i + 1));
    EXPECT_EQ(r.face_list(), 0u);
    EXPECT_TRUE(r.is_lines());
    EXPECT_EQ(r.triangle_count, 1u);
    EXPECT_EQ(r.mesh(), nullptr);
  }

  // Labels under the display matrix, V axes first, each at its first point and then its last.
  OpenGL::Matrix shifted;
  shifted.translate(100, 0, 0);
  Recording_Sink sink;
  grid->place_axis_labels(sink, shifted);
  EXPECT_EQ(sink.texts(),
            (std::vector<std::string>{"A", "A", "B", "B", "1", "1", "2", "2", "3", "3"}));
  expect_near(sink.labels[0].point, Vector3d(99, 2, 0), 1e-12);
  expect_near(sink.labels[1].point, Vector3d(111, 2, 0), 1e-12);
  expect_near(sink.labels[5].point, Vector3d(100, 10, 0), 1e-12);
  // A rebuild replaces the records instead of adding a second set.
  grid->build_display_lists(compiler);
  EXPECT_EQ(grid->geometric_records().size(), 5u);
  grid->clear_display_lists();
}

TEST_F(Grid_Axes, ShortCurvesMissingTagsCurvesAndConics) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((0.,10.));
#3=IFCCARTESIANPOINT((3.,3.));
#11=IFCPOLYLINE((#1,#2));
#12=IFCPOLYLINE((#3));
#13=IFCAXIS2PLACEMENT2D(#1,$);
#14=IFCCIRCLE(#13,2.);
#21=IFCGRIDAXIS('P',#12,.T.);
#22=IFCGRIDAXIS($,#11,.T.);
#23=IFCGRIDAXIS('R',#14,.T.);
#24=IFCGRIDAXIS('N',$,.T.);
#30=IFCGRID('0GridEdgeCases00000001',$,'G',$,$,$,$,(#21),(#22),(#23,#24),.RECTANGULAR.);
)");
  auto* grid = object<Ifc_Grid>(30);
  ASSERT_NE(grid, nullptr);
  Line_Recording_Compiler compiler;
  grid->compile_axes(compiler, OpenGL::Matrix());
  // The one-point curve still gets its record; the axis without a curve gets none.
  EXPECT_EQ(grid->geometric_records().size(), 3u);

  Recording_Sink sink;
  grid->place_axis_labels(sink, OpenGL::Matrix());
  // V: the untagged axis gets empty texts; U: the one-point curve gets none; W: the circle, its
  // points computed, at its first and last point (one full turn: both at (2, 0)).
  EXPECT_EQ(sink.texts(), (std::vector<std::string>{"", "", "R", "R"}));
  ASSERT_EQ(sink.labels.size(), 4u);
  expect_near(sink.labels[2].point, Vector3d(2, 0, 0), 1e-9);
  expect_near(sink.labels[3].point, Vector3d(2, 0, 0), 1e-9);
  grid->clear_display_lists();
}

}  // namespace
