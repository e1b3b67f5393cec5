// Texts, text boxes, coordinate boxes and callouts of a Render, drawn with its two glyph fonts.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/display_units.h"
#include "callout_layout.h"
#include "render/render.h"

namespace OpenGL {

namespace {

void set_colour(const Rgba& c) { glColor4ub(c.r, c.g, c.b, c.a); }

void box(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

// Measures (and prepares) a text; (0, 0) without a font or a text.
TextExtent measure(DrawFont* font, std::u16string_view text) {
  if (font == nullptr) return {};
  font->prepare(text);
  return font->extent(text);
}

void draw_at(DrawFont* font, std::u16string_view text, float x, float y) {
  if (font == nullptr) return;
  glPushMatrix();
  glTranslatef(x, y, 0);
  font->draw(text);
  glPopMatrix();
}

struct Point2 {
  float x, y;
};

// Geometry of a callout in the box's own frame (lower-left corner at the origin).
struct CalloutShape {
  float width = 0, height = 0;
  Point2 anchor{0, 0};
  Point2 corners[4]{};                // counter-clockwise, the one nearest to the anchor first
  Point2 tail_a{0, 0}, tail_b{0, 0};  // on the two box sides at the nearest corner
};

CalloutShape callout_shape(float width, float height, bool below) {
  constexpr float q = callout_margin;
  constexpr float o = callout_offset;
  CalloutShape s;
  s.width = width;
  s.height = height;
  s.anchor = below ? Point2{-o, o + height} : Point2{-o, -o};
  const Point2 ring[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  int nearest = 0;
  float best = -1;
  for (int i = 0; i < 4; ++i) {
    const float dx = ring[i].x - s.anchor.x, dy = ring[i].y - s.anchor.y;
    const float d = dx * dx + dy * dy;
    if (best < 0 || d < best) {
      best = d;
      nearest = i;
    }
  }
  for (int i = 0; i < 4; ++i) s.corners[i] = ring[(nearest + i) % 4];
  auto along = [&](Point2 from, Point2 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float t = length > 0 ? std::min(1.5f * q / length, 1.0f) : 0;
    return Point2{from.x + dx * t, from.y + dy * t};
  };
  s.tail_a = along(s.corners[0], s.corners[1]);
  s.tail_b = along(s.corners[0], s.corners[3]);
  return s;
}

void vertex(Point2 p) { glVertex2f(p.x, p.y); }

void draw_tail(const CalloutShape& s) {
  glBegin(GL_TRIANGLES);
  vertex(s.anchor);
  vertex(s.tail_a);
  vertex(s.corners[0]);
  vertex(s.anchor);
  vertex(s.corners[0]);
  vertex(s.tail_b);
  glEnd();
}

void draw_outline(const CalloutShape& s, bool tail) {
  glBegin(GL_LINE_STRIP);
  if (tail) {
    vertex(s.anchor);
    vertex(s.tail_a);
    vertex(s.corners[1]);
    vertex(s.corners[2]);
    vertex(s.corners[3]);
    vertex(s.tail_b);
    vertex(s.anchor);
  } else {
    for (int i = 0; i <= 4; ++i) vertex(s.corners[i % 4]);
  }
  glEnd();
}

}  // namespace

void Render::draw_raw_text(const char16_t* text, bool heavy) {
  DrawFont* font = heavy ? heavy_font_.get() : thin_font_.get();
  if (text == nullptr || font == nullptr) return;
  font->prepare(text);
  font->draw(text);
}

TextExtent Render::text_extent(const char16_t* text, bool heavy) {
  if (text == nullptr) return {};
  return measure(heavy ? heavy_font_.get() : thin_font_.get(), text);
}

void Render::draw_text(const char16_t* text, float scale, int alignment) {
  if (text == nullptr || heavy_font_ == nullptr) return;
  glPushMatrix();
  billboard();
  glScalef(scale, scale, scale);
  const TextExtent extent = measure(heavy_font_.get(), text);
  if (alignment == 1) glTranslatef(-extent.width, 0, 0);
  heavy_font_->draw(text);
  glPopMatrix();
}

void Render::draw_text_box(const char16_t* text, float scale, const Rgba& text_colour,
                           std::uint8_t box_alpha) {
  if (text == nullptr || heavy_font_ == nullptr) return;
  glPushMatrix();
  billboard();
  glScalef(scale, scale, scale);
  const TextExtent extent = measure(heavy_font_.get(), text);
  glColor4ub(255, 255, 255, box_alpha);
  box(0, -0.2f, extent.width, extent.height);  // 0.2 = twice the margin
  set_colour(text_colour);
  heavy_font_->draw(text);
  glPopMatrix();
}

void Render::draw_coordinates_box(const char16_t* t1, const char16_t* t2, const char16_t* t3,
                                  float scale, const Rgba& text_colour, std::uint8_t box_alpha) {
  if (t1 == nullptr || t2 == nullptr || t3 == nullptr || heavy_font_ == nullptr) return;
  DrawFont* font = heavy_font_.get();
  const std::u16string& unit = display_unit_caption(UQ_LENGTH);
  glPushMatrix();
  billboard();
  glScalef(scale, scale, scale);
  float w = 0, h = 0;
  for (const char16_t* t : {t1, t2, t3}) {
    const TextExtent e = measure(font, t);
    w = std::max(w, e.width);
    h = std::max(h, e.height);
  }
  const float u = measure(font, unit).width;
  w += 0.2f;
  glTranslatef(0.3f, 0.3f, 0);
  glColor4ub(255, 255, 255, box_alpha);
  box(-0.1f, -0.2f, w + 0.1f + u, 3 * h + 0.3f);
  set_colour(text_colour);
  draw_at(font, t3, 0, 0);
  draw_at(font, t2, 0, h + 0.1f);
  draw_at(font, unit, w + 0.1f, h + 0.1f);
  draw_at(font, t1, 0, 2 * h + 0.2f);
  glPopMatrix();
}

void Render::draw_callout(const Callout& callout, float scale, bool pick_pass) {
  if (callout.title == nullptr && callout.text == nullptr) return;
  glEnable(GL_BLEND);
  glPushMatrix();
  billboard();
  glScalef(scale, scale, scale);
  const TextExtent title = callout.title ? measure(heavy_font_.get(), callout.title) : TextExtent{};
  const TextExtent text = callout.text ? measure(thin_font_.get(), callout.text) : TextExtent{};
  const CalloutLayout layout =
      callout_layout(callout.title != nullptr, callout.text != nullptr, title, text);

  // First pass through geometry in front of the callout, so it stays readable; then solid.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  callout_pass(callout, layout, false, pick_pass);
  glEnable(GL_DEPTH_TEST);
  callout_pass(callout, layout, true, pick_pass);
  glDepthMask(GL_TRUE);
  glPopMatrix();
}

void Render::callout_pass(const Callout& c, const CalloutLayout& layout, bool solid,
                          bool pick_pass) {
  constexpr float q = callout_margin;
  constexpr float o = callout_offset;
  const float width = layout.width;
  const float height = layout.height;
  const CalloutShape shape = callout_shape(width, height, c.below);

  glPushMatrix();
  glTranslatef(o, c.below ? -o - height : o, 0);
  if (!pick_pass) glColor4ub(c.colour[0], c.colour[1], c.colour[2], solid ? 255 : 96);
  box(0, 0, width, height);
  if (c.tail) draw_tail(shape);
  if (!pick_pass) glColor4f(0, 0, 0, solid ? 1.0f : 0.5f);
  draw_outline(shape, c.tail);
  if (solid && !c.tail) {
    if (!pick_pass) glColor4f(0, 0, 0, 0.5f);
    glPointSize(4);
    glBegin(GL_POINTS);
    vertex(shape.anchor);
    glEnd();
    glPointSize(1);
    if (!pick_pass) glColor4f(0, 0, 0, 1);
    glBegin(GL_LINES);
    vertex(shape.anchor);
    vertex(shape.corners[0]);
    glEnd();
  }
  if (!pick_pass) glColor4f(0, 0, 0, solid ? 1.0f : 0.8f);
  if (c.title != nullptr) draw_at(heavy_font_.get(), c.title, q, layout.title_baseline);
  if (c.text != nullptr) draw_at(thin_font_.get(), c.text, q, layout.text_baseline);
  glPopMatrix();
}

}  // namespace OpenGL
