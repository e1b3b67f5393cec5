// The ui-gallery's pictures of the check-box group, the tab set, the wait dialog and the line
// browser.

#include "ui_gallery_dialogs.h"
#include "ui_gallery_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/ui_services.h"
#include "grids/ost_browse.h"
#include "ui/image_list.h"
#include "ui/message_dialog.h"
#include "ui/ost_check_group.h"
#include "ui/ost_tab_set.h"
#include "ui/wait_dialog.h"

namespace {

// Takes pictures of several widgets and dialogs, and separately runs a live demonstration of the
// wait dialog. write_dialogs_gallery sets g_out first, since the picture functions save through it
// and it remembers a failed write; each of them builds its own window, settles it and grabs it.
// run_wait_demo uses none of this: it installs UI services, runs the event loop and returns the
// loop's code.
Gallery_Output g_out;

void save(const QImage& image, const char* name) { g_out.save(image, name); }
void settle() { gallery_settle(); }

void check_group() {
  Ost_check_group group;
  group.set_caption(QStringLiteral("Show"));
  group.set_auto_size(true);
  group.resize(320, 100);
  const char* captions[] = {"Walls", "Slabs", "Doors", "Windows", "Spaces (hidden)", "Roofs"};
  for (const char* caption : captions) group.CheckBoxes().add(QString::fromLatin1(caption));
  // The indexes are positions in captions. Hiding box 4 leaves five visible boxes for two columns,
  // with one that comes after the hidden one.
  group.CheckBoxes().item(4).setVisible(false);
  group.CheckBoxes().item(2).setEnabled(false);
  group.setChecked(0, true);
  group.setChecked(3, true);
  group.setColumnCount(2);
  group.show();
  settle();
  save(group.grab().toImage(), "check_group_two_columns");
}

QPixmap dot(QColor color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(color);
  p.setPen(color.darker(150));
  p.drawEllipse(2, 2, 11, 11);
  return pixmap;
}

void tab_sets() {
  Image_List images(16, 16);
  images.add(dot(QColor(60, 140, 60)));
  QWidget host;
  host.resize(420, 90);
  host.setAutoFillBackground(true);
  // Builds a strip with the same four tabs, the last one hidden, at height y of the host. It keeps
  // the height the set has by itself and selects tab 1, the one with an image.
  auto make = [&](int y, TabsOrientation orientation) {
    auto* set = new Ost_TabSet(&host);
    set->setAlign(Tab_Align::none);  // two strips placed by hand
    set->setOrientation(orientation);
    set->setImageList(&images);
    set->Tabs().add(QStringLiteral("Model"));
    set->Tabs().add(QStringLiteral("Quantities")).setImageIndex(0);
    set->Tabs().add(QStringLiteral("Issues"));
    set->Tabs().add(QStringLiteral("Hidden")).setVisible(false);
    set->setGeometry(0, y, 420, set->height());
    set->setSelectedIndex(1);
    return set;
  };
  // Only this set's pointer is kept, because the mouse is moved over it below.
  Ost_TabSet* bottom = make(8, TabsOrientation::toBottom);
  make(50, TabsOrientation::toTop);
  host.show();
  settle();
  // The mouse over "Issues" of the first set: a selected and a hot tab side by side.
  const auto hover = [](Ost_TabSet* set, int index) {
    const Ost_Tab& tab = set->Tabs().item(index);
    // Aims at the middle of the tab: one from 120 to 180 gets the mouse at x = 150. The tab
    // rectangles are read after the host was shown and settled.
    QTest::mouseMove(set, QPoint((tab.rect().left + tab.rect().right) / 2, 10));
  };
  hover(bottom, 2);
  settle();
  save(host.grab().toImage(), "tab_set_selected_and_hot");
}

// The dialog with a moving bar, put on a plain background so the picture shows it whole.
void wait_dialog(const char* name, const QString& heading, int style, int flags) {
  Tdlg_wait_bar bar;
  // The modeless call returns at once, which leaves this function free to set the position and
  // grab the dialog.
  bar.show_modeless(heading, style, flags, 7, {});
  bar.set_position(40);
  settle();
  save(bar.grab().toImage(), name);
  bar.hide_modeless();
}

void wait_dialogs() {
  // The three calls differ in heading, style and flags: bar and Stop without a heading, neither of
  // them, and both under a heading.
  wait_dialog("wait_text_bar_stop", {}, 0, Tdlg_wait_bar::flag_bar | Tdlg_wait_bar::flag_stop);
  wait_dialog("wait_spinner_left", {}, 1, 0);
  wait_dialog("wait_heading_top", QStringLiteral("Reading the model"), 4,
              Tdlg_wait_bar::flag_bar | Tdlg_wait_bar::flag_stop);
}

// Code page 437 text as a text-mode program printed it: a double frame around a table.
void line_browser() {
  // Each line of the table has 24 characters: a border, 11 characters, a divider, 10 characters
  // and a border. A changed text must keep these widths or the frame breaks.
  const std::vector<std::string> lines = {
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xD1\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA Storey    \xB3 Area m2  \xBA",
      "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xD8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9",
      "\xBA Ground    \xB3    412.5 \xBA",
      "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
      "\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6",
      "\xBA First     \xB3    398.0 \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCF\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "\xDA\xC4\xC4\xBF \xDB\xDB\xDD block",
      "\xC0\xC4\xC4\xD9 single frame",
  };
  Ost_browse browse;
  // The columns line up only in a fixed-width font. The size is given in pixels, so it does not
  // depend on the screen's resolution.
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setPixelSize(13);
  browse.set_font(mono);
  // Hands over the raw bytes of a row. Returning false for a row past the last one marks the end
  // of the text.
  browse.GetTextLine = [&lines](Ost_browse*, int row, std::string& text, void*) {
    if (row >= static_cast<int>(lines.size())) return false;
    text = lines[static_cast<std::size_t>(row)];
    return true;
  };
  browse.fill(nullptr, 0);
  browse.resize(320, 190);
  browse.show();
  settle();
  save(browse.grab().toImage(), "line_browser_frames");
}

}  // namespace

int run_wait_demo(int seconds) {
  // The services live on this stack frame, so the global pointer is cleared again before the
  // function returns.
  Qt_Ui_Services services;
  set_ui_services(&services);
  QWidget window;
  window.setWindowTitle(QStringLiteral("ui-gallery: wait dialog"));
  auto* layout = new QVBoxLayout(&window);
  auto* status = new QLabel(QStringLiteral("The task starts in a moment."), &window);
  layout->addWidget(status);
  layout->addWidget(new QLineEdit(&window));
  auto* again = new QPushButton(QStringLiteral("Run again"), &window);
  layout->addWidget(again);
  window.resize(420, 160);

  // Runs on the GUI thread and works in slices of 20 ms, reporting after each one. A false answer
  // from set_position ends the work early.
  const auto task = [seconds, status] {
    QElapsedTimer clock;
    clock.start();
    bool stopped = false;
    {
      // The progress object lives in its own block, so it is gone before the result is written to
      // the label.
      Progress_Bar progress(true, 7);
      const qint64 total = qint64(seconds) * 1000;
      while (clock.elapsed() < total) {
        QThread::msleep(20);
        // The position is the percentage of time used: with 5 seconds, 1250 ms give 1250 * 100 /
        // 5000 = 25. For 0 seconds the loop is never entered, so there is no division by zero.
        if (!progress.set_position(static_cast<int>(clock.elapsed() * 100 / total))) {
          stopped = true;
          break;
        }
      }
    }
    status->setText(stopped ? QStringLiteral("Stopped after %1 ms.").arg(clock.elapsed())
                            : QStringLiteral("Done after %1 ms.").arg(clock.elapsed()));
    std::printf("%s after %lld ms\n", stopped ? "stopped" : "done",
                static_cast<long long>(clock.elapsed()));
    // Flushed at once, so that a reader of redirected output gets the line while the window is
    // still open.
    std::fflush(stdout);
  };
  QObject::connect(again, &QPushButton::clicked, &window, task);
  window.show();
  // The delay lets the event loop start and paint the window before the task occupies the thread.
  QTimer::singleShot(500, &window, task);
  const int code = QApplication::exec();
  set_ui_services(nullptr);
  return code;
}

bool write_dialogs_gallery(const QDir& out) {
  g_out = Gallery_Output{out};
  check_group();
  tab_sets();
  wait_dialogs();
  line_browser();
  return g_out.ok;
}
