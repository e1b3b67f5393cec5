#pragma once
// The measure-state blob plug-ins keep the measurements in: what the view measures (mode,
// origin, selected areas, segments, measured products) and the unit settings, as a plain record
// and its little-endian bytes (format version 1). Reading checks the whole blob before anything
// is applied; applying it to a view is the plug-in host's part. No Qt.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plugin {

struct Measure_State {
  struct Area {
    float normal[3] = {0, 0, 0};  // unit normal of the plane
    double distance = 0;          // d of n.x + d = 0, absolute coordinates
    uint64_t product = 0;         // id of the area's product, 0 for none
  };
  struct Segment {
    double first[3] = {0, 0, 0};  // absolute coordinates
    uint64_t first_product = 0;
    double second[3] = {0, 0, 0};
    uint64_t second_product = 0;
  };

  int32_t type = 0;  // measurement type of the view's measuring mode
  double origin[3] = {0, 0, 0};
  int32_t inter_unit = 0;  // 0 SI, 1 UK, 2 US
  uint8_t unit_kg = 0;
  double density = 0;
  int32_t measure_round = 0;
  std::vector<Area> areas;
  std::vector<Segment> segments;
  std::vector<uint64_t> volume_products;  // in selection order
};

inline constexpr int32_t measure_state_version = 1;
// Header and the three counts; each area adds 32 bytes, each segment 64, each product 8.
inline constexpr size_t measure_state_fixed_size = 65;

size_t measure_state_size(const Measure_State& state);
std::vector<uint8_t> encode_measure_state(const Measure_State& state);

enum class Measure_State_Read {
  ok,             // version 1, whole and sound: `out` holds it
  other_version,  // a version this program does not know: nothing to restore
  refused,        // shorter than its header or counts, or a value out of range: apply nothing
};
// Reads only within `size`. Refused: counts that do not fit, a non-finite number, inter_unit
// outside 0-2, a negative density.
Measure_State_Read decode_measure_state(const void* data, size_t size, Measure_State& out);

}  // namespace plugin
