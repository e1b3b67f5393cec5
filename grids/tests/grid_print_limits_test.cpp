// Printouts that fail under lowered process limits. A program of its own: its cases lower the
// process's file limits below what the sanitizers' runtime needs, so they run only in a build
// without sanitizers, which need not build the other grid tests for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/sanitizer_build.h"
#include "grid_test_support.h"
#include "grids/grid_print.h"
#include "ui/message_dialog.h"

namespace {

using grid_test::Test_Grid;

// Each way a print can fail tells the user once (or, cancelled, not at all), answers false and
// writes no file.
TEST(GridPrint, FailedAndCancelledPrintsPrintNothing) {
  enum Failure { cancelled_dialog, no_engine, stream_not_written };
  struct Case {
    const char* what;
    Failure failure;
    const char* message;
  };
  const Case cases[] = {
      {"the print dialog cancelled", cancelled_dialog, nullptr},
      {"no temporary file for the engine", no_engine,
       "Nie można utworzyć wydruku: brak miejsca na plik tymczasowy."},
      {"the stream cannot be written", stream_not_written,
       "Nie można zapisać wydruku do pliku tymczasowego."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#if CORVANE_ADDRESS_SANITIZER
    // The sanitizers' own runtime needs descriptors and file room while it checks: under the
    // lowered limits it reports false faults. Those cases run in the plain build.
    if (c.failure != cancelled_dialog) continue;
#endif
    Test_Grid t(4, 300);
    const std::string path =
        ::testing::TempDir() + "grid_print_failure-" + std::to_string(::getpid()) + ".pdf";
    std::remove(path.c_str());
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(QString::fromStdString(path));
    reports::Ost_printer printer(&qprinter, reports::orientation_portrait);
    GridPrintRaport report(t.grid, printer);
    report.options().print_type = reports::print_direct;
    if (c.failure != cancelled_dialog) {
      report.before_print = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) { ok = true; };
    }
    bool after = false;
    report.after_print = [&](GridPrintRaport&, GridPrintRaportOptions&) { after = true; };

    // Limits that make the next file fail, as a full disk or a folder out of handles would.
    struct rlimit files {};
    struct rlimit sizes {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &sizes), 0);
    auto restore_limits = [&] {
      setrlimit(RLIMIT_NOFILE, &files);
      setrlimit(RLIMIT_FSIZE, &sizes);
    };
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);

    std::vector<std::string> messages;
    int dialogs = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = dynamic_cast<Tdlg_message*>(modal)) {
        restore_limits();
        messages.push_back(box->message_text().toStdString());
        box->reject();
      } else if (auto* dialog = dynamic_cast<QPrintDialog*>(modal)) {
        ++dialogs;
        dialog->reject();
      }
    });
    poll.start(10);
    if (c.failure == no_engine) {
      struct rlimit none = files;
      none.rlim_cur = 3;  // every descriptor past the standard streams is refused
      ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    } else if (c.failure == stream_not_written) {
      struct rlimit small = sizes;
      small.rlim_cur = 2000;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const bool printed = report.print(u"Failing");
    restore_limits();
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(printed);
    EXPECT_EQ(dialogs, c.failure == cancelled_dialog ? 1 : 0);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];  // the engine may add why
    }
    EXPECT_EQ(after, c.failure != cancelled_dialog) << "the after-hook follows every printout run";
    EXPECT_NE(access(path.c_str(), F_OK), 0);
  }
}

}  // namespace
