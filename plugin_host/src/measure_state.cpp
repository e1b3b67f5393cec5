/*
 * Converts a Measure_State to a flat byte record and back. Encoder and decoder walk the same
 * fields in the same order, with a version first and three counted lists last, so a layout change
 * must be made in both and in the size calculation. Decoding checks values as it reads them and
 * separates a foreign version from a malformed record.
 */
#include "plugin_host/measure_state.h"

#include <cmath>

#include "byte_io.h"

namespace plugin {

namespace {

using byte_io::Reader;
using byte_io::Writer;

void put3(Writer& w, const double (&v)[3]) {
  for (double d : v) w.put(d);
}

// Infinity and NaN count as read failures, so callers handle bad numbers and short input in one
// test.
bool get_finite(Reader& r, double& value) { return r.get(value) && std::isfinite(value); }
bool get3(Reader& r, double (&v)[3]) {
  return get_finite(r, v[0]) && get_finite(r, v[1]) && get_finite(r, v[2]);
}

}  // namespace

size_t measure_state_size(const Measure_State& state) {
  // An area takes 32 bytes: 12 for the normal, 8 for the distance, 4 of padding and 8 for the
  // product. A segment takes 64: two points of 24 bytes, each followed by an 8-byte product.
  return measure_state_fixed_size + 32 * state.areas.size() + 64 * state.segments.size() +
         8 * state.volume_products.size();
}

std::vector<uint8_t> encode_measure_state(const Measure_State& state) {
  std::vector<uint8_t> out;
  out.reserve(measure_state_size(state));
  Writer w(out);
  w.put(measure_state_version);
  w.put(state.type);
  put3(w, state.origin);
  w.put(state.inter_unit);
  w.put(state.unit_kg);
  w.put(state.density);
  w.put(state.measure_round);
  // Filler that the decoder passes over with skip(4).
  w.put(int32_t(0));
  w.put(uint32_t(state.areas.size()));
  for (const Measure_State::Area& area : state.areas) {
    for (float f : area.normal) w.put(f);
    w.put(area.distance);
    w.zeros(4);
    w.put(area.product);
  }
  w.put(uint32_t(state.segments.size()));
  for (const Measure_State::Segment& segment : state.segments) {
    put3(w, segment.first);
    w.put(segment.first_product);
    put3(w, segment.second);
    w.put(segment.second_product);
  }
  w.put(uint32_t(state.volume_products.size()));
  for (uint64_t id : state.volume_products) w.put(id);
  return out;
}

Measure_State_Read decode_measure_state(const void* data, size_t size, Measure_State& out) {
  if (!data) return Measure_State_Read::refused;
  Reader r(static_cast<const uint8_t*>(data), size);
  int32_t version = 0;
  if (!r.get(version)) return Measure_State_Read::refused;
  // Checked before any other field, because the rest of the layout is only known for this version.
  if (version != measure_state_version) return Measure_State_Read::other_version;
  Measure_State s;
  if (!r.get(s.type) || !get3(r, s.origin) || !r.get(s.inter_unit) || !r.get(s.unit_kg) ||
      !get_finite(r, s.density) || !r.get(s.measure_round) || !r.skip(4))
    return Measure_State_Read::refused;
  if (s.inter_unit < 0 || s.inter_unit > 2 || s.density < 0) return Measure_State_Read::refused;
  uint32_t count = 0;
  // The count is tested against the entry size before resize(), so a damaged count is refused
  // before it sets the size of an allocation.
  if (!r.get(count) || !r.fits(count, 32)) return Measure_State_Read::refused;
  s.areas.resize(count);
  for (Measure_State::Area& area : s.areas) {
    for (float& f : area.normal)
      if (!r.get(f) || !std::isfinite(f)) return Measure_State_Read::refused;
    if (!get_finite(r, area.distance) || !r.skip(4) || !r.get(area.product))
      return Measure_State_Read::refused;
  }
  if (!r.get(count) || !r.fits(count, 64)) return Measure_State_Read::refused;
  s.segments.resize(count);
  for (Measure_State::Segment& segment : s.segments) {
    if (!get3(r, segment.first) || !r.get(segment.first_product) || !get3(r, segment.second) ||
        !r.get(segment.second_product))
      return Measure_State_Read::refused;
  }
  if (!r.get(count) || !r.fits(count, 8)) return Measure_State_Read::refused;
  s.volume_products.resize(count);
  for (uint64_t& id : s.volume_products)
    if (!r.get(id)) return Measure_State_Read::refused;
  // Reached only after every field has passed, so out keeps its previous contents on any other
  // result.
  out = std::move(s);
  return Measure_State_Read::ok;
}

}  // namespace plugin
