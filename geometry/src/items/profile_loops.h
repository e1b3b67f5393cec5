#pragma once
// A profile's loops as the swept solids use them.
#include "swept_builders.h"

class Ifc_Profile_Def;

// Builds the profile's outline and takes its loops, each closed and counter-clockwise (empty
// holes left out); false when the outer loop is empty.
bool read_profile_loops(Ifc_Profile_Def& profile, Profile_Loops& out);
