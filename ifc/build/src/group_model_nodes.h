#pragma once
// Model nodes of the group objects (systems, zones, groups) a project collected.
class Ifc_Project;
class Ifc_Tree;

// Gives every object of the project's systems, groups and zones trees that is not a product a
// registered model node, so the layer tree can link its membership branches to them. A node the
// relationship pass already made for the object (one holding its property sets) is kept; the
// tree adopts the nodes that have no place in it.
void bind_group_model_nodes(Ifc_Tree* tree, Ifc_Project* project);
