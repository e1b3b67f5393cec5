// Materials, styles and colours, presentation layers and classifications.
#include <cmath>
#include <set>
#include <string>

#include "ifc/ifc_materials.h"
#include "ifc/ifc_units.h"
#include "model_fixture.h"

namespace {

using model_fixture::Model;
using model_fixture::text_or_null;

// The text starts as "unchanged", so a node that writes an empty value can be told from one that
// leaves the argument alone.
std::u16string value_text(const Ifc_Node* node) {
  std::u16string out = u"unchanged";
  node->get_value_text(out);
  return out;
}

// A copy of Rgba that can be compared and printed, as the EXPECT_EQ checks need.
struct Colour {
  uint8_t r, g, b, a;
  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& os, const Colour& c) {
  // The components are cast to int because a stream would print uint8_t values as characters.
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

Colour to_colour(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

TEST(IfcStyles, ColourBytesAndTransparencyAlpha) {
  const struct {
    double value;
    uint8_t byte;
  } bytes[] = {{0.0, 0}, {0.5, 127}, {1.0, 255}, {0.2, 51}, {1.5, 255}, {-0.2, 0}, {0.999, 254}};
  // The ratio is multiplied by 255, cut off rather than rounded, and kept within 0 to 255: 0.5
  // gives 127.5 and so 127, 0.999 gives 254.7 and so 254.
  for (const auto& c : bytes) EXPECT_EQ(ifc_ratio_byte(c.value), c.byte) << c.value;
  // NaN fails every ordered comparison, so a plain range clamp may let it through. It has to come
  // out as 0.
  EXPECT_EQ(ifc_ratio_byte(std::nan("")), 0);

  const struct {
    double transparency;
    uint8_t alpha;
  } alphas[] = {{0.0, 255}, {0.1, 128}, {0.5, 128}, {0.6, 102}, {0.8, 51}, {0.9, 26}, {1.0, 26}};
  // Alpha is 255 minus the transparency byte, held between 26 and 128 once there is some
  // transparency. For 0.6 the byte is 153 and alpha 102; for 0.1 the byte is 25, and 230 is
  // lowered to 128; for 1.0 the result 0 is raised to 26, so the surface never vanishes.
  for (const auto& c : alphas)
    EXPECT_EQ(ifc_style_alpha(true, ifc_ratio_byte(c.transparency)), c.alpha) << c.transparency;
  // Without a transparency the byte is ignored; otherwise 200 would give 55.
  EXPECT_EQ(ifc_style_alpha(false, 200), 255);  // a plain shading is opaque
}

TEST(IfcStyles, StyledItemColours) {
  Model model(model_fixture::data_path("styles-ifc2x3.ifc"));
  ASSERT_TRUE(model.loaded());
  // An unlikely colour put in before each call. Where no colour is found, get_colour must return
  // false and leave its argument untouched.
  const Colour unchanged{1, 2, 3, 4};
  const struct {
    uint32_t item;
    bool has_colour;
    Colour want;
    const char* what;
  } cases[] = {
      {5, true, {255, 127, 0, 128}, "rendering with transparency 0.5"},
      {12, true, {255, 127, 0, 255}, "text style and a style without shading come first"},
      {13, false, unchanged, "no style"},
      {15, false, unchanged, "only a text style"},
      {20, true, {255, 0, 63, 26}, "components outside 0..1 are clamped"},
      {24, true, {255, 127, 0, 255}, "a shading without colour is passed over"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* item = model.get<Ifc_Styled_Item>(c.item);
    ASSERT_NE(item, nullptr);
    Rgba colour{unchanged.r, unchanged.g, unchanged.b, unchanged.a};
    EXPECT_EQ(item->get_colour(colour), c.has_colour);
    EXPECT_EQ(to_colour(colour), c.want);
  }
  // The styled item points to the very object registered for #25, not to a copy of it.
  EXPECT_EQ(model.get<Ifc_Styled_Item>(24)->item(), model.get(25));
}

// IFC4 styled items name their surface style directly.
TEST(IfcStyles, Ifc4StyledItemNamingSurfaceStyle) {
  Model model(model_fixture::data_path("materials-ifc4.ifc"));
  ASSERT_TRUE(model.loaded());
  auto* item = model.get<Ifc_Styled_Item>(43);
  ASSERT_NE(item, nullptr);
  Rgba colour;
  ASSERT_TRUE(item->get_colour(colour));
  EXPECT_EQ(to_colour(colour), (Colour{165, 204, 229, 102}));
}

// Every styled item of the bundled house has a colour, in either schema.
TEST(IfcStyles, SampleHouseColours) {
  for (const char* name : {"house-ifc4.ifc", "house-ifc2x3.ifc"}) {
    SCOPED_TRACE(name);
    Model model(std::string(CORVANE_SAMPLES_DIR) + "/" + name);
    ASSERT_TRUE(model.loaded());
    auto items = model.all_of_type<Ifc_Styled_Item>(ifc_type::IfcStyledItem);
    EXPECT_EQ(items.size(), 27u);
    // Collects the distinct alpha values of all items.
    std::set<int> alphas;
    for (Ifc_Styled_Item* item : items) {
      Rgba colour;
      EXPECT_TRUE(item->get_colour(colour));
      alphas.insert(colour.a);
    }
    // By the alpha rule, 51 and 102 belong to transparencies 0.8 and 0.6, and 255 is opaque.
    EXPECT_EQ(alphas, (std::set<int>{51, 102, 255}));
  }
}

TEST(IfcMaterials, MaterialTexts) {
  Model model(model_fixture::data_path("materials-ifc4.ifc"));
  ASSERT_TRUE(model.loaded());
  auto* concrete = model.get<Ifc_Material>(1);
  auto* brick = model.get<Ifc_Material>(2);
  auto* steel = model.get<Ifc_Material>(3);
  ASSERT_TRUE(concrete && brick && steel);
  EXPECT_EQ(text_or_null(concrete->get_name()), u"Concrete");
  EXPECT_EQ(text_or_null(concrete->get_description()), u"Concrete(C30)");
  EXPECT_EQ(text_or_null(brick->get_description()), u"Masonry");
  // An empty text, whereas the material with one attribute further down gives a null pointer.
  // Callers have to deal with both.
  EXPECT_EQ(text_or_null(steel->get_description()), u"");
  EXPECT_EQ(value_text(concrete), u"Concrete");
  EXPECT_EQ(concrete->kind(), Ifc_Material_Definition::kind_material);
  EXPECT_EQ(to_colour(concrete->colour), (Colour{192, 192, 192, 255}));
  // The colour field holds grey 192 even though no colour was set, so has_colour must be checked
  // before the field is used.
  EXPECT_EQ(concrete->has_colour, 0);
  EXPECT_NE(concrete->get_classifications(), nullptr);

  auto* list = model.get<Ifc_Material_List>(4);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->materials().count(), 3u);  // the missing #99 stays as a null entry
  // The list has three entries but the text has two names: the null entry is skipped and leaves no
  // stray separator.
  EXPECT_EQ(value_text(list), u"Concrete; Brick");
  EXPECT_EQ(list->get_name(), nullptr);

  Model ifc2x3(model_fixture::data_path("styles-ifc2x3.ifc"));
  auto* one_attribute = ifc2x3.get<Ifc_Material>(50);
  ASSERT_NE(one_attribute, nullptr);
  EXPECT_EQ(text_or_null(one_attribute->get_name()), u"Clay brick");
  // Attributes that the record does not have give null, and so does the description.
  EXPECT_EQ(one_attribute->description(), nullptr);
  EXPECT_EQ(one_attribute->category(), nullptr);
  EXPECT_EQ(one_attribute->get_description(), nullptr);
}

TEST(IfcMaterials, LayersProfilesAndUsages) {
  Model model(model_fixture::data_path("materials-ifc4.ifc"));
  ASSERT_TRUE(model.loaded());
  // Has to be set before the depth is read: with a scale of 0.001, a thickness of 240 file units
  // gives 0.24.
  ifc_context().units.length_scale = 0.001;
  auto* core = model.get<Ifc_Material_Layer>(5);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(text_or_null(core->get_name()), u"Brick");
  EXPECT_EQ(value_text(core), u"Brick");
  EXPECT_DOUBLE_EQ(core->get_depth(), 0.24);
  // Tells whether the attribute was given at all. The value by itself could not tell "not given"
  // from "no".
  EXPECT_TRUE(core->is_ventilated_set());
  EXPECT_EQ(core->is_ventilated(), 1);
  auto* bare = model.get<Ifc_Material_Layer>(6);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->get_name(), nullptr);
  // The value text is written as empty although the name is null, so the starting "unchanged" is
  // gone.
  EXPECT_EQ(value_text(bare), u"");
  EXPECT_FALSE(bare->is_ventilated_set());

  auto* usage = model.get<Ifc_Material_Layer_Set_Usage>(8);
  ASSERT_NE(usage, nullptr);
  EXPECT_EQ(usage->kind(), Ifc_Material_Definition::kind_layer_set_usage);
  Ifc_Material_Layer_Set* set = usage->layer_set();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(text_or_null(set->layer_set_name()), u"Wall 290");
  ASSERT_EQ(set->layers().count(), 3u);
  // The set and the direct request share one object for the layer.
  EXPECT_EQ(set->layers()[0], core);
  // An entry that gives no object keeps its place as null, so code that walks the layers must
  // check each one.
  EXPECT_EQ(set->layers()[2], nullptr);
  // The set has a name, "Wall 290", but does not offer it as its value text.
  EXPECT_EQ(value_text(set), u"");

  auto* offsets = model.get<Ifc_Material_Layer_With_Offsets>(9);
  ASSERT_NE(offsets, nullptr);
  EXPECT_EQ(offsets->kind(), Ifc_Material_Definition::kind_layer_with_offsets);
  EXPECT_EQ(offsets->offset_direction, ifc_enum::AXIS2);
  EXPECT_DOUBLE_EQ(offsets->offset_values[0], 5.0);
  EXPECT_DOUBLE_EQ(offsets->offset_values[1], 7.0);
  EXPECT_EQ(text_or_null(offsets->get_name()), u"Steel");

  auto* profile_usage = model.get<Ifc_Material_Profile_Set_Usage>(13);
  ASSERT_NE(profile_usage, nullptr);
  EXPECT_EQ(profile_usage->cardinal_point, 5);
  EXPECT_DOUBLE_EQ(profile_usage->reference_extent, 1000.0);
  ASSERT_NE(profile_usage->profile_set, nullptr);
  ASSERT_EQ(profile_usage->profile_set->profiles.count(), 1u);
  // dynamic_cast of a null pointer is null, so the check below catches a missing entry as well as
  // one of the wrong class.
  auto* profile = dynamic_cast<Ifc_Material_Profile*>(profile_usage->profile_set->profiles[0]);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(text_or_null(profile->name), u"HEA");
  EXPECT_EQ(text_or_null(profile->category), u"Steel");
  // Material and profile are pointers to the shared objects of #3 and #11.
  EXPECT_EQ(profile->material, model.get(3));
  EXPECT_EQ(profile->profile, model.get(11));
  EXPECT_EQ(profile->priority, 1);

  auto* representation = model.get<Ifc_Material_Definition_Representation>(28);
  ASSERT_NE(representation, nullptr);
  EXPECT_EQ(representation->represented_material(), model.get(1));
  EXPECT_EQ(representation->representations().count(), 1u);
}

TEST(IfcClassifications, ReferencesAndTheirSources) {
  Model model(model_fixture::data_path("materials-ifc4.ifc"));
  ASSERT_TRUE(model.loaded());
  auto* classification = model.get<Ifc_Classification>(30);
  ASSERT_NE(classification, nullptr);
  EXPECT_EQ(text_or_null(classification->name), u"Uniclass");
  EXPECT_EQ(text_or_null(classification->edition_date), u"2015-01-01");
  EXPECT_EQ(text_or_null(classification->description), u"Unified classification");
  EXPECT_EQ(text_or_null(classification->location), u"http://uniclass");
  auto* top = model.get<Ifc_Classification_Reference>(31);
  auto* child = model.get<Ifc_Classification_Reference>(32);
  ASSERT_TRUE(top && child);
  // A reference has its source in one of two fields: classification when it hangs directly on a
  // classification, parent when it hangs on another reference. The other field is null.
  EXPECT_EQ(top->classification, classification);
  EXPECT_EQ(top->parent, nullptr);
  EXPECT_EQ(text_or_null(top->item_reference), u"Ss_20");
  EXPECT_EQ(text_or_null(top->description), u"Structure systems");
  // The classification is not copied down to the child. To find it, follow the parents: 32 leads
  // to 31, and that one to 30.
  EXPECT_EQ(child->classification, nullptr);
  EXPECT_EQ(child->parent, top);

  Model ifc2x3(model_fixture::data_path("styles-ifc2x3.ifc"));
  auto* old = ifc2x3.get<Ifc_Classification>(41);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(text_or_null(old->edition_date), u"");  // a date entity gives no text
  // An IFC2x3 classification has no description or location attribute, so these are null and not
  // empty.
  EXPECT_EQ(old->description, nullptr);
  EXPECT_EQ(old->location, nullptr);
  auto* reference = ifc2x3.get<Ifc_Classification_Reference>(42);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->classification, old);
  // References likewise have no description attribute in IFC2x3.
  EXPECT_EQ(reference->description, nullptr);
  EXPECT_EQ(text_or_null(reference->name), u"Unit masonry");
}

TEST(IfcLayers, LayerAssignments) {
  Model model(model_fixture::data_path("styles-ifc2x3.ifc"));
  ASSERT_TRUE(model.loaded());
  auto* walls = model.get<Ifc_Presentation_Layer_Assignment>(30);
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(text_or_null(walls->get_name()), u"A-WALL");
  EXPECT_EQ(text_or_null(walls->get_description()), u"Walls");
  ASSERT_EQ(walls->assigned_items().count(), 2u);
  // The assigned items are held as ids and not as object pointers. They are the new ids given by
  // the reader, not the numbers in the file, and they keep the order of the file's list: 25 before
  // 24.
  EXPECT_EQ(uint32_t(walls->assigned_items()[0]), model.record(25)->new_id);
  EXPECT_EQ(uint32_t(walls->assigned_items()[1]), model.record(24)->new_id);
  auto* with_style = model.get<Ifc_Presentation_Layer_Assignment>(31);
  ASSERT_NE(with_style, nullptr);
  EXPECT_EQ(text_or_null(with_style->get_name()), u"A-DOOR");
  // A layer without usable items has an empty list, which can be counted like a filled one.
  EXPECT_EQ(with_style->assigned_items().count(), 0u);
}

}  // namespace
