/*
 * Drives the reporter from a report file to its outcome without network or mail program.
 * Report_Fixture lays out a report folder and redirects the configuration home, Recorded_Delivery
 * notes what would be sent or opened, and the callback given to run_reporter fills in the dialog
 * and returns the user's choice. The fixture has to come before set_endpoint, or the endpoint
 * would be written under the previous configuration home. The content window is tested on a dialog
 * built directly.
 */
#include "crash/error_report_dialog.h"

#include "app_test_support.h"
#include "foundation/library_text.h"
#include "ui/message_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <cstdlib>
#include <string>

namespace {

// A report folder as the writer leaves it, in its own temporary configuration home.
struct Report_Fixture {
  // Deletes the whole tree, the report folder included, when the fixture goes out of scope.
  QTemporaryDir home;
  QString folder;
  QString report_file;

  // config_home: the configuration folder to use; empty: one of its own.
  explicit Report_Fixture(const std::string& header_extra = {}, QString config_home = {}) {
    app_test::application();
    if (config_home.isEmpty()) config_home = home.path() + QStringLiteral("/config");
    // The variable belongs to the whole process and is not restored: it holds until the next
    // fixture sets its own.
    qputenv("XDG_CONFIG_HOME", config_home.toLocal8Bit());
    folder = home.path() + QStringLiteral("/crash/1-2");
    QDir().mkpath(folder);
    report_file = folder + QStringLiteral("/report.txt");
    QFile file(report_file);
    file.open(QIODevice::WriteOnly);
    // header_extra lands in the middle of the header, so each line in it must end with a newline;
    // otherwise the signal line would be glued to it.
    const std::string text = "build: release\ninstruction set: x86-64\n" + header_extra +
                             "signal: SIGSEGV\n\n=== opengl ===\nllvmpipe\n";
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    // There is always a picture beside the report, so tests that go through run_reporter start
    // with a screenshot on offer.
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    shot.save(folder + QStringLiteral("/screenshot.png"));
  }
};

// Takes the place of the network and the desktop and reports success for both. The functions it
// hands out capture this object, so it must outlive them and stay where it is.
struct Recorded_Delivery {
  int sends = 0;
  std::string report;
  std::string screenshot;
  QString opened;
  crash::Report_Delivery delivery() {
    crash::Report_Delivery d;
    d.send = [this](const std::string&, const std::string& text, const std::string& shot) {
      ++sends;
      report = text;
      screenshot = shot;
      return true;
    };
    d.open_url = [this](const QString& url) {
      opened = url;
      return true;
    };
    return d;
  }
};

// The settings object writes its changes when it is destroyed on return, so the reporter run that
// follows finds the value in the file. An empty value means no endpoint.
void set_endpoint(const QString& value) {
  QSettings settings(crash::common_settings_path(), QSettings::IniFormat);
  settings.setValue(QStringLiteral("ErrorReport.Endpoint"), value);
}

}  // namespace

TEST(ErrorReportDialog, HeadlineAndFieldsComeFromTheReportAndContactDataCarryOver) {
  Report_Fixture fixture("error tag: ost_error_tag_plugin\nplugin dll: libdemo_plugin.so\n");
  Recorded_Delivery recorded;
  set_endpoint(QStringLiteral("https://reports.invalid/upload"));
  // The callback replaces the modal loop: it acts as the user while the dialog is alive, and its
  // return value counts as the button pressed.
  crash::run_reporter(fixture.report_file, recorded.delivery(), [](Tfrm_error_report& dialog) {
    EXPECT_TRUE(dialog.lbl_error_bold->text().contains(QStringLiteral("libdemo_plugin.so")));
    EXPECT_TRUE(dialog.check_screenshot->isEnabled());
    dialog.edit_name->setText(QStringLiteral("Ann Lee"));
    dialog.edit_phone->setText(QString());
    dialog.memo_details->setPlainText(QStringLiteral("clicked the front view"));
    return int(Tfrm_error_report::result_send);
  });
  ASSERT_EQ(recorded.sends, 1);
  const crash::Crash_Report sent = crash::Crash_Report::parse(recorded.report);
  EXPECT_EQ(sent.header_field("plugin dll"), "libdemo_plugin.so");
  EXPECT_EQ(sent.header_field("contact name"), "Ann Lee");
  // With a name but no mail address, the sender is the name alone.
  EXPECT_EQ(sent.header_field("mail from"), "Ann Lee");
  EXPECT_FALSE(sent.has_header_field("contact email"));
  // A field left empty gives no header line at all, not a line with an empty value.
  EXPECT_FALSE(sent.has_header_field("contact phone"));
  EXPECT_EQ(sent.section("detail"), "clicked the front view");
  EXPECT_EQ(sent.section("opengl"), "llvmpipe");
  EXPECT_FALSE(recorded.screenshot.empty());
  // After a successful send the report folder is gone.
  EXPECT_FALSE(QDir(fixture.folder).exists());

  // The next report proposes the same contact data.
  Report_Fixture second({}, fixture.home.path() + QStringLiteral("/config"));
  // Built directly and never shown, so the contact data must already be filled in by the
  // constructor. The null image and the false argument lead to the disabled screenshot box and the
  // hidden continue button checked below.
  Tfrm_error_report dialog(crash::Crash_Report::parse("build: release\n"), QImage(), false,
                           QStringLiteral("0"));
  EXPECT_EQ(dialog.edit_name->text(), QStringLiteral("Ann Lee"));
  EXPECT_TRUE(dialog.edit_mail->text().isEmpty());
  EXPECT_FALSE(dialog.check_screenshot->isEnabled());
  EXPECT_FALSE(dialog.check_screenshot->isChecked());
  // isVisible would be false for any child of a dialog that was never shown; isVisibleTo tells
  // whether the button would appear with it.
  EXPECT_FALSE(dialog.btn_continue->isVisibleTo(&dialog));
}

TEST(ErrorReportDialog, UntickedScreenshotStaysHomeAndDontSendSendsNothing) {
  {
    Report_Fixture fixture;
    Recorded_Delivery recorded;
    set_endpoint(QStringLiteral("https://reports.invalid/upload"));
    crash::run_reporter(fixture.report_file, recorded.delivery(), [](Tfrm_error_report& dialog) {
      dialog.check_screenshot->setChecked(false);
      return int(Tfrm_error_report::result_send);
    });
    ASSERT_EQ(recorded.sends, 1);
    // An empty path is how send learns that there is no picture to post.
    EXPECT_TRUE(recorded.screenshot.empty());
  }
  {
    Report_Fixture fixture;
    Recorded_Delivery recorded;
    // With an endpoint set, only the user's choice can be what stops the sending.
    set_endpoint(QStringLiteral("https://reports.invalid/upload"));
    crash::run_reporter(fixture.report_file, recorded.delivery(), [](Tfrm_error_report&) {
      return int(Tfrm_error_report::result_dont_send);
    });
    EXPECT_EQ(recorded.sends, 0);
    EXPECT_TRUE(recorded.opened.isEmpty());
    // Declining removes the report as well; nothing stays on the disk.
    EXPECT_FALSE(QDir(fixture.folder).exists());
  }
}

TEST(ErrorReportDialog, SendWithoutEndpointOpensAMailThatNamesTheKeptFolder) {
  Report_Fixture fixture;
  Recorded_Delivery recorded;
  set_endpoint(QString());
  crash::run_reporter(fixture.report_file, recorded.delivery(), [](Tfrm_error_report& dialog) {
    dialog.edit_mail->setText(QStringLiteral("ann@example.com"));
    return int(Tfrm_error_report::result_send);
  });
  EXPECT_EQ(recorded.sends, 0);
  const QUrl mail(recorded.opened);
  EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
  // The body is percent-encoded inside the address, so it is fully decoded before the plain folder
  // path is looked for.
  EXPECT_TRUE(QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                  .contains(fixture.folder));
  // The folder stays where the mail says, with the report as it would have been sent.
  ASSERT_TRUE(QDir(fixture.folder).exists());
  QFile report(fixture.report_file);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  // The fixture's report has no contact line, so finding one proves that the file was rewritten
  // with what the user typed.
  EXPECT_TRUE(report.readAll().contains("contact email: ann@example.com"));
}

// With nothing that can carry the report (no endpoint, or one that fails, and no mail handler) the
// report stays with what the user typed, and a message in the user's language says where.
TEST(ErrorReportDialog, AReportThatCannotBeSentStaysAndTheMessageSaysWhere) {
  app_test::application();
  load_language(app_program_folder(), u"English");
  set_text_translator(lookup_text);
  // Both passes end in the same message by different ways: without an endpoint only the mail is
  // left to try, and with one the send fails first.
  for (const QString& endpoint : {QString(), QStringLiteral("https://reports.invalid/upload")}) {
    SCOPED_TRACE(endpoint.toStdString());
    Report_Fixture fixture;
    set_endpoint(endpoint);
    crash::Report_Delivery failing;
    failing.send = [](const std::string&, const std::string&, const std::string&) { return false; };
    failing.open_url = [](const QString&) { return false; };
    QString told;
    // The message runs a modal loop inside run_reporter, which does not return until it is closed.
    // The timer fires within that loop and answers in the user's place.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* message = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget());
      // Ticks that come while another window or none is active do nothing, and the timer tries
      // again 20 ms later.
      if (!message) return;
      told = message->message_text();
      QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
      message->grab().save(QStringLiteral(APP_PICTURES_DIR "/report_not_sent.png"));
      message->reject();
    });
    answer.start();
    crash::run_reporter(fixture.report_file, failing, [](Tfrm_error_report& dialog) {
      dialog.edit_mail->setText(QStringLiteral("ann@example.com"));
      return int(Tfrm_error_report::result_send);
    });
    answer.stop();
    ASSERT_TRUE(QDir(fixture.folder).exists());
    QFile report(fixture.report_file);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("contact email: ann@example.com"));
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(fixture.folder))) << told.toStdString();
    // Such a name would be an internal key and not a sentence meant for the user.
    EXPECT_FALSE(told.contains(QStringLiteral("ErrorReport."))) << told.toStdString();
  }
  // Translator and string table are global, so they are reset here for the tests that follow in
  // the same process.
  set_text_translator({});
  global_strings().clear();
}

TEST(ErrorReportDialog, ContentWindowShowsWhatWouldBeSent) {
  Report_Fixture fixture;
  QImage shot(32, 32, QImage::Format_RGB32);
  shot.fill(Qt::red);
  Tfrm_error_report dialog(crash::Crash_Report::parse("build: release\n"), shot, false,
                           QStringLiteral("0"));
  dialog.memo_details->setPlainText(QStringLiteral("steps"));
  std::string shown;
  bool with_picture = false;
  // Builds the content window from the dialog's current state but never shows it: its constructor
  // has already filled the text and the picture, which can be read at once.
  dialog.show_content = [&](Tfrm_error_report& d) {
    Tfrm_error_report_content content(d.fill_report_fields().text(),
                                      d.screenshot_appended() ? d.screenshot() : QImage(), &d);
    shown = content.memo->toPlainText().toStdString();
    with_picture = content.image->pixmap().isNull() == false;
  };
  // Emits the signal that a click on the link would, so the label's own connection to show_content
  // is tested too.
  dialog.lbl_show_raport_content->linkActivated(QStringLiteral("#"));
  EXPECT_NE(shown.find("=== detail ===\nsteps"), std::string::npos);
  // The sender line is there although no contact data was typed, since it falls back to user and
  // host.
  EXPECT_NE(shown.find("mail from: "), std::string::npos);
  // Nothing ticks the screenshot box here, so this also relies on it being ticked from the start
  // when a picture is given.
  EXPECT_TRUE(with_picture);
}
