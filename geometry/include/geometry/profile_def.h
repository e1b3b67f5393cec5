#pragma once
// Profiles: the 2D cross-sections that extruded and revolved solids sweep.
//
// A solid asks a profile for its loops through the virtual operations below: first
// build_outline (once, on the main thread), then the outer loop and every inner loop (hole) as
// point lists in the profile's own coordinates lifted to 3D. The loop helpers turn those lists
// into closed, counter-clockwise contours. Point operations build nothing themselves; asked
// before build_outline they answer an empty loop, never read unbuilt data.
#include <cstdint>

#include "foundation/dptr_vct.h"
#include "ifc/ifc_node.h"
#include "math/vector3.h"

// What the thread checks call a profile's outline (foundation/shared_parts.h).
inline constexpr char profile_outline_part[] = "a profile's outline";

class Ifc_Profile_Def : public Ifc_Node {
 public:
  Ifc_Profile_Def() = default;
  // ProfileType (attribute 0, -1 when absent) and ProfileName (attribute 1, interned).
  explicit Ifc_Profile_Def(const Step_Entity* record);

  virtual void build_outline();
  // Composite profiles answer their members; every other profile is its own single part.
  virtual int part_count();
  virtual Ifc_Profile_Def* part(int i);
  virtual int outer_count();
  virtual Vector3d outer_point(int i);
  virtual int inner_loop_count();
  virtual int inner_count(int loop);
  virtual Vector3d inner_point(int loop, int j);
  // Area inside the outer loop less the areas of the inner loops, each loop closed by its
  // last side whether or not its last point repeats the first; never negative.
  virtual double area();
  // Length of the outer loop including its closing side.
  virtual double perimeter();

  // Sets the list's count to 0, then appends the loop's points in order.
  static void get_outer_loop(Ifc_Profile_Def& profile, Dptr_vct<Vector3d>& out);
  static void get_inner_loop(Ifc_Profile_Def& profile, int loop, Dptr_vct<Vector3d>& out);

  int32_t profile_type() const { return profile_type_; }
  const char16_t* profile_name() const { return profile_name_; }

 private:
  int32_t profile_type_ = -1;
  const char16_t* profile_name_ = nullptr;
};

// Appends a copy of the first point when the last one lies 1e-6 or more away from it
// (squared distance 1e-12 or more); an empty list stays empty.
void close_loop(Dptr_vct<Vector3d>& loop);
// Reverses a loop that runs clockwise in the x-y plane (shoelace sum over its sides, without
// a closing side: close the loop first); counter-clockwise and degenerate loops stay.
void orient_loop(Dptr_vct<Vector3d>& loop);
// Signed area of the loop in the x-y plane with its closing side: positive when it runs
// counter-clockwise.
double loop_signed_area(const Dptr_vct<Vector3d>& loop);
// Length of the loop's sides in 3D, with the closing side when `closed`.
double loop_length(const Dptr_vct<Vector3d>& loop, bool closed);
