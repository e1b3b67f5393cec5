// The product colour policies, rule by rule, on a product with two owned records and one mapped
// instance under a parent product, with the view options and the background scheme of each case.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/ifc_config.h"
#include "geometry/kind_colours.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "render/product_colours.h"

namespace {

// The product and its parent differ in kind, so a case can tell which of the two palette entries
// was used.
constexpr int32_t wall_kind = 3;
constexpr int32_t parent_kind = 5;
constexpr int32_t areas_kind = 12;

// A product (kind 3) under a parent product (kind 5); its records carry a style colour that only
// own_colours applies.
struct Colour_Fixture {
  Colour_Fixture() : config(u"") {
    // The program configuration is one global pointer, so the previous one is kept before this
    // fixture's config replaces it. A case that later changes f.config works on the installed
    // object.
    saved_config = program_config();
    set_program_config(&config);
    // Scheme 0 is the light background on which the cases expect unmixed edges; cases for dark
    // schemes set 3 or 4 themselves.
    config.back_color = 0;
    parent_node = std::make_unique<Ifc_Tree_Node>();
    node = new Ifc_Tree_Node();  // owned by the parent node
    parent_node->add_child(node);
    // This link is what lets the parent's kind decide the colour; one case clears it to fall back
    // on the product's own kind.
    parent_node->set_object(&parent);
    node->set_object(&product);
    parent.set_tree_node(parent_node.get());
    parent.set_element_kind(parent_kind);
    product.set_tree_node(node);
    product.set_element_kind(wall_kind);
    const IfcGeometricObject record = IfcGeometricObject::mesh_record(nullptr, style, true, 0, 0);
    product.geometric_records().push_back(record);
    product.geometric_records().push_back(record);
    // The shared record has an empty colour and no colour flag, while the instance below carries
    // the style. A mapped record that shows the style must therefore have taken it from the
    // instance.
    shared = IfcGeometricObject::mesh_record(nullptr, Rgba{}, false, 0, 0);
    IfcMappedObject instance;
    instance.shared = &shared;
    instance.has_own_colour = 1;
    instance.base_colour = style;
    product.mapped_records().push_back(instance);
  }
  // The body runs before the members are destroyed, so the global pointer leaves config while
  // config still exists.
  ~Colour_Fixture() { set_program_config(saved_config); }
  // A copy would keep pointers into the original: the mapped instance to its shared record, the
  // nodes to its products.
  Colour_Fixture(const Colour_Fixture&) = delete;
  Colour_Fixture& operator=(const Colour_Fixture&) = delete;

  static constexpr Rgba style{40, 80, 120, 200};

  Ifc_Config config;
  Ifc_Config* saved_config = nullptr;
  std::unique_ptr<Ifc_Tree_Node> parent_node;
  Ifc_Tree_Node* node = nullptr;
  Ifc_Product parent;
  Ifc_Product product;
  IfcGeometricObject shared;
  ViewOptions options;
};

// Expected values are read from the palette itself, so the cases fix which kind is chosen and not
// the palette's numbers.
Rgba palette_face(int32_t kind) {
  Rgba face, edge;
  kind_colour(kind, face, edge);
  return face;
}

Rgba palette_edge(int32_t kind) {
  Rgba face, edge;
  kind_colour(kind, face, edge);
  return edge;
}

Rgba with_alpha(Rgba c, uint8_t a) {
  c.a = a;
  return c;
}

// The policy comes last with a default, so the by-kind cases leave it out and the plain ones name
// colour_plain.
struct Colour_Case {
  const char* what;
  std::function<void(Colour_Fixture&)> setup;
  Rgba face;
  Rgba edge;
  Product_Colour_Function policy = colour_by_kind;
};

// Each case gets a new fixture, so nothing set by one case reaches the next. The setup runs first
// because the policy writes its result into the records, which are then compared one by one.
void check(const Colour_Case& c) {
  Colour_Fixture f;
  c.setup(f);
  c.policy(f.product, f.options);
  // The channels are cast to int because a uint8_t would be streamed as a character.
  auto same = [&](const Rgba& got, const Rgba& want, const char* part, int record) {
    EXPECT_EQ(got, want) << c.what << ": " << part << " of record " << record << " is "
                         << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                         << int(got.a) << ", expected " << int(want.r) << "," << int(want.g) << ","
                         << int(want.b) << "," << int(want.a);
  };
  // The number runs on from the owned records to the mapped one: 0 and 1 are owned, 2 is the
  // mapped instance. It advances with the edge check, so both parts of a record report the same
  // number.
  int i = 0;
  for (const IfcGeometricObject& r : f.product.geometric_records()) {
    same(r.face_colour, c.face, "face", i);
    same(r.edge_colour, c.edge, "edge", i++);
  }
  for (const IfcMappedObject& m : f.product.mapped_records()) {
    same(m.face_colour, c.face, "mapped face", i);
    same(m.edge_colour, c.edge, "mapped edge", i++);
  }
}

Rgba grey(uint8_t v, uint8_t a = 255) { return Rgba{v, v, v, a}; }

// Faces only in a colour the test chooses: a plug-in override.
void override_with(Colour_Fixture& f, Rgba colour) {
  // The by-kind cases set the flag together with the bytes; a plain-policy case further down sets
  // the bytes alone.
  f.product.colour_override = 1;
  f.product.override_colour = colour;
}

TEST(ProductColours, ColourByKindRuleByRule) {
  const Rgba parent_face = palette_face(parent_kind);
  const Rgba parent_edge = palette_edge(parent_kind);
  // The edge is derived with the style's own alpha of 200, and the areas case expects this same
  // edge although its face alpha drops to 26.
  const Rgba style_edge = edge_colour_of(Colour_Fixture::style, Colour_Fixture::style.a);
  const Colour_Case cases[] = {
      {"hidden node", [](Colour_Fixture& f) { f.node->set_visible(false); }, grey(192, 0),
       grey(192, 0)},
      {"inactive node", [](Colour_Fixture& f) { f.node->set_active(false); },
       Rgba{192, 192, 192, 0}, Rgba{192, 192, 192, 0}},
      {"the parent product's kind decides", [](Colour_Fixture&) {}, parent_face, parent_edge},
      {"own kind without a parent product",
       [](Colour_Fixture& f) { f.parent_node->set_object(nullptr); }, palette_face(wall_kind),
       palette_edge(wall_kind)},
      {"own colours", [](Colour_Fixture& f) { f.options.own_colours = true; },
       Colour_Fixture::style, style_edge},
      {"own colours on the areas kind keep its transparency",
       [](Colour_Fixture& f) {
         // The style's face alpha of 200 gives way to the 26 of the areas kind, while red, green
         // and blue stay those of the style.
         f.options.own_colours = true;
         f.product.set_element_kind(areas_kind);
       },
       with_alpha(Colour_Fixture::style, 26), style_edge},
      {"measured", [](Colour_Fixture& f) { f.product.measured = true; }, Rgba{239, 129, 168, 255},
       Rgba{119, 64, 84, 255}},
      {"measured and selected stays measured",
       [](Colour_Fixture& f) {
         // The edge is half the face, rounded down: 239, 129, 168 give 119, 64, 84. The selection
         // set here must not change either colour.
         f.product.measured = true;
         f.node->set_selected(true);
       },
       Rgba{239, 129, 168, 255}, Rgba{119, 64, 84, 255}},
      {"override",
       [](Colour_Fixture& f) {
         // The face takes the override's alpha of 128 but the edge stays opaque. Its channels are
         // halved and rounded down, so 21 gives 10.
         override_with(f, Rgba{10, 21, 200, 128});
       },
       Rgba{10, 21, 200, 128}, Rgba{5, 10, 100, 255}},
      {"override alpha 1 sets only the colour; the areas kind keeps face alpha 26",
       [](Colour_Fixture& f) {
         // An override alpha of 1 acts as a marker and not as a transparency: the face becomes 10,
         // 21, 200 but keeps the 26 it already had from the areas kind.
         f.options.own_colours = true;
         f.product.set_element_kind(areas_kind);
         override_with(f, Rgba{10, 21, 200, 1});
       },
       Rgba{10, 21, 200, 26}, Rgba{5, 10, 100, 255}},
      {"selected", [](Colour_Fixture& f) { f.node->set_selected(true); },
       with_alpha(selection_face_colour, parent_face.a), selection_edge_colour},
      {"selected without the selection colour",
       [](Colour_Fixture& f) {
         f.node->set_selected(true);
         f.options.selection_colour = false;
       },
       parent_face, parent_edge},
      {"selected transparent, whatever the change colouring",
       [](Colour_Fixture& f) {
         // Change colouring is switched on with a flag set to show that it loses to a selected
         // transparent node, which gets a green face at alpha 26 and an opaque edge.
         f.node->set_selected(true);
         f.node->set_transparent(true);
         f.options.show_changes = true;
         f.product.set_change_flags(0x02);
       },
       Rgba{128, 255, 128, 26}, Rgba{0, 128, 0, 255}},
      {"opening", [](Colour_Fixture& f) { f.product.set_type_id(ifc_type::IfcOpeningElement); },
       with_alpha(parent_face, 0), with_alpha(parent_edge, 0)},
      {"opening standard case",
       [](Colour_Fixture& f) { f.product.set_type_id(ifc_type::IfcOpeningStandardCase); },
       with_alpha(parent_face, 0), with_alpha(parent_edge, 0)},
      {"transparent node on a light background",
       [](Colour_Fixture& f) {
         // A grey override makes the arithmetic easy to follow: face 100 gives edge 50, and the
         // transparent node brings both alphas to 26.
         override_with(f, grey(100));
         f.node->set_transparent(true);
       },
       grey(100, 26), grey(50, 26)},
      // Dark schemes mix the edges towards white (half way on 3, a quarter on 4).
      {"transparent node on scheme 3",
       [](Colour_Fixture& f) {
         // The mix starts from the face's 100 and not from the halved edge of 50: 100 + 155 / 2 is
         // 177 after rounding down. The edge alpha is 64 here, against 26 on the light background.
         override_with(f, grey(100));
         f.node->set_transparent(true);
         f.config.back_color = 3;
       },
       grey(100, 26), grey(177, 64)},
      {"transparent node on scheme 4",
       [](Colour_Fixture& f) {
         // A quarter of the way to white from 100 is 100 + 155 / 4, rounded down to 138, with an
         // edge alpha of 32.
         override_with(f, grey(100));
         f.node->set_transparent(true);
         f.config.back_color = 4;
       },
       grey(100, 26), grey(138, 32)},
      {"view alpha 26 on scheme 3",
       [](Colour_Fixture& f) {
         // The transparency comes from the view here and not from the node: the edge is mixed to
         // 177 in the same way but stays opaque.
         override_with(f, grey(100));
         f.options.alpha = 26;
         f.config.back_color = 3;
       },
       grey(100, 26), grey(177, 255)},
      {"opaque on scheme 3 keeps its edges",
       [](Colour_Fixture& f) {
         // The dark scheme alone does not change the edge; an opaque product keeps the plain half,
         // 50.
         override_with(f, grey(100));
         f.config.back_color = 3;
       },
       grey(100), grey(50)},
      {"edges off", [](Colour_Fixture& f) { f.options.edges = false; }, parent_face,
       with_alpha(parent_edge, 0)},
      // Fully transparent: the edges show in the face colour unless the face is very light.
      {"alpha 0, luminance 230",
       [](Colour_Fixture& f) {
         // A view alpha of 0 brings the edges back although they are switched off, since the face
         // itself no longer shows. 230 is the last luminance at which the edge takes the face
         // colour.
         override_with(f, grey(230));
         f.options.alpha = 0;
         f.options.edges = false;
       },
       grey(230, 0), grey(230, 255)},
      {"alpha 0, luminance 231",
       [](Colour_Fixture& f) {
         // One step above the limit the edge stays the darker half, 231 / 2 = 115.
         override_with(f, grey(231));
         f.options.alpha = 0;
       },
       grey(231, 0), grey(115, 255)},
      {"alpha 0 on scheme 4 keeps the mixed edge",
       [](Colour_Fixture& f) {
         // The mixed edge of 138 is kept instead of being replaced by the face's 100, as it would
         // be on the light background.
         override_with(f, grey(100));
         f.options.alpha = 0;
         f.config.back_color = 4;
       },
       grey(100, 0), grey(138, 255)},
  };
  for (const Colour_Case& c : cases) check(c);
}

// A product is shown if its flags and the mask share a bit. The mask 511 used below covers the
// nine bits 0x01 to 0x100, so it lets every flag in these cases through.
void changes(Colour_Fixture& f, uint16_t flags, uint32_t mask, bool edges, uint8_t alpha = 255) {
  f.options.show_changes = true;
  f.options.class_mask = mask;
  f.options.edges = edges;
  f.options.alpha = alpha;
  f.product.set_change_flags(flags);
}

TEST(ProductColours, RevisionChangesReplaceTheOtherColours) {
  // These edges are the faces darkened by 76 or 77 in each channel and stopped at 0: 250 gives
  // 174, while 74 and 46 give 0.
  const Rgba deleted_face{250, 74, 46, 255}, deleted_edge{174, 0, 0, 255};
  const Rgba added_face{74, 133, 230, 255}, added_edge{0, 56, 153, 255};
  // A filtered product keeps its by-kind colours and gets alpha 0: flags 0x02 and mask 0x04 share
  // no bit. With 0x06 both deleted and added are set and deleted wins. Apart from those two, edges
  // off leaves the edge's red, green and blue and clears its alpha. In the identity case the view
  // alpha of 26 reaches the edge while the face stays opaque.
  const Colour_Case cases[] = {
      {"filtered out by the class mask", [](Colour_Fixture& f) { changes(f, 0x02, 0x04, true); },
       with_alpha(palette_face(parent_kind), 0), with_alpha(palette_edge(parent_kind), 0)},
      {"added, shown by the class mask", [](Colour_Fixture& f) { changes(f, 0x04, 0x04, true); },
       added_face, added_edge},
      {"deleted before added", [](Colour_Fixture& f) { changes(f, 0x06, 511, true); }, deleted_face,
       deleted_edge},
      // Deleted and added keep their outline with edges off.
      {"deleted, edges off", [](Colour_Fixture& f) { changes(f, 0x02, 511, false); }, deleted_face,
       deleted_edge},
      {"added, edges off", [](Colour_Fixture& f) { changes(f, 0x04, 511, false); }, added_face,
       added_edge},
      {"geometry older side", [](Colour_Fixture& f) { changes(f, 0x08, 511, true); },
       Rgba{255, 0, 0, 26}, Rgba{128, 0, 0, 26}},
      {"geometry newer side, edges off", [](Colour_Fixture& f) { changes(f, 0x10, 511, false); },
       Rgba{0, 0, 255, 26}, Rgba{0, 0, 128, 0}},
      {"identity, view alpha on the edge",
       [](Colour_Fixture& f) { changes(f, 0x40, 511, true, 26); }, Rgba{97, 215, 210, 255},
       Rgba{20, 138, 133, 26}},
      {"material, edges off", [](Colour_Fixture& f) { changes(f, 0x20, 511, false); },
       Rgba{97, 215, 210, 255}, Rgba{20, 138, 133, 0}},
      {"properties", [](Colour_Fixture& f) { changes(f, 0x100, 511, true); },
       Rgba{255, 128, 0, 255}, Rgba{179, 51, 0, 255}},
      {"unchanged, limits of a transparent node",
       [](Colour_Fixture& f) {
         // The change colour is white and the transparent node still limits it, so face and edge
         // both end at alpha 26.
         changes(f, 0x01, 511, true);
         f.node->set_transparent(true);
       },
       Rgba{255, 255, 255, 26}, Rgba{128, 128, 128, 26}},
      {"unchanged, edges off", [](Colour_Fixture& f) { changes(f, 0x01, 511, false); },
       Rgba{255, 255, 255, 255}, Rgba{128, 128, 128, 0}},
  };
  for (const Colour_Case& c : cases) check(c);
}

TEST(ProductColours, PlainPolicyDrawsOnlyColouredProducts) {
  // The palette plays no part in these expectations, although the product and its parent have the
  // same kinds as before. A visible unselected product gets halved edges at a fixed alpha of 32.
  const Colour_Case cases[] = {
      {"never overridden: the default grey", [](Colour_Fixture&) {}, grey(192), grey(96, 32),
       colour_plain},
      {"override bytes without the flag",
       [](Colour_Fixture& f) {
         // The flag stays unset, yet the bytes are used: the face keeps alpha 128, and the edge is
         // the half, 100, 50, 25, at alpha 32.
         f.product.override_colour = Rgba{200, 100, 50, 128};
       },
       Rgba{200, 100, 50, 128}, Rgba{100, 50, 25, 32}, colour_plain},
      {"override alpha 0 hides edges too",
       [](Colour_Fixture& f) {
         // With alpha 0 the edge is not halved; it repeats the face colour, alpha included, so
         // nothing of the product shows.
         override_with(f, Rgba{200, 100, 50, 0});
       },
       Rgba{200, 100, 50, 0}, Rgba{200, 100, 50, 0}, colour_plain},
      {"selected", [](Colour_Fixture& f) { f.node->set_selected(true); }, selection_face_colour,
       selection_edge_colour, colour_plain},
      {"space", [](Colour_Fixture& f) { f.product.set_type_id(ifc_type::IfcSpace); }, grey(192, 0),
       grey(192, 0), colour_plain},
      {"inactive", [](Colour_Fixture& f) { f.node->set_active(false); }, grey(192, 0), grey(192, 0),
       colour_plain},
  };
  for (const Colour_Case& c : cases) check(c);
}

TEST(ProductColours, SettersWriteEveryRecord) {
  Colour_Fixture f;
  // This call must come first: it sets the face alpha of 4 that the next call has to leave alone.
  f.product.set_colours(Rgba{1, 2, 3, 4}, Rgba{5, 6, 7, 8});
  // The alpha of 200 passed for the face is ignored and 4 remains, whereas the edge is replaced
  // whole, including its alpha of 15.
  f.product.set_face_rgb(Rgba{9, 10, 11, 200}, Rgba{12, 13, 14, 15});
  for (const IfcGeometricObject& r : f.product.geometric_records()) {
    EXPECT_EQ(r.face_colour, (Rgba{9, 10, 11, 4}));
    EXPECT_EQ(r.edge_colour, (Rgba{12, 13, 14, 15}));
  }
  // The mapped instance holds colours of its own, so the setters have to reach it as well as the
  // owned records.
  for (const IfcMappedObject& m : f.product.mapped_records()) {
    EXPECT_EQ(m.face_colour, (Rgba{9, 10, 11, 4}));
    EXPECT_EQ(m.edge_colour, (Rgba{12, 13, 14, 15}));
  }
}

}  // namespace
