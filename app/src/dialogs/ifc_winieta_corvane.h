#pragma once
// One window for the start-up splash and the about box. The splash shows without waiting, fades
// out by itself (its alpha drops by 10 every 25 ms) and frees itself; the about box is modal and
// ends with its button or any key. Without a compositor window opacity shows nothing, so the
// alpha sequence is kept readable for tests.

#include <QTimer>

#include "foundation/gui/size_form.h"
#include "update/ifc_update.h"

class QLabel;
class QPushButton;

// "v M.m.r", " beta" for a pre-release, " c" with the suffix flag, then the word size.
QString winieta_version_text(const Program_Version& version, bool suffix);
// The credit line: the first "%s" of the localised text replaced by the firm's name, nothing
// else of the text interpreted.
QString made_by_text(const QString& localised);

class Tdlg_ifc_winieta_corvane : public TSizeForm {
 public:
  Tdlg_ifc_winieta_corvane(bool about, bool suffix, QWidget* owner = nullptr,
                           const Program_Version* version = nullptr);

  bool about() const { return about_; }
  int alpha() const { return alpha_; }
  // One fade step; at 0 the timer stops and the window closes.
  void timerTimer();
  void apply_style() override;

  QLabel* lbl_ver = nullptr;
  QLabel* lbl_www = nullptr;
  QLabel* lbl_http_ostrel = nullptr;
  QLabel* lbl_email = nullptr;
  QLabel* lbl_translation = nullptr;
  QLabel* lbl_opengl = nullptr;
  QLabel* lbl_made_by = nullptr;
  QLabel* lbl_company = nullptr;
  QLabel* lbl_phone = nullptr;
  QLabel* lbl_sales = nullptr;
  QPushButton* btn_ok = nullptr;
  QTimer timer;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* link_label(const char* name, const QString& text, int x, int y, QString target);
  void underline(QLabel* label, bool on);

  bool about_;
  int alpha_ = 255;
  QList<QLabel*> links_;
};
