/*
 * Checks controls that paint themselves, partly through their state and partly by rendering them
 * to an image and reading pixels. The busy indicator advances one frame counter shared by its
 * instances, so its test sets the counter first. The splitter tests look at dot positions and at
 * when the stripe pattern is rebuilt. The panel tests cover width, nested updates, and where the
 * caption's dark pixels fall.
 */
#include <QTimer>

#include "controls_test_support.h"
#include "ui/ost_painted.h"

namespace {

TEST(BusyIndicator, StartAndStopKeepAtMostOneTimer) {
  ui_test_application();
  Ost_progress_bar bar;
  bar.Stop();  // nothing running: nothing happens
  EXPECT_FALSE(bar.running());
  bar.Start();
  QTimer* timer = bar.timer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 250);
  EXPECT_TRUE(timer->isActive());
  bar.Start();
  // A second Start keeps the running timer instead of adding another.
  EXPECT_EQ(bar.timer(), timer);
  EXPECT_EQ(bar.findChildren<QTimer*>().size(), 1);
  bar.Stop();
  EXPECT_FALSE(bar.running());
  // The timer is gone as soon as Stop returns, with no event processing in between.
  EXPECT_TRUE(bar.findChildren<QTimer*>().isEmpty());
}

TEST(BusyIndicator, FramesRunInAndOutAndEveryPaintAdvancesTheSharedCounter) {
  const char* frames[] = {"     ", "*    ", "**   ", "***  ", "**** ",
                          "*****", " ****", "  ***", "   **", "    *"};
  for (int k = 0; k < Ost_progress_bar::frame_count; ++k) {
    // A bar of five stars passes through a window five characters wide: up to frame 5 there are k
    // stars, after that k - 5 leading blanks. Frame 7 is thus two blanks and three stars.
    EXPECT_EQ(Ost_progress_bar::frame_text(k).toStdString(), frames[k]) << k;
  }
  ui_test_application();
  Ost_progress_bar first;
  Ost_progress_bar second;
  first.resize(60, 20);
  second.resize(60, 20);
  Ost_progress_bar::set_frame(8);
  first.grab();
  second.grab();
  EXPECT_EQ(Ost_progress_bar::frame(), 0);  // 8 -> 9 -> wraps to 0
  int painted = 0;
  // A handler takes over the painting, so the shared counter stays at 0 on this grab.
  first.OnPaint = [&](QObject* sender, Canvas&) {
    EXPECT_EQ(sender, &first);
    ++painted;
  };
  first.grab();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(Ost_progress_bar::frame(), 0);
}

TEST(Splitter, DotsSitOnTheHandlesCentreLine) {
  Test_Form form;
  auto* splitter = form.add<Ost_splitter>(Qt::Horizontal);
  splitter->addWidget(new QWidget);
  splitter->addWidget(new QWidget);
  splitter->setBevelType(bvtDots);
  splitter->set_color(rgb(240, 240, 240));
  splitter->setColorBorderLo(rgb(10, 20, 30));
  form.open();
  QSplitterHandle* handle = splitter->handle(1);
  // Fixes the handle at 4 by 100, the size the expected rows belong to. Five dots, 2 high and 4
  // apart, cover rows 39 to 56, which puts their middle at 48.
  handle->resize(4, 100);
  const QImage picture = handle->grab().toImage();
  ASSERT_EQ(picture.width(), 4);
  std::vector<int> rows;
  for (int y = 0; y < 100; ++y) {
    // Counts a row just where a dot begins, so its second row is not listed again; the test for y
    // == 0 avoids reading above the image.
    if (pixel_at(picture, 1, y) == rgb(10, 20, 30) && (y == 0 || pixel_at(picture, 1, y - 1) != rgb(10, 20, 30))) {
      rows.push_back(y);
    }
  }
  EXPECT_EQ(rows, std::vector<int>({39, 43, 47, 51, 55}));
  EXPECT_EQ(pixel_at(picture, 2, 40), rgb(10, 20, 30));  // 2 x 2 dots
  EXPECT_EQ(pixel_at(picture, 0, 39), rgb(240, 240, 240));
  EXPECT_EQ(pixel_at(picture, 1, 41), rgb(240, 240, 240));
}

TEST(Splitter, StripesAreBuiltBySettingsAndNotByTheColourAlone) {
  ui_test_application();
  Ost_splitter splitter(Qt::Vertical);
  splitter.set_color(clWhite);
  splitter.setColorBorderLo(rgb(0, 0, 255));
  splitter.setColorBorderHi(rgb(255, 0, 0));
  splitter.setBevelType(bvtDots);
  EXPECT_TRUE(splitter.stripes_pattern().isNull());
  splitter.setBevelType(bvtStripes);
  const QImage& pattern = splitter.stripes_pattern();
  ASSERT_EQ(pattern.size(), QSize(4, 4));
  EXPECT_EQ(pixel_at(pattern, 2, 2), rgb(0, 0, 255));
  EXPECT_EQ(pixel_at(pattern, 2, 1), rgb(255, 0, 0));
  EXPECT_EQ(pixel_at(pattern, 0, 3), rgb(255, 0, 0));
  EXPECT_EQ(pixel_at(pattern, 3, 0), clWhite);
  // The colour alone leaves the built pattern as it was, so the pixel stays white. The change of
  // dot count below rebuilds the pattern, and the green set here then shows.
  splitter.set_color(rgb(0, 255, 0));
  EXPECT_EQ(pixel_at(splitter.stripes_pattern(), 3, 0), clWhite);
  splitter.setDotCount(3);
  EXPECT_EQ(pixel_at(splitter.stripes_pattern(), 3, 0), rgb(0, 255, 0));
}

TEST(SummaryPanel, WidthFollowsTheCaption) {
  ui_test_application();
  Ost_sum_panel panel;
  panel.set_min_width(100);
  panel.set_caption(QStringLiteral("Sum"));
  EXPECT_EQ(panel.width(), 100);
  panel.set_border_width(3);
  const QString caption = QStringLiteral("Total of the selected elements: 1234");
  panel.set_caption(caption);
  const int expected =
      QFontMetrics(panel.Font()).horizontalAdvance(caption + QStringLiteral("  ")) + 2 * 3;
  // Makes sure the text decides the width; below 100 the minimum would.
  ASSERT_GT(expected, 100);
  EXPECT_EQ(panel.width(), expected);
}

TEST(SummaryPanel, UnmatchedEndUpdatesDoNotStopPainting) {
  ui_test_application();
  Ost_sum_panel panel;
  // The counter stops at 0. If it went down to -2, the BeginUpdate below would not bring it above
  // zero and painting would not be suspended.
  panel.EndUpdate();
  panel.EndUpdate();
  EXPECT_EQ(panel.UpdateCount(), 0);
  EXPECT_TRUE(panel.updatesEnabled());
  panel.BeginUpdate();
  EXPECT_FALSE(panel.updatesEnabled());
  panel.BeginUpdate();
  panel.EndUpdate();
  // One of two nested calls is still open, so painting stays off until the second EndUpdate.
  EXPECT_FALSE(panel.updatesEnabled());
  panel.EndUpdate();
  EXPECT_EQ(panel.UpdateCount(), 0);
  EXPECT_TRUE(panel.updatesEnabled());
}

TEST(SummaryPanel, PaintsTheGlassFillAndAMarkedCaption) {
  ui_test_application();
  Ost_sum_panel panel;
  panel.resize(200, 30);
  // Without bevels, rows 1 and 28 of the 30 show the fill and not a frame.
  panel.set_bevels(Ost_sum_panel::bvNone, Ost_sum_panel::bvNone, 1);
  // The caption begins with the character U+0163, and its bold tags are then applied instead of
  // printed.
  panel.set_caption(QString(QChar(0x0163)) + QStringLiteral("<b>Bold</b> sum"));
  panel.set_min_width(200);
  const QImage picture = panel.grab().toImage();
  TColor top = clNotSet;
  TColor bottom = clNotSet;
  top = pixel_at(picture, 1, 1);
  bottom = pixel_at(picture, 1, 28);
  EXPECT_NE(top, bottom);  // a gradient, not one colour
  EXPECT_GT(panel.GetPanelTextSize(), 0);
  // The marks are drawn, not shown as text: the caption is narrower than its raw markup.
  int dark_right = 0;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      // A red part below 80 counts as caption ink; the largest such x is where the text ends.
      if (get_r(pixel_at(picture, x, y)) < 80) dark_right = std::max(dark_right, x);
    }
  }
  EXPECT_GT(dark_right, 0);
  EXPECT_LT(dark_right, 100 + QFontMetrics(panel.Font()).horizontalAdvance(QStringLiteral("Bold sum")));
}

TEST(SummaryPanel, RightToLeftReadingMirrorsTheCaptionSide) {
  ui_test_application();
  // Where the caption's dark pixels start and end.
  const auto ink = [](Ost_sum_panel& panel) {
    const QImage picture = panel.grab().toImage();
    int first = picture.width();
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
      for (int y = 0; y < picture.height(); ++y) {
        if (get_r(pixel_at(picture, x, y)) < 80) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    return std::pair{first, last};
  };
  Ost_sum_panel panel;
  panel.set_bevels(Ost_sum_panel::bvNone, Ost_sum_panel::bvNone, 1);
  panel.set_caption(QStringLiteral("Sum"));
  panel.set_min_width(300);
  panel.resize(300, 30);
  panel.set_alignment(Qt::AlignLeft);
  const auto [left_first, left_last] = ink(panel);
  // In a panel 300 wide the left-aligned caption ends in the first third. Right-to-left layout
  // moves it to the last third, and the equal ink width shows that it was shifted, not drawn
  // differently.
  EXPECT_LT(left_last, 100);
  panel.setLayoutDirection(Qt::RightToLeft);
  const auto [rtl_first, rtl_last] = ink(panel);
  EXPECT_GT(rtl_first, 200);
  EXPECT_EQ(rtl_last - rtl_first, left_last - left_first);
}

}  // namespace
