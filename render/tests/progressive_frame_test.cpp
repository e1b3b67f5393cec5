// The progressive frame with an injected clock: interruption and resumption, the stage-1 runs,
// the batch across restarts, the continuation, screenshots; the frame's rules without GL.
#include <gtest/gtest.h>

#include <QTest>

#include <cstring>

#include "frame_test_scene.h"
#include "render/gl_entry_points.h"
#include "progressive_frame_rules.h"

namespace {

using frame_test::is_white;
using frame_test::near_colour;
using frame_test::Scene;

constexpr Rgba opaque_edge{0, 0, 0, 255};

// A clock that advances by `step` seconds at every reading.
std::function<int64_t()> stepping_clock(IfcRenderer& view, double step) {
  auto ticks = std::make_shared<int64_t>(0);
  const int64_t increment = int64_t(step * double(view.frame.counter_frequency));
  return [ticks, increment] { return *ticks += increment; };
}

// Six products side by side, each in its own colour.
const Rgba strip_colours[6] = {{200, 0, 0, 255},   {0, 200, 0, 255},   {0, 0, 200, 255},
                               {200, 200, 0, 255}, {0, 200, 200, 255}, {200, 0, 200, 255}};

void add_strips(Scene& scene) {
  for (int i = 0; i < 6; ++i) scene.add_quad(-3 + i, -1, -2 + i, 1, strip_colours[i], opaque_edge);
}

QPoint strip_centre(Scene& scene, int i) { return scene.pixel_of(Vector3d(-2.5 + i, 0, 0)); }

class ResumedStage : public ::testing::TestWithParam<bool> {};

// Each slice draws three products (the third clock check overruns the budget); the second slice
// continues with the fourth, and the first three are not drawn again: their colours changed in
// between and the picture keeps the old ones. With and without the scene framebuffer.
TEST_P(ResumedStage, DrawsOnlyTheRemainingProducts) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  if (!GetParam()) scene.view->render->disable_offscreen();
  if (GetParam() && !scene.view->render->offscreen_on()) GTEST_SKIP() << "no framebuffers";
  add_strips(scene);
  scene.view->frame.batch_size = 1;
  scene.view->frame.frame_clock = stepping_clock(*scene.view, 0.1);

  scene.view->invalidate(false);
  QImage first = scene.frame();
  EXPECT_EQ(scene.view->frame.stage, Frame_Stage::opaque_faces);
  EXPECT_EQ(scene.view->frame.stage_position, 3u);
  for (int i = 0; i < 6; ++i) {
    const QRgb c = first.pixel(strip_centre(scene, i));
    if (i < 3) {
      EXPECT_TRUE(near_colour(c, strip_colours[i].r, strip_colours[i].g, strip_colours[i].b))
          << "strip " << i;
    } else {
      EXPECT_TRUE(is_white(c)) << "strip " << i;
    }
  }
  for (int i = 0; i < 3; ++i)
    scene.products[size_t(i)].product->geometric_records()[0].face_colour = Rgba{0, 0, 0, 255};

  QImage second = scene.frame();
  EXPECT_EQ(scene.view->frame.stage_position, 6u);
  for (int i = 0; i < 6; ++i) {
    const QRgb c = second.pixel(strip_centre(scene, i));
    EXPECT_TRUE(near_colour(c, strip_colours[i].r, strip_colours[i].g, strip_colours[i].b))
        << "strip " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Frame, ResumedStage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Offscreen" : "Widget";
                         });

// Stage 1 runs once per capped plane and once more to find no plane; in slice mode once.
TEST(Frame, SectionCapsRunOncePerPlaneAndOnceInSliceMode) {
  struct Case {
    bool slice;
    uint32_t cap_plane_after;
  };
  for (const Case c : {Case{false, 3}, Case{true, 0}}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    scene.add_box(-2, -1, -1, 1, Rgba{200, 0, 0, 255});
    scene.add_box(1, -1, 2, 1, Rgba{0, 200, 0, 255});
    ViewOptions& o = scene.view->view_options;
    for (double z : {0.2, 0.5, 0.8})
      o.planes.push_back({u"A", Vector3d(0, 0, -1), Vector3d(0, 0, z)});
    o.cutting_enabled = true;
    o.fill_section = true;
    o.slice = c.slice;
    scene.view->invalidate(false);
    scene.frame();
    EXPECT_EQ(scene.view->frame.stage, scene.view->frame.stage_count);
    EXPECT_EQ(scene.view->frame.cap_plane, c.cap_plane_after) << "slice " << c.slice;
    // Opaque, three cap walks (or one cap, selected edges and ghost in slice mode), edges,
    // transparent: six walks over the two products either way.
    EXPECT_EQ(scene.view->frame.progress_count, 12u) << "slice " << c.slice;
  }
}

// Fast mode restarts the frame at every paint; each paint is stopped by the second clock check
// of the edge stage. The batch stays what the first paint made it (halved for the fast budget).
TEST(Frame, BatchIsStableOverRestartsInTheEdgeStage) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  for (int i = 0; i < 6; ++i)
    scene.add_quad(-3 + i, -1, -2 + i, 1, strip_colours[i], opaque_edge, 0, 0, 1000);
  IfcRenderer& view = *scene.view;
  int edge_checks = 0;
  view.OnBeforePaint = [&](IfcRenderer&) { edge_checks = 0; };
  view.frame.frame_clock = [&]() -> int64_t {
    if (view.frame.stage != Frame_Stage::edges) return 0;
    return ++edge_checks >= 2 ? view.frame.counter_frequency : 0;
  };
  view.frame.fast_frames = true;
  uint32_t batch = 0;
  for (int restart = 0; restart < 10; ++restart) {
    scene.frame();
    EXPECT_EQ(view.frame.stage, Frame_Stage::edges) << "restart " << restart;
    if (restart == 0) batch = view.frame.batch_size;
    EXPECT_EQ(view.frame.batch_size, batch) << "restart " << restart;
  }
  EXPECT_EQ(batch, 500u);
}

// The clock checks of a slice wait for the GL up to the previous check, with a sync object set
// at each check and pending when the clock is read. The slice lets go of the last one, so none
// outlives its paint, and the frame goes on in the next slice. Without sync objects the checks
// wait for everything and none is set.
TEST(Frame, ClockChecksWaitOnTheLastBatchAndNoSyncOutlivesTheSlice) {
  for (const bool sync : {true, false}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    OpenGL::GlEntryPoints& gl = OpenGL::gl_entry_points();
    if (sync && !gl.has_sync()) GTEST_SKIP() << "no sync objects";
    const OpenGL::GlEntryPoints kept = gl;
    if (!sync) gl.glFenceSync = nullptr;
    add_strips(scene);
    IfcRenderer& view = *scene.view;
    view.frame.batch_size = 1;
    std::vector<bool> pending;
    const auto step = stepping_clock(view, 0.1);
    view.frame.frame_clock = [&] {
      pending.push_back(view.frame.batch_fence != nullptr);
      return step();
    };
    view.invalidate(false);
    for (int slice = 0; slice < 2; ++slice) {
      scene.frame();
      EXPECT_EQ(view.frame.batch_fence, nullptr) << "sync " << sync << " slice " << slice;
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "sync " << sync << " slice " << slice;
    }
    gl = kept;
    EXPECT_EQ(view.frame.stage_position, 6u) << "sync " << sync;
    // The clock is read at the slice's start, at its three checks and at its end.
    const std::vector<bool> expected = {false, sync, sync, sync, false, false, sync, sync};
    ASSERT_GE(pending.size(), expected.size()) << "sync " << sync;
    pending.resize(expected.size());
    EXPECT_EQ(pending, expected) << "sync " << sync;
  }
}

// A frame that needs three slices posts a continuation after the first two paints and none
// after the one that completes it.
TEST(Frame, ContinuationIsPostedOnlyWhileTheFrameIsIncomplete) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  add_strips(scene);
  IfcRenderer& view = *scene.view;
  view.frame.batch_size = 1;
  view.frame.frame_clock = stepping_clock(view, 0.1);
  int paints = 0;
  view.OnAfterPaint = [&](IfcRenderer&) { ++paints; };
  view.invalidate(false);
  scene.frame();
  EXPECT_LT(view.frame.stage, view.frame.stage_count);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.frame.stage == view.frame.stage_count; },
                              test_support::event_bound_ms));
  const int paints_to_complete = paints;
  EXPECT_GT(paints_to_complete, 2);
  QTest::qWait(100);
  EXPECT_EQ(paints, paints_to_complete);
}

// A large picture is shown before its pick image: the paint leaves the frame at the pick
// image's stage with the whole picture on screen, and the next paint draws the pick image and
// completes the frame. A small picture and its pick image take one paint.
TEST(Frame, ALargePictureIsShownBeforeItsPickImage) {
  // The units of the strips' frame: their triangles, once in each pass that walks them.
  uint64_t units = 0;
  {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    add_strips(scene);
    scene.view->invalidate(false);
    scene.frame();
    ASSERT_TRUE(scene.view->frame.complete());
    units = scene.view->frame.frame_units;
    ASSERT_GE(units, 12u);
  }
  struct Case {
    uint64_t picture_first_units;
    int paints;
  };
  for (const Case c : {Case{units + 1, 1}, Case{units, 2}}) {
    Scene scene;
    ASSERT_TRUE(scene.ok);
    if (!scene.view->render->offscreen_on()) GTEST_SKIP() << "no framebuffers";
    add_strips(scene);
    IfcRenderer& view = *scene.view;
    view.frame.picture_first_units = c.picture_first_units;
    view.invalidate(false);
    const QImage first = scene.frame();
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(near_colour(first.pixel(strip_centre(scene, i)), strip_colours[i].r,
                              strip_colours[i].g, strip_colours[i].b))
          << "strip " << i << ", from " << c.picture_first_units;
    }
    if (c.paints == 2) {
      EXPECT_EQ(view.frame.stage, Frame_Stage::pick_image);
      const QImage second = scene.frame();
      EXPECT_EQ(second, first) << "the pick image changes nothing on screen";
    }
    EXPECT_EQ(view.frame.stage, view.frame.stage_count) << "from " << c.picture_first_units;
  }
}

// A screenshot frame completes in one paint however late the clock says it is.
TEST(Frame, ScreenshotFrameIsNeverInterrupted) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  add_strips(scene);
  IfcRenderer& view = *scene.view;
  view.frame.batch_size = 1;
  view.frame.frame_clock = stepping_clock(view, 10.0);
  view.frame.offscreen_render = true;
  view.invalidate(false);
  const QImage image = scene.frame();
  EXPECT_EQ(view.frame.stage, view.frame.stage_count);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(near_colour(image.pixel(strip_centre(scene, i)), strip_colours[i].r,
                            strip_colours[i].g, strip_colours[i].b))
        << "strip " << i;
  }
}

// ---- rules without GL

TEST(FrameRules, DriverMessages) {
  struct Case {
    const char* renderer;
    const char* version;
    const char* key;
  };
  const Case cases[] = {
      {"GDI Generic", "1.1.0", "msg.install_drivers"},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 22.3.6", nullptr},
      {"Some card", "2.0.1", "msg.update_drivers"},
      {"Some card", "1.4", "msg.update_drivers"},
      {"Some card", "2.1 Mesa", nullptr},
      {"Some card", "garbage", nullptr},
      {nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const char* key = frame_rules::driver_message_key(c.renderer, c.version);
    if (c.key) {
      ASSERT_NE(key, nullptr) << c.version;
      EXPECT_STREQ(key, c.key);
    } else {
      EXPECT_EQ(key, nullptr) << (c.version ? c.version : "null");
    }
  }
  EXPECT_TRUE(frame_rules::driver_message_is_error("msg.install_drivers"));
  EXPECT_FALSE(frame_rules::driver_message_is_error("msg.update_drivers"));
}

TEST(FrameRules, BudgetsAndSelectionSizes) {
  using frame_rules::Budget;
  EXPECT_DOUBLE_EQ(frame_rules::budget_of(Budget::idle, true), 0.25);
  EXPECT_DOUBLE_EQ(frame_rules::budget_of(Budget::zooming, false), 0.125);
  EXPECT_DOUBLE_EQ(frame_rules::budget_of(Budget::zooming, true), 1.0 / 12);
  EXPECT_DOUBLE_EQ(frame_rules::budget_of(Budget::fast, false), 1.0 / 12);
  EXPECT_DOUBLE_EQ(frame_rules::budget_of(Budget::fast, true), 0.0625);

  struct Case {
    double size;
    std::u16string text;
  };
  // Without a language file each unit shows as its key.
  const Case cases[] = {
      {2499, u"2 txt_km"}, {2.5, u"3 txt_m"}, {0.5, u"50 txt_cm"}, {0.004, u"4 txt_mm"}};
  for (const Case& c : cases) EXPECT_EQ(frame_rules::selection_size_text(c.size), c.text);
}

}  // namespace
