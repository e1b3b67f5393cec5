#pragma once
// Rows of the property, location and classification pages, apart from the window (tested alone).
#include <string>

#include "foundation/dptr_vct.h"
#include "foundation/smp_tree.h"

class Ifc_Node;
struct GridCellData;

// A row of the classification page: a caption (localised) and its value; shown expanded.
class Classification_Node : public Smp_Node {
 public:
  Classification_Node(std::u16string caption_text, std::u16string value_text);
  std::u16string caption;
  std::u16string value;
};

// The rows of an object's classifications under root (its old rows deleted first). A reference
// shows its name, location, identification and description, then its source one level below;
// a classification its name, source, edition, edition date, description and location. A row
// only with a value; an entry without a name adds nothing.
void build_classification_rows(Smp_Node& root, const Dptr_vct<Ifc_Node*>& list);
// Whether a property row belongs to the location page (a generated group or its content);
// decided is false for a row outside any property group.
bool property_row_in_location(const Smp_Node* node, bool& decided);
// The cells of the property and location pages, and of the classification page.
void fill_property_cell(GridCellData& cell, Smp_Node* row_node);
void fill_classification_cell(GridCellData& cell, Smp_Node* row_node);
