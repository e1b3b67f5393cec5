#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QUrl>

#include "foundation/desktop_services.h"
#include "foundation/gui/desktop_services_qt.h"

namespace {

// Receives what QDesktopServices would hand to the desktop, so the test opens nothing.
class Url_Sink : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl& url) { opened.push_back(url); }

 public:
  std::vector<QUrl> opened;
};

TEST(DesktopServicesQt, AllowedTargetsReachQtAndOthersDoNot) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  install_qt_desktop_services();

  Url_Sink sink;
  QDesktopServices::setUrlHandler("https", &sink, "open");
  EXPECT_TRUE(shell_open(u"https://example.org/a b", Shell_Open_Source::model_link));
  EXPECT_FALSE(shell_open(u"file:///etc/passwd", Shell_Open_Source::model_link));
  EXPECT_FALSE(shell_open(u"/etc/passwd", Shell_Open_Source::model_link));
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(sink.opened.size(), 1u);
  EXPECT_EQ(sink.opened[0].host(), "example.org");
  EXPECT_EQ(sink.opened[0].path(), "/a b");

  EXPECT_FALSE(is_ctrl_down());
  EXPECT_FALSE(is_alt_down());
  set_shell_open_handler(nullptr);
  set_modifier_query(nullptr);
}

}  // namespace

#include "desktop_services_qt_test.moc"
