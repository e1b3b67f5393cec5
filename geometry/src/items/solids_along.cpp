// Sectioned solids and surfaces, and areas swept along a directrix with a fixed or a
// directrix-derived reference: stations along the directrix's path, a section placed at each,
// joined point by point.
#include "geometry/solids_along.h"

#include <algorithm>
#include <cmath>

#include "../attribute_reads.h"
#include "geometry/curves.h"
#include "geometry/points.h"
#include "geometry/profile_def.h"
#include "geometry/profiles_arbitrary.h"
#include "ifc/geometry_run_context.h"
#include "ifc/step_access.h"
#include "mesh/solid.h"
#include "profile_loops.h"
#include "swept_builders.h"

namespace {

// Half the step on either side of a station at which the path's tangent is taken to find a bend
// (a polyline's corner), in file units.
constexpr double bend_probe = 1e-6;
// Tangents closer than this (1 - cosine) meet without a bend.
constexpr double bend_cosine_tolerance = 1e-9;

Vector3d unit(Vector3d v) {
  v.normalize();
  return v;
}

// The chord tolerance of 1 cm in the file's length unit.
double chord_tolerance() {
  const double factor = current_geometry_run().length_factor;
  return alignment::default_chord_tolerance / (factor > 0 ? factor : 1.0);
}

// A curve measure as a distance along the path: lengths as they are; a parameter of a polyline
// counts its points from 0 (the fraction between two), any other curve's parameter is read as a
// length.
double distance_of(const alignment::Alignment_Curve& path, const Sweep_Curve_Measure& m) {
  if (m.length || !dynamic_cast<const alignment::Polyline_Curve*>(&path)) return m.value;
  const std::vector<double> vertices = path.sample_distances();
  if (vertices.size() < 2 || !(m.value > 0)) return 0.0;
  const double last = double(vertices.size() - 1);
  if (!(m.value < last)) return vertices.back();
  const size_t i = size_t(m.value);
  return vertices[i] + (m.value - double(i)) * (vertices[i + 1] - vertices[i]);
}

// The stations of a sweep from `from` to `to`: both ends and the path's own sampling between.
std::vector<double> stations_between(const alignment::Alignment_Curve& path, double from,
                                     double to, const std::vector<double>& extra = {}) {
  std::vector<double> out{from, to};
  for (double d : path.sample_distances(chord_tolerance()))
    if (d > from && d < to) out.push_back(d);
  for (double d : extra)
    if (d > from && d < to) out.push_back(d);
  std::sort(out.begin(), out.end());
  // Stations a hair apart would give slivers.
  const double gap = 1e-9 * std::max(1.0, std::fabs(to - from));
  out.erase(std::unique(out.begin(), out.end(),
                        [gap](double a, double b) { return std::fabs(b - a) <= gap; }),
            out.end());
  return out;
}

// Where a section stands at a station: the path's frame there, and where the path bends at the
// station (a polyline's corner) the tangents coming in and going out.
struct Station {
  alignment::Curve_Frame frame;
  Vector3d tangent_in;
  Vector3d tangent_out;
};

Station station_at(const alignment::Alignment_Curve& path, double d, double from, double to) {
  const alignment::Curve_Frame at = path.frame_at(d);
  Station s;
  // The section stands in the frame of the way coming in (at a corner the frame at the corner
  // may be the next piece's), then is moved along it onto the mitre plane.
  s.frame = d > from ? path.frame_at(std::max(from, d - bend_probe)) : at;
  s.frame.point = at.point;
  s.tangent_in = s.frame.tangent;
  s.tangent_out = d < to ? path.frame_at(std::min(to, d + bend_probe)).tangent : at.tangent;
  return s;
}

// The profile point (x, y) at the station with the profile's axes, moved along the incoming
// tangent onto the plane halfway between the two tangents where the path bends.
Vector3d place(const Station& s, const Vector3d& origin, const Vector3d& x_axis,
               const Vector3d& y_axis, const Vector3d& q) {
  Vector3d p = origin + x_axis * q.x + y_axis * q.y;
  const Vector3d in = unit(s.tangent_in);
  const Vector3d out = unit(s.tangent_out);
  if (1.0 - in.dot(out) <= bend_cosine_tolerance) return p;
  const Vector3d mitre = unit(in + out);
  const double along = in.dot(mitre);
  // A path that turns straight back has no mitre plane.
  if (along < 1e-3) return p;
  return p - in * ((p - s.frame.point).dot(mitre) / along);
}

// The loops of a profile in its own plane: a closed profile's outer loop counter-clockwise and
// its holes clockwise, each closed; an open profile's line as it is. False without points.
bool profile_loops(Ifc_Profile_Def& profile, std::vector<std::vector<Vector3d>>& loops,
                   bool& closed) {
  loops.clear();
  const bool open = dynamic_cast<Ifc_Open_Cross_Profile_Def*>(&profile) ||
                    (dynamic_cast<Ifc_Arbitrary_Open_Profile_Def*>(&profile) &&
                     !dynamic_cast<Ifc_Center_Line_Profile_Def*>(&profile));
  closed = !open;
  if (open) {
    Dptr_vct<Vector3d> line;
    Ifc_Profile_Def::get_outer_loop(profile, line);
    loops.emplace_back(line.begin(), line.end());
    return line.count() >= 2;
  }
  Profile_Loops read;
  if (!read_profile_loops(profile, read)) return false;
  loops.emplace_back(read.outer.begin(), read.outer.end());
  for (const auto& hole : read.inner) {
    loops.emplace_back(hole->begin(), hole->end());
    std::reverse(loops.back().begin(), loops.back().end());
  }
  return true;
}

Linear_Position read_linear_position(const Step_Entity* placement) {
  Linear_Position p;
  const Step_Entity* point = step_param_entity(placement, 0);
  p.along = sweep_read_curve_measure(point, 0);
  p.lateral = ifc_read_real(point, 1);
  p.vertical = ifc_read_real(point, 2);
  p.longitudinal = ifc_read_real(point, 3);
  auto direction = [](const Step_Entity* d) -> std::optional<Vector3d> {
    if (!d) return std::nullopt;
    Vector3d v(step_param_list_real(d, 0, 0), step_param_list_real(d, 0, 1),
               step_param_list_real(d, 0, 2));
    if (v.squared_length() == 0) return std::nullopt;
    return unit(v);
  };
  p.axis = direction(step_param_entity(placement, 1));
  p.ref_direction = direction(step_param_entity(placement, 2));
  return p;
}

// A section's own axes in the basis (along, lateral, up) of the curve: x, y and its normal. The
// profile's y axis is Axis (up by default), its normal RefDirection (along by default) made
// normal to it, its x axis y × normal: to the left of the way.
struct Section_Basis {
  Vector3d x{0, 1, 0};
  Vector3d y{0, 0, 1};
};

Section_Basis section_basis(const Linear_Position& p) {
  const Vector3d y = p.axis ? *p.axis : Vector3d(0, 0, 1);
  Vector3d normal = p.ref_direction ? *p.ref_direction : Vector3d(1, 0, 0);
  normal = normal - y * normal.dot(y);
  if (normal.squared_length() < 1e-18) return {};
  normal = unit(normal);
  return {y.cross(normal), y};
}

}  // namespace

// ---- sections along a directrix

void Sections_Along::read(const Step_Entity* record, uint32_t directrix, uint32_t sections) {
  directrix_ = geometry_read_object<Ifc_Curve>(record, directrix);
  directrix_unknown_ = !directrix_ && step_param_entity(record, int(directrix));
  geometry_read_list(record, sections, sections_);
}

void Sections_Along::read_positions(const Step_Entity* record, uint32_t i) {
  const uint32_t n = step_param_list_size(record, int(i));
  for (uint32_t j = 0; j < n; ++j)
    positions_.push_back(read_linear_position(step_param_list_entity(record, int(i), int(j))));
}

void Sections_Along::prepare() {
  if (directrix_) directrix_->keep_points();
  for (Ifc_Profile_Def* profile : sections_) profile->build_outline();
}

void Sections_Along::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (directrix_) directrix_->move_to_model(target, source);
  for (Ifc_Profile_Def* profile : sections_) profile->move_to_model(target, source);
}

Undrawn_Geometry Sections_Along::undrawn() const {
  if (unequal_) return Undrawn_Geometry::sections_unequal;
  if (directrix_unknown_) return Undrawn_Geometry::kind_not_drawn;
  if (unusable_ || !directrix_ || sections_.count() < 2) return Undrawn_Geometry::values_unusable;
  return Undrawn_Geometry::none;
}

void Sections_Along::build(OpenGL::Solid& mesh, bool vertical) {
  unequal_ = unusable_ = false;
  const alignment::Alignment_Curve* path = directrix_ ? directrix_->path() : nullptr;
  // A curve the program reads but cannot measure along (no points) is a kind not drawn.
  directrix_unknown_ = directrix_unknown_ || (directrix_ && !path);
  const size_t n = sections_.count();
  if (!path || n < 2 || (!positions_.empty() && positions_.size() != n)) {
    unusable_ = true;
    return;
  }
  // Each section's loops, its distance along and how it stands.
  struct Section {
    std::vector<std::vector<Vector3d>> loops;
    double along = 0;
    Linear_Position position;
    Section_Basis basis;
  };
  std::vector<Section> sections(n);
  bool closed = true;
  for (size_t k = 0; k < n; ++k) {
    Section& s = sections[k];
    bool section_closed = true;
    if (!profile_loops(*sections_[uint32_t(k)], s.loops, section_closed)) {
      unusable_ = true;
      return;
    }
    if (k == 0) closed = section_closed;
    if (section_closed != closed) {
      unequal_ = true;
      return;
    }
    if (!positions_.empty()) {
      s.position = positions_[k];
      s.along = distance_of(*path, s.position.along) + s.position.longitudinal;
    } else {
      s.along = path->length() * double(k) / double(n - 1);
    }
    s.basis = section_basis(s.position);
  }
  for (size_t k = 1; k < n; ++k) {
    if (sections[k].loops.size() != sections[0].loops.size()) unequal_ = true;
    for (size_t l = 0; !unequal_ && l < sections[0].loops.size(); ++l)
      if (sections[k].loops[l].size() != sections[0].loops[l].size()) unequal_ = true;
  }
  if (unequal_) return;
  std::stable_sort(sections.begin(), sections.end(),
                   [](const Section& a, const Section& b) { return a.along < b.along; });
  const double from = sections.front().along;
  const double to = sections.back().along;
  if (!(to > from)) {
    unusable_ = true;
    return;
  }
  std::vector<double> at;
  for (const Section& s : sections) at.push_back(s.along);
  std::vector<Placed_Section> placed;
  size_t k = 0;
  for (double d : stations_between(*path, from, to, at)) {
    while (k + 2 < n && d > sections[k + 1].along) ++k;
    const Section& a = sections[k];
    const Section& b = sections[k + 1];
    const double span = b.along - a.along;
    const double t = span > 0 ? std::clamp((d - a.along) / span, 0.0, 1.0) : 0.0;
    const Station st = station_at(*path, d, from, to);
    // The curve's basis there: along, to the left, and up (vertical for sections that stand
    // upright whatever the gradient).
    const Vector3d left = unit(st.frame.lateral);
    const Vector3d up = vertical ? Vector3d(0, 0, 1) : unit(st.frame.up);
    const Vector3d along = unit(left.cross(up));
    auto in_space = [&](const Vector3d& c) { return along * c.x + left * c.y + up * c.z; };
    auto mix = [t](const Vector3d& p, const Vector3d& q) { return p + (q - p) * t; };
    const Vector3d x_axis = unit(in_space(mix(a.basis.x, b.basis.x)));
    const Vector3d y_axis = unit(in_space(mix(a.basis.y, b.basis.y)));
    const double lateral = a.position.lateral + (b.position.lateral - a.position.lateral) * t;
    const double rise = a.position.vertical + (b.position.vertical - a.position.vertical) * t;
    const Vector3d origin = st.frame.point + left * lateral + up * rise;
    Placed_Section section(a.loops.size());
    for (size_t l = 0; l < a.loops.size(); ++l) {
      section[l].reserve(a.loops[l].size());
      for (size_t i = 0; i < a.loops[l].size(); ++i)
        section[l].push_back(
            place(st, origin, x_axis, y_axis, mix(a.loops[l][i], b.loops[l][i])));
    }
    placed.push_back(std::move(section));
  }
  build_section_sweep(mesh, placed, closed);
  unusable_ = mesh.face_count == 0;
}

Ifc_Sectioned_Solid::Ifc_Sectioned_Solid(const Step_Entity* record) : Ifc_Solid_Model(record) {
  sections_.read(record, 0, 1);
}

void Ifc_Sectioned_Solid::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count != 0) return;
  sections_.build(mesh(edit), vertical_sections());
}

void Ifc_Sectioned_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  sections_.move_references(target, source);
}

Ifc_Sectioned_Solid_Horizontal::Ifc_Sectioned_Solid_Horizontal(const Step_Entity* record)
    : Ifc_Sectioned_Solid(record) {
  sections_.read_positions(record, 2);
}

Ifc_Sectioned_Surface::Ifc_Sectioned_Surface(const Step_Entity* record) : Ifc_Surface(record) {
  set_item_kind(geometry_solid_item_kind);
  sections_.read(record, 0, 2);
  sections_.read_positions(record, 1);
}

void Ifc_Sectioned_Surface::generate(const Mesh_Gate::Edit& edit) {
  if (mesh(edit).face_count != 0) return;
  sections_.build(mesh(edit), true);
}

void Ifc_Sectioned_Surface::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  sections_.move_references(target, source);
}

// ---- swept along a directrix

Ifc_Directrix_Curve_Swept_Area_Solid::Ifc_Directrix_Curve_Swept_Area_Solid(
    const Step_Entity* record)
    : Ifc_Swept_Area_Solid(record),
      directrix_(geometry_read_object<Ifc_Curve>(record, 2)),
      directrix_unknown_(!directrix_ && step_param_entity(record, 2)) {
  if (step_param_present(record, 3)) start_param_ = sweep_read_curve_measure(record, 3);
  if (step_param_present(record, 4)) end_param_ = sweep_read_curve_measure(record, 4);
}

void Ifc_Directrix_Curve_Swept_Area_Solid::prepare_shared_parts() {
  Ifc_Swept_Area_Solid::prepare_shared_parts();
  if (directrix_) directrix_->keep_points();
}

void Ifc_Directrix_Curve_Swept_Area_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (directrix_) directrix_->move_to_model(target, source);
  Ifc_Swept_Area_Solid::move_references(target, source);
}

Undrawn_Geometry Ifc_Directrix_Curve_Swept_Area_Solid::undrawn_geometry() const {
  if (directrix_unknown_) return Undrawn_Geometry::kind_not_drawn;
  if (!swept_area() || !directrix_ || unusable_) return Undrawn_Geometry::values_unusable;
  return Undrawn_Geometry::none;
}

Ifc_Directrix_Curve_Swept_Area_Solid::Axes Ifc_Directrix_Curve_Swept_Area_Solid::profile_axes(
    const alignment::Curve_Frame& frame, const alignment::Curve_Frame&) const {
  const Vector3d y = unit(frame.up - frame.tangent * frame.up.dot(frame.tangent));
  return {y.cross(frame.tangent), y};
}

void Ifc_Directrix_Curve_Swept_Area_Solid::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0) return;
  const alignment::Alignment_Curve* path = directrix_ ? directrix_->path() : nullptr;
  directrix_unknown_ = directrix_unknown_ || (directrix_ && !path);
  std::vector<std::vector<Vector3d>> loops;
  bool closed = true;
  unusable_ = !path || !swept_area() || !profile_loops(*swept_area(), loops, closed);
  if (unusable_) return;
  const double from = start_param_ ? distance_of(*path, *start_param_) : 0.0;
  const double to = end_param_ ? distance_of(*path, *end_param_) : path->length();
  if (!(to > from)) {
    unusable_ = true;
    return;
  }
  const Station start = station_at(*path, from, from, to);
  std::vector<Placed_Section> placed;
  for (double d : stations_between(*path, from, to)) {
    const Station st = station_at(*path, d, from, to);
    const Axes axes = profile_axes(st.frame, start.frame);
    Placed_Section section(loops.size());
    for (size_t l = 0; l < loops.size(); ++l)
      for (const Vector3d& q : loops[l])
        section[l].push_back(place(st, st.frame.point, axes.x, axes.y, q));
    placed.push_back(std::move(section));
  }
  build_section_sweep(m, placed, closed);
  unusable_ = m.face_count == 0;
  if (unusable_) return;
  OpenGL::Matrix placement;
  if (position()) position()->apply_matrix(placement);
  m.transform(placement);
  // Outward also under a mirroring placement; feature edges are found later from the faces.
  if (closed && placement.determinant3() < 0) m.flip();
}

Ifc_Fixed_Reference_Swept_Area_Solid::Ifc_Fixed_Reference_Swept_Area_Solid(
    const Step_Entity* record)
    : Ifc_Directrix_Curve_Swept_Area_Solid(record),
      fixed_reference_(geometry_read_object<Ifc_Direction>(record, 5)) {}

void Ifc_Fixed_Reference_Swept_Area_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (fixed_reference_) fixed_reference_->move_to_model(target, source);
  Ifc_Directrix_Curve_Swept_Area_Solid::move_references(target, source);
}

Ifc_Directrix_Curve_Swept_Area_Solid::Axes Ifc_Fixed_Reference_Swept_Area_Solid::profile_axes(
    const alignment::Curve_Frame& frame, const alignment::Curve_Frame& start) const {
  const Vector3d t = unit(frame.tangent);
  const Vector3d r = fixed_reference_ ? fixed_reference_->ratios() : Vector3d(1, 0, 0);
  Vector3d x = r - t * r.dot(t);
  // A reference along the tangent gives no direction: the curve's own axes stand in.
  if (x.squared_length() < 1e-18)
    return Ifc_Directrix_Curve_Swept_Area_Solid::profile_axes(frame, start);
  x = unit(x);
  return {x, t.cross(x)};
}

namespace {

// How far the frame's up has turned about the tangent from the up of a frame without roll (the
// vertical made normal to the tangent); 0 on a vertical tangent.
double roll_of(const alignment::Curve_Frame& frame) {
  const Vector3d t = unit(frame.tangent);
  Vector3d level = Vector3d(0, 0, 1) - t * t.z;
  if (level.squared_length() < 1e-18) return 0.0;
  level = unit(level);
  const Vector3d up = unit(frame.up - t * frame.up.dot(t));
  return std::atan2(level.cross(up).dot(t), level.dot(up));
}

}  // namespace

Ifc_Directrix_Curve_Swept_Area_Solid::Axes
Ifc_Directrix_Derived_Reference_Swept_Area_Solid::profile_axes(
    const alignment::Curve_Frame& frame, const alignment::Curve_Frame& start) const {
  const Axes fixed = Ifc_Fixed_Reference_Swept_Area_Solid::profile_axes(frame, start);
  const double turn = roll_of(frame) - roll_of(start);
  if (turn == 0.0) return fixed;
  const double c = std::cos(turn), s = std::sin(turn);
  // Turned about the tangent, x towards y.
  return {fixed.x * c + fixed.y * s, fixed.y * c - fixed.x * s};
}
