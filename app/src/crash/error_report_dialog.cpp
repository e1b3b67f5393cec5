/*
 * Shows a written error report to the user and sends it, or discards it, as the user decides.
 * run_reporter drives the whole path: it reads the handoff notes beside the report, grabs the
 * failed program's window, lets that process go, and then opens the dialog on the parsed report.
 * The dialog merges the contact fields and the description into a copy of the report, which both
 * the preview and send_report use. Sending tries an HTTPS upload first, then a mail draft, then a
 * message naming the folder. The report's folder is the shared state, and its removal at the end
 * depends on what send_report returns.
 */
#include "error_report_dialog.h"

#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "foundation/gui/qt_text.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <curl/curl.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

QString tr_text(const char* key, const char16_t* default_text) {
  return to_qstring(translate_text(key, default_text));
}

// One row of the dialog's label table. The row's position gives both the label's place in the
// layout and its index in labels_, so the constructor and set_texts must walk the table in the
// same order.
struct Label_Text {
  const char* key;
  const char16_t* default_text;
  bool bold;
};

// The dialog's fixed labels, top to bottom.
constexpr Label_Text label_texts[] = {
    {"ErrorReport.Apology",
     u"Przepraszamy za utrudnienia. Raport błędów został pomyślnie wygenerowany. Raport ten "
     u"można wysłać do firmy Ostrel za pomocą przycisku Wyślij Raport.",
     false},
    {"ErrorReport.Benefits", u"Korzyści z wysłania raportu błędów", true},
    {"ErrorReport.Benefit1", u"\u2022 Szybko sprawdzimy możliwą przyczynę błędu.", false},
    {"ErrorReport.Benefit2",
     u"\u2022 Szczegóły podane poniżej pozwolą nam zdiagnozować przyczynę problemu i znaleźć "
     u"rozwiązanie.",
     false},
    {"ErrorReport.Benefit3",
     u"\u2022 Jeżeli zostaną dołączone dane kontaktowe, Ostrel może poinformować zgłaszającego "
     u"błąd o jego rozwiązaniu lub kontaktować się w sprawie raportu.",
     false},
    {"ErrorReport.Contact", u"Dane kontaktowe:", false},
    {"ErrorReport.NameSurname", u"Imię i nazwisko:", false},
    {"ErrorReport.Mail", u"Adres email:", false},
    {"ErrorReport.Phone", u"Telefon:", false},
    {"ErrorReport.Details", u"Szczegóły", true},
    {"ErrorReport.DetailsDescription",
     u"Podanie opisu powstania problemu krok po kroku pomoże nam w rozwiązaniu problemu:", false},
};
// Indexes into label_texts, counted from 0: the apology is 0, the contact heading 5, the name 6.
// Adding or removing a row above these three means changing the numbers, or the edit fields pair
// up with the wrong labels.
constexpr int label_name = 6, label_mail = 7, label_phone = 8;

constexpr unsigned message_icon_warning = 0x30;

// Default for both the plug-in and the program headline; set_texts puts the plug-in's or the
// module's name in place of the %s.
constexpr const char16_t* error_in_program_default =
    u"Problem z oprogramowaniem spowodował nieoczekiwany błąd w %s.";

// Gives an empty string when the user id has no passwd entry. The name is copied into the result,
// because getpwuid returns storage that a later call may overwrite.
std::string user_name() {
  if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_name;
  return {};
}

// The buffer starts zeroed and gethostname is offered one byte less than its size, so the name
// stays terminated even if a long one is cut. A failure gives an empty string.
std::string computer_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// A file that cannot be opened gives an empty string, the same as an empty file. run_reporter
// relies on this: without a handoff file the defaults of Handoff stay in force.
std::string read_text_file(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Without a write function libcurl would print the server's answer to standard output. The full
// byte count must be returned, since a smaller one makes libcurl abort the transfer as a write
// error.
size_t discard_answer(char*, size_t size, size_t count, void*) { return size * count; }

// Posts the report as a form with a "report" file part and, if a path is given, a "screenshot"
// part. It blocks the caller until the transfer ends or the timeout of 60 seconds runs out. False
// covers a refused address, a transfer error and any HTTP status outside 200 to 299; the caller
// then falls back to mail.
bool post_report(const std::string& endpoint, const std::string& report,
                 const std::string& screenshot_path) {
  // Reports go only to a configured HTTPS address, checked like any download.
  if (endpoint.rfind("https://", 0) != 0) return false;
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  curl_mime* form = curl_mime_init(curl);
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, "report");
  curl_mime_data(part, report.data(), report.size());
  curl_mime_filename(part, "report.txt");
  if (!screenshot_path.empty()) {
    part = curl_mime_addpart(form);
    curl_mime_name(part, "screenshot");
    curl_mime_filedata(part, screenshot_path.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_URL, endpoint.c_str());
  // Holds libcurl itself to HTTPS, in addition to the prefix test above. Redirects are not
  // followed by default, so an answer such as 302 counts as not sent.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard_answer);
  const CURLcode code = curl_easy_perform(curl);
  // Stays 0 when no response arrived, which the range test below rejects.
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The easy handle refers to the form during the transfer, so the form may be freed only after
  // curl_easy_perform has returned.
  curl_mime_free(form);
  curl_easy_cleanup(curl);
  return code == CURLE_OK && status >= 200 && status < 300;
}

QString setting_text(QSettings& settings, const char* name) {
  return settings.value(QString::fromLatin1(name)).toString();
}

}  // namespace

namespace crash {

// Connects delivery to the network and the desktop. Both steps are replaceable function objects,
// and send_report checks each for being empty before it calls it, so a caller can leave one out.
Report_Delivery default_delivery() {
  Report_Delivery delivery;
  delivery.send = post_report;
  delivery.open_url = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
  return delivery;
}

// One INI file holds both the contact data, which the dialog loads and saves, and the upload
// address that send_report reads. With the usual configuration folder it lies under ~/.config.
QString common_settings_path() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Ostrel/Common.conf");
}

}  // namespace crash

// Builds all widgets without text, then calls set_texts, which needs every label and button to
// exist, and load_contact, which needs the three edits. A null screenshot is allowed and turns the
// screenshot option off.
Tfrm_error_report::Tfrm_error_report(crash::Crash_Report report, QImage screenshot,
                                     bool can_continue, QString module_text, QWidget* parent)
    : QDialog(parent),
      report_(std::move(report)),
      screenshot_(std::move(screenshot)),
      can_continue_(can_continue),
      module_text_(std::move(module_text)) {
  setObjectName(QStringLiteral("frm_error_report"));
  setFixedSize(600, 563);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  pnl_logo_ = new QWidget(this);
  pnl_logo_->setFixedHeight(76);
  pnl_logo_->hide();
  outer->addWidget(pnl_logo_);

  auto* pnl_main = new Ost_Panel(this);
  pnl_main->set_bevel_outer(Bevel_Cut::none);
  auto* main_layout = new QVBoxLayout(pnl_main);
  main_layout->setContentsMargins(16, 12, 16, 8);
  lbl_error_bold = new QLabel(pnl_main);
  lbl_error_bold->setWordWrap(true);
  QFont bold = lbl_error_bold->font();
  bold.setBold(true);
  lbl_error_bold->setFont(bold);
  main_layout->addWidget(lbl_error_bold);
  auto* contact_grid = new QGridLayout();
  edit_name = new QLineEdit(pnl_main);
  edit_mail = new QLineEdit(pnl_main);
  edit_phone = new QLineEdit(pnl_main);
  // Creates the labels in table order. The name, mail and phone rows go into a grid, with the row
  // number taken from the index: the phone is 8 - 6 = row 2. The grid joins the main layout at the
  // phone row, which places it between the contact heading and the details heading.
  for (int i = 0; i < static_cast<int>(std::size(label_texts)); ++i) {
    auto* label = new QLabel(pnl_main);
    label->setWordWrap(true);
    if (label_texts[i].bold) label->setFont(bold);
    labels_[i] = label;
    if (i == label_name || i == label_mail || i == label_phone) {
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      label->setWordWrap(false);
      QLineEdit* edit = i == label_name ? edit_name : i == label_mail ? edit_mail : edit_phone;
      label->setBuddy(edit);
      contact_grid->addWidget(label, i - label_name, 0);
      contact_grid->addWidget(edit, i - label_name, 1);
      if (i == label_phone) main_layout->addLayout(contact_grid);
      continue;
    }
    main_layout->addWidget(label);
  }
  memo_details = new QPlainTextEdit(pnl_main);
  memo_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  main_layout->addWidget(memo_details, 1);
  check_screenshot = new QCheckBox(pnl_main);
  // Ticked by default when there is a picture; without one the box is both cleared and disabled,
  // so it cannot be ticked.
  check_screenshot->setChecked(!screenshot_.isNull());
  check_screenshot->setEnabled(!screenshot_.isNull());
  main_layout->addWidget(check_screenshot);
  outer->addWidget(pnl_main, 1);

  auto* pnl_bottom = new Ost_Panel(this);
  pnl_bottom->setFixedHeight(43);
  auto* bottom = new QHBoxLayout(pnl_bottom);
  bottom->setContentsMargins(16, 6, 16, 6);
  lbl_show_raport_content = new QLabel(pnl_bottom);
  lbl_show_raport_content->setTextFormat(Qt::RichText);
  connect(lbl_show_raport_content, &QLabel::linkActivated, this,
          [this](const QString&) { lbl_show_raport_content_on_click(); });
  bottom->addWidget(lbl_show_raport_content);
  bottom->addStretch(1);
  btn_send = new QPushButton(pnl_bottom);
  btn_send->setFont(bold);
  btn_send->setDefault(true);
  btn_dont_send = new QPushButton(pnl_bottom);
  btn_continue = new QPushButton(pnl_bottom);
  btn_continue->setVisible(false);
  bottom->addWidget(btn_send);
  bottom->addWidget(btn_dont_send);
  bottom->addWidget(btn_continue);
  connect(btn_send, &QPushButton::clicked, this, [this] { done(result_send); });
  connect(btn_dont_send, &QPushButton::clicked, this, [this] { done(result_dont_send); });
  connect(btn_continue, &QPushButton::clicked, this, [this] { done(result_continue); });
  outer->addWidget(pnl_bottom);

  // The default preview, held in a replaceable member. It rebuilds the report at each click, so it
  // shows the fields as they are filled at that moment, and passes an empty image when the user
  // has unticked the screenshot.
  show_content = [](Tfrm_error_report& dialog) {
    Tfrm_error_report_content content(dialog.fill_report_fields().text(),
                                      dialog.screenshot_appended() ? dialog.screenshot() : QImage(),
                                      &dialog);
    content.exec();
  };

  set_texts();
  btn_continue->setVisible(can_continue_);
  load_contact();
}

// Saves the contact data however the dialog was closed, also when the report is not sent. The
// edits still exist here, because the base class deletes the child widgets only after this body
// has run.
Tfrm_error_report::~Tfrm_error_report() { save_contact(); }

void Tfrm_error_report::set_texts() {
  setWindowTitle(tr_text("ErrorReport.Title", u"Raportowanie błędów"));
  // A report of a plug-in's failure names the plug-in; the name goes into the one "%s" only.
  const std::string plugin = report_.header_field("plugin dll");
  std::u16string headline;
  if (!plugin.empty()) {
    headline = crash::substitute_name(translate_text("ErrorInPlugin", error_in_program_default),
                                      utf8_to_utf16(plugin));
  } else {
    // The program's headline (the table's "ErrorReport.ErrorInProgram" takes this text).
    headline = crash::substitute_name(translate_text("ErrorInProgram", error_in_program_default),
                                      module_text_.toStdU16String());
  }
  lbl_error_bold->setText(to_qstring(headline));
  for (int i = 0; i < static_cast<int>(std::size(label_texts)); ++i) {
    labels_[i]->setText(tr_text(label_texts[i].key, label_texts[i].default_text));
  }
  check_screenshot->setText(
      tr_text("ErrorReport.AppendScreenshot", u" Dołącz zrzut ekranu do raportu błędów"));
  // The label is rich text, so the translation is escaped to keep characters such as < or & from
  // being read as markup. The "#" target leads nowhere; it is there to make the label emit
  // linkActivated.
  lbl_show_raport_content->setText(
      QStringLiteral("<a href=\"#\">") +
      tr_text("ErrorReport.ShowReportContent", u"Pokaż zawartość raportu błędów").toHtmlEscaped() +
      QStringLiteral("</a>"));
  btn_send->setText(tr_text("ErrorReport.Send", u"Wyślij Raport"));
  btn_dont_send->setText(tr_text("ErrorReport.DontSend", u"Nie wysyłaj"));
  btn_continue->setText(tr_text("ErrorReport.Continue", u"Kontynuuj"));
}

void Tfrm_error_report::load_contact() {
  QSettings settings(crash::common_settings_path(), QSettings::IniFormat);
  edit_name->setText(setting_text(settings, "ErrorReport.ContactName"));
  edit_mail->setText(setting_text(settings, "ErrorReport.ContactMail"));
  edit_phone->setText(setting_text(settings, "ErrorReport.ContactPhone"));
}

void Tfrm_error_report::save_contact() {
  QSettings settings(crash::common_settings_path(), QSettings::IniFormat);
  settings.setValue(QStringLiteral("ErrorReport.ContactName"), edit_name->text());
  settings.setValue(QStringLiteral("ErrorReport.ContactMail"), edit_mail->text());
  settings.setValue(QStringLiteral("ErrorReport.ContactPhone"), edit_phone->text());
  settings.sync();  // failures are ignored: the report matters more than the contact data
}

std::string Tfrm_error_report::mail_from_text() const {
  return crash::mail_from_text(edit_name->text().toStdString(), edit_mail->text().toStdString(),
                               user_name(), computer_name());
}

// The null test repeats what the disabled box already implies, so the answer does not depend on
// the state of the widget alone.
bool Tfrm_error_report::screenshot_appended() const {
  return !screenshot_.isNull() && check_screenshot->isChecked();
}

// Works on a copy, so report_ stays as it was parsed and each call starts from it with the current
// field contents. The preview and send_report both take their text from here, which keeps what the
// user is shown in step with what is sent.
crash::Crash_Report Tfrm_error_report::fill_report_fields() const {
  crash::Crash_Report report = report_;
  report.set_header_field("contact name", edit_name->text().toStdString());
  report.set_header_field("contact email", edit_mail->text().toStdString());
  report.set_header_field("contact phone", edit_phone->text().toStdString());
  report.set_header_field("mail from", mail_from_text());
  report.set_section("detail", memo_details->toPlainText().toStdString());
  return report;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Skipping them keeps the focus where the user left it.
void Tfrm_error_report::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) form_show();
}

// Puts the focus on the first empty contact field, in the order name, mail, phone. With a saved
// name but no mail address the cursor starts in the mail field; with all three filled it starts in
// the description.
void Tfrm_error_report::form_show() {
  for (QLineEdit* edit : {edit_name, edit_mail, edit_phone}) {
    if (edit->text().isEmpty()) {
      edit->setFocus();
      return;
    }
  }
  memo_details->setFocus();
}

void Tfrm_error_report::lbl_show_raport_content_on_click() {
  if (show_content) show_content(*this);
}

// The tabs are added without titles and set_texts names them by index, so the order of the two
// addTab calls must match it: 0 is the report text, 1 the screenshot.
Tfrm_error_report_content::Tfrm_error_report_content(const std::string& report_text,
                                                     const QImage& screenshot, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frm_error_report_content"));
  resize(712, 576);
  auto* layout = new QVBoxLayout(this);
  page = new QTabWidget(this);
  memo = new QPlainTextEdit(page);
  memo->setReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setFont(QFont(QStringLiteral("Courier New")));
  image = new QLabel(page);
  image->setAlignment(Qt::AlignCenter);
  page->addTab(memo, QString());
  page->addTab(image, QString());
  layout->addWidget(page, 1);
  btn_close = new QPushButton(this);
  btn_close->setDefault(true);
  connect(btn_close, &QPushButton::clicked, this, [this] { done(2); });
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(btn_close);
  layout->addLayout(row);
  set_texts();
  show_report(report_text);
  show_screenshot(screenshot);
}

void Tfrm_error_report_content::set_texts() {
  setWindowTitle(tr_text("ErrorReport.ReportContent", u"Zawartość raportu błędów"));
  btn_close->setText(tr_text("common.close", u"Zamknij"));
  page->setTabText(0, tr_text("ErrorReport.ErrorReport", u"Raport błędów"));
  page->setTabText(1, tr_text("ErrorReport.Screenshot", u"Zrzut ekranu"));
}

void Tfrm_error_report_content::show_report(const std::string& report_text) {
  memo->setPlainText(QString::fromStdString(report_text));
}

// Fits the picture into 680 x 480 with its proportions kept: 1920 x 1080 becomes 680 wide and
// about 382 high. A smaller picture is enlarged to the same box. A null image clears the tab
// instead.
void Tfrm_error_report_content::show_screenshot(const QImage& screenshot) {
  if (screenshot.isNull()) {
    image->clear();
    return;
  }
  image->setPixmap(QPixmap::fromImage(screenshot.scaled(680, 480, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation)));
}

namespace crash {
namespace {

// What the failed process passes on through handoff.txt. The defaults mean that there is no window
// to grab and no descriptor to close.
struct Handoff {
  unsigned long window = 0;
  int notify_fd = -1;
};

// Reads pairs of a name and a number, such as "window 4194311" and "notify_fd 5", in any order.
// Unknown words are passed over one at a time. A number that does not parse puts the stream into
// failure, which ends the loop and leaves the remaining fields at their defaults.
Handoff read_handoff(const QString& path) {
  Handoff handoff;
  std::istringstream lines(read_text_file(path));
  std::string name;
  while (lines >> name) {
    if (name == "window") lines >> handoff.window;
    else if (name == "notify_fd") lines >> handoff.notify_fd;
  }
  return handoff;
}

// Tells the failed process that the screenshot is taken, so it may end.
void release_failed_process(int fd) {
  // The number comes from a text file, so it is checked before use: above 2 to spare the standard
  // streams, open in this process, and a pipe. The default of -1 fails the first test. Closing the
  // descriptor is itself the signal, as a reader at the other end sees end of file once no writer
  // is left.
  struct stat info {};
  if (fd > 2 && ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) ::close(fd);
}

// Sends the report as the dialog filled it; false when it could not be sent. A report the user
// asked to send is never lost: it stays in its folder, which the mail fallback names, or which
// the user is told of when no mail could be opened either.
bool send_report(const Tfrm_error_report& dialog, const QString& report_file,
                 const Report_Delivery& delivery) {
  const QString folder = QFileInfo(report_file).absolutePath();
  const QString screenshot_file = folder + QStringLiteral("/screenshot.png");
  const std::string text = dialog.fill_report_fields().text();
  const std::string shot =
      dialog.screenshot_appended() ? screenshot_file.toStdString() : std::string();
  QSettings settings(common_settings_path(), QSettings::IniFormat);
  const std::string endpoint =
      settings.value(QStringLiteral("ErrorReport.Endpoint")).toString().toStdString();
  // With no address configured, the mail path below is taken at once. True tells run_reporter that
  // the folder may be deleted, so it is returned only after an accepted upload.
  if (!endpoint.empty() && delivery.send && delivery.send(endpoint, text, shot)) return true;

  // The mail cannot carry files: it names the folder, which keeps the report as it would have
  // been sent.
  QFile out(report_file);
  // Replaces the report on disk with the text that includes the contact data and description, as
  // those otherwise exist only in the dialog. If the file cannot be opened for writing, the report
  // stays there as it was first written.
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    out.write(text.data(), static_cast<qint64>(text.size()));
    out.close();
  }
  // The user unticked the picture, so it must not remain in the folder that the mail points to.
  if (!dialog.screenshot_appended()) QFile::remove(screenshot_file);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"),
                     tr_text("ErrorReport.MailSubject", u"Raport błędów z ") + QStringLiteral("0"));
  query.addQueryItem(QStringLiteral("body"),
                     tr_text("ErrorReport.MailBody", u"Raport błędów w załączniku") +
                         QStringLiteral("\n") + QDir::toNativeSeparators(folder));
  QUrl mail(QStringLiteral("mailto:") + QString::fromLatin1(support_mail));
  mail.setQuery(query);
  // An opened mail draft still counts as not sent: the user has yet to attach the files, and
  // returning true would have the folder deleted first.
  if (delivery.open_url && delivery.open_url(mail.toString())) return false;
  show_message_dialog(
      substitute_name(translate_text("ErrorReport.NotSent",
                                     u"Nie udało się wysłać raportu błędów. Raport pozostaje w "
                                     u"folderze %s"),
                      QDir::toNativeSeparators(folder).toStdU16String()),
      translate_text("ErrorReport.Title", u"Raportowanie błędów"), message_icon_warning, {},
      translate_text("warning.ok", u"OK"));
  return false;
}

}  // namespace

// Runs the reporter for one report file and returns 0 whatever the user chose. An empty run_dialog
// means the dialog's own exec; otherwise the given function decides the result, without a modal
// loop being required.
int run_reporter(const QString& report_file, const Report_Delivery& delivery,
                 const std::function<int(Tfrm_error_report&)>& run_dialog) {
  const QString folder = QFileInfo(report_file).absolutePath();
  const QString screenshot_file = folder + QStringLiteral("/screenshot.png");
  const Handoff handoff = read_handoff(folder + QStringLiteral("/handoff.txt"));
  QImage screenshot;
  // The grab has to come before release_failed_process, because the window belongs to the failed
  // process and disappears with it. A screenshot already in the folder is kept and used instead.
  if (handoff.window != 0 && !QFile::exists(screenshot_file)) {
    // Only where the display lets one program read another's window (X11).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QPixmap grab = screen->grabWindow(handoff.window);
      if (!grab.isNull()) grab.save(screenshot_file, "PNG");
    }
  }
  // Called whether or not a grab was made, and before the dialog opens, so that the failed process
  // does not wait for the user to finish typing.
  release_failed_process(handoff.notify_fd);
  // Loading from the file covers a fresh grab and an existing picture alike. If there is no file,
  // the image stays null and the dialog disables its screenshot box.
  screenshot.load(screenshot_file);

  const crash::Crash_Report report = crash::Crash_Report::parse(read_text_file(report_file));
  bool keep_folder = false;
  {
    // The dialog must still exist while send_report runs, since that reads its fields; the inner
    // block then destroys it, which saves the contact data, before the folder is dealt with.
    Tfrm_error_report dialog(report, screenshot, false, QStringLiteral("0"));
    const int result = run_dialog ? run_dialog(dialog) : dialog.exec();
    if (result == Tfrm_error_report::result_send) {
      keep_folder = !send_report(dialog, report_file, delivery);
    }
  }
  // Removes the report, the screenshot and the handoff file together. This happens after a
  // successful upload and also for any result other than sending; the folder survives only when
  // the user asked to send and the upload did not succeed.
  if (!keep_folder) QDir(folder).removeRecursively();
  return 0;
}

}  // namespace crash
