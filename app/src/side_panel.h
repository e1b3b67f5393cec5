#pragma once
// What the side panel's tree grid shows of a node, apart from the window (tested alone).
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/colors.h"

class Ifc_Tree_Node;
class Lay_Tree_Node;
class Smp_Node;

namespace side_panel {

// "rev%3d" with the revision index of the node's product; empty for an unchanged product, one
// without a revision index, or no product.
std::u16string revision_text(const Ifc_Tree_Node* node);
// The type caption's colour for the change flags: added red, deleted blue, changed their mix,
// moved orange; clNotSet otherwise.
TColor change_color(uint16_t change_flags);
// A space's long name and a line feed before the description; the description alone otherwise.
std::u16string model_node_description(const Ifc_Tree_Node* node);
// Whether the structure view gives the node a row: property branches never; with only active
// objects, an inactive node nor an element without a box of its own under an inactive one.
bool shown_in_structure(const Smp_Node* node, const Smp_Node* root, bool only_active);
// A floating rectangle as it is when it touches a screen; else moved onto the nearest one.
QRect rect_on_screens(const QRect& rect, const std::vector<QRect>& screens);

}  // namespace side_panel

// A layer node's description; for a space, its long name and a line feed before it.
std::u16string layer_node_description_text(const Lay_Tree_Node* node);
