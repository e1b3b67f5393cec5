#include "geometry/profile_def.h"

#include <algorithm>
#include <cmath>

Ifc_Profile_Def::Ifc_Profile_Def(const Step_Entity* record)
    : Ifc_Node(record),
      profile_type_(ifc_read_enum(record, 0)),
      profile_name_(ifc_read_text(record, 1)) {}

void Ifc_Profile_Def::build_outline() {}
int Ifc_Profile_Def::part_count() { return 1; }
Ifc_Profile_Def* Ifc_Profile_Def::part(int) { return this; }
int Ifc_Profile_Def::outer_count() { return 0; }
Vector3d Ifc_Profile_Def::outer_point(int) { return {}; }
int Ifc_Profile_Def::inner_loop_count() { return 0; }
int Ifc_Profile_Def::inner_count(int) { return 0; }
Vector3d Ifc_Profile_Def::inner_point(int, int) { return {}; }

double Ifc_Profile_Def::area() {
  Dptr_vct<Vector3d> loop;
  get_outer_loop(*this, loop);
  double enclosed = std::fabs(loop_signed_area(loop));
  for (int k = 0; k < inner_loop_count(); ++k) {
    get_inner_loop(*this, k, loop);
    enclosed -= std::fabs(loop_signed_area(loop));
  }
  return std::max(enclosed, 0.0);
}

double Ifc_Profile_Def::perimeter() {
  Dptr_vct<Vector3d> loop;
  get_outer_loop(*this, loop);
  return loop_length(loop, true);
}

void Ifc_Profile_Def::get_outer_loop(Ifc_Profile_Def& profile, Dptr_vct<Vector3d>& out) {
  out.set_count(0);
  int n = profile.outer_count();
  for (int i = 0; i < n; ++i) out.add(profile.outer_point(i));
}

void Ifc_Profile_Def::get_inner_loop(Ifc_Profile_Def& profile, int loop, Dptr_vct<Vector3d>& out) {
  out.set_count(0);
  int n = profile.inner_count(loop);
  for (int j = 0; j < n; ++j) out.add(profile.inner_point(loop, j));
}

void close_loop(Dptr_vct<Vector3d>& loop) {
  if (loop.count() == 0) return;
  Vector3d first = loop[0];
  Vector3d gap = loop[loop.count() - 1] - first;
  if (gap.squared_length() >= 1e-12) loop.add(first);
}

void orient_loop(Dptr_vct<Vector3d>& loop) {
  uint32_t m = loop.count();
  double s = 0.0;
  for (uint32_t i = 0; i + 1 < m; ++i)
    s += (loop[i + 1].x - loop[i].x) * (loop[i].y + loop[i + 1].y);
  if (s > 0.0) std::reverse(loop.begin(), loop.end());
}

double loop_signed_area(const Dptr_vct<Vector3d>& loop) {
  uint32_t n = loop.count();
  if (n < 3) return 0.0;
  double twice = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    const Vector3d& a = loop[i];
    const Vector3d& b = loop[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2.0;
}

double loop_length(const Dptr_vct<Vector3d>& loop, bool closed) {
  uint32_t n = loop.count();
  double length = 0.0;
  for (uint32_t i = 1; i < n; ++i) length += (loop[i] - loop[i - 1]).length();
  if (closed && n > 1) length += (loop[0] - loop[n - 1]).length();
  return length;
}
