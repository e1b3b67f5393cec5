// ui-gallery OUT_DIR: one PNG per control and state of the program's own controls and dialogs,
// taken with QWidget::grab, to be looked at by a person. Fonts and colours are fixed (DejaVu, the
// classic palette), so pictures compare across machines.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/smp_tree.h"
#include "foundation/ui_services.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"
#include "ui/message_dialog.h"
#include "tool_start.h"
#include "ui/panels.h"
#include "ui/system_colors.h"
#include "ui_gallery_controls.h"
#include "ui_gallery_dialogs.h"
#include "ui_gallery_style.h"

namespace {

// A widget that paints through a function on a canvas.
class Painted : public QWidget {
 public:
  // Fixes the widget's size here, because the pictures are grabbed at the widget's own size and no
  // layout sets one. The function is kept and called again on each paint event, so whatever it
  // captures must live as long as the widget.
  Painted(int w, int h, std::function<void(Canvas&)> paint) : paint_(std::move(paint)) {
    resize(w, h);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The painter is declared before the canvas that draws through it, so it is also destroyed
    // after it.
    QPainter painter(this);
    Canvas canvas(painter);
    canvas.fill_rect({0, 0, width(), height()}, clBtnFace);
    paint_(canvas);
  }

 private:
  std::function<void(Canvas&)> paint_;
};

// Draws a stand-alone test image, so the gallery needs no icon files. The outline runs from
// coordinate 1 to size - 2 (1 to 14 for size 16), which keeps the pen clear of the pixmap's edge.
QPixmap swatch(int size, QColor color, bool circle) {
  QPixmap pixmap(size, size);
  // A new QPixmap has undefined contents; without this fill the area around the circle could show
  // garbage.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(color);
  // darker(150) divides the colour's brightness by 1.5, so a brightness of 140 gives an outline of
  // about 93.
  p.setPen(color.darker(150));
  if (circle) {
    p.drawEllipse(1, 1, size - 3, size - 3);
  } else {
    p.drawRect(1, 1, size - 3, size - 3);
  }
  return pixmap;
}

// The returned pointer is only for further settings: the parent widget owns the panel and deletes
// it, so callers must not.
Ost_Panel* panel(QWidget* parent, QRect at, const QString& caption) {
  auto* p = new Ost_Panel(parent);
  p->setGeometry(at);
  p->set_caption(caption);
  return p;
}

// Each panel changes just the settings it is there to show and leaves the rest at the control's
// defaults, so a changed default shows up in this picture too.
std::unique_ptr<QWidget> panels_picture() {
  auto host = std::make_unique<QWidget>();
  host->resize(520, 150);
  host->setAutoFillBackground(true);
  QPalette stripes;
  // A hatched background makes transparency visible: on a plain one a transparent panel could look
  // the same as a filled one.
  stripes.setBrush(QPalette::Window, QBrush(QColor(200, 220, 255), Qt::BDiagPattern));
  host->setPalette(stripes);
  panel(host.get(), {10, 10, 110, 50}, QStringLiteral("Raised"));
  auto* lowered = panel(host.get(), {130, 10, 110, 50}, QStringLiteral("Lowered"));
  lowered->set_bevel_outer(Bevel_Cut::lowered);
  auto* both = panel(host.get(), {250, 10, 110, 50}, QStringLiteral("Both, width 2"));
  both->set_bevel_inner(Bevel_Cut::lowered);
  both->set_bevel_width(2);
  both->set_border_width(2);
  auto* gradient = panel(host.get(), {370, 10, 140, 50}, QStringLiteral("Gradient"));
  gradient->set_bevel_outer(Bevel_Cut::none);
  gradient->set_grad(1, rgb(255, 253, 235));
  gradient->set_grad(0, rgb(255, 187, 110));
  auto* clear = panel(host.get(), {10, 80, 110, 50}, QStringLiteral("hidden caption"));
  clear->set_bevel_outer(Bevel_Cut::none);
  clear->set_transparent(true);
  // Transparent like the panel before it, but its outer bevel is not switched off, so the two can
  // be compared side by side.
  auto* bevel_wins = panel(host.get(), {130, 80, 110, 50}, QStringLiteral("Bevel wins"));
  bevel_wins->set_transparent(true);
  auto* left = panel(host.get(), {250, 80, 120, 50}, QStringLiteral("Left"));
  left->set_alignment(Text_Alignment::left);
  left->set_colors(0, rgb(0, 0, 160));
  left->set_colors(1, rgb(160, 200, 255));
  auto* right = panel(host.get(), {380, 80, 130, 50}, QStringLiteral("Right"));
  right->set_alignment(Text_Alignment::right);
  right->set_bevel_outer(Bevel_Cut::lowered);
  return host;
}

// Builds both the open and the shut picture. Only the final set_expanded call differs, so any
// other difference between the two comes from the control itself.
std::unique_ptr<QWidget> caption_panel_picture(bool expanded) {
  auto host = std::make_unique<QWidget>();
  host->resize(260, 140);
  auto* images = new Image_List(16, 16, host.get());
  images->add(swatch(16, QColor(60, 140, 60), false));  // collapsed
  images->add(swatch(16, QColor(200, 80, 40), true));   // expanded
  auto* p = new Ost_CaptionPanel(host.get());
  p->setGeometry(10, 10, 240, 120);
  p->set_caption(QStringLiteral("Properties of the selected element"));
  p->set_image_list(images);
  // The first argument is the panel's state and the second a position in the image list: 0 is the
  // square added first, 1 the circle added second. Adding the swatches in another order would swap
  // the pictures.
  p->set_images(0, 0);
  p->set_images(1, 1);
  p->set_quick_repaint(false);
  auto* body = new QLabel(QStringLiteral("Body of the panel"), p);
  body->setGeometry(10, 40, 200, 20);
  p->set_expanded(expanded);
  return host;
}

std::unique_ptr<QWidget> group_boxes_picture() {
  auto host = std::make_unique<QWidget>();
  host->resize(420, 100);
  auto* a = new Ost_GroupBox(host.get());
  a->setGeometry(10, 10, 190, 80);
  a->set_caption(QStringLiteral("Etched group"));
  auto* b = new Ost_GroupBox(host.get());
  b->setGeometry(220, 10, 190, 80);
  b->set_caption(QStringLiteral("Coloured frame"));
  b->setColors(0, rgb(0, 90, 180));
  b->setColors(1, rgb(170, 210, 255));
  b->set_color(rgb(233, 241, 250));
  return host;
}

std::unique_ptr<QWidget> group_box_borderless_picture() {
  auto host = std::make_unique<QWidget>();
  host->resize(210, 100);
  auto* c = new Ost_GroupBox(host.get());
  c->setGeometry(10, 10, 190, 80);
  c->set_caption(QStringLiteral("Not shown"));
  c->set_color(rgb(255, 255, 255));
  // The caption and colour are set all the same, so the picture shows what remains of them once
  // the border is off.
  c->setShowBorder(false);
  return host;
}

// Three radio buttons share the two image lists and differ in state: the first is plain, the
// second checked, the third disabled. Each also has its own image alignment, so a change in one
// button may come from either setting.
std::unique_ptr<QWidget> image_buttons_picture() {
  auto host = std::make_unique<QWidget>();
  host->resize(400, 110);
  auto* images = new Image_List(32, 32, host.get());
  images->add(swatch(32, QColor(40, 120, 220), false));
  images->add(swatch(32, QColor(220, 60, 60), true));
  images->add(swatch(32, QColor(40, 160, 80), false));
  auto* icons = new Image_List(12, 12, host.get());
  icons->add(swatch(12, QColor(250, 180, 0), true));
  icons->add(swatch(12, QColor(0, 0, 0), false));
  const char* captions[] = {"Walls", "Slabs", "Roofs"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new Ost_Button(host.get());
    // Buttons are 120 wide with a gap of 10, so they start at 10, 140 and 270; the last ends at
    // 390 in a host of 400. A fourth would need a wider host.
    b->setGeometry(10 + i * 130, 10, 120, 90);
    b->set_caption(QString::fromLatin1(captions[i]));
    b->set_img_list(images);
    b->set_img_i(i);
    b->set_icon_list(icons);
    b->set_icon_i(0);
    b->set_check_i(1);
    b->set_type(bt_RADIO_BUTTON);
    b->set_image_align(i == 0 ? at_TOP : i == 1 ? at_CENTER : at_BOTTOM);
    if (i == 1) b->set_checked(true);
    if (i == 2) b->set_enabled(false);
  }
  return host;
}

std::unique_ptr<QWidget> marked_text_picture() {
  return std::make_unique<Painted>(420, 290, [](Canvas& c) {
    // The first five samples open with the character U+0163 and carry tags. The last has a tag but
    // not that character, which sets marked text against plain text.
    const std::u16string samples[] = {
        u"\u0163<b>Bold</b>, <i>italic</i>, <u>underlined words</u> and <strong>strong</strong>",
        u"\u0163<font color=\"#C00000\">red</font>, <font color=0060C0>blue</font> and "
        u"<hl>highlight</hl> <sl>second highlight</sl>",
        u"\u0163Area m<sup>2</sup>, volume m<sup>3</sup>, index x<sub>i</sub>",
        u"\u0163First line<br>second line<p>A paragraph after a gap",
        u"\u0163A long marked-up text that wraps <b>word by word</b> inside the cell, "
        u"keeping its styles across the break",
        u"Plain text & ampersand, no marks: <b>shown as typed</b>",
    };
    int top = 8;
    for (const std::u16string& s : samples) {
      const Rect cell{8, top, 412, top + 44};
      frame_rect(c, cell, rgb(160, 160, 160));
      draw_cell_text(c, 8, clBlack, cell, s, DT_WORDBREAK);
      // Cells are 44 high with a gap of 3. Six of them start at 8, 55, 102, 149, 196 and 243, and
      // the last ends at 287 of 290, so another sample needs a taller widget.
      top += 47;
    }
  });
}

// The nodes exist only to give the line drawing a real hierarchy. They carry no names; the
// captions come from a separate array in the paint function.
std::unique_ptr<QWidget> drawing_kit_picture() {
  auto tree = std::make_shared<Smp_Tree>();
  Smp_Node* root = tree->add_root(new Smp_Node);
  Smp_Node* a = root->add_child(new Smp_Node);
  Smp_Node* a1 = a->add_child(new Smp_Node);
  Smp_Node* a2 = a->add_child(new Smp_Node);
  Smp_Node* b = root->add_child(new Smp_Node);
  b->add_child(new Smp_Node);
  Smp_Node* c = root->add_child(new Smp_Node);
  root->set_expanded(true);
  a->set_expanded(true);
  // Capturing the shared pointer keeps the tree, and so the raw node pointers, alive after this
  // function returns. It cannot be a unique_ptr, since std::function needs a copyable callable.
  return std::make_unique<Painted>(460, 230, [tree, root, a, a1, a2, b, c](Canvas& canvas) {
    gradient_fill_hdc(canvas, {10, 10, 60, 80}, clWhite, clBlack);
    gradient_fill_hdc(canvas, {70, 10, 120, 80}, rgb(191, 219, 255), rgb(233, 241, 250));
    const Ost_Colors colors;
    glass_fill(canvas, {130, 10, 200, 40}, colors.SelGradientHi(), colors.SelGradientMid(),
               colors.SelGradientLo());
    glass_fill(canvas, {130, 50, 200, 80}, colors.FocusGradientHi(), colors.FocusGradientMid(),
               colors.FocusGradientLo());
    Ost_Colors header;
    header.set_color(Ost_Color::HeaderBorderLo, rgb(100, 100, 100));
    draw_3d_frame(canvas, {210, 10, 280, 40}, header, true);
    draw_3d_frame(canvas, {210, 50, 280, 80}, header, false);
    draw_header_button(canvas, {290, 10, 320, 40}, false, colors);
    draw_header_button(canvas, {330, 10, 360, 40}, true, colors);
    canvas.set_brush_color(rgb(0, 90, 180));
    canvas.set_pen({rgb(0, 90, 180), 1, Pen_Style::solid});
    canvas.move_to(290, 70);
    canvas.line_to(350, 55);
    draw_arrow(canvas, 290, 70, 350, 55, 30);
    // The canvas keeps its brush and pen between calls, so both are set anew or the diamond would
    // take the arrow's blue.
    canvas.set_brush_color(rgb(250, 180, 0));
    canvas.set_pen({clBlack, 1, Pen_Style::solid});
    draw_diamond(canvas, 380, 65, 8);
    Rect bevel{400, 10, 450, 80};
    frame_3d(canvas, bevel, clBtnHighlight, clBtnShadow, 2);
    // The visible rows from top to bottom. The child of b is left out because b is never expanded.
    // The names below must stay in the same order and number.
    const Smp_Node* rows[] = {root, a, a1, a2, b, c};
    const char* names[] = {"Project", "Storey 1", "Wall", "Slab", "Storey 2", "Site"};
    constexpr int row = 18;
    for (int i = 0; i < 6; ++i) {
      // The line drawing is given the row below as well, and null for the last row. Row i spans
      // 100 + 18 * i to 118 + 18 * i, so the sixth ends at 208.
      const Smp_Node* next = i + 1 < 6 ? rows[i + 1] : nullptr;
      const Rect r{10, 100 + i * row, 300, 100 + (i + 1) * row};
      draw_tree_lines(canvas, rows[i], next, r, root, true, 0, i % 2 == 0);
      Rect text = r;
      // Moves the caption right by the node's own indent, so that it does not start on top of the
      // tree lines.
      text.left += tree_node_indent(rows[i], 0, true);
      canvas.set_back_mode(Back_Mode::transparent);
      canvas.set_text_color(clBlack);
      draw_text(canvas, text, QString::fromLatin1(names[i]), DT_SINGLELINE | DT_VCENTER);
    }
  });
}

// One message dialog to picture: the name becomes the file name, the other fields go to the
// dialog's constructor in this order.
struct Dialog_Shot {
  const char* name;
  std::u16string text;
  std::u16string caption;
  unsigned flags;
  std::u16string extras;
  std::u16string captions;
  bool dont_show;
};

// Shows the widget and lets pending events run first, so that layout and painting have settled
// before the grab. The result is false when the file cannot be written; the suffix in the path
// chooses the image format.
bool save(QWidget& widget, const QString& path) {
  widget.show();
  QApplication::processEvents();
  const bool ok = widget.grab().save(path);
  widget.hide();
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char usage[] = "ui-gallery OUT_DIR | --wait SECONDS";
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  // Any option other than --wait is refused, so a mistyped one does not become a folder name. A
  // lone "-" does not count as an option and is taken as a folder.
  if (argc < 2 || (is_option(argv[1]) && std::strcmp(argv[1], "--wait") != 0))
    return print_usage(usage);
  // Must come before the QApplication is built, because Qt reads the variable as it starts up.
  qputenv("QT_FONT_DPI", "96");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  QFont font(QStringLiteral("DejaVu Sans"));
  // A size in pixels, unlike one in points, does not depend on the screen's resolution.
  font.setPixelSize(11);
  QApplication::setFont(font);
  track_system_colors();
  // The controls' own texts (buttons, hints) as the program shows them in English.
  load_tool_texts();
  // Leaves before any folder is made or picture taken. Without a number it passes 10; text that is
  // not a number becomes 0 through atoi.
  if (QByteArray(argv[1]) == "--wait") return run_wait_demo(argc > 2 ? std::atoi(argv[2]) : 10);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // mkpath also succeeds when the folder already exists, so a second run replaces pictures of the
  // same name.
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  bool ok = true;
  // The table holds functions, not widgets, so each control is built just before its picture and
  // freed before the next one.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> controls = {
      {"panels", panels_picture},
      {"caption_panel_open", [] { return caption_panel_picture(true); }},
      {"caption_panel_shut", [] { return caption_panel_picture(false); }},
      {"group_boxes", group_boxes_picture},
      {"group_box_borderless", group_box_borderless_picture},
      {"image_buttons", image_buttons_picture},
      {"marked_text", marked_text_picture},
      {"drawing_kit", drawing_kit_picture},
  };
  for (const auto& [name, make] : controls) {
    const std::unique_ptr<QWidget> widget = make();
    // The call stands on the right of &=, so it runs even after an earlier failure: one bad
    // picture does not stop the rest, but it does change the exit code.
    ok &= save(*widget, out.filePath(QString::fromLatin1(name) + ".png"));
  }
  const std::u16string long_text =
      u"This line is long enough to be wrapped: the dialog never grows wider than 520 pixels "
      u"of client width, so a long message breaks into several lines and the buttons stay at "
      u"the right edge.\nSecond line.";
  const Dialog_Shot dialogs[] = {
      {"dialog_set0", u"File saved.", u"Caption", 0, u"", u"", false},
      {"dialog_set3_question", u"Save the changes to the project?\nThe model was changed.",
       u"Question", 3 | 0x20, u"", u"", false},
      {"dialog_set4_extras", u"The file is large.\nHow should it be opened?", u"Warning",
       4 | 0x30, u"Open|#Skip", u"", false},
      {"dialog_seven_buttons", u"Choose one of seven.", u"Caption", 0x40, u"a|b|c|d|e|f", u"",
       false},
      {"dialog_long_text", long_text, u"Error", 0x10, u"", u"", true},
      {"dialog_no_icon", u"No icon at all.\n\n\n", u"", 1, u"", u"", false},
  };
  for (const Dialog_Shot& d : dialogs) {
    // The dialog is shown through save and not run modally, so nobody has to press a button for
    // the gallery to go on.
    Tdlg_message dialog(d.text, d.caption, d.flags, d.extras, d.captions, d.dont_show);
    ok &= save(dialog, out.filePath(QString::fromLatin1(d.name) + ".png"));
  }
  ok &= write_controls_gallery(out);
  ok &= write_dialogs_gallery(out);
  ok &= write_style_gallery(out);
  {
    // Warning row 2 as the program shows it.
    const std::u16string text = u"The file \"C:\\a.ifc\" is missing.";
    Tdlg_message dialog(text, u"Message", 0x40, u"", u"OK", false);
    ok &= save(dialog, out.filePath(QStringLiteral("dialog_warning_2.png")));
  }
  return ok ? 0 : 1;
}
