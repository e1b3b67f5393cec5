#include <gtest/gtest.h>

#include <memory>

#include "entity_fixture.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/specific_property_generator.h"

using fixture::P;

TEST(IfcTree, ElementTypesAreFiledIntoCategories) {
  struct Case {
    int32_t type;
    int32_t category;  // pseudo-type of the category node; 0: appended directly
  } cases[] = {
      {ifc_type::IfcWallStandardCase, ifc_type::Ost_Sciany},
      {ifc_type::IfcBeam, ifc_type::Ost_Belki},
      {ifc_type::IfcCurtainWall, ifc_type::Ost_ScianyOslonowe},
      {ifc_type::IfcFlowTerminal, ifc_type::Ost_Pozostale},
      {ifc_type::IfcLightFixture, ifc_type::Ost_Elektr},
      {ifc_type::IfcDuctSegment, ifc_type::Ost_Wentyl},
      {ifc_type::IfcValve, ifc_type::Ost_Wodkan},
      {ifc_type::IfcMember, ifc_type::Ost_Elementy},
      {ifc_type::IfcSlab, ifc_type::Ost_Plyty_Grube},
      {ifc_type::IfcProxy, ifc_type::Ost_Proxy},
      {ifc_type::IfcSpace, ifc_type::Ost_Obszary},
      {ifc_type::IfcBuildingStorey, 0},
      {ifc_type::Ost_PropertyBranch, 0},
  };
  for (const Case& c : cases) {
    Tree_Ost_Building_Node storey(1, ifc_type::IfcBuildingStorey);
    auto* child = new Ifc_Tree_Node(2, c.type);
    storey.add_child(child);
    auto* parent = child->parent_node();
    ASSERT_NE(parent, nullptr);
    if (c.category == 0) {
      EXPECT_EQ(parent, &storey) << c.type;
    } else {
      EXPECT_EQ(parent->type_id(), c.category) << c.type;
      EXPECT_EQ(parent->parent_node(), &storey);
      EXPECT_EQ(parent->entity_id(), 0);
      EXPECT_EQ(parent->get_check_state(), 3);  // no check box without a product
    }
  }
  // A second element of the same category joins the existing category node.
  Tree_Ost_Building_Node storey(1, ifc_type::IfcBuildingStorey);
  storey.add_child(new Ifc_Tree_Node(2, ifc_type::IfcWall));
  storey.add_child(new Ifc_Tree_Node(3, ifc_type::IfcWallStandardCase));
  EXPECT_EQ(storey.child_count(), 1);
  EXPECT_EQ(storey.category(Tree_Ost_Building_Node::Ost_Sciany)->child_count(), 2);
  storey.get_category(Tree_Ost_Building_Node::Ost_Gaz);
  storey.remove_empty_categories();
  EXPECT_EQ(storey.category(Tree_Ost_Building_Node::Ost_Gaz), nullptr);
  EXPECT_EQ(storey.child_count(), 1);
}

TEST(IfcTree, NodeStateSetters) {
  Ifc_Tree_Node n(1, ifc_type::IfcWall);
  EXPECT_TRUE(n.is_active() && n.is_visible());
  EXPECT_FALSE(n.is_selected() || n.is_transparent() || n.has_elements());
  n.set_selected(true);
  n.set_transparent(true);
  EXPECT_TRUE(n.is_selected() && n.is_transparent());
  n.set_active(false);  // deactivating also deselects
  EXPECT_FALSE(n.is_selected());
  n.set_visible(false);
  n.set_transparent(false);
  n.set_selected(true);
  EXPECT_TRUE(n.is_visible());  // setters do nothing on an inactive node
  EXPECT_TRUE(n.is_transparent());
  EXPECT_FALSE(n.is_selected());
  n.set_active(true);
  n.set_visible(false);
  EXPECT_FALSE(n.is_visible());
  Ifc_Tree_Node plain;
  EXPECT_TRUE(plain.is_children_hidden());
  EXPECT_EQ(plain.get_check_state(), 3);
}

namespace {
struct Tree_Fixture {
  fixture::Store store;
  std::unique_ptr<Ifc_Tree> tree;
  Tree_Fixture() {
    store.add(1, ifc_type::IfcBuildingStorey, fixture::root_params(u"S", u"Storey", 10));
    store.add(2, ifc_type::IfcBuildingStorey, fixture::root_params(u"S2", u"Storey 2", 10));
    store.add(3, ifc_type::IfcWall, fixture::root_params(u"W", u"Wall"));
    store.add(4, ifc_type::IfcPropertySet, fixture::root_params(u"P", u"Pset", 5));
    store.add(5, ifc_type::IfcOpeningElement, fixture::root_params(u"O", u"Opening"));
    store.add(6, ifc_type::IfcDistributionPort, fixture::root_params(u"D", u"Port"));
    store.add(7, ifc_type::IfcLocalPlacement, {});
    store.add(8, ifc_type::IfcProductDefinitionShape, {});
    auto site = fixture::root_params(u"SITE", u"Site", 14);
    site[5] = P::ref(7);
    site[6] = P::ref(8);
    store.add(9, ifc_type::IfcSite, site);
    tree = fixture::current_tree();
  }
};
}  // namespace

TEST(IfcTree, PlacedProductIsMovedWhilePropertySetIsCopied) {
  Tree_Fixture f;
  Ifc_Tree_Node* s1 = node_for_id(1);
  Ifc_Tree_Node* s2 = node_for_id(2);
  f.tree->add_root(s1);
  f.tree->add_root(s2);
  ASSERT_NE(dynamic_cast<Tree_Ost_Building_Node*>(s1), nullptr);
  EXPECT_EQ(node_for_id(1), s1);

  Ifc_Tree_Node* wall = node_for_entity(step_store_get(3));
  s1->add_child(wall);
  EXPECT_EQ(node_for_entity(step_store_get(3)), wall);  // detached from s1, placed again
  s2->add_child(wall);
  EXPECT_EQ(static_cast<Tree_Ost_Building_Node*>(s1)
                ->category(Tree_Ost_Building_Node::Ost_Sciany)
                ->child_count(),
            0);
  EXPECT_EQ(wall->parent_node()->parent_node(), s2);
  EXPECT_EQ(static_cast<Ifc_Product*>(wall->object())->tree_node(), wall);

  Ifc_Tree_Node* pset = node_for_entity(step_store_get(4));
  wall->get_property_branch()->add_child(pset);
  Ifc_Tree_Node* copy = node_for_entity(step_store_get(4));
  ASSERT_NE(copy, pset);
  EXPECT_EQ(copy->object(), pset->object());
  EXPECT_EQ(find_node(4), pset);  // copies are not registered
  s1->add_child(copy);
  EXPECT_TRUE(copy->has_properties());
  EXPECT_EQ(wall->first_child_node()->type_id(), ifc_type::Ost_PropertyBranch);
}

TEST(IfcTree, StoreyWithOnlyOpeningsHasNoElementsAndPortsGetNoNode) {
  Tree_Fixture f;
  Ifc_Tree_Node* s1 = node_for_id(1);
  Ifc_Tree_Node* s2 = node_for_id(2);
  f.tree->add_root(s1);
  f.tree->add_root(s2);
  s1->add_child(node_for_entity(step_store_get(5)));
  EXPECT_EQ(node_for_id(6), nullptr);  // a port would never be placed: no node is made
  EXPECT_EQ(node_for_entity(step_store_get(6)), nullptr);
  Ifc_Tree_Node port(6, ifc_type::IfcDistributionPort);
  s1->add_child(&port);  // never added
  EXPECT_EQ(port.get_parent(), nullptr);
  s2->add_child(node_for_entity(step_store_get(3)));
  // The answer counts the storey itself (a product); the bit only its descendants.
  EXPECT_TRUE(s1->update_has_elements());
  EXPECT_FALSE(s1->has_elements());
  EXPECT_EQ(s1->child_count(), 1);
  EXPECT_TRUE(s2->update_has_elements());
  EXPECT_TRUE(s2->has_elements());
}

TEST(IfcTree, SiteWithOwnGeometryIsSplitIntoSiteAndTerrain) {
  Tree_Fixture f;
  step_id_renumber_start(100);
  Ifc_Tree_Node* root = node_for_id(2);
  f.tree->add_root(root);
  Ifc_Tree_Node* site = node_for_entity(step_store_get(9));
  auto* old_site = dynamic_cast<Ifc_Site*>(site->object());
  ASSERT_NE(old_site, nullptr);
  // The geometry classes are bare so far; give the site a representation object by hand.
  ASSERT_NE(find_object(8), nullptr);
  old_site->set_representation(dynamic_cast<Ifc_Product_Representation*>(find_object(8)));
  ASSERT_NE(old_site->representation(), nullptr);
  root->add_child(site);

  auto* new_site = dynamic_cast<Ifc_Site*>(site->object());
  ASSERT_NE(new_site, nullptr);
  EXPECT_NE(new_site, old_site);
  EXPECT_EQ(new_site->id(), 9u);
  EXPECT_EQ(find_object(9), new_site);
  EXPECT_EQ(std::u16string(new_site->get_name()), u"Site");
  EXPECT_EQ(std::u16string(new_site->global_id()), u"SITE");
  EXPECT_EQ(new_site->representation(), nullptr);
  EXPECT_EQ(new_site->tree_node(), site);
  Ifc_Tree_Node* terrain = site->first_child_node();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->type_id(), ifc_type::Ost_Podloze);
  EXPECT_EQ(terrain->object(), old_site);
  EXPECT_EQ(uint32_t(terrain->entity_id()), old_site->id());
  EXPECT_EQ(old_site->id(), 100u);
  EXPECT_EQ(find_object(100), old_site);
  EXPECT_EQ(find_node(100), terrain);
  EXPECT_EQ(old_site->tree_node(), terrain);
  EXPECT_EQ(old_site->get_name(), nullptr);

  // Bound again by its object (the layer tree links the body's layer so), the terrain node
  // keeps its own type; the site's node stays the site's.
  EXPECT_EQ(bind_object_to_node(old_site), terrain);
  EXPECT_EQ(terrain->type_id(), ifc_type::Ost_Podloze);
  EXPECT_EQ(bind_object_to_node(new_site), site);
  EXPECT_EQ(site->type_id(), ifc_type::IfcSite);
  // Generated rows never give the terrain a group: its site's node has them.
  Ifc_Specific_Property_Generator rows(terrain, u" Location", ifc_group_calculated, false);
  rows.add_text(u"Project", u"Project");
  rows.add_bool(u"Has Own Geometry", 1);
  EXPECT_EQ(rows.group_node(), nullptr);
  EXPECT_EQ(terrain->first_child(), nullptr);
}

TEST(IfcTree, MissingRecordThrowsAndTablesFollowTheTree) {
  Tree_Fixture f;
  EXPECT_THROW(node_for_id(50), EntityNotFoundException);
  EXPECT_THROW(new_node_for_entity(nullptr), EntityNotFoundException);
  Ifc_Tree_Node* wall = node_for_entity(step_store_get(3));
  f.tree->add_root(wall);
  EXPECT_EQ(f.tree->max_entity_id(), int64_t(step_store_count()) - 1);
  f.tree->release_node_table();
  EXPECT_EQ(find_node(3), nullptr);
  f.tree->rebuild_node_table();
  f.tree->make_node_table_current();
  EXPECT_EQ(find_node(3), wall);
  f.tree.reset();  // current tables and pool that pointed into it are gone too
  EXPECT_EQ(ifc_context().objects, nullptr);
  EXPECT_EQ(ifc_context().nodes, nullptr);
  EXPECT_EQ(ifc_current_strings(), nullptr);
}

// A file the file list takes out leaves its root detached; the tree deletes it with itself (the
// sanitizer run reports a leak otherwise).
TEST(IfcTree, RootsOfFilesTakenOutAreDeletedWithTheTree) {
  auto tree = std::make_unique<Ifc_Tree>();
  auto* kept = new Ifc_Tree_Node(1, 0);
  auto* taken_out = new Ifc_Tree_Node(2, 0);
  taken_out->add_child(new Ifc_Tree_Node(3, 0));
  tree->add_root(kept);
  tree->add_root(taken_out);
  tree->opened_files().append(u"/m/a.ifc")->root_node = kept;
  tree->opened_files().append(u"/m/b.ifc")->root_node = taken_out;
  taken_out->unlink();
  EXPECT_EQ(tree->first_root()->next_sibling(), nullptr);
  tree.reset();
}

namespace {

// Reads the tree's meshes elsewhere until asked to let go.
struct Mesh_Reader final : Mesh_Gate::Holder {
  explicit Mesh_Reader(Mesh_Gate& gate) : lease(gate) { gate.hold(*this); }
  void let_go() override {
    ++asked;
    lease = Mesh_Gate::Lease();
  }
  Mesh_Gate::Lease lease;
  int asked = 0;
};

// A geometry run that rewrites the meshes in the edit it is handed, as the kernel's recentring
// does.
bool rewriting_geometry_run(Ifc_Tree& tree, const Mesh_Gate::Edit& edit, bool,
                            Geometry_Run_Stats*, int) {
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree())
    if (Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product())
      Ifc_Tree::transform_product_solids(edit, *p, Vector3d(1, 0, 0), 1, false);
  return true;
}

}  // namespace

// Every change of a tree's meshes asks the reader of its meshes to let go first, once, before a
// mesh changes (the thread checks stop when a lease is still held at the change).
TEST(IfcTree, MeshChangesAskTheReaderOfTheMeshesToLetGoFirst) {
  struct Change {
    const char* name;
    void (*change)(std::unique_ptr<Ifc_Tree>& tree);
  };
  static const Change changes[] = {
      {"moved", [](std::unique_ptr<Ifc_Tree>& t) { t->move_model_offset(1, 2, 3); }},
      {"geometry made", [](std::unique_ptr<Ifc_Tree>& t) { t->generate_geometry(false); }},
      {"deleted", [](std::unique_ptr<Ifc_Tree>& t) { t.reset(); }},
  };
  const Vector3d offset = model_offset();
  Ifc_Tree::set_geometry_run(rewriting_geometry_run);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    auto tree = std::make_unique<Ifc_Tree>();
    Mesh_Reader reader(tree->mesh_gate());
    EXPECT_EQ(tree->mesh_gate().leases(), 1);
    c.change(tree);
    EXPECT_EQ(reader.asked, 1);
    if (!tree) continue;
    EXPECT_EQ(tree->mesh_gate().leases(), 0);
    EXPECT_FALSE(tree->mesh_gate().held_by(reader));
    // Let go once, it is not asked again.
    c.change(tree);
    EXPECT_EQ(reader.asked, 1);
  }
  Ifc_Tree::set_geometry_run(nullptr);
  set_model_offset(offset);
}
