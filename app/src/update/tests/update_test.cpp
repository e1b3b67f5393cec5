/*
 * Runs the update checker from start to result against an HTTP server on the loopback host. A
 * start launches a worker that sends the request, turns the reply into an outcome and posts it;
 * the test takes it from a queue and gives it to accept, as the GUI would, then reads the notices
 * and the link from the checker. Server, queue and id folder belong to the fixture, so workers
 * have to end before it goes. The later tests hold the server's replies to check cancelling and
 * overlapping starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "event_bound.h"
#include "loopback_http_server.h"
#include "temp_folder.h"
#include "update/ifc_update.h"

namespace {

using namespace std::chrono_literals;

// Collects what the worker posts, as the main window's event queue would.
class Outcome_Queue {
 public:
  // The returned function keeps a pointer to this queue, so the queue has to outlive every worker
  // that may still post. The lock is needed because posting and reading happen on different
  // threads.
  Update_Poster poster() {
    return [this](Update_Outcome&& outcome) {
      std::lock_guard lock(mutex_);
      outcomes_.push_back(std::move(outcome));
      arrived_.notify_all();
    };
  }
  // The next outcome, waiting at most `limit`; false when none came.
  bool next(Update_Outcome& outcome, std::chrono::milliseconds limit = test_support::event_bound) {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so an outcome that came earlier is taken at once,
    // and a wake-up without a new outcome does not end the wait.
    if (!arrived_.wait_for(lock, limit, [this] { return taken_ < outcomes_.size(); })) {
      return false;
    }
    outcome = outcomes_[taken_++];
    return true;
  }
  // Counts everything ever posted, including outcomes already taken by next, since nothing is
  // erased.
  size_t count() {
    std::lock_guard lock(mutex_);
    return outcomes_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Update_Outcome> outcomes_;
  // Index of the first outcome not yet handed out; it never passes the size of outcomes_, and both
  // are guarded by mutex_.
  size_t taken_ = 0;
};

// The name becomes the element, "main" or "latest". The link is inserted without escaping, so it
// must not contain characters special to XML.
std::string version_record(const char* name, int major, int minor, int release,
                           const std::string& link) {
  return std::string("<a:") + name + "><a:DownloadLink>" + link + "</a:DownloadLink><a:Major>" +
         std::to_string(major) + "</a:Major><a:Minor>" + std::to_string(minor) +
         "</a:Minor><a:Release>" + std::to_string(release) + "</a:Release></a:" + name + ">";
}

// The wrapper carries no namespace and "a" is bound to a different one than the service's, so
// tests that get a version out of this reply rely on the reader not insisting on the namespaces.
std::string reply_xml(const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
         "<GetVersionInfoResponse><GetVersionInfoResult xmlns:a=\"urn:dc\">" +
         result + "</GetVersionInfoResult></GetVersionInfoResponse></s:Body></s:Envelope>";
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Keeps an HTTP client that honours proxy variables from sending loopback requests to a proxy.
    // Both spellings are set since programs differ in which they read, and it is done before this
    // suite starts a thread because setenv is not safe against concurrent reads.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
  }
  void SetUp() override { ASSERT_TRUE(server_.running()); }
  // Workers can outlive their checker and still hold a poster into queue_, so they have to finish
  // before the fixture's members are destroyed.
  void TearDown() override { EXPECT_TRUE(Ifc_Update::wait_for_workers(test_support::event_bound)); }

  // The defaults describe a released 2.5.3 with no initial delay. The time limits are below those
  // of Soap_Limits, 1 s and 5 s instead of 4 s and 20 s, so a call that hangs fails sooner.
  Update_Environment environment(const std::string& path) {
    Update_Environment e;
    e.version = {2, 5, 3, false};
    e.lang = "en";
    e.id_folder = folder_.u16("ids");
    e.address = server_.url(path);
    e.delay = 0ms;
    e.limits.connect_ms = 1000;
    e.limits.total_ms = 5000;
    return e;
  }

  // Whether the server got a request, waiting for the first one.
  bool request_arrived() {
    const auto until = std::chrono::steady_clock::now() + test_support::event_bound;
    while (server_.requests().empty()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // One whole check through the checker; the outcome it posted, accepted as the GUI would.
  Update_Outcome check(Ifc_Update& checker, const Update_Environment& e) {
    checker.start(e);
    Update_Outcome outcome;
    // A fatal assertion cannot be used in a function that returns a value; after a timeout the
    // default outcome goes on and the caller's checks fail too.
    EXPECT_TRUE(queue_.next(outcome));
    // accept takes its argument by move, while the caller still wants to look at the message.
    Update_Outcome copy = outcome;
    EXPECT_TRUE(checker.accept(std::move(copy)));
    return outcome;
  }

  Temp_Folder folder_;
  Loopback_Http_Server server_;
  Outcome_Queue queue_;
};

TEST_F(UpdateCheckTest, CannedRepliesGiveTheirMessagesCaptionsAndLinks) {
  struct Case {
    const char* name;
    std::string result;
    Program_Version running;
    int message;
    std::u16string caption;
    std::string link;
  };
  const std::string latest_link = "https://x.example/latest/setup.exe";
  // A newer "main" gives the update message; a newer "latest" alone gives just the notice. With
  // both newer, caption and link come from "latest": main 2.6.0 and latest 2.7.0 show "2.7.0". A
  // plain http link is dropped, but its notice stays.
  const std::vector<Case> cases = {
      {"own pre-release", version_record("main", 2, 5, 3, "https://x.example/main") +
                              version_record("latest", 2, 5, 3, latest_link),
       {2, 5, 3, true}, k_update_available, u"2.5.3", latest_link},
      {"latest only", version_record("latest", 2, 6, 0, latest_link) +
                          version_record("main", 2, 5, 3, "https://x.example/main"),
       {2, 5, 3, false}, k_newer_version_notice, u"2.6.0", latest_link},
      {"main and latest", version_record("latest", 2, 7, 0, latest_link) +
                              version_record("main", 2, 6, 0, "https://x.example/main"),
       {2, 5, 3, false}, k_update_available, u"2.7.0", latest_link},
      {"nothing newer", version_record("latest", 2, 9, 9, latest_link) +
                            version_record("main", 2, 9, 9, latest_link),
       {3, 0, 0, false}, k_update_check_done, u"", ""},
      {"plain http link", version_record("latest", 2, 6, 0, "http://x.example/setup.exe"),
       {2, 5, 3, false}, k_newer_version_notice, u"2.6.0", ""},
  };
  for (const Case& c : cases) {
    // The reply has to be in place before the start, because without a delay the worker may ask at
    // once.
    server_.set_reply("/svc", Loopback_Http_Server::ok(reply_xml(c.result)));
    Ifc_Update checker(queue_.poster());
    Update_Environment e = environment("/svc");
    e.version = c.running;
    const Update_Outcome outcome = check(checker, e);
    EXPECT_EQ(outcome.message, c.message) << c.name;
    EXPECT_TRUE(checker.has_result()) << c.name;
    EXPECT_EQ(checker.download_link(), c.link) << c.name;
    if (c.message == k_update_check_done) {
      EXPECT_TRUE(checker.notices().empty()) << c.name;
    } else {
      ASSERT_EQ(checker.notices().size(), 1u) << c.name;
      // These replies hold no notifications, so the single entry is the version notice, which has
      // id 0 and no picture.
      EXPECT_EQ(checker.notices()[0].id, 0) << c.name;
      EXPECT_EQ(checker.notices()[0].caption, c.caption) << c.name;
      EXPECT_TRUE(checker.notices()[0].picture.empty()) << c.name;
    }
  }
}

TEST_F(UpdateCheckTest, RequestCarriesTheClientRecord) {
  // An empty result is a valid answer without versions and ends as "done".
  server_.set_reply("/svc", Loopback_Http_Server::ok(reply_xml("")));
  Ifc_Update checker(queue_.poster());
  Update_Environment e = environment("/svc");
  e.test = true;
  EXPECT_EQ(check(checker, e).message, k_update_check_done);
  const std::string body = server_.last_request_body();
  // The Guid differs from run to run, so the text before and after it is matched separately; the
  // Guid itself is compared below with the stored id.
  EXPECT_NE(body.find("<a:Branding>CORVANE</a:Branding><a:Guid>"), std::string::npos) << body;
  EXPECT_NE(body.find("</a:Guid><a:Lang>en</a:Lang><a:Test>true</a:Test>"
                      "<a:Version>2.5.3</a:Version>"),
            std::string::npos)
      << body;
  const std::string head = server_.last_request_head();
  EXPECT_NE(head.find("SOAPAction: \"https://www.corvane.example/WebService/ITessaly/"
                      "GetVersionInfo\""),
            std::string::npos)
      << head;

  // The id is kept in "dat" (16 bytes) and sent again as the same text.
  std::array<uint8_t, 16> id{};
  ASSERT_TRUE(read_installation_id(id, e.id_folder));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "ids/dat"), 16u);
  EXPECT_NE(body.find("<a:Guid>" + installation_id_text(id) + "</a:Guid>"), std::string::npos);
  // The first three groups are little-endian: 78 56 34 12 becomes 12345678, BC 9A becomes 9ABC and
  // F0 DE becomes DEF0. The last eight bytes are written in their own order.
  EXPECT_EQ(installation_id_text({0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 1, 2, 3, 4, 5,
                                  6, 7, 0xAB}),
            "12345678-9ABC-DEF0-0102-0304050607AB");

  // No folder for the id can be made: the request goes out without a Guid.
  std::ofstream(folder_ / "blocker") << "a file where the folder should be";
  e.id_folder = folder_.u16("blocker/ids");
  e.test = false;
  EXPECT_EQ(check(checker, e).message, k_update_check_done);
  const std::string second = server_.last_request_body();
  EXPECT_EQ(second.find("Guid"), std::string::npos) << second;
  EXPECT_NE(second.find("<a:Test>false</a:Test>"), std::string::npos) << second;
}

TEST_F(UpdateCheckTest, FailuresAndHostileRepliesEndWithDone) {
  // The port of a server that has just gone, so that nothing should be listening there.
  int closed_port = 0;
  {
    Loopback_Http_Server gone;
    closed_port = gone.port();
  }
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a:x>";
  for (int i = 0; i < 300; ++i) deep += "</a:x>";
  // Offers 9.0.0, which is newer than the running 2.5.3. Where this body is used, "done" therefore
  // means the broken transfer or the status was noticed, not that there was nothing to report.
  const std::string good = reply_xml(version_record("main", 9, 0, 0, "https://x.example/s"));
  server_.set_reply("/not-xml", Loopback_Http_Server::ok("{\"json\": true}"));
  // The header announces the full length but only half of the body is sent.
  server_.set_reply("/cut", {"HTTP/1.1 200 OK\r\nContent-Length: " +
                                 std::to_string(good.size()) + "\r\n",
                             good, static_cast<long long>(good.size() / 2)});
  server_.set_reply("/fault",
                    Loopback_Http_Server::ok(
                        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                        "<s:Body><s:Fault><faultstring>no</faultstring></s:Fault></s:Body>"
                        "</s:Envelope>"));
  server_.set_reply("/500", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: " +
                                 std::to_string(good.size()) + "\r\n",
                             good});
  // 5 << 20 blanks are about five times the default largest answer of 1 << 20 bytes, which
  // environment() leaves unchanged.
  server_.set_reply("/huge", Loopback_Http_Server::ok(reply_xml(std::string(5 << 20, ' '))));
  server_.set_reply("/deep", Loopback_Http_Server::ok(reply_xml(deep)));
  // Major does not parse and stays unset; the Minor of 9 alone must not count as a newer version.
  server_.set_reply("/major-x",
                    Loopback_Http_Server::ok(reply_xml(
                        "<a:main><a:Major>x</a:Major><a:Minor>9</a:Minor></a:main>")));
  for (const std::string path :
       {"/not-xml", "/cut", "/fault", "/500", "/huge", "/deep", "/major-x", "/unreachable"}) {
    Ifc_Update checker(queue_.poster());
    Update_Environment e = environment(path);
    if (path == "/unreachable") e.address = "http://127.0.0.1:" + std::to_string(closed_port);
    // Failures post an outcome as well, so whoever waits for the check always hears of its end.
    const Update_Outcome outcome = check(checker, e);
    EXPECT_EQ(outcome.message, k_update_check_done) << path;
    EXPECT_TRUE(checker.notices().empty()) << path;
    EXPECT_TRUE(checker.has_result()) << path;
  }
}

TEST_F(UpdateCheckTest, NoServiceAddressSendsNothingAndIsDoneAtOnce) {
  Ifc_Update checker(queue_.poster());
  Update_Environment e = environment("/svc");
  e.address.clear();
  e.delay = 60s;  // never waited for without a service
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(check(checker, e).message, k_update_check_done);
  // Far below the 60 s delay, yet roomy enough for a slow machine, so passing shows the delay was
  // skipped.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_TRUE(server_.requests().empty());
}

// The checker goes while the server holds the request; the server lets go only after the
// destructor returned, so a destructor that waited would never return.
TEST_F(UpdateCheckTest, DestroyedWhileTheServerStallsWithoutWaiting) {
  const std::string body = reply_xml(version_record("main", 9, 0, 0, "https://x.example/s"));
  server_.set_reply("/stall", {"HTTP/1.1 200 OK\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n",
                               body, 0, 0ms});
  // Held before the start, so the reply cannot arrive before the checker is destroyed.
  server_.hold();
  {
    Ifc_Update checker(queue_.poster());
    checker.start(environment("/stall"));
    // Waiting for the request makes sure the destructor meets a transfer under way and not a
    // worker that has yet to send.
    ASSERT_TRUE(request_arrived());
    ASSERT_EQ(server_.requests().size(), 1u);
  }
  server_.release();
  // The count below means something only once the worker has ended; earlier, zero could just mean
  // that it had not posted yet.
  EXPECT_TRUE(Ifc_Update::wait_for_workers(test_support::event_bound));
  EXPECT_EQ(queue_.count(), 0u);  // a cancelled check posts nothing
}

// A second start while the first request hangs: the first is cancelled and dropped, and the
// second request goes out only after the first ended.
TEST_F(UpdateCheckTest, QuickStartsRunInOrderAndOnlyTheLastCounts) {
  // The first reply would announce an update and the second has nothing, so the message tells
  // which of the two was counted.
  const std::string newer = reply_xml(version_record("main", 9, 0, 0, "https://x.example/s"));
  server_.set_reply("/first", {"HTTP/1.1 200 OK\r\nContent-Length: " +
                                   std::to_string(newer.size()) + "\r\n",
                               newer, 0, 0ms});
  server_.set_reply("/second", Loopback_Http_Server::ok(reply_xml("")));
  server_.hold();
  Ifc_Update checker(queue_.poster());
  checker.start(environment("/first"));
  // Read before the second start, which moves the checker on to a new generation.
  const uint64_t first_generation = checker.generation();
  ASSERT_TRUE(request_arrived());
  checker.start(environment("/second"));  // returns at once although the first still hangs
  server_.release();
  Update_Outcome outcome;
  ASSERT_TRUE(queue_.next(outcome));
  EXPECT_EQ(outcome.message, k_update_check_done);
  EXPECT_TRUE(checker.accept(std::move(outcome)));
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], "POST /first HTTP/1.1");
  EXPECT_EQ(requests[1], "POST /second HTTP/1.1");

  // An outcome of an older start is refused.
  Update_Outcome stale;
  // Built by hand with the first start's number: accept has to refuse it by the generation alone
  // and leave the link untouched.
  stale.generation = first_generation;
  stale.message = k_update_available;
  stale.download_link = "https://x.example/old";
  EXPECT_FALSE(checker.accept(std::move(stale)));
  EXPECT_EQ(checker.download_link(), "");
}

}  // namespace
