#pragma once
// The reporter's dialogs: the report dialog, where the user adds contact data and a description
// and decides whether the report is sent, and the content window that shows exactly what would
// be sent. They run in the reporter process (`-crash_report REPORT_FILE`), never in the failed one.

#include "crash_report.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Ost_Panel;

namespace crash {

// How a report leaves the machine; each is replaceable in tests.
struct Report_Delivery {
  // Posts the report (and the screenshot when its path is not empty) to an HTTPS endpoint.
  std::function<bool(const std::string& endpoint, const std::string& report,
                     const std::string& screenshot_path)>
      send;
  // Opens an address with the desktop (the mail fallback's mailto:).
  std::function<bool(const QString& url)> open_url;
};

// The default delivery: libcurl POST over HTTPS only, the desktop's URL handler.
Report_Delivery default_delivery();

// Where the contact data and the endpoint live: the shared INI of the maker's programs.
QString common_settings_path();

// The mail fallback's recipient.
inline constexpr const char* support_mail = "support@corvane.example";

}  // namespace crash

class Tfrm_error_report : public QDialog {
 public:
  enum Result { result_send = 1, result_dont_send = 8, result_continue = 11 };

  // report: the report as written; screenshot: null when there is none (the box is then unticked
  // and disabled).
  Tfrm_error_report(crash::Crash_Report report, QImage screenshot, bool can_continue,
                    QString module_text, QWidget* parent = nullptr);
  ~Tfrm_error_report() override;

  void set_texts();
  void load_contact();
  void save_contact();
  // The report as it would be sent now: contact fields, the description, the sender.
  crash::Crash_Report fill_report_fields() const;
  std::string mail_from_text() const;
  bool screenshot_appended() const;
  const QImage& screenshot() const { return screenshot_; }

  QLineEdit* edit_name = nullptr;
  QLineEdit* edit_mail = nullptr;
  QLineEdit* edit_phone = nullptr;
  QPlainTextEdit* memo_details = nullptr;
  QCheckBox* check_screenshot = nullptr;
  QPushButton* btn_send = nullptr;
  QPushButton* btn_dont_send = nullptr;
  QPushButton* btn_continue = nullptr;
  QLabel* lbl_error_bold = nullptr;
  QLabel* lbl_show_raport_content = nullptr;

  // Opens the content window; replaceable so tests can look at it without a modal loop.
  std::function<void(Tfrm_error_report&)> show_content;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void form_show();
  void lbl_show_raport_content_on_click();

  crash::Crash_Report report_;
  QImage screenshot_;
  bool can_continue_ = false;
  QString module_text_;
  QWidget* pnl_logo_ = nullptr;
  QLabel* labels_[13] = {};
};

class Tfrm_error_report_content : public QDialog {
 public:
  Tfrm_error_report_content(const std::string& report_text, const QImage& screenshot,
                            QWidget* parent = nullptr);
  void set_texts();
  void show_report(const std::string& report_text);
  void show_screenshot(const QImage& screenshot);

  QTabWidget* page = nullptr;
  QPlainTextEdit* memo = nullptr;
  QLabel* image = nullptr;
  QPushButton* btn_close = nullptr;
};

namespace crash {

// The reporter's whole run for one report file: takes the failed window's screenshot when the
// hand-off names one, releases the failed process, shows the dialog, sends or not, removes the
// report folder (unless the mail fallback names it). `run_dialog` shows the dialog and gives its
// result (exec by default). Gives the process exit code.
int run_reporter(const QString& report_file, const Report_Delivery& delivery,
                 const std::function<int(Tfrm_error_report&)>& run_dialog = {});

}  // namespace crash
