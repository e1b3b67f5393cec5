#pragma once
// The program's side of crash reporting: the report folder and the reporter's command, the
// exceptions that reach the event loop, the window's screenshot, and the reporter process itself
// (`corvane-view -crash_report REPORT_FILE`).

#include <QString>
#include <QStringList>

class QObject;
class QEvent;
class QWidget;
class Tfrm_ifc_view;

namespace crash {

// Where reports go: $XDG_DATA_HOME/Corvane View/crash, else the temporary folder.
QString report_root();

// Prepares the writer (build, timestamp, language, the reporter: this program with
// "-crash_report"), installs the signal and terminate handlers and catches the exceptions that
// escape event handlers. reporter overrides the program started and its first arguments (tests:
// a stub).
void install_program_crash_reporter(const QStringList& reporter = {});

// The main window whose picture goes with a report, and whose X11 id the reporter of a signal
// report grabs; null when gone.
void set_report_window(QWidget* window);

// Called when an exception escapes an event handler: the report is written with the window's
// picture, the reporter started, and the process ends with exit code 1.
[[noreturn]] void report_escaped_exception(const char* what);

// "-test_exception": the standard-view buttons throw an int, to try the reporter as a user would.
void arm_test_exception(Tfrm_ifc_view& window);

// The reporter process: shows the dialog for the report and gives the exit code.
int run_crash_reporter(const QString& report_file);

}  // namespace crash
