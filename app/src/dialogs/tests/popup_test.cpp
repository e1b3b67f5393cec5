#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string_view>

#include <sys/stat.h>

#include "dialog_test_support.h"
#include "dialogs/notification_popup.h"
#include "dialogs/update_download.h"
#include "foundation/codepage.h"
#include "foundation/gui/download_form.h"
#include "foundation/library_text.h"
#include "foundation/program_folder.h"
#include "loopback_http_server.h"
#include "temp_folder.h"

namespace {

// Draws a picture and encodes it as PNG in memory, for tests that need one that can really be
// decoded. The painter is ended before the image is saved.
std::vector<uint8_t> png_picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 180));
  QPainter p(&image);
  p.setPen(Qt::white);
  p.drawText(image.rect(), Qt::AlignCenter, "Notice");
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

Notification notice(int32_t id, int32_t mode, bool picture, bool seen = false) {
  Notification n;
  n.id = id;
  n.popup_mode = mode;
  n.seen = seen;
  // Three bytes are no real image, but the choice only asks whether there is a picture at all.
  if (picture) n.picture = {1, 2, 3};
  return n;
}

TEST(PopupChoice, UnseenPositiveModesComeFirstAndNegativeOnesByChance) {
  std::mt19937 random(1);
  // Nothing with a picture, or only the update notice: no candidate.
  EXPECT_FALSE(choose_popup({}, random).has_value());
  // A picture and a mode other than 0 are both needed: the second notice has mode 3 but no
  // picture, and the one on the next line has a picture but mode 0.
  EXPECT_FALSE(choose_popup({notice(0, 0, false), notice(5, 3, false)}, random).has_value());
  EXPECT_FALSE(choose_popup({notice(5, 0, true)}, random).has_value());

  // Mode 3 unseen wins over mode -2, whatever the numbers.
  const std::vector<Notification> both = {notice(1, -2, true), notice(2, 3, true)};
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::mt19937 r(seed);
    // The result is a position in the list, not an id: 1 is the second notice, whose id is 2.
    EXPECT_EQ(choose_popup(both, r), std::optional<size_t>(1)) << seed;
  }
  // Once it was seen, the negative mode is the candidate, shown about one start in two.
  const std::vector<Notification> seen = {notice(1, -2, true), notice(2, 3, true, true)};
  int shown = 0;
  for (unsigned seed = 0; seed < 200; ++seed) {
    std::mt19937 r(seed);
    const auto chosen = choose_popup(seen, r);
    if (chosen) {
      EXPECT_EQ(*chosen, 0u);
      ++shown;
    }
  }
  // Half of 200 starts would be 100. The seeds are fixed, and the wide band allows for chance
  // without accepting "always" or "never".
  EXPECT_GT(shown, 60);
  EXPECT_LT(shown, 140);
}

TEST(PopupChoice, ViewedIdsAreRecordedOnce) {
  std::string viewed;
  Notification a = notice(7, 1, true);
  Notification b = notice(12, 1, true);
  remember_popup(a, viewed);
  // The repeated call must not add the id 7 again.
  remember_popup(a, viewed);
  remember_popup(b, viewed);
  EXPECT_EQ(viewed, "7, 12");
  EXPECT_TRUE(a.seen);
}

TEST(PopupWindow, SizedToThePictureAndAnEmptyLinkKeepsItOpen) {
  dialog_test_application();
  Notification n = notice(3, 1, false);
  n.caption = u"Plug-in of the month";
  n.picture = png_picture(320, 180);
  Tfrm_notification_popup popup;
  popup.fill(n);
  // The window takes exactly the picture's size.
  EXPECT_EQ(popup.size(), QSize(320, 180));
  EXPECT_EQ(popup.windowTitle(), "Plug-in of the month");
  EXPECT_EQ(popup.image->textFormat(), Qt::AutoText);  // pictures only; no text is shown
  popup.show();
  save_shot(popup, "notification_popup");
  // The notice has no link, so a click neither opens anything nor closes the window.
  popup.imageClick();
  EXPECT_TRUE(popup.isVisible());

  // Only the https address passes; plain http, a file address and an empty link are refused.
  EXPECT_TRUE(notice_link_allowed(u"https://x.example/p"));
  EXPECT_FALSE(notice_link_allowed(u"http://x.example/p"));
  EXPECT_FALSE(notice_link_allowed(u"file:///etc/passwd"));
  EXPECT_FALSE(notice_link_allowed(u""));
}

TEST(UpdateDownload, FileNamesAreMadeSafeAndNeverReused) {
  dialog_test_application();
  // The query is dropped and %20 becomes a space.
  EXPECT_EQ(update_file_name("https://x.example/dl/Corvane%20View%20Setup.exe?x=1"),
            "Corvane View Setup.exe");
  // The escaped slashes are decoded before the name is cut, so only what follows the last of them
  // remains.
  EXPECT_EQ(update_file_name("https://x.example/dl/..%2F..%2Fevil.sh"), "evil.sh");
  // A line break and a dollar sign, once decoded, each turn into an underscore.
  EXPECT_EQ(update_file_name("https://x.example/dl/a%0Ab%24c.run"), "a_b_c.run");
  // With nothing after the last slash the fallback name is used, and the same goes for a segment
  // that decodes to "..".
  EXPECT_EQ(update_file_name("https://x.example/"), "Corvane View Setup");
  EXPECT_EQ(update_file_name("https://x.example/%2E%2E"), "Corvane View Setup");
  Temp_Folder folder;
  const QString dir = QString::fromStdString(folder.path().string());
  // Opening for writing is enough to create the file, so the name is taken and the number goes in
  // before the extension.
  QFile(dir + "/setup.run").open(QIODevice::WriteOnly);
  EXPECT_EQ(unused_file_path(dir, "setup.run"), dir + "/setup (1).run");
}

TEST(UpdateDownload, SavedNotExecutableBesideAnExistingFileAndNothingRuns) {
  dialog_test_application();
  setenv("no_proxy", "127.0.0.1", 1);
  Loopback_Http_Server server;
  ASSERT_TRUE(server.running());
  // If it were run, the script would leave a file called "ran", which is looked for further down.
  const std::string script = "#!/bin/sh\ntouch ran\n";
  server.set_reply("/setup.sh", Loopback_Http_Server::ok(script));
  server.set_reply("/missing.sh", {"HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n", "no"});
  Temp_Folder folder;
  const QString dir = QString::fromStdString(folder.path().string());
  {
    // The inner block closes this file, so its content is on disk before the download looks for a
    // free name.
    QFile existing(dir + "/setup.sh");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
  }

  const Update_Download done = download_update(server.url("/setup.sh"), dir, nullptr, true);
  ASSERT_TRUE(done.ok);
  EXPECT_EQ(done.path, dir + "/setup (1).sh");
  QFile saved(done.path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), script);
  struct stat info {};
  ASSERT_EQ(::stat(done.path.toLocal8Bit().constData(), &info), 0);
  // The mask 0111 covers the execute bits of owner, group and others.
  EXPECT_EQ(info.st_mode & 0111, 0u);
  QFile mine(dir + "/setup.sh");
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), "mine");
  EXPECT_FALSE(QFile::exists(dir + "/ran"));

  // A failure leaves no file; a plain-http link elsewhere is never fetched.
  const Update_Download failed = download_update(server.url("/missing.sh"), dir, nullptr, true);
  EXPECT_FALSE(failed.ok);
  // A server error is not the user's doing, so broken stays false.
  EXPECT_FALSE(failed.broken);
  EXPECT_FALSE(QFile::exists(dir + "/missing.sh"));
  const size_t requests = server.requests().size();
  EXPECT_FALSE(download_update("http://x.example/setup.sh", dir, nullptr, true).ok);
  EXPECT_EQ(server.requests().size(), requests);
}

// Restores the translator the process had (none in this test program).
struct Translator_Reset {
  ~Translator_Reset() { set_text_translator({}); }
};

// The progress window shows while the transfer runs and the window's events go on. Its texts are
// the component library's, which the program takes from its language file once started: the
// English file beside the test and the translator the program installs stand in for that start.
TEST(UpdateDownload, ProgressWindowWhileDownloading) {
  dialog_test_application();
  Strings english;
  ASSERT_TRUE(english.load(std::filesystem::path(utf16_to_utf8(program_folder())) / "lang" /
                           "English.lang"));
  // Declared after english, hence destroyed before it: the translator, which refers to english, is
  // removed while the table still exists.
  Translator_Reset reset;
  set_text_translator([&english](std::string_view key) { return english.get(key); });
  setenv("no_proxy", "127.0.0.1", 1);
  Loopback_Http_Server server;
  ASSERT_TRUE(server.running());
  const std::string body(400000, 'x');
  // The transfer stalls until the progress window has been seen.
  server.set_reply("/setup.run", {"HTTP/1.1 200 OK\r\nContent-Length: 400000\r\n", body,
                                  150000});
  server.hold();
  Temp_Folder folder;
  bool seen = false;
  QString button;
  QString received;
  // download_update does not return until the transfer ends, so the window can only be inspected
  // from a timer. The function queues itself again every 20 ms until it finds the visible form
  // with an amount in label2, then notes the texts and releases the server.
  std::function<void()> look = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // Taken once the first amount is shown (the server holds back the rest until then).
      if (auto* form = dynamic_cast<Tforma*>(widget);
          form != nullptr && form->isVisible() && !form->label2->text().isEmpty()) {
        seen = true;
        button = form->btn_break->text();
        received = form->label2->text();
        save_shot(*form, "download_progress");
        server.release();
        return;
      }
    }
    QTimer::singleShot(20, look);
  };
  // Must be queued before the call below, which blocks this test while its events run.
  QTimer::singleShot(20, look);
  const Update_Download cut = download_update(server.url("/setup.run"),
                                              QString::fromStdString(folder.path().string()),
                                              nullptr, false);
  EXPECT_FALSE(cut.ok);
  EXPECT_TRUE(seen);
  EXPECT_EQ(button.toStdString(), "Stop");
  // 400000 bytes / 1024 is 390.6, shown cut down to 390.
  EXPECT_TRUE(received.startsWith("Downloaded ") && received.endsWith(" of 390 KB"))
      << received.toStdString();
  // A transfer that failed midway leaves no partial file behind.
  EXPECT_TRUE(QDir(QString::fromStdString(folder.path().string())).isEmpty());
}

}  // namespace
