// The settings file layout: Object, Property, Items and Item elements and the value texts.
#include "settings_xml.h"

#include <gtest/gtest.h>

namespace {

// Collects the output; escaping marks the escaped runs so tests see what went where.
class Test_Sink : public Settings_Xml_Sink {
 public:
  std::string text;
  // Markup arrives here and is kept as it is, so text sent the wrong way shows up in the expected
  // strings.
  void raw(std::string_view t) override { text += t; }
  // Replaces only & and <, the two characters that may not stand plainly in element text.
  void escaped(std::string_view t) override {
    for (char c : t)
      text += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
  }
};

// Starts at depth 0, so the Object element itself has no indent.
std::string written(const Stream_Object& object) {
  Test_Sink sink;
  write_settings_object(sink, object, 0);
  return sink.text;
}

// An empty name leaves out the Name attribute, as in the entries of a list. The type is a plain
// int so that tests can pass codes such as 99 or -1 that no value has.
Settings_Xml_Element property(std::string name, int type, std::string text) {
  Settings_Xml_Element e;
  e.name = "Property";
  if (!name.empty()) e.attributes.emplace_back("Name", std::move(name));
  e.attributes.emplace_back("Type", std::to_string(type));
  e.text = std::move(text);
  return e;
}

TEST(SettingsXml, EmptyObjectIsJustTheElement) {
  // An element begins with its line break and ends without one. An object without a name gets no
  // Name attribute.
  EXPECT_EQ(written(Stream_Object{}), "\n<Object>\n</Object>");
  EXPECT_EQ(written(Stream_Object{"Config", {}}), "\n<Object Name=\"Config\">\n</Object>");
}

TEST(SettingsXml, ScalarsListsAndCollectionsAreLaidOutWithThreeBlankIndents) {
  // The entries have different text types, but both are expected with type 18 in the output:
  // Utf8String is written like WString.
  Stream_Value list = stream_empty(Value_Type::List);
  list.list = {stream_text("a.ifc", Value_Type::WString), stream_text("b", Value_Type::Utf8String)};
  Stream_Value collection = stream_empty(Value_Type::Collection);
  // The braces nest as collection, item, property: this is one item with two properties.
  collection.items = {
      {{"name", stream_text("p", Value_Type::WString)}, {"active", stream_bool(true)}}};
  Stream_Object object{"",
                       {{"edges", stream_bool(false)},
                        {"tree", stream_ident("CTT_TYPES")},
                        {"size", stream_int(-300)},
                        {"ratio", stream_real(0.05)},
                        {"show", stream_set({"A", "B"})},
                        {"text", stream_text("a<b & c", Value_Type::String)},
                        {"files.Strings", list},
                        {"plugins", collection}}};
  // Each level adds three blanks, and Items and Item count as levels, so the properties of an item
  // stand at 4 x 3 = 12 blanks. Only the texts of values pass through escaping, as the line with
  // "a&lt;b &amp; c" shows.
  EXPECT_EQ(written(object),
            "\n<Object>\n"
            "   <Property Name=\"edges\" Type=\"8\">0</Property>\n"
            "   <Property Name=\"tree\" Type=\"7\">CTT_TYPES</Property>\n"
            "   <Property Name=\"size\" Type=\"4\">-300</Property>\n"
            "   <Property Name=\"ratio\" Type=\"21\">0.05</Property>\n"
            "   <Property Name=\"show\" Type=\"11\">A, B</Property>\n"
            "   <Property Name=\"text\" Type=\"6\">a&lt;b &amp; c</Property>\n"
            "   <Property Name=\"files.Strings\" Type=\"1\">\n"
            "      <Property Type=\"18\">a.ifc</Property>\n"
            "      <Property Type=\"18\">b</Property>\n"
            "   </Property>\n"
            "   <Property Name=\"plugins\" Type=\"14\">\n"
            "      <Items>\n"
            "         <Item>\n"
            "            <Property Name=\"name\" Type=\"18\">p</Property>\n"
            "            <Property Name=\"active\" Type=\"9\">1</Property>\n"
            "         </Item>\n"
            "      </Items>\n"
            "   </Property>\n"
            "</Object>");
}

TEST(SettingsXml, LeadingBlanksAndControlCharactersBecomeCharacterReferences) {
  // The parser drops leading blanks of element text and reads a line feed as CR LF.
  Stream_Object object{"", {{"t", stream_text("  a\nb\tc ", Value_Type::WString)}}};
  // Only blanks at the start become references; the one after c stays. The references have to
  // reach the sink through raw, since escaped would turn "&#32;" into "&amp;#32;".
  EXPECT_NE(written(object).find(">&#32;&#32;a&#10;b&#9;c </Property>"), std::string::npos);
}

TEST(SettingsXml, ValueTextsAreReadByTypeCode) {
  Settings_Xml_Element object;
  object.name = "Object";
  object.attributes.emplace_back("Name", "Config");
  // Blanks around a number are allowed, while other characters next to it are not, as the test of
  // malformed values shows.
  object.children = {property("i", 4, "  42 "),
                     property("i8", 2, "-7"),
                     property("d", 21, "7860"),
                     property("f", 15, "0.5"),
                     property("e", 5, "1e3"),
                     property("c", 16, "12.75"),
                     property("b0", 8, "0"),
                     property("b1", 9, "1"),
                     property("id", 7, "UTIN_UK"),
                     property("s", 11, "A,  B ,,C"),
                     property("w", 18,
                              "\xc5\x81\xc3\xb3"
                              "d\xc5\xba"),
                     property("date", 17, "1.5"),
                     property("big", 19, "5")};
  Settings_Xml_Element not_a_property;
  not_a_property.name = "property";  // the element name is compared exactly
  object.children.push_back(not_a_property);

  const Stream_Object read = read_settings_object(object);
  EXPECT_EQ(read.name, "Config");
  // Fourteen children go in and thirteen come out. The element with the wrong name is dropped, but
  // date and big, whose types are not read, keep their places with a null value.
  ASSERT_EQ(read.properties.size(), 13u);
  const auto& p = read.properties;
  EXPECT_EQ(p[0].value.type, Value_Type::Int32);
  EXPECT_EQ(p[0].value.integer, 42);
  EXPECT_EQ(p[1].value.integer, -7);
  EXPECT_EQ(p[2].value.real, 7860.0);
  EXPECT_EQ(p[3].value.real, 0.5);
  EXPECT_EQ(p[4].value.real, 1000.0);
  // The text 12.75 loses its fraction and is not rounded to 13.
  EXPECT_EQ(p[5].value.integer, 12);
  EXPECT_EQ(p[6].value.type, Value_Type::False);
  EXPECT_EQ(p[7].value.type, Value_Type::True);
  EXPECT_EQ(p[8].value.text, "UTIN_UK");
  // Blanks around a name are removed, and the empty piece between the two commas gives no member.
  EXPECT_EQ(p[9].value.members, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(p[10].value.text,
            "\xc5\x81\xc3\xb3"
            "d\xc5\xba");
  EXPECT_EQ(p[11].value.type, Value_Type::Null);  // dates and 64-bit integers are not read
  EXPECT_EQ(p[12].value.type, Value_Type::Null);
}

TEST(SettingsXml, MalformedValuesBecomeNullInsteadOfGuesses) {
  // A number must use up its whole text and fit its type: "12abc" does not become 12, "1.5" is
  // refused for an integer code, and a decimal comma is not accepted. Codes 99 and -1 belong to no
  // type.
  const Settings_Xml_Element bad[] = {
      property("i", 4, "12abc"), property("i", 4, ""),
      property("i", 3, "1.5"),   property("d", 21, "x"),
      property("d", 21, "1,5"),  property("t", 99, "1"),
      property("t", -1, "1"),    property("i", 4, "99999999999999999999999"),
  };
  for (const auto& e : bad) {
    Settings_Xml_Element object;
    // The outer element has no name here, and its children are read all the same.
    object.children = {e};
    const auto read = read_settings_object(object);
    // A bad value keeps its entry in the list, so the positions of its neighbours do not shift.
    ASSERT_EQ(read.properties.size(), 1u);
    EXPECT_EQ(read.properties[0].value.type, Value_Type::Null) << e.text;
  }
  Settings_Xml_Element no_type;
  no_type.name = "Property";
  // A type code that is not a number is treated like an unknown one, and the missing Name
  // attribute does not remove the entry either.
  no_type.attributes.emplace_back("Type", "four");
  Settings_Xml_Element object;
  object.children = {no_type};
  EXPECT_EQ(read_settings_object(object).properties[0].value.type, Value_Type::Null);
}

TEST(SettingsXml, ListsAndCollectionsAreReadFromTheirChildren) {
  Settings_Xml_Element list = property("files.Strings", 1, "");
  // Entries of a list are Property elements directly below it and have no name.
  list.children = {property("", 18, "a"), property("", 18, "b")};

  Settings_Xml_Element item;
  item.name = "Item";
  item.children = {property("name", 18, "p"), property("active", 9, "1")};
  Settings_Xml_Element items;
  items.name = "Items";
  // The same item twice must give two items, as nothing is merged. Unlike a list, a collection
  // holds its entries one level deeper, inside Items.
  items.children = {item, item};
  Settings_Xml_Element collection = property("plugins", 14, "");
  collection.children = {items};
  // Has no Items child at all; this must read as a collection with no items.
  Settings_Xml_Element empty_collection = property("empty", 14, "");

  Settings_Xml_Element object;
  object.children = {list, collection, empty_collection};
  const auto read = read_settings_object(object);
  ASSERT_EQ(read.properties.size(), 3u);
  ASSERT_EQ(read.properties[0].value.list.size(), 2u);
  EXPECT_EQ(read.properties[0].value.list[1].text, "b");
  ASSERT_EQ(read.properties[1].value.items.size(), 2u);
  // Properties within an item keep the order of their elements.
  EXPECT_EQ(read.properties[1].value.items[0][1].name, "active");
  EXPECT_TRUE(read.properties[2].value.items.empty());
}

TEST(SettingsXml, DeepNestingIsCutOff) {
  Settings_Xml_Element e = property("x", 1, "");
  // Each round wraps the previous element in a new list, so x ends up below 100 others. Reading
  // that recursed without a limit would use more stack with every level a file adds.
  for (int i = 0; i < 100; ++i) {
    Settings_Xml_Element outer = property("", 1, "");
    outer.children = {std::move(e)};
    e = std::move(outer);
  }
  Settings_Xml_Element object;
  object.children = {e};
  const auto read = read_settings_object(object);
  ASSERT_EQ(read.properties.size(), 1u);  // read as far as the limit, no crash
}

TEST(SettingsXml, NumbersRoundTripExactly) {
  // The values include one far below the range of float, a large negative one and one with more
  // digits than a float can hold, so a detour through single precision would show.
  for (double v : {0.05, 0.1, 7860.0, 1e-300, -2.5e17, 0.98420652761}) {
    double back = 0;
    ASSERT_TRUE(parse_settings_double(format_settings_double(v, false), back));
    // Compared exactly on purpose: a tolerance would hide digits lost in the text.
    EXPECT_EQ(back, v);
  }
  // 0.1 has no exact binary form; the short text is expected, not the long run of digits behind
  // it.
  EXPECT_EQ(format_settings_double(0.1, true), "0.1");
}

}  // namespace
