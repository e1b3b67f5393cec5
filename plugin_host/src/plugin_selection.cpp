// Plug-ins colour, hide, show, activate and select objects. The setters record their effect on
// the nodes and products (through the view's own operations) and leave the side panel and the
// redraw to invalidate, so that a plug-in changes many things and redraws once.
#include <unordered_set>
#include <vector>

#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "plugin_support.h"
#include "property_rows.h"
#include "render/ifc_renderer.h"
#include "render/product_colours.h"

namespace plugin {

// Turns the object ids a plug-in passes into tree nodes and changes their colour, visibility,
// activity and selection. Node_Set resolves an id: the selection id and the all-objects id give
// many nodes and mark the set as pseudo, another id gives its node, with the subtree on request,
// and an unknown id gives none. Work on single nodes is done at once, while wider effects are left
// as marks on the plug-in, such as colours_dirty and project_node. Plugin::invalidate has to
// follow the setters: it uses up those marks, updates the side panel and asks for the redraw.
Node_Set::Node_Set(const PluginContainer& container, ObjectId id, bool pseudo_ids, bool subtree) {
  IfcRenderer* view = container.renderer();
  if (pseudo_ids && id != 0 && id == container.get_selected_id()) {
    // The nodes are copied, so the set does not change when the view's selection does. Without a
    // view the set is empty but still pseudo.
    if (view) nodes_.assign(view->selecting.selection.begin(), view->selecting.selection.end());
    pseudo_ = true;
  } else if (pseudo_ids && id != 0 && id == container.get_all_objects_id()) {
    for (const auto& [key, node] : container.id_map()) nodes_.push_back(node);
    pseudo_ = true;
  } else if (Ifc_Tree_Node* node = container.find_node(id)) {
    nodes_.push_back(node);
    if (subtree) {
      // The end is the first node behind the subtree, or null when the subtree is the last of the
      // tree, hence both tests in the loop. For A with children B and C and a sibling D, the end
      // is D and the loop adds B and C.
      const Smp_Node* end = node->next_after_subtree();
      for (Smp_Node* n = node->next_in_tree(); n && n != end; n = n->next_in_tree())
        nodes_.push_back(static_cast<Ifc_Tree_Node*>(n));
    }
  }
}

namespace {

// Plug-ins pass these as plain numbers; any other number falls to the default branches below and
// changes nothing.
enum Visibility : int32_t { hidden = 0, visible = 1, translucent = 2 };

// The product's display colours from its kind, overrides and the view's options.
void recolour(const PluginContainer& container, Ifc_Product* product) {
  IfcRenderer* view = container.renderer();
  if (product && view && product_colour_function)
    product_colour_function(*product, view->view_options);
}

// Red is the lowest byte: 0x102030 gives red 48, green 32 and blue 16. The top byte is ignored
// here, since alpha comes separately.
Rgba colour_of(uint32_t bgr, uint8_t alpha) {
  return Rgba{uint8_t(bgr & 0xFF), uint8_t((bgr >> 8) & 0xFF), uint8_t((bgr >> 16) & 0xFF), alpha};
}

// Sets (or with `on` false, removes) the override of every product of the set.
void override_colours(const PluginContainer& container, const Node_Set& set, bool on,
                      Rgba colour) {
  for (Ifc_Tree_Node* node : set.nodes()) {
    Ifc_Product* product = node->get_product();
    if (!product) continue;
    product->colour_override = on ? 1 : 0;
    // Removing an override leaves the old colour stored; the cleared flag is what makes
    // get_object_color pass over it. Both fields must be set before recolour, which derives the
    // display colours from them.
    if (on) product->override_colour = colour;
    recolour(container, product);
  }
}

// Visibility of one node by the view's own operations; other types change nothing.
void show_as(IfcRenderer& view, Ifc_Tree_Node* node, bool descendants, int32_t visibility) {
  switch (visibility) {
    case hidden: view.hide_node(node, descendants); break;
    case visible: view.show_node(node, descendants); break;
    case translucent: view.show_node_transparent(node, descendants); break;
    default: break;
  }
}

// The selection id's or the all-objects id's visibility: the view's commands on the selected
// or on all objects.
void show_pseudo_as(const PluginContainer& container, IfcRenderer& view, ObjectId id,
                    int32_t visibility) {
  // The caller has already found the id to be one of the two pseudo ids, so whatever is not the
  // selection id means all objects.
  const bool selection = id == container.get_selected_id();
  switch (visibility) {
    case hidden: selection ? view.hide_selected() : view.hide_all(); break;
    case visible: selection ? view.show_selected() : view.show_all(); break;
    case translucent: selection ? view.show_selected_transparent() : view.show_all_transparent(); break;
    default: break;
  }
}

bool is_project(const Ifc_Tree_Node* node) {
  return node && node->type_id() == ifc_type::IfcProject;
}

}  // namespace

// ---- colours

void Plugin::set_color(ObjectId id, uint32_t color, bool transparent) {
  DisableEvents guard(*this);
  // Transparent means alpha 102 of 255, which is 40 percent opacity. The top byte of `color` plays
  // no part, unlike in set_object_color.
  override_colours(*container, Node_Set(*container, id, true, true), true,
                   colour_of(color, transparent ? 102 : 255));
}

void Plugin::set_color_object(ObjectId id, uint32_t color, bool transparent) {
  DisableEvents guard(*this);
  // Only the node's own product is coloured, and the pseudo ids get no special treatment: they go
  // to find_node like any other id.
  override_colours(*container, Node_Set(*container, id, false, false), true,
                   colour_of(color, transparent ? 102 : 255));
}

void Plugin::set_default_color(ObjectId id) {
  DisableEvents guard(*this);
  override_colours(*container, Node_Set(*container, id, true, true), false, {});
}

void Plugin::set_object_color(ObjectId id, uint32_t color, bool recursive) {
  DisableEvents guard(*this);
  // Alpha 1 is the override that keeps each record's own alpha: a plug-in's alpha 1 becomes 2.
  uint8_t alpha = uint8_t(color >> 24);
  // For example 0x80102030 keeps its alpha of 128, while 0x01102030 is stored with alpha 2.
  if (alpha == 1) alpha = 2;
  override_colours(*container, Node_Set(*container, id, true, recursive), true,
                   colour_of(color, alpha));
}

void Plugin::set_object_color_rgb(ObjectId id, uint32_t color, bool recursive) {
  DisableEvents guard(*this);
  // Alpha 1 is passed on purpose here: the colour changes and each record keeps its own alpha.
  override_colours(*container, Node_Set(*container, id, true, recursive), true, colour_of(color, 1));
}

void Plugin::set_object_default_color(ObjectId id, bool recursive) {
  DisableEvents guard(*this);
  override_colours(*container, Node_Set(*container, id, true, recursive), false, {});
}

int32_t Plugin::get_object_color(ObjectId id, uint8_t* rgba) {
  Ifc_Tree_Node* node = container->find_node(id);
  Ifc_Product* product = node ? node->get_product() : nullptr;
  // The four bytes are written only when the product has an override; otherwise the caller's
  // buffer keeps its content. The result is 0 either way, so a caller can preset the buffer to
  // tell the cases apart.
  if (product && product->colour_override && rgba) {
    const Rgba& c = product->override_colour;
    rgba[0] = c.r;
    rgba[1] = c.g;
    rgba[2] = c.b;
    rgba[3] = c.a;
  }
  return 0;
}

void Plugin::use_selection_color(bool on) {
  IfcRenderer* view = container->renderer();
  if (view) view->view_options.selection_colour = on;
  if (Shell* shell = container->shell()) shell->plugin_show_selection_colour(on);
}

// ---- visibility

void Plugin::set_visible(ObjectId id, int32_t visibility) {
  set_object_visible(id, visibility, true);
}

void Plugin::set_object_visible(ObjectId id, int32_t visibility, bool recursive) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!view) return;
  // The subtree is not collected even for a recursive call, because the view's operations take the
  // descendants flag themselves and need only the top node.
  const Node_Set set(*container, id, true, false);
  if (set.pseudo()) {
    show_pseudo_as(*container, *view, id, visibility);
    colours_dirty = true;
    return;
  }
  if (set.nodes().empty()) return;
  Ifc_Tree_Node* node = set.nodes().front();
  show_as(*view, node, recursive, visibility);
  // A single product is recoloured at once; for a subtree one full colour update in invalidate
  // replaces the work per node.
  if (recursive) colours_dirty = true;
  else recolour(*container, node->get_product());
}

void Plugin::set_visible_object(ObjectId id, int32_t visibility) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  Ifc_Tree_Node* node = container->find_node(id);
  if (!view || !node) return;
  show_as(*view, node, false, visibility);
  recolour(*container, node->get_product());
}

void Plugin::set_visible_many(const ObjectId* ids, uint32_t count, int32_t visibility) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!ids || !view) return;
  for (uint32_t i = 0; i < count; ++i)
    if (Ifc_Tree_Node* node = container->find_node(ids[i])) show_as(*view, node, true, visibility);
  // One mark serves the whole list, since each node was changed with its descendants;
  // set_visible_many_objects recolours product by product instead.
  colours_dirty = true;
}

void Plugin::set_visible_many_objects(const ObjectId* ids, uint32_t count, int32_t visibility) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!ids || !view) return;
  for (uint32_t i = 0; i < count; ++i) {
    if (Ifc_Tree_Node* node = container->find_node(ids[i])) {
      show_as(*view, node, false, visibility);
      recolour(*container, node->get_product());
    }
  }
}

void Plugin::set_object_active(ObjectId id, bool active, bool recursive) {
  DisableEvents guard(*this);
  // Set before the id is resolved, so the next invalidate refreshes the shell even when the id
  // finds no node.
  visibility_changed = true;
  const Node_Set set(*container, id, true, recursive);
  for (Ifc_Tree_Node* node : set.nodes()) node->set_active(active);
  if (set.pseudo() || recursive) {
    colours_dirty = true;
  } else if (!set.nodes().empty()) {
    recolour(*container, set.nodes().front()->get_product());
  }
}

// ---- selection

void Plugin::select(ObjectId id, bool selected) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!view) return;
  // The zero test keeps id 0 from passing as the selection when get_selected_id itself answers 0.
  if (id != 0 && id == container->get_selected_id()) {
    if (selected) {
      // The loop runs over a copy because select_node works on the very selection being read. The
      // calls pass false as their last flag and one rebuild_selection follows them all.
      const std::vector<Ifc_Tree_Node*> again(view->selecting.selection.begin(),
                                              view->selecting.selection.end());
      for (Ifc_Tree_Node* node : again) view->select_node(node, true, true, false);
      view->rebuild_selection();
    } else {
      view->clear_selection();
    }
  } else if (id != 0 && id == container->get_all_objects_id()) {
    Ifc_Tree* model = view->scene.model;
    auto* root = model ? static_cast<Ifc_Tree_Node*>(model->first_root()) : nullptr;
    if (selected && root) view->select_node(root, true, true, true);
    else if (!selected) view->clear_selection();
  } else if (Ifc_Tree_Node* node = container->find_node(id)) {
    view->select_node(node, selected, true, true);
    // Remembered whether the project is selected or unselected; invalidate then shows it in place
    // of the first selected object.
    if (is_project(node)) project_node = node;
  }
  // An unknown id gets here too, so the selection change is fired even when nothing was selected
  // or unselected.
  colours_dirty = true;
  container->fire_selection_change(nullptr);
}

void Plugin::unselect_openings(ObjectId id) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!view) return;
  const bool pseudo =
      id != 0 && (id == container->get_selected_id() || id == container->get_all_objects_id());
  Ifc_Tree_Node* node = pseudo ? nullptr : container->find_node(id);
  // An id of no object must not reach the view: null there means the whole model.
  if (!pseudo && !node) return;
  // Both pseudo ids arrive here as null, so the selection id also covers the openings of the whole
  // model.
  view->unselect_openings(node);
  colours_dirty = true;
  container->fire_selection_change(nullptr);
}

void Plugin::select_many(const ObjectId* ids, uint32_t count, int32_t mode) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!ids || count == 0 || !view) return;
  std::vector<Ifc_Tree_Node*> nodes;
  nodes.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (Ifc_Tree_Node* node = container->find_node(ids[i])) nodes.push_back(node);
  // Every id gets the same flag: a node whose ancestor is listed too is reached by the
  // ancestor's walk, unless it is an opening the walk leaves out. A whole model's list then
  // walks the tree once, not once per level.
  const std::unordered_set<Ifc_Tree_Node*> listed(nodes.begin(), nodes.end());
  // Take a listed storey, a wall in it and an opening in that wall. With mode 1 only the storey is
  // walked; with any other mode the opening gets a call of its own, as the storey's walk leaves it
  // out.
  auto reached_from_above = [&](const Ifc_Tree_Node* node) {
    if (node->is_opening() && mode != 1) return false;
    for (const Ifc_Tree_Node* p = node->parent_node(); p; p = p->parent_node())
      if (listed.count(const_cast<Ifc_Tree_Node*>(p))) return true;
    return false;
  };
  for (Ifc_Tree_Node* node : nodes) {
    if (is_project(node)) project_node = node;
    // Mode 1 selects with openings, a higher mode selects without them, and 0 or less unselects.
    if (!reached_from_above(node)) view->select_node(node, mode > 0, mode == 1, false);
  }
  view->rebuild_selection();
  colours_dirty = true;
  container->fire_selection_change(nullptr);
}

void Plugin::apply_select_rules() {
  if (Shell* shell = container->shell()) shell->plugin_apply_selection_display();
}

// ---- applying the pending changes

namespace {

// The row a pending property choice names under the object's property branch: the set's row
// (property index < 0) or the row of its property. Null when there is none.
Ifc_Tree_Node* property_row(const Ifc_Tree_Node* object, const Plugin::Property_Row& choice) {
  Ifc_Tree_Node* set = object ? property_set_node(*object, choice.set_index) : nullptr;
  if (set == nullptr || choice.property_index < 0) return set;
  return property_row_node(*set, choice.property_index);
}

}  // namespace

void Plugin::invalidate() {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  Shell* shell = container->shell();
  // Without a view the marks stay set and wait for a later call.
  if (!view) return;
  if (colours_dirty) {
    colours_dirty = false;
    view->update_colors(&view->view_options);
  }
  view->pick.highlighted_product = nullptr;
  if (visibility_changed) {
    if (shell) shell->plugin_refresh_after_visibility_change();
    visibility_changed = false;
  }
  Ifc_Tree_Node* current =
      view->selecting.selection.count() > 0 ? view->selecting.selection[0] : nullptr;
  // The project wins over the first selected object, and the property row below is looked up under
  // whichever of the two is shown.
  if (project_node) current = project_node;
  if (shell) shell->plugin_show_current_object(current);
  if (pending_property_row.set_index >= 0) {
    Ifc_Tree_Node* row = property_row(current, pending_property_row);
    if (row && shell) {
      const bool set_row = pending_property_row.property_index < 0;
      // The last argument is 2 only for the value column of a property. A choice of set 0,
      // property 3 and the value column gives 2; property -1 names the set's own row and gives 1.
      shell->plugin_show_property_row(row, set_row || !pending_property_row.value_column ? 1 : 2);
    }
    // Dropped even when no row was found, so that an old choice does not take effect on an object
    // shown later.
    pending_property_row.set_index = -1;
  }
  project_node = nullptr;
  // Inside a draw pass the frame that runs must end first: the restart follows the paint.
  if (container->in_draw_pass()) {
    PluginContainer* owner = container;
    // The task holds the container, not the plug-in, and asks for the view again when it runs,
    // because the view may be gone by then.
    owner->run_after_current_event([owner] {
      if (IfcRenderer* v = owner->renderer()) v->invalidate(false);
    });
  } else {
    view->invalidate(false);
  }
}

}  // namespace plugin
