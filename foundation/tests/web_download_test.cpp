#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/web_download.h"
#include "loopback_http_server.h"
#include "temp_folder.h"

namespace {

using namespace std::chrono_literals;

std::string pattern(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7) % 26);
  return text;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class WebDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loopback requests never go through a proxy the environment may name.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
  }

  void SetUp() override { ASSERT_TRUE(server_.running()); }

  Download_Result get(const std::string& path, uint64_t maximum = 0,
                      Download_Listener* listener = nullptr) {
    Download_Request request;
    request.url = server_.url(path);
    request.maximum = maximum;
    request.user_agent = "corvane-test v.1.2.3";
    request.timeouts.receive_ms = 1000;
    return download_file(request, utf8_to_utf16(target_.string()), listener);
  }

  Temp_Folder folder_;
  std::filesystem::path target_ = folder_.path() / "download.bin";
  Loopback_Http_Server server_;
};

TEST_F(WebDownloadTest, AnswersDecideTheResultAndOnlyCompleteFilesStay) {
  const std::string block = pattern(65536);
  server_.set_reply("/exact", Loopback_Http_Server::ok(block));
  server_.set_reply("/small", Loopback_Http_Server::ok("hello"));
  server_.set_reply("/missing", {"HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n", "nope!"});
  server_.set_reply("/server-error", {"HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n", "no"});
  server_.set_reply("/no-length", {"HTTP/1.1 200 OK\r\n", "body without a length"});
  server_.set_reply("/bad-length", {"HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n", "twelve bytes"});
  server_.set_reply("/zero", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", ""});
  server_.set_reply("/short", {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n", pattern(500)});
  server_.set_reply("/longer", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", pattern(20)});
  server_.set_reply("/big", Loopback_Http_Server::ok(pattern(1001)));
  server_.set_reply("/moved",
                    {"HTTP/1.1 302 Found\r\nLocation: /small\r\nContent-Length: 0\r\n", ""});
  server_.set_reply(
      "/moved-away",
      {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n", ""});
  server_.set_reply("/moved-nowhere", {"HTTP/1.1 302 Found\r\nContent-Length: 3\r\n", "abc"});
  server_.set_reply("/loop",
                    {"HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n", ""});

  struct Case {
    std::string path;
    uint64_t maximum;
    Download_Result result;
    std::string content;  // what the file holds after success
  };
  const std::vector<Case> cases = {
      {"/exact", 0, Download_Result::ok, block},
      {"/small", 0, Download_Result::ok, "hello"},
      {"/missing", 0, Download_Result::http_status, ""},
      {"/server-error", 0, Download_Result::http_status, ""},
      {"/no-length", 0, Download_Result::no_length, ""},
      {"/bad-length", 0, Download_Result::no_length, ""},
      {"/zero", 0, Download_Result::empty, ""},
      {"/short", 0, Download_Result::truncated, ""},
      {"/longer", 0, Download_Result::ok, pattern(10)},
      {"/big", 1000, Download_Result::too_large, ""},
      {"/big", 1001, Download_Result::ok, pattern(1001)},
      {"/big", 0, Download_Result::ok, pattern(1001)},
      {"/moved", 0, Download_Result::ok, "hello"},
      {"/moved-away", 0, Download_Result::connect_failed, ""},
      {"/moved-nowhere", 0, Download_Result::http_status, ""},
      {"/loop", 0, Download_Result::connect_failed, ""},
  };
  for (const auto& c : cases) {
    // A file left from before is replaced, and deleted when the download fails.
    { std::ofstream(target_) << "old"; }
    const Download_Result result = get(c.path, c.maximum);
    EXPECT_EQ(download_result_name(result), std::string(download_result_name(c.result)))
        << c.path << " max " << c.maximum;
    if (c.result == Download_Result::ok) {
      EXPECT_EQ(read_file(target_), c.content) << c.path;
    } else {
      EXPECT_FALSE(std::filesystem::exists(target_)) << c.path;
    }
  }
  EXPECT_NE(server_.last_request_head().find("User-Agent: corvane-test v.1.2.3\r\n"),
            std::string::npos);
}

TEST_F(WebDownloadTest, StalledServerTimesOutAndTheFileIsDeleted) {
  Http_Reply slow{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n", pattern(1000), 10, 20s};
  server_.set_reply("/slow", slow);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(get("/slow"), Download_Result::read_failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_FALSE(std::filesystem::exists(target_));
}

// The listener is told the length, sees every block, and can break the transfer.
class Recording_Listener : public Download_Listener {
 public:
  void transfer_started(uint64_t length) override { started = length; }
  bool block_received(uint64_t block, uint64_t received, uint64_t length) override {
    blocks.push_back(block);
    last_received = received;
    EXPECT_EQ(length, started);
    return break_after == 0 || received < break_after;
  }
  uint64_t started = 0;
  uint64_t last_received = 0;
  uint64_t break_after = 0;
  std::vector<uint64_t> blocks;
};

TEST_F(WebDownloadTest, ListenerFollowsTheBlocksAndCanBreak) {
  const std::string body = pattern(300000);
  server_.set_reply("/file", Loopback_Http_Server::ok(body));

  Recording_Listener listener;
  ASSERT_EQ(get("/file", 0, &listener), Download_Result::ok);
  EXPECT_EQ(listener.started, body.size());
  EXPECT_EQ(listener.last_received, body.size());
  ASSERT_FALSE(listener.blocks.empty());
  for (size_t i = 0; i < listener.blocks.size(); ++i) EXPECT_EQ(listener.blocks[i], i);

  Recording_Listener breaker;
  breaker.break_after = 1;
  EXPECT_EQ(get("/file", 0, &breaker), Download_Result::broken);
  EXPECT_FALSE(std::filesystem::exists(target_));
}

TEST_F(WebDownloadTest, LocalAndConnectionFailures) {
  Download_Request request;
  request.url = server_.url("/anything");
  EXPECT_EQ(download_file(request, utf8_to_utf16((folder_.path() / "no/such/folder/f").string()),
                          nullptr),
            Download_Result::cannot_open_file);

  // A port nobody listens on: refused at once, tried again, then given up.
  int closed_port = 0;
  {
    Loopback_Http_Server gone;
    closed_port = gone.port();
  }
  request.url = "http://127.0.0.1:" + std::to_string(closed_port) + "/x";
  request.timeouts.connect_retries = 2;
  EXPECT_EQ(download_file(request, utf8_to_utf16(target_.string()), nullptr),
            Download_Result::connect_failed);
  EXPECT_FALSE(std::filesystem::exists(target_));

  request.url = "ftp://127.0.0.1/x";
  EXPECT_EQ(download_file(request, utf8_to_utf16(target_.string()), nullptr),
            Download_Result::connect_failed);
}

// A POST carries its body and headers and keeps the answer in memory; only a complete 200
// within the maximum counts, and a redirect is never followed.
TEST_F(WebDownloadTest, PostSendsTheBodyAndKeepsTheAnswer) {
  server_.set_reply("/call", Loopback_Http_Server::ok("<answer/>"));
  server_.set_reply("/fault", {"HTTP/1.1 500 Oops\r\nContent-Length: 7\r\n", "<fault>"});
  server_.set_reply("/big", Loopback_Http_Server::ok(pattern(5000)));
  server_.set_reply("/cut", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n", pattern(100), 40});
  server_.set_reply("/moved",
                    {"HTTP/1.1 302 Found\r\nLocation: /call\r\nContent-Length: 0\r\n", ""});

  Http_Post_Request request;
  request.url = server_.url("/call");
  request.body = "<request>\xc4\x85</request>";
  request.request_headers = "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"urn:x\"";
  request.maximum = 1000;
  Http_Post_Reply reply;
  ASSERT_EQ(http_post(request, reply), Download_Result::ok);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "<answer/>");
  EXPECT_EQ(server_.last_request_body(), request.body);
  const std::string head = server_.last_request_head();
  EXPECT_EQ(head.rfind("POST /call HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("SOAPAction: \"urn:x\"\r\n"), std::string::npos) << head;

  struct Case {
    const char* path;
    Download_Result result;
    long status;
  };
  for (const Case& c : {Case{"/fault", Download_Result::http_status, 500},
                        Case{"/big", Download_Result::too_large, 200},
                        Case{"/cut", Download_Result::truncated, 200},
                        Case{"/moved", Download_Result::http_status, 302}}) {
    request.url = server_.url(c.path);
    EXPECT_EQ(http_post(request, reply), c.result) << c.path;
    EXPECT_EQ(reply.status, c.status) << c.path;
  }
  EXPECT_EQ(server_.requests().back(), "POST /moved HTTP/1.1");
}

TEST_F(WebDownloadTest, PostEndsOnItsTimeOrWhenCancelled) {
  server_.set_reply("/stall", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", "0123456789", 0, 20s});
  Http_Post_Request request;
  request.url = server_.url("/stall");
  request.total_ms = 300;
  Http_Post_Reply reply;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(http_post(request, reply), Download_Result::read_failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

  std::atomic<bool> cancel{true};
  request.total_ms = 20000;
  request.cancel = &cancel;
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(http_post(request, reply), Download_Result::broken);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(WebDownloadProgress, TimeLeftEstimateAndLabel) {
  EXPECT_EQ(download_seconds_left(50, 100, 30), 30);
  EXPECT_EQ(download_seconds_left(25, 100, 10), 30);
  EXPECT_EQ(download_seconds_left(0, 100, 10), 990);  // at least 1 percent
  EXPECT_EQ(download_seconds_left(100, 100, 10), 0);
  EXPECT_EQ(download_seconds_left(5, 0, 10), 0);
  EXPECT_EQ(download_seconds_left(uint64_t{1} << 62, uint64_t{1} << 63, 8), 8);

  struct Case {
    int64_t seconds;
    int64_t minutes_shown;
    int64_t seconds_shown;
  };
  for (const Case& c : {Case{57, 0, 60}, Case{40, 0, 45}, Case{0, 0, 5}, Case{125, 2, 10}}) {
    const Time_Left_Parts parts = time_left_parts(c.seconds);
    EXPECT_EQ(parts.minutes, c.minutes_shown) << c.seconds;
    EXPECT_EQ(parts.seconds, c.seconds_shown) << c.seconds;
  }
}

TEST(WebDownloadTempFile, MadeInTheTemporaryFolderWithThePrefix) {
  std::u16string path = u"unchanged";
  EXPECT_FALSE(get_temp_file_name(path, u"../evil"));
  EXPECT_EQ(path, u"unchanged");
  ASSERT_TRUE(get_temp_file_name(path, u"tmp"));
  const std::filesystem::path made(utf16_to_utf8(path));
  EXPECT_TRUE(std::filesystem::is_regular_file(made));
  EXPECT_EQ(made.filename().string().rfind("tmp", 0), 0u);
  EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);
  std::filesystem::remove(made);
}

}  // namespace
