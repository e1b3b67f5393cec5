#pragma once
// One JSON line per meshed product of a model whose geometry was generated, in the form of the
// reference engines' dumps: guid, type, step_id, triangles, bbox [minx, miny, minz, maxx, maxy,
// maxz], volume and area, in metres and in the file's own frame (the recentring undone).
// Openings are left out.
#include <cstdio>
#include <string>

#include "foundation/codepage.h"
#include "geometry/product_figures.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"

inline std::string json_text(const char16_t* text) {
  std::string out;
  for (char c : utf16_to_utf8(text ? text : u"")) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out;
}

inline void dump_product(std::FILE* out, Ifc_Product& product, const char16_t* guid) {
  Product_Figures f;
  if (!product_figures(product, f)) return;
  std::fprintf(out,
               "{\"guid\":\"%s\",\"type\":\"%s\",\"step_id\":%llu,\"triangles\":%llu,"
               "\"bbox\":[%.4f,%.4f,%.4f,%.4f,%.4f,%.4f],\"volume\":%.6f,\"area\":%.6f}\n",
               json_text(guid).c_str(), ifc_type_name(product.type_id()),
               static_cast<unsigned long long>(product.file_id()),
               static_cast<unsigned long long>(f.triangles), f.min.x, f.min.y, f.min.z, f.max.x,
               f.max.y, f.max.z, f.volume, f.area);
}

inline void dump_products(std::FILE* out, const Ifc_Tree& tree) {
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    Ifc_Product* product = node->get_product();
    if (product && !node->is_opening()) dump_product(out, *product, product_figures_guid(*node));
  }
}
