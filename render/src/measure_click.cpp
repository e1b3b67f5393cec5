// The click and hover of the measuring modes: products toggled in the volume selection, planar
// areas collected by the mode, edges, vertices and points snapped from the product's meshes.
// Points are stored without the products' display shift, so a spread storey measures the same.
#include <QCursor>
#include <QGuiApplication>

#include <cfloat>

#include "geometry/mapped_items.h"
#include "ifc/ifc_product.h"
#include "mesh/solid.h"
#include "render/ifc_renderer.h"

namespace {

bool is_volume_mode(InteractionMode mode) { return mode == 6 || mode == 13 || mode == 16; }
// The cutting mode 4 previews the hovered face as an area.
bool is_area_mode(InteractionMode mode) {
  return mode == 7 || mode == 14 || mode == 15 || mode == 18 || mode == 11 || mode == 12 ||
         mode == 4;
}
// The cutting mode 5 previews the hovered edge as a segment.
bool is_point_mode(InteractionMode mode) {
  return mode == 8 || mode == 9 || mode == 10 || mode == 17 || mode == 5;
}

// The wait cursor (the busy arrow on a hover) while a measurement searches the meshes.
class Wait_Cursor {
 public:
  explicit Wait_Cursor(bool hover) : shown_(QGuiApplication::instance() != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(hover ? Qt::BusyCursor : Qt::WaitCursor));
  }
  ~Wait_Cursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  Wait_Cursor(const Wait_Cursor&) = delete;
  Wait_Cursor& operator=(const Wait_Cursor&) = delete;

 private:
  bool shown_;
};

bool same_point(const Vector3d& a, const Vector3d& b) { return (a - b).squared_length() < 1e-12; }

// Squared distance from p to the segment a-b (to its nearer end beyond them).
double squared_distance_to_segment(const Vector3d& p, const Vector3d& a, const Vector3d& b) {
  const Vector3d d = b - a;
  const double length2 = d.squared_length();
  double t = length2 > 0 ? d.dot(p - a) / length2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return (p - (a + d * t)).squared_length();
}

// The nearest or longest edge, or the nearest vertex, over the meshes of one product. Every
// candidate is compared in model units (mapped meshes are measured where they are placed).
class Point_Search {
 public:
  Point_Search(InteractionMode mode, Ifc_Product& product, const Vector3d& local)
      : mode_(mode), product_(product), local_(local) {}

  void search(OpenGL::Solid& mesh, const OpenGL::Matrix* to_model) {
    if (mesh.edge_points.empty()) return;
    Vector3d probe = local_;
    if (to_model) {
      OpenGL::Matrix inverse;
      if (!OpenGL::Matrix::invert(*to_model, inverse)) return;
      probe = inverse.transform_point(local_);
    }
    auto place = [&](const Vector3d& p) { return to_model ? to_model->transform_point(p) : p; };
    if (mode_ == 10 || mode_ == 17) {
      Vector3d v = probe;
      mesh.nearest_vertex(v);
      v = place(v);
      const double distance = (local_ - v).length();
      if (distance < best) {
        best = distance;
        second = {v, &product_};
      }
      return;
    }
    Vector3d p = probe, q;
    double squared_length = 0;
    const double found =
        mode_ == 9 ? mesh.longest_edge(p, q, squared_length) : mesh.nearest_edge(p, q);
    if (found == DBL_MAX) return;
    p = place(p);
    q = place(q);
    squared_length = (q - p).squared_length();
    const double distance = mode_ == 9 ? std::min((local_ - p).squared_length(),
                                                  (local_ - q).squared_length())
                                       : squared_distance_to_segment(local_, p, q);
    const bool wins = mode_ == 9 ? squared_length > best_length ||
                                       (squared_length == best_length && distance < best)
                                 : distance < best;
    if (!wins) return;
    first = {p, &product_};
    second = {q, &product_};
    best = distance;
    best_length = squared_length;
  }

  bool found() const { return best != DBL_MAX; }

  Segment::End first, second;
  double best = DBL_MAX;
  double best_length = 0;

 private:
  InteractionMode mode_;
  Ifc_Product& product_;
  Vector3d local_;
};

// Appends (k, l) unless it has no length or repeats a segment in either direction; a lone
// measured point gives way to the first real segment.
void append_segment(SelectedSegment& list, const Segment::End& k, const Segment::End& l) {
  if (list.empty()) {
    list.push_back({k, l});
    return;
  }
  if (same_point(k.point, l.point)) return;
  if (list.size() == 1 && same_point(list[0].first.point, list[0].second.point)) {
    list.clear();
    list.push_back({k, l});
    return;
  }
  for (const Segment& s : list) {
    if ((same_point(s.first.point, k.point) && same_point(s.second.point, l.point)) ||
        (same_point(s.first.point, l.point) && same_point(s.second.point, k.point)))
      return;
  }
  list.push_back({k, l});
}

}  // namespace

Measurement_Lists IfcRenderer::measurement_lists() const {
  Measurement_Lists lists;
  lists.result_mode = interaction.result_mode;
  lists.segments = &measurements.segments;
  lists.areas = &measurements.areas;
  lists.volume_selection = &measurements.volume_selection;
  lists.coordinates_origin = measurements.coordinates_origin;
  return lists;
}

MeasurementResult measurement_result(const IfcRenderer& view) {
  return measurement_result(view.measurement_lists());
}

void IfcRenderer::measure_click(uint32_t flags, bool measuring, bool preview) {
  const InteractionMode mode = interaction.mode;
  const bool act = (flags & 1) != 0;
  const bool add = (flags & 2) != 0 || interaction.multiple_measure;
  Measuring& m = measurements;
  SelectedSegment& target_segments = preview ? m.preview_segments : m.segments;
  AreaSelection& target_areas = preview ? m.preview_areas : m.areas;
  Ifc_Product* product = pick.hover_product;
  const Vector3d& hover_point = pick.hover_point;
  // A product without meshes measures nothing in any mode.
  const bool measurable = product && product->has_geometry();

  if (act && product && measuring) {
    if (is_volume_mode(mode)) {
      if (!preview && measurable) {
        if (!add) m.volume_selection.clear();
        if (product->measured) {
          m.volume_selection.remove(product);
        } else {
          m.volume_selection.add(product);
        }
        update_colors(&view_options);
      }
    } else if (is_area_mode(mode) && measurable) {
      Wait_Cursor cursor(preview);
      if (mode == 11 || mode == 12) {
        target_areas.keep_first();
      } else if (!add) {
        target_areas.clear();
      }
      Area_List collected;
      const double angle = mode == 14 ? 33 : mode == 15 ? 0 : mode == 18 ? 180 : -1;
      const Mesh_Gate::Edit edit(mesh_gate());
      collect_plane_areas(edit, *product, hover_point, collected, angle);
      if (!collected.empty()) {
        target_areas.begin_click();
        for (const auto& area : collected) target_areas.add(*area);
      }
      if (mode == 11) {
        target_segments.clear();
        if (target_areas.size() > 1) {
          auto it = target_areas.selected.begin();
          Segment s;
          (*it++)->centroid(s.first);
          (*it)->centroid(s.second);
          target_segments.push_back(s);
        }
      }
    } else if (is_point_mode(mode) && measurable) {
      Wait_Cursor cursor(preview);
      Point_Search search(mode, *product, hover_point - product->display_shift);
      // The search repairs and merges what it searches.
      const Mesh_Gate::Edit edit(mesh_gate());
      if (product->meshes().size() != 0) {
        for (OpenGL::Solid* mesh : product->meshes(edit))
          if (mesh) search.search(*mesh, nullptr);
      } else {
        product->for_each_mapped_mesh(
            [&](Ifc_Representation_Item&, Ifc_Geometric_Representation_Item& item,
                const OpenGL::Matrix& to_model) { search.search(item.mesh(edit), &to_model); });
      }
      if (mode == 10 || mode == 17) {
        search.first = target_segments.empty()   ? search.second
                       : add                     ? target_segments.back().second
                                                 : target_segments.back().first;
      }
      // A search that found nothing records nothing.
      if (search.found()) {
        if (mode == 17) {
          target_segments.clear();
          target_segments.push_back({search.second, search.second});
        } else {
          if (!add) target_segments.clear();
          append_segment(target_segments, search.first, search.second);
        }
      }
    }
    if (!preview) invalidate(false);
  } else if (act) {
    if (!preview && !add && measuring && (is_volume_mode(mode) || mode == 7 || mode == 14 ||
                                          mode == 15 || mode == 18)) {
      m.volume_selection.clear();
      m.areas.clear();
      update_colors(&view_options);
      invalidate(false);
    } else if (!preview && !measuring && !InteractionMode::is_cut(mode)) {
      selection_click((flags & 2) != 0);
    }
  }
  if (preview) return;
  host_->compute_measurement_result();
  if (AfterMouseEnent) AfterMouseEnent(*this);
}
