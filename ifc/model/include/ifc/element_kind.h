#pragma once
// Element kinds: the family of a product (walls, windows, ventilation, ...). It picks the product's
// colour when the view colours by family and the category node the model-tree build files it
// under. The numbers are stored in the objects and index the settings and the colour palette:
// they never change.
#include <cstdint>

namespace ifc_kind {

enum Value : int32_t {
  none = 0,
  walls = 1,
  other = 2,
  members_and_distribution = 3,  // members, coverings, fasteners, general distribution
  windows = 4,
  doors = 5,
  roofs = 6,
  site = 7,
  proxies = 8,
  furnishing = 9,
  ventilation = 10,
  electrical = 11,
  spaces = 12,
  heating = 13,
  gas = 14,
  water_and_sewage = 15,
  beams = 16,
  reinforcement = 17,
  piles = 18,
  plates_railings_ramps_stairs = 19,
  columns = 20,
  structural_analysis = 21,  // members and connections of a structural analysis model
  virtual_elements = 22,
  // The families of infrastructure models.
  earthworks = 23,           // fills, cuts and reinforced soil
  geotechnics = 24,          // strata, boreholes, geomodels and geoslices
  pavements_and_courses = 25,  // pavements, courses and kerbs
  track = 26,                // rails and track elements
  positioning = 27,          // alignments, their layouts and referents
  geographic = 28,           // terrain, vegetation and other geographic elements
};
inline constexpr int32_t last_kind = geographic;

}  // namespace ifc_kind
