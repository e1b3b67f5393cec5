#pragma once
// The colours the 3D view draws a compared product in, by its revision change flags. The view
// colours products from this table and the legend of the change-kind buttons draws its swatches
// from it, so the two cannot drift apart. (The tree's row shades are another, paler set.)
#include <cstdint>
#include "foundation/revision_flags.h"

namespace change_colours {

// The flags of a product's revision change.
inline constexpr uint32_t unchanged = revision_flag::unchanged;
inline constexpr uint32_t deleted = revision_flag::deleted;
inline constexpr uint32_t added = revision_flag::added;
inline constexpr uint32_t geometry_older = revision_flag::geometry_old;
inline constexpr uint32_t geometry_newer = revision_flag::geometry_new;
inline constexpr uint32_t identity_or_material =
    revision_flag::identity_old | revision_flag::identity_new;
inline constexpr uint32_t properties =
    revision_flag::properties_old | revision_flag::properties_new;

struct Colour {
  uint8_t r, g, b, a;
};

// The edge alpha of a row: its own, or with edges shown a fixed faint one or the view's face
// alpha (none when edges are off).
enum class Edge_Alpha : uint8_t { own, faint_with_edges, view_alpha_with_edges };

struct Row {
  uint32_t flags;
  Colour face;
  Colour edge;
  Edge_Alpha edge_alpha;
};

// Tested in this order; the first row that meets a product's flags colours it. Deleted and added
// products keep their edges whatever the view says: their outline is what marks them.
inline constexpr Row rows[] = {
    {deleted, {250, 74, 46, 255}, {174, 0, 0, 255}, Edge_Alpha::own},
    {added, {74, 133, 230, 255}, {0, 56, 153, 255}, Edge_Alpha::own},
    {geometry_older, {255, 0, 0, 26}, {128, 0, 0, 0}, Edge_Alpha::faint_with_edges},
    {geometry_newer, {0, 0, 255, 26}, {0, 0, 128, 0}, Edge_Alpha::faint_with_edges},
    {identity_or_material,
     {97, 215, 210, 255},
     {20, 138, 133, 0},
     Edge_Alpha::view_alpha_with_edges},
    {properties, {255, 128, 0, 255}, {179, 51, 0, 0}, Edge_Alpha::view_alpha_with_edges},
};

// A compared product that meets no row (the alphas are the view's).
inline constexpr Colour unchanged_face{255, 255, 255, 255};
inline constexpr Colour unchanged_edge{128, 128, 128, 255};

// The face colour the view gives a product with these flags (the unchanged one when no row
// meets them).
constexpr Colour face_of(uint32_t flags) {
  for (const Row& row : rows)
    if ((flags & row.flags) != 0) return row.face;
  return unchanged_face;
}

}  // namespace change_colours
