// Spatial structure, addresses, zones, element attributes and product representations.
#include <string>

#include "ifc/ifc_elements.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_units.h"
#include "model_fixture.h"

namespace {

using model_fixture::Model;
using model_fixture::text_or_null;

class SpatialIfc2x3 : public ::testing::Test {
 protected:
  Model model{model_fixture::data_path("spatial-ifc2x3.ifc")};
};

TEST_F(SpatialIfc2x3, SiteLatitudeAndLongitudeTexts) {
  ASSERT_TRUE(model.loaded());
  auto* site = model.get<Ifc_Site>(10);
  auto* short_site = model.get<Ifc_Site>(11);
  ASSERT_NE(site, nullptr);
  ASSERT_NE(short_site, nullptr);
  const struct {
    const char16_t* got;
    std::u16string want;
  } cases[] = {
      {site->ref_latitude, u"52\u00B013'12\"345678"},
      {site->ref_longitude, u"-33\u00B0-52'-10\""},
      {short_site->ref_latitude, u"52\u00B013'12\""},
      {short_site->ref_longitude, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(text_or_null(c.got), c.want);
  EXPECT_EQ(text_or_null(site->long_name()), u"Site long");
  EXPECT_TRUE(site->ref_elevation.set);
  EXPECT_DOUBLE_EQ(site->ref_elevation.value, 12.5);
  EXPECT_FALSE(short_site->ref_elevation.set);
  EXPECT_EQ(text_or_null(site->land_title_number), u"LT-1");
  EXPECT_EQ(short_site->site_address, nullptr);
}

TEST_F(SpatialIfc2x3, AddressesKeepEmptyLines) {
  ASSERT_TRUE(model.loaded());
  auto* site = model.get<Ifc_Site>(10);
  auto* address = dynamic_cast<Ifc_Postal_Address*>(site->site_address);
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(text_or_null(address->address_lines), u"Main St 1\n\nFloor 2");
  EXPECT_EQ(text_or_null(address->town), u"Town");
  EXPECT_EQ(text_or_null(address->postal_code), u"00-950");
  EXPECT_EQ(text_or_null(address->country), u"Poland");
  EXPECT_FALSE(address->purpose.set);

  auto* building = model.get<Ifc_Building>(30);
  ASSERT_NE(building, nullptr);
  auto* office = dynamic_cast<Ifc_Postal_Address*>(building->building_address);
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->address_lines, nullptr);  // empty list
  EXPECT_TRUE(office->purpose.set);
  EXPECT_EQ(office->purpose.value, ifc_enum::OFFICE);
  EXPECT_EQ(text_or_null(office->description), u"Head office");
  EXPECT_EQ(text_or_null(office->internal_location), u"Room 4");
  EXPECT_DOUBLE_EQ(building->elevation_of_ref_height.value, 100.0);
  EXPECT_DOUBLE_EQ(building->elevation_of_terrain.value, 95.0);
}

TEST_F(SpatialIfc2x3, StoreysSpacesAndZones) {
  ASSERT_TRUE(model.loaded());
  auto* ground = model.get<Ifc_Building_Storey>(31);
  auto* roof = model.get<Ifc_Building_Storey>(32);
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(roof, nullptr);
  EXPECT_TRUE(ground->elevation.set);
  EXPECT_DOUBLE_EQ(ground->elevation.value, 3000.0);
  EXPECT_FALSE(roof->elevation.set);
  auto* space = model.get<Ifc_Space>(33);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->space_type, ifc_enum::INTERNAL);
  EXPECT_DOUBLE_EQ(space->elevation_with_flooring.value, 120.0);
  EXPECT_EQ(space->element_kind(), 12);
  EXPECT_EQ(model.get<Ifc_Site>(10)->element_kind(), 7);
  // An IFC2X3 zone has no LongName: its name stays as it is.
  EXPECT_EQ(text_or_null(model.get<Ifc_Zone>(40)->name()), u"Z1");
}

TEST_F(SpatialIfc2x3, ElementAttributes) {
  ASSERT_TRUE(model.loaded());
  ifc_context().units.length_scale = 0.001;
  auto* window = model.get<Ifc_Window>(41);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->overall_height.set);
  EXPECT_TRUE(window->overall_width.set);
  EXPECT_DOUBLE_EQ(window->get_width(), 0.9);
  EXPECT_DOUBLE_EQ(window->get_height(), 2.1);
  EXPECT_EQ(text_or_null(window->get_tag()), u"W1");
  auto* door = model.get<Ifc_Door>(42);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->overall_height.set);
  EXPECT_FALSE(door->overall_width.set);
  EXPECT_EQ(door->predefined_type(), ifc_enum::NOTDEFINED);

  auto* flight = model.get<Ifc_Stair_Flight>(43);
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->number_of_risers.set);
  EXPECT_EQ(flight->number_of_risers.value, 12);
  EXPECT_FALSE(flight->number_of_treads.set);
  EXPECT_DOUBLE_EQ(flight->riser_height.value, 0.175);
  EXPECT_FALSE(flight->tread_length.set);

  EXPECT_EQ(model.get<Ifc_Distribution_Flow_Element>(44)->predefined_type, -1);

  auto* bar = model.get<Ifc_Reinforcing_Bar>(45);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(text_or_null(bar->steel_grade), u"B500");
  EXPECT_DOUBLE_EQ(bar->nominal_diameter, 12.0);
  EXPECT_DOUBLE_EQ(bar->cross_section_area, 113.1);
  EXPECT_DOUBLE_EQ(bar->get_length(), 6.0);
  EXPECT_EQ(bar->bar_role, ifc_enum::MAIN);
  EXPECT_TRUE(bar->bar_surface.set);
  EXPECT_EQ(bar->bar_surface.value, ifc_enum::TEXTURED);

  auto* mesh = model.get<Ifc_Reinforcing_Mesh>(46);
  ASSERT_NE(mesh, nullptr);
  EXPECT_DOUBLE_EQ(mesh->get_length(), 2.4);
  EXPECT_DOUBLE_EQ(mesh->get_width(), 6.0);
  EXPECT_DOUBLE_EQ(mesh->transverse_bar_spacing, 200.0);

  auto* fastener = model.get<Ifc_Mechanical_Fastener>(47);
  ASSERT_NE(fastener, nullptr);
  EXPECT_DOUBLE_EQ(fastener->get_depth(), 0.016);
  EXPECT_DOUBLE_EQ(fastener->get_length(), 0.08);
}

TEST_F(SpatialIfc2x3, ProductRepresentationDropsAxisRepresentations) {
  ASSERT_TRUE(model.loaded());
  auto* shape = model.get<Ifc_Product_Representation>(50);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(text_or_null(shape->name()), u"Shape");
  EXPECT_EQ(text_or_null(shape->description()), u"Of the wall");
  // "Axis" and "AXIS" are dropped, the one without identifier and "Body" stay, #99 is missing.
  ASSERT_EQ(shape->representations().count(), 2u);
  EXPECT_EQ(shape->representations()[0], model.get(52));
  EXPECT_EQ(shape->representations()[1], model.get(54));
}

TEST_F(SpatialIfc2x3, GridAxis) {
  ASSERT_TRUE(model.loaded());
  auto* axis = model.get<Ifc_Grid_Axis>(70);
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(text_or_null(axis->axis_tag()), u"A");
  EXPECT_EQ(axis->axis_curve(), model.get(71));
  EXPECT_EQ(axis->same_sense(), 1);
}

TEST(SpatialIfc4, ZonesSystemsAndSchemaDependentAttributes) {
  Model model(model_fixture::data_path("spatial-ifc4.ifc"));
  ASSERT_TRUE(model.loaded());
  ASSERT_EQ(ifc_context().schema, 2);
  EXPECT_EQ(text_or_null(model.get<Ifc_Zone>(40)->name()), u"Z1 - Office");
  EXPECT_EQ(text_or_null(model.get<Ifc_Zone>(41)->name()), u"Z2");
  EXPECT_EQ(text_or_null(model.get<Ifc_Distribution_System>(42)->name()), u"S1 - Heating");
  EXPECT_EQ(text_or_null(model.get<Ifc_Building_System>(43)->name()), u"B1 - Facade");
  EXPECT_EQ(model.get<Ifc_Space>(33)->space_type, ifc_enum::INTERNAL);
  EXPECT_EQ(model.get<Ifc_Distribution_Flow_Element>(44)->predefined_type, ifc_enum::NOTDEFINED);
  EXPECT_EQ(model.get<Ifc_Distribution_Flow_Element>(45)->predefined_type, ifc_enum::RIGIDSEGMENT);
  EXPECT_EQ(model.get<Ifc_Door>(46)->predefined_type(), ifc_enum::GATE);
  auto* flight = model.get<Ifc_Stair_Flight>(47);
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->predefined_type(), ifc_enum::STRAIGHT);
  EXPECT_EQ(flight->number_of_treads.value, 15);
  EXPECT_EQ(model.get<Ifc_Furnishing_Element>(48)->predefined_type, ifc_enum::TABLE);
  EXPECT_EQ(model.get<Ifc_Distribution_Control_Element_4>(49)->predefined_type,
            ifc_enum::TEMPERATURESENSOR);
  EXPECT_NE(model.get<Ifc_Distribution_Control_Element_4>(50), nullptr);
}

TEST(SpatialSite, SplitSiteHandsOverItsAttributes) {
  Model model(model_fixture::data_path("spatial-ifc2x3.ifc"));
  ASSERT_TRUE(model.loaded());
  auto* old_site = model.get<Ifc_Site>(10);
  ASSERT_NE(old_site, nullptr);
  Ifc_Site fresh;
  fresh.take_site_attributes(*old_site);
  EXPECT_EQ(text_or_null(fresh.name()), u"Site");
  EXPECT_EQ(text_or_null(fresh.ref_latitude), u"52\u00B013'12\"345678");
  EXPECT_NE(fresh.site_address, nullptr);
  EXPECT_TRUE(fresh.ref_elevation.set);
  EXPECT_EQ(old_site->name(), nullptr);
  EXPECT_EQ(old_site->ref_latitude, nullptr);
  EXPECT_EQ(old_site->site_address, nullptr);
  EXPECT_FALSE(old_site->ref_elevation.set);
}

}  // namespace
