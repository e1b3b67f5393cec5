// The measure-state reader on any bytes: never reads outside them; what it accepts encodes back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugin_host/measure_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plugin::Measure_State state;
  if (plugin::decode_measure_state(data, size, state) != plugin::Measure_State_Read::ok) return 0;
  const std::vector<uint8_t> again = plugin::encode_measure_state(state);
  // Bytes past the blob's own end are not part of it; the reserved and unused bytes read as 0.
  if (again.size() > size) std::abort();
  plugin::Measure_State twice;
  if (plugin::decode_measure_state(again.data(), again.size(), twice) !=
      plugin::Measure_State_Read::ok)
    std::abort();
  if (plugin::encode_measure_state(twice) != again) std::abort();
  return 0;
}
