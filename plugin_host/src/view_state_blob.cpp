/*
 * Turns a view-state Blob into bytes and back. The layout is a fixed-length header, then counted
 * lists of id ranges, colour runs and planes, then the measurement bytes. One field list,
 * header_fields, drives the header both ways through Writer and Reader, which offer the same
 * calls; the lists are spelled out separately in write and read, so those two must change
 * together. Two helpers serve the callers: extend builds the range lists and alpha_of_level
 * converts a stored transparency.
 */
#include "view_state_blob.h"

#include <algorithm>
#include <cmath>

#include "byte_io.h"

namespace plugin::view_state {

namespace {

// The header's field list (header_fields) runs on both: a field, a flag, and `at`, which pads
// the writing up to an offset from the mark and moves the reading there.
class Writer : public byte_io::Writer {
 public:
  using byte_io::Writer::Writer;
  void mark_start() { start_ = out_.size(); }
  template <class T>
  bool field(const T& value) {
    put(value);
    return true;
  }
  bool flag(bool value) {
    put_bool(value);
    return true;
  }
  bool at(size_t offset) {
    // The max keeps bytes already written past the offset from being cut off; a gap is filled with
    // zeros.
    out_.resize(std::max(out_.size(), start_ + offset), 0);
    return true;
  }

 private:
  size_t start_ = 0;
};

class Reader : public byte_io::Reader {
 public:
  using byte_io::Reader::Reader;
  void mark_start(size_t offset) { start_ = offset; }
  template <class T>
  bool field(T& value) {
    return get(value);
  }
  bool flag(bool& value) { return get_bool(value); }
  bool at(size_t offset) {
    // Moving exactly to the end is allowed; skipped padding is not looked at.
    if (start_ + offset > size_) return false;
    at_ = start_ + offset;
    return true;
  }

 private:
  size_t start_ = 0;
};

bool finite(const double* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

bool finite_camera(const CameraPos& c) {
  return finite(c.eye, 3) && finite(c.rotation, 3) && std::isfinite(c.zoom) && finite(c.pivot, 3);
}

// The header's fields in order, each at its offset: one list for writing and reading. `io` is
// a Writer or a Reader; every step answers false when the bytes run out.
template <class Io>
bool header_fields(Io& io, Header& h) {
  // The first failing step stops the rest. Offsets count from the version number's first byte, and
  // the last step brings both sides to header_size, where the lists begin.
  bool ok = io.field(h.projection_view) && io.field(h.projection_layout) && io.at(16) &&
            io.field(h.projection_scale) && io.field(h.projection_spacing) &&
            io.flag(h.bold_projections) && io.flag(h.projections_for_all) && io.at(40) &&
            io.field(h.camera) && io.flag(h.edges) && io.at(132) && io.field(h.transparency) &&
            io.field(h.lighting_type) && io.field(h.background) && io.field(h.max_detail) &&
            io.flag(h.use_colors) && io.at(152) && io.field(h.single_plane_axis) &&
            io.flag(h.slice) && io.at(160);
  for (double& v : h.single_plane_point) ok = ok && io.field(v);
  ok = ok && io.flag(h.fill_section) && io.at(188);
  for (float& v : h.storey_spread) ok = ok && io.field(v);
  return ok && io.flag(h.highlight_selection) && io.at(header_size);
}

// Takes a copy because header_fields needs a modifiable Header, which a Reader fills.
void write_header(Writer& w, Header h) {
  w.mark_start();
  w.put(format_version);
  header_fields(w, h);
}

bool read_header(Reader& r, Header& h) {
  int32_t version = 0;
  if (r.left() < header_size || !r.get(version) || version != format_version) return false;
  // The version is already consumed, so the mark goes back over it to match the Writer, which
  // marks before putting it.
  r.mark_start(r.position() - sizeof version);
  return header_fields(r, h) && finite_camera(h.camera) && std::isfinite(h.projection_scale) &&
         std::isfinite(h.projection_spacing) && finite(h.single_plane_point.data(), 3);
}

bool read_count(Reader& r, size_t record_size, uint32_t& count) {
  // Checked before the caller resizes its list, so a damaged count is refused rather than
  // allocated.
  return r.get(count) && r.fits(count, record_size);
}

}  // namespace

std::vector<uint8_t> write(const Blob& blob) {
  std::vector<uint8_t> out;
  Writer w(out);
  write_header(w, blob.header);
  for (const std::vector<Range>& list : blob.ranges) {
    w.put(uint32_t(list.size()));
    for (const Range& range : list) {
      w.put(range.first);
      w.put(range.last);
    }
  }
  w.put(uint32_t(blob.colours.size()));
  for (const Colour_Run& run : blob.colours) {
    w.put(run.red);
    w.put(run.green);
    w.put(run.blue);
    w.put(run.alpha);
    w.put(run.own_alpha);
    w.put(std::array<uint8_t, 3>{});
    w.put(run.first);
    w.put(run.last);
  }
  w.put(uint32_t(blob.planes.size()));
  for (const Plane& plane : blob.planes) {
    for (double v : plane.normal) w.put(v);
    for (double v : plane.point) w.put(v);
  }
  // The reader expects these two on the same condition; otherwise it would take measurement bytes
  // for them.
  if (!blob.planes.empty()) {
    w.put(blob.active_plane);
    w.put_bool(blob.cut_on);
  }
  // No length is stored: the measurement runs to the end of the blob, so it has to stay last.
  out.insert(out.end(), blob.measure.begin(), blob.measure.end());
  return out;
}

bool read(const uint8_t* data, size_t size, Blob& out) {
  // A false return can leave this partly filled, so the content counts only after true.
  out = Blob{};
  if (data == nullptr) return false;
  Reader r(data, size);
  if (!read_header(r, out.header)) return false;
  for (std::vector<Range>& list : out.ranges) {
    uint32_t count = 0;
    if (!read_count(r, range_size, count)) return false;
    list.resize(count);
    for (Range& range : list)
      if (!r.get(range.first) || !r.get(range.last)) return false;
  }
  uint32_t colours = 0;
  if (!read_count(r, colour_size, colours)) return false;
  out.colours.resize(colours);
  for (Colour_Run& run : out.colours) {
    std::array<uint8_t, 3> padding{};
    if (!r.get(run.red) || !r.get(run.green) || !r.get(run.blue) || !r.get(run.alpha) ||
        !r.get(run.own_alpha) || !r.get(padding) || !r.get(run.first) || !r.get(run.last))
      return false;
  }
  // A blob that ends after the lists has no planes (and no measurement).
  if (r.left() == 0) return true;
  uint32_t planes = 0;
  if (!read_count(r, plane_size, planes)) return false;
  out.planes.resize(planes);
  for (Plane& plane : out.planes) {
    for (double& v : plane.normal)
      if (!r.get(v)) return false;
    for (double& v : plane.point)
      if (!r.get(v)) return false;
    if (!finite(plane.normal.data(), 3) || !finite(plane.point.data(), 3)) return false;
  }
  if (planes != 0 && (!r.get(out.active_plane) || !r.get_bool(out.cut_on))) return false;
  out.measure.assign(data + r.position(), data + size);
  return true;
}

uint8_t alpha_of_level(float level) {
  if (!std::isfinite(level)) return 255;
  // A level written as a / 255 lies within a float's rounding of a: the small allowance keeps
  // 254.99998 from becoming 254.
  const double scaled = std::floor(double(level) * 255.0 + 1e-3);
  // A level of 0.5 gives 127.501 and so 127; 2.0 is capped at 255 and a negative level becomes 0.
  return uint8_t(std::clamp(scaled, 0.0, 255.0));
}

// Expects ascending ids and open false for an empty list, since back() needs an entry. Ids 3 and 5
// with the property, 7 without and 9 with it give {3, 5} and {9, 9}; an id never passed in, such
// as 4, still falls inside the first range.
void extend(std::vector<Range>& list, bool& open, ObjectId id, bool has) {
  if (!has) {
    open = false;
  } else if (open) {
    list.back().last = id;
  } else {
    list.push_back({id, id});
    open = true;
  }
}

}  // namespace plugin::view_state
