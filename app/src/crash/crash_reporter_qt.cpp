/*
 * Connects the Qt program to the crash writer. At start-up it hands over the set-up, the OpenGL
 * text and a screenshot callback, and wraps event delivery so that an escaping exception ends in
 * report_escaped_exception, which does not return. Once the main window exists, set_report_window
 * renews the texts and stores the window for grab_window. run_crash_reporter is the entry point
 * for the separate process that shows the report.
 */
#include "crash_reporter_qt.h"

#include "crash_writer.h"
#include "error_report_dialog.h"

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "foundation/localisation.h"
#include "foundation/version_info.h"
#include "main_window.h"
#include "ribbon_table.h"
#include "ui/ribbon/ribbon.h"
#include "render/gl_info_texts.h"
#include "workspace_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <unistd.h>

#include <climits>

namespace crash {
namespace {

// Becomes null by itself when the widget is destroyed, so grab_window does not meet a dangling
// pointer.
QPointer<QWidget> report_window;

// readlink writes no terminator, so the string is built from the returned length; empty when the
// link cannot be read.
std::string own_program_path() {
  char path[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void grab_window(const std::string& png_path) {
  // Only the main thread may paint a widget; other threads' reports go without a picture.
  if (!report_window || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  report_window->grab().save(QString::fromStdString(png_path), "PNG");
}

}  // namespace

QString report_root() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::tempPath();
  return data + QStringLiteral("/Corvane View/crash");
}

void install_program_crash_reporter(const QStringList& reporter) {
  Crash_Setup setup;
  setup.report_root = report_root().toStdString();
  // Only the program and its first arguments go in here: install_crash_reporter appends
  // "-crash_report" and the report's path itself.
  if (reporter.isEmpty()) setup.reporter.push_back(own_program_path());
  for (const QString& argument : reporter) setup.reporter.push_back(argument.toStdString());
  bool prerelease = false;
  try {
    // A version that cannot be read counts as a plain release and does not stop the installation.
    prerelease = VersionInfo().is_prerelease();
  } catch (const Version_Exception&) {
  }
  setup.build = prerelease ? "release beta" : "release";
  setup.compile_timestamp = build_timestamp();
  setup.language = utf16_to_utf8(global_strings().language_id());
  install_crash_reporter(setup);
  // Fetched now because the signal handler can only write out text that already lies in fixed
  // storage.
  set_opengl_text(utf16_to_utf8(opengl_info_text()));
  set_screenshot_hook(grab_window);
  // Event handlers run inside deliver(), whose result is passed on. Exceptions must not travel on
  // through Qt's event loop, so they stop here; both catch branches end the process and thus need
  // no return value.
  Program_Application::set_notify_hook(
      [](QObject*, QEvent*, const Program_Application::Deliver& deliver) -> bool {
        try {
          return deliver();
        } catch (const std::exception& error) {
          report_escaped_exception(error.what());
        } catch (...) {
          report_escaped_exception(nullptr);
        }
      });
}

void set_report_window(QWidget* window) {
  report_window = window;
  // The window comes after the language and the view's driver: both are known now.
  set_language(utf16_to_utf8(global_strings().language_id()));
  set_opengl_text(utf16_to_utf8(opengl_info_text()));
  // Another process can read a window by its id only on X11.
  const bool x11 = QGuiApplication::platformName() == QStringLiteral("xcb");
  // A null window is tested before winId() is called, and it stores 0 just as a platform other
  // than X11 does.
  set_window_id(window && x11 ? static_cast<unsigned long>(window->winId()) : 0);
}

void report_escaped_exception(const char* what) {
  // The writer puts its stored copy into the report, so the copy is renewed before the report is
  // written.
  set_opengl_text(utf16_to_utf8(opengl_info_text()));
  report_exception_and_exit(what ? what : "unknown exception");
}

void arm_test_exception(Tfrm_ifc_view& window) {
  for (const Ribbon_Row& row : ribbon_table()) {
    // Link rows are skipped before their command is looked at.
    if (row.kind == Ribbon_Kind::link || !commands::is_look_along(row.command.run)) continue;
    // Rows for which the window has no control (id 0) are left out. The thrown int is no
    // std::exception, so it takes the catch (...) branch and is reported as "unknown exception".
    if (const int id = window.control(row.name))
      window.get_ribbon()->on_click(id, [](int) { throw 1; });
  }
}

int run_crash_reporter(const QString& report_file) {
  return run_reporter(report_file, default_delivery());
}

}  // namespace crash
