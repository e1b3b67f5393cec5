#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/codepage.h"
#include "foundation/gui/ost_web_download.h"
#include "loopback_http_server.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

using namespace std::chrono_literals;

class OstWebDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
  }
  void SetUp() override {
    test_application();
    ASSERT_TRUE(server_.running());
  }
  std::u16string target() const { return utf8_to_utf16((folder_.path() / "file.bin").string()); }
  bool target_exists() const { return std::filesystem::exists(folder_.path() / "file.bin"); }

  Temp_Folder folder_;
  Loopback_Http_Server server_;
};

TEST_F(OstWebDownloadTest, QuietDownloadAndItsUserAgent) {
  server_.set_reply("/setup", Loopback_Http_Server::ok(std::string(65536, 'x')));
  server_.set_reply("/short", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n", "cut", 3});
  Ost_WebDownload download;
  EXPECT_TRUE(download.IsDllLoaded());
  // std::regex trips GCC's uninitialised-use warning under the sanitizers; Qt's does not.
  const QRegularExpression agent(
      QStringLiteral(R"(^\S+ v\.\d+\.\d+\.\d+ \(Linux; U; Linux \d+\.\d+; pl\)$)"));
  EXPECT_TRUE(agent.match(QString::fromStdString(download.user_agent())).hasMatch())
      << download.user_agent();
  EXPECT_EQ(download.timeout_options().connect_ms, 4000);
  EXPECT_EQ(download.timeout_options().connect_retries, 4);

  EXPECT_TRUE(download.DownloadFile(server_.url("/setup"), target(), true, 0));
  EXPECT_EQ(std::filesystem::file_size(folder_.path() / "file.bin"), 65536u);
  EXPECT_EQ(download.get_break(), false);
  EXPECT_NE(server_.last_request_head().find("User-Agent: " + download.user_agent() + "\r\n"),
            std::string::npos);

  EXPECT_FALSE(download.DownloadFile(server_.url("/short"), target(), true, 0));
  EXPECT_EQ(download.last_result(), Download_Result::truncated);
  EXPECT_FALSE(target_exists());
  EXPECT_FALSE(download.broken());
}

TEST_F(OstWebDownloadTest, ProgressWindowShowsTheAmountAndHidesAfterwards) {
  server_.set_reply("/setup", Loopback_Http_Server::ok(std::string(200 * 1024, 'y')));
  Ost_WebDownload download;
  download.set_caption(u"Aktualizacja");
  ASSERT_TRUE(download.DownloadFile(server_.url("/setup"), target(), false, 0));
  Tforma* form = download.create_form();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Aktualizacja"));
  EXPECT_EQ(form->btn_break->text(), QString::fromUtf8("&Przerwij"));
  // Without a picture the texts go to the lower labels; the bar reached some block.
  EXPECT_TRUE(form->label2->text().startsWith(QString::fromUtf8("Ściągnięto ")));
  EXPECT_TRUE(form->label2->text().endsWith(QStringLiteral(" z 200 KB")));
  EXPECT_GT(form->pb->value(), 0);
  EXPECT_EQ(form->pb->maximum(), 200 * 1024);
  EXPECT_TRUE(form->pnl_txt->isHidden());
}

TEST_F(OstWebDownloadTest, BreakButtonEndsTheTransferAndLeavesNoFile) {
  // Part of the body, then the server stalls far beyond the test.
  server_.set_reply("/stall", {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n",
                               std::string(100000, 'z'), 1000, 30s});
  Ost_WebDownload download;
  download.set_timeout_options(Download_Timeouts{4000, 20000, 0});
  Tforma* form = download.create_form();
  // The user breaks off once the progress window shows part of the file arrived.
  QTimer breaker;
  breaker.setInterval(20);
  QObject::connect(&breaker, &QTimer::timeout, [&breaker, form] {
    if (!form->isVisible() || form->pb->value() <= 0) return;
    breaker.stop();
    form->btn_break->click();
  });
  breaker.start();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(download.DownloadFile(server_.url("/stall"), target(), false, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_TRUE(download.broken());
  EXPECT_TRUE(download.get_break());
  EXPECT_EQ(download.last_result(), Download_Result::broken);
  EXPECT_FALSE(target_exists());
}

}  // namespace
