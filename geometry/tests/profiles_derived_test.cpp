// Derived profiles: a parent profile moved by a 2D transformation operator, holes included; a
// parent chain that loops ends.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/profiles_arbitrary.h"
#include "geometry/profiles_parameterized.h"
#include "geometry_text_fixture.h"

namespace {

class Derived_Profiles : public Geometry_Text {};

// A mirroring operator negates x; the parent's hole comes along, moved the same way.
TEST_F(Derived_Profiles, DerivedProfileMovesOuterAndInnerLoops) {
  load(R"(
#1=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,$,2.,1.,0.1,$,$);
#2=IFCDIRECTION((-1.,0.));
#3=IFCDIRECTION((0.,1.));
#4=IFCCARTESIANPOINT((0.,0.));
#5=IFCCARTESIANTRANSFORMATIONOPERATOR2D(#2,#3,#4,1.);
#6=IFCDERIVEDPROFILEDEF(.AREA.,$,#1,#5,'mirrored');
#7=IFCDERIVEDPROFILEDEF(.AREA.,$,#1,$,$);
#8=IFCDERIVEDPROFILEDEF(.AREA.,$,$,#5,$);
)");
  auto* parent = object<Ifc_Rectangle_Hollow_Profile_Def>(1);
  auto* mirrored = object<Ifc_Derived_Profile_Def>(6);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(mirrored, nullptr);
  mirrored->build_outline();
  std::vector<Vector3d> parent_outer = outer_loop(*parent);
  std::vector<Vector3d> outer = outer_loop(*mirrored);
  ASSERT_EQ(outer.size(), parent_outer.size());
  for (size_t i = 0; i < outer.size(); ++i)
    expect_near(outer[i], {-parent_outer[i].x, parent_outer[i].y, 0});
  ASSERT_EQ(mirrored->inner_loop_count(), 1);
  std::vector<Vector3d> parent_inner = inner_loop(*parent, 0);
  std::vector<Vector3d> inner = inner_loop(*mirrored, 0);
  ASSERT_EQ(inner.size(), 5u);
  for (size_t i = 0; i < inner.size(); ++i)
    expect_near(inner[i], {-parent_inner[i].x, parent_inner[i].y, 0});
  EXPECT_NEAR(mirrored->area(), parent->area(), 1e-12);

  auto* unmoved = object<Ifc_Derived_Profile_Def>(7);
  ASSERT_NE(unmoved, nullptr);
  unmoved->build_outline();
  expect_points(outer_loop(*unmoved), parent_outer);

  auto* orphan = object<Ifc_Derived_Profile_Def>(8);
  ASSERT_NE(orphan, nullptr);
  orphan->build_outline();
  EXPECT_EQ(orphan->outer_count(), 0);
  EXPECT_EQ(orphan->inner_loop_count(), 0);
}

// Derived profiles that name each other: the inner reference is left out and every operation
// ends.
TEST_F(Derived_Profiles, DerivedProfileChainThatLoopsEnds) {
  load(R"(
#1=IFCDERIVEDPROFILEDEF(.AREA.,$,#2,$,$);
#2=IFCDERIVEDPROFILEDEF(.AREA.,$,#1,$,$);
#3=IFCDERIVEDPROFILEDEF(.AREA.,$,#3,$,$);
)");
  for (uint32_t id : {1u, 2u, 3u}) {
    auto* profile = object<Ifc_Derived_Profile_Def>(id);
    ASSERT_NE(profile, nullptr);
    profile->build_outline();
    EXPECT_EQ(profile->outer_count(), 0);
    EXPECT_EQ(profile->inner_loop_count(), 0);
    EXPECT_EQ(profile->area(), 0.0);
  }
}

}  // namespace
