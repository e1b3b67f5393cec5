/*
 * Checks the report engine against real Qt output, from the recorded report through the replay to
 * pixels, bitmaps and a PDF. A report is written between begin_raport and end_raport, its items
 * bracketed by begin_item and end_item, and print then replays the finished pages onto a canvas or
 * printer. The first test reads single pixels back, the second converts bitmaps both ways, and the
 * third lets the poppler tools read the PDF.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "qt_test_application.h"
#include "report_test_support.h"
#include "reports/ost_raport.h"
#include "reports/qt_report.h"
#include "ui/text_flags.h"

namespace reports {
namespace {

Report_Font test_font(int height) {
  Report_Font f;
  f.height = height;
  f.face_name = u"DejaVu Sans";
  return f;
}

TEST(QtReport, EachRecordKindLandsOnThePicture) {
  test_application();
  Ost_printer none(nullptr, orientation_portrait);
  EXPECT_FALSE(none.has_printer());
  EXPECT_EQ(none.get_page_width(), 4958);
  EXPECT_EQ(none.get_page_height(), 7008);
  EXPECT_EQ(none.get_resolution_x(), 600);

  Ost_raport engine(none);
  const Report_Font fonts[] = {test_font(-16)};
  // The font table is made for 600 dpi here, so the replay draws it unscaled.
  engine.begin_raport(0, 300, 0, 300, 600, 1, fonts);
  QImage green(2, 2, QImage::Format_RGB32);
  green.fill(QColor(0, 200, 0));
  const Report_Dib dib = image_to_dib(green);
  engine.begin_item();
  // The shapes lie apart so that one pixel can stand for one record: (30, 30) is inside this
  // square, (80, 30) inside the next, and (60, 30) on that one's left edge.
  engine.fill_rect({10, 10, 50, 50}, 0x0000FF);  // colour references are 0x00BBGGRR: red
  engine.rectangle({60, 10, 100, 50}, 0xFF0000);   // blue, outlined
  engine.line(10, 70, 100, 70);
  engine.font(0);
  engine.font_color(0x000000);
  engine.text(u"Hello", {10, 80, 200, 120}, DT_LEFT | DT_SINGLELINE, 0, 0);
  engine.draw_bitmap(&dib, 150, 10);
  // The item is 150 high, enough for the text that ends at 120 and well under the page height of
  // 300, so one page results.
  engine.end_item(150);
  engine.end_raport();
  ASSERT_EQ(engine.get_pages_count(), 1);

  QImage page(300, 300, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    // The inner scope destroys the painter, so drawing is finished before the pixels are read.
    QPainter painter(&page);
    Qt_Report_Canvas canvas(painter);
    ASSERT_TRUE(engine.print(canvas, true, 1, 1));
  }
  EXPECT_EQ(page.pixelColor(30, 30), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(80, 30), QColor(0, 0, 255));
  EXPECT_EQ(page.pixelColor(60, 30), QColor(0, 0, 0)) << "outline";
  EXPECT_EQ(page.pixelColor(50, 70), QColor(0, 0, 0)) << "line";
  // The bitmap is 2 x 2 at (150, 10), so (151, 11) is its far corner.
  EXPECT_EQ(page.pixelColor(151, 11), QColor(0, 200, 0)) << "bitmap";
  // Glyph shapes depend on the font and its smoothing, so dark pixels are counted instead of
  // compared. The rows start at 80, below the line at 70, which would otherwise add to the count.
  int dark = 0;
  for (int y = 80; y < 120; ++y)
    for (int x = 10; x < 120; ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 30) << "text";
}

TEST(QtReport, BitmapsRoundTripAndDamagedOnesDrawNothing) {
  test_application();
  QImage source(3, 2, QImage::Format_RGB32);
  source.fill(QColor(10, 20, 30));
  // One odd pixel in the last column of the last row would show up rows or columns stored in the
  // wrong order.
  source.setPixelColor(2, 1, QColor(200, 100, 50));
  const Report_Dib dib = image_to_dib(source);
  EXPECT_EQ(dib.width(), 3);
  EXPECT_EQ(dib.height(), 2);
  // QImage compares unequal when the formats differ, hence the conversion first.
  EXPECT_EQ(dib_to_image(dib).convertToFormat(QImage::Format_RGB32), source);

  Report_Dib short_pixels = dib;
  // Four bytes cannot hold the six pixels that the header still promises.
  short_pixels.pixels.resize(4);
  EXPECT_TRUE(dib_to_image(short_pixels).isNull());
  Report_Dib bad_header = dib;
  bad_header.header.resize(20);
  EXPECT_TRUE(dib_to_image(bad_header).isNull());
}

TEST(QtReport, APdfOfThreePages) {
  test_application();
  if (!test::has_tool("pdfinfo") || !test::has_tool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  const std::string path = ::testing::TempDir() + "report_three_pages.pdf";
  // A PDF left by an earlier run must not satisfy the checks below.
  std::remove(path.c_str());
  QPrinter qprinter(QPrinter::HighResolution);
  qprinter.setOutputFormat(QPrinter::PdfFormat);
  qprinter.setOutputFileName(QString::fromStdString(path));
  Ost_printer printer(&qprinter, orientation_portrait);
  ASSERT_TRUE(printer.has_printer());

  Ost_raport engine(printer);
  const Report_Font fonts[] = {test_font(-14)};
  const int width = printer.get_page_width();
  const int height = printer.get_page_height();
  engine.begin_raport(0, width, 0, height, 96, 1, fonts);
  engine.begin_page_footer(hf_every_page);
  engine.font(0);
  engine.page_nb_rect({0, 0, width - 1, 200});
  engine.end_page_footer(hf_every_page, 200);
  for (int i = 1; i <= 3; ++i) {
    engine.begin_item();
    engine.font(0);
    engine.text(u"Report line " + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                {0, 0, width / 2, 300}, DT_LEFT | DT_SINGLELINE, 0, 0);
    engine.end_item(300);
    // The break also follows the last item, yet the count below must be 3: a trailing break adds
    // no empty page.
    engine.force_new_page();
  }
  engine.end_raport();
  ASSERT_EQ(engine.get_pages_count(), 3);

  ASSERT_TRUE(printer.begin_doc());
  ASSERT_TRUE(engine.print(printer.get_handle(), false, 1, 3));
  printer.end_doc();  // the replay ended the document already: nothing more happens

  // Error output is merged in, so a failed run shows its reason in the assertion text.
  const std::string info = test::run_command("pdfinfo '" + path + "' 2>&1");
  const auto pages_at = info.find("Pages:");
  ASSERT_NE(pages_at, std::string::npos) << info;
  // The number starts six characters on, after "Pages:", and stoi skips the blanks before it.
  EXPECT_EQ(std::stoi(info.substr(pages_at + 6)), 3) << info;
  const std::string text = test::run_command("pdftotext '" + path + "' -");
  for (const char* want : {"Report line 1", "Report line 2", "Report line 3"})
    EXPECT_NE(text.find(want), std::string::npos) << want << " in\n" << text;
  if (std::getenv("CORVANE_KEEP_PICTURES") == nullptr) std::remove(path.c_str());
}

}  // namespace
}  // namespace reports
