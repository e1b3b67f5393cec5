// Order of the storey sets of a 3D view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/storey.h"

namespace {

struct Storey_Case {
  const char* name;
  bool has_elevation;
  double elevation;
  double min_z;
};

Storey make(const Storey_Case& s) {
  Storey storey;
  storey.has_elevation = s.has_elevation ? 1 : 0;
  storey.elevation = s.elevation;
  storey.min = Vector3d(0, 0, s.min_z);
  storey.max = Vector3d(1, 1, s.min_z + 3);
  return storey;
}

// The names in set order; the name travels in max.x (the order never reads it).
std::vector<std::string> ordered(const std::vector<Storey_Case>& cases) {
  Storey_Set set;
  for (size_t i = 0; i < cases.size(); ++i) {
    Storey storey = make(cases[i]);
    storey.max.x = double(i);
    set.insert(storey);
  }
  std::vector<std::string> names;
  for (const Storey& s : set) names.push_back(cases[size_t(s.max.x)].name);
  return names;
}

struct Order_Case {
  const char* what;
  std::vector<Storey_Case> storeys;
  std::vector<std::string> expected;
};

TEST(StoreyOrder, TableOfCases) {
  const Order_Case cases[] = {
      {"by elevation",
       {{"L2", true, 6, 6}, {"L0", true, 0, 0}, {"L1", true, 3, 3}},
       {"L0", "L1", "L2"}},
      {"elevation decides over the box",
       {{"high", true, 5, -10}, {"low", true, 0, 10}},
       {"low", "high"}},
      {"without elevations by the lowest z", {{"b", false, 0, 4}, {"a", false, 0, 1}}, {"a", "b"}},
      {"mixed: an elevation and a lowest z compare as heights",
       {{"with", true, 3, 3}, {"without", false, 0, 1}},
       {"without", "with"}},
      // A(e0, z10) < B(e5, z0) < C(-, z5) < A was a cycle: now A, then B and C at height 5 by z.
      {"no cycle with mixed storeys",
       {{"C", false, 0, 5}, {"A", true, 0, 10}, {"B", true, 5, 0}},
       {"A", "B", "C"}},
      {"equal height: the lower box first",
       {{"upper", true, 3, 3.5}, {"lower", true, 3, 2.5}},
       {"lower", "upper"}},
      // Two buildings with a storey at one elevation: both stay, in the order they were found.
      {"equal in both keys: both kept",
       {{"A1", true, 3, 3}, {"B1", true, 3, 3}, {"A0", true, 0, 0}},
       {"A0", "A1", "B1"}},
      {"equal lowest z without elevations: both kept",
       {{"x", false, 0, 2}, {"y", false, 0, 2}},
       {"x", "y"}},
  };
  for (const Order_Case& c : cases) EXPECT_EQ(ordered(c.storeys), c.expected) << c.what;
}

TEST(StoreyOrder, IsAStrictWeakOrdering) {
  const std::vector<Storey_Case> cases = {
      {"", true, 0, 10}, {"", true, 5, 0},  {"", false, 0, 5},  {"", false, 0, 0},
      {"", true, 5, 5},  {"", true, -1, 7}, {"", false, 0, -1}, {"", true, 5, 0},
  };
  std::vector<Storey> s;
  for (const Storey_Case& c : cases) s.push_back(make(c));
  auto equivalent = [](const Storey& a, const Storey& b) { return !(a < b) && !(b < a); };
  for (const Storey& a : s) {
    EXPECT_FALSE(a < a);
    for (const Storey& b : s) {
      if (a < b) {
        EXPECT_FALSE(b < a);
      }
      for (const Storey& c : s) {
        if (a < b && b < c) {
          EXPECT_TRUE(a < c);
        }
        if (equivalent(a, b) && equivalent(b, c)) {
          EXPECT_TRUE(equivalent(a, c));
        }
      }
    }
  }
}

}  // namespace
