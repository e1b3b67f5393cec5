/*
 * Picks a notice to pop up by itself, records it as seen, and shows its picture in a modal window.
 * choose_popup only returns an index; marking the notice with remember_popup is a separate step,
 * and without it a notice with a positive mode stays a candidate next time.
 */
#include "dialogs/notification_popup.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>

#include "foundation/desktop_services.h"
#include "foundation/gui/qt_text.h"
#include "dialogs/dialog_skin.h"

std::optional<size_t> choose_popup(const std::vector<Notification>& notices,
                                   std::mt19937& random) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < notices.size(); ++i) {
    const Notification& n = notices[i];
    if (!n.picture.empty() && n.popup_mode > 0 && !n.seen) candidates.push_back(i);
  }
  // Negative modes get their turn only when no unseen positive one is left; seen isn't tested
  // here, so they can come back.
  if (candidates.empty()) {
    for (size_t i = 0; i < notices.size(); ++i) {
      const Notification& n = notices[i];
      if (!n.picture.empty() && n.popup_mode < 0) candidates.push_back(i);
    }
  }
  if (candidates.empty()) return std::nullopt;
  const size_t chosen = candidates[random() % candidates.size()];
  const int32_t mode = notices[chosen].popup_mode;
  if (mode > 0) return chosen;
  // Widened to 64 bits before negating, as the lowest int32_t has no positive counterpart. Mode -4
  // gives chance 4, so a draw divisible by 4 shows the notice.
  const uint32_t chance = static_cast<uint32_t>(-static_cast<int64_t>(mode));
  if (random() % chance == 0) return chosen;
  return std::nullopt;
}

// The early return keeps a notice from being listed twice: "7" becomes "7, 9" after id 9, and a
// second call changes nothing.
void remember_popup(Notification& notice, std::string& viewed) {
  if (notice.seen) return;
  if (!viewed.empty()) viewed += ", ";
  viewed += std::to_string(notice.id);
  notice.seen = true;
}

// rfind from position 0 is a prefix test, and it is case-sensitive.
bool notice_link_allowed(const std::u16string& link) {
  return link.rfind(u"https://", 0) == 0 && shell_open_allowed(link, Shell_Open_Source::model_link);
}

Tfrm_notification_popup::Tfrm_notification_popup(QWidget* owner) : QDialog(owner) {
  setObjectName("frm_notification_popup");
  image = new QLabel(this);
  image->setObjectName("image");
  image->move(0, 0);
  image->installEventFilter(this);
  resize(440, 227);
}

void Tfrm_notification_popup::fill(const Notification& notice) {
  // Service texts are plain text, never markup.
  setWindowTitle(to_qstring(notice.caption));
  QImage picture;
  picture.loadFromData(notice.picture.data(), static_cast<int>(notice.picture.size()));
  image->setPixmap(QPixmap::fromImage(picture));
  image->adjustSize();
  link_ = notice.link;
  setFixedSize(image->size());
}

void Tfrm_notification_popup::showEvent(QShowEvent* event) {
  apply_form_skin(this);
  image->setCursor(link_.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  QDialog::showEvent(event);
}

int Tfrm_notification_popup::show_notification(const Notification& notice) {
  fill(notice);
  return exec();
}

// A link that isn't allowed still closes the window; only an empty one leaves it open.
void Tfrm_notification_popup::imageClick() {
  if (link_.empty()) return;
  if (notice_link_allowed(link_)) shell_open(link_, Shell_Open_Source::model_link);
  accept();
}

bool Tfrm_notification_popup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image && event->type() == QEvent::MouseButtonRelease) {
    imageClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
