// Plug-in drawing in a real 3D view, through the exported functions: which pass paints what,
// the pick colours and clicks on drawn objects, the primitives' pixels, icons loaded late and
// upright, objects that anchor nothing, a plug-in that wrecks the GL state or throws, and a
// plug-in whose drawing is slow.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw_rules.h"
#include "exports/plugin_api.h"
#include "plugin_view_fixture.h"

namespace {

using namespace plugin_view_test;
namespace api = plugin::api;
using plugin::draw_rules::Primitive;

TEST(PluginDrawRules, PassTableByPrimitiveAlphaAndPickability) {
  struct Row {
    Primitive primitive;
    uint8_t alpha;
    bool pickable;
    int32_t depth_mode;
    const char* passes;  // the passes 0..3 that draw, "-" for one that does not
  };
  // Opaque spheres and pyramid faces draw in pass 0, opaque points, lines and pyramid edges in
  // pass 1, and anything with alpha below 255 moves to pass 2. Pass 3 is the pick pass: it takes
  // pickable primitives, but no pyramid edges, and it takes labels even when they are not
  // pickable. Icons use pass 2 although opaque. Depth mode 0 adds a second pass for an opaque
  // point, not for an opaque line.
  const Row rows[] = {
      {Primitive::point, 255, true, 2, "-1-3"},
      {Primitive::point, 200, true, 2, "--23"},
      {Primitive::point, 255, false, 0, "-12-"},  // the see-through copy in pass 2
      {Primitive::line, 255, true, 0, "-1-3"},
      {Primitive::line, 254, false, 0, "--2-"},
      {Primitive::sphere, 255, true, 0, "0--3"},
      {Primitive::sphere, 0, false, 0, "--2-"},
      {Primitive::pyramid_faces, 255, false, 0, "0---"},
      {Primitive::pyramid_faces, 100, true, 0, "--23"},
      {Primitive::pyramid_edges, 255, true, 0, "-1--"},
      {Primitive::pyramid_edges, 100, true, 0, "--2-"},
      {Primitive::icon, 255, false, 1, "--2-"},
      {Primitive::icon, 255, true, 1, "--23"},
      {Primitive::label, 255, false, 0, "--23"},
  };
  for (const Row& row : rows) {
    std::string passes;
    for (int32_t pass = 0; pass < 4; ++pass)
      passes += plugin::draw_rules::drawn_in_pass(row.primitive, pass, row.alpha, row.pickable,
                                                  row.depth_mode)
                    ? char('0' + pass)
                    : '-';
    EXPECT_EQ(passes, row.passes) << "primitive " << int(row.primitive) << " alpha "
                                  << int(row.alpha) << " pickable " << row.pickable;
  }
}

TEST(PluginDrawRules, PyramidBaseCornersOfRightAngles) {
  // Each angle is the full opening, so half of 90 degrees gives 2 x tan 45 = 2 to either side at
  // distance 2 along x. The corners go round the base, so neighbours in the array share an edge.
  const auto c = plugin::draw_rules::pyramid_corners(2, 90, 90);
  const double expected[4][3] = {{2, -2, -2}, {2, 2, -2}, {2, 2, 2}, {2, -2, 2}};
  for (size_t i = 0; i < 4; ++i)
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(c[i][k], expected[i][k], 1e-12) << i << "," << k;
}

TEST(PluginDraw, DrawObjectIdIsLimitedAndPicksAsBasePlusId) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  const PluginHandle h = v.handle();
  // 9999 is the largest id kept. A negative id also ends up there and not at 0, which would make
  // the object unpickable.
  for (auto [set, stored] : {std::pair{12, 12}, {0, 0}, {20000, 9999}, {-1, 9999}}) {
    api::set_draw_object_id(h, set);
    EXPECT_EQ(api::get_draw_object_id(h), stored) << set;
  }

  int32_t id_to_draw = 12;
  // The callback reads id_to_draw by reference at every paint, so changing the variable later is
  // enough to change the next frame.
  v.on_draw([&] {
    api::set_draw_object_id(h, id_to_draw);
    const DrawSphereInfo sphere{v.at(-2, 0), rgba(200, 0, 0), 0.8f};
    api::draw_sphere(h, &sphere);
  });
  std::vector<int32_t> clicked;
  // The id is read inside the callback, the only time it names the clicked object; afterwards it
  // is 0 again, as checked below.
  v.on_click([&] { clicked.push_back(api::get_draw_object_id(h)); });
  const QPoint centre = v.pixel_of({-2, 0, 0});
  EXPECT_TRUE(near(v.frame().pixel(centre), 200, 0, 0));

  v.pick_at(centre);
  EXPECT_EQ(clicked, std::vector<int32_t>{12});
  EXPECT_EQ(api::get_draw_object_id(h), 0);  // outside the click callback
  // Not pickable: the click finds the background.
  id_to_draw = 0;
  // The list keeps its single entry: the click callback is not called for an object drawn with id
  // 0.
  v.pick_at(centre);
  EXPECT_EQ(clicked, std::vector<int32_t>{12});
}

TEST(PluginDraw, PointsLinesPyramidsAndLabelsShowWhereAnchored) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  const PluginHandle h = v.handle();
  v.on_draw([&] {
    const DrawPointInfo point{v.at(2, 2), rgba(0, 220, 0), 8, 2};
    api::draw_point(h, &point);
    // Stipple 4 and width 7 are out of range: solid, one pixel wide.
    const DrawLineInfo line{v.at(-3, -2), v.at(3, -2), rgba(0, 0, 230), 7, 4};
    api::draw_line(h, &line);
    // The apex is at x = -3 and the body reaches 1.5 further. The sample at -2.2 is 0.8 along the
    // axis, where the half width is 0.8 x tan 30, about 0.46, so it lies well inside the faces.
    DrawPyramidInfo pyramid{};
    pyramid.apex = v.at(-3, 3);
    pyramid.length = 1.5f;
    pyramid.horizontal_angle = 60;
    pyramid.vertical_angle = 60;
    pyramid.face_color = rgba(230, 230, 0);
    pyramid.edge_color = rgba(0, 0, 0);
    api::draw_pyramid(h, &pyramid);
  });
  const QImage image = v.frame();
  gl_test::save_frame(image, "plugin_primitives");
  EXPECT_TRUE(near(image.pixel(v.pixel_of({2, 2, 0})), 0, 220, 0));
  // The pyramid points along x from its apex: yellow just in front of it.
  EXPECT_TRUE(near(image.pixel(v.pixel_of({-2.2, 3, 0})), 230, 230, 0, 10));

  // The line runs from -3 to 3; measuring half a unit inside both ends keeps its end pixels out of
  // the count.
  const QPoint left = v.pixel_of({-2.5, -2, 0});
  const QPoint right = v.pixel_of({2.5, -2, 0});
  int gaps = 0;
  for (int x = left.x(); x <= right.x(); ++x) gaps += !near(image.pixel(x, left.y()), 0, 0, 230);
  EXPECT_EQ(gaps, 0) << "a stipple factor out of range draws solid";
  // The 13 rows scanned around the line would hold all 7 pixels of the requested width, so a width
  // taken as given would show as 7.
  int thickness = 0;
  for (int y = left.y() - 6; y <= left.y() + 6; ++y)
    thickness += near(image.pixel(left.x(), y), 0, 0, 230);
  EXPECT_EQ(thickness, 1) << "a width out of range draws at 1";
}

TEST(PluginDraw, DepthModeZeroShowsAFaintCopyThroughWhatHidesIt) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  const PluginHandle h = v.handle();
  // Captured by reference: the same scene is painted three times and only the point's depth mode
  // changes between the frames.
  int32_t depth_mode = 0;
  v.on_draw([&] {
    // An opaque grey sphere in front of (above) a red point.
    const DrawSphereInfo sphere{v.at(0, 0, 0), rgba(100, 100, 100), 1.5f};
    api::draw_sphere(h, &sphere);
    const DrawPointInfo point{v.at(0, 0, -1), rgba(250, 0, 0), 10, depth_mode};
    api::draw_point(h, &point);
  });
  const QPoint centre = v.pixel_of({0, 0, 0});
  const QRgb faint = v.frame().pixel(centre);
  depth_mode = 2;
  const QRgb hidden = v.frame().pixel(centre);
  depth_mode = 1;
  const QRgb in_front = v.frame().pixel(centre);
  EXPECT_TRUE(near(hidden, 100, 100, 100));
  EXPECT_TRUE(near(in_front, 250, 0, 0));
  // The sphere alone has red 100 and the point 250. The blended copy must land between them, above
  // 120, so that rounding in the blend cannot pass for a visible copy.
  EXPECT_GT(qRed(faint), qRed(hidden) + 20) << "the copy shows through";
  EXPECT_LT(qRed(faint), 250) << "but faintly";
}

TEST(PluginDraw, IconsLoadLateStandUprightAndLabelsPickWithIdZero) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  const PluginHandle h = v.handle();
  plugin_test::Plugin_Folder pictures;
  const std::filesystem::path png = pictures.path() / "icon.png";
  const std::u16string png_name = utf8_to_utf16(png.string());
  // The file does not exist yet; it is saved further down, after a first frame has been painted
  // without it.
  api::load_icon_image(h, png_name.c_str());
  v.on_draw([&] {
    const DrawIconInfo icon{v.at(-2, 2), 0, 16, 2};
    api::draw_icon(h, &icon);
  });
  const QPoint icon = v.pixel_of({-2, 2, 0});
  // No file yet: a white point, and the file is tried again at the next frame.
  EXPECT_TRUE(near(v.frame().pixel(icon), 255, 255, 255));
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 255));
  // Red fills rows 0 to 7, the top half in QImage's order. OpenGL takes the first row of an image
  // as the bottom one, so an icon uploaded without a flip would show blue on top.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixelColor(x, y, QColor(255, 0, 0));
  ASSERT_TRUE(picture.save(QString::fromStdString(png.string())));
  // The samples below lie 5 pixels above and below the centre, inside the 8 pixels that a 16-pixel
  // icon reaches either way and clear of the seam between the colours.
  const QImage image = v.frame();
  gl_test::save_frame(image, "plugin_icon");
  EXPECT_TRUE(near(image.pixel(icon + QPoint(0, -5)), 255, 0, 0, 10)) << "the top half on top";
  EXPECT_TRUE(near(image.pixel(icon + QPoint(0, 5)), 0, 0, 255, 10));

  // A label painted in the pick pass even with id 0; its click reports 0.
  v.on_draw([&] {
    const DrawLabelInfo label{{250, 250, 200}, {}, v.at(1, -1), u"Door", u"checked", 1, 0};
    api::draw_label(h, &label);
  });
  std::vector<int32_t> clicked;
  // Adding 100 makes a reported id of 0 stand out as 100 in the list, while a click that never
  // arrived leaves the list empty.
  v.on_click([&] { clicked.push_back(api::get_draw_object_id(h) + 100); });
  const QImage labelled = v.frame();
  gl_test::save_frame(labelled, "plugin_label");
  QPoint box(-1, -1);
  // Looks for the first pixel in the box colour, row by row from the top. The break leaves only
  // the inner loop; the test on box.x() ends the outer one.
  for (int y = 0; y < labelled.height() && box.x() < 0; ++y)
    for (int x = 0; x < labelled.width(); ++x)
      if (near(labelled.pixel(x, y), 250, 250, 200, 12)) {
        // Two pixels in from the corner, so that the click does not fall on the edge of the box.
        box = QPoint(x + 2, y + 2);
        break;
      }
  ASSERT_GE(box.x(), 0) << "the label's box is drawn";
  v.pick_at(box);
  EXPECT_EQ(clicked, std::vector<int32_t>{100});
}

TEST(PluginDraw, WhatAnchorsNothingOrComesOutsideTheDrawCallbackDrawsNothing) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  const PluginHandle h = v.handle();
  const QImage empty = v.frame();
  // The project is in the model's tree, so its id is found, yet it gives no position to draw at.
  // The id 12345 below stands for the other case, an object that is not found.
  const ObjectId project = 
      dynamic_cast<const Ifc_Object&>(*v.model.node("Renderer fixture")->object()).get_key();
  const DrawSphereInfo on_project{{project, 0, 0, 0}, rgba(200, 0, 0), 3};
  const DrawSphereInfo on_nothing{{12345, 0, 0, 0}, rgba(200, 0, 0), 3};
  // Asks for icon 3 although this plug-in has loaded none.
  const DrawIconInfo no_icon{v.at(0, 0), 3, 16, 1};
  const std::vector<std::function<void()>> cases = {
      [&] { api::draw_sphere(h, &on_project); },
      [&] { api::draw_sphere(h, &on_nothing); },
      [&] { api::draw_icon(h, &no_icon); },
      [&] {
        api::draw_sphere(h, nullptr);
        api::draw_label(h, nullptr);
      },
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    v.on_draw(cases[i]);
    // Whole frames are compared pixel for pixel, so a stray mark anywhere counts, not just one at
    // the expected spot.
    EXPECT_TRUE(v.frame() == empty) << "case " << i;
  }
  // Outside a draw callback there is no frame to draw into.
  v.on_draw(nullptr);
  const DrawSphereInfo sphere{v.at(0, 0), rgba(200, 0, 0), 3};
  // With the context current, GL calls would take effect, so the sphere stays away because no draw
  // callback is running and not for want of a context.
  v.view->make_current();
  api::draw_sphere(h, &sphere);
  EXPECT_TRUE(v.frame() == empty);
}

TEST(PluginDraw, APluginThatWrecksTheGlStateOrThrowsLeavesTheFrameAsItWas) {
  for (bool throws : {false, true}) {
    // A new view and host for each round, because a plug-in that has thrown is switched off and
    // would not draw again.
    Plugin_View v;
    ASSERT_TRUE(v.ok);
    // Gives the frame some model geometry, on which a leaked matrix, blend or depth setting would
    // show.
    v.model.node("WA0")->set_visible(true);
    v.model.node("G1")->set_visible(true);
    v.view->update_colors(&v.view->view_options);
    const QImage clean = v.frame();
    v.on_draw([&] {
      glEnable(GL_TEXTURE_2D);
      glEnable(GL_BLEND);
      glDisable(GL_DEPTH_TEST);
      glLineWidth(5);
      glColor3ub(255, 0, 255);
      // The pushes have no matching pops, so all three matrix stacks come back one level deeper
      // and scaled. The attribute push below leaves its stack unbalanced as well.
      for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
        glMatrixMode(mode);
        glPushMatrix();
        glScaled(0.1, 3, 1);
      }
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      OpenGL::gl_entry_points().glUseProgram(0);
      // Later painting would go to framebuffer 0 and miss the view's own, unless the binding is
      // put back.
      OpenGL::gl_entry_points().glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, 3, 3);
      if (throws) {
        // The exception leaves the glBegin open. Until a glEnd most GL calls are errors without
        // effect, so restoring the state has to start with closing it.
        glBegin(GL_TRIANGLES);
        throw std::runtime_error("wrecked");
      }
    });
    const QImage after = v.frame();
    gl_test::save_frame(after, throws ? "plugin_wrecked_throw" : "plugin_wrecked");
    EXPECT_TRUE(after == clean) << (throws ? "throwing" : "returning");
    QCoreApplication::processEvents();  // the failure is told after the paint
    EXPECT_EQ(v.host->shell.messages.empty(), !throws);
  }
}

TEST(PluginDraw, SlowDrawingEndsTheSliceWithoutShrinkingTheBatchOrRepeatingAPass) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  IfcRenderer& view = *v.view;
  int64_t now = 0;
  // The frame's clock stands still except where the callback moves it, so the outcome does not
  // depend on the speed of the machine.
  view.frame.frame_clock = [&] { return now; };
  std::map<int32_t, int> passes;
  v.on_draw([&] {
    ++passes[v.host->container.draw_pass];
    // Budget times counter frequency is one time budget in clock ticks; each call of the callback
    // appears to take ten of them.
    now += int64_t(10 * view.frame.time_budget * double(view.frame.counter_frequency));
  });
  const uint32_t batch = view.frame.batch_size;
  for (int frame = 0; frame < 10; ++frame) {
    passes.clear();
    view.invalidate(false);
    int slices = 0;
    // The cap of 50 turns a frame that never completes into a failed assertion and not an endless
    // loop.
    while (!view.frame.complete() && slices < 50) {
      view.control->grabFramebuffer();
      ++slices;
    }
    ASSERT_TRUE(view.frame.complete()) << "frame " << frame;
    // A pass that was cut short by the clock must not call the plug-in again when the next slice
    // resumes the frame.
    for (int32_t pass : {0, 1, 2}) EXPECT_EQ(passes[pass], 1) << "frame " << frame << " pass " << pass;
    EXPECT_LE(passes[3], 1);
    // Passes 0, 1 and 2 each overrun the budget, and each overrun ends a slice, which makes at
    // least three.
    EXPECT_GE(slices, 3) << "each slow pass ends its slice";
  }
  // The time was spent by the plug-in and not on the model's batches, so the batch size must not
  // be reduced for it, even after ten such frames.
  EXPECT_EQ(view.frame.batch_size, batch);
}

}  // namespace
