#pragma once
// What a load leaves out of the view although the file holds it: products with a shape of a type
// the program makes no object for, and products whose geometry is of a kind the kernel does not
// draw.
// The open pipeline reports both in the warning table, so that a model never opens to an empty
// or partly empty view without a word.
#include <cstdint>
#include <string>
#include <vector>

class Ifc_Tree;

// How many products, with the file ids ("#12") of the first few in file order.
struct Unshown_Products {
  uint64_t count = 0;
  std::vector<uint64_t> first_ids;
  void note(uint64_t file_id);
};

// Products of the kinds not drawn: per kind its label ("IfcCsgSolid") and how many products
// have it, in the order the kinds were first met.
struct Undrawn_Products : Unshown_Products {
  std::vector<std::pair<std::u16string, uint64_t>> kinds;
  // Placements along a curve (each once) more than 1 mm from the position the file gives
  // beside them: drawn where computed, and told.
  Unshown_Products off_position;
};

// The records with a product shape (Representation an IfcProductDefinitionShape) whose type the
// program makes no object for, as the model-tree build noted them; the tree keeps none after.
Unshown_Products take_products_without_object(Ifc_Tree& tree);
// The products of the tree with a geometric item whose kind is not drawn (Undrawn_Geometry),
// also as an operand of a boolean result. After the geometry run.
Undrawn_Products find_undrawn_products(const Ifc_Tree& tree);
// Warnings 20, 21 and 23 for what was found (nothing for none).
void report_unshown_products(const Unshown_Products& unplaced, const Undrawn_Products& undrawn);
// The spatial relationships the model-tree build could not follow, as it noted them; the tree
// keeps none after.
Unshown_Products take_unfollowed_relations(Ifc_Tree& tree);
// Warning 23 for them, naming the first (nothing for none).
void report_unfollowed_relations(const Unshown_Products& relations);
