// The representation items of products during the model-tree build: whether a product has a
// shape of its own, and the colour passes (material colours from their definition
// representations, material colours onto the geometry of each product, styled-item colours).
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "tree_colours.h"

namespace {

// Calls fn on the object of each element of list attribute i of the record.
template <class Fn>
void for_each_listed(const Step_Entity* record, int i, Fn fn) {
  const uint32_t n = step_param_list_size(record, i);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Entity* e = step_param_list_entity(record, i, int(j));
    if (e) fn(e);
  }
}

// Each item of each representation of the product representation.
template <class Fn>
void for_each_item(const Ifc_Product_Representation* shape, Fn fn) {
  const Dptr_vct<Ifc_Representation*>& reps = shape->representations();
  for (uint32_t r = 0; r < reps.count(); ++r) {
    if (!reps[r]) continue;
    for (Ifc_Representation_Item* item : reps[r]->items()) fn(item);
  }
}

// Geometric and mapped items take the colour; other items have none to take.
void paint_item(Ifc_Representation_Item* item, const Rgba& colour) {
  item->set_style_colour(colour);
}

// Materials without a colour take the first colour of their styled representations.
void colour_materials() {
  const uint32_t count = step_store_count();
  for (uint32_t i = 1; i < count; ++i) {
    const Step_Entity* e = step_store_get(i);
    if (!e || e->type_id != ifc_type::IfcMaterialDefinitionRepresentation) continue;
    auto* material = dynamic_cast<Ifc_Material*>(ifc_attribute_object(e, 3));
    if (!material || material->has_colour) continue;
    for_each_listed(e, 2, [&](const Step_Entity* rep) {
      if (rep->type_id != ifc_type::IfcStyledRepresentation) return;
      for_each_listed(rep, 3, [&](const Step_Entity* item) {
        if (material->has_colour || item->type_id != ifc_type::IfcStyledItem) return;
        auto* styled = dynamic_cast<Ifc_Styled_Item*>(ifc_get_or_create(item));
        if (styled) material->has_colour = styled->get_colour(material->colour) ? 1 : 0;
      });
    });
  }
}

// The material of a material node's object: a material, or a layer's material.
const Ifc_Material* material_of(const Ifc_Node* object) {
  if (const auto* m = dynamic_cast<const Ifc_Material*>(object)) return m;
  if (const auto* l = dynamic_cast<const Ifc_Material_Layer*>(object)) return l->material();
  return nullptr;
}

void paint_products_below(Ifc_Tree_Node* product_node, const Rgba& colour) {
  Smp_Node* end = product_node->next_after_subtree();
  for (Smp_Node* s = product_node; s && s != end; s = s->next_in_tree()) {
    Ifc_Product* product = static_cast<Ifc_Tree_Node*>(s)->get_product();
    if (product && product->representation())
      for_each_item(product->representation(),
                    [&](Ifc_Representation_Item* item) { paint_item(item, colour); });
  }
}

// Each product's geometry, sub-products included, takes the colours of its material nodes.
void colour_products_by_material(Ifc_Tree_Node* project_node) {
  Smp_Node* end = project_node->next_after_subtree();
  for (Smp_Node* s = project_node; s && s != end; s = s->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(s);
    if (!node->is_product()) continue;
    for (Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node()) {
      if (c->type_id() != ifc_type::Ost_LayerNode) continue;
      Smp_Node* c_end = c->next_after_subtree();
      for (Smp_Node* m = c; m && m != c_end; m = m->next_in_tree()) {
        const Ifc_Material* material = material_of(static_cast<Ifc_Tree_Node*>(m)->object());
        if (material && material->has_colour) paint_products_below(node, material->colour);
      }
    }
  }
}

// Styled items colour the item they name; applied last, so they win over materials.
void colour_styled_items() {
  const uint32_t count = step_store_count();
  for (uint32_t i = 1; i < count; ++i) {
    const Step_Entity* e = step_store_get(i);
    if (!e || e->type_id != ifc_type::IfcStyledItem) continue;
    auto* styled = dynamic_cast<Ifc_Styled_Item*>(ifc_get_or_create(e));
    if (!styled || !styled->item()) continue;
    Rgba colour;
    auto* item = dynamic_cast<Ifc_Representation_Item*>(styled->item());
    if (item && styled->get_colour(colour)) paint_item(item, colour);
  }
}

}  // namespace

bool product_has_own_shape(const Ifc_Product* product) {
  if (!product->representation()) return false;
  bool own = false;
  for_each_item(product->representation(), [&](const Ifc_Representation_Item* item) {
    own = own || item->type_id() != ifc_type::IfcBoundingBox;
  });
  return own;
}

void tree_colour_passes(Ifc_Tree_Node* project_node) {
  colour_materials();
  colour_products_by_material(project_node);
  colour_styled_items();
}
