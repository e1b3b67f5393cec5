// Model files and project-file entries through the exported functions: the opened path, opening
// from callbacks, saving, and reading and writing the plug-in's own entries.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "exports/plugin_api.h"
#include "foundation/zip_write_file.h"
#include "plugin_test_support.h"

using namespace plugin_test;
namespace api = plugin::api;

namespace {

// A project archive with one entry of the plug-in's and the program's list.
std::u16string write_project(const Plugin_Folder& folder, const std::string& name, const std::string& data) {
  const std::u16string path = folder.folder() + u"/" + utf8_to_utf16(name);
  Zip_Write_File zip(path, true);
  // Two entries follow each other: the list, holding the five characters of a.ifc, and then the
  // plug-in's own data. Each begin_write_file starts an entry and the write_file after it fills
  // that one.
  zip.begin_write_file("qp_files.txt");
  zip.write_file("a.ifc", 5);
  zip.begin_write_file("My Data.bin");
  zip.write_file(data.data(), data.size());
  zip.close();
  return path;
}

struct One_Plugin {
  // The comma expression fixes the order: the application exists first, then the library is put
  // into the folder, and only then does the host get that folder, so there is a plug-in for at(0)
  // to return.
  One_Plugin() : host((test_application(), folder.add("good", "a.so"), folder)) {}
  // Declared before host because members are built in this order: the folder is ready when the
  // host's initialiser uses it, and it is destroyed after the host.
  Plugin_Folder folder;
  Loaded_Host host;
  plugin::Plugin& p() { return host.at(0); }
  plugin::PluginHandle h() { return p().handle; }
};

}  // namespace

TEST(PluginFiles, ProjectEntriesAreReadByExactNameFromAnOpenProjectOnly) {
  One_Plugin t;
  const plugin::PluginHandle h = t.h();
  EXPECT_EQ(std::u16string(api::get_loaded_ifc_path(h)), u"");
  EXPECT_FALSE(api::begin_read_qpf(h, u"My Data.bin"));

  std::string data(70000, '\0');
  // i * 7 alone repeats after 256 bytes, and the read size of 4096 below is a multiple of that, so
  // a block read twice or out of turn would look right. Adding i / 256 shifts the pattern by 16
  // from one block of 4096 bytes to the next.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + i / 256);
  const std::u16string project = write_project(t.folder, "p.qpf", data);
  const std::u16string ifc = t.folder.folder() + u"/m.ifc";
  // An opened model file that is no project: its path is reported, yet reading an entry is
  // refused.
  t.host.shell.opened = ifc;
  EXPECT_EQ(std::u16string(api::get_loaded_ifc_path(h)), ifc);
  EXPECT_FALSE(api::begin_read_qpf(h, u"My Data.bin"));

  // A project written ".qpf" in lower case.
  t.host.shell.opened = project;
  ASSERT_TRUE(api::begin_read_qpf(h, u"My Data.bin"));
  EXPECT_EQ(api::get_qpf_size(h), int32_t(data.size()));
  char buffer[4096];
  // Lengths that read nothing do not move in the entry.
  EXPECT_EQ(api::read_qpf(h, buffer, 0), 0);
  EXPECT_EQ(api::read_qpf(h, buffer, -1), 0);
  EXPECT_EQ(api::read_qpf(h, nullptr, 10), 0);
  std::string read;
  // 70000 bytes take 17 full reads of 4096 and one of 368; the read after that returns 0 and ends
  // the loop. The comparison also shows that the three calls above took nothing from the start of
  // the entry.
  for (int32_t n; (n = api::read_qpf(h, buffer, int32_t(sizeof buffer))) > 0;) read.append(buffer, size_t(n));
  EXPECT_EQ(read, data);
  EXPECT_EQ(api::read_qpf(h, buffer, 10), 0);

  // A name differing in case only: false, and no reader left.
  EXPECT_FALSE(api::begin_read_qpf(h, u"my data.bin"));
  EXPECT_EQ(api::get_qpf_size(h), 0);
  EXPECT_EQ(api::read_qpf(h, buffer, 10), 0);
  EXPECT_FALSE(api::begin_read_qpf(h, nullptr));

  // Not on another thread.
  bool from_worker = true;
  // The join makes sure the flag is written before it is checked. It starts as true, so a false
  // can come only from the call.
  std::thread([&] { from_worker = api::begin_read_qpf(h, u"My Data.bin"); }).join();
  EXPECT_FALSE(from_worker);

  // The reader goes with the model.
  ASSERT_TRUE(api::begin_read_qpf(h, u"My Data.bin"));
  t.host.container.close_model();
  EXPECT_EQ(api::get_qpf_size(h), 0);
}

TEST(PluginFiles, EntriesAreWrittenOnlyWhileTheProjectIsSaved) {
  One_Plugin t;
  const plugin::PluginHandle h = t.h();
  EXPECT_FALSE(api::begin_write_qpf(h, u"mine.bin"));
  EXPECT_FALSE(api::write_qpf(h, "x", 1));

  // begun, written and bad_lengths start with the opposite of what is expected below, so the test
  // fails if the hook does not run.
  struct {
    bool begun = false, refused_program_name = true, refused_twice = true, bad_lengths = true;
    bool written = false, failed_write = true;
  } seen;
  Recording_Entries writer;
  std::function<void()> on_save = [&] {
    seen.begun = api::begin_write_qpf(h, u"mine \u00E9.bin");
    // Both writes go to the entry begun above and are joined there: "abc" and "de" become "abcde".
    seen.written = api::write_qpf(h, "abc", 3) && api::write_qpf(h, "de", 2);
    // The || goes on to the next call only after a refusal, so a false result means that zero
    // length, negative length and null data were all tried and refused.
    seen.bad_lengths = api::write_qpf(h, "x", 0) || api::write_qpf(h, "x", -1) || api::write_qpf(h, nullptr, 1);
    seen.refused_program_name = !api::begin_write_qpf(h, u"qp_files.txt");
    seen.refused_twice = !api::begin_write_qpf(h, u"mine \u00E9.bin");
    writer.failing = true;
    seen.failed_write = !api::write_qpf(h, "f", 1);
    writer.failing = false;
    EXPECT_FALSE(api::begin_write_qpf(h, nullptr));
  };
  // The hook is given the address of the local on_save, so it is cleared right after the event,
  // while that function still exists.
  set_hook(t.p(), hook_save_qpf, &on_save);
  t.host.container.fire_save_qpf(writer);
  set_hook(t.p(), hook_save_qpf, nullptr);
  EXPECT_TRUE(seen.begun);
  EXPECT_TRUE(seen.written);
  EXPECT_FALSE(seen.bad_lengths);
  EXPECT_TRUE(seen.refused_program_name);
  EXPECT_TRUE(seen.refused_twice);
  EXPECT_TRUE(seen.failed_write);
  // The entry's name arrives in UTF-8, where U+00E9 is the two bytes C3 A9. The content also shows
  // that neither the refused "x" nor the failed "f" got in.
  EXPECT_EQ(writer.entries.at("mine \xC3\xA9.bin"), "abcde");
  EXPECT_FALSE(api::begin_write_qpf(h, u"after.bin"));
}

TEST(PluginFiles, SavingNeedsTheFlagAndNeverNests) {
  One_Plugin t;
  const plugin::PluginHandle h = t.h();
  int saves = 0;
  t.host.shell.save_project = [&] {
    ++saves;
    return true;
  };
  EXPECT_FALSE(api::save_file(h));
  EXPECT_EQ(saves, 0);
  // The same call that was just refused passes once the plug-in has set its flag; the counter
  // shows that the refusal did not reach the shell.
  api::need_save_qpf(h, true);
  EXPECT_TRUE(api::save_file(h));
  EXPECT_EQ(saves, 1);

  bool nested = true;
  // Asks for a save from inside the save event. The flag was set above, and the count staying at 1
  // shows that the shell was not asked again.
  std::function<void()> on_save = [&] { nested = api::save_file(h); };
  set_hook(t.p(), hook_save_qpf, &on_save);
  Recording_Entries writer;
  t.host.container.fire_save_qpf(writer);
  set_hook(t.p(), hook_save_qpf, nullptr);
  EXPECT_FALSE(nested);
  EXPECT_EQ(saves, 1);
}

TEST(PluginFiles, OpeningRunsFromClicksButNeverInsideAnEvent) {
  One_Plugin t;
  const plugin::PluginHandle h = t.h();
  const std::u16string path = u"/models/other.ifc";
  // All three start as true, so each must be set to false by its own callback, which also proves
  // that the event was delivered.
  bool in_selection = true, in_draw = true, in_load = true;
  std::function<void()> selection = [&] { in_selection = api::load_ifc(h, path.c_str()); };
  std::function<void()> draw = [&] { in_draw = api::load_ifc(h, path.c_str()); };
  std::function<void()> load = [&] { in_load = api::load_ifc(h, path.c_str()); };
  set_hook(t.p(), hook_selection, &selection);
  set_hook(t.p(), hook_draw, &draw);
  set_hook(t.p(), hook_model_load, &load);
  t.host.container.fire_selection_change();
  t.host.container.fire_draw(0);
  t.host.container.deliver_model_loaded();
  EXPECT_FALSE(in_selection);
  EXPECT_FALSE(in_draw);
  EXPECT_FALSE(in_load);
  // A refused request is dropped, not kept for later: nothing has reached the shell after the
  // three events.
  EXPECT_TRUE(t.host.shell.opens.empty());
  for (auto e : {hook_selection, hook_draw, hook_model_load}) set_hook(t.p(), e, nullptr);

  // From a click on its own item (no event running) it is the open command.
  EXPECT_TRUE(api::load_ifc(h, path.c_str()));
  EXPECT_FALSE(api::load_ifc(h, nullptr));
  // One entry for two calls: the null path was refused without reaching the shell.
  ASSERT_EQ(t.host.shell.opens.size(), 1u);
  EXPECT_EQ(t.host.shell.opens[0], path);
}

TEST(PluginFiles, FileAddedIsSeenInsideTheModelLoadedEventOnly) {
  One_Plugin t;
  const plugin::PluginHandle h = t.h();
  bool added = false;
  std::function<void()> load = [&] { added = api::file_was_added(h); };
  set_hook(t.p(), hook_model_load, &load);
  t.host.container.file_added = true;
  t.host.container.deliver_model_loaded();
  EXPECT_TRUE(added);
  EXPECT_FALSE(api::file_was_added(h));
  // The test does not touch file_added again, so the mark counts for one delivery: the second
  // event finds it gone. added is still true from the first event, so the false comes from the
  // callback.
  t.host.container.deliver_model_loaded();
  EXPECT_FALSE(added);
  set_hook(t.p(), hook_model_load, nullptr);
}
