#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "foundation/gui/folder_download.h"
#include "loopback_http_server.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

class FolderDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_application();
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    ASSERT_TRUE(server_.running());
  }
  Folder_Download fetch(const std::string& address) {
    Folder_Download_Request request;
    request.address = address;
    request.folder = dir();
    request.fallback_name = QStringLiteral("download");
    request.quiet = true;
    return download_to_folder(request, nullptr);
  }
  QString dir() const { return QString::fromStdString(folder_.path().string()); }
  QStringList entries() const {
    return QDir(dir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  Temp_Folder folder_;
  Loopback_Http_Server server_;
};

TEST_F(FolderDownloadTest, SavedUnderTheSafeNameReadableAndNotExecutable) {
  server_.set_reply("/a/tool.so", Loopback_Http_Server::ok("new tool"));
  const Folder_Download saved = fetch(server_.url("/a/tool.so"));
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.path, dir() + "/tool.so");
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(saved.path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // Nothing else is left: the private file was given its name.
  EXPECT_EQ(entries(), QStringList{"tool.so"});
}

TEST_F(FolderDownloadTest, RefusedAddressesAndRedirectsConnectNowhere) {
  // Plain http elsewhere is refused before anything is sent.
  const Folder_Download plain = fetch("http://plugins.example/tool.so");
  EXPECT_TRUE(plain.refused);
  EXPECT_FALSE(plain.ok);
  // A redirect from the (allowed) address to plain http elsewhere is not followed.
  server_.set_reply("/moved.so",
                    {"HTTP/1.1 302 Found\r\nLocation: http://plugins.example/evil.so\r\n"
                     "Content-Length: 0\r\n", ""});
  const Folder_Download moved = fetch(server_.url("/moved.so"));
  EXPECT_FALSE(moved.ok);
  EXPECT_FALSE(moved.broken);
  // A redirect to the loopback host is allowed and followed.
  server_.set_reply("/there.so", Loopback_Http_Server::ok("here"));
  server_.set_reply("/relative.so",
                    {"HTTP/1.1 301 Moved\r\nLocation: /there.so\r\nContent-Length: 0\r\n", ""});
  const Folder_Download followed = fetch(server_.url("/relative.so"));
  EXPECT_TRUE(followed.ok);
  EXPECT_EQ(entries(), QStringList{"relative.so"});
  EXPECT_TRUE(download_address_allowed("https://x.example/a"));
  EXPECT_FALSE(download_address_allowed("https://"));
  EXPECT_FALSE(download_address_allowed("http://127.0.0.1.evil.example/a"));
  EXPECT_FALSE(download_address_allowed("file:///etc/passwd"));
}

}  // namespace
