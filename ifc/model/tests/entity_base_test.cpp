/*
 * Checks the behaviour shared by entity objects: trimming and pooling of names, reading of
 * relationship lists, moving objects between models and alignment of allocations. Most tests build
 * records in a fixture store, set up a current tree and then create objects through the factory.
 * The move test creates its objects directly and registers them in a source tree, because it needs
 * control over their ids and references.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entity_fixture.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"

using fixture::P;

// A final colon is cut off together with the digits after it, even if there are none, unless it is
// the first character. Only one such ending goes: "...200mm:12:345" keeps its ":12". A letter
// among the digits, as in "Wall:12a", leaves the name whole, and null reads as empty.
TEST(EntityBase, NameTrimming) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"M_Single-Flush:0915 x 2134mm:123456", u"M_Single-Flush:0915 x 2134mm"},
      {u"Basic Wall:Generic - 200mm:12:345", u"Basic Wall:Generic - 200mm"},
      {u"Wall 123", u"Wall 123"},
      {u"12:34", u"12"},
      {u":5", u":5"},
      {u"Wall:", u"Wall"},
      {u"Wall:12a", u"Wall:12a"},
      {u"", u""},
      {nullptr, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ifc_trim_name(c.in), std::u16string(c.out)) << (c.in ? "case" : "null");
}

TEST(EntityBase, RootReadsTrimmedNameFromACopyAndPoolsTexts) {
  fixture::Store store;
  // Name and Description are the very same reader text: trimming the Name leaves it alone.
  const char16_t* shared = u"Door:123";
  auto params = fixture::root_params(u"GUID-A", shared);
  // Index 3 is the Description. It must keep its ":123", which shows that trimming applies to the
  // Name alone and does not write into the shared text.
  params[3] = P::text(shared);
  Step_Entity* a = store.add(1, ifc_type::IfcWall, params);
  Step_Entity* b = store.add(2, ifc_type::IfcWall, fixture::root_params(u"GUID-B", u"Door"));
  Step_Entity* c = store.add(3, ifc_type::IfcWall, fixture::root_params(u"GUID-A", u"$x"));
  auto tree = fixture::current_tree();

  auto* wa = dynamic_cast<Ifc_Object*>(ifc_get_or_create(a));
  auto* wb = dynamic_cast<Ifc_Object*>(ifc_get_or_create(b));
  auto* wc = dynamic_cast<Ifc_Object*>(ifc_get_or_create(c));
  ASSERT_TRUE(wa && wb && wc);
  EXPECT_EQ(std::u16string(wa->get_name()), u"Door");
  EXPECT_EQ(std::u16string(wa->get_description()), u"Door:123");
  EXPECT_EQ(std::u16string(shared), u"Door:123");
  // These are pointers, so this compares addresses and not characters. "Door:123" becomes "Door"
  // only after trimming, so the trimmed text must be the one that is pooled.
  EXPECT_EQ(wa->get_name(), wb->get_name());  // one pooled copy per distinct text
  // The first and third walls have the same GlobalId and must share a key, although their names
  // differ.
  EXPECT_EQ(wa->get_key(), wc->get_key());
  EXPECT_NE(wa->get_key(), wb->get_key());
  EXPECT_EQ(wa->file_id(), 1u);
  // An unset Name reads as the shared empty text, never null.
  Step_Entity* d = store.add(4, ifc_type::IfcWall, {P::text(u"G"), P::unset(), P::unset()});
  auto* wd = ifc_get_or_create(d);
  ASSERT_NE(wd->get_name(), nullptr);
  EXPECT_EQ(wd->get_name()[0], u'\0');
}

TEST(EntityBase, AppendNameAndRelationshipLists) {
  fixture::Store store;
  store.add(1, ifc_type::IfcWall, fixture::root_params(u"G1", u"W"));
  Step_Entity* zone = store.add(2, ifc_type::IfcZone, fixture::root_params(u"G2", u"Z1"));
  std::vector<P> rel = fixture::root_params(u"G3", u"R", 6);
  // Element 1 names a record of an unsupported type, element 2 a record that does not exist.
  store.add(4, ifc_type::IfcActor, {});
  // Only 1 leads to an object. The two relationships read this same list but treat the failing
  // entries differently: one leaves them out, the other keeps them as nulls.
  rel[4] = store.refs({1, 4, 99});
  Step_Entity* assigns = store.add(3, ifc_type::IfcRelAssigns, rel);
  Step_Entity* defines = store.add(5, ifc_type::IfcRelDefines, rel);
  auto tree = fixture::current_tree();

  auto* z = dynamic_cast<Ifc_Root*>(ifc_get_or_create(zone));
  // A shallow copy with a parameter array of its own, so the stored zone record stays as it was.
  // The vector must outlive the calls that read `named`.
  Step_Entity named = *zone;
  std::vector<Step_Param> ps(zone->params, zone->params + zone->param_count);
  ps.resize(6);
  ps[5] = P::text(u"Office").param;
  named.params = ps.data();
  named.param_count = 6;
  z->append_name(&named, 5);
  EXPECT_EQ(std::u16string(z->get_name()), u"Z1 - Office");
  z->append_name(&named, 4);  // not a text: nothing
  EXPECT_EQ(std::u16string(z->get_name()), u"Z1 - Office");

  auto* ra = dynamic_cast<Ifc_Rel_Assigns*>(ifc_get_or_create(assigns));
  auto* rd = dynamic_cast<Ifc_Rel_Defines*>(ifc_get_or_create(defines));
  ASSERT_TRUE(ra && rd);
  ASSERT_EQ(ra->related_objects().count(), 1u);  // objects only
  EXPECT_EQ(*ra->related_objects().at(0), find_object(1));
  ASSERT_EQ(rd->related_objects().count(), 3u);  // one entry per element, null kept
  EXPECT_EQ(*rd->related_objects().at(0), find_object(1));
  EXPECT_EQ(*rd->related_objects().at(1), nullptr);
  EXPECT_EQ(*rd->related_objects().at(2), nullptr);
}

namespace {
// Two type objects sharing one property set, and two relationships that reference each other.
struct Move_Fixture {
  Ifc_Tree source;
  Ifc_Tree target;
  Ifc_Type_Object* t1 = new Ifc_Type_Object();
  Ifc_Type_Object* t2 = new Ifc_Type_Object();
  Ifc_Property_Set* pset = new Ifc_Property_Set();
  Ifc_Rel_Assigns* r1 = new Ifc_Rel_Assigns();
  Ifc_Rel_Assigns* r2 = new Ifc_Rel_Assigns();
  Move_Fixture() {
    // The array order fixes the ids: t1 is 1, t2 is 2, pset is 3, r1 is 4 and r2 is 5. The test
    // relies on these numbers when it looks for objects in the source tree.
    Ifc_Node* all[] = {t1, t2, pset, r1, r2};
    uint32_t id = 1;
    for (Ifc_Node* o : all) {
      o->set_id(id++);
      source.register_object(o);
    }
    t1->has_property_sets().add(pset);
    t2->has_property_sets().add(pset);
    r1->related_objects().add(r2);
    r2->related_objects().add(r1);
    // This adds a path from the cycle to a type object that the test has already moved by then.
    r2->related_objects().add(t1);
  }
};
}  // namespace

TEST(EntityBase, MoveToModelMovesSharedObjectsOnceAndStopsAtCycles) {
  fixture::Store store;
  // New ids start at 100, well above the fixture's 1 to 5, so an id of at least 100 shows that the
  // object was renumbered by the move.
  step_id_renumber_start(100);
  Move_Fixture f;
  f.t1->move_to_model(&f.target, &f.source);
  uint32_t pset_id = f.pset->id();
  f.t2->move_to_model(&f.target, &f.source);
  EXPECT_EQ(f.pset->id(), pset_id);  // moved with the first type object only
  EXPECT_EQ(f.target.object_at(pset_id), f.pset);
  EXPECT_GE(pset_id, 100u);
  EXPECT_EQ(f.source.object_at(3), nullptr);

  f.r1->move_to_model(&f.target, &f.source);  // r1 -> r2 -> r1 ends at the mark
  EXPECT_TRUE(f.r1->moved());
  EXPECT_TRUE(f.r2->moved());
  EXPECT_EQ(f.target.object_at(f.r1->id()), f.r1);
  EXPECT_EQ(f.target.object_at(f.r2->id()), f.r2);
  for (uint32_t id = 1; id <= 5; ++id) EXPECT_EQ(f.source.object_at(id), nullptr);

  // The marks last across several move calls, which is what let the second type object skip the
  // shared set. Clearing them ends that.
  f.target.clear_object_marks();
  EXPECT_FALSE(f.r1->moved());
}

namespace {
// An entity object that needs more than the 8-byte alignment of small-object slots.
struct alignas(64) Over_Aligned_Node : Ifc_Node {
  double lanes[4] = {};
};
}  // namespace

TEST(EntityBase, OverAlignedObjectsGetTheirAlignment) {
  std::vector<Over_Aligned_Node*> made;
  for (int i = 0; i < 32; ++i) {
    // All 32 objects stay alive until the end, so their addresses differ. Only one in eight
    // addresses aligned to 8 is also a multiple of 64, so ordinary slots would hardly pass by
    // chance.
    made.push_back(new Over_Aligned_Node);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.back()) % alignof(Over_Aligned_Node), 0u) << i;
  }
  for (Over_Aligned_Node* n : made) delete n;
}
