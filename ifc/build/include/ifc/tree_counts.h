#pragma once
// Counts of the spatial structure and the elements of a built model tree.
#include <cstdint>

class Ifc_Tree;

struct Ifc_Tree_Counts {
  uint64_t projects = 0;
  uint64_t sites = 0;
  uint64_t buildings = 0;
  uint64_t storeys = 0;
  uint64_t spaces = 0;
  // Nodes holding any other product except openings (site terrain nodes not counted).
  uint64_t elements = 0;
  // Every node of the tree, categories and property branches included.
  uint64_t nodes = 0;
  // Facilities other than buildings (bridges, roads, railways, ...) and facility parts.
  uint64_t facilities = 0;
  uint64_t facility_parts = 0;
};

Ifc_Tree_Counts ifc_count_tree(const Ifc_Tree& tree);
