#pragma once
// Small advanced B-reps written as STEP text at test time: points, vertices, edges on curves and
// faces on surfaces are added one record at a time and named by their record numbers.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace advanced_brep {

class Writer {
 public:
  // Records are numbered from `first`.
  explicit Writer(int first = 1) : next_(first) {}
  // One record; returns its number.
  int add(const std::string& entity) {
    text_ += "#" + std::to_string(next_) + "=" + entity + ";\n";
    return next_++;
  }
  static std::string ref(int id) { return "#" + std::to_string(id); }
  static std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    std::string s(b);
    if (s.find_first_of(".eE") == std::string::npos) s += ".";
    return s;
  }
  static std::string list(const std::vector<int>& ids) {
    std::string s = "(";
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + ref(ids[i]);
    return s + ")";
  }
  static std::string reals(const std::vector<double>& v) {
    std::string s = "(";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + num(v[i]);
    return s + ")";
  }
  int point(double x, double y, double z) {
    return add("IFCCARTESIANPOINT((" + num(x) + "," + num(y) + "," + num(z) + "))");
  }
  int direction(double x, double y, double z) {
    return add("IFCDIRECTION((" + num(x) + "," + num(y) + "," + num(z) + "))");
  }
  // An Axis2Placement3D at (x, y, z) with the given axis and reference direction.
  int placement(double x, double y, double z, std::vector<double> axis = {0, 0, 1},
                std::vector<double> ref_dir = {1, 0, 0}) {
    const int p = point(x, y, z);
    const int a = direction(axis[0], axis[1], axis[2]);
    const int r = direction(ref_dir[0], ref_dir[1], ref_dir[2]);
    return add("IFCAXIS2PLACEMENT3D(" + ref(p) + "," + ref(a) + "," + ref(r) + ")");
  }
  int vertex(double x, double y, double z) {
    return add("IFCVERTEXPOINT(" + ref(point(x, y, z)) + ")");
  }
  int polyline(int p, int q) { return add("IFCPOLYLINE((" + ref(p) + "," + ref(q) + "))"); }
  int circle(int placement, double r) {
    return add("IFCCIRCLE(" + ref(placement) + "," + num(r) + ")");
  }
  int edge(int from, int to, int curve, bool same_sense = true) {
    return add("IFCEDGECURVE(" + ref(from) + "," + ref(to) + "," + ref(curve) + "," +
               (same_sense ? ".T." : ".F.") + ")");
  }
  // A straight edge between two vertex points (their points are records vertex - 1).
  int line_edge(int from, int to) { return edge(from, to, polyline(from - 1, to - 1)); }
  // A bound of oriented edges: each pair is (edge, orientation).
  int bound(const std::vector<std::pair<int, bool>>& edges, bool outer = true,
            bool orientation = true) {
    std::vector<int> oriented;
    for (auto [e, forward] : edges)
      oriented.push_back(
          add("IFCORIENTEDEDGE(*,*," + ref(e) + "," + (forward ? ".T." : ".F.") + ")"));
    const int loop = add("IFCEDGELOOP(" + list(oriented) + ")");
    return add(std::string(outer ? "IFCFACEOUTERBOUND(" : "IFCFACEBOUND(") + ref(loop) + "," +
               (orientation ? ".T." : ".F.") + ")");
  }
  int face(const std::vector<int>& bounds, int surface, bool same_sense = true) {
    return add("IFCADVANCEDFACE(" + list(bounds) + "," + ref(surface) + "," +
               (same_sense ? ".T." : ".F.") + ")");
  }
  int brep(const std::vector<int>& faces) {
    return add("IFCADVANCEDBREP(" + ref(add("IFCCLOSEDSHELL(" + list(faces) + ")")) + ")");
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int next_ = 1;
};

enum class Curved { cylinder, rational_patch };

struct Quarter_Options {
  Curved curved = Curved::cylinder;
  // The bottom face on a plane facing up, used with SameSense false.
  bool flip_face = false;
  // The bottom arc stored from B0 to A0 against its circle (SameSense false).
  bool flip_edge = false;
};

// A quarter of a cylinder of radius 1 and height 2 about the z axis, in the first quadrant:
// volume π / 2, area π + 4 + π / 2. Returns the B-rep's record number.
inline int quarter_cylinder(Writer& w, Quarter_Options o) {
  const int o0 = w.vertex(0, 0, 0), a0 = w.vertex(1, 0, 0), b0 = w.vertex(0, 1, 0);
  const int o1 = w.vertex(0, 0, 2), a1 = w.vertex(1, 0, 2), b1 = w.vertex(0, 1, 2);
  const int c0 = w.circle(w.placement(0, 0, 0), 1), c1 = w.circle(w.placement(0, 0, 2), 1);
  const int arc0 = o.flip_edge ? w.edge(b0, a0, c0, false) : w.edge(a0, b0, c0);
  const bool arc0_fwd = !o.flip_edge;  // used from A0 to B0
  const int arc1 = w.edge(a1, b1, c1);
  const int e3 = w.line_edge(o0, a0), e4 = w.line_edge(o0, b0);
  const int e5 = w.line_edge(o1, a1), e6 = w.line_edge(o1, b1);
  const int e7 = w.line_edge(a0, a1), e8 = w.line_edge(b0, b1), e9 = w.line_edge(o0, o1);

  int curved = 0;
  if (o.curved == Curved::cylinder) {
    curved = w.add("IFCCYLINDRICALSURFACE(" + Writer::ref(w.placement(0, 0, 0)) + ",1.)");
  } else {
    // The quarter circle as a rational quadratic, exactly; straight along z.
    std::vector<int> rows[3];
    const double xy[3][2] = {{1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 3; ++i)
      for (double z : {0.0, 2.0}) rows[i].push_back(w.point(xy[i][0], xy[i][1], z));
    const std::string r = Writer::num(std::sqrt(0.5));
    curved = w.add("IFCRATIONALBSPLINESURFACEWITHKNOTS(2,1,(" + Writer::list(rows[0]) + "," +
                   Writer::list(rows[1]) + "," + Writer::list(rows[2]) +
                   "),.UNSPECIFIED.,.F.,.F.,.F.,(3,3),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.,"
                   "((1.,1.),(" +
                   r + "," + r + "),(1.,1.)))");
  }
  const int f_curved =
      w.face({w.bound({{arc0, arc0_fwd}, {e8, true}, {arc1, false}, {e7, false}})}, curved);
  const int bottom_plane =
      o.flip_face ? w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 0)) + ")")
                  : w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 0, {0, 0, -1})) + ")");
  const int f_bottom =
      w.face({w.bound({{e4, true}, {arc0, !arc0_fwd}, {e3, false}})}, bottom_plane, !o.flip_face);
  const int f_top = w.face({w.bound({{e5, true}, {arc1, true}, {e6, false}})},
                           w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 2)) + ")"));
  const int f_y0 =
      w.face({w.bound({{e3, true}, {e7, true}, {e5, false}, {e9, false}})},
             w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 0, {0, -1, 0}, {1, 0, 0})) + ")"));
  const int f_x0 =
      w.face({w.bound({{e9, true}, {e6, true}, {e8, false}, {e4, false}})},
             w.add("IFCPLANE(" + Writer::ref(w.placement(0, 0, 0, {-1, 0, 0}, {0, 1, 0})) + ")"));
  return w.brep({f_curved, f_bottom, f_top, f_y0, f_x0});
}

// A quarter of a torus (major radius 2, minor 0.5) about z from the x to the y axis, closed by
// its two end disks: volume π² / 4, area π² + π / 2.
inline int quarter_torus(Writer& w) {
  const int p0 = w.vertex(2.5, 0, 0), p1 = w.vertex(0, 2.5, 0);
  const int m0 = w.edge(p0, p0, w.circle(w.placement(2, 0, 0, {0, -1, 0}, {1, 0, 0}), 0.5));
  const int m1 = w.edge(p1, p1, w.circle(w.placement(0, 2, 0, {1, 0, 0}, {0, 1, 0}), 0.5));
  const int torus = w.add("IFCTOROIDALSURFACE(" + Writer::ref(w.placement(0, 0, 0)) + ",2.,0.5)");
  const int side = w.face({w.bound({{m0, false}}), w.bound({{m1, true}}, false)}, torus);
  const int end0 = w.face({w.bound({{m0, true}})},
                          w.add("IFCPLANE(" + Writer::ref(w.placement(2, 0, 0, {0, -1, 0})) + ")"));
  const int end1 =
      w.face({w.bound({{m1, false}})},
             w.add("IFCPLANE(" + Writer::ref(w.placement(0, 2, 0, {-1, 0, 0}, {0, 1, 0})) + ")"));
  return w.brep({side, end0, end1});
}

}  // namespace advanced_brep
