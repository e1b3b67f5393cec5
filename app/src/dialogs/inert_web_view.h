#pragma once
// The main window's embedded web view: a hidden, inert view that nothing shows. Its rules: the
// first navigation is allowed; every later one is cancelled and its address, when it is an
// http(s) address, goes to the user's browser; new windows are refused; an error hides it.

#include <QTextBrowser>

class Inert_Web_View : public QTextBrowser {
 public:
  explicit Inert_Web_View(QWidget* parent = nullptr);

  // True when the navigation may go on in the view.
  bool webBeforeNavigate2(const QUrl& url);
  // Always false: no new window.
  bool webNewWindow2() { return false; }
  void webNavigateError();

  bool first_navigation_done() const { return first_navigation_; }
  bool content_shown() const { return content_shown_; }

 private:
  bool first_navigation_ = false;
  bool content_shown_ = false;
};
