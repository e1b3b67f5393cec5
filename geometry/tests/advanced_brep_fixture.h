#pragma once
// Small advanced B-reps written as STEP text at test time: points, vertices, edges on curves and
// faces on surfaces are added one record at a time and named by their record numbers.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace advanced_brep {

class Writer {
 public:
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

}  // namespace advanced_brep
