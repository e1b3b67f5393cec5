// The two product colour policies and the setters they write through.
#include "render/product_colours.h"

#include <algorithm>

#include "foundation/change_colours.h"
#include "foundation/ifc_config.h"
#include "geometry/kind_colours.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "math/matrix.h"

// Starts as colour_by_kind; colour_plain has the same signature, so either policy can be installed
// here.
Product_Colour_Function product_colour_function = colour_by_kind;

namespace {

constexpr Rgba measured_face{239, 129, 168, 255};
constexpr Rgba measured_edge{119, 64, 84, 255};
constexpr Rgba selected_transparent_face{128, 255, 128, 26};
// The element kind of areas; its palette entry is transparent.
constexpr int32_t areas_kind = 12;

// Calls f(face, edge) for the colours of every owned and mapped record.
template <class F>
void for_each_colour(Ifc_Product& product, F f) {
  for (IfcGeometricObject& record : product.geometric_records())
    f(record.face_colour, record.edge_colour);
  for (IfcMappedObject& instance : product.mapped_records())
    f(instance.face_colour, instance.edge_colour);
}

// Only the alphas go to zero; the red, green and blue values stay. Nothing may raise an alpha
// afterwards, so callers return straight away.
void hide(Ifc_Product& product) {
  for_each_colour(product, [](Rgba& face, Rgba& edge) {
    face.a = 0;
    edge.a = 0;
  });
}

bool is_opening(const Ifc_Product& product) {
  return is_opening_type(product.type_id());
}

// Without a configuration the result is 0, which counts as a light background: only 3 and 4 are
// treated as dark.
int32_t background_scheme_setting() {
  const Ifc_Config* config = program_config();
  return config ? config->back_color : 0;
}

// Kind palette, style colours, the plug-in override.
void base_colours(Ifc_Product& product, const Ifc_Tree_Node& node, const ViewOptions& options) {
  const Ifc_Tree_Node* parent = node.parent_node();
  const Ifc_Product* parent_product = parent ? parent->get_product() : nullptr;
  // A product whose parent node has a product takes the parent's kind, so parts are coloured like
  // the whole they belong to. The areas test further down looks at the product's own kind instead.
  const int32_t kind = parent_product ? parent_product->element_kind() : product.element_kind();
  Rgba face, edge;
  kind_colour(kind, face, edge);
  product.set_colours(face, edge);
  if (options.own_colours) {
    for (IfcGeometricObject& record : product.geometric_records()) record.apply_base_colour();
    for (IfcMappedObject& instance : product.mapped_records()) instance.apply_base_colour();
    if (product.element_kind() == areas_kind) {
      Rgba areas_face, areas_edge;
      kind_colour(areas_kind, areas_face, areas_edge);
      // The palette alpha acts as a cap: an opaque style becomes see-through, while a style
      // already fainter than the palette keeps its own alpha.
      for_each_colour(product, [&](Rgba& f, Rgba&) { f.a = std::min(f.a, areas_face.a); });
    }
  }
  if (product.colour_override) {
    const Rgba& o = product.override_colour;
    // The edge is the override at half brightness and opaque: 200, 100, 51 gives 100, 50, 25.
    const Rgba override_edge{uint8_t(o.r / 2), uint8_t(o.g / 2), uint8_t(o.b / 2), 255};
    // Alpha byte 1: the override sets the red, green and blue only.
    if (o.a == 1) {
      product.set_face_rgb(o, override_edge);
    } else {
      product.set_colours(o, override_edge);
    }
  }
}

// On dark backgrounds see-through edges are lightened towards white.
void lighten_edges(Ifc_Product& product, int32_t scheme) {
  const float t = scheme == 3 ? 0.5f : 0.25f;
  constexpr uint32_t white = 0x00FFFFFF;
  // The new edge colour is computed from the face, not from the old edge. The edge alpha is left
  // alone, so the limits applied later still decide whether the edge shows.
  for_each_colour(product, [&](Rgba& face, Rgba& edge) {
    const uint8_t in[4] = {face.r, face.g, face.b, face.a};
    uint8_t out[4];
    OpenGL::lerp_color(out, in, white, t);
    edge.r = out[0];
    edge.g = out[1];
    edge.b = out[2];
  });
}

// The alpha limits of the view and of transparent nodes.
void limit_alphas(Ifc_Product& product, const Ifc_Tree_Node& node, const ViewOptions& options,
                  int32_t scheme, uint8_t& face_limit, uint8_t& edge_limit) {
  const bool dark = scheme == 3 || scheme == 4;
  face_limit = options.alpha;
  edge_limit = options.edges ? 255 : 0;
  if (options.alpha == 0) {
    // Set even when edges are switched off, since the faces are invisible here and the product
    // would otherwise vanish.
    edge_limit = 255;
    // Fully transparent products keep visible edges in their own colour; very light ones keep
    // their darker edge.
    if (!dark) {
      for_each_colour(product, [](Rgba& face, Rgba& edge) {
        // The weights add up to 255, so the result stays within 0 to 255. A face of 239, 129, 168
        // gives 166 and its edge takes the face colour; white gives 255 and keeps its edge. The
        // copy includes the face alpha, so it has to come before the faces are limited to 0 below.
        const int luminance = (76 * face.r + 150 * face.g + 29 * face.b) / 255;
        if (luminance <= 230) edge = face;
      });
    }
  }
  if (node.is_transparent()) {
    face_limit = std::min<uint8_t>(26, face_limit);
    const uint8_t edge_cap = scheme == 3 ? 64 : scheme == 4 ? 32 : 26;
    // With edges switched off the limit is already 0 and the minimum keeps it there.
    edge_limit = std::min(edge_cap, edge_limit);
  }
  const uint8_t f = face_limit, e = edge_limit;
  // The minimum can only lower an alpha, so colours that were already fainter than the limits stay
  // as they are.
  for_each_colour(product, [&](Rgba& face, Rgba& edge) {
    face.a = std::min(face.a, f);
    edge.a = std::min(edge.a, e);
  });
}

constexpr uint8_t faint_change_alpha = 26;

constexpr Rgba rgba_of(change_colours::Colour c) { return Rgba{c.r, c.g, c.b, c.a}; }

// The revision-change colours replace the others.
void change_colouring(Ifc_Product& product, const ViewOptions& options, uint8_t face_limit,
                      uint8_t edge_limit) {
  // Only the flags the view shows count; a product with none of them disappears instead of being
  // drawn as unchanged.
  const uint32_t shown = product.change_flags() & options.class_mask;
  if (shown == 0) {
    hide(product);
    return;
  }
  using change_colours::Edge_Alpha;
  // The first row sharing a flag wins, so the order of the table is the priority for products with
  // several flags.
  for (const change_colours::Row& row : change_colours::rows) {
    if ((shown & row.flags) == 0) continue;
    Rgba edge = rgba_of(row.edge);
    switch (row.edge_alpha) {
      case Edge_Alpha::own:
        break;
      case Edge_Alpha::faint_with_edges:
        edge.a = options.edges ? faint_change_alpha : 0;
        break;
      case Edge_Alpha::view_alpha_with_edges:
        edge.a = options.edges ? options.alpha : 0;
        break;
    }
    // The face alpha comes from the row, so the limits of the view and of transparent nodes do not
    // reach it.
    product.set_colours(rgba_of(row.face), edge);
    return;
  }
  Rgba face = rgba_of(change_colours::unchanged_face), edge = rgba_of(change_colours::unchanged_edge);
  face.a = face_limit;
  edge.a = edge_limit;
  product.set_colours(face, edge);
}

}  // namespace

// The order of the steps is the priority: hidden nodes first, then measured, then selected
// products, and the alpha limits only for what is left. A measured product skips both the palette
// and the selection colour.
void colour_by_kind(Ifc_Product& product, const ViewOptions& options) {
  const Ifc_Tree_Node* node = product.tree_node();
  if (!node || !node->is_visible() || !node->is_active()) {
    hide(product);
    return;
  }
  if (product.measured) {
    product.set_colours(measured_face, measured_edge);
  } else {
    base_colours(product, *node, options);
    if (node->is_selected() && options.selection_colour) {
      if (node->is_transparent()) {
        product.set_colours(selected_transparent_face, selection_edge_colour);
      } else {
        product.set_face_rgb(selection_face_colour, selection_edge_colour);
      }
      // Returning here keeps a selected product out of the alpha limits and change colours, and
      // shows a selected opening that the next test would hide.
      return;
    }
  }
  if (is_opening(product)) {
    hide(product);
    return;
  }
  const int32_t scheme = background_scheme_setting();
  const bool dark = scheme == 3 || scheme == 4;
  const bool grid_without_override =
      product.type_id() == ifc_type::IfcGrid && !product.colour_override;
  if (dark && (options.alpha != 255 || node->is_transparent() || grid_without_override))
    lighten_edges(product, scheme);
  uint8_t face_limit = 0, edge_limit = 0;
  limit_alphas(product, *node, options, scheme, face_limit, edge_limit);
  // Comes last because it replaces whole colours; the limits are handed over since the earlier
  // limiting is overwritten.
  if (options.show_changes) change_colouring(product, options, face_limit, edge_limit);
}

void colour_plain(Ifc_Product& product, const ViewOptions& options) {
  const Ifc_Tree_Node* node = product.tree_node();
  const int32_t type = product.type_id();
  // Unlike colour_by_kind this does not ask whether the node is visible, only whether it is
  // active.
  const bool drawable =
      node && node->is_active() && !is_opening(product) && type != ifc_type::IfcSpace;
  if (!drawable) {
    hide(product);
    return;
  }
  if (node->is_selected() && !product.measured && options.selection_colour) {
    product.set_colours(selection_face_colour, selection_edge_colour);
    return;
  }
  const Rgba& face = product.override_colour;
  // A face alpha of 0 is copied to the edge, so neither is seen; otherwise the edge is half as
  // bright with alpha 32.
  const Rgba edge =
      face.a != 0 ? Rgba{uint8_t(face.r / 2), uint8_t(face.g / 2), uint8_t(face.b / 2), 32} : face;
  product.set_colours(face, edge);
}
