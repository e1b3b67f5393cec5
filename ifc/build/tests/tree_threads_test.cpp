// A model tree built on one thread and on several is the same, byte for byte: its nodes in
// order, the ids, every object, the meshes made from them and the progress the build reports,
// also where the objects made ahead cannot all be taken (a placement chain deeper than the
// factory's nesting limit, a placement cycle, records nothing asks for).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "geometry/geometry_init.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/prepared_objects.h"
#include "ifc/step_store.h"
#include "thread_builds.h"

namespace {

namespace fs = std::filesystem;
using namespace thread_builds;

// Writes STEP records with running ids.
class Step_Text {
 public:
  int add(const std::string& record) {
    text_ += "#" + std::to_string(++last_) + "=" + record + ";\n";
    return last_;
  }
  // The id the next add gives.
  int next() const { return last_ + 1; }
  static std::string ref(int id) { return "#" + std::to_string(id); }
  static std::string guid(int n) {
    std::string g = "0Thr" + std::to_string(n);
    g.resize(22, '0');
    return "'" + g + "'";
  }
  std::string file() const {
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('threads.ifc','2026-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n" +
           text_ + "ENDSEC;\nEND-ISO-10303-21;\n";
  }

 private:
  std::string text_;
  int last_ = 0;
};

std::string list(const std::vector<int>& ids) {
  std::string s = "(";
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + Step_Text::ref(ids[i]);
  return s + ")";
}

std::string point(double x, double y, double z) {
  char b[96];
  std::snprintf(b, sizeof b, "IFCCARTESIANPOINT((%g,%g,%g))", x, y, z);
  return b;
}

// A faceted box of edge `size` at x; corner 0 is `shared_corner` when given.
int box(Step_Text& s, double x, double size, int shared_corner) {
  std::vector<int> p;
  for (int k = 0; k < 8; ++k) {
    if (k == 0 && shared_corner) {
      p.push_back(shared_corner);
      continue;
    }
    p.push_back(s.add(point(x + size * (k & 1), size * ((k >> 1) & 1), size * (k >> 2))));
  }
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {3, 2, 6, 7}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<int> face_ids;
  for (const auto& f : faces) {
    const int loop = s.add("IFCPOLYLOOP(" + list({p[f[0]], p[f[1]], p[f[2]], p[f[3]]}) + ")");
    const int bound = s.add("IFCFACEOUTERBOUND(" + Step_Text::ref(loop) + ",.T.)");
    face_ids.push_back(s.add("IFCFACE(" + list({bound}) + ")"));
  }
  const int shell = s.add("IFCCLOSEDSHELL(" + list(face_ids) + ")");
  return s.add("IFCFACETEDBREP(" + Step_Text::ref(shell) + ")");
}

int placement(Step_Text& s, int relative_to) {
  const int origin = s.add(point(0, 0, 0));
  const int axes = s.add("IFCAXIS2PLACEMENT3D(" + Step_Text::ref(origin) + ",$,$)");
  return s.add("IFCLOCALPLACEMENT(" + (relative_to ? Step_Text::ref(relative_to) : "$") + "," +
               Step_Text::ref(axes) + ")");
}

// With `boundary_geometry`, a space boundary's connection geometry: a record of a type without
// objects, so nothing below it is part of the model.
std::string threads_model(bool boundary_geometry = false) {
  Step_Text s;
  const int ctx = s.add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," +
                        Step_Text::ref(s.next() + 2) + ",$)");
  const int origin = s.add(point(0, 0, 0));
  s.add("IFCAXIS2PLACEMENT3D(" + Step_Text::ref(origin) + ",$,$)");
  const int unit = s.add("IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)");
  const int units = s.add("IFCUNITASSIGNMENT(" + list({unit}) + ")");
  const int project = s.add("IFCPROJECT(" + Step_Text::guid(0) + ",$,'Project',$,$,$,$," +
                            list({ctx}) + "," + Step_Text::ref(units) + ")");
  const int site_place = placement(s, 0);
  const int site = s.add("IFCSITE(" + Step_Text::guid(1) + ",$,'Site',$,$," +
                         Step_Text::ref(site_place) + ",$,$,.ELEMENT.,$,$,$,$,$)");
  const int storey_place = placement(s, site_place);
  const int storey = s.add("IFCBUILDINGSTOREY(" + Step_Text::guid(2) + ",$,'Level',$,$," +
                           Step_Text::ref(storey_place) + ",$,$,.ELEMENT.,0.)");
  s.add("IFCRELAGGREGATES(" + Step_Text::guid(3) + ",$,$,$," + Step_Text::ref(project) + "," +
        list({site}) + ")");
  s.add("IFCRELAGGREGATES(" + Step_Text::guid(4) + ",$,$,$," + Step_Text::ref(site) + "," +
        list({storey}) + ")");

  // Placements of the walls: plain ones, a chain deeper than the factory nests (its lower end
  // is made ahead and must be refused where the build stops nesting), and a cycle.
  const int deep_count = int(ifc_max_construction_depth) + 5;
  int deep = 0;
  for (int k = 0; k < deep_count; ++k) deep = placement(s, deep);
  const int cycle_point = s.add(point(1, 2, 3));
  const int cycle_axes = s.add("IFCAXIS2PLACEMENT3D(" + Step_Text::ref(cycle_point) + ",$,$)");
  const int cycle_first = s.next();
  s.add("IFCLOCALPLACEMENT(" + Step_Text::ref(cycle_first + 1) + "," + Step_Text::ref(cycle_axes) +
        ")");
  const int cycle = s.add("IFCLOCALPLACEMENT(" + Step_Text::ref(cycle_first) + "," +
                          Step_Text::ref(cycle_axes) + ")");

  std::vector<int> walls;
  int shared_corner = 0;
  constexpr int wall_count = 40;
  for (int w = 0; w < wall_count; ++w) {
    const int brep = box(s, 2.0 * w, 1.0 + 0.01 * w, shared_corner);
    if (w == 0) shared_corner = s.add(point(-1, -1, -1));
    const int rep = s.add("IFCSHAPEREPRESENTATION(" + Step_Text::ref(ctx) + ",'Body','Brep'," +
                          list({brep}) + ")");
    const int shape = s.add("IFCPRODUCTDEFINITIONSHAPE($,$," + list({rep}) + ")");
    const int place = w == 1 ? deep : w == 2 ? cycle : placement(s, storey_place);
    walls.push_back(s.add("IFCWALL(" + Step_Text::guid(100 + w) + ",$,'Wall " +
                          std::to_string(w) + "',$,$," + Step_Text::ref(place) + "," +
                          Step_Text::ref(shape) + ",$,.STANDARD.)"));
    const int value = s.add("IFCPROPERTYSINGLEVALUE('Mark',$,IFCLABEL('W" + std::to_string(w) +
                            "'),$)");
    const int shared = s.add("IFCPROPERTYSINGLEVALUE('IsExternal',$,IFCBOOLEAN(.T.),$)");
    const int pset = s.add("IFCPROPERTYSET(" + Step_Text::guid(200 + w) +
                           ",$,'Pset_WallCommon',$," + list({value, shared}) + ")");
    s.add("IFCRELDEFINESBYPROPERTIES(" + Step_Text::guid(300 + w) + ",$,$,$," +
          list({walls.back()}) + "," + Step_Text::ref(pset) + ")");
    const int length = s.add("IFCQUANTITYLENGTH('Length',$,$," + std::to_string(w + 1) + ".,$)");
    const int area = s.add("IFCQUANTITYAREA('Area',$,$,2.5,$)");
    const int qto = s.add("IFCELEMENTQUANTITY(" + Step_Text::guid(400 + w) +
                          ",$,'Qto_WallBaseQuantities',$,$," + list({length, area}) + ")");
    s.add("IFCRELDEFINESBYPROPERTIES(" + Step_Text::guid(500 + w) + ",$,$,$," +
          list({walls.back()}) + "," + Step_Text::ref(qto) + ")");
  }
  s.add("IFCRELCONTAINEDINSPATIALSTRUCTURE(" + Step_Text::guid(5) + ",$,$,$," + list(walls) +
        "," + Step_Text::ref(storey) + ")");
  // A wall no storey contains: the nodes of the wall and of its property set stay out of the
  // tree and are deleted at the end of the build.
  const int loose =
      s.add("IFCWALL(" + Step_Text::guid(600) + ",$,'Loose wall',$,$,$,$,$,.STANDARD.)");
  const int loose_value = s.add("IFCPROPERTYSINGLEVALUE('Mark',$,IFCLABEL('loose'),$)");
  const int loose_set = s.add("IFCPROPERTYSET(" + Step_Text::guid(601) + ",$,'Pset_Loose',$," +
                              list({loose_value}) + ")");
  s.add("IFCRELDEFINESBYPROPERTIES(" + Step_Text::guid(602) + ",$,$,$," + list({loose}) + "," +
        Step_Text::ref(loose_set) + ")");
  if (boundary_geometry) {
    const int corner = s.add(point(0, 0, 1));
    const int axes = s.add("IFCAXIS2PLACEMENT3D(" + Step_Text::ref(corner) + ",$,$)");
    const int plane = s.add("IFCPLANE(" + Step_Text::ref(axes) + ")");
    const int connection = s.add("IFCCONNECTIONSURFACEGEOMETRY(" + Step_Text::ref(plane) + ",$)");
    s.add("IFCRELSPACEBOUNDARY(" + Step_Text::guid(6) + ",$,$,$," + Step_Text::ref(storey) + "," +
          Step_Text::ref(walls[0]) + "," + Step_Text::ref(connection) + ",.PHYSICAL.,.EXTERNAL.)");
  }
  // Records nothing asks for: made ahead, never part of the model.
  const int lone_a = s.add(point(5, 5, 5));
  s.add("IFCPOLYLINE(" + list({lone_a, s.add(point(6, 6, 6))}) + ")");
  s.add("IFCPROPERTYSINGLEVALUE('Unrelated',$,IFCLABEL('nobody asks'),$)");
  return s.file();
}

class TreeThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { geometry_init(); }
  void SetUp() override {
    path_ = (fs::temp_directory_path() /
             ("tree_threads_" + std::to_string(::getpid()) + ".ifc")).string();
    std::ofstream(path_) << threads_model();
  }
  void TearDown() override { fs::remove(path_); }
  std::string path_;
};

TEST_F(TreeThreads, ModelBuildsTheSameOnOneAndOnSeveralThreads) {
  expect_same_builds(path_, {3, 8});
  // With the rounds done before the build asks, what is made and taken is exact.
  Prepared_Objects_Pacing pacing;
  pacing.rounds_before_build = true;
  const Build many = expect_same_builds(path_, {3, 8}, false, pacing);
  ASSERT_TRUE(many.ok);
  // Most objects were made ahead and taken; the records nothing asks for and the lower end of
  // the deep chain were made and dropped.
  EXPECT_GT(many.made_ahead.taken, 40u * 40u);
  EXPECT_GT(many.made_ahead.made, many.made_ahead.taken);
  EXPECT_EQ(many.dump.find("nobody asks"), std::string::npos);
  // The loose wall's objects stay; no node of it or of its property set is in the tree.
  std::istringstream lines(many.dump);
  for (std::string line; std::getline(lines, line);)
    EXPECT_FALSE(line.rfind("N ", 0) == 0 && line.find("oose") != std::string::npos) << line;
  EXPECT_NE(many.dump.find("name=Wall 39"), std::string::npos);
  EXPECT_NE(many.dump.find("value=W3"), std::string::npos);
  EXPECT_NE(many.dump.find("name=Length"), std::string::npos);
}

// The point and the axes below the connection geometry are of types made ahead, but no
// constructor can ask for them: they are not made.
TEST_F(TreeThreads, WhatOnlyRecordsWithoutObjectsReferToIsNotMadeAhead) {
  // The marking done before the build asks: it is not cut short by the build's end.
  Prepared_Objects_Pacing pacing;
  pacing.build_after_marking = true;
  const Build plain = build(path_, 3, false, pacing);
  std::ofstream(path_) << threads_model(true);
  const Build with_boundary = expect_same_builds(path_, {3, 8}, false, pacing);
  ASSERT_TRUE(with_boundary.ok);
  EXPECT_GT(plain.made_ahead.marked, 40u * 40u);
  EXPECT_EQ(with_boundary.made_ahead.marked, plain.made_ahead.marked);
}

// Workers stalled now and then: the build's thread overtakes the rounds, makes records they have
// not reached and waits for those they are making; the tree is the one of one thread still.
TEST_F(TreeThreads, BuildAskingAheadOfTheRoundsBuildsTheSame) {
  Prepared_Objects_Pacing pacing;
  pacing.build_after_marking = true;
  pacing.before_record = [](uint32_t id) {
    if (id % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(4));
  };
  const Build many = expect_same_builds(path_, {2, 3, 8}, false, pacing);
  ASSERT_TRUE(many.ok);
  EXPECT_GT(many.made_ahead.claimed, 0u);
  EXPECT_EQ(many.dump.find("nobody asks"), std::string::npos);
}

// The marking held back: the build's thread asks for records before they are marked, and makes
// them itself; with a long hold the build is done before the marking, which stops unfinished.
TEST_F(TreeThreads, BuildAskingBeforeTheMarkingBuildsTheSame) {
  for (const auto hold : {+[] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                          +[] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }}) {
    Prepared_Objects_Pacing pacing;
    pacing.before_marking = hold;
    pacing.before_record = [](uint32_t id) {
      if (id % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const Build many = expect_same_builds(path_, {2, 8}, false, pacing);
    ASSERT_TRUE(many.ok);
    EXPECT_GT(many.made_ahead.kept, 0u);
    EXPECT_EQ(many.dump.find("nobody asks"), std::string::npos);
  }
}

TEST_F(TreeThreads, SkippedPropertiesAreSkippedOnEveryThread) {
  const Build many = expect_same_builds(path_, {3, 8}, true);
  EXPECT_EQ(many.dump.find("value=W3"), std::string::npos);
  EXPECT_EQ(many.dump.find("name=Length"), std::string::npos);
}

// Stands in for the geometry kernel's point creator and counts where it runs; optionally it
// reaches for the model context as no constructor running ahead may.
struct Watched_Points {
  static inline Ifc_Entity_Creator kernel = nullptr;
  static inline std::thread::id build_thread;
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> on_workers{0};
  static inline bool reach_for_context = false;

  static Ifc_Node* create(const Step_Entity* record) {
    made.fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() != build_thread)
      on_workers.fetch_add(1, std::memory_order_relaxed);
    if (reach_for_context && ifc_context().schema == 0) return nullptr;
    return kernel(record);
  }
};

// The geometry kernel's point creator is replaced by a watched one for each test.
class MadeAheadColumn : public TreeThreads {
 protected:
  void SetUp() override {
    TreeThreads::SetUp();
    Watched_Points::kernel = ifc_installed_entity_creator(ifc_type::IfcCartesianPoint);
    Watched_Points::build_thread = std::this_thread::get_id();
    Watched_Points::made = 0;
    Watched_Points::on_workers = 0;
  }
  void TearDown() override {
    ifc_install_entity_creator(ifc_type::IfcCartesianPoint, Watched_Points::kernel);
    Watched_Points::reach_for_context = false;
    TreeThreads::TearDown();
  }
};

// One session at a time: a second one started while the build's session runs is refused
// loudly, and the build goes on with the first.
TEST_F(TreeThreads, ASecondMadeAheadSessionWhileOneRunsThrows) {
  int refused = 0;
  Prepared_Objects_Pacing pacing;
  pacing.rounds_before_build = true;
  pacing.before_marking = [&refused] {
    try {
      const Prepared_Objects_Session second(3);
    } catch (const std::logic_error&) {
      ++refused;
    }
  };
  const Build many = expect_same_builds(path_, {3}, false, pacing);
  ASSERT_TRUE(many.ok);
  EXPECT_EQ(refused, 1);
  EXPECT_GT(many.made_ahead.taken, 0u);
}

// The column alone vouches for a type: a creator installed over a type of the column runs ahead
// as the table's entry would. One that reaches for the model context anyway reads a blank one
// on the worker; the construction is given up there and the build's thread makes the object.
TEST_F(MadeAheadColumn, AConstructorReachingPastItsRecordIsMadeByTheBuild) {
  Watched_Points::reach_for_context = true;
  ifc_install_entity_creator(ifc_type::IfcCartesianPoint, Watched_Points::create);
  Prepared_Objects_Pacing pacing;
  pacing.rounds_before_build = true;
  const Build many = expect_same_builds(path_, {3, 8}, false, pacing);
  ASSERT_TRUE(many.ok);
  EXPECT_GT(Watched_Points::on_workers.load(), 2000);
  EXPECT_GT(many.made_ahead.overreached, 1000u);
  EXPECT_GT(many.made_ahead.taken, 0u);
}

// Every type of the column, made ahead from a small model (the rounds done before the build asks)
// and taken by the build.
TEST(MadeAheadTypes, EveryTypeOfTheColumnIsMadeAheadAndTaken) {
  geometry_init();
  std::mutex lock;
  std::set<uint32_t> ids;
  std::set<int32_t> types;
  Prepared_Objects_Pacing pacing;
  pacing.rounds_before_build = true;
  pacing.after_made = [&](uint32_t id) {
    const int32_t type = step_store_get(id)->type_id;
    std::lock_guard<std::mutex> held(lock);
    ids.insert(id);
    types.insert(type);
  };
  const Build many = expect_same_builds(
      (fs::path(IFC_FIXTURES_DIR) / "made_ahead_types.ifc").string(), {3}, false, pacing);
  ASSERT_TRUE(many.ok);
  std::set<int32_t> column;
  for (int32_t t = 0; t < ifc_type_count; ++t)
    if (ifc_type_made_ahead(t)) column.insert(t);
  EXPECT_EQ(types, column);
  // Everything made was taken; no construction reached past its record.
  EXPECT_EQ(many.made_ahead.made, ids.size());
  EXPECT_EQ(many.made_ahead.taken, many.made_ahead.made);
  EXPECT_EQ(many.made_ahead.overreached, 0u);
}

}  // namespace
