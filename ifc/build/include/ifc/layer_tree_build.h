#pragma once
// Fills the layer tree from a built model tree: the types branch, the storeys branch (merged by
// the model tree's storey merge mode) and the layers, systems, zones and groups branches. Each
// build lets the application handle pending window messages every 500 model nodes; the caller
// blocks user input meanwhile.
#include <cstdint>

class Ifc_Tree;
class Lay_Tree;

// Products grouped by node type; existing type groups are reused, so a rebuild after adding
// files keeps them. A newer revision follows its older version.
void build_type_branch(Ifc_Tree& model, Lay_Tree& layers);

// Rebuilds the storeys branch with the model's storey merge mode (0 GlobalId, 1 elevation,
// 2 storey name, 3 revisions).
void build_storey_branch(Ifc_Tree& model, Lay_Tree& layers);

// Rebuilds the layers, systems, zones and groups branches from the projects' group trees;
// equally named layers of several files merge into one node.
void build_membership_branches(Ifc_Tree& model, Lay_Tree& layers);

// The elevation merge key of a storey Elevation: value x 1000 rounded to the nearest integer
// (halves to even), clamped so that huge values cannot overflow; NaN sorts after every number.
// Never equals the key of a storey without Elevation (2147483647).
int32_t storey_elevation_key(double elevation);

// The number of model nodes between two event pumps of the builds.
inline constexpr int layer_build_pump_interval = 500;
