#pragma once
// A built model as text, for comparing two builds byte for byte: every tree node in pre-order,
// every object of the id table with its class and what the interface answers of it, and the
// geometry figures of every product once its geometry ran.
#include <cstdio>
#include <string>
#include <typeinfo>

#include "foundation/codepage.h"
#include "geometry/product_figures.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"

namespace model_dump {

inline std::string utf8(const char16_t* text) { return text ? utf16_to_utf8(text) : "(null)"; }

inline std::string object_line(Ifc_Node& o) {
  std::u16string value;
  o.get_value_text(value);
  const char* unit = o.get_unit_label();
  char figures[256];
  std::snprintf(figures, sizeof figures, " kind=%d dims=%.9g,%.9g,%.9g,%.9g,%.9g",
                o.is_product() ? static_cast<Ifc_Root&>(o).element_kind() : -1, o.get_depth(),
                o.get_length(), o.get_width(), o.get_height(), o.get_radius());
  return std::to_string(o.id()) + " " + typeid(o).name() + " type=" + std::to_string(o.type_id()) +
         " name=" + utf8(o.get_name()) + " desc=" + utf8(o.get_description()) +
         " value=" + utf16_to_utf8(value) + " unit=" + (unit ? unit : "(null)") + figures;
}

inline std::string product_line(Ifc_Product& p) {
  Product_Figures f;
  if (!product_figures(p, f)) return " no-mesh";
  char line[320];
  std::snprintf(line, sizeof line, " triangles=%llu box=%.6f,%.6f,%.6f,%.6f,%.6f,%.6f v=%.6f a=%.6f",
                static_cast<unsigned long long>(f.triangles), f.min.x, f.min.y, f.min.z, f.max.x,
                f.max.y, f.max.z, f.volume, f.area);
  return line;
}

// The whole model; `with_geometry` adds each product's figures.
inline std::string dump(Ifc_Tree& tree, bool with_geometry) {
  std::string out;
  for (Smp_Node* s = tree.first_root(); s; s = s->next_in_tree()) {
    auto* n = static_cast<Ifc_Tree_Node*>(s);
    out += "N " + std::to_string(n->level()) + " " + std::to_string(n->entity_id()) + " " +
           std::to_string(n->type_id()) + " s=" + std::to_string(n->state()) +
           " c=" + std::to_string(n->child_count()) + " name=" + utf8(n->get_name()) +
           " desc=" + utf8(n->get_description());
    if (Ifc_Node* o = n->object()) {
      out += " object=" + std::to_string(o->id());
      if (with_geometry && o->is_product()) out += product_line(*static_cast<Ifc_Product*>(o));
    }
    out += "\n";
  }
  Dptr_vct<Ifc_Node*>& objects = tree.objects();
  for (uint32_t id = 1; id < objects.count(); ++id)
    if (Ifc_Node* o = objects[id]) out += "O " + object_line(*o) + "\n";
  return out;
}

}  // namespace model_dump
