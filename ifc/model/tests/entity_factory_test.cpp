/*
 * Pins how the factory turns STEP records into entity objects: which type ids give an object, of
 * which exact class, and when the answer is null. A test that needs records first fills a
 * fixture::Store, then makes the model tree, whose tables are sized to the store, and then asks
 * for objects by record or by id. Objects made this way are registered in the tree, so a later
 * request or find_object gets the same pointer. The store's constructor and destructor reset the
 * process-wide context, so settings such as schema must be made after the store exists.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "entity_fixture.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"

using fixture::P;

TEST(EntityFactory, TableGroupsAndEveryTypeGetsItsTypeId) {
  // The five groups add up to 541 + 3 + 17 + 80 + 418 = 1059 entries. Moving a type from one group
  // to another therefore changes two of these counts, and may change the number of objects
  // expected below.
  EXPECT_EQ(ifc_dispatch_counts.one_class, 541);
  EXPECT_EQ(ifc_dispatch_counts.schema_variant, 3);
  EXPECT_EQ(ifc_dispatch_counts.property, 17);
  EXPECT_EQ(ifc_dispatch_counts.null_entry, 80);
  EXPECT_EQ(ifc_dispatch_counts.unsupported, 418);

  for (int schema : {1, 2}) {
    fixture::Store store;
    // Set after the store is built, because the Store constructor resets the context and would
    // wipe the schema.
    ifc_context().schema = schema;
    // Record ids are the type id plus one, so type 0 gets id 1. The lookups below use the same
    // shift to get back from the id to the type.
    for (int32_t t = 0; t < ifc_type_count; ++t) store.add(uint32_t(t + 1), t);
    auto tree = fixture::current_tree();
    int made = 0;
    for (int32_t t = 0; t < ifc_type_count; ++t) {
      Ifc_Node* o = ifc_object_of_id(t + 1);
      if (!o) continue;
      ++made;
      EXPECT_EQ(o->type_id(), t);
      EXPECT_EQ(o->id(), uint32_t(t + 1));
    }
    // 541 + 3 + 13 = 557 objects in either schema. The sum takes 13 of the 17 property entries, so
    // four of those are expected to give null.
    EXPECT_EQ(made, 541 + 3 + 13) << "schema " << schema;  // the supported types
  }
}

TEST(EntityFactory, GetOrCreateReturnsOneObjectPerRecord) {
  fixture::Store store;
  Step_Entity* wall = store.add(1, ifc_type::IfcWallStandardCase, fixture::root_params(u"G", u"W"));
  Step_Entity* pump = store.add(2, ifc_type::IfcPumpType, fixture::root_params(u"G2", u"P", 10));
  Step_Entity* aggregates =
      store.add(3, ifc_type::IfcRelAggregates, fixture::root_params(u"G3", u"A"));
  // Made after the records, because the tree's id tables take their size from the store.
  auto tree = fixture::current_tree();

  Ifc_Node* w = ifc_get_or_create(wall);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ifc_get_or_create(wall), w);
  EXPECT_EQ(find_object(1), w);
  // typeid compares the exact dynamic class. A dynamic_cast would also accept a derived class and
  // so miss a wrong table entry.
  EXPECT_EQ(typeid(*w), typeid(Ifc_Wall_Standard_Case));
  EXPECT_EQ(static_cast<Ifc_Root*>(w)->element_kind(), 1);
  EXPECT_EQ(w->type_id(), ifc_type::IfcWallStandardCase);

  Ifc_Node* p = ifc_get_or_create(pump);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(typeid(*p), typeid(Ifc_Element_Type));
  // The pump type has no class of its own here but shares Ifc_Element_Type, so type_id() is what
  // still tells it apart.
  EXPECT_EQ(p->type_id(), ifc_type::IfcPumpType);

  // Null entries register nothing, however often they are asked.
  EXPECT_EQ(ifc_get_or_create(aggregates), nullptr);
  EXPECT_EQ(ifc_get_or_create(aggregates), nullptr);
  EXPECT_EQ(find_object(3), nullptr);

  // An id below the range, an id far past the three records and a null record all give null rather
  // than a read outside the tables.
  EXPECT_EQ(ifc_object_of_id(-1), nullptr);
  EXPECT_EQ(ifc_object_of_id(12345), nullptr);
  EXPECT_EQ(ifc_get_or_create(nullptr), nullptr);

  // Whatever is registered under the id is the answer, fitting class or not.
  auto* stranger = new Ifc_Node();
  stranger->set_id(2);
  tree->register_object(stranger);
  EXPECT_EQ(ifc_get_or_create(pump), stranger);
  delete p;  // it was replaced in the table
}

TEST(EntityFactory, PropertiesFollowDontReadProperties) {
  fixture::Store store;
  Step_Entity* single = store.add(1, ifc_type::IfcPropertySingleValue, {P::text(u"A")});
  Step_Entity* quantity =
      store.add(2, ifc_type::IfcElementQuantity, fixture::root_params(u"G", u"Q"));
  Step_Entity* definition = store.add(3, ifc_type::IfcPropertySetDefinition, {});
  Step_Entity* simple = store.add(4, ifc_type::IfcSimpleProperty, {});
  auto tree = fixture::current_tree();

  ifc_context().dont_read_properties = true;
  // The null is not remembered: the same record gives an object further down, once the flag is
  // cleared.
  EXPECT_EQ(ifc_get_or_create(single), nullptr);
  // The flag does not stop quantities: an element quantity is still made, and it counts as a
  // property set definition.
  Ifc_Node* q = ifc_get_or_create(quantity);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(typeid(*q), typeid(Ifc_Element_Quantity));
  EXPECT_TRUE(q->is_property_set_definition());

  ifc_context().dont_read_properties = false;  // read at every call
  Ifc_Node* s = ifc_get_or_create(single);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(typeid(*s), typeid(Ifc_Property_Single_Value));
  // These two types give null even while properties are read, so here null does not mean that the
  // flag was on.
  EXPECT_EQ(ifc_get_or_create(definition), nullptr);
  EXPECT_EQ(ifc_get_or_create(simple), nullptr);
}

TEST(EntityFactory, SchemaVariants) {
  struct Case {
    int32_t type;
    int schema;
    // A reference, because type_info cannot be copied. The objects that typeid names live until
    // the program ends, so it stays valid.
    const std::type_info& cls;
  } cases[] = {
      // Profiles are plain nodes until the geometry kernel installs its classes.
      {ifc_type::IfcIShapeProfileDef, 1, typeid(Ifc_Node)},
      {ifc_type::IfcAsymmetricIShapeProfileDef, 2, typeid(Ifc_Node)},
      {ifc_type::IfcDistributionControlElement, 1, typeid(Ifc_Distribution_Element)},
      {ifc_type::IfcDistributionControlElement, 2, typeid(Ifc_Distribution_Control_Element_4)},
      {ifc_type::IfcDistributionControlElement, 0, typeid(Ifc_Distribution_Control_Element_4)},
  };
  for (const Case& c : cases) {
    // A fresh store and tree for each case: all cases use id 1, and an object left registered
    // under it would be returned in place of a new one.
    fixture::Store store;
    ifc_context().schema = c.schema;
    Step_Entity* r = store.add(1, c.type, fixture::root_params(u"G", u"N", 10));
    auto tree = fixture::current_tree();
    Ifc_Node* o = ifc_get_or_create(r);
    ASSERT_NE(o, nullptr);
    // For IfcDistributionControlElement, schema 1 gives the general Ifc_Distribution_Element,
    // while 2 and 0 both give the _4 class. Schema 0 thus behaves like 2 for this type.
    EXPECT_EQ(typeid(*o), c.cls) << c.type << " schema " << c.schema;
    EXPECT_EQ(o->type_id(), c.type);
  }
}

TEST(EntityFactory, CreateByTypeServesOnlyItsSixTypes) {
  for (int32_t t = 0; t < ifc_type_count; ++t) {
    Ifc_Node* o = ifc_create_by_type(t);
    // Six ids in all: 434, 436 and the run 690 to 693. Every other id must give null.
    bool expected = t == 434 || t == 436 || (t >= 690 && t <= 693);
    EXPECT_EQ(o != nullptr, expected) << t;
    if (!o) continue;
    EXPECT_EQ(o->type_id(), t);
    // There is no record behind these objects, so the id is 0 and there is no name.
    EXPECT_EQ(o->id(), 0u);
    EXPECT_EQ(o->get_name(), nullptr);
    // Nothing registers an object made by type, so it belongs to the caller.
    delete o;
  }
}

// Relationship records whose RelatedObjects reach themselves, directly or through others.
TEST(EntityFactory, ReferenceCyclesYieldNullToTheInnerRequest) {
  fixture::Store store;
  // Parameter 4 of the six holds the related objects. The lambda leaves the rest as root_params
  // made them.
  auto rel = [&](uint32_t id, std::vector<uint32_t> refs) {
    auto p = fixture::root_params(u"G", u"R", 6);
    p[4] = store.refs(refs);
    return store.add(id, ifc_type::IfcRelAssigns, p);
  };
  // The references form 1 -> 1 and 2 -> 3 -> 4 -> {2, 1}. Record 1 is requested first, so it is
  // already registered when 4 asks for it, while 2 is still being built at that moment.
  Step_Entity* self = rel(1, {1});
  Step_Entity* a = rel(2, {3});
  rel(3, {4});
  rel(4, {2, 1});
  auto tree = fixture::current_tree();

  auto* s = dynamic_cast<Ifc_Rel_Assigns*>(ifc_get_or_create(self));
  ASSERT_NE(s, nullptr);
  // The inner request for record 1 gave null, and a null result is left out of the list rather
  // than stored as an entry.
  EXPECT_EQ(s->related_objects().count(), 0u);

  auto* oa = dynamic_cast<Ifc_Rel_Assigns*>(ifc_get_or_create(a));
  ASSERT_NE(oa, nullptr);
  // find_object looks up without creating, so finding 3 and 4 shows that the request for 2 built
  // them on the way.
  auto* o3 = dynamic_cast<Ifc_Rel_Assigns*>(find_object(3));
  auto* o4 = dynamic_cast<Ifc_Rel_Assigns*>(find_object(4));
  ASSERT_TRUE(o3 && o4);
  EXPECT_EQ(*oa->related_objects().at(0), o3);
  EXPECT_EQ(*o3->related_objects().at(0), o4);
  // #4 -> #2 was asked while #2 was being built: skipped; #4 -> #1 was already there.
  ASSERT_EQ(o4->related_objects().count(), 1u);
  EXPECT_EQ(*o4->related_objects().at(0), s);
  // When the outermost request has ended, each id entered during building must have been taken out
  // again and the depth must be back at zero.
  EXPECT_TRUE(ifc_context().under_construction.empty());
  EXPECT_EQ(ifc_context().construction_depth, 0u);
}

TEST(EntityFactory, ChainsDeeperThanTheLimitAreCutNotOverflowed) {
  fixture::Store store;
  // Must stay above ifc_max_construction_depth. With a shorter chain the record just past the
  // limit would not exist, and its null would prove nothing.
  const uint32_t n = 50000;
  for (uint32_t id = 1; id <= n; ++id) {
    auto p = fixture::root_params(u"G", u"R", 6);
    p[4] = id < n ? store.refs({id + 1}) : P::unset();
    store.add(id, ifc_type::IfcRelAssigns, p);
  }
  auto tree = fixture::current_tree();
  // One request for id 1 drives the whole chain, each object asking for the next from within its
  // own construction. Id k is thus built at depth k, which is why the limit itself is the last id
  // found and limit + 1 is not.
  ASSERT_NE(ifc_object_of_id(1), nullptr);
  EXPECT_NE(find_object(ifc_max_construction_depth), nullptr);
  EXPECT_EQ(find_object(ifc_max_construction_depth + 1), nullptr);
  EXPECT_EQ(ifc_context().construction_depth, 0u);
}

TEST(EntityFactory, DanglingAndMissingReferencesGiveNull) {
  fixture::Store store;
  auto params = fixture::root_params(u"G", u"W");
  params[5] = P::ref(999);  // ObjectPlacement: no such record
  // An integer where a reference is expected. It must give a null representation and not be taken
  // for the id 3.
  params[6] = P::integer(3);
  Step_Entity* wall = store.add(1, ifc_type::IfcWall, params);
  auto tree = fixture::current_tree();
  auto* w = dynamic_cast<Ifc_Product*>(ifc_get_or_create(wall));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->placement(), nullptr);
  EXPECT_EQ(w->representation(), nullptr);
  EXPECT_EQ(ifc_attribute_object(wall, 5), nullptr);
  // The record has 8 parameters, so index 40 is past the end and must give null instead of reading
  // beyond the array.
  EXPECT_EQ(ifc_attribute_object(wall, 40), nullptr);
}

namespace {
// Derives from the class that the table gives for IfcDirection. The two can be told apart by
// typeid but not by a cast to the base.
class Installed_Direction : public Ifc_Representation_Item {
 public:
  explicit Installed_Direction(const Step_Entity* record) : Ifc_Representation_Item(record) {}
};
Ifc_Node* create_installed_direction(const Step_Entity* record) {
  return new Installed_Direction(record);
}
}  // namespace

// The geometry kernel installs its classes over the table; null gives the table's class back.
TEST(EntityFactory, InstalledCreatorsReplaceTheTableEntry) {
  fixture::Store store;
  Step_Entity* first = store.add(1, ifc_type::IfcDirection, {});
  // A second record is needed because the object of the first stays registered and would be
  // returned again, whatever creator is installed by then.
  Step_Entity* second = store.add(2, ifc_type::IfcDirection, {});
  auto tree = fixture::current_tree();

  ifc_install_entity_creator(ifc_type::IfcDirection, create_installed_direction);
  ifc_install_entity_creator(-1, create_installed_direction);  // ignored
  // Valid type ids run from 0 to ifc_type_count - 1, so this one and -1 are the nearest ids
  // outside.
  ifc_install_entity_creator(ifc_type_count, create_installed_direction);
  EXPECT_EQ(ifc_installed_entity_creator(ifc_type::IfcDirection), &create_installed_direction);
  Ifc_Node* installed = ifc_get_or_create(first);
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(typeid(*installed), typeid(Installed_Direction));
  EXPECT_EQ(installed->type_id(), ifc_type::IfcDirection);

  // Null removes the creator, which also means that none is left installed when the test ends.
  ifc_install_entity_creator(ifc_type::IfcDirection, nullptr);
  EXPECT_EQ(ifc_installed_entity_creator(ifc_type::IfcDirection), nullptr);
  Ifc_Node* plain = ifc_get_or_create(second);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(typeid(*plain), typeid(Ifc_Representation_Item));  // neutral without the kernel
}

// A type is made ahead where the column says so, and only there: for the table's entry and for
// a creator installed over it alike.
TEST(EntityFactory, MadeAheadColumnVouchesForTheEntryThatRuns) {
  struct Case {
    int32_t type;
    Ifc_Entity_Creator installed;
    bool made_ahead;
  };
  // The rows run in order and build on each other: the null in the third undoes the creator
  // installed by the second. The last row is null as well, so nothing stays installed.
  const Case cases[] = {
      {ifc_type::IfcDirection, nullptr, true},  // the table's entry
      {ifc_type::IfcDirection, create_installed_direction, true},
      {ifc_type::IfcDirection, nullptr, true},  // the table's entry again
      {ifc_type::IfcPropertySet, nullptr, false},
      // Outside the column no creator gets in.
      {ifc_type::IfcExtrudedAreaSolid, create_installed_direction, false},
      {ifc_type::IfcExtrudedAreaSolid, nullptr, false},
  };
  for (const Case& c : cases) {
    ifc_install_entity_creator(c.type, c.installed);
    EXPECT_EQ(ifc_type_made_ahead(c.type), c.made_ahead)
        << "type " << c.type << (c.installed ? ", installed" : "");
  }
  // Ids just outside the range answer false.
  EXPECT_FALSE(ifc_type_made_ahead(-1));
  EXPECT_FALSE(ifc_type_made_ahead(ifc_type_count));
}
