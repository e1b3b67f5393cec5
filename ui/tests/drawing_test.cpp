#include "ui/drawing.h"

#include <gtest/gtest.h>

#include "foundation/smp_tree.h"
#include <QKeyEvent>
#include <QWidget>

#include "ui/draw_html.h"
#include "ui/draw_text.h"
#include "ui/image_list.h"
#include "ui/system_colors.h"
#include "ui_test_support.h"

namespace {

class Drawing_Test : public ::testing::Test {
 protected:
  void SetUp() override { ui_test_application(); }
};

TEST_F(Drawing_Test, GradientOfFourteenPixelsNeverReachesTheEndColour) {
  QImage image = blank_image(3, 16, clRed);
  {
    Canvas canvas(&image);
    gradient_fill_hdc(canvas, {0, 1, 3, 15}, clBlack, clWhite);
  }
  EXPECT_EQ(pixel_at(image, 1, 0), clRed);
  EXPECT_EQ(pixel_at(image, 1, 15), clRed);
  for (int i = 0; i < 14; ++i) {
    const int level = static_cast<int>(i * (255.0 / 14));
    EXPECT_EQ(pixel_at(image, 1, 1 + i), rgb(level, level, level)) << i;
  }
  EXPECT_EQ(pixel_at(image, 1, 14), rgb(236, 236, 236));
}

TEST_F(Drawing_Test, GlassFillSplitsAtTheMiddleAndFramesFollowTheColourSet) {
  QImage image = blank_image(12, 28);
  Ost_Colors colors;
  colors.set_color(Ost_Color::LineColor, clRed);
  colors.set_color(Ost_Color::HeaderBorderHi, rgb(0, 255, 0));
  colors.set_color(Ost_Color::HeaderBorderLo, rgb(0, 0, 255));
  {
    Canvas canvas(&image);
    glass_fill(canvas, {0, 0, 2, 28}, clWhite, clBlack, clBlack);
    draw_3d_frame(canvas, {3, 0, 7, 4}, colors, false);
    draw_3d_frame(canvas, {3, 5, 7, 9}, colors, true);
  }
  EXPECT_EQ(pixel_at(image, 0, 0), clWhite);     // upper half starts at high
  EXPECT_EQ(pixel_at(image, 0, 13), rgb(18, 18, 18));  // upper half ends near low
  EXPECT_EQ(pixel_at(image, 0, 14), clBlack);         // lower half: middle to low
  EXPECT_EQ(pixel_at(image, 7, 3), clRed);       // flat bottom row runs one pixel past
  EXPECT_EQ(pixel_at(image, 8, 3), clWhite);
  EXPECT_EQ(pixel_at(image, 6, 0), clRed);       // right column
  EXPECT_EQ(pixel_at(image, 3, 0), clWhite);     // no top or left line when flat
  EXPECT_EQ(pixel_at(image, 3, 5), rgb(0, 255, 0));
  EXPECT_EQ(pixel_at(image, 6, 5), rgb(0, 0, 255));  // right column drawn last
  EXPECT_EQ(pixel_at(image, 3, 8), rgb(0, 0, 255));
}

// A three-level tree: root, two children, the first with one grandchild.
struct Three_Levels {
  Smp_Tree tree;
  Smp_Node* root = tree.add_root(new Smp_Node);
  Smp_Node* a = root->add_child(new Smp_Node);
  Smp_Node* a1 = a->add_child(new Smp_Node);
  Smp_Node* b = root->add_child(new Smp_Node);
  Three_Levels() {
    root->set_expanded(true);
    a->set_expanded(true);
  }
};

TEST_F(Drawing_Test, TreeIndentAndSignHits) {
  Three_Levels t;
  EXPECT_EQ(tree_node_indent(t.root, 0, true), 16);  // root with children
  EXPECT_EQ(tree_node_indent(t.a, 0, true), 26);
  EXPECT_EQ(tree_node_indent(t.a1, 0, false), 30);
  t.root->set_children_hidden(true);
  EXPECT_EQ(tree_node_indent(t.root, 0, true), 0);  // root level, no visible children
  const int i = tree_node_indent(t.a, 0, true);
  EXPECT_FALSE(hit_tree_sign(t.a, 0, i));
  EXPECT_FALSE(hit_tree_sign(t.a, 0, i - 18));
  EXPECT_TRUE(hit_tree_sign(t.a, 0, i - 17));
  EXPECT_TRUE(hit_tree_sign(t.a, 0, i - 1));
}

TEST_F(Drawing_Test, TreeLinesOfThreeLevels) {
  Three_Levels t;
  constexpr int row = 18;
  QImage image = blank_image(80, 4 * row);
  const Smp_Node* rows[] = {t.root, t.a, t.a1, t.b};
  int mid = 0;
  {
    Canvas canvas(&image);
    mid = canvas.text_height(QStringLiteral("Wy")) / 2 + 2;
    for (int r = 0; r < 4; ++r) {
      const Smp_Node* next = r + 1 < 4 ? rows[r + 1] : nullptr;
      draw_tree_lines(canvas, rows[r], next, {0, r * row, 80, (r + 1) * row}, t.root, true, 0,
                      true);
    }
  }
  // Root row: its box at X - 7 with X = 10, the minus of an expanded node, no connector left.
  const int x_root = 10;
  EXPECT_EQ(pixel_at(image, x_root - 7, mid - 4), clSilver);            // box frame
  EXPECT_EQ(pixel_at(image, x_root - 3, mid), dotted_gray);              // minus stroke
  EXPECT_EQ(pixel_at(image, x_root - 3, mid - 2), clWhite);              // no plus stroke
  // Row of a (level 1, X = 20, expanded, not the last child): box, connector at X - 13 running
  // the whole row, and the line down to its child at X - 3.
  const int x_a = 20;
  const int top_a = row;
  EXPECT_EQ(pixel_at(image, x_a - 7, top_a + mid - 4), clSilver);
  EXPECT_EQ(pixel_at(image, x_a - 13, top_a), dotted_gray);
  EXPECT_EQ(pixel_at(image, x_a - 13, top_a + 1), clWhite);  // dotted: every other pixel
  EXPECT_EQ(pixel_at(image, x_a - 13, top_a + 2), dotted_gray);
  EXPECT_EQ(pixel_at(image, x_a - 3, top_a + mid + 5), dotted_gray);
  // Row of a1 (level 2, a leaf, last child of a): elbow up from mid at X - 13, the connector
  // of a's level (root's next child b follows) at X - 23.
  const int x_a1 = 30;
  const int top_a1 = 2 * row;
  EXPECT_EQ(pixel_at(image, x_a1 + 6, top_a1 + mid), dotted_gray);
  EXPECT_EQ(pixel_at(image, x_a1 - 12, top_a1 + mid), dotted_gray);
  EXPECT_EQ(pixel_at(image, x_a1 - 13, top_a1 + mid), dotted_gray);  // the elbow's start
  EXPECT_EQ(pixel_at(image, x_a1 - 13, top_a1 + mid + 2), clWhite);  // nothing below the elbow
  EXPECT_EQ(pixel_at(image, x_a1 - 23, top_a1), dotted_gray);
  // Row of b (level 1, a leaf, last child): elbow only, nothing below its mid.
  const int x_b = 20;
  const int top_b = 3 * row;
  EXPECT_EQ(pixel_at(image, x_b - 13, top_b + mid + 2), clWhite);
  bool elbow = false;
  for (int y = top_b; y < top_b + mid; ++y) elbow |= pixel_at(image, x_b - 13, y) == dotted_gray;
  EXPECT_TRUE(elbow);
}

TEST_F(Drawing_Test, CellTextMarginsCentringAndResult) {
  QImage image = blank_image(200, 60);
  Canvas canvas(&image);
  const int h = canvas.metrics().height();
  const Rect cell{0, 0, 200, 60};
  // Plain text: ampersands shown, the result is the text height + 4.
  EXPECT_EQ(draw_cell_text(canvas, 6, clBlack, cell, u"a & b", DT_SINGLELINE), h + 4);
  Rect measured = cell;
  EXPECT_EQ(draw_cell_text(canvas, 6, clBlack, measured, u"a & b", DT_CALCRECT), h + 4);
  // Word-broken text with vertical centring is centred by the cell drawer itself.
  QImage centred = blank_image(40, 60);
  {
    Canvas c2(&centred);
    draw_cell_text(c2, 4, clBlack, {0, 0, 40, 60}, u"W", DT_WORDBREAK | DT_VCENTER);
  }
  int first_dark = -1;
  for (int y = 0; y < 60 && first_dark < 0; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (qGray(centred.pixel(x, y)) < 128) {
        first_dark = y;
        break;
      }
    }
  }
  EXPECT_GT(first_dark, 2 + (56 - h) / 2 - 1);
  EXPECT_LT(first_dark, 2 + (56 - h) / 2 + h);
  // Marked text goes through the marked-text drawer: tags are not shown as text.
  const int plain_w = draw_cell_text(canvas, 0, clBlack, cell, u"x", DT_SINGLELINE);
  EXPECT_EQ(plain_w, h + 4);
  EXPECT_EQ(draw_cell_text(canvas, 0, clBlack, cell, u"\u0163a<br>b", 0), 2 * h + 4);
}

TEST_F(Drawing_Test, ImageListDrawsEnabledAndGreyed) {
  Image_List list(4, 4);
  QPixmap red(4, 4);
  red.fill(Qt::red);
  EXPECT_EQ(list.add(red), 0);
  QPixmap big(8, 8);
  big.fill(Qt::blue);
  EXPECT_EQ(list.add(big), 1);
  EXPECT_EQ(list.image(1).size(), QSize(4, 4));
  EXPECT_TRUE(list.image(2).isNull());
  QImage image = blank_image(10, 5);
  {
    Canvas canvas(&image);
    list.draw(canvas, 0, 0, 0, true);
    list.draw(canvas, 5, 0, 0, false);
    list.draw(canvas, 5, 0, 7, true);  // outside: nothing
  }
  EXPECT_EQ(pixel_at(image, 1, 1), clRed);
  const QColor grey(image.pixel(6, 1));
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_GT(grey.red(), 100);
}

}  // namespace

namespace {

class Key_Recorder : public QWidget {
 public:
  std::vector<std::pair<QEvent::Type, Qt::KeyboardModifiers>> seen;

 protected:
  void keyPressEvent(QKeyEvent* e) override { seen.emplace_back(e->type(), e->modifiers()); }
  void keyReleaseEvent(QKeyEvent* e) override { seen.emplace_back(e->type(), e->modifiers()); }
};

TEST_F(Drawing_Test, SimulatedKeyPressArrivesWithItsModifiers) {
  Key_Recorder target;
  simulate_key_press(&target, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(target.seen.size(), 2u);
  EXPECT_EQ(target.seen[0].first, QEvent::KeyPress);
  EXPECT_EQ(target.seen[1].first, QEvent::KeyRelease);
  EXPECT_EQ(target.seen[0].second, Qt::ControlModifier | Qt::ShiftModifier);
  simulate_key_press(nullptr, Qt::Key_A, {});  // nothing, no crash
  // Letters follow the current shift state, which the simulated press has just reported.
  const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  EXPECT_EQ(key_to_char(Qt::Key_A), shift ? 'A' : 'a');
  EXPECT_EQ(key_to_char(Qt::Key_5), '5');
  EXPECT_EQ(key_to_char(Qt::Key_F1), 0);
}

TEST_F(Drawing_Test, MarkedTextIsCentredByMeasuringFirst) {
  QImage image = blank_image(200, 40);
  Canvas canvas(&image);
  const UTF_Text marked(u"\u0163<b>ab</b>");
  Rect measured{0, 0, 10000, 10000};
  DrawHTML(canvas, marked.text, &measured, DT_CALCRECT);
  Rect r{50, 0, 150, 40};
  draw_utf_text(canvas, marked, r, DT_CENTER);
  const int grow = (measured.width() - 100) / 2;
  EXPECT_EQ(r.left, 50 - grow);
  EXPECT_EQ(r.right, 150 + grow);
  EXPECT_LT(r.width(), 100);  // narrower text shrinks the rectangle: it lands in the middle
}

TEST_F(Drawing_Test, SystemColoursFollowThePalette) {
  QPalette palette = classic_test_palette();
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  palette.setColor(QPalette::Highlight, QColor(1, 2, 3));
  palette.setColor(QPalette::Text, QColor(4, 5, 6));
  read_system_colors(palette);
  EXPECT_EQ(color_to_rgb(clBtnFace), rgb(10, 20, 30));
  EXPECT_EQ(color_to_rgb(clHighlight), rgb(1, 2, 3));
  EXPECT_EQ(color_to_rgb(clActiveCaption), rgb(1, 2, 3));
  EXPECT_EQ(color_to_rgb(clWindowText), rgb(4, 5, 6));
  EXPECT_EQ(color_to_rgb(clInfoBk), rgb(255, 255, 225));  // not in the palette: classic
  read_system_colors(classic_test_palette());
  EXPECT_EQ(color_to_rgb(clBtnFace), rgb(240, 240, 240));
  EXPECT_EQ(color_to_rgb(clBtnShadow), rgb(160, 160, 160));
  install_classic_system_colors();
}

}  // namespace
