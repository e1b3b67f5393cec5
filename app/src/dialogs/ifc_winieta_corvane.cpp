/*
 * Builds, paints and runs one frameless window whose two modes are told apart by about_. Both
 * modes create the same widgets, but the button and the OpenGL text show only in the about box.
 * For the splash, showEvent starts the timer and timerTimer lowers alpha_ until the window closes.
 * Link labels carry their address in a property and have the window as event filter, so
 * eventFilter handles hovering and clicks for all of them.
 */
#include "dialogs/ifc_winieta_corvane.h"

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

#include "dialogs/form_texts.h"
#include "dialogs/web_addresses.h"
#include "foundation/desktop_services.h"
#include "render/gl_info_texts.h"

namespace {

const QColor kVersionColour(25, 111, 60);
const QColor kLinkColour(0, 0, 128);

QLabel* place_label(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

QString winieta_version_text(const Program_Version& version, bool suffix) {
  QString text = QString("v %1.%2.%3").arg(version.major).arg(version.minor).arg(version.release);
  if (version.prerelease) text += " beta";
  if (suffix) text += " c";
  // The size is that of the program's own pointers, not of the system: 8 bytes give "(64 bit)". A
  // pre-release 3.1.4 with the suffix reads "v 3.1.4 beta c (64 bit)" in such a build.
  text += QString(" (%1 bit)").arg(sizeof(void*) * 8);
  return text;
}

QString made_by_text(const QString& localised) {
  QString text = localised;
  const qsizetype at = text.indexOf("%s");
  // A translation without the marker is returned unchanged.
  if (at >= 0) text.replace(at, 2, to_qstring(web::company_line));
  return text;
}

// A null `version` means the running program's version. The value is read only during
// construction, so it need not outlive the call. `suffix` counts only for the about box.
Tdlg_ifc_winieta_corvane::Tdlg_ifc_winieta_corvane(bool about, bool suffix, QWidget* owner,
                                                   const Program_Version* version)
    : TSizeForm(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           (about ? Qt::Dialog : Qt::SplashScreen)),
      about_(about) {
  setObjectName("dlg_ifc_winieta_corvane");
  // Window lists and task bars name the window; without a title they show the program file.
  setWindowTitle(to_qstring(k_program_name));
  setFixedSize(590, 420);
  // Closing deletes the splash, so it must be created with new and its pointer not used after the
  // fade. The about box is not deleted by closing.
  if (!about_) setAttribute(Qt::WA_DeleteOnClose);

  lbl_ver = place_label(this, "lbl_ver",
                        winieta_version_text(version ? *version : running_program_version(),
                                             about_ && suffix),
                        191, 180);
  QFont version_font("Tahoma");
  version_font.setPixelSize(12);
  version_font.setBold(true);
  lbl_ver->setFont(version_font);
  lbl_ver->setStyleSheet(QString("color: %1;").arg(kVersionColour.name()));
  // Measured again because place_label sized the label for the default font, and the move below
  // needs the final width: with the edge at 361, a label 120 wide starts at 241.
  lbl_ver->adjustSize();
  lbl_ver->move(191 + 170 - lbl_ver->width(), 180);  // right-aligned at the design's edge

  lbl_www = link_label("lbl_www", to_qstring(web::edition_site_caption), 382, 238,
                       to_qstring(web::edition_site));
  lbl_http_ostrel = link_label("lbl_http_ostrel", "Ostrel", 506, 386, to_qstring(web::site));
  lbl_email = link_label("lbl_email", to_qstring(web::support_mail), 382, 200,
                         "mailto:" + to_qstring(web::support_mail));
  lbl_translation = place_label(this, "lbl_translation", QString(), 143, 388);
  lbl_translation->hide();
  lbl_opengl = place_label(this, "lbl_opengl", QString(), 47, 292);
  lbl_opengl->setStyleSheet("color: grey;");
  lbl_made_by = place_label(this, "lbl_made_by", made_by_text(text_of("lbl_made_by")), 0, 386);
  // Right-aligned as well, with its edge at 378, so a longer translation grows to the left.
  lbl_made_by->move(378 - lbl_made_by->width(), 386);
  btn_ok = new QPushButton(this);
  btn_ok->setObjectName("btn_ok");
  btn_ok->setGeometry(47, 354, 80, 25);
  lbl_company = place_label(this, "lbl_company", to_qstring(web::company_line), 382, 181);
  lbl_phone = place_label(this, "lbl_phone", to_qstring(web::phone), 382, 257);
  lbl_sales = link_label("lbl_sales", to_qstring(web::sales_mail), 382, 219,
                         "mailto:" + to_qstring(web::sales_mail));

  btn_ok->setVisible(about_);
  lbl_opengl->setVisible(about_);
  if (about_) {
    btn_ok->setText(text_of("txt.close"));
    lbl_opengl->setText(text_of("runs_on") + "\n" + to_qstring(opengl_info_text()));
    lbl_opengl->adjustSize();
  }
  connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);

  timer.setInterval(25);
  connect(&timer, &QTimer::timeout, this, &Tdlg_ifc_winieta_corvane::timerTimer);
}

QLabel* Tdlg_ifc_winieta_corvane::link_label(const char* name, const QString& text, int x, int y,
                                             QString target) {
  QLabel* label = place_label(this, name, text, x, y);
  label->setCursor(Qt::PointingHandCursor);
  label->setStyleSheet(QString("color: %1;").arg(kLinkColour.name()));
  label->setProperty("link_target", target);
  label->installEventFilter(this);
  // Membership in links_ is what makes eventFilter react to the label and apply_style restore its
  // colour.
  links_.push_back(label);
  return label;
}

void Tdlg_ifc_winieta_corvane::underline(QLabel* label, bool on) {
  QFont font = label->font();
  font.setUnderline(on);
  label->setFont(font);
}

bool Tdlg_ifc_winieta_corvane::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  // Events of anything not in links_ go to the base class untouched.
  if (label != nullptr && links_.contains(label)) {
    if (event->type() == QEvent::Enter) {
      underline(label, true);
    } else if (event->type() == QEvent::Leave) {
      underline(label, false);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const QString target = label->property("link_target").toString();
      // The mail addresses are ours too; only web addresses go through the checked path.
      if (target.startsWith("mailto:")) {
        QDesktopServices::openUrl(QUrl(target));
      } else {
        shell_open(target.toStdU16String());
      }
      // The release ends here, whichever mouse button it was; Enter and Leave still go on to the
      // base class.
      return true;
    }
  }
  return TSizeForm::eventFilter(watched, event);
}

void Tdlg_ifc_winieta_corvane::apply_style() {
  // The splash keeps its design fonts.
  if (!about_) return;
  // The base styling runs first, so the fonts and colours set below have the last word.
  TSizeForm::apply_style();
  QFont font = lbl_ver->font();
  font.setPointSize(9);
  font.setBold(true);
  lbl_ver->setFont(font);
  lbl_ver->setStyleSheet(QString("color: %1;").arg(kVersionColour.name()));
  for (QLabel* link : links_) link->setStyleSheet(QString("color: %1;").arg(kLinkColour.name()));
  lbl_opengl->setStyleSheet("color: grey;");
}

void Tdlg_ifc_winieta_corvane::showEvent(QShowEvent* event) {
  TSizeForm::showEvent(event);
  // Started on show rather than in the constructor, so no part of the fade is spent before the
  // window appears.
  if (!about_) timer.start();
}

void Tdlg_ifc_winieta_corvane::timerTimer() {
  // The last step is cut short to avoid a negative alpha: 255 falls to 5 in 25 steps and the 26th
  // gives 0, so the fade takes about 650 ms.
  alpha_ = alpha_ <= 10 ? 0 : alpha_ - 10;
  setWindowOpacity(alpha_ / 255.0);
  if (alpha_ == 0) {
    // Stopped before closing, so no further step runs on a closed window.
    timer.stop();
    close();
  }
}

void Tdlg_ifc_winieta_corvane::keyPressEvent(QKeyEvent* event) {
  // Any key ends the about box; the splash goes on fading.
  if (about_) {
    accept();
  } else {
    // The base class is not called, so QDialog's own handling of Escape cannot end the splash
    // early.
    event->ignore();
  }
}

void Tdlg_ifc_winieta_corvane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(236, 244, 250));
  sky.setColorAt(1, QColor(255, 255, 255));
  p.fillRect(rect(), sky);
  // The artwork: a stylised building of stacked slabs over the product's name.
  const QColor slab(44, 110, 160);
  // Drawn from the bottom up, so each slab overlaps the one below. The first spans x 60 to 240
  // around y 150, the last x 84 to 216 around y 62, and each is lighter than the one before.
  for (int i = 0; i < 5; ++i) {
    QPainterPath path;
    const double y = 150 - i * 22;
    path.moveTo(60 + i * 6, y);
    path.lineTo(150 - i * 4, y - 14);
    path.lineTo(240 - i * 6, y);
    path.lineTo(150 - i * 4, y + 14);
    path.closeSubpath();
    QColor c = slab.lighter(100 + i * 18);
    c.setAlpha(220);
    p.fillPath(path, c);
  }
  QFont title("Tahoma");
  title.setPixelSize(34);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(30, 60, 90));
  p.drawText(QRect(250, 70, 320, 50), Qt::AlignLeft | Qt::AlignVCenter, "Corvane View");
  QFont subtitle("Tahoma");
  subtitle.setPixelSize(13);
  p.setFont(subtitle);
  p.setPen(QColor(80, 100, 120));
  p.drawText(QRect(252, 118, 320, 24), Qt::AlignLeft | Qt::AlignVCenter, "IFC");
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so both
  // are reduced to keep the right and bottom edges inside the window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
