// The entity classes of alignments over the shared IFC 4.3 files: each file's records made into
// curves as a model makes them, every composite, gradient and reference curve kept, its curve
// segments evaluated to their ends against the next segment's placement, and every linear
// placement computed and compared with the CartesianPosition the file gives beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/curves_alignment.h"
#include "geometry/linear_placements.h"
#include "geometry_test_support.h"
#include "ifc/geometry_run_context.h"

namespace {
namespace alignment_entities_corpus_test {

namespace fs = std::filesystem;
using geometry_test::Items;

const fs::path samples(CORVANE_IFC4X3_SAMPLES_DIR);

std::vector<fs::path> ifc_files(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".ifc") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A file's data section, the ids of its records by type, and its units as the run takes them.
struct Sample {
  std::string data;
  std::map<std::string, std::vector<uint32_t>> ids;
  bool degrees = false;
  double length_factor = 1.0;

  explicit Sample(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t from = s.find("DATA;"), to = s.rfind("ENDSEC;");
    data = from == std::string::npos ? s : s.substr(from + 5, to - from - 5);
    std::map<uint32_t, std::string> lines;
    // Records "#id = TYPE(...);" with quoted texts skipped (std::regex recurses per character
    // and overflows the stack on long records).
    for (size_t at = 0; (at = data.find('#', at)) != std::string::npos;) {
      size_t p = at + 1;
      while (p < data.size() && std::isdigit((unsigned char)data[p])) ++p;
      const std::string digits = data.substr(at + 1, p - at - 1);
      while (p < data.size() && std::isspace((unsigned char)data[p])) ++p;
      if (digits.empty() || p >= data.size() || data[p] != '=') {
        at = p;
        continue;
      }
      ++p;
      while (p < data.size() && std::isspace((unsigned char)data[p])) ++p;
      size_t end = p;
      for (bool quoted = false; end < data.size() && (quoted || data[end] != ';'); ++end)
        if (data[end] == '\'') quoted = !quoted;
      const std::string record_text = data.substr(p, end - p);
      const std::string type = record_text.substr(0, record_text.find_first_of("( "));
      const uint32_t id = uint32_t(std::stoul(digits));
      ids[type].push_back(id);
      lines[id] = record_text;
      at = end;
    }
    // The units assigned: a degree (conversion-based plane angle unit) and a foot.
    for (uint32_t assignment : ids["IFCUNITASSIGNMENT"]) {
      const std::string& a = lines[assignment];
      for (size_t r = a.find('#'); r != std::string::npos; r = a.find('#', r + 1)) {
        const std::string& unit = lines[uint32_t(std::strtoul(a.c_str() + r + 1, nullptr, 10))];
        if (unit.rfind("IFCCONVERSIONBASEDUNIT", 0) != 0) continue;
        if (unit.find(".PLANEANGLEUNIT.") != std::string::npos) degrees = true;
        if (unit.find(".LENGTHUNIT.") != std::string::npos) length_factor = 0.3048;
      }
    }
  }
};

// The files' own faults, found by hand against their records (as the kernel's corpus test
// lists them): each must still show.
struct Known_Fault {
  const char* file;
  const char* check;
};
const Known_Fault known_faults[] = {
    // Identity placements; the parents' Positions carry the layout.
    {"pass-alb000-alignment_with_layout", "joint"},
    {"pass-alb000-alignment_with_layout", "direction"},
    // The gradient's closing point stands at distance 0 instead of at the end.
    {"pass-ifc105-pgsuper_materialproperties", "joint"},
};

bool known(const std::string& file, const char* check) {
  return std::any_of(std::begin(known_faults), std::end(known_faults), [&](const Known_Fault& f) {
    return file.find(f.file) != std::string::npos && std::string(f.check) == check;
  });
}

double turn(alignment::Vec2 a, alignment::Vec2 b) {
  return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

// Every curve of curve segments, kept as the geometry run keeps it: its segments meet the next
// one's placement within 1 mm, in plan also in direction within 0.0001 rad where both have a
// length, and none is faulty; every path gives finite frames along its whole length.
TEST(AlignmentEntitiesCorpus, SegmentsOfEveryCurveMeetTheNextPlacement) {
  std::vector<fs::path> files = ifc_files(samples);
  for (const fs::path& f : ifc_files(samples / "alignment-atomic")) files.push_back(f);
  if (files.empty()) GTEST_SKIP() << "no files in " << samples;
  std::map<std::string, int> faults_seen;
  int joints = 0, directions = 0, curves = 0, missing_bases = 0;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    Sample sample(path);
    Geometry_Run_Context& run = current_geometry_run();
    run.plane_angle_degrees = sample.degrees;
    run.length_factor = sample.length_factor;
    Items items(sample.data, 3);
    const double mm = 0.001 / sample.length_factor;
    for (const char* type : {"IFCCOMPOSITECURVE", "IFCGRADIENTCURVE", "IFCSEGMENTEDREFERENCECURVE"})
      for (uint32_t id : sample.ids[type]) {
        SCOPED_TRACE(std::string(type) + " #" + std::to_string(id));
        auto* curve = items.get<Ifc_Composite_Curve>(id);
        ASSERT_NE(curve, nullptr);
        if (curve->curve_segments().count() == 0) continue;
        curve->keep_points();
        const alignment::Alignment_Curve* kept = curve->path();
        // Heights or cant over a curve the file does not hold (a reference to a missing
        // record): nothing to draw, and said.
        const auto* gradient = dynamic_cast<const Ifc_Gradient_Curve*>(curve);
        const auto* cant = dynamic_cast<const Ifc_Segmented_Reference_Curve*>(curve);
        if ((gradient && !gradient->base_curve()) || (cant && !cant->base_curve())) {
          EXPECT_EQ(kept, nullptr);
          EXPECT_EQ(curve->undrawn_geometry(), Undrawn_Geometry::values_unusable);
          ++missing_bases;
          continue;
        }
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(curve->undrawn_geometry(), Undrawn_Geometry::none);
        EXPECT_GE(curve->point_count(), kept->length() > 0 ? 2 : 1);
        ++curves;
        for (double d : kept->sample_distances()) {
          const alignment::Curve_Frame frame = kept->frame_at(d);
          ASSERT_TRUE(std::isfinite(frame.point.x + frame.point.y + frame.point.z)) << d;
        }
        if (std::string(type) == "IFCSEGMENTEDREFERENCECURVE") continue;
        const bool plan = std::string(type) == "IFCCOMPOSITECURVE";
        const auto& segments = curve->curve_segments();
        for (uint32_t i = 0; i + 1 < segments.count(); ++i) {
          const alignment::Curve_Segment* a = segments[i]->segment();
          const alignment::Curve_Segment* b = segments[i + 1]->segment();
          ASSERT_TRUE(a && b) << i;
          const alignment::Pose_2D end = a->end_pose(), next = b->start_pose();
          const double gap = std::hypot(end.point.x - next.point.x, end.point.y - next.point.y);
          ++joints;
          if (known(name, "joint")) {
            faults_seen[name + " joint"] += gap >= mm;
          } else {
            EXPECT_LT(gap, mm) << "segment " << i;
          }
          if (plan && a->length() > 0 && b->length() > 0) {
            ++directions;
            const double t = turn(end.tangent, next.tangent);
            if (known(name, "direction"))
              faults_seen[name + " direction"] += t >= 1e-4;
            else
              EXPECT_LT(t, 1e-4) << "segment " << i;
          }
        }
      }
  }
  for (const Known_Fault& f : known_faults)
    EXPECT_GT(faults_seen[std::string(f.file) + ".ifc " + f.check], 0)
        << f.file << " " << f.check << " agrees now";
  EXPECT_EQ(missing_bases, 1);  // pass-alb021-polycurve_arcs_order_2: #237 is not in the file
  EXPECT_GE(curves, 80);
  EXPECT_GE(joints, 400);
  EXPECT_GE(directions, 100);
}

// Every linear placement is computed, and where it gives a CartesianPosition beside it, lands
// within 1 mm of it. Known exceptions, checked by hand against the records:
// - pass-alb000-alignment_with_layout: its curve is written for another reading of the segment
//   placements (see the joints above), so the placement along it misses by 409 m;
// - pass-ifc105-pgsuper_materialproperties: the CartesianPositions put the lateral offset to
//   the right of the curve (the girders at -3.66, -1.83, 0, 1.83 and 3.66 m land mirrored):
//   each misses by twice its offset;
// - pass-alb021-polyline_order_3 and polycurve_arcs_order_2 measure along #237 (and the latter
//   from #351), which neither file holds: those placements cannot be evaluated (their products
//   are not drawn, and said).
TEST(AlignmentEntitiesCorpus, LinearPlacementsAgreeWithTheirCartesianPositions) {
  const std::vector<fs::path> files = ifc_files(samples);
  if (files.empty()) GTEST_SKIP() << "no files in " << samples;
  int compared = 0, placements = 0, along_missing_curves = 0, lateral_mirrored = 0;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    Sample sample(path);
    Geometry_Run_Context& run = current_geometry_run();
    run.plane_angle_degrees = sample.degrees;
    run.length_factor = sample.length_factor;
    Items items(sample.data, 3);
    const double mm = 0.001 / sample.length_factor;
    for (uint32_t id : sample.ids["IFCLINEARPLACEMENT"]) {
      SCOPED_TRACE("#" + std::to_string(id));
      auto* placement = items.get<Ifc_Linear_Placement>(id);
      ASSERT_NE(placement, nullptr);
      placement->prepare_shared_parts();
      ++placements;
      const auto* linear =
          dynamic_cast<Ifc_Axis2_Placement_Linear*>(placement->relative_placement());
      ASSERT_NE(linear, nullptr);
      if (placement->unevaluable_type() != 0) {
        EXPECT_TRUE(!linear->point() || !linear->point()->basis_curve());
        ++along_missing_curves;
        continue;
      }
      const std::optional<double> difference = placement->position_difference();
      if (!difference) continue;
      ++compared;
      if (name.find("pass-alb000") == 0) {
        EXPECT_GT(*difference, 400.0);
      } else if (name.find("pass-ifc105") == 0) {
        const double lateral = linear->point()->offset_lateral();
        EXPECT_NEAR(*difference, 2 * std::abs(lateral), mm);
        lateral_mirrored += lateral != 0;
      } else {
        EXPECT_LT(*difference, mm) << *difference * sample.length_factor << " m away";
      }
    }
  }
  EXPECT_EQ(along_missing_curves, 47);
  EXPECT_EQ(lateral_mirrored, 4);
  EXPECT_GE(placements, 1350);
  EXPECT_EQ(compared, 1211);
}

}  // namespace alignment_entities_corpus_test
}  // namespace
