#pragma once
// The guarded append of the relationship handlers.
#include <cstdint>

class Ifc_Tree_Node;
struct Step_Entity;

// True when `node` is `target` or one of its ancestors: appending it under target would close
// a loop.
bool rel_closes_loop(const Ifc_Tree_Node* node, const Ifc_Tree_Node* target);

// Places the record's node (node_for_entity) as the last child of `target`, unless the record's
// registered node is the target or one of its ancestors; then nothing is touched and the answer
// is false (a loop the relationship cannot follow).
bool rel_place_under(Ifc_Tree_Node* target, const Step_Entity* record);
