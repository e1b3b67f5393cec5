// The unit captions of the interaction modes' results.
#include "render/view_options.h"

#include "foundation/display_units.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"

std::u16string InteractionMode::result_unit(InteractionMode mode) {
  const Ifc_Config* config = program_config();
  switch (mode.value) {
    case measure_volume:
      return display_unit_caption(UQ_VOLUME);
    case measure_plane_area:
    case measure_curved_area:
    case measure_same_normal_area:
    case measure_total_area:
      return display_unit_caption(UQ_AREA);
    case measure_edge:
    case measure_longest_edge:
    case measure_vertex:
    case measure_centroid:
    case measure_plane_distance:
    case measure_coordinates:
      return display_unit_caption(UQ_LENGTH);
    case measure_weight:
      return config ? config->mass_unit_caption() : display_unit_caption(UQ_MASS);
    case measure_count:
      return config ? config->counting_unit_caption() : global_strings().get("txt_szt");
    default:
      return std::u16string();
  }
}
