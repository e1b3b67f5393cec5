/*
 * Draws reports through QPainter and converts fonts and bitmaps between the report's own
 * structures and Qt's. The canvas keeps the selected pen, font and escapement between drawing
 * calls, while the printer object decides which canvas those calls reach: the one of an open
 * document, or one on a tiny image that serves for measuring. begin_doc has to succeed before
 * anything can be printed, and end_doc closes what it opened. Without a usable printer the same
 * calls work against a fixed page at 600 dpi. The process shares one printer object, built on
 * first use and freed when the application shuts down.
 */
#include "reports/qt_report.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "ui/draw_text.h"

namespace reports {

namespace {

// Each byte is widened to unsigned before the shift; a byte of 0x80 or more shifted by 24 as a
// plain int would run into the sign bit. The bytes 28 00 00 00 give 40.
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Shifting out the low byte first fixes the byte order whatever the host's own order is.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Right and bottom are exclusive: left 10 and right 30 give a width of 20, covering pixels 10 to
// 29.
QRect qrect(const Report_Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The mask drops the top byte, so just the 24 colour bits reach the conversion.
QColor colour_ref(std::int32_t c) { return to_qcolor(static_cast<TColor>(c) & 0x00FFFFFFu); }

QString report_qtext(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Angle of a point seen from the box's centre, counter-clockwise from 3 o'clock, in degrees.
double angle_of(const Report_Rect& box, int x, int y) {
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  // Device y grows downwards, hence the minus. In a box from 0,0 to 100,100 the point 50,0 gives
  // atan2(50, 0), which is 90 degrees.
  return std::atan2(-(y - cy), x - cx) * 180.0 / std::numbers::pi;
}

}  // namespace

// A negative height is an em size in pixels, a positive one a cell height that must be converted,
// and zero falls back to 13 pixels. An empty face name becomes Arial.
QFont to_qfont(const Report_Font& f) {
  QFont font(f.face_name.empty() ? QStringLiteral("Arial")
                                 : QString::fromUtf16(f.face_name.data(),
                                                      static_cast<qsizetype>(f.face_name.size())));
  int em = f.height < 0 ? -f.height : f.height;
  if (f.height > 0) {
    // A cell height: the em size whose ascent and descent make it up.
    QFont probe = font;
    // A probe at 100 pixels gives the face's ratio of cell to em. If its cell is 115, a wanted
    // cell of 46 becomes 46 * 100 / 115 = 40 pixels.
    probe.setPixelSize(100);
    const int cell = QFontMetrics(probe).height();
    em = cell > 0 ? std::max(1, f.height * 100 / cell) : f.height;
  }
  // Qt accepts only pixel sizes above zero, so the result is held at 1 or more.
  font.setPixelSize(std::max(1, em == 0 ? 13 : em));
  // Weights collapse to two: 600 and above is bold, everything below is normal.
  font.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strike_out != 0);
  // Letters as typed, without ligatures: a PDF's text keeps "fi" searchable as two letters,
  // and the preview measures the same glyphs the printer draws.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// Accepts uncompressed bitmaps of 8, 24 or 32 bits and returns a null image for the rest, which
// draw_bitmap takes as nothing to draw. All size checks come before the pixel loop, because the
// loop itself reads without checking.
QImage dib_to_image(const Report_Dib& dib) {
  if (dib.header.size() < 40) return {};
  const std::uint8_t* h = dib.header.data();
  const auto header_size = le32(h);
  const auto width = static_cast<std::int32_t>(le32(h + 4));
  const auto raw_height = static_cast<std::int32_t>(le32(h + 8));
  const int bits = h[14] | (h[15] << 8);
  const auto compression = le32(h + 16);
  // The header's own size field must fit the bytes present, since the palette is looked up right
  // behind it. The 30000 limit bounds the image that gets allocated.
  if (header_size < 40 || header_size > dib.header.size() || width <= 0 || width > 30000 ||
      raw_height == 0 || std::abs(raw_height) > 30000 || compression != 0)
    return {};
  const int height = std::abs(raw_height);
  if (bits != 8 && bits != 24 && bits != 32) return {};
  // Rows are padded to a multiple of four bytes. Five pixels of 24 bits give (120 + 31) / 32 * 4 =
  // 16 bytes, 15 of them used.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  if (dib.pixels.size() < stride * static_cast<std::size_t>(height)) return {};
  std::vector<QRgb> palette;
  if (bits == 8) {
    // Palette entries take four bytes in the order blue, green, red, unused. An incomplete last
    // entry is dropped and anything after 256 entries is ignored.
    for (std::size_t at = header_size; at + 4 <= dib.header.size() && palette.size() < 256; at += 4)
      palette.push_back(qRgb(dib.header[at + 2], dib.header[at + 1], dib.header[at]));
  }
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // A positive height means the rows are stored bottom first: with height 3, image row 0 comes
    // from stored row 2. A negative height means top first.
    const int src_row = raw_height > 0 ? height - 1 - y : y;
    const std::uint8_t* row = dib.pixels.data() + stride * static_cast<std::size_t>(src_row);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bits == 8) {
        const std::uint8_t i = row[x];
        // An index beyond a short palette turns black instead of reading past its end.
        line[x] = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
      } else {
        // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
        line[x] = qRgb(p[2], p[1], p[0]);
      }
    }
  }
  return image;
}

// Writes a 24-bit, uncompressed, bottom-up bitmap whatever the source format, so dib_to_image can
// read it back. A null image gives an empty result.
Report_Dib image_to_dib(const QImage& source) {
  Report_Dib dib;
  if (source.isNull()) return dib;
  // After this conversion every scan line is an array of QRgb, which the cast in the loop relies
  // on.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int width = image.width();
  const int height = image.height();
  const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
  // The fields below make up exactly the 40 bytes announced here, and their order is the format
  // itself.
  put32(dib.header, 40);
  put32(dib.header, static_cast<std::uint32_t>(width));
  // The positive height declares bottom-up rows and must agree with the row order used in the copy
  // loop.
  put32(dib.header, static_cast<std::uint32_t>(height));
  put16(dib.header, 1);
  put16(dib.header, 24);
  put32(dib.header, 0);
  put32(dib.header, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  put32(dib.header, static_cast<std::uint32_t>(std::lround(image.dotsPerMeterX())));
  put32(dib.header, static_cast<std::uint32_t>(std::lround(image.dotsPerMeterY())));
  put32(dib.header, 0);
  put32(dib.header, 0);
  // Filling with zeros also settles the padding bytes at the end of each row, which the loop does
  // not write.
  dib.pixels.assign(stride * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* row = dib.pixels.data() + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<std::uint8_t>(qBlue(line[x]));
      row[x * 3 + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
      row[x * 3 + 2] = static_cast<std::uint8_t>(qRed(line[x]));
    }
  }
  return dib;
}

// --- canvas

Qt_Report_Canvas::Qt_Report_Canvas(QPainter& painter, std::span<const QPen> pens)
    : painter_(painter), canvas_(painter), pens_(pens), pen_(QColor(Qt::black), 0) {
  // With a transparent background, text leaves the fills beneath it visible. Until a pen is
  // selected, lines use the black pen of width 0, which Qt draws one pixel wide.
  canvas_.set_back_mode(Back_Mode::transparent);
}

Qt_Report_Canvas::~Qt_Report_Canvas() = default;

// The text colour is not among the saved values, so restoring leaves it as last set.
void Qt_Report_Canvas::save_state() {
  saved_.push_back({canvas_.font(), pen_, last_pen_, escapement_});
}

void Qt_Report_Canvas::restore_state() {
  // A restore without a matching save does nothing.
  if (saved_.empty()) return;
  canvas_.set_font(saved_.back().font);
  pen_ = saved_.back().pen;
  // The index goes back together with the pen; otherwise select_pen could take a pen for already
  // selected and skip a needed change.
  last_pen_ = saved_.back().last_pen;
  escapement_ = saved_.back().escapement;
  saved_.pop_back();
}

// An index outside the list keeps the current pen, and selecting the same index again costs
// nothing.
void Qt_Report_Canvas::select_pen(std::int32_t index) {
  if (index == last_pen_ || index < 0 || static_cast<std::size_t>(index) >= pens_.size()) return;
  last_pen_ = index;
  pen_ = pens_[static_cast<std::size_t>(index)];
}

void Qt_Report_Canvas::select_font(const Report_Font& font) {
  canvas_.set_font(to_qfont(font));
  // The escapement is kept apart from the QFont, as text_out applies it by rotating the painter.
  escapement_ = font.escapement;
}

void Qt_Report_Canvas::set_text_color(std::uint32_t colour) { canvas_.set_text_color(colour); }

void Qt_Report_Canvas::rectangle(const Report_Rect& r, std::int32_t fill) {
  if (fill != no_fill) painter_.fillRect(qrect(r), colour_ref(fill));
  // The first point is repeated to close the frame. The frame runs along right and bottom
  // themselves, while the fill ends one pixel before them.
  const QPoint points[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                            {r.left, r.bottom}, {r.left, r.top}};
  painter_.setPen(pen_);
  painter_.drawPolyline(points, 5);
}

void Qt_Report_Canvas::round_rectangle(const Report_Rect& r, std::int32_t radius, std::int32_t fill) {
  painter_.setPen(pen_);
  painter_.setBrush(fill == no_fill ? QBrush(Qt::NoBrush) : QBrush(colour_ref(fill)));
  // The platform's corner size is the ellipse's width and height: twice Qt's radius.
  painter_.drawRoundedRect(qrect(r), radius / 2.0, radius / 2.0);
  // The brush is reset so that it does not stay on the painter for later shapes.
  painter_.setBrush(Qt::NoBrush);
}

void Qt_Report_Canvas::fill_rect(const Report_Rect& r, std::int32_t fill) {
  if (fill != no_fill) painter_.fillRect(qrect(r), colour_ref(fill));
}

void Qt_Report_Canvas::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  painter_.setPen(pen_);
  painter_.drawLine(x1, y1, x2, y2);
}

void Qt_Report_Canvas::arc(const Report_Rect& box, std::int32_t x_start, std::int32_t y_start,
                           std::int32_t x_end, std::int32_t y_end) {
  const double start = angle_of(box, x_start, y_start);
  // Both angles lie between -180 and 180, so the difference can be negative. From 90 to 0 it is
  // -90, which the loop turns into 270 degrees counter-clockwise.
  double span = angle_of(box, x_end, y_end) - start;
  while (span <= 0) span += 360;  // counter-clockwise, a whole ellipse when the points agree
  painter_.setPen(pen_);
  // Qt takes arc angles in sixteenths of a degree: 90 degrees become 1440.
  painter_.drawArc(qrect(box), static_cast<int>(std::lround(start * 16)),
                   static_cast<int>(std::lround(span * 16)));
}

std::int32_t Qt_Report_Canvas::draw_text(std::u16string_view text, Report_Rect& r,
                                         std::uint32_t format) {
  Rect box{r.left, r.top, r.right, r.bottom};
  // The leading colons pick the free function; without them the name would find this member. The
  // box may be changed by the call, so it is copied back for callers that measure.
  const int height = ::draw_text(canvas_, box, text, format);
  r = {box.left, box.top, box.right, box.bottom};
  return height;
}

std::int32_t Qt_Report_Canvas::text_width(std::u16string_view text) {
  return canvas_.text_width(report_qtext(text));
}

void Qt_Report_Canvas::text_out(std::int32_t x, std::int32_t y, std::u16string_view text) {
  if (escapement_ == 0) {
    canvas_.text_out(x, y, report_qtext(text));
    return;
  }
  painter_.save();
  // Moving the origin to the text's position first makes that point the pivot, which is why the
  // text is then drawn at 0, 0.
  painter_.translate(x, y);
  // The escapement counts tenths of a degree counter-clockwise and Qt rotates clockwise, so 900
  // becomes -90 degrees.
  painter_.rotate(-escapement_ / 10.0);
  canvas_.text_out(0, 0, report_qtext(text));
  painter_.restore();
}

void Qt_Report_Canvas::draw_bitmap(std::int32_t x, std::int32_t y, const Report_Dib& dib,
                                   std::int32_t scale_x_num, std::int32_t scale_y_num) {
  const QImage image = dib_to_image(dib);
  if (image.isNull()) return;
  // The scale is a resolution over 96: at 600, a width of 200 becomes 200 * 600 / 96 = 1250. The
  // 64-bit product keeps a large scale from overflowing before the division.
  const int w = static_cast<int>(static_cast<std::int64_t>(image.width()) * scale_x_num / 96);
  const int h = static_cast<int>(static_cast<std::int64_t>(image.height()) * scale_y_num / 96);
  painter_.drawImage(QRect(x, y, w, h), image);
}

// The pointer has to refer to a QImage, since the cast cannot check it. The image is stretched to
// the area, and null means no background.
void Qt_Report_Canvas::draw_background(const void* background, const Report_Rect& area) {
  if (background == nullptr) return;
  painter_.drawImage(qrect(area), *static_cast<const QImage*>(background));
}

// --- printer

Ost_printer::Ost_printer(QPrinter* printer, ORIENTATION_type orientation) {
  // A PDF target needs no installed printer; any other output is accepted only if the system lists
  // at least one. Otherwise printer_ is not set and the fixed page applies.
  if (printer != nullptr && (printer->outputFormat() == QPrinter::PdfFormat ||
                             !QPrinterInfo::availablePrinters().isEmpty()))
    printer_ = printer;
  if (printer_ != nullptr) {
    if (orientation == orientation_portrait) printer_->setPageOrientation(QPageLayout::Portrait);
    if (orientation == orientation_landscape) printer_->setPageOrientation(QPageLayout::Landscape);
    // Read back from the printer, so that with orientation_keep its present layout is what counts.
    portrait_ = printer_->pageLayout().orientation() == QPageLayout::Portrait;
  } else {
    portrait_ = orientation != orientation_landscape;
  }
}

// Closes an open document while the QPrinter still exists; the QPrinter itself is not deleted
// here.
Ost_printer::~Ost_printer() { end_doc(); }

std::u16string Ost_printer::get_title() const {
  if (printer_ == nullptr) return title_;
  const QString t = printer_->docName();
  return std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size()));
}

void Ost_printer::set_title(std::u16string_view title) {
  // Kept in both cases, as it is the only copy when there is no printer.
  title_ = title;
  if (printer_ != nullptr) printer_->setDocName(report_qtext(title));
}

std::int32_t Ost_printer::get_page_width() const {
  if (printer_ != nullptr) return printer_->width();
  return portrait_ ? 4958 : 7008;
}

std::int32_t Ost_printer::get_page_height() const {
  if (printer_ != nullptr) return printer_->height();
  return portrait_ ? 7008 : 4958;
}

std::int32_t Ost_printer::get_resolution_x() const {
  return printer_ != nullptr ? printer_->logicalDpiX() : 600;
}

std::int32_t Ost_printer::get_resolution_y() const {
  return printer_ != nullptr ? printer_->logicalDpiY() : 600;
}

bool Ost_printer::get_portrait() const {
  if (printer_ != nullptr) return printer_->pageLayout().orientation() == QPageLayout::Portrait;
  return portrait_;
}

void Ost_printer::set_portrait(bool portrait) {
  portrait_ = portrait;
  if (printer_ != nullptr)
    printer_->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

// A span does not own its pens, so the caller must keep them alive while they are in use. Canvases
// created later receive the stored span.
void Ost_printer::set_pens(std::span<const QPen> pens) {
  pens_ = pens;
  if (doc_canvas_) doc_canvas_->set_pens(pens);
  if (measure_canvas_) measure_canvas_->set_pens(pens);
}

// While a document is open its canvas is returned; otherwise a measuring canvas is built on the
// first call and then reused. A reference obtained before begin_doc therefore does not draw into
// the document.
Report_Canvas& Ost_printer::get_handle() {
  if (doc_canvas_) return *doc_canvas_;
  if (!measure_canvas_) {
    measure_image_ = QImage(8, 8, QImage::Format_RGB32);
    // Qt images hold their resolution in dots per metre: 600 / 0.0254 rounds to 23622. It is set
    // before the painter opens the image, so text is measured at the printer's resolution.
    const int dpm_x = static_cast<int>(std::lround(get_resolution_x() / 0.0254));
    const int dpm_y = static_cast<int>(std::lround(get_resolution_y() / 0.0254));
    measure_image_.setDotsPerMeterX(dpm_x);
    measure_image_.setDotsPerMeterY(dpm_y);
    measure_painter_ = std::make_unique<QPainter>(&measure_image_);
    measure_canvas_ = std::make_unique<Qt_Report_Canvas>(*measure_painter_, pens_);
  }
  return *measure_canvas_;
}

// Closes any earlier document first. On failure the painter is dropped again, because a non-null
// doc_painter_ is what marks a document as open.
bool Ost_printer::begin_doc() {
  end_doc();
  doc_painter_ = std::make_unique<QPainter>();
  if (printer_ != nullptr) {
    if (!doc_painter_->begin(printer_)) {
      doc_painter_.reset();
      return false;
    }
  } else {
    // No printer: the document goes to a small picture of the stand-in's resolution and is lost.
    doc_image_ = QImage(8, 8, QImage::Format_RGB32);
    doc_image_.setDotsPerMeterX(static_cast<int>(std::lround(600 / 0.0254)));
    doc_image_.setDotsPerMeterY(static_cast<int>(std::lround(600 / 0.0254)));
    if (!doc_painter_->begin(&doc_image_)) {
      doc_painter_.reset();
      return false;
    }
  }
  doc_canvas_ = std::make_unique<Qt_Report_Canvas>(*doc_painter_, pens_);
  return true;
}

void Ost_printer::end_doc() {
  if (!doc_painter_) return;
  // The canvas holds a reference to the painter and so must go first. Calling this with no open
  // document does nothing.
  doc_canvas_.reset();
  if (doc_painter_->isActive()) doc_painter_->end();
  doc_painter_.reset();
}

void Ost_printer::new_page() {
  if (printer_ != nullptr && doc_painter_) printer_->newPage();
}

namespace {
QPrinter* g_shared_qprinter = nullptr;
Ost_printer* g_active_printer = nullptr;
}  // namespace

Ost_printer& active_printer() {
  if (g_active_printer == nullptr) {
    g_shared_qprinter = new QPrinter(QPrinter::HighResolution);
    g_active_printer = new Ost_printer(g_shared_qprinter, orientation_keep);
    // Freed with the application, while the print system is still there.
    qAddPostRoutine([] {
      // The wrapper goes before the QPrinter, since its destructor may still have to end a
      // document on it.
      delete g_active_printer;
      delete g_shared_qprinter;
      g_active_printer = nullptr;
      g_shared_qprinter = nullptr;
    });
  }
  return *g_active_printer;
}

}  // namespace reports
