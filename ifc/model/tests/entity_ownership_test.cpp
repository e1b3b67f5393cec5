/*
 * Checks that entity objects, their display lists and their own tree nodes are released exactly
 * once when a model tree goes away. Objects get into the tree through the factory or through
 * register_object, and from then on the tree owns them. The tests then destroy the tree, by reset
 * or at the end of a scope, and rely partly on AddressSanitizer to report leaks and double
 * deletes. The store is declared before the tree, so the records outlive the objects built from
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "entity_fixture.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_tree_node.h"

using fixture::P;

namespace {
std::vector<uint32_t> deleted_lists;
// Takes the renderer's place and notes the ids in the order they are deleted. The vector lives as
// long as the program, so a test clears it before use.
void record_deletion(uint32_t id) { deleted_lists.push_back(id); }
}  // namespace

TEST(EntityOwnership, SharedObjectsAndGapsAreDestroyedOnce) {
  fixture::Store store;
  store.add(1, ifc_type::IfcWall, fixture::root_params(u"W", u"Shared"));
  store.add(2, ifc_type::IfcActor, {});  // unsupported: a gap in the id table
  for (uint32_t id = 3; id < 103; ++id) {
    auto p = fixture::root_params(u"G", u"R", 6);
    // One hundred relationships each name wall 1 twice, so 200 list entries point to a single
    // object. Deleting through the lists instead of the id table would free it many times.
    p[4] = store.refs({1, 2, 1});
    store.add(id, ifc_type::IfcRelAssigns, p);
  }
  auto tree = fixture::current_tree();
  for (uint32_t id = 3; id < 103; ++id) ASSERT_NE(ifc_object_of_id(id), nullptr);
  EXPECT_EQ(find_object(2), nullptr);
  auto* rel = dynamic_cast<Ifc_Rel_Assigns*>(find_object(50));
  // Of {1, 2, 1} the unsupported 2 is dropped and the repeated 1 is kept, which leaves two
  // entries, both the wall.
  ASSERT_EQ(rel->related_objects().count(), 2u);
  EXPECT_EQ(*rel->related_objects().at(1), find_object(1));
  tree.reset();  // each object once, by its model; AddressSanitizer checks the rest
}

TEST(EntityOwnership, DisplayListsGoThroughTheRendererHook) {
  fixture::Store store;
  deleted_lists.clear();
  {
    // The inner scope destroys the tree before the recorded ids are compared.
    auto tree = fixture::current_tree();
    auto* product = new Ifc_Wall();
    product->set_id(1);
    tree->register_object(product);
    product->geometric_records().push_back(
        IfcGeometricObject::mesh_record(nullptr, Rgba{}, false, 7, 8));
    product->geometric_records().push_back(IfcGeometricObject{});  // never built: ids 0
    product->mapped_records().push_back(IfcMappedObject{});
    auto* item = new Ifc_Geometric_Representation_Item();
    item->set_id(2);
    item->display_record() = IfcGeometricObject::mesh_record(nullptr, Rgba{}, false, 9, 0);
    tree->register_object(item);
    auto* unbuilt = new Ifc_Geometric_Representation_Item();
    unbuilt->set_id(3);
    tree->register_object(unbuilt);

    // Must be set while the tree is alive, because its destruction is what calls the hook.
    ifc_context().delete_display_list = record_deletion;
  }
  // An id of 0 means no list and is not passed on. The empty records, the second id of the item
  // and the item never built therefore add nothing.
  EXPECT_EQ(deleted_lists, (std::vector<uint32_t>{7, 8, 9}));

  // Without a hook (no renderer) the ids are only cleared.
  deleted_lists.clear();
  ifc_context().delete_display_list = nullptr;
  IfcGeometricObject record = IfcGeometricObject::mesh_record(nullptr, Rgba{}, false, 3, 0);
  record.delete_lists();
  EXPECT_EQ(record.face_list(), 0u);
  EXPECT_TRUE(deleted_lists.empty());
}

TEST(EntityOwnership, OwnNodesOfTypeObjectsAndMaterialsDieWithThem) {
  fixture::Store store;
  auto tree = fixture::current_tree();
  auto* type = new Ifc_Element_Type();
  type->set_id(1);
  // own_node() gives access to the owning pointer itself. The branch below it is three levels
  // deep, and all of it has to go when the type object is destroyed.
  type->own_node() = new Ifc_Tree_Node(0, ifc_type::Ost_PropertyBranch);
  type->own_node()->add_child(new Ifc_Tree_Node(5, ifc_type::IfcPropertySet));
  type->own_node()->first_child_node()->add_child(
      new Ifc_Tree_Node(6, ifc_type::IfcPropertySingleValue));
  // The type object hands out its own node as its tree node, so there is a second way to the
  // pointer but still one owner.
  EXPECT_EQ(type->get_tree_node(), type->own_node());
  auto* material = new Ifc_Material();
  material->set_id(2);
  material->own_node() = new Ifc_Tree_Node(0, ifc_type::Ost_PropertyBranch);
  auto* bare = new Ifc_Element_Type();  // no property sets, no node
  bare->set_id(3);
  tree->register_object(type);
  tree->register_object(material);
  tree->register_object(bare);
  EXPECT_NE(type->get_classifications(), nullptr);
  EXPECT_EQ(bare->get_tree_node(), nullptr);
  tree.reset();
}

// A generated model of 200,000 records: a project, storeys, walls with property sets,
// relationship records, and a chain of aggregates 20,000 levels deep.
TEST(EntityOwnership, LargeModelIsCreatedAndDestroyedWithoutRecursion) {
  fixture::Store store;
  const uint32_t total = 200000;
  const uint32_t chain = 20000;
  uint32_t id = 1;
  store.add(id++, ifc_type::IfcProject, fixture::root_params(u"P", u"Project", 9));
  std::vector<uint32_t> storeys;
  for (int s = 0; s < 50; ++s) {
    storeys.push_back(id);
    store.add(id++, ifc_type::IfcBuildingStorey, fixture::root_params(u"S", u"Storey", 10));
  }
  // The project takes id 1 and the storeys 2 to 51, so the chain runs from 52 to 20051 and the
  // walls start at 20052.
  const uint32_t chain_start = id;
  for (uint32_t i = 0; i < chain; ++i)
    store.add(id++, ifc_type::IfcElementAssembly, fixture::root_params(u"A", u"Assembly:1"));
  std::vector<uint32_t> walls;
  while (id < total) {
    walls.push_back(id);
    store.add(id++, ifc_type::IfcWallStandardCase, fixture::root_params(u"W", u"Wall:42"));
    store.add(id++, ifc_type::IfcPropertySet, fixture::root_params(u"PS", u"Pset", 5));
    auto rel = fixture::root_params(u"R", u"R", 6);
    // By now id has moved past both new records: id - 2 is the wall, id - 1 its property set, and
    // id itself will be the relationship.
    rel[4] = store.refs({id - 2, id - 1});
    store.add(id++, ifc_type::IfcRelAssigns, rel);
  }
  auto tree = fixture::current_tree();
  // The whole tree is built between begin_update and end_update.
  tree->begin_update();
  Ifc_Tree_Node* project = node_for_id(1);
  tree->add_root(project);
  for (uint32_t s : storeys) project->add_child(node_for_id(s));
  Ifc_Tree_Node* parent = node_for_id(storeys[0]);
  for (uint32_t i = 0; i < chain; ++i) {
    Ifc_Tree_Node* n = node_for_id(chain_start + i);
    // The qualified name calls the add_child of Ifc_Tree_Node itself, even where the node's class
    // overrides it.
    parent->Ifc_Tree_Node::add_child(n);
    parent = n;
  }
  for (size_t w = 0; w < walls.size(); ++w) {
    Ifc_Tree_Node* wall = node_for_entity(step_store_get(walls[w]));
    // Walls go to the 50 storeys in turn: wall 0 and wall 50 both land on the first, which also
    // carries the deep chain.
    node_for_id(storeys[w % storeys.size()])->add_child(wall);
    wall->get_property_branch()->add_child(node_for_entity(step_store_get(walls[w] + 1)));
    ASSERT_NE(ifc_object_of_id(walls[w] + 2), nullptr);
  }
  tree->end_update();
  // Id 199999 is the property set of the last wall. The groups of three start at 20052, and the
  // last one takes 199998 to 200000.
  EXPECT_EQ(find_object(total - 1) != nullptr, true);
  // The record's name is "Wall:42"; the object drops the number after the colon.
  EXPECT_EQ(std::u16string(find_object(walls[0])->get_name()), u"Wall");
  EXPECT_GT(tree->count(), int32_t(chain + walls.size()));
  // Destroys the chain of 20,000 nested nodes. One nested call per level could exhaust the stack.
  tree.reset();
}
