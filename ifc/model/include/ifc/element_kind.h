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
};

}  // namespace ifc_kind
