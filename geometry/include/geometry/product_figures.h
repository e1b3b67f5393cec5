#pragma once
// The geometry figures of one product that other engines' dumps are compared with: triangles,
// box, volume and area of every mesh the product's solid iterator gives, in metres and in the
// file's own frame (the recentring by the model offset undone).
#include <cstdint>

#include "math/vector3.h"

class Ifc_Product;
class Ifc_Tree_Node;

struct Product_Figures {
  uint64_t triangles = 0;
  Vector3d min, max;
  // Summed over the meshes as measured, whether closed or not (as the reference engines do); a
  // mesh that is not closed (a surface) counts the volume its faces enclose with the file's
  // origin, as theirs do.
  double volume = 0;
  double area = 0;
};

// False (figures zero) for a product without triangles.
bool product_figures(Ifc_Product& product, Product_Figures& out);

// The GlobalId other engines know a node's geometry by: the product's own, or for the terrain
// node that carries a split site's geometry, the site's (the split leaves the GlobalId on the
// site node). Null when there is none.
const char16_t* product_figures_guid(const Ifc_Tree_Node& node);
