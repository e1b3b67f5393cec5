// A profile's loops, closed and counter-clockwise, for the swept solids.
#include "profile_loops.h"

#include "geometry/profile_def.h"

bool read_profile_loops(Ifc_Profile_Def& profile, Profile_Loops& out) {
  profile.build_outline();
  Ifc_Profile_Def::get_outer_loop(profile, out.outer);
  close_loop(out.outer);
  orient_loop(out.outer);
  out.inner.clear();
  const int holes = profile.inner_loop_count();
  for (int k = 0; k < holes; ++k) {
    Dptr_vct<Vector3d>& loop = out.add_inner();
    Ifc_Profile_Def::get_inner_loop(profile, k, loop);
    close_loop(loop);
    orient_loop(loop);
    if (loop.count() == 0) out.inner.pop_back();
  }
  return out.outer.count() != 0;
}
