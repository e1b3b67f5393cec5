/*
 * Drives the print preview dialog from start to finish: a writer callback fills the engine, the
 * dialog shows or prints the pages, and the tests look at its widgets, the printer's counters and
 * the messages shown. Since execute blocks while a modal window is open, whatever must happen
 * inside that window is armed beforehand as a polling timer. Dialog_Fixture supplies the printer
 * and the window settings list and has to outlive the dialogs made in a test. Labels and messages
 * are compared with their Polish wording.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ost_windows_config.h"
#include "qt_test_application.h"
#include "report_test_support.h"
#include "reports/ost_print_preview.h"
#include "reports/qt_report.h"
#include "reports/rp_preview.h"
#include "ui/message_dialog.h"
#include "ui/ost_buttons.h"
#include "ui/ost_lists.h"
#include "ui/ost_number_edit.h"

namespace reports {
namespace {

// A printer of a chosen page size that counts its documents and their titles.
class Sized_Printer : public test::Fake_Printer {
 public:
  // The size is in device units and the one resolution serves both directions.
  Sized_Printer(int width, int height, int resolution)
      : width_(width), height_(height), resolution_(resolution) {}
  std::int32_t get_page_width() const override { return width_; }
  std::int32_t get_page_height() const override { return height_; }
  std::int32_t get_resolution_x() const override { return resolution_; }
  std::int32_t get_resolution_y() const override { return resolution_; }
  bool begin_doc() override {
    // The title is noted when the document starts, so a test sees one entry for each printed copy.
    documents.push_back(get_title());
    return true;
  }
  std::vector<std::u16string> documents;

 private:
  int width_, height_, resolution_;
};

// A writer of n pages, one chapter entry per page.
Write_Report_Callback pages_writer(int n) {
  // n is captured by value because the callback is used after pages_writer has returned.
  return [n](Ost_raport& raport, void*) {
    for (int i = 1; i <= n; ++i) {
      raport.begin_item();
      auto entry = std::make_unique<PAGE_INDEX>();
      // The digit is made by adding to '0', so n must stay below 10.
      entry->title = u"Chapter " + std::u16string(1, static_cast<char16_t>(u'0' + i));
      // Ownership of the entry passes to the report. Adding it between begin_item and end_item
      // ties the chapter to the page that this item lands on.
      raport.add_index_element(std::move(entry));
      raport.font(0);
      raport.text(u"Page text " + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                  {0, 0, 2000, 200}, DT_LEFT | DT_SINGLELINE, 0, 0);
      raport.end_item(300);
      // Also called after the last item; the tests still expect n pages, not n + 1.
      raport.force_new_page();
    }
    return true;
  };
}

std::vector<Report_Font> test_fonts() {
  Report_Font font;
  font.height = -13;
  font.face_name = u"DejaVu Sans";
  return {font};
}

// The arguments that the tests vary. The defaults give a preview of three pages, one copy, without
// a page range or hooks.
struct Call {
  Write_Report_Callback writer = pages_writer(3);
  int kind = print_preview;
  int copies = 1;
  int first_page_number = 1;
  // The range counts pages from 1 by position, whatever number is printed on the first page. A
  // start of 0 means from the beginning and a stop of 0 means to the end.
  int range_start = 0;
  int range_stop = 0;
  Print_Hook before, after;
};

// Once a modal window of type T is up (polled from the event loop, never blocking it), `act` runs
// on it once.
// The returned timer may be deleted to give up waiting.
template <typename T>
QPointer<QTimer> when_modal(std::function<void(T*)> act) {
  // Owned by the application object, so the timer does not depend on the scope that armed it.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    // No modal window, or one of another type, leaves the timer polling.
    if (auto* window = dynamic_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before act runs, because act may open a further modal window whose event loop
      // would fire this timer again. It is deleted later, not at once, since this code runs inside
      // the timer's own signal.
      timer->stop();
      timer->deleteLater();
      act(window);
    }
  });
  timer->start(10);
  // The QPointer turns null once the timer has deleted itself, so a caller may delete through it
  // without checking.
  return timer;
}

// Runs the dialog; `inside` runs once the modal dialog is up and closes it (or not).
bool run(Tdlg_rp_preview& dialog, const Call& call, const std::function<void()>& inside = {}) {
  // Stays null for direct printing, where no preview is awaited; deleting null does nothing.
  QPointer<QTimer> waiting;
  if (call.kind == print_preview) {
    // Has to be armed before execute, which does not return until the dialog is closed.
    waiting = when_modal<Tdlg_rp_preview>([inside](Tdlg_rp_preview* shown) {
      if (inside) inside();
      // inside may already have closed the dialog, for example by printing. Rejecting it then
      // could replace its successful result.
      if (shown->isVisible()) shown->reject();
    });
  }
  const auto fonts = test_fonts();
  const bool result = dialog.execute(call.writer, call.before, call.after, {}, nullptr, 10, 10, 10, 10, fonts,
                        {}, call.kind, true, u"Test report", call.copies, call.first_page_number,
                        call.range_start, call.range_stop, nullptr, {});
  // If the dialog did not appear, as with a failing writer, the timer is still polling and would
  // act on the next preview with references that are gone by then.
  delete waiting.data();
  return result;
}

// Closes the next message dialog and gives its text.
void expect_message(QString* text) {
  // Call this before the action that opens the message, as that action blocks until the box is
  // closed. The string must still exist when the box appears.
  when_modal<Tdlg_message>([text](Tdlg_message* box) {
    *text = box->message_text();
    box->reject();
  });
}

// The surroundings a dialog needs: a running Qt application, a printer and a list for window
// settings. Declare it before the dialogs, so that they are destroyed first and can still reach
// the list.
struct Dialog_Fixture {
  Ost_windows_config windows;
  Sized_Printer printer{4958, 7008, 600};
  Dialog_Fixture() {
    test_application();
    // The list is shared by the forms through a static setting, so dialogs created later in the
    // test read and write this one.
    TIniForm::set_window_list(&windows);
  }
  // Resets the shared pointer before the list it points to is destroyed.
  ~Dialog_Fixture() { TIniForm::set_window_list(nullptr); }
};

TEST(RpPreview, TheFirstShowAppliesTheRememberedZoomAndTheSettingsSurviveAReopen) {
  Dialog_Fixture f;
  {
    Tdlg_rp_preview dialog(&f.printer);
    // Until the first call the combo box shows its own start value, while zoom_index already holds
    // the remembered one; execute brings the two together.
    EXPECT_EQ(dialog.combo_zoom()->currentIndex(), zoom_whole_page) << "before any call";
    EXPECT_EQ(dialog.zoom_index(), static_cast<unsigned>(zoom_page_width));
    EXPECT_TRUE(dialog.tree()->isHidden()) << "the index is hidden by default";
    int zoom_on_show = -1;
    run(dialog, {}, [&] {
      zoom_on_show = dialog.combo_zoom()->currentIndex();
      dialog.combo_zoom()->setCurrentIndex(zoom_200);
      // Sets the button's state first, then calls the click handler with the same state.
      dialog.btn_show_index()->set_down(true);
      dialog.btn_show_index_click(true);
    });
    EXPECT_EQ(zoom_on_show, zoom_page_width);
    EXPECT_EQ(dialog.zoom_index(), static_cast<unsigned>(zoom_200));
  }
  // The first dialog went out of scope above, so the list now holds what it stored on the way out.
  const Ost_window_config* stored = f.windows.find(Tdlg_rp_preview::placement_key);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Data.substr(0, 5), "1, 1,") << stored->Data;

  Tdlg_rp_preview again(&f.printer);
  // The second dialog takes its settings while being constructed, before any call of execute.
  EXPECT_EQ(again.zoom_index(), static_cast<unsigned>(zoom_200));
  EXPECT_FALSE(again.tree()->isHidden());
  int zoom_on_show = -1;
  run(again, {}, [&] { zoom_on_show = again.combo_zoom()->currentIndex(); });
  EXPECT_EQ(zoom_on_show, zoom_200);
}

TEST(RpPreview, TheRangeLabelAndTheShownPagesFollowTheRange) {
  Dialog_Fixture f;
  struct Case {
    int first_page_number, range_start, range_stop;
    const char* label;
    int shown;
  };
  // With numbering from 10, page 2 carries the number 10 + 2 - 1 = 11, so the label reads 11 - 12
  // although pages 2 and 3 are shown. A stop beyond the end, such as 9999, is cut to the last
  // page.
  const Case cases[] = {
      {1, 2, 0, "Zakres stron: 2 - 3", 2},
      {10, 2, 0, "Zakres stron: 11 - 12", 2},
      {1, 1, 9999, "Zakres stron: 1 - 3", 3},  // the print settings' default range
      {1, 0, 2, "Zakres stron: 1 - 2", 2},
  };
  for (const Case& c : cases) {
    Tdlg_rp_preview dialog(&f.printer);
    Call call;
    call.first_page_number = c.first_page_number;
    call.range_start = c.range_start;
    call.range_stop = c.range_stop;
    QString label;
    // Stays at -1 if the preview does not come up, which then fails the comparison.
    int shown = -1;
    run(dialog, call, [&] {
      label = dialog.txt_range()->text();
      shown = dialog.preview()->PageCount();
    });
    EXPECT_EQ(label.toStdString(), c.label);
    EXPECT_EQ(shown, c.shown) << c.label;
  }
}

TEST(RpPreview, NavigationStopsAtTheRangeEndsAndFollowsTheKeys) {
  Dialog_Fixture f;
  Tdlg_rp_preview dialog(&f.printer);
  std::vector<std::string> steps;
  run(dialog, {}, [&] {
    // Describes the position as page, the enabled flags of first, previous, next and last, and the
    // text of the page field. "1:0011:1" is page 1 with just the two forward buttons enabled.
    auto state = [&] {
      return std::to_string(dialog.current_page()) + ":" +
             std::to_string(dialog.btn_first()->isEnabled()) +
             std::to_string(dialog.btn_prev()->isEnabled()) +
             std::to_string(dialog.btn_next()->isEnabled()) +
             std::to_string(dialog.btn_last()->isEnabled()) + ":" +
             dialog.edit_goto()->text().toStdString();
    };
    auto key = [&](int code, Qt::KeyboardModifiers modifiers) {
      QKeyEvent event(QEvent::KeyPress, code, modifiers);
      // The key goes to a button inside the dialog, so the shortcuts must work while a child
      // widget receives the keys. sendEvent returns after handling, so the state can be read
      // straight away.
      QApplication::sendEvent(dialog.btn_cancel(), &event);
    };
    steps.push_back(state());
    dialog.next_click();
    steps.push_back(state());
    key(Qt::Key_End, Qt::ControlModifier);
    steps.push_back(state());
    dialog.next_click();  // nothing beyond the end
    steps.push_back(state());
    key(Qt::Key_Home, Qt::NoModifier);  // plain Home does nothing
    steps.push_back(state());
    key(Qt::Key_Home, Qt::ControlModifier);
    steps.push_back(state());
    key(Qt::Key_PageDown, Qt::ControlModifier);
    steps.push_back(state());
  });
  EXPECT_EQ(steps, (std::vector<std::string>{"1:0011:1", "2:1111:2", "3:1100:3", "3:1100:3",
                                             "3:1100:3", "1:0011:1", "2:1111:2"}));

  // An empty report disables all four.
  Call empty;
  // Returning true without writing an item is a successful report with no pages, unlike a writer
  // that returns false.
  empty.writer = [](Ost_raport&, void*) { return true; };
  std::string buttons;
  // Reuses the dialog, so the button states of the earlier three-page report have to be replaced.
  run(dialog, empty, [&] {
    for (auto* b : {dialog.btn_first(), dialog.btn_prev(), dialog.btn_next(), dialog.btn_last()})
      buttons += b->isEnabled() ? '1' : '0';
  });
  EXPECT_EQ(buttons, "0000");
}

TEST(RpPreview, ZoomSizesThePages) {
  Dialog_Fixture f;
  // 595 pixels across at 100 %: a page of 595 units at the screen's own 96 dpi.
  Sized_Printer printer(595, 842, 96);
  Tdlg_rp_preview dialog(&printer);
  dialog.resize(700, 900);
  std::vector<int> widths;
  std::vector<std::pair<int, int>> whole;
  run(dialog, {}, [&] {
    // 595 units at 96 dpi give 595 * 3 = 1785, 595 * 2 = 1190 and 595 * 1.5 = 892.5, which is cut
    // to 892.
    for (int zoom : {zoom_300, zoom_200, zoom_150, zoom_100}) {
      dialog.combo_zoom()->setCurrentIndex(zoom);
      widths.push_back(dialog.preview()->PageWidth());
    }
    // A click on the page toggles whole page and page width; from 100 % it gives whole page.
    dialog.work_area_click();
    EXPECT_EQ(dialog.combo_zoom()->currentIndex(), zoom_whole_page);
    dialog.work_area_click();
    EXPECT_EQ(dialog.combo_zoom()->currentIndex(), zoom_page_width);
    // Measured on the viewport, since the dialog's own width also covers whatever surrounds the
    // page area.
    const int client_width = dialog.preview()->viewport()->width();
    EXPECT_EQ(dialog.preview()->PageWidth(), client_width - 20);

    // Whole page: in a tall view the width decides, in a low one the height.
    dialog.combo_zoom()->setCurrentIndex(zoom_whole_page);
    dialog.resize(700, 2000);
    // Lets the resize reach the preview before its size is read.
    QCoreApplication::processEvents();
    // Each page size is stored with the viewport size of the same moment, because the next resize
    // changes both.
    whole.push_back({dialog.preview()->PageWidth(), dialog.preview()->viewport()->width()});
    dialog.resize(700, 500);
    QCoreApplication::processEvents();
    whole.push_back({dialog.preview()->PageHeight(), dialog.preview()->viewport()->height()});
  });
  EXPECT_EQ(widths, (std::vector<int>{1785, 1190, 892, 595}));
  ASSERT_EQ(whole.size(), 2u);
  // Whole page leaves 19 pixels free in the deciding direction, one fewer than the 20 of page
  // width above.
  EXPECT_EQ(whole[0].first, whole[0].second - 20 + 1) << "width-based in a tall view";
  EXPECT_EQ(whole[1].first, whole[1].second - 20 + 1) << "height-based in a low view";
}

TEST(RpPreview, CopiesAreDocumentsOfTheirOwnAndTheHooksRunAroundThem) {
  Dialog_Fixture f;
  Tdlg_rp_preview dialog(&f.printer);
  Call call;
  call.kind = print_direct;
  call.copies = 3;
  std::string hooks;
  call.before = [&](void*) { hooks += "b"; };
  call.after = [&](void*) { hooks += "a"; };
  EXPECT_TRUE(run(dialog, call));
  EXPECT_EQ(f.printer.documents,
            (std::vector<std::u16string>{u"Test report", u"Test report", u"Test report"}));
  // The hooks run once around the whole job, not once for each of the three copies.
  EXPECT_EQ(hooks, "ba");
  // A page break falls between pages, so three pages need two, and three copies make six.
  EXPECT_EQ(f.printer.new_pages, 3 * 2) << "three pages in each copy";

  // Printing from the preview closes it with success.
  f.printer.documents.clear();
  // Printing closes the dialog itself, so run finds it hidden and leaves its result alone. The
  // list was emptied first because the printer keeps the documents of earlier calls.
  bool printed = run(dialog, {}, [&] { dialog.btn_move()->click(); });
  EXPECT_TRUE(printed);
  EXPECT_EQ(f.printer.documents.size(), 1u);

  // A writer that fails shows nothing and prints nothing.
  Call failing;
  failing.writer = [](Ost_raport&, void*) { return false; };
  // The callback here is a trap: it would run only if a preview came up.
  EXPECT_FALSE(run(dialog, failing, [] { ADD_FAILURE() << "no dialog for a failed report"; }));
}

TEST(RpPreview, TheIndexListsTheChaptersUnderOneRootAfterAPageSetup) {
  Dialog_Fixture f;
  const std::string path = ::testing::TempDir() + "rp_preview_setup.pdf";
  QPrinter qprinter(QPrinter::HighResolution);
  qprinter.setOutputFormat(QPrinter::PdfFormat);
  qprinter.setOutputFileName(QString::fromStdString(path));
  // Page setup opens Qt's own dialog, which works on a QPrinter, so the counting printer is not
  // enough here.
  Ost_printer printer(&qprinter, orientation_portrait);
  Tdlg_rp_preview dialog(&printer);
  std::vector<QString> roots;
  QStringList chapters;
  run(dialog, {}, [&] {
    roots.push_back(dialog.tree()->topLevelItem(0)->text(0));
    // Armed before setup_click, which blocks while the setup dialog is open.
    when_modal<QPageSetupDialog>([](QPageSetupDialog* setup) { setup->accept(); });
    dialog.setup_click();
    // The index must still have one root after the setup, not a second one beside the first.
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog.tree()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) chapters << root->child(i)->text(0);
    // Choosing a chapter shows its page.
    dialog.tree()->setCurrentItem(root->child(2));
    EXPECT_EQ(dialog.current_page(), 3);
  });
  EXPECT_EQ(roots, (std::vector<QString>{QStringLiteral("Spis treści")}));
  // The letters are added by the index; the writer's titles have none.
  EXPECT_EQ(chapters, (QStringList{"A. Chapter 1", "B. Chapter 2", "C. Chapter 3"}));
  std::remove(path.c_str());
}

TEST(RpPreview, StreamFilesFromAnEarlierRun) {
  Dialog_Fixture f;
  Tdlg_rp_preview dialog(&f.printer);
  const auto fonts = test_fonts();
  QString message;
  expect_message(&message);
  EXPECT_FALSE(dialog.execute_from_file(u"/nonexistent/PRN0001", 10, 10, 10, 10, fonts, {},
                                        print_preview, true, u"t", 1, 1, 0, 0));
  EXPECT_FALSE(message.isEmpty()) << "a missing stream file is told";

  // A custom drawing record of a stream from elsewhere draws and calls nothing.
  Ost_raport_buffer stream;
  // Opens a page by hand, as the put_ functions cover just the records within it.
  for (std::int32_t v : {static_cast<std::int32_t>(op_page), 1, -1, -1}) stream.add_int(v);
  put_custom_draw(stream, 0, 100, 7);
  put_font(stream, 0);
  // Records follow the custom one, so the reader has to step over exactly its length to find them.
  put_text(stream, u"After", {0, 200, 500, 300}, DT_LEFT, 0, 0);
  stream.add_int(op_end_of_report);
  const std::string path = ::testing::TempDir() + "rp_preview_custom.prn";
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // the dialog opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.get_data()),
             static_cast<std::streamsize>(stream.get_size()));
  int pages = -1;
  when_modal<Tdlg_rp_preview>([&](Tdlg_rp_preview* shown) {
    pages = shown->page_count();
    shown->reject();
  });
  // The result is true although the preview is rejected. The path is widened character by
  // character, which suits plain ASCII paths.
  EXPECT_TRUE(dialog.execute_from_file(std::u16string(path.begin(), path.end()), 10, 10, 10, 10,
                                       fonts, {}, print_preview, true, u"t", 1, 1, 0, 0));
  EXPECT_EQ(pages, 1);
  std::remove(path.c_str());
}

TEST(RpPreview, ADamagedStreamFileIsToldWithTheEnginesReason) {
  Dialog_Fixture f;
  Tdlg_rp_preview dialog(&f.printer);
  const auto fonts = test_fonts();
  // One page whose text record ends half-way.
  Ost_raport_buffer stream;
  for (std::int32_t v : {static_cast<std::int32_t>(op_page), 1, -1, -1}) stream.add_int(v);
  // Twelve bytes, while the fixed part of a text record alone takes nine integers, or 36 bytes.
  for (std::int32_t v : {static_cast<std::int32_t>(op_text), 0, 0}) stream.add_int(v);
  const std::string path = ::testing::TempDir() + "rp_preview_damaged.prn";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.get_data()),
             static_cast<std::streamsize>(stream.get_size()));
  QString message;
  expect_message(&message);
  // Printing directly means that no preview has to be closed; the message box is the one window
  // expected.
  EXPECT_FALSE(dialog.execute_from_file(std::u16string(path.begin(), path.end()), 10, 10, 10, 10,
                                        fonts, {}, print_direct, true, u"t", 1, 1, 0, 0));
  // The message opens with the dialog's own sentence and ends with the engine's reason, which says
  // that the record is incomplete. Whatever stands between them is left open.
  EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można odczytać pliku wydruku.")))
      << message.toStdString();
  EXPECT_TRUE(message.endsWith(QStringLiteral("rekord jest niepełny."))) << message.toStdString();
  std::remove(path.c_str());
}

TEST(RpPreview, AnUnwritablePdfWarnsAndTheDialogStaysOpen) {
  Dialog_Fixture f;
  QPrinter qprinter(QPrinter::HighResolution);
  qprinter.setOutputFormat(QPrinter::PdfFormat);
  // The folder does not exist, so the PDF cannot be created and the document fails to start.
  qprinter.setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
  Ost_printer printer(&qprinter, orientation_portrait);
  Tdlg_rp_preview dialog(&printer);
  QString message;
  bool open_after = false;
  const bool printed = run(dialog, {}, [&] {
    // Armed inside the open preview, right before the print attempt whose warning it closes.
    expect_message(&message);
    EXPECT_FALSE(dialog.print_click());
    // Read after the warning is gone and before run rejects the dialog, so it shows that the
    // failed print did not close it.
    open_after = dialog.isVisible();
  });
  EXPECT_FALSE(printed);
  EXPECT_TRUE(open_after);
  EXPECT_EQ(message.toStdString(), "Drukarka nie rozpoczęła drukowania.");
}

}  // namespace
}  // namespace reports
