// Materials, layers, zones and properties through the exported functions: a small fixture with
// every kind of property value and a zone, and the sample house's layers and materials.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model_host_fixture.h"
#include "two_call_checker.h"

using namespace plugin_test;
namespace api = plugin::api;
using plugin::ObjectId;

namespace {

// Texts compared as UTF-8, so that a failure prints them.
std::string text(const char16_t* t) { return t ? utf16_to_utf8(t) : "(null)"; }

// Reads one set's records in a single call, unlike the helpers below, which first ask for the
// count. The returned number becomes the vector's size, so an unknown set or object gives an empty
// vector.
std::vector<plugin::PropertyInfo> properties_of(plugin::PluginHandle h, ObjectId id, int32_t set) {
  const plugin::PropertyQuery query{id, set, 0};
  // Ten slots are more than a set read here needs: the fullest, Pset_Fixture, yields four records.
  std::vector<plugin::PropertyInfo> out(10);
  out.resize(size_t(api::get_properties(h, &query, out.data(), 10)));
  return out;
}

// The index of the object's set with that name (null: the set without a name); -1 for none.
int32_t set_named(plugin::PluginHandle h, ObjectId id, const char* name) {
  // The first call has no buffer and only returns the count; the second fills a vector of that
  // size.
  std::vector<plugin::PropertySetInfo> sets(size_t(api::get_property_sets(h, id, nullptr, 0)));
  // Cut to what was really written, so that no untouched record stays at the end and gets
  // compared.
  sets.resize(size_t(api::get_property_sets(h, id, sets.data(), uint32_t(sets.size()))));
  // A null name becomes "(null)" on both sides, so the set without a name is found by the same
  // comparison. The first match wins.
  for (const auto& s : sets)
    if (text(s.name) == (name ? name : "(null)")) return s.index;
  return -1;
}

// The two-call reading for any function that lists ObjectRef records. Callers bind the handle and
// other leading arguments, leaving buffer and capacity open, so one helper serves layers, zones
// and an object's materials.
std::vector<plugin::ObjectRef> refs(const std::function<int32_t(plugin::ObjectRef*, uint32_t)>& call) {
  std::vector<plugin::ObjectRef> out(size_t(call(nullptr, 0)));
  out.resize(size_t(call(out.data(), uint32_t(out.size()))));
  return out;
}

// The same for functions that list object ids, used for the members of a layer and of a zone.
std::vector<ObjectId> members(const std::function<int32_t(ObjectId*, uint32_t)>& call) {
  std::vector<ObjectId> out(size_t(call(nullptr, 0)));
  out.resize(size_t(call(out.data(), uint32_t(out.size()))));
  return out;
}

}  // namespace

// Goes from the product to its sets, from a set to its records and from a record to its value.
// Indexes are looked up by name first, because the program's own rows share the numbering with the
// file's sets.
TEST(PluginProperties, SetsAndRecordsOfEveryValueKind) {
  Model_Host m(fixture_file("plugin_properties.ifc"));
  const ObjectId p1 = m.id_named(u"P1");
  // Everything below hangs on this id, so the test stops here if the fixture has no such product.
  ASSERT_NE(p1, 0u);

  // The file's three sets, and the rows the program adds to every product (location, geometry,
  // membership, ...), in the branch's order; numbered 0, 1, ... in that order.
  std::vector<plugin::PropertySetInfo> sets(size_t(api::get_property_sets(m.h, p1, nullptr, 0)));
  // Only a lower bound: the number of rows the program adds is not fixed by this test.
  ASSERT_GE(sets.size(), 3u);
  // With a buffer of exactly the counted size, the second call has to write as many records as the
  // first one announced.
  ASSERT_EQ(api::get_property_sets(m.h, p1, sets.data(), uint32_t(sets.size())), int32_t(sets.size()));
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(sets[i].index, int32_t(i));
  const int32_t fixture = set_named(m.h, p1, "Pset_Fixture");
  const int32_t unnamed = set_named(m.h, p1, nullptr);
  const int32_t quantities = set_named(m.h, p1, "Qto_Fixture");
  ASSERT_GE(fixture, 0);
  ASSERT_GE(unnamed, 0);
  ASSERT_GE(quantities, 0);

  // Rows in the set's (sorted) order; the reference value makes no record and takes no number.
  const struct {
    int32_t set, property;
    std::string name;
    // Tells which kind of value the record carries. In these rows 0 goes with a text, 1 with a
    // real number such as 2.5, 2 with the whole number 7, and 3 with a truth value, where true
    // arrives as 1.0.
    int32_t type;
    // Compared only when type is not 0; value_text only when it is 0. The other one of the two is
    // just a filler in each row.
    double number;
    std::string value_text;
  } rows[] = {
      {fixture, 0, "Count", 2, 7.0, ""},
      {fixture, 1, "IsExternal", 3, 1.0, ""},
      {fixture, 2, "Label", 0, 0, "red"},
      {fixture, 3, "Ratio", 1, 2.5, ""},
      // The enumeration reports its first value, the bounded value its lower bound.
      {unnamed, 0, "Choice", 0, 0, "A"},
      {unnamed, 1, "Range", 1, 2.0, ""},
      {quantities, 0, "Length", 1, 4.5, ""},
  };
  // The row loop proves that the listed records exist; these sizes prove that there are no others,
  // such as a fifth one for the reference value.
  EXPECT_EQ(properties_of(m.h, p1, fixture).size(), 4u);
  EXPECT_EQ(properties_of(m.h, p1, unnamed).size(), 2u);
  EXPECT_EQ(properties_of(m.h, p1, quantities).size(), 1u);
  for (const auto& r : rows) {
    const std::vector<plugin::PropertyInfo> found = properties_of(m.h, p1, r.set);
    // Must hold before the element is taken, or a missing record would be read past the vector's
    // end.
    ASSERT_LT(size_t(r.property), found.size());
    const plugin::PropertyInfo& p = found[size_t(r.property)];
    EXPECT_EQ(p.set_index, r.set);
    EXPECT_EQ(p.property_index, r.property);
    EXPECT_EQ(text(p.name), r.name);
    EXPECT_EQ(p.value_type, r.type) << r.name;
    // value_type decides which member of value may be read; a number must not be taken for a text
    // pointer.
    if (r.type == 0) {
      EXPECT_EQ(text(p.value.text), r.value_text);
    } else {
      // Exact comparison works since 7, 1, 2.5, 2 and 4.5 all have an exact binary form.
      EXPECT_EQ(p.value.number, r.number);
    }
  }

  // With units: the quantity in metres, a text without one.
  plugin::PropertyInfo2 with_units[2];
  const plugin::PropertyQuery lengths{p1, quantities, 0};
  // Room for two but one record in the set: the result is the number written, not the capacity.
  ASSERT_EQ(api::get_properties2(m.h, &lengths, with_units, 2), 1);
  EXPECT_EQ(text(with_units[0].unit), "m");
  EXPECT_EQ(with_units[0].zero, 0);
  EXPECT_EQ(with_units[0].info.value.number, 4.5);

  // No such set, object or query.
  EXPECT_TRUE(properties_of(m.h, p1, int32_t(sets.size())).empty());
  // Valid indexes run from 0 to the count less one; the line above tries the first number past the
  // end, this one the number before the start. -1 is also what set_named gives for a name it does
  // not find.
  EXPECT_TRUE(properties_of(m.h, p1, -1).empty());
  EXPECT_TRUE(properties_of(m.h, 0x99, 0).empty());
  EXPECT_EQ(api::get_properties(m.h, nullptr, nullptr, 0), 0);
  EXPECT_EQ(api::get_property_sets(m.h, 0x99, nullptr, 0), 0);

  using namespace std::placeholders;
  // Bound by address below, so it has to stay alive until both checks that use it are done.
  const plugin::PropertyQuery first{p1, fixture, 0};
  // Real indexes start at 0, so a record with -7 in it cannot be mistaken for one the function has
  // written.
  expect_two_call_pattern<plugin::PropertySetInfo>(std::bind(api::get_property_sets, m.h, p1, _1, _2),
                                                   plugin::PropertySetInfo{-7, -7, nullptr});
  expect_two_call_pattern<plugin::PropertyInfo>(std::bind(api::get_properties, m.h, &first, _1, _2),
                                                plugin::PropertyInfo{-7, -7, nullptr, -7, -7, {0}});
  expect_two_call_pattern<plugin::PropertyInfo2>(std::bind(api::get_properties2, m.h, &first, _1, _2),
                                                 plugin::PropertyInfo2{{-7, -7, nullptr, -7, -7, {0}}, nullptr, -7, -7});
}

// Each row is asked twice, without and with a buffer, because the two answers may differ: for the
// whole of Pset_Fixture the count is 5, but only 4 records are written, as the reference value
// makes none.
TEST(PluginProperties, FilterMatchesSetNamesIgnoringCaseAndCountsLooselyWithoutABuffer) {
  Model_Host m(fixture_file("plugin_properties.ifc"));
  const ObjectId p1 = m.id_named(u"P1");
  const int32_t fixture = set_named(m.h, p1, "Pset_Fixture");
  const int32_t unnamed = set_named(m.h, p1, nullptr);
  const int32_t quantities = set_named(m.h, p1, "Qto_Fixture");
  const struct {
    const char16_t* set;
    const char16_t* property;
    int32_t counted;  // null buffer
    int32_t written;  // buffer of 10
    // Index pair of the first record written; -1 where nothing matches, and then it is not
    // compared.
    int32_t first_set, first_property;
  } rows[] = {
      // Without a property name a count takes every child, the reference value too.
      {u"pset_FIXTURE", nullptr, 5, 4, fixture, 0},
      // A null set name matches only the set without a name.
      {nullptr, nullptr, 2, 2, unnamed, 0},
      {u"PSET_FIXTURE", u"ratio", 1, 1, fixture, 3},
      {nullptr, u"RANGE", 1, 1, unnamed, 1},
      {u"Pset_Fixture", u"Range", 0, 0, -1, -1},
      {u"Qto_fixture", u"length", 1, 1, quantities, 0},
      {u"Nothing", nullptr, 0, 0, -1, -1},
  };
  for (const auto& r : rows) {
    const plugin::PropertyFilter filter{p1, r.set, r.property};
    plugin::PropertyInfo out[10];
    EXPECT_EQ(api::filter_properties(m.h, &filter, nullptr, 0), r.counted) << text(r.set) << "/" << text(r.property);
    // No row matches more than four records, so the capacity of ten never limits the result.
    EXPECT_EQ(api::filter_properties(m.h, &filter, out, 10), r.written);
    // Without a match out[0] has not been filled, so it must not be looked at.
    if (r.written > 0) {
      EXPECT_EQ(out[0].set_index, r.first_set);
      EXPECT_EQ(out[0].property_index, r.first_property);
    }
  }
  // Names one property, so that count and written records agree (1 and 1). The whole set would
  // give 5 and 4 and could not pass a check that expects them to be equal.
  const plugin::PropertyFilter named{p1, u"Pset_Fixture", u"Ratio"};
  using namespace std::placeholders;
  expect_two_call_pattern<plugin::PropertyInfo>(std::bind(api::filter_properties, m.h, &named, _1, _2),
                                                plugin::PropertyInfo{-7, -7, nullptr, -7, -7, {0}});
  plugin::PropertyInfo two[2];
  const plugin::PropertyFilter every{p1, u"Pset_Fixture", nullptr};
  // Four records match but only two fit: the result stops at the capacity.
  EXPECT_EQ(api::filter_properties(m.h, &every, two, 2), 2);
  EXPECT_EQ(api::filter_properties(m.h, nullptr, two, 2), 0);
}

// select_property only leaves a note in pending_property_row, which is read here directly; nothing
// is drawn.
TEST(PluginProperties, TheSelectedRowIsKeptForTheNextRedraw) {
  Model_Host m(fixture_file("plugin_properties.ifc"));
  const ObjectId p1 = m.id_named(u"P1");
  const int32_t fixture = set_named(m.h, p1, "Pset_Fixture");
  api::select_property(m.h, fixture, 2, true);
  // A reference, not a copy: the second selection below is seen through the same name.
  const plugin::Plugin::Property_Row& row = m.plugin().pending_property_row;
  EXPECT_EQ(row.set_index, fixture);
  EXPECT_EQ(row.property_index, 2);
  EXPECT_TRUE(row.value_column);
  // A property index of -1 is stored as given, and the last argument replaces the earlier column
  // flag.
  api::select_property(m.h, fixture, -1, false);
  EXPECT_EQ(row.property_index, -1);
  EXPECT_FALSE(row.value_column);
  EXPECT_EQ(api::get_unit_factor(m.h), 1.0);
}

// Runs on two models in turn. The sample house has layers and materials but no zone; its host ends
// with the inner block, before the fixture with the zone is opened.
TEST(PluginProperties, LayersZonesAndMaterials) {
  using namespace std::placeholders;
  {
    Model_Host m(sample_file("house-ifc4.ifc"));
    const std::vector<plugin::ObjectRef> layers = refs(std::bind(api::get_layers, m.h, _1, _2));
    // A set, because the order in which the layers are listed is not part of what is checked.
    std::set<std::string> names;
    for (const auto& l : layers) names.insert(text(l.name));
    EXPECT_EQ(names, (std::set<std::string>{"A-WALL", "A-DOOR", "A-GLAZ", "A-SLAB", "A-ROOF", "A-STAIR"}));
    for (const auto& l : layers) {
      if (text(l.name) != "A-WALL") continue;
      const std::vector<ObjectId> walls = members(std::bind(api::get_layer_objects, m.h, l.handle, _1, _2));
      EXPECT_EQ(walls.size(), 8u);
      for (ObjectId id : walls) {
        // Fresh for each wall, so that a call that writes nothing cannot pass with the type name
        // of the wall before.
        plugin::ObjectInfo info{};
        api::get_object_info(m.h, &id, &info, 1);
        EXPECT_STREQ(info.type_name, "IfcWall");
      }
      expect_two_call_pattern<ObjectId>(std::bind(api::get_layer_objects, m.h, l.handle, _1, _2), 0xAAu);
      // Only the handle's own bits name a layer.
      EXPECT_EQ(api::get_layer_objects(m.h, l.handle ^ (1ull << 63), nullptr, 0), 0);
      // A layer's handle means nothing to the zone functions, though both lists use the same
      // record type.
      EXPECT_EQ(api::get_zone_objects(m.h, l.handle, nullptr, 0), 0);
    }
    expect_two_call_pattern<plugin::ObjectRef>(std::bind(api::get_layers, m.h, _1, _2),
                                               plugin::ObjectRef{7, nullptr, nullptr});

    const ObjectId wall = m.id_named(u"Ground floor south wall");
    const std::vector<plugin::ObjectRef> materials =
        refs(std::bind(api::get_object_materials, m.h, wall, _1, _2));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(materials.empty());
    for (const auto& mat : materials) EXPECT_NE(mat.name, nullptr);
    expect_two_call_pattern<plugin::ObjectRef>(std::bind(api::get_object_materials, m.h, wall, _1, _2),
                                               plugin::ObjectRef{7, nullptr, nullptr});
    EXPECT_EQ(api::get_object_materials(m.h, 0x99, nullptr, 0), 0);
    EXPECT_EQ(api::get_zones(m.h, nullptr, 0), 0);
  }
  Model_Host m(fixture_file("plugin_properties.ifc"));
  const std::vector<plugin::ObjectRef> zones = refs(std::bind(api::get_zones, m.h, _1, _2));
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(text(zones[0].name), "Zone A");
  EXPECT_EQ(text(zones[0].description), "first zone");
  const std::vector<ObjectId> in_zone = members(std::bind(api::get_zone_objects, m.h, zones[0].handle, _1, _2));
  // Compared as a vector, so the order counts too: P1 comes before P2.
  EXPECT_EQ(in_zone, (std::vector<ObjectId>{m.id_named(u"P1"), m.id_named(u"P2")}));
  expect_two_call_pattern<ObjectId>(std::bind(api::get_zone_objects, m.h, zones[0].handle, _1, _2), 0xAAu);
  // Without a model: nothing.
  m.host().shell.layers = nullptr;
  // The zones are reached through the shell's layers pointer as well. With it null, even the
  // handle obtained earlier finds no members.
  EXPECT_EQ(api::get_zones(m.h, nullptr, 0), 0);
  EXPECT_EQ(api::get_zone_objects(m.h, zones[0].handle, nullptr, 0), 0);
}

// A product of an IFC 4.3 file (a road's course, typed) through the plug-in interface: its type
// name and its property set, as for any product.
TEST(PluginProperties, AnInfrastructureProductOfALaterSchemaIsReadLikeAnyOther) {
  // Declared before the host, so the folder is destroyed after the host that was opened on its
  // file.
  const Plugin_Folder files;
  // The course is #22. Relation #4 gives it the type #30, and #5 the property set #32 with its
  // single value #31. Lengths are in plain metres (#80), so 0.04 needs no conversion.
  files.add_text("road.ifc", R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('road.ifc','2026-01-01T00:00:00',(''),(''),'','','');
FILE_SCHEMA(('IFC4X3_ADD2'));
ENDSEC;
DATA;
#1=IFCPROJECT('3RoadProject0000000001',$,'Road project',$,$,$,$,(#54),#81);
#2=IFCRELAGGREGATES('3RoadAggregate00000001',$,$,$,#1,(#10));
#3=IFCRELCONTAINEDINSPATIALSTRUCTURE('3RoadContained00000001',$,$,$,(#22),#10);
#4=IFCRELDEFINESBYTYPE('3RoadTyped000000000001',$,$,$,(#22),#30);
#5=IFCRELDEFINESBYPROPERTIES('3RoadProps000000000001',$,$,$,(#22),#32);
#10=IFCSITE('3RoadSite0000000000001',$,'Site',$,$,#52,$,$,.ELEMENT.,$,$,$,$,$);
#22=IFCCOURSE('3RoadCourse00000000001',$,'Wearing course 1',$,$,#52,#62,$,.PAVEMENT.);
#30=IFCCOURSETYPE('3RoadCourseType000001',$,'Asphalt 40',$,$,$,$,$,$,.PAVEMENT.);
#31=IFCPROPERTYSINGLEVALUE('Thickness',$,IFCLENGTHMEASURE(0.04),$);
#32=IFCPROPERTYSET('3RoadPset0000000000001',$,'Pset_CourseCommon',$,(#31));
#51=IFCCARTESIANPOINT((0.,0.,0.));
#52=IFCLOCALPLACEMENT($,#53);
#53=IFCAXIS2PLACEMENT3D(#51,$,$);
#54=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#53,$);
#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,3.,10.);
#56=IFCDIRECTION((0.,0.,1.));
#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,0.04);
#61=IFCSHAPEREPRESENTATION(#54,'Body','SweptSolid',(#60));
#62=IFCPRODUCTDEFINITIONSHAPE($,$,(#61));
#80=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);
#81=IFCUNITASSIGNMENT((#80));
ENDSEC;
END-ISO-10303-21;
)");
  Model_Host m(utf8_to_utf16((files.path() / "road.ifc").string()));
  const ObjectId course = m.id_named(u"Wearing course 1");
  ASSERT_NE(course, 0u);
  plugin::ObjectInfo info{};
  api::get_object_info(m.h, &course, &info, 1);
  // The name of the product's class in mixed case, not the file's upper-case spelling and not the
  // type object's name "Asphalt 40".
  EXPECT_STREQ(info.type_name, "IfcCourse");
  const int32_t set = set_named(m.h, course, "Pset_CourseCommon");
  ASSERT_GE(set, 0);
  const std::vector<plugin::PropertyInfo> found = properties_of(m.h, course, set);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(text(found[0].name), "Thickness");
  // 0.04 has no exact binary form, so a few units in the last place are allowed.
  EXPECT_DOUBLE_EQ(found[0].value.number, 0.04);
}
