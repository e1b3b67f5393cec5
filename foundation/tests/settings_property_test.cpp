// The reflection layer on a small class with one property of every kind.
#include "foundation/settings_property.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The values count from 0 in the order of k_colours, so BLUE, 2, is written as the name at index
// 2. Reordering one without the other would store values under wrong names.
enum Colour : int32_t { RED, GREEN, BLUE };
constexpr std::array<std::string_view, 3> k_colours = {"RED", "GREEN", "BLUE"};
// Bit k of a set stands for the name at index k: 1 | 2 is A and B, and C alone is 4.
constexpr std::array<std::string_view, 3> k_members = {"A", "B", "C"};

// The initial values 1 and 2 differ on purpose from the Inner{5, 6} that Sample declares as its
// default, so a test can tell which of the two was applied. Only y has a range, 0 to 10.
struct Inner {
  int32_t x = 1;
  int32_t y = 2;
  static const Property_Table<Inner>& properties() {
    // Built on the first call and kept. Sample's table calls this function while it is being built
    // itself, so the nested table is ready in time whatever the order of use.
    static const Property_Table<Inner> t = {int_property<Inner>("x", &Inner::x, 1),
                                            int_property<Inner>("y", &Inner::y, 2, 0, 10)};
    return t;
  }
};

struct Item {
  // The member on has no initializer; it gets its value from the table here. Without this call it
  // would be indeterminate.
  Item() { reset_properties(*this, properties()); }
  std::u16string name;
  bool on;
  static const Property_Table<Item>& properties() {
    static const Property_Table<Item> t = {wide_property<Item>("name", &Item::name),
                                           bool_property<Item>("on", &Item::on, false)};
    return t;
  }
};

struct Sample {
  // The plain members below have no initializers, so the table is the one place that states their
  // defaults. A member added without a table entry would stay unset if its type has no
  // constructor.
  Sample() { reset_properties(*this, properties()); }
  bool flag;
  int32_t count;
  double ratio;
  Colour colour;
  std::string ansi;
  std::u16string wide;
  uint32_t members;
  std::vector<std::u16string> paths;
  Inner inner;
  std::vector<Item> items;

  static const Property_Table<Sample>& properties() {
    using S = Sample;
    // The order counts: properties are written in table order, and the tests pick entries by
    // index. The trailing numbers are limits: count stays in 0 to 6, ratio in 0 to 1, and paths
    // holds at most 3 entries.
    static const Property_Table<S> t = {
        bool_property<S>("flag", &S::flag, true),
        int_property<S>("count", &S::count, 3, 0, 6),
        double_property<S>("ratio", &S::ratio, 0.25, 0, 1),
        enum_property<S>("colour", &S::colour, GREEN, std::span<const std::string_view>(k_colours)),
        ansi_property<S>("ansi", &S::ansi),
        wide_property<S>("wide", &S::wide),
        set_property<S>("members", &S::members, 0, std::span<const std::string_view>(k_members)),
        string_list_property<S>("paths", &S::paths, 3),
        object_property<S>("inner", &S::inner, Inner{5, 6}, Inner::properties()),
        collection_property<S>("items", &S::items, Item::properties()),
    };
    return t;
  }
};

// Gives the entries in table order. A property at its default leaves no entry, so a fresh Sample
// gives an empty vector.
std::vector<Stream_Property> written(const Sample& s) {
  std::vector<Stream_Property> out;
  write_properties(s, Sample::properties(), "", out);
  return out;
}

std::vector<std::string> names_of(const std::vector<Stream_Property>& props) {
  std::vector<std::string> names;
  for (const auto& p : props) names.push_back(p.name);
  return names;
}

// Moves every property of Sample off its default, but inside inner only y: x stays at 5, which
// lets the tests see that members of an object are written one by one.
Sample changed_sample() {
  Sample s;
  s.flag = false;
  s.count = 5;
  s.ratio = 0.5;
  s.colour = BLUE;
  s.ansi = "qat";
  // Polish and Japanese letters together do not fit into Windows-1250, so the text survives a
  // round trip only if it stays Unicode all the way.
  s.wide = u"\u0141\u00f3d\u017a \u65e5\u672c";
  s.members = 1 | 2;
  // The two paths differ only in the case of one letter; both must be kept as separate entries.
  s.paths = {u"/a/A.ifc", u"/a/a.ifc"};
  s.inner.y = 9;
  Item item;
  item.name = u"plugin";
  item.on = true;
  // The second item stays at its defaults, to show that it still holds its place in the
  // collection.
  s.items = {item, Item{}};
  return s;
}

TEST(SettingsProperty, DefaultsAreTheInitialValuesAndNothingIsWritten) {
  Sample s;
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.colour, GREEN);
  EXPECT_EQ(s.inner.x, 5);  // the occurrence's declared default, not Inner's own
  EXPECT_EQ(s.inner.y, 6);
  EXPECT_TRUE(properties_are_default(s, Sample::properties()));
  EXPECT_TRUE(written(s).empty());
}

TEST(SettingsProperty, OnlyChangedValuesAreWrittenWithTheirTypeCodes) {
  const auto props = written(changed_sample());
  // A string list goes under its name with ".Strings" added, and an object as one dotted entry per
  // changed member. There is no "inner.x", because x still equals the declared 5.
  EXPECT_EQ(names_of(props),
            (std::vector<std::string>{"flag", "count", "ratio", "colour", "ansi", "wide", "members",
                                      "paths.Strings", "inner.y", "items"}));
  // A bool has no separate value to check: the type code False or True is the value.
  EXPECT_EQ(props[0].value.type, Value_Type::False);
  EXPECT_EQ(props[3].value.type, Value_Type::Ident);
  EXPECT_EQ(props[3].value.text, "BLUE");
  EXPECT_EQ(props[5].value.type, Value_Type::WString);
  // The mask 3 has bits 0 and 1 set, which gives the names at indexes 0 and 1.
  EXPECT_EQ(props[6].value.members, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(props[7].value.list.size(), 2u);
  ASSERT_EQ(props[9].value.items.size(), 2u);
  EXPECT_EQ(props[9].value.items[0].size(), 2u);  // name and on
  EXPECT_TRUE(props[9].value.items[1].empty());   // an item at its defaults writes nothing
}

TEST(SettingsProperty, StreamRoundTripRestoresEveryValue) {
  const Sample original = changed_sample();
  Sample copy;
  // The result counts the entries that were taken, here one for each of the ten written.
  EXPECT_EQ(read_properties(copy, Sample::properties(), written(original)), 10);
  EXPECT_EQ(copy.flag, original.flag);
  EXPECT_EQ(copy.count, original.count);
  EXPECT_EQ(copy.ratio, original.ratio);
  EXPECT_EQ(copy.colour, original.colour);
  EXPECT_EQ(copy.ansi, original.ansi);
  EXPECT_EQ(copy.wide, original.wide);
  EXPECT_EQ(copy.members, original.members);
  EXPECT_EQ(copy.paths, original.paths);
  // This value was not in the stream; it is the default that copy received when it was
  // constructed.
  EXPECT_EQ(copy.inner.x, 5);
  EXPECT_EQ(copy.inner.y, 9);
  ASSERT_EQ(copy.items.size(), 2u);
  EXPECT_EQ(copy.items[0].name, u"plugin");
  EXPECT_TRUE(copy.items[0].on);
  // The second item arrived with no properties, so the reader had to make an item at its defaults
  // rather than drop it.
  EXPECT_FALSE(copy.items[1].on);
}

TEST(SettingsProperty, CopyCopiesEveryProperty) {
  const Sample original = changed_sample();
  Sample target;
  copy_properties(target, original, Sample::properties());
  EXPECT_TRUE(written(target).size() == written(original).size());
  // Compares through the table's own equal function, so a property added to Sample later is
  // checked without a change here.
  for (const auto& p : Sample::properties()) EXPECT_TRUE(p.equal(target, original)) << p.name;
}

TEST(SettingsProperty, UnusableValuesAreSkippedAndTheRestStillRead) {
  struct Case {
    const char* what;
    Stream_Property property;
  };
  // A value must have a fitting kind, not just a convertible content: integer 2 is refused for
  // colour although BLUE is 2, and the text "5" is refused for count.
  const Case bad[] = {
      {"unknown name", {"no_such_property", stream_int(1)}},
      {"bool as integer", {"flag", stream_int(0)}},
      {"integer as text", {"count", stream_text("5", Value_Type::String)}},
      {"double as bool", {"ratio", stream_bool(true)}},
      {"double not finite", {"ratio", stream_real(std::numeric_limits<double>::infinity())}},
      {"unknown enum name", {"colour", stream_ident("PURPLE")}},
      {"enum as integer", {"colour", stream_int(2)}},
      {"wide as ident", {"wide", stream_ident("x")}},
      {"list without Strings", {"paths", stream_empty(Value_Type::List)}},
      {"object without member", {"inner", stream_int(1)}},
      {"unknown member of object", {"inner.z", stream_int(1)}},
      {"collection as list", {"items", stream_empty(Value_Type::List)}},
      {"dotted name of a plain property", {"count.x", stream_int(1)}},
  };
  for (const auto& c : bad) {
    // A fresh object for each row, so a value that slipped through cannot hide or cause a failure
    // in the next one.
    Sample s;
    EXPECT_FALSE(read_property(s, Sample::properties(), c.property.name, c.property.value))
        << c.what;
    // Returning false is not enough: a refused value must leave the object untouched.
    EXPECT_TRUE(properties_are_default(s, Sample::properties())) << c.what;
  }
  // A bad property among good ones: the ones after it are still read.
  Sample s;
  std::vector<Stream_Property> mixed = {
      {"count", stream_int(4)}, {"no_such_property", stream_int(1)}, {"flag", stream_bool(false)}};
  // Two of the three are counted; the unknown name in the middle neither counts nor ends the
  // reading.
  EXPECT_EQ(read_properties(s, Sample::properties(), mixed), 2);
  EXPECT_EQ(s.count, 4);
  EXPECT_FALSE(s.flag);
}

TEST(SettingsProperty, ValuesReadAreClampedToTheirRanges) {
  Sample s;
  read_property(s, Sample::properties(), "count", stream_int(99, Value_Type::Int8));
  EXPECT_EQ(s.count, 6);
  // This number does not fit into 32 bits, yet it must end at the lower limit 0.
  read_property(s, Sample::properties(), "count", stream_int(-5000000000LL));
  EXPECT_EQ(s.count, 0);
  read_property(s, Sample::properties(), "ratio", stream_real(-2));
  EXPECT_EQ(s.ratio, 0);
  read_property(s, Sample::properties(), "ratio", stream_int(1));  // integers are numbers too
  EXPECT_EQ(s.ratio, 1);
  // The dotted name leads to Inner's own table, whose range turns 50 into 10.
  read_property(s, Sample::properties(), "inner.y", stream_int(50));
  EXPECT_EQ(s.inner.y, 10);
  // Texts are converted between the 8-bit and the wide forms.
  read_property(s, Sample::properties(), "wide",
                stream_text("\xa3\xf3"
                            "d\x9f",
                            Value_Type::String));
  // The bytes A3 F3 64 9F are these four letters in Windows-1250. The literal is split before the
  // d, which would otherwise be read as a further hex digit of the escape.
  EXPECT_EQ(s.wide, u"\u0141\u00f3d\u017a");
  read_property(s, Sample::properties(), "ansi",
                stream_text("\xc5\x81\xc3\xb3"
                            "d\xc5\xba",
                            Value_Type::WString));
  // The way back: a WString value carries UTF-8, and the 8-bit property stores it as Windows-1250.
  EXPECT_EQ(s.ansi,
            "\xa3\xf3"
            "d\x9f");
  // A set keeps its known members and ignores the others.
  Stream_Value set = stream_set({"C", "Z", "A"});
  read_property(s, Sample::properties(), "members", set);
  // C is bit 2 and A is bit 0, so the mask is 4 + 1 = 5 whatever the order in the stream; Z has no
  // bit.
  EXPECT_EQ(s.members, 1u | 4u);
  // A list longer than its limit keeps the first entries.
  Stream_Value list = stream_empty(Value_Type::List);
  for (const char* p : {"1", "2", "3", "4", "5"}) {
    list.list.push_back(stream_text(p, Value_Type::WString));
  }
  read_property(s, Sample::properties(), "paths.Strings", list);
  EXPECT_EQ(s.paths, (std::vector<std::u16string>{u"1", u"2", u"3"}));
}

}  // namespace
