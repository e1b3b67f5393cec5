// Plug-in updates: downloaded over https (plain http only to the loopback test server) into the
// download folder, never run and never put into the plug-in folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "foundation/gui/download_form.h"
#include "loopback_http_server.h"
#include "plugin_test_support.h"
#include "ui/headless_services.h"

namespace {

using plugin::PluginUpdateInfo;
using namespace std::chrono_literals;

// Stands in for the shell during an update run and records the calls made on it, so that a test
// can check them once update_plugins() has returned.
class Update_Shell : public plugin_test::Test_Shell {
 public:
  using Test_Shell::Test_Shell;
  void show_plugin_notice(const std::u16string& text) override { notices.push_back(text); }
  // Both lock calls append to one string, so it shows their order as well as their number.
  void release_running_lock() override { lock_events += "release "; }
  void take_running_lock() override { lock_events += "take "; }
  // The first `failures` downloads fail before they start, as an entry that cannot be set up.
  QWidget* plugin_dialog_owner() override {
    // The count drops before the throw: with failures at 1 the first call throws and the second
    // returns normally.
    if (failures > 0) {
      --failures;
      throw std::runtime_error("no owner");
    }
    return nullptr;
  }
  std::vector<std::u16string> notices;
  std::string lock_events;
  int failures = 0;
};

// Every file below `root` with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  // The iterator throws when root does not exist, so the folder has to be there first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Directories are passed over, so an added empty folder would not show when two snapshots are
    // compared.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    // An empty file inserts nothing and sets the stream's failbit, yet str() still returns the
    // empty string that belongs in the map.
    bytes << in.rdbuf();
    files[std::filesystem::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

class PluginUpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_application();
    // Keeps a proxy configured in the environment from taking the requests meant for the loopback
    // server. Both spellings are set because programs differ in the one they read.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    ASSERT_TRUE(server_.running());
    container_.update_download_folder = downloads_.folder();
  }
  void add_update(const std::u16string& name, const std::u16string& version,
                  const std::string& address) {
    container_.updates.update_list.push_back({name, version, utf8_to_utf16(address)});
  }
  std::vector<std::string> saved_names() const {
    // Names come in the map's sorted order, not in the order of the downloads; requested() shows
    // that.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : snapshot(downloads_.path())) names.push_back(name);
    return names;
  }
  // The paths asked for, in order.
  std::vector<std::string> requested() const {
    std::vector<std::string> paths;
    for (const std::string& line : server_.requests()) {
      // Takes the text between the first two spaces: in "GET /next.so HTTP/1.1" start is 4, the
      // next space is at 12, and 8 characters are copied.
      const size_t start = line.find(' ') + 1;
      paths.push_back(line.substr(start, line.find(' ', start) - start));
    }
    return paths;
  }
  std::vector<int> warning_rows() const {
    std::vector<int> rows;
    for (const auto& shown : services_.warnings()) rows.push_back(shown.row);
    return rows;
  }

  // Declaration order matters: scoped_ is built from services_ and shell_ from container_, and
  // destruction in reverse order removes each before the object it was built from.
  Headless_Services services_;
  Scoped_Ui_Services scoped_{services_};
  Loopback_Http_Server server_;
  plugin_test::Plugin_Folder downloads_;
  plugin::PluginContainer container_;
  Update_Shell shell_{container_};
};

TEST(PluginUpdateList, TextNamesEachUpdateOnItsOwnLine) {
  // Line breaks stand between entries, so neither the empty list nor a single entry gets one.
  const std::vector<std::pair<std::vector<PluginUpdateInfo::UpdateInfo>, std::u16string>> cases = {
      {{}, u""},
      {{{u"Tool A", u"1.2", u"https://x.example/a"}}, u"Tool A (1.2)"},
      {{{u"Tool A", u"1.2", u"https://x.example/a"}, {u"Tool B", u"2.0", u"https://x.example/b"}},
       u"Tool A (1.2)\nTool B (2.0)"},
  };
  for (const auto& [list, expected] : cases) {
    plugin::PluginContainer container;
    container.updates.update_list = list;
    EXPECT_EQ(container.get_update_list_text(), expected);
  }
  plugin::PluginContainer fresh;
  EXPECT_TRUE(fresh.updates.offer_list.empty());
  EXPECT_FALSE(fresh.updates.offers_available);
}

TEST_F(PluginUpdatesTest, BothSavedInOrderNeverRunAndThePluginFolderUntouched) {
  plugin_test::Plugin_Folder plugins;
  // With a plug-in already in the folder, the later comparison shows that its bytes were kept, not
  // just that nothing was added.
  plugins.add("good", "a_tool.so");
  container_.plugin_folder = plugins.folder();
  const auto plugins_before = snapshot(plugins.path());
  // The script would create this file in the download folder, so a run would show twice: in the
  // exists() check and as an extra name in saved_names().
  const std::string marker = (downloads_.path() / "installer-ran").string();
  const std::string installer = "#!/bin/sh\ntouch '" + marker + "'\n";
  server_.set_reply("/a/tool_a.run", Loopback_Http_Server::ok(installer));
  server_.set_reply("/b/tool_b.so", Loopback_Http_Server::ok("tool b, version 2"));
  add_update(u"Tool A", u"1.2", server_.url("/a/tool_a.run"));
  add_update(u"Tool B", u"2.0", server_.url("/b/tool_b.so"));

  container_.update_plugins();

  EXPECT_EQ(requested(), (std::vector<std::string>{"/a/tool_a.run", "/b/tool_b.so"}));
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"tool_a.run", "tool_b.so"}));
  for (const char* name : {"tool_a.run", "tool_b.so"}) {
    struct stat info {};
    ASSERT_EQ(::stat((downloads_.path() / name).c_str(), &info), 0);
    // The mask drops the file type and keeps the nine permission bits. 0644 has no execute bit,
    // not even for the .run file.
    EXPECT_EQ(info.st_mode & 0777, 0644u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(snapshot(plugins.path()), plugins_before);
  EXPECT_TRUE(services_.warnings().empty());
  // One pair for two downloads: the lock is released and taken once around the run, not once per
  // file.
  EXPECT_EQ(shell_.lock_events, "release take ");
  // One message: the key's text, the folder, then the files in order.
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_EQ(shell_.notices[0], u"message.PLUGIN_UPDATES_SAVED\n" + downloads_.folder() +
                                   u"\ntool_a.run\ntool_b.so");
  // The list stays as it was.
  EXPECT_EQ(container_.updates.update_list.size(), 2u);
}

TEST_F(PluginUpdatesTest, NamesStayInsideTheFolderAndNeverReplaceAFile) {
  downloads_.add_text("tool.so", "mine");
  // /evil.so gets a reply too, in case the dot segments are resolved before the request is sent.
  for (const char* path : {"/tool.so", "/x/../../evil.so", "/evil.so", "/", "/.hidden"})
    server_.set_reply(path, Loopback_Http_Server::ok(std::string("from ") + path));
  for (const char* path : {"/tool.so", "/x/../../evil.so", "/", "/.hidden"})
    add_update(u"Tool", u"1", server_.url(path));

  container_.update_plugins();

  // /tool.so meets an existing file and becomes "tool (1).so", the climbing path keeps its last
  // part, "/" has no file name and gets "plugin-update", and ".hidden" loses its dot. A space
  // sorts before a dot, so the numbered copy comes first.
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"evil.so", "hidden", "plugin-update",
                                                     "tool (1).so", "tool.so"}));
  EXPECT_EQ(snapshot(downloads_.path())["tool.so"], "mine");
  EXPECT_EQ(snapshot(downloads_.path())["tool (1).so"], "from /tool.so");
  EXPECT_TRUE(services_.warnings().empty());
}

TEST_F(PluginUpdatesTest, ABreakOffShowsNothingAndTheNextIsStillSaved) {
  // The slow transfer stalls until the break button has been pressed.
  server_.set_reply("/slow.so", {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n",
                                 std::string(100000, 's'), 1000});
  server_.hold();
  server_.set_reply("/next.so", Loopback_Http_Server::ok("next"));
  add_update(u"Slow tool", u"3.1", server_.url("/slow.so"));
  add_update(u"Next tool", u"1.0", server_.url("/next.so"));
  QString caption;
  // A std::function, because the body has to name itself to arm the timer again while no form is
  // visible yet.
  std::function<void()> press = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* form = dynamic_cast<Tforma*>(widget); form != nullptr && form->isVisible()) {
        caption = form->windowTitle();
        form->btn_break->click();
        // Released after the click; the other way round the transfer could finish before the
        // break.
        server_.release();
        return;
      }
    }
    QTimer::singleShot(20, press);
  };
  // Armed before update_plugins(), which returns after the last download; the press has to fire
  // from the event loop that runs inside that call.
  QTimer::singleShot(20, press);

  container_.update_plugins();

  EXPECT_TRUE(caption.endsWith(" Slow tool (3.1)")) << caption.toStdString();
  EXPECT_TRUE(services_.warnings().empty());
  EXPECT_EQ(saved_names(), std::vector<std::string>{"next.so"});
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_TRUE(shell_.notices[0].ends_with(u"\nnext.so"));
}

TEST_F(PluginUpdatesTest, RefusedAddressesAndFailuresWarnAndLeaveNoFile) {
  // The first address is accepted because it is on the loopback server, so the refusal has to come
  // at the redirect's target, plain http on another host.
  server_.set_reply("/downgrade.so",
                    {"HTTP/1.1 302 Found\r\nLocation: http://plugins.example/evil.so\r\n"
                     "Content-Length: 0\r\n", ""});
  // The error reply carries a body, which must not end up as a saved file.
  server_.set_reply("/missing.so", {"HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n", "no"});
  add_update(u"Plain", u"1", "http://plugins.example/tool.so");
  add_update(u"Redirected", u"1", server_.url("/downgrade.so"));
  add_update(u"Missing", u"1", server_.url("/missing.so"));

  container_.update_plugins();

  EXPECT_EQ(warning_rows(), (std::vector<int>{12, 12, 12}));
  // The plain-http address was never asked for; the redirect was not followed.
  EXPECT_EQ(requested(), (std::vector<std::string>{"/downgrade.so", "/missing.so"}));
  EXPECT_TRUE(saved_names().empty());
  EXPECT_TRUE(shell_.notices.empty());
  EXPECT_EQ(shell_.lock_events, "release take ");
}

TEST_F(PluginUpdatesTest, AnEntryThatFailsWarnsAndTheNextIsStillSaved) {
  server_.set_reply("/a.so", Loopback_Http_Server::ok("a"));
  server_.set_reply("/b.so", Loopback_Http_Server::ok("b"));
  add_update(u"Tool A", u"1", server_.url("/a.so"));
  add_update(u"Tool B", u"1", server_.url("/b.so"));
  // Both addresses have good replies, so the throw from plugin_dialog_owner() is the one cause of
  // the first entry's warning.
  shell_.failures = 1;

  container_.update_plugins();

  EXPECT_EQ(warning_rows(), std::vector<int>{12});
  EXPECT_EQ(saved_names(), std::vector<std::string>{"b.so"});
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_TRUE(shell_.notices[0].ends_with(u"\nb.so"));
  // The exception does not skip taking the lock back.
  EXPECT_EQ(shell_.lock_events, "release take ");
}

}  // namespace
