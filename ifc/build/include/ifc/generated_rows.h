#pragma once
// The property groups the viewer generates after a load: the element's own attributes
// (" Element Specific", "File Header", the address groups), its place in the project
// (" Location", " Geometry"), its revision changes (" Changes") and the systems, groups, zones
// and layers it belongs to (" Membership"). Main thread; texts go to the current text pool and
// the synthesised objects to the current id tables.
#include <cstdint>

#include "foundation/smp_tree.h"
#include "ifc/entity_deps.h"

class Ifc_Address;
class Ifc_Building;
class Ifc_Building_Storey;
class Ifc_Project;
class Ifc_Tree;
class Ifc_Tree_Node;
class Lay_Tree;

// True while the program setting (or the load's copy of it) says properties are not read: the
// element-specific, location and change rows are then left out.
bool generated_rows_disabled();

// Orders tree nodes by their objects' names, ignoring letter case.
int compare_names_nocase(Smp_Node* const* a, Smp_Node* const* b);

// " Element Specific" rows of every node in pre-order (and of the tree's group nodes), then
// every property branch sorted by name. The sorts run on `threads` threads (0: the machine's);
// the rows are the same on any number.
void add_element_specific_rows_all(Ifc_Tree& tree, int threads = 0);
void add_element_specific_rows(Ifc_Tree_Node* node);
// A group named `caption` with the address's rows; nothing without an address or rows.
void add_address_rows(Ifc_Tree_Node* node, const Ifc_Address* address, const char16_t* caption);

// " Location" and " Geometry" rows of every product below the tree's first root.
void add_location_rows_all(Ifc_Tree& tree);
// `offset` is the model's recentring translation (what the geometry run took off every mesh).
void add_location_rows(Ifc_Tree_Node* node, const Ifc_Project* project,
                       const Ifc_Building* building, const Ifc_Building_Storey* storey,
                       const Vector3d& offset);

// " Changes" rows of every product from its revision change flags.
void add_change_rows(Ifc_Tree& tree);

// " Membership" rows: "System", "Group", "Zone" and "Layer" of each product the layer tree's
// membership branches list.
void add_membership_rows(Lay_Tree& layers);

// Moves the id counter above every registered object, lets type objects build their attribute
// rows and sorts the objects' own nodes by name. The search for those objects and the sorts run
// on `threads` threads (0: the machine's); the rows are the same on any number.
void finish_object_rows(int threads = 0);
