/*
 * Draws on small white images through a Canvas and reads single pixels back, which shows exactly
 * where lines, fills and frames begin and stop. The drawing happens in an inner block, so the
 * canvas is gone before the image is read. What leaves no pixels behind, such as the pen position,
 * the modes and the text colour, is asked of the canvas while it still lives.
 */
#include "ui/canvas.h"

#include <gtest/gtest.h>

#include <array>

#include "ui/drawing.h"
#include "ui_test_support.h"

namespace {

class Canvas_Test : public ::testing::Test {
 protected:
  void SetUp() override { ui_test_application(); }
};

TEST_F(Canvas_Test, LinesLeaveOutTheirEndPixelInEveryDirection) {
  struct Case {
    QPoint from;
    QPoint to;
    // One step before the end point: a line from x 2 to x 8 has its last red pixel at x 7.
    QPoint last_drawn;
  };
  const Case cases[] = {
      {{2, 5}, {8, 5}, {7, 5}},  // right
      {{8, 6}, {2, 6}, {3, 6}},  // left
      {{4, 1}, {4, 9}, {4, 8}},  // down
      {{5, 9}, {5, 1}, {5, 2}},  // up
      {{1, 1}, {7, 7}, {6, 6}},  // diagonal
  };
  for (const Case& c : cases) {
    QImage image = blank_image(12, 12);
    {
      Canvas canvas(&image);
      canvas.set_pen({clRed, 1, Pen_Style::solid});
      canvas.move_to(c.from.x(), c.from.y());
      canvas.line_to(c.to.x(), c.to.y());
      // The pen stops on the end point although that pixel stays white, so a following line_to
      // would start there and leave no gap.
      EXPECT_EQ(canvas.pen_pos(), c.to);
    }
    EXPECT_EQ(pixel_at(image, c.from.x(), c.from.y()), clRed);
    EXPECT_EQ(pixel_at(image, c.last_drawn.x(), c.last_drawn.y()), clRed);
    EXPECT_EQ(pixel_at(image, c.to.x(), c.to.y()), clWhite) << c.to.x() << "," << c.to.y();
  }
}

TEST_F(Canvas_Test, DottedPenDrawsEveryOtherPixel) {
  QImage image = blank_image(12, 3);
  {
    Canvas canvas(&image);
    canvas.set_pen({clBlack, 1, Pen_Style::dot});
    canvas.move_to(0, 1);
    canvas.line_to(10, 1);
  }
  for (int x = 0; x < 12; ++x) {
    // Black falls on x 0, 2, 4, 6 and 8; 10 is even too, but it is the end point and stays white.
    EXPECT_EQ(pixel_at(image, x, 1), x < 10 && x % 2 == 0 ? clBlack : clWhite) << x;
  }
}

TEST_F(Canvas_Test, SaveRestoreBringsBackStateAndClip) {
  QImage image = blank_image(10, 10);
  {
    Canvas canvas(&image);
    canvas.set_text_color(clRed);
    canvas.move_to(3, 4);
    canvas.save();
    canvas.set_text_color(clWhite);
    canvas.set_back_mode(Back_Mode::transparent);
    canvas.move_to(1, 1);
    // Right and bottom are exclusive, so the fill below reaches (4, 4) but not (5, 5).
    canvas.clip_to({0, 0, 5, 5});
    canvas.fill_rect({0, 0, 10, 10}, clBlack);
    EXPECT_EQ(canvas.back_color(), clBlack);  // a fill leaves its colour as the background
    canvas.restore();
    EXPECT_EQ(canvas.text_color(), clRed);
    EXPECT_EQ(canvas.back_mode(), Back_Mode::opaque);
    EXPECT_EQ(canvas.pen_pos(), QPoint(3, 4));
    // Lies wholly outside the 5 x 5 clip, so it shows only if restore() lifted that clip as well.
    canvas.fill_rect({8, 8, 10, 10}, clRed);
  }
  EXPECT_EQ(pixel_at(image, 4, 4), clBlack);
  EXPECT_EQ(pixel_at(image, 5, 5), clWhite);
  EXPECT_EQ(pixel_at(image, 9, 9), clRed);
}

TEST_F(Canvas_Test, FramesAndStraightLinesCoverExactlyTheirPixels) {
  QImage image = blank_image(10, 10);
  {
    Canvas canvas(&image);
    Rect r{1, 1, 6, 6};
    frame_3d(canvas, r, clRed, clBlack, 1);
    // The frame takes its width of 1 off each side of r, leaving the caller the inner area.
    EXPECT_EQ(r, (Rect{2, 2, 5, 5}));
    h_line(canvas, 7, 8, 9, clRed);
    v_line(canvas, 9, 9, 7, clRed);  // either order
  }
  EXPECT_EQ(pixel_at(image, 1, 1), clRed);    // top-left
  EXPECT_EQ(pixel_at(image, 4, 1), clRed);    // top row
  EXPECT_EQ(pixel_at(image, 5, 1), clBlack);  // top-right corner takes the dark colour
  EXPECT_EQ(pixel_at(image, 1, 5), clBlack);  // bottom-left corner too
  EXPECT_EQ(pixel_at(image, 1, 4), clRed);
  EXPECT_EQ(pixel_at(image, 5, 5), clBlack);
  EXPECT_EQ(pixel_at(image, 6, 6), clWhite);  // right and bottom are exclusive
  EXPECT_EQ(pixel_at(image, 2, 2), clWhite);
  EXPECT_EQ(pixel_at(image, 7, 8), clRed);
  EXPECT_EQ(pixel_at(image, 8, 8), clRed);
  EXPECT_EQ(pixel_at(image, 9, 8), clRed);  // from the vertical line
  EXPECT_EQ(pixel_at(image, 9, 7), clRed);
  EXPECT_EQ(pixel_at(image, 9, 9), clWhite);
}

}  // namespace
