#pragma once
// The notices' pop-up: which notice shows by itself, the record of shown pop-ups, and the
// window that shows one notice's picture (a click opens its link when it is an https address).

#include <QDialog>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "update/ifc_update.h"

class QLabel;

// The notice to show by itself, if any: unseen notices with a picture and mode > 0 first (one
// of them at random); else those with a picture and mode < 0, one at random, shown with the
// chance 1 in |mode| (a second draw). Mode 0 never shows by itself.
std::optional<size_t> choose_popup(const std::vector<Notification>& notices, std::mt19937& random);

// Marks the notice seen and appends its id to `viewed` (", " between ids), once.
void remember_popup(Notification& notice, std::string& viewed);

// True for a notice link that may be opened: an https address.
bool notice_link_allowed(const std::u16string& link);

class Tfrm_notification_popup : public QDialog {
 public:
  explicit Tfrm_notification_popup(QWidget* owner = nullptr);
  // Fills the window from the notice (caption, picture, link) and sizes it to the picture.
  void fill(const Notification& notice);
  // fill, then modal; the modal result.
  int show_notification(const Notification& notice);
  // A click on the picture: with a link, opens it and closes the window; else nothing.
  void imageClick();

  QLabel* image = nullptr;
  const std::u16string& link() const { return link_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::u16string link_;
};
