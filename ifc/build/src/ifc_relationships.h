#pragma once
// Relationship handlers: the model tree is assembled from the file's relationship records. The
// model-tree build hands every record of these types to its handler, in ascending id order,
// while the model being built is the current one (id tables and text pool).
//
// References to missing records, to records without an object and empty attributes are passed
// over. A dangling RelatingObject or RelatingStructure throws EntityNotFoundException (the
// whole file then fails to load), unless it names a record the reader could not read: then the
// relationship is passed over like its missing entries. An append that would put a node under
// itself or under one of its own descendants is refused, so a malformed file can never close a
// loop in a tree.
#include "ifc/step_param.h"

class Ifc_Project;

// The spatial relationships answer false when they cannot be followed: the relating object is
// absent or of a type the program makes no object of while a product is listed, or an entry
// would close a loop. A relating record the reader could not read is told with the unread
// records, not here.
bool ifc_rel_aggregates(const Step_Entity* record);
bool ifc_rel_contained_in_spatial_structure(const Step_Entity* record);
// Only the nestings of alignments, their layouts and segments place nodes.
bool ifc_rel_nests(const Step_Entity* record);
// Places only products that no relationship has placed so far.
bool ifc_rel_referenced_in_spatial_structure(const Step_Entity* record);
void ifc_rel_voids_element(const Step_Entity* record);
void ifc_rel_fills_element(const Step_Entity* record);
void ifc_rel_assigns_to_group(Ifc_Project* project, const Step_Entity* record);
void ifc_rel_associates_material(const Step_Entity* record);
void ifc_rel_associates_classification(const Step_Entity* record);
void ifc_material_classification(const Step_Entity* record);
void ifc_rel_defines_by_properties(const Step_Entity* record);
void ifc_rel_defines_by_type(const Step_Entity* record);
void ifc_presentation_layer(Ifc_Project* project, const Step_Entity* record);
void ifc_material_properties(const Step_Entity* record);
// Space boundaries are neither shown nor kept.
void ifc_rel_space_boundary(const Step_Entity* record);
