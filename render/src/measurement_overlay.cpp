// The measurement drawn over the model: areas stippled through it and solid where visible,
// segments dashed through it and solid where visible, their points, the hover preview, and the
// value labels. Every point is drawn with its product's display shift added.
#include <GL/gl.h>

#include <cmath>

#include "foundation/display_units.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "frame_overlays.h"
#include "frame_support.h"
#include "render/highlight_colours.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

using namespace frame_support;

namespace {

constexpr InteractionMode measure_coordinates = 17;

Vector3d shifted(const Segment::End& end) {
  return end.product ? end.point + end.product->display_shift : end.point;
}

Vector3d midpoint(const Segment& s) { return (shifted(s.first) + shifted(s.second)) * 0.5; }

void segment_lines(const SelectedSegment& list) {
  glBegin(GL_LINES);
  for (const Segment& s : list) {
    const Vector3d a = shifted(s.first), b = shifted(s.second);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
  }
  glEnd();
}

void end_points(const SelectedSegment& list) {
  glBegin(GL_POINTS);
  for (const Segment& s : list) {
    for (const Segment::End* end : {&s.first, &s.second}) {
      const Vector3d p = shifted(*end);
      glVertex3d(p.x, p.y, p.z);
    }
  }
  glEnd();
}

void one_point(const Vector3d& p) {
  glBegin(GL_POINTS);
  glVertex3d(p.x, p.y, p.z);
  glEnd();
}

// The view's matrix again (the areas leave their product's matrices loaded).
void load_camera_matrix(IfcRenderer& view) {
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, view.render->light0_position());
  glLightfv(GL_LIGHT1, GL_POSITION, view.render->light1_position());
  view.camera.load_matrix();
}

int measure_decimals() {
  const Ifc_Config* config = program_config();
  return config ? config->measure_round : 3;
}

}  // namespace

void IfcRenderer::draw_measurements(bool in_projection) {
  if (!render) return;
  const SelectedSegment& segments = measurements.segments;
  const AreaSelection& areas = measurements.areas;
  if (in_projection) {
    colour4(area_colour);
    areas.draw(*render);
    load_camera_matrix(*this);
    render->use_shading(false);
    glLineWidth(3);
    colour4(segment_colour);
    segment_lines(segments);
    glLineWidth(1);
    return;
  }
  // The areas through the model, then solid where they are visible.
  render->use_shading(false);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_STIPPLE);
  colour4(area_colour);
  areas.draw(*render);
  glDisable(GL_POLYGON_STIPPLE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  render->use_shading(true);
  colour4(area_colour);
  areas.draw(*render);

  // The segments dashed through the model.
  load_camera_matrix(*this);
  render->use_shading(false);
  glLineWidth(3);
  glLineStipple(2, 0xCCCC);
  glEnable(GL_LINE_STIPPLE);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  colour4(segment_hidden_colour);
  segment_lines(segments);
  glPointSize(10);
  if (interaction.result_mode == measure_coordinates) {
    if (!segments.empty()) one_point(shifted(segments.front().first));
  } else {
    end_points(segments);
  }
  glPointSize(4);
  colour4(endpoint_colour);
  if (!segments.empty()) one_point(shifted(segments.back().second));

  // Solid where visible.
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  colour4(segment_colour);
  segment_lines(segments);
  glLineWidth(1);
  glPointSize(10);
  end_points(segments);
  glPointSize(4);
  colour4(endpoint_colour);
  if (!segments.empty()) one_point(shifted(segments.back().second));
  glPointSize(1);
}

void IfcRenderer::draw_cut_helpers(bool in_projection) {
  if (!render) return;
  const SelectedSegment& preview_segments = measurements.preview_segments;
  render->use_shading(false);
  colour4(area_preview_colour);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_ALWAYS);
  glEnable(GL_POLYGON_STIPPLE);
  render->set_stipple(1);
  measurements.preview_areas.draw(*render);
  glDepthFunc(GL_LEQUAL);
  render->set_stipple(2);
  measurements.preview_areas.draw(*render);
  render->set_stipple(1);
  glDisable(GL_POLYGON_STIPPLE);
  glDepthMask(GL_FALSE);

  load_camera_matrix(*this);
  colour4(segment_hidden_colour);
  glLineWidth(3);
  if (!in_projection) {
    glDisable(GL_DEPTH_TEST);
    glLineStipple(2, 0xCCCC);
    glEnable(GL_LINE_STIPPLE);
    segment_lines(preview_segments);
    glDisable(GL_LINE_STIPPLE);
  }
  glEnable(GL_DEPTH_TEST);
  segment_lines(preview_segments);
  glLineWidth(1);
  glDisable(GL_DEPTH_TEST);
  glPointSize(10);
  end_points(preview_segments);
  glPointSize(1);
  glEnable(GL_DEPTH_TEST);
}

void IfcRenderer::draw_measure_labels(bool preview) {
  if (!render) return;
  const Measuring& m = measurements;
  const SelectedSegment& segments = m.segments;
  const SelectedVolume& volume_selection = m.volume_selection;
  const InteractionMode result_mode = interaction.result_mode;
  const SelectedSegment& list = preview ? m.preview_segments : segments;
  const AreaSelection& area_list = preview ? m.preview_areas : m.areas;
  const int decimals = measure_decimals();
  const MeasurementResult result = host_->measurement_result();
  const double value = result.has_value ? result.value : 0;
  glDisable(GL_DEPTH_TEST);
  render->use_shading(false);
  colour4(segment_colour);
  // No value (or a value of 0) gives an empty text and no label.
  auto label = [this](const std::u16string& text, const Vector3d& point) {
    if (!text.empty()) draw_value_label(text, point);
  };

  if (!area_list.empty()) {
    if (!preview) {
      Vector3d sum;
      for (const SelectedArea* area : area_list.selected) {
        Segment::End centre;
        area->centroid(centre);
        sum += shifted(centre);
      }
      const int quantity = result_mode == 11 || result_mode == 12 ? UQ_LENGTH : UQ_AREA;
      label(value_label_text(value, decimals, display_unit_caption(quantity)),
            sum / double(area_list.size()));
    }
  } else if (volume_selection.count() != 0) {
    std::u16string unit;
    if (result_mode == 6) unit = display_unit_caption(UQ_VOLUME);
    if (result_mode == 13) unit = InteractionMode::result_unit(result_mode);
    if (result_mode == 16) unit = global_strings().get("txt_szt");
    if (!preview && !unit.empty()) {
      Vector3d sum;
      for (const Ifc_Product* product : volume_selection) sum += product->centre();
      label(value_label_text(value, decimals, unit), sum / double(volume_selection.count()));
    }
  } else if (result_mode == measure_coordinates) {
    if (!preview && !segments.empty() && result.has_value) {
      std::u16string lines[3];
      coordinates_label_texts(result.axes, decimals, lines);
      draw_coordinates_label(lines[0], lines[1], lines[2], shifted(segments.front().first));
    }
  } else {
    const std::u16string& unit = display_unit_caption(UQ_LENGTH);
    auto label_segment = [&](const Segment& s) {
      double length = (s.first.point - s.second.point).length();
      if (!(length > 0)) return;
      to_display_unit_in_place(length, UQ_LENGTH);
      label(length_label_text(length, decimals, unit), midpoint(s));
    };
    if (!preview && list.size() > 3) {
      Vector3d sum;
      for (const Segment& s : list) sum += midpoint(s);
      label(length_label_text(value, decimals, unit), sum / double(list.size()));
    } else if (!preview) {
      for (const Segment& s : list) label_segment(s);
    } else if (pick.highlighted_product && !list.empty()) {
      const bool committed_length =
          !segments.empty() &&
          (segments.front().first.point - segments.front().second.point).length() != 0;
      if (!committed_length) label_segment(list.back());
    }
  }
  glEnable(GL_DEPTH_TEST);
}

void IfcRenderer::draw_value_label(const std::u16string& text, const Vector3d& point) {
  if (!render) return;
  const double s = screen_steady_size(camera, point);
  glPushMatrix();
  glTranslated(point.x, point.y, point.z);
  render->draw_text_box(text.c_str(), float(s / 2), segment_colour, label_box_alpha());
  glPopMatrix();
}

void IfcRenderer::draw_coordinates_label(const std::u16string& x, const std::u16string& y,
                                         const std::u16string& z, const Vector3d& point) {
  if (!render) return;
  const double s = screen_steady_size(camera, point);
  glPushMatrix();
  glTranslated(point.x, point.y, point.z);
  render->draw_coordinates_box(x.c_str(), y.c_str(), z.c_str(), float(s / 2), segment_colour,
                               label_box_alpha());
  glPopMatrix();
}

uint8_t IfcRenderer::label_box_alpha() const { return background_scheme == 4 ? 128 : 96; }
