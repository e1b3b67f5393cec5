#pragma once
// The representation items of products during the model-tree build (tree_colours.cpp).

class Ifc_Product;
class Ifc_Tree_Node;

// True when the product has a representation with at least one item that is not a bounding box.
bool product_has_own_shape(const Ifc_Product* product);
// The three colour passes: materials from their definition representations, material colours
// onto the geometry below each product, styled-item colours (these win).
void tree_colour_passes(Ifc_Tree_Node* project_node);
