#pragma once
// The whole-model geometry run and the product geometry comparison. geometry_init installs both
// (Ifc_Tree::set_geometry_run, Ifc_Product::set_geometry_differs); callers use
// Ifc_Tree::generate_geometry and Ifc_Product::geometry_differs.
#include "ifc/ifc_tree.h"

class Ifc_Product;

// Turns a built model tree into world meshes: the STEP records are released, pass 1 builds every
// item mesh in file units on `workers` threads (Stop is tested here), pass 2 gives each product
// placed copies of its items' meshes while `workers` threads release the item meshes no longer
// needed, the model is scaled to metres and, with `recentre`, moved near the origin (otherwise
// the model offset of the main model is kept), then openings are cut and feature edges found on
// `workers` worker threads each (at least one, at most geometry_max_workers). The meshes are the
// same whatever the number of workers.
// Progress and Stop go through the global loading window. True when the geometry exists (also when
// it had been generated before); false after Stop, and then the tree's generated flag is clear.
// Main thread, inside `edit` of the tree's meshes (Ifc_Tree::generate_geometry opens it); the
// workers change the meshes in it.
bool run_model_geometry(Ifc_Tree& tree, const Mesh_Gate::Edit& edit, bool recentre,
                        Geometry_Run_Stats* stats, int workers = default_geometry_workers());

// The most worker threads one stage runs: one edge buffer each, beside the main thread's.
inline constexpr int geometry_max_workers = 64;

// The new product's geometry differs from the old one's: local boxes (either corner moved by
// 0.01 or more, or one of them empty), product areas (by 0.01 or more), the first three extents
// (by 0.001) or the last three (by 0.1). A missing old product differs.
bool product_geometry_differs(const Ifc_Product& newer, const Ifc_Product& older);
