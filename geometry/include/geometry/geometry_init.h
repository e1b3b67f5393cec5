#pragma once
// Start of the geometry kernel. Call once on the main thread before the first model is loaded;
// further calls do nothing.
//
// It starts the mesh kernel (face pool, edge buffers, this thread's tessellator; no GL context
// needed), installs the geometric entity classes in the entity factory, the whole-model geometry
// run (Ifc_Tree::generate_geometry) and the full product geometry comparison.
void geometry_init();

// Installs the creator of every geometric entity class in the entity factory (one table,
// entity_classes_registry.cpp). Idempotent.
void geometry_register_entity_classes();
