/*
 * Drives Ost_print_preview as a real Qt widget and checks which pages it paints, where it scrolls
 * and what it reports back. The fixture supplies the paint, page-change and click callbacks and
 * records their calls, so a test sets the pages, sends scroll commands or Qt events, and compares
 * the records with the widget's positions. Pages count from 0 and follow each other at their
 * height plus 10 pixels, which gives positions such as 3 * 1010 = 3030. The widget keeps up to
 * three painted pages, and much of the testing is about not painting a page again while it is
 * still held.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <vector>

#include "qt_test_application.h"
#include "reports/ost_print_preview.h"

namespace reports {
namespace {

// A preview of a fixed view size that records which pages it was asked to paint.
struct Preview_Fixture {
  // Declared before the preview because Qt needs a QApplication before any widget is constructed.
  QApplication& app = test_application();
  Ost_print_preview preview;
  std::vector<int> painted;
  std::vector<int> changes;
  int clicks = 0;

  Preview_Fixture() {
    // Without a frame the viewport starts at the widget's own corner, so pixels of a grabbed
    // picture can be addressed in viewport coordinates.
    preview.setFrameShape(QFrame::NoFrame);
    preview.resize(400, 500);
    preview.show();
    preview.OnDrawPage = [this](QObject*, QImage& image, int n) {
      // The red part depends on the page number, so a pixel of a grabbed picture shows which page
      // was drawn there.
      image.fill(QColor(n * 40 % 256, 100, 200));
      painted.push_back(n);
    };
    preview.OnChangePage = [this](QObject*, int n) { changes.push_back(n); };
    preview.OnClick = [this](QObject*) { ++clicks; };
  }

  std::vector<int> cache() const {
    return {preview.cached_page(0), preview.cached_page(1), preview.cached_page(2)};
  }

  // The buttons argument is the state after the event, so a release passes NoButton although the
  // left button caused it. Events go to the viewport, where a scroll area receives its mouse
  // input.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, preview.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(preview.viewport(), &event);
  }
};

TEST(PrintPreview, ThePageCacheFollowsTheScrollingAndPaintsOnlyWhatIsNew) {
  Preview_Fixture f;
  f.preview.set_pages(5, 300, 1000);
  EXPECT_EQ(f.painted, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(f.cache(), (std::vector<int>{0, 1, 2}));

  f.painted.clear();
  // 2025 is 2 * 1010 + 5, just inside page 2, so the cache holds that page and its two neighbours.
  // Pages 1 and 2 are kept and only 3 is painted.
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_position, 2025);
  EXPECT_EQ(f.preview.vertical_position(), 2025);
  EXPECT_EQ(f.cache(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.painted, (std::vector<int>{3}));

  f.painted.clear();
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_position, 3030);
  EXPECT_EQ(f.cache(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(f.painted, (std::vector<int>{4})) << "one page down paints only the new page";

  f.painted.clear();
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_position, 2025);
  EXPECT_EQ(f.cache(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.painted, (std::vector<int>{1})) << "one page up paints only the new page";

  // A jump repaints all three; the last page keeps two pages before it.
  f.painted.clear();
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_bottom);
  EXPECT_EQ(f.cache(), (std::vector<int>{2, 3, 4}));
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_top);
  EXPECT_EQ(f.cache(), (std::vector<int>{0, 1, 2}));
  // Each jump paints three pages, which makes six. Pages 2 and 3 were already held before the jump
  // to the bottom and are painted again all the same.
  EXPECT_EQ(f.painted.size(), 6u);

  // The page looked at: (view height / 2.7 + position) / page height.
  f.changes.clear();
  f.preview.set_page_number(3);
  EXPECT_EQ(f.preview.vertical_position(), 3030);
  EXPECT_EQ(f.preview.PageNumber(), 3);
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_position, 3030 - 500);
  // 500 / 2.7 is about 185, so (185 + 2530) / 1000 gives 2.7, which is cut to page 2.
  EXPECT_EQ(f.preview.PageNumber(), static_cast<int>((500 / 2.7 + 2530) / 1000));
  // Only the scroll is reported. Had set_page_number called OnChangePage as well, the list would
  // also hold a 3.
  EXPECT_EQ(f.changes, (std::vector<int>{2}));
}

TEST(PrintPreview, OneOrTwoPagesArePaintedOnceEach) {
  // With fewer than three pages, part of the cache has no page to hold, and no page may be painted
  // twice to fill it.
  for (const auto& [count, want] : {std::pair{1, std::vector<int>{0}}, std::pair{2, std::vector<int>{0, 1}},
                                    std::pair{3, std::vector<int>{0, 1, 2}}}) {
    Preview_Fixture f;
    f.preview.set_pages(count, 200, 300);
    EXPECT_EQ(f.painted, want) << count;
    // Scrolling within the pages that are all cached paints nothing more.
    f.painted.clear();
    f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_bottom);
    EXPECT_TRUE(f.painted.empty()) << count;
  }
}

TEST(PrintPreview, DraggingScrollsWithoutAClickAndAPlainClickClicks) {
  Preview_Fixture f;
  f.preview.set_pages(3, 800, 1000);  // wider and taller than the view: both bars
  // The drag below moves 20 sideways, so the bar needs more range than that or the position would
  // be clamped and the check would say nothing.
  ASSERT_GT(f.preview.horizontalScrollBar()->maximum(), 20);
  f.mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  // The page follows the pointer: moving it 20 left and 40 up raises the scroll positions by 20
  // and 40. The release after a move must not count as a click.
  f.mouse(QEvent::MouseMove, {80, 60}, Qt::LeftButton);
  f.mouse(QEvent::MouseButtonRelease, {80, 60}, Qt::NoButton);
  EXPECT_EQ(f.preview.horizontal_position(), 20);
  EXPECT_EQ(f.preview.vertical_position(), 40);
  EXPECT_EQ(f.clicks, 0);

  f.mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
  f.mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton);
  EXPECT_EQ(f.clicks, 1);
}

TEST(PrintPreview, WheelAndKeysScroll) {
  Preview_Fixture f;
  f.preview.set_pages(5, 300, 1000);
  QWheelEvent notch({50, 50}, f.preview.mapToGlobal(QPoint(50, 50)), {}, {0, -120}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(f.preview.viewport(), &notch);
  EXPECT_EQ(f.preview.vertical_position(), 120);

  auto key = [&](int code) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(&f.preview, &event);
    // An event stays accepted unless a handler ignores it, and an ignored key would go on to the
    // parent widget.
    return event.isAccepted();
  };
  EXPECT_TRUE(key(Qt::Key_Down));
  EXPECT_EQ(f.preview.vertical_position(), 122);
  EXPECT_TRUE(key(Qt::Key_Up));
  EXPECT_EQ(f.preview.vertical_position(), 120);
  // The page keys go to the ends of the document, not one page on: from 120 this lands on page 4
  // at 4040, and Page Up returns to 0.
  EXPECT_TRUE(key(Qt::Key_PageDown));
  EXPECT_EQ(f.preview.vertical_position(), 4 * 1010) << "the last page at the top";
  EXPECT_EQ(f.cache(), (std::vector<int>{2, 3, 4}));
  // These keys are taken by the preview without moving it vertically, so neither Qt's own
  // scrolling nor a parent widget acts on them.
  for (int swallowed : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right}) {
    const int before = f.preview.vertical_position();
    EXPECT_TRUE(key(swallowed));
    EXPECT_EQ(f.preview.vertical_position(), before);
  }
  EXPECT_TRUE(key(Qt::Key_PageUp));
  EXPECT_EQ(f.preview.vertical_position(), 0);
}

TEST(PrintPreview, PagesWithoutAreaAreNotShown) {
  Preview_Fixture f;
  // A page height of 0 leaves nothing to paint or scroll. The calls below must cope with it,
  // though the page looked at is found by dividing by that height.
  f.preview.set_pages(3, 100, 0);
  EXPECT_TRUE(f.painted.empty());
  f.preview.scroll_change(Qt::Vertical, Ost_print_preview::sb_bottom);
  f.preview.set_page_number(2);
  EXPECT_FALSE(f.preview.verticalScrollBar()->isEnabled());
  // Grabbing forces a paint, so the drawing code also runs with no page to show.
  const QImage picture = f.preview.grab().toImage();
  EXPECT_FALSE(picture.isNull());

  // Back to real pages: the bars come back and the page is drawn framed on the background.
  f.preview.set_centered(true);
  f.preview.set_pages(3, 100, 200);
  EXPECT_TRUE(f.preview.verticalScrollBar()->isEnabled());
  const QImage shown = f.preview.grab().toImage();
  // The width is read from the viewport because the vertical bar takes part of the widget's 400
  // pixels. The page starts 10 pixels down, so y = 60 is 50 pixels into it, and the frame is the
  // column just left of the page.
  const int left = (f.preview.viewport()->width() - 100) / 2;
  EXPECT_EQ(shown.pixelColor(left - 1, 10 + 50), QColor(0, 0, 0)) << "frame";
  EXPECT_EQ(shown.pixelColor(left + 50, 10 + 50), QColor(0, 100, 200)) << "page 0";
  EXPECT_EQ(shown.pixelColor(left - 5, 10 + 50), QColor(128, 128, 128)) << "background";
}

}  // namespace
}  // namespace reports
