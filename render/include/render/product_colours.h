#pragma once
// The product colour policy: fills the face and edge colours of a product's display records from
// its kind, style colours, selection, measurement, overrides, the view options and the revision
// flags. The renderer only tests the alpha bytes (255 opaque, 1-254 transparent, 0 not drawn).
// Main thread.
#include "math/rgba.h"
#include "render/view_options.h"

class Ifc_Product;

using Product_Colour_Function = void (*)(Ifc_Product& product, const ViewOptions& options);

// Colours by element kind, style colours, selection, measurement, background and revision flags.
void colour_by_kind(Ifc_Product& product, const ViewOptions& options);
// The schedule view's policy: only products given a colour are drawn, with faint edges.
void colour_plain(Ifc_Product& product, const ViewOptions& options);

// The policy in force (colour_by_kind unless the window chooses colour_plain).
extern Product_Colour_Function product_colour_function;
