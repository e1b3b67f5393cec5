#pragma once
// The view-state blob plug-ins keep and give back: a 216-byte header (display options, camera,
// storey spread), the runs of active, visible, transparent and selected objects and of colour
// overrides, the cutting planes and the measurement state. Little-endian, written field by field.
// The reader takes all of it or nothing: it checks every count against the bytes left before
// allocating, and refuses non-finite camera, projection and plane values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin_host/plugin_types.h"

namespace plugin::view_state {

constexpr int32_t format_version = 1;
constexpr size_t header_size = 216;
constexpr size_t range_size = 16;
constexpr size_t colour_size = 24;
constexpr size_t plane_size = 48;

struct Header {
  uint32_t projection_view = 0;
  int32_t projection_layout = 0;
  double projection_scale = 0;
  double projection_spacing = 0;
  bool bold_projections = false;
  bool projections_for_all = false;
  CameraPos camera{};
  bool edges = false;
  float transparency = 1;  // alpha / 255
  int32_t lighting_type = 0;
  int32_t background = 0;
  int32_t max_detail = 1;
  bool use_colors = false;
  int32_t single_plane_axis = 0;  // 1..6 adds one plane along an axis
  bool slice = false;
  std::array<double, 3> single_plane_point{};
  bool fill_section = false;
  std::array<float, 3> storey_spread{};
  bool highlight_selection = false;
};

// Objects first_id..last_id of the id map, in id order.
struct Range {
  ObjectId first = 0;
  ObjectId last = 0;
};

// A run of products with the same colour override; own_alpha 0: the override is of the colour
// alone (its alpha is the reserved 1 and 255 is written).
struct Colour_Run {
  uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  uint8_t own_alpha = 0;
  ObjectId first = 0;
  ObjectId last = 0;
};

struct Plane {
  std::array<double, 3> normal{};
  std::array<double, 3> point{};
};

enum List { active, visible, transparent, selected, list_count };

struct Blob {
  Header header;
  std::array<std::vector<Range>, list_count> ranges;
  std::vector<Colour_Run> colours;
  std::vector<Plane> planes;
  int32_t active_plane = 0;
  bool cut_on = false;
  std::vector<uint8_t> measure;  // the measurement state, to the end
};

std::vector<uint8_t> write(const Blob& blob);
// False, `out` unspecified, when the blob is refused: version not 1, cut short, a count beyond
// the bytes left, or a non-finite camera, projection or plane value.
bool read(const uint8_t* data, size_t size, Blob& out);

// The view's alpha of a stored transparency level (alpha / 255 as a float): its integer part
// of level x 255, clamped to 0..255, so that every alpha comes back as it was written.
uint8_t alpha_of_level(float level);

// Appends a range for `id` to `list` when `has` holds, extending the open run of consecutive
// entries; `open` tracks whether the last range is still growing.
void extend(std::vector<Range>& list, bool& open, ObjectId id, bool has);

}  // namespace plugin::view_state
