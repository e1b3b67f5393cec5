/*
 * Routes clicked links out of the view: Qt's own link following is switched off, so
 * webBeforeNavigate2 alone judges each click.
 */
#include "dialogs/inert_web_view.h"

#include <QUrl>

#include "foundation/desktop_services.h"

Inert_Web_View::Inert_Web_View(QWidget* parent) : QTextBrowser(parent) {
  setObjectName("web");
  setOpenLinks(false);
  setOpenExternalLinks(false);
  hide();
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // The answer is dropped here, so even the first click, which gets true, loads nothing.
    webBeforeNavigate2(url);
  });
}

bool Inert_Web_View::webBeforeNavigate2(const QUrl& url) {
  if (!first_navigation_) {
    first_navigation_ = true;
    return true;
  }
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") {
    shell_open(url.toString().toStdU16String(), Shell_Open_Source::model_link);
  }
  return false;
}

void Inert_Web_View::webNavigateError() {
  content_shown_ = false;
  hide();
}
