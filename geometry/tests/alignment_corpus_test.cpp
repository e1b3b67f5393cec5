// The alignment kernel over public alignment test files: each file's curve segments, read by a
// small scan of its STEP text, are evaluated to their ends and must meet the next segment's
// placement (and a gradient curve's end point), and must agree with the layout's own parameters
// (start point and direction, radii, gradients, heights, lengths) written beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/alignment_curves.h"

namespace {
namespace alignment_corpus_test {

namespace fs = std::filesystem;
using namespace alignment;

// ---- A STEP text scan: just enough to read the records of alignments.

struct Scan_Value {
  // `none` stands for $ and *, and for a value asked for past the end of the text.
  enum class Kind { none, number, ref, text, enumeration, list, typed };
  Kind kind = Kind::none;
  double number = 0;
  long ref = 0;
  std::string text;  // text, enumeration, or the type name of a typed value
  // The elements of a list, or what stands in the parentheses of a typed value.
  std::vector<Scan_Value> items;

  bool is(Kind k) const { return kind == k; }
};

struct Scan_Record {
  std::string type;
  std::vector<Scan_Value> args;
};

// A recursive descent over the text with one cursor, at_. list() and value() call each other for
// nested lists, and each leaves the cursor just behind what it has read.
class Scan_Parser {
 public:
  explicit Scan_Parser(const std::string& s) : s_(s) {}

  // Reads the records of the data section, keyed by their numbers. Iterating the map therefore
  // goes by ascending number, not by the order in the file.
  std::map<long, Scan_Record> records() {
    std::map<long, Scan_Record> out;
    const size_t data = s_.find("DATA;");
    // Without a data section the cursor starts at the end and the map stays empty.
    at_ = data == std::string::npos ? s_.size() : data + 5;
    while (true) {
      skip();
      if (at_ >= s_.size() || s_.compare(at_, 6, "ENDSEC") == 0) break;
      // Anything that does not start a record is stepped over one character at a time, including
      // the semicolon that closed the record before.
      if (s_[at_] != '#') {
        ++at_;
        continue;
      }
      ++at_;
      const long id = std::strtol(s_.c_str() + at_, nullptr, 10);
      while (at_ < s_.size() && s_[at_] != '=') ++at_;
      ++at_;
      skip();
      Scan_Record r;
      r.type = name();
      skip();
      // After the arguments the cursor moves on to the semicolon, so whatever is left of the
      // record cannot be taken for a new one.
      if (at_ < s_.size() && s_[at_] == '(') r.args = list();
      while (at_ < s_.size() && s_[at_] != ';') ++at_;
      // A number that occurs twice keeps its last record.
      out[id] = std::move(r);
    }
    return out;
  }

 private:
  void skip() {
    while (at_ < s_.size() && std::isspace((unsigned char)s_[at_])) ++at_;
  }
  std::string name() {
    const size_t from = at_;
    while (at_ < s_.size() && (std::isalnum((unsigned char)s_[at_]) || s_[at_] == '_')) ++at_;
    return s_.substr(from, at_ - from);
  }
  // Expects the cursor on the opening parenthesis and leaves it behind the closing one.
  std::vector<Scan_Value> list() {
    std::vector<Scan_Value> items;
    ++at_;  // (
    skip();
    // An empty list has to be caught here: value() would read the closing parenthesis as a number
    // and the list would get one element of 0.
    if (at_ < s_.size() && s_[at_] == ')') {
      ++at_;
      return items;
    }
    while (at_ < s_.size()) {
      items.push_back(value());
      skip();
      // Takes the separator as well. Any character but a closing parenthesis counts as a comma,
      // and the end of the text closes the list, so a record that is cut off still ends the loop.
      const char c = at_ < s_.size() ? s_[at_++] : ')';
      if (c == ')') break;
    }
    return items;
  }
  // The first character decides the kind, since each kind of STEP value begins differently.
  Scan_Value value() {
    skip();
    Scan_Value v;
    if (at_ >= s_.size()) return v;
    const char c = s_[at_];
    if (c == '$' || c == '*') {
      ++at_;
    } else if (c == '#') {
      ++at_;
      v.kind = Scan_Value::Kind::ref;
      v.ref = std::strtol(s_.c_str() + at_, nullptr, 10);
      while (at_ < s_.size() && std::isdigit((unsigned char)s_[at_])) ++at_;
    } else if (c == '\'') {
      v.kind = Scan_Value::Kind::text;
      for (++at_; at_ < s_.size(); ++at_) {
        if (s_[at_] == '\'') {
          // A doubled quote inside a text is one quote: 'a''b' is read as a'b. A single one ends
          // the text.
          if (at_ + 1 < s_.size() && s_[at_ + 1] == '\'') {
            v.text += '\'';
            ++at_;
            continue;
          }
          ++at_;
          break;
        }
        v.text += s_[at_];
      }
    } else if (c == '.') {
      const size_t end = s_.find('.', at_ + 1);
      v.kind = Scan_Value::Kind::enumeration;
      // Kept without its dots: .MILLI. becomes MILLI, which is the form the comparisons below use.
      v.text = s_.substr(at_ + 1, end - at_ - 1);
      at_ = end + 1;
    } else if (c == '(') {
      v.kind = Scan_Value::Kind::list;
      v.items = list();
    } else if (std::isalpha((unsigned char)c)) {
      // IFCPARAMETERVALUE(0.5) keeps the name in text and the 0.5 as its only item; number()
      // unwraps it again.
      v.kind = Scan_Value::Kind::typed;
      v.text = name();
      skip();
      v.items = list();
    } else {
      char* end = nullptr;
      v.kind = Scan_Value::Kind::number;
      v.number = std::strtod(s_.c_str() + at_, &end);
      // When strtod reads nothing, the value is 0 and the cursor stays put; list() then steps over
      // the character as a separator, so the scan still moves on.
      at_ = size_t(end - s_.c_str());
    }
    return v;
  }

  // Only a reference: the string must outlive the parser. The records hold copies and do not
  // depend on it.
  const std::string& s_;
  size_t at_ = 0;
};

// ---- The file's curves as kernel objects.

class Alignment_File {
 public:
  // Reads the whole file, then its records, then its units, which are looked up through the
  // records. A file that cannot be opened gives no records and leaves both units at 1.
  explicit Alignment_File(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    records_ = Scan_Parser(s).records();
    // Units: the assigned plane angle and length units (a conversion-based one gives its factor).
    for (const auto& [id, r] : records_) {
      if (r.type != "IFCUNITASSIGNMENT" || r.args.empty()) continue;
      for (const Scan_Value& unit : r.args[0].items) {
        const Scan_Record* u = record(unit);
        // Both unit records read here carry their unit type as the second argument; a
        // conversion-based one has its factor in the fourth, an SI one its prefix in the third.
        if (!u || u->args.size() < 3) continue;
        const std::string kind = enumeration(u->args[1]);
        // Stays 1 for an SI unit without a prefix, such as the metre or the radian.
        double factor = 1.0;
        if (u->type == "IFCCONVERSIONBASEDUNIT" && u->args.size() > 3)
          factor = measure_with_unit(u->args[3]);
        else if (u->type == "IFCSIUNIT" && enumeration(u->args[2]) == "MILLI")
          factor = 0.001;
        if (kind == "PLANEANGLEUNIT") angle_unit_ = factor;
        if (kind == "LENGTHUNIT") length_unit_ = factor;
      }
    }
  }

  const std::map<long, Scan_Record>& records() const { return records_; }
  double length_unit() const { return length_unit_; }
  // Null for a value that is no reference and for a reference to a number the file does not have.
  // The pointer stays good as long as this object, because records_ does not change after
  // construction.
  const Scan_Record* record(const Scan_Value& v) const {
    if (!v.is(Scan_Value::Kind::ref)) return nullptr;
    const auto it = records_.find(v.ref);
    return it == records_.end() ? nullptr : &it->second;
  }
  static std::string enumeration(const Scan_Value& v) { return v.text; }
  // Looks through typed values, so IFCLENGTHMEASURE(100.) and a plain 100. both give 100. Nothing
  // comes back for $, references and texts, which lets callers tell an absent value from 0.
  static std::optional<double> number(const Scan_Value& v) {
    if (v.is(Scan_Value::Kind::number)) return v.number;
    if (v.is(Scan_Value::Kind::typed) && !v.items.empty()) return number(v.items[0]);
    return std::nullopt;
  }
  double number_or(const Scan_Value& v, double fallback) const {
    return number(v).value_or(fallback);
  }

  // Serves points and directions alike, as both keep their coordinates in a list as first
  // argument. A third coordinate is ignored and a missing one is 0.
  Vec2 point(const Scan_Value& v) const {
    const Scan_Record* r = record(v);
    if (!r || r->args.empty()) return {};
    const auto& c = r->args[0].items;
    return {c.size() > 0 ? c[0].number : 0.0, c.size() > 1 ? c[1].number : 0.0};
  }
  // A 2D or 3D placement seen in its plane: location and RefDirection.
  Placement_2D placement(const Scan_Value& v) const {
    Placement_2D p;
    const Scan_Record* r = record(v);
    if (!r || r->args.empty()) return p;
    p.location = point(r->args[0]);
    // The 3D placement has its Axis between Location and RefDirection, the 2D one does not.
    const size_t ref = r->type == "IFCAXIS2PLACEMENT3D" ? 2 : 1;
    // Without a RefDirection the default direction of Placement_2D stays.
    if (r->args.size() > ref && record(r->args[ref])) p.direction = point(r->args[ref]);
    return p;
  }

  // A parameter is scaled only when it is an angle: 90 in a file in degrees becomes 90 * 0.0174533
  // = 1.5708 rad. Everything else, an absent value included, is taken as a length in the file's
  // unit.
  Curve_Measure measure(const Scan_Value& v, bool angle) const {
    const double value = number_or(v, 0.0);
    if (v.is(Scan_Value::Kind::typed) && v.text == "IFCPARAMETERVALUE")
      return Curve_Measure::parameter(angle ? value * angle_unit_ : value);
    return Curve_Measure::length(value);
  }

  // Builds the kernel's parent curve from the record's arguments in their file order.
  // segment_length matters only to the sine and cosine spirals, which are given it beside their
  // terms.
  Parent_Curve parent(const Scan_Value& v, double segment_length) const {
    const Scan_Record* r = record(v);
    if (!r) return Parent_Curve::line({});
    const auto& a = r->args;
    // An absent or $ term is passed on as no value, not as 0, so that the kernel can tell the two
    // apart.
    const auto term = [&](size_t i) { return i < a.size() ? number(a[i]) : std::nullopt; };
    const Placement_2D at = a.empty() ? Placement_2D{} : placement(a[0]);
    // A line begins with a point instead of a placement, so `at` is not used here. Its vector
    // gives the direction and the magnitude; without a vector the line runs along x with magnitude
    // 1.
    if (r->type == "IFCLINE") {
      const Scan_Record* vec = record(a[1]);
      Placement_2D line{point(a[0]), {1, 0}};
      double magnitude = 1.0;
      if (vec && vec->args.size() > 1) {
        line.direction = point(vec->args[0]);
        magnitude = number_or(vec->args[1], 1.0);
      }
      return Parent_Curve::line(line, magnitude);
    }
    if (r->type == "IFCCIRCLE") return Parent_Curve::circle(at, term(1).value_or(0));
    if (r->type == "IFCCLOTHOID") return Parent_Curve::clothoid(at, term(1).value_or(0));
    if (r->type == "IFCCOSINESPIRAL")
      return Parent_Curve::cosine_spiral(at, term(1).value_or(0), term(2), segment_length);
    if (r->type == "IFCSINESPIRAL")
      return Parent_Curve::sine_spiral(at, term(1).value_or(0), term(2), term(3), segment_length);
    // The file writes the terms from the highest order down to the constant; the kernel is given
    // them from the constant up, hence the falling indices here and in the two longer spirals.
    if (r->type == "IFCSECONDORDERPOLYNOMIALSPIRAL")
      return Parent_Curve::polynomial_spiral(at, {term(3), term(2), term(1)});
    if (r->type == "IFCTHIRDORDERPOLYNOMIALSPIRAL")
      return Parent_Curve::polynomial_spiral(at, {term(4), term(3), term(2), term(1)});
    if (r->type == "IFCSEVENTHORDERPOLYNOMIALSPIRAL")
      return Parent_Curve::polynomial_spiral(
          at, {term(8), term(7), term(6), term(5), term(4), term(3), term(2), term(1)});
    if (r->type == "IFCPOLYNOMIALCURVE") {
      // The coefficients of x and y are two separate lists; one that is absent comes out empty.
      const auto coefficients = [&](size_t i) {
        std::vector<double> c;
        if (i < a.size())
          for (const Scan_Value& x : a[i].items) c.push_back(x.number);
        return c;
      };
      return Parent_Curve::polynomial_curve(at, coefficients(1), coefficients(2));
    }
    // Marks the test as failed but lets it go on; the line below only stands in so that there is
    // something to return.
    ADD_FAILURE() << "parent curve of a kind the test does not read: " << r->type;
    return Parent_Curve::line({});
  }

  // The arguments are transition, placement, start, length and parent curve. The parent is needed
  // first, because only on a circle are start and length angles.
  Curve_Segment segment(long id) const {
    const Scan_Record& r = records_.at(id);
    const Scan_Record* parent_record = record(r.args[4]);
    const bool circle = parent_record && parent_record->type == "IFCCIRCLE";
    const Curve_Measure start = measure(r.args[2], circle);
    const Curve_Measure length = measure(r.args[3], circle);
    // The parent gets the length without its sign; the segment itself keeps the sign, which tells
    // the way it runs along the parent.
    return Curve_Segment(parent(r.args[4], std::abs(length.value)), placement(r.args[1]), start,
                         length);
  }

  // Keeps the order of the list, on which the joint checks between neighbours rely. Entries that
  // are not curve segments are passed over.
  std::vector<Curve_Segment> segments(const Scan_Value& list) const {
    std::vector<Curve_Segment> out;
    for (const Scan_Value& s : list.items) {
      const Scan_Record* r = record(s);
      if (r && r->type == "IFCCURVESEGMENT") out.push_back(segment(s.ref));
    }
    return out;
  }

 private:
  // Takes the value component alone, so the factor is read as one to the SI unit: about 0.0174533
  // for a degree.
  double measure_with_unit(const Scan_Value& v) const {
    const Scan_Record* r = record(v);
    return r && !r->args.empty() ? number_or(r->args[0], 1.0) : 1.0;
  }

  std::map<long, Scan_Record> records_;
  // Radians and metres for one unit of the file.
  double angle_unit_ = 1.0;
  double length_unit_ = 1.0;
};

// The angle between two directions from 0 to π, from their cross and dot products. Neither has to
// be of unit length, and small angles keep their precision, which an arc cosine would lose.
double turn_between(Vec2 a, Vec2 b) {
  return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

double gap(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Looks at the directory itself, not below it, so the files in alignment-atomic are not read again
// with the shared ones. A missing directory gives an empty list, on which the tests skip.
std::vector<fs::path> alignment_files(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".ifc") files.push_back(entry.path());
  // Directory order is unspecified; sorting gives the same order of messages on each run.
  std::sort(files.begin(), files.end());
  return files;
}

const fs::path samples_dir(CORVANE_IFC4X3_SAMPLES_DIR);

// What the files themselves get wrong, found by hand against their records. Each entry must
// still fail (a fixed file drops out of the list); every other check must pass.
struct File_Fault {
  const char* file;  // a part of the file name
  // Must equal the label a test passes to Fault_Book::check, letter for letter.
  const char* check;
  const char* reason;
};

// An entry applies to every file whose name contains its part, but a single failure among those
// files is enough to keep it listed.
const File_Fault file_faults[] = {
    {"HorizontalAlignment_Cubic_", "end radius",
     "the geometry is a straight polynomial curve although the layout is a cubic transition"},
    {"HorizontalAlignment_Cubic_100.0_-300", "start radius", "as above"},
    {"HorizontalAlignment_Cubic_100.0_1000", "start radius", "as above"},
    {"HorizontalAlignment_CircularArc_100.0_1000_300", "end radius",
     "a circular arc whose layout ends on radius 300 after starting on 1000; the circle is 1000"},
    {"VerticalAlignment_Clothoid_", "end point",
     "a clothoid constant of -0.80 m (0.80 m) cannot turn 100 m of gradient: the segment never "
     "reaches its end"},
    {"VerticalAlignment_Clothoid_", "end gradient", "as above"},
    {"VerticalAlignment_ParabolicArc_", "end point",
     "the gradient curve's EndPoint repeats the start height 10; the layout's own end height is "
     "10 + 100 (g1 + g2) / 2"},
    {"pass-alb000-alignment_with_layout", "joint",
     "every segment's Placement is the identity and the parents' own Positions carry the layout: "
     "written for a reading in which the placement does not take the start"},
    {"pass-alb000-alignment_with_layout", "direction", "as above"},
    {"pass-ifc105-pgsuper_materialproperties", "joint",
     "the gradient's closing point stands at distance 0 (its layout segment says 0 as well) "
     "instead of at the end, 139.624 m"},
};

// Sorts check results into expected and unexpected failures. Each test makes its own, passes its
// checks through it and calls expect_all_still_fail once after the last file.
class Fault_Book {
 public:
  // Checks `ok`; a listed fault of the file must fail instead.
  void check(const std::string& file, const char* check, bool ok, const std::string& what) {
    for (size_t i = 0; i < std::size(file_faults); ++i)
      if (file.find(file_faults[i].file) != std::string::npos &&
          std::string(file_faults[i].check) == check) {
        // A listed check only leaves a mark here, whether it passes or not; the verdict comes at
        // the end. The first entry that matches takes the check.
        seen_[i] = true;
        if (!ok) failed_[i] = true;
        return;
      }
    EXPECT_TRUE(ok) << check << ": " << what;
  }
  // Every listed fault of a file that was read still fails.
  void expect_all_still_fail() const {
    // Entries this test never met are left alone, since no test runs every check on every file.
    for (size_t i = 0; i < std::size(file_faults); ++i)
      if (seen_.count(i)) {
        EXPECT_TRUE(failed_.count(i)) << "listed as a fault of " << file_faults[i].file
                                      << " but agrees now (" << file_faults[i].check << ")";
      }
  }

 private:
  // Used as sets of indices into file_faults: only the presence of a key counts.
  std::map<size_t, bool> seen_, failed_;
};

// Each segment evaluated to its end meets the next segment's placement within 1 mm, and where
// both have a length also in direction within 0.0001 rad (closing points carry a placeholder
// direction); a gradient curve's last segment ends on its EndPoint. The atomic files check
// every joint and end point.
TEST(AlignmentCorpus, AtomicSegmentsEndOnTheNextSegmentsPlacement) {
  const std::vector<fs::path> files = alignment_files(samples_dir / "alignment-atomic");
  if (files.empty()) GTEST_SKIP() << "no alignment files in " << samples_dir;
  Fault_Book faults;
  int joints = 0, directions = 0, end_points = 0;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const Alignment_File file(path);
    // One millimetre in the file's own unit: 0.001 in metres, 1 in millimetres. The curves are not
    // converted, so the tolerance is.
    const double mm = 0.001 / file.length_unit();
    for (const auto& [id, r] : file.records()) {
      if (r.type != "IFCCOMPOSITECURVE" && r.type != "IFCGRADIENTCURVE") continue;
      SCOPED_TRACE(r.type + " #" + std::to_string(id));
      const std::vector<Curve_Segment> segments = file.segments(r.args[0]);
      ASSERT_FALSE(segments.empty());
      for (size_t i = 0; i < segments.size(); ++i) {
        ASSERT_EQ(segments[i].fault(), Curve_Fault::none) << i;
        // The last segment has no joint, but its fault is still checked above; that is why the
        // loop does not stop one earlier.
        if (i + 1 == segments.size()) break;
        const Pose_2D end = segments[i].end_pose(), next = segments[i + 1].start_pose();
        faults.check(name, "joint", gap(end.point, next.point) < mm,
                     "segment " + std::to_string(i) + " ends " +
                         std::to_string(gap(end.point, next.point)) + " away");
        ++joints;
        if (segments[i].length() > 0 && segments[i + 1].length() > 0) {
          faults.check(name, "direction", turn_between(end.tangent, next.tangent) < 1e-4,
                       "segment " + std::to_string(i));
          ++directions;
        }
      }
      // The EndPoint is optional: with $ there is no record and nothing to check.
      if (r.type == "IFCGRADIENTCURVE" && r.args.size() > 3 && file.record(r.args[3])) {
        const Vec2 end_point = file.placement(r.args[3]).location;
        faults.check(name, "end point", gap(segments.back().end_pose().point, end_point) < mm,
                     "the last segment misses the EndPoint");
        ++end_points;
      }
    }
  }
  faults.expect_all_still_fail();
  // Lower bounds on what was compared. Without them a scan that found no curves would pass without
  // checking anything.
  EXPECT_GE(joints, 32);
  EXPECT_GE(directions, 2);
  EXPECT_GE(end_points, 14);
}

// The shared files: every joint in position and every gradient curve's EndPoint; in direction
// only in plan (their vertical layouts break grade at some joints: the railway's arc ends at
// -0.5 % where the next gradient starts at -1.09 %). Among them the railway's nine plan joints,
// whose placements are its layout's start points.
TEST(AlignmentCorpus, SharedFilesSegmentsMeetInPosition) {
  const std::vector<fs::path> files = alignment_files(samples_dir);
  if (files.empty()) GTEST_SKIP() << "no files in " << samples_dir;
  Fault_Book faults;
  int joints = 0, directions = 0, end_points = 0;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const Alignment_File file(path);
    const double mm = 0.001 / file.length_unit();
    for (const auto& [id, r] : file.records()) {
      if (r.type != "IFCCOMPOSITECURVE" && r.type != "IFCGRADIENTCURVE") continue;
      SCOPED_TRACE(r.type + " #" + std::to_string(id));
      const bool plan = r.type == "IFCCOMPOSITECURVE";
      const std::vector<Curve_Segment> segments = file.segments(r.args[0]);
      // Written as i + 1 < size so that a curve without segments is passed over; size - 1 would
      // wrap round at 0.
      for (size_t i = 0; i + 1 < segments.size(); ++i) {
        ASSERT_EQ(segments[i].fault(), Curve_Fault::none) << i;
        const Pose_2D end = segments[i].end_pose(), next = segments[i + 1].start_pose();
        faults.check(name, "joint", gap(end.point, next.point) < mm,
                     "segment " + std::to_string(i) + " ends " +
                         std::to_string(gap(end.point, next.point) * file.length_unit()) +
                         " m away");
        ++joints;
        if (plan && segments[i].length() > 0 && segments[i + 1].length() > 0) {
          faults.check(name, "direction", turn_between(end.tangent, next.tangent) < 1e-4,
                       "segment " + std::to_string(i));
          ++directions;
        }
      }
      // Unlike the atomic test, this one accepts a curve without segments, and back() must not be
      // called on it.
      if (!plan && r.args.size() > 3 && file.record(r.args[3]) && !segments.empty()) {
        const Vec2 end_point = file.placement(r.args[3]).location;
        faults.check(name, "end point", gap(segments.back().end_pose().point, end_point) < mm,
                     "the last segment misses the EndPoint");
        ++end_points;
      }
    }
  }
  faults.expect_all_still_fail();
  EXPECT_GE(joints, 400);
  EXPECT_GE(directions, 100);
  EXPECT_GE(end_points, 2);
}

// The layout's own parameters against the curves of the atomic files: each horizontal segment's
// start direction, its radii at both ends as curvature (a radius of 0 is a straight) and the
// total length; each vertical segment's height and gradients at both ends and its end height
// by the closed form of its kind.
TEST(AlignmentCorpus, AtomicCurvesAgreeWithTheLayoutParameters) {
  const std::vector<fs::path> files = alignment_files(samples_dir / "alignment-atomic");
  if (files.empty()) GTEST_SKIP() << "no alignment files in " << samples_dir;
  Fault_Book faults;
  int horizontal_checked = 0, vertical_checked = 0;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const Alignment_File file(path);
    std::optional<Composite_Curve> horizontal;
    std::optional<Gradient_Curve> gradient;
    // A first pass builds the curves. The layout segments wait for a second one, as their numbers
    // may come before those of the curves they are compared with.
    for (const auto& [id, r] : file.records()) {
      if (r.type == "IFCGRADIENTCURVE") {
        const Scan_Record* base = file.record(r.args[2]);
        ASSERT_NE(base, nullptr);
        // A gradient curve is its base curve in plan plus its own segments as heights along it.
        // The last one in the file is kept, while the plan curve is the first found.
        gradient.emplace(Composite_Curve(file.segments(base->args[0])), file.segments(r.args[0]));
      }
      if (r.type == "IFCCOMPOSITECURVE" && !horizontal)
        horizontal.emplace(file.segments(r.args[0]));
    }
    ASSERT_TRUE(horizontal);
    // The sign of the radius carries over to the curvature, so a turn to the wrong side fails too.
    // At radius 300 the tolerance of 1e-7 amounts to about 300² * 1e-7 = 0.009 in radius.
    const auto curvature_of = [](double radius) { return radius == 0 ? 0.0 : 1.0 / radius; };
    double layout_length = 0;
    for (const auto& [id, r] : file.records()) {
      if (r.type == "IFCALIGNMENTHORIZONTALSEGMENT") {
        const Vec2 start = file.point(r.args[2]);
        const double direction = file.number_or(r.args[3], 0);
        const double r1 = file.number_or(r.args[4], 0), r2 = file.number_or(r.args[5], 0);
        const double length = file.number_or(r.args[6], 0);
        layout_length += length;
        size_t i = 0;
        // Layout and geometry are paired by position, not by order: the first curve segment that
        // starts at the layout's start point is taken.
        while (i < horizontal->segments().size() &&
               gap(horizontal->segments()[i].start_pose().point, start) > 1e-3)
          ++i;
        ASSERT_LT(i, horizontal->segments().size()) << "no segment starts at the layout's start";
        // Distance along the whole curve at which segment i begins; the layout's own length is
        // added to reach its end.
        const double d0 = horizontal->segment_start(i);
        const Pose_2D a = horizontal->pose_at(d0), b = horizontal->pose_at(d0 + length);
        faults.check(name, "start direction",
                     turn_between(a.tangent, {std::cos(direction), std::sin(direction)}) < 1e-4,
                     "");
        faults.check(name, "start radius", std::abs(a.curvature - curvature_of(r1)) < 1e-7,
                     std::to_string(a.curvature) + " for radius " + std::to_string(r1));
        faults.check(name, "end radius", std::abs(b.curvature - curvature_of(r2)) < 1e-7,
                     std::to_string(b.curvature) + " for radius " + std::to_string(r2));
        ++horizontal_checked;
      }
      if (r.type == "IFCALIGNMENTVERTICALSEGMENT" && gradient) {
        const double x0 = file.number_or(r.args[2], 0), l = file.number_or(r.args[3], 0);
        const double z0 = file.number_or(r.args[4], 0), g1 = file.number_or(r.args[5], 0);
        const std::string kind = file.enumeration(r.args[8]);
        // A constant gradient keeps its start gradient whatever end gradient the layout writes
        // (these files write the next one's).
        const double g2 = kind == "CONSTANTGRADIENT" ? g1 : file.number_or(r.args[6], 0);
        const Gradient_Curve::Height h0 = gradient->height_at(x0), h1 = gradient->height_at(x0 + l);
        faults.check(name, "start height", std::abs(h0.z - z0) < 1e-3, std::to_string(h0.z));
        // Compared as angles, so that the tolerance is in radians at steep and flat gradients
        // alike.
        faults.check(name, "start gradient", std::abs(std::atan(h0.slope) - std::atan(g1)) < 1e-4,
                     std::to_string(h0.slope));
        faults.check(name, "end gradient", std::abs(std::atan(h1.slope) - std::atan(g2)) < 1e-4,
                     std::to_string(h1.slope));
        // Stays empty for the other kinds, whose end height is not checked.
        std::optional<double> z1;
        // The gradient changes evenly along a parabola, so its mean applies: from 10 over 100 with
        // gradients 0 and 0.02 the end is at 10 + 100 * 0.01 = 11.
        if (kind == "CONSTANTGRADIENT" || kind == "PARABOLICARC") z1 = z0 + l * (g1 + g2) / 2;
        if (kind == "CIRCULARARC") {
          const double a1 = std::atan(g1), a2 = std::atan(g2);
          // An arc of radius R spans R (sin a2 - sin a1) across and R (cos a1 - cos a2) up, so R
          // cancels out. From level to gradient 1 over 100 it rises 100 * 0.2929 / 0.7071 = 41.4.
          // The two gradients must differ.
          z1 = z0 + l * (std::cos(a1) - std::cos(a2)) / (std::sin(a2) - std::sin(a1));
        }
        if (z1) faults.check(name, "end height", std::abs(h1.z - *z1) < 1e-3, std::to_string(h1.z));
        ++vertical_checked;
      }
    }
    // Adds up all horizontal layout segments of the file, which takes the file to hold a single
    // alignment in plan.
    faults.check(name, "length", std::abs(horizontal->length() - layout_length) < 1e-3,
                 std::to_string(horizontal->length()));
  }
  faults.expect_all_still_fail();
  EXPECT_GE(horizontal_checked, 24);
  EXPECT_GE(vertical_checked, 8);
}

}  // namespace alignment_corpus_test
}  // namespace
