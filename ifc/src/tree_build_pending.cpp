// Temporary stand-ins for the object families that other branches are writing (groups and
// layers, colours, representation items). Each one is
// replaced by the real call when that branch is merged, and this file is deleted then.
#include "ifc/ifc_relationships.h"
#include "ifc/ifc_product.h"
#include "ifc/step_reader.h"
#include "tree_build_links.h"

void ifc_rel_assigns_to_group(Ifc_Project*, const Step_Entity*) {}
void ifc_presentation_layer(Ifc_Project*, const Step_Entity*) {}

void tree_link_project_take_header(Ifc_Project*, Ifc_File_Header* header) { delete header; }
void tree_link_finish_project(Ifc_Project*, Ifc_Tree*) {}
bool tree_link_has_own_shape(const Ifc_Product* product) {
  return product->representation() != nullptr;
}
void tree_link_colour_passes(Ifc_Tree_Node*) {}
