#pragma once
// Turns the filled STEP entity store into the model tree: finds the project, applies the
// relationship records, gives materials and representation items their colours, files the
// other-elements category by element kind and computes the contains-elements bits.
#include <memory>
#include <string>

#include "ifc/prepared_objects.h"
#include "ifc/step_reader.h"

class Ifc_Tree;
class Ifc_Tree_Node;

// The tree's id tables must be sized and current (Ifc_Tree::size_id_tables). On true the header
// has moved into the project (`header` is null); on false (no IfcProject record, or the user
// pressed Stop; the update of the tree is ended either way) and on an exception `header` still
// holds it. Exceptions of the handlers (EntityNotFoundException) pass through.
// `threads` make the objects of leaf-most records ahead (ifc/prepared_objects.h), paced as tests
// ask; the tree is the same for every count. What was made ahead goes to `made_ahead`.
bool build_model_tree(Ifc_Tree* tree, std::unique_ptr<Ifc_File_Header>& header,
                      int threads = default_tree_threads(),
                      const Prepared_Objects_Pacing& pacing = {},
                      Prepared_Objects_Stats* made_ahead = nullptr);

// Why the records in the store give no model to build, in the user's words: they hold no project,
// or the project library of an IFC4 library file instead. Empty when they hold a project.
std::u16string missing_project_reason();

// Moves the members of each Ost_Pozostale category below the node into the category of their
// element kind, then removes the categories left empty. Walks every child: sites, buildings,
// storeys and spaces, also those inside and after a spaces category.
void split_other_category(Ifc_Tree_Node* node);
