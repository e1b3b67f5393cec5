// One alignment shared by worker threads, as placements and sweeps will share it: every thread
// reads the same answers as the thread that built it, and (under ThreadSanitizer) nothing is
// written while they read.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "geometry/alignment_curves.h"

namespace {
namespace alignment_threads_test {

using namespace alignment;

// A plan of a straight, a clothoid and an arc with a parabolic crest over it.
Gradient_Curve shared_alignment() {
  std::vector<Curve_Segment> plan;
  plan.emplace_back(Parent_Curve::line({}), Placement_2D{}, Curve_Measure::length(0),
                    Curve_Measure::length(100));
  plan.emplace_back(Parent_Curve::clothoid({}, 150), Placement_2D{{100, 0}, {1, 0}},
                    Curve_Measure::length(0), Curve_Measure::length(75));
  const Pose_2D spiral_end = plan.back().end_pose();
  plan.emplace_back(Parent_Curve::circle({}, 300),
                    Placement_2D{spiral_end.point, spiral_end.tangent}, Curve_Measure::length(0),
                    Curve_Measure::length(125));
  std::vector<Curve_Segment> vertical;
  vertical.emplace_back(Parent_Curve::polynomial_curve({}, {0, 1}, {20, 0.03, -0.0002}),
                        Placement_2D{{0, 20}, {1, 0.03}}, Curve_Measure::parameter(0),
                        Curve_Measure::parameter(300));
  return Gradient_Curve(Composite_Curve(std::move(plan)), std::move(vertical));
}

TEST(AlignmentThreads, WorkersReadOneCurveAndAgreeWithTheMainThread) {
  const Gradient_Curve curve = shared_alignment();
  std::vector<double> at;
  for (double d = -5; d <= curve.length() + 5; d += 0.37) at.push_back(d);
  std::vector<Vector3d> expected;
  for (double d : at) expected.push_back(curve.frame_at(d).point);
  const size_t samples = curve.sample_distances().size();

  constexpr int workers = 4;
  std::vector<std::vector<Vector3d>> seen(workers);
  std::vector<size_t> sampled(workers);
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      for (double d : at) seen[size_t(w)].push_back(curve.frame_at(d).point);
      sampled[size_t(w)] = curve.sample_distances().size();
    });
  for (std::thread& t : threads) t.join();
  for (int w = 0; w < workers; ++w) {
    EXPECT_EQ(seen[size_t(w)], expected) << w;
    EXPECT_EQ(sampled[size_t(w)], samples) << w;
  }
}

}  // namespace alignment_threads_test
}  // namespace
