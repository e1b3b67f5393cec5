#include "plugin_host/measure_state.h"

#include <cmath>
#include <cstring>

namespace plugin {

namespace {

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  template <class T>
  void put(T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the program runs on little-endian machines only
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  void put3(const double (&v)[3]) {
    for (double d : v) put(d);
  }
  void zeros(size_t n) { out_.insert(out_.end(), n, 0); }

 private:
  std::vector<uint8_t>& out_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  bool get(T& value) {
    if (size_ - position_ < sizeof(T)) return false;
    std::memcpy(&value, data_ + position_, sizeof(T));
    position_ += sizeof(T);
    return true;
  }
  bool get_finite(double& value) { return get(value) && std::isfinite(value); }
  bool get3(double (&v)[3]) { return get_finite(v[0]) && get_finite(v[1]) && get_finite(v[2]); }
  bool skip(size_t n) {
    if (size_ - position_ < n) return false;
    position_ += n;
    return true;
  }
  // The count's records fit in what is left.
  bool fits(uint32_t count, size_t record_size) const {
    return uint64_t(count) * record_size <= size_ - position_;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace

size_t measure_state_size(const Measure_State& state) {
  return measure_state_fixed_size + 32 * state.areas.size() + 64 * state.segments.size() +
         8 * state.volume_products.size();
}

std::vector<uint8_t> encode_measure_state(const Measure_State& state) {
  std::vector<uint8_t> out;
  out.reserve(measure_state_size(state));
  Writer w(out);
  w.put(measure_state_version);
  w.put(state.type);
  w.put3(state.origin);
  w.put(state.inter_unit);
  w.put(state.unit_kg);
  w.put(state.density);
  w.put(state.measure_round);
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
    w.put3(segment.first);
    w.put(segment.first_product);
    w.put3(segment.second);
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
  if (version != measure_state_version) return Measure_State_Read::other_version;
  Measure_State s;
  if (!r.get(s.type) || !r.get3(s.origin) || !r.get(s.inter_unit) || !r.get(s.unit_kg) ||
      !r.get_finite(s.density) || !r.get(s.measure_round) || !r.skip(4))
    return Measure_State_Read::refused;
  if (s.inter_unit < 0 || s.inter_unit > 2 || s.density < 0) return Measure_State_Read::refused;
  uint32_t count = 0;
  if (!r.get(count) || !r.fits(count, 32)) return Measure_State_Read::refused;
  s.areas.resize(count);
  for (Measure_State::Area& area : s.areas) {
    for (float& f : area.normal)
      if (!r.get(f) || !std::isfinite(f)) return Measure_State_Read::refused;
    if (!r.get_finite(area.distance) || !r.skip(4) || !r.get(area.product))
      return Measure_State_Read::refused;
  }
  if (!r.get(count) || !r.fits(count, 64)) return Measure_State_Read::refused;
  s.segments.resize(count);
  for (Measure_State::Segment& segment : s.segments) {
    if (!r.get3(segment.first) || !r.get(segment.first_product) || !r.get3(segment.second) ||
        !r.get(segment.second_product))
      return Measure_State_Read::refused;
  }
  if (!r.get(count) || !r.fits(count, 8)) return Measure_State_Read::refused;
  s.volume_products.resize(count);
  for (uint64_t& id : s.volume_products)
    if (!r.get(id)) return Measure_State_Read::refused;
  out = std::move(s);
  return Measure_State_Read::ok;
}

}  // namespace plugin
