// Project files below the window: the list the open command reads (real archives, damaged
// ones refused) and whole projects written through a temporary file and read back.
#include "project_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/zip_file.h"
#include "foundation/zip_write_file.h"
#include "ifc/ifc_file_list.h"
#include "temp_folder.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes the pairs in the order given and passes each name on as raw bytes, so a test decides both
// the entry order and names that are unsafe or not ASCII. The archive is closed before the
// function returns, because callers read, copy or cut the file straight away.
void write_archive(const std::u16string& path, const Entries& entries) {
  Zip_Write_File zip(path, true);
  for (const auto& [name, bytes] : entries) {
    zip.begin_write_file(name.c_str());
    zip.write_file(bytes.data(), bytes.size());
  }
  zip.close();
}

// Every entry of an archive in order, with its bytes.
Entries archive_entries(const std::u16string& path) {
  Entries out;
  Zip_File zip(path);
  for (bool more = zip.first(); more; more = zip.next()) {
    std::string bytes;
    // A failed read is reported, but the entry is still appended below, so positions in the result
    // keep matching positions in the archive.
    EXPECT_TRUE(zip.read_entry(bytes, 64 * 1024 * 1024)) << zip.current_name();
    out.emplace_back(zip.current_name(), bytes);
  }
  return out;
}

// Adds no byte-order mark; a test that wants one puts U+FEFF into the text itself.
std::string list_bytes(const std::u16string& text) { return utf16le_bytes(text); }

std::vector<std::string> names_of(const Entries& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.first);
  return names;
}

// Names directly inside the folder, subfolders included but not entered. They are sorted because
// directory_iterator gives no fixed order, and the tests compare whole listings to show that no
// temporary file was left behind.
std::vector<std::string> folder_listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(ProjectList, ReadsFilesAndRevisionListsAsArchivePaths) {
  Temp_Folder dir;
  const std::u16string files = dir.u16("p.qpf");
  // The list uses CR LF, CR and LF once each, plus a leading mark and a trailing line end, and
  // must still give exactly three paths. The entry name holds ü as the UTF-8 bytes C3 BC while the
  // list holds it as U+00FC, so the two must be matched across encodings. The literal is split
  // after \xFEFF because the "a" of "a.ifc" would otherwise be read as another hex digit.
  write_archive(files, {{"qp_version.txt", list_bytes(u"1.0.0.0")},
                        {"a.ifc", "A"}, {"b c.ifc", "B"}, {"d\xC3\xBC.ifc", "D"},
                        {"qp_files.txt", list_bytes(u"\xFEFF" u"a.ifc\r\nb c.ifc\rd\u00FC.ifc\n")}});
  Project_List list = read_project_list(files);
  EXPECT_EQ(list.state, Project_List::State::read);
  EXPECT_FALSE(list.revisions);
  EXPECT_EQ(list.paths, (std::vector<std::u16string>{files + u"|a.ifc", files + u"|b c.ifc",
                                                     files + u"|d\u00FC.ifc"}));

  const std::u16string revisions = dir.u16("r.QPF");
  // Holding qp_revisions.txt instead of qp_files.txt is what sets the revisions flag. This archive
  // has no qp_version.txt, so reading must not depend on one.
  write_archive(revisions, {{"a.ifc", "A"}, {"qp_revisions.txt", list_bytes(u"a.ifc")}});
  list = read_project_list(revisions);
  EXPECT_EQ(list.state, Project_List::State::read);
  EXPECT_TRUE(list.revisions);
  EXPECT_EQ(list.paths, std::vector<std::u16string>{revisions + u"|a.ifc"});
}

TEST(ProjectList, DamagedProjectsAreRefusedAndOthersReadAsIfc) {
  Temp_Folder dir;
  // 2,097,152 bytes make 1,048,576 whole UTF-16 units, so the refusal of this list cannot come
  // from the rule that the "odd bytes" case checks.
  const std::string big(2 * 1024 * 1024, 'a');
  // The text in `what` is also the archive's file name, so it must be unique and valid as one. The
  // "bar" case really packs an entry called a|b.ifc: the name itself is refused, since | separates
  // the archive from the entry in a record's path.
  struct Case {
    const char* what;
    Entries entries;
    Project_List::State state;
  } cases[] = {
      {"missing entry", {{"a.ifc", "A"}, {"qp_files.txt", list_bytes(u"a.ifc\nb.ifc")}},
       Project_List::State::damaged},
      {"parent", {{"a.ifc", "A"}, {"qp_files.txt", list_bytes(u"../a.ifc")}},
       Project_List::State::damaged},
      {"absolute", {{"a.ifc", "A"}, {"qp_files.txt", list_bytes(u"/a.ifc")}},
       Project_List::State::damaged},
      {"bar", {{"a|b.ifc", "A"}, {"qp_files.txt", list_bytes(u"a|b.ifc")}},
       Project_List::State::damaged},
      {"odd bytes", {{"a.ifc", "A"}, {"qp_files.txt", list_bytes(u"a.ifc") + "x"}},
       Project_List::State::damaged},
      {"2 MiB list", {{"a.ifc", "A"}, {"qp_files.txt", big}}, Project_List::State::damaged},
      {"empty list", {{"qp_revisions.txt", list_bytes(u"\n\n")}}, Project_List::State::damaged},
      {"no list", {{"a.ifc", "A"}}, Project_List::State::no_list},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = dir.u16(std::string(c.what) + ".qpf");
    write_archive(path, c.entries);
    const Project_List list = read_project_list(path);
    EXPECT_EQ(list.state, c.state);
    // No partial list comes back: in "missing entry" a.ifc exists, yet the absent b.ifc leaves the
    // paths empty as a whole.
    EXPECT_TRUE(list.paths.empty());
  }
  // A truncated archive is damaged; a plain file named like a project is read as IFC.
  const std::u16string whole = dir.u16("whole.qpf");
  write_archive(whole, {{"a.ifc", "A"}, {"qp_files.txt", list_bytes(u"a.ifc")}});
  const auto size = std::filesystem::file_size(dir / "whole.qpf");
  std::filesystem::copy_file(dir / "whole.qpf", dir / "cut.qpf");
  // The cut is made at the tail, where a ZIP keeps its directory. The closing record of an archive
  // without a comment takes 22 bytes, so losing 30 removes it and part of what stands before it,
  // while the start of the file still looks like an archive.
  std::filesystem::resize_file(dir / "cut.qpf", size - 30);
  EXPECT_EQ(read_project_list(dir.u16("cut.qpf")).state, Project_List::State::damaged);
  dir.write("plain.qpf", "ISO-10303-21;\n");
  EXPECT_EQ(read_project_list(dir.u16("plain.qpf")).state, Project_List::State::no_list);
  // A path with no file behind it gives no_list rather than damaged, the same answer as for a
  // plain file.
  EXPECT_EQ(read_project_list(dir.u16("missing.qpf")).state, Project_List::State::no_list);
}

TEST(ProjectFile, PathRules) {
  EXPECT_TRUE(is_project_path(u"/a/b.QPF"));
  EXPECT_TRUE(is_project_path(u"/a/b.qPf"));
  EXPECT_FALSE(is_project_path(u"/a/b.qpf.ifc"));
  // An .ifc ending is replaced, a project ending keeps its own letter case, and otherwise .QPF is
  // appended. A dot in a folder name (/a.b/x) or at the start of a file name (.hidden) does not
  // count as an extension.
  const std::pair<std::u16string, std::u16string> targets[] = {
      {u"/a/x.ifc", u"/a/x.QPF"}, {u"/a/x.qpf", u"/a/x.qpf"}, {u"/a/x.QpF", u"/a/x.QpF"},
      {u"/a/x", u"/a/x.QPF"},     {u"/a.b/x", u"/a.b/x.QPF"}, {u"/a/.hidden", u"/a/.hidden.QPF"},
  };
  for (const auto& [chosen, target] : targets) EXPECT_EQ(project_target_path(chosen), target);
  // A parent step is refused in the middle of a name as well as at its start, while plain
  // subfolders such as d/e.ifc are allowed.
  for (const char* bad : {"", "../a", "/a", "a|b", "a/../../b"}) EXPECT_FALSE(is_safe_entry_name(bad)) << bad;
  for (const char* good : {"a.ifc", "d/e.ifc", "x y 1.ifc"}) EXPECT_TRUE(is_safe_entry_name(good)) << good;
}

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text fails
// instead of throwing.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string sample(const char* name) { return std::string(CORVANE_SAMPLES_DIR) + "/" + name; }

// A list of records as the open command leaves it.
void append_all(Ifc_File_List& list, const std::vector<std::u16string>& paths) {
  for (const auto& p : paths) list.append(p);
}

std::vector<std::u16string> paths_of(const Ifc_File_List& list) {
  std::vector<std::u16string> out;
  for (size_t i = 0; i < list.count(); ++i) out.push_back(list.at(i)->path);
  return out;
}

}  // namespace

TEST(ProjectSave, FilesProjectPacksEveryModelUnderUniqueNamesAndReadsBack) {
  Temp_Folder dir;
  std::filesystem::create_directory(dir / "other");
  // Same file name and bytes as the first model but another folder, which forces a name clash
  // inside the project.
  std::filesystem::copy_file(sample("house-ifc4.ifc"), dir / "other" / "house-ifc4.ifc");
  Ifc_File_List files;
  append_all(files, {utf8_to_utf16(sample("house-ifc4.ifc")), utf8_to_utf16(sample("house-ifc2x3.ifc")),
                     dir.u16("other/house-ifc4.ifc")});
  const std::u16string target = dir.u16("p.QPF");
  // The braces hold the records, the flag that selects qp_revisions.txt over qp_files.txt, the
  // existing project being saved over (empty here) and the plug-in callback. The clashing third
  // model gets its number before the extension: "house-ifc4 1.ifc".
  const auto stored = write_project(target, {&files, false, {}, {}});
  EXPECT_EQ(stored, (std::vector<std::u16string>{u"house-ifc4.ifc", u"house-ifc2x3.ifc",
                                                 u"house-ifc4 1.ifc"}));
  const Entries entries = archive_entries(target);
  EXPECT_EQ(names_of(entries), (std::vector<std::string>{"qp_version.txt", "house-ifc4.ifc",
                                                         "house-ifc2x3.ifc", "house-ifc4 1.ifc",
                                                         "qp_files.txt"}));
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].second, utf16le_bytes(project_version_text()));
  // In UTF-16LE a dot between two digits is the bytes 00 2E 00. The length 3 is passed because a C
  // string would end at the first zero.
  EXPECT_NE(entries[0].second.find(std::string("\0.\0", 3)), std::string::npos);
  EXPECT_EQ(entries[1].second, file_bytes(sample("house-ifc4.ifc")));
  EXPECT_EQ(entries[2].second, file_bytes(sample("house-ifc2x3.ifc")));
  EXPECT_EQ(entries[3].second, entries[1].second);
  // Names are joined by single line feeds, with no mark in front and no line end after the last
  // one.
  EXPECT_EQ(entries[4].second,
            utf16le_bytes(u"house-ifc4.ifc\nhouse-ifc2x3.ifc\nhouse-ifc4 1.ifc"));
  EXPECT_EQ(folder_listing(dir.path()), (std::vector<std::string>{"other", "p.QPF"}));

  // The records now read from the project, which the open command reads back the same way.
  address_saved_records(files, target, stored, false);
  EXPECT_EQ(paths_of(files), (std::vector<std::u16string>{target + u"|house-ifc4.ifc",
                                                          target + u"|house-ifc2x3.ifc",
                                                          target + u"|house-ifc4 1.ifc"}));
  EXPECT_EQ(read_project_list(target).paths, paths_of(files));

  // Saved over itself: read from the intact old file, renamed over it; no temporary file stays.
  files.at(1)->shown = 0;
  // The record whose `shown` was set to 0 is left out, so two names come back for three records.
  const auto again = write_project(target, {&files, false, target, {}});
  // With true as the last argument the hidden record is dropped from the list too, which keeps the
  // remaining records in step with the returned names.
  address_saved_records(files, target, again, true);
  EXPECT_EQ(paths_of(files), (std::vector<std::u16string>{target + u"|house-ifc4.ifc",
                                                          target + u"|house-ifc4 1.ifc"}));
  const Entries over = archive_entries(target);
  // The hidden model's old entry is not carried over as if it were foreign data, and "house-ifc4
  // 1.ifc" keeps its number instead of being renamed.
  EXPECT_EQ(names_of(over), (std::vector<std::string>{"qp_version.txt", "house-ifc4.ifc",
                                                      "house-ifc4 1.ifc", "qp_files.txt"}));
  EXPECT_EQ(over[2].second, file_bytes(sample("house-ifc4.ifc")));
  EXPECT_EQ(folder_listing(dir.path()), (std::vector<std::string>{"other", "p.QPF"}));
}

TEST(ProjectSave, ZippedModelsAreStoredAsIfcUnderTheirOwnNames) {
  Temp_Folder dir;
  const std::string model = file_bytes(sample("house-ifc4.ifc"));
  // Of the two entries inner.ifc is the one stored, unpacked and named after the outer file:
  // house.IFCZIP becomes house.ifc. The plain house.ifc that follows therefore has to become
  // "house 1.ifc".
  write_archive(dir.u16("house.IFCZIP"), {{"inner.ifc", model}, {"second.ifc", "x"}});
  dir.write("house.ifc", "plain");
  Ifc_File_List files;
  append_all(files, {dir.u16("house.IFCZIP"), dir.u16("house.ifc")});
  const std::u16string first = dir.u16("first.qpf");
  const auto stored = write_project(first, {&files, true, {}, {}});
  EXPECT_EQ(stored, (std::vector<std::u16string>{u"house.ifc", u"house 1.ifc"}));
  Entries entries = archive_entries(first);
  EXPECT_EQ(names_of(entries), (std::vector<std::string>{"qp_version.txt", "house.ifc",
                                                         "house 1.ifc", "qp_revisions.txt"}));
  EXPECT_EQ(entries[1].second, model);
  EXPECT_EQ(entries[2].second, "plain");
  address_saved_records(files, first, stored, false);
  EXPECT_EQ(files.at(0)->display_name, u"house.ifc");

  // A second save reads the first's entries, each record its own.
  const std::u16string second = dir.u16("second.qpf");
  // Both records now point into first.qpf, so this save must find each entry by its name; taking
  // the archive's first model for both would give the second record the wrong bytes.
  EXPECT_EQ(write_project(second, {&files, true, {}, {}}), stored);
  entries = archive_entries(second);
  EXPECT_EQ(entries[1].second, model);
  EXPECT_EQ(entries[2].second, "plain");
}

TEST(ProjectSave, PluginEntriesAreKeptAndCheckedByName) {
  Temp_Folder dir;
  dir.write("a.ifc", "A");
  const std::u16string project = dir.u16("p.qpf");
  // mine.dat will be rewritten by the callback, while absent/data.bin stands for data that nobody
  // writes during this save.
  write_archive(project, {{"qp_version.txt", "v"}, {"a.ifc", "A"},
                          {"qp_files.txt", list_bytes(u"a.ifc")},
                          {"absent/data.bin", std::string("\0\1\2", 3)}, {"mine.dat", "old"}});
  Ifc_File_List files;
  files.append(project + u"|a.ifc");
  std::vector<bool> answers;
  auto plugin = [&](Project_Entry_Writer& w) {
    // The list, the version entry, a model's name and an unsafe path are refused. mine.dat is
    // accepted although the old project has it, because only names used in the present save block
    // it.
    for (const char* name : {"qp_files.txt", "qp_version.txt", "a.ifc", "../x", "mine.dat"})
      answers.push_back(w.begin_entry(name));
    // The bytes go to mine.dat, the one entry that was accepted. Asking for the same name again
    // below is refused.
    w.write("new", 3);
    answers.push_back(w.begin_entry("mine.dat"));
  };
  write_project(project, {&files, false, project, plugin});
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true, false}));
  const Entries entries = archive_entries(project);
  // Entries of the old project that were not rewritten come last with their bytes unchanged. The
  // old "v" and "old" are replaced, not stored a second time.
  EXPECT_EQ(entries, (Entries{{"qp_version.txt", utf16le_bytes(project_version_text())},
                              {"a.ifc", "A"},
                              {"qp_files.txt", list_bytes(u"a.ifc")},
                              {"mine.dat", "new"},
                              {"absent/data.bin", std::string("\0\1\2", 3)}}));
}

TEST(ProjectSave, FailuresLeaveTheTargetAndTheListsAsTheyWere) {
  Temp_Folder dir;
  dir.write("a.ifc", "A");
  // A source archive with a damaged entry: one byte of its compressed data flipped.
  const std::string text(4000, 'q');
  write_archive(dir.u16("flipped.qpf"), {{"a.ifc", text}, {"qp_files.txt", list_bytes(u"a.ifc")}});
  std::string bytes = file_bytes(dir / "flipped.qpf");
  // Reads a little-endian 16-bit number. The uint8_t casts keep bytes above 127 from being
  // sign-extended where char is signed.
  const auto field = [&](size_t at) { return size_t(uint8_t(bytes[at])) | size_t(uint8_t(bytes[at + 1])) << 8; };
  // A ZIP local header has 30 fixed bytes, with the name length at offset 26 and the extra length
  // at 28. The first entry starts at byte 0, so with the 5 bytes of "a.ifc" and no extra field its
  // data would start at 35.
  const size_t data = 30 + field(26) + field(28);
  bytes[data + 4] = char(bytes[data + 4] ^ 0x5A);
  dir.write("flipped.qpf", bytes);
  write_archive(dir.u16("slip.qpf"), {{"a.ifc", "A"}, {"qp_files.txt", list_bytes(u"a.ifc")}});
  std::filesystem::create_directory(dir / "locked");
  ::chmod((dir / "locked").c_str(), 0555);
  // A user such as root can write despite mode 0555. The folder is then not locked at all, and the
  // case that relies on it has to be skipped.
  const bool can_lock = ::access((dir / "locked").c_str(), W_OK) != 0;

  const std::u16string target = dir.u16("t.qpf");
  dir.write("t.qpf", "old project");
  // The cases fail at different stages: the first four while reading the source, "writer fails"
  // inside the plug-in callback, and the last two because the target folder cannot take a file.
  struct Case {
    const char* what;
    std::u16string source;
    std::u16string target;
    std::function<void(Project_Entry_Writer&)> plugin;
  } cases[] = {
      {"flipped byte", dir.u16("flipped.qpf") + u"|a.ifc", target, {}},
      {"unsafe name", dir.u16("slip.qpf") + u"|../a.ifc", target, {}},
      {"missing entry", dir.u16("slip.qpf") + u"|b.ifc", target, {}},
      {"missing file", dir.u16("gone.ifc"), target, {}},
      {"writer fails", dir.u16("a.ifc"), target,
       [](Project_Entry_Writer& w) {
         // The throw comes after an entry has been opened, so the archive is already partly
         // written. The runtime_error must still reach the caller as Project_Save_Error.
         w.begin_entry("x.dat");
         throw std::runtime_error("write_file");
       }},
      {"read-only folder", dir.u16("a.ifc"), dir.u16("locked/t.qpf"), {}},
      {"missing folder", dir.u16("a.ifc"), dir.u16("gone/t.qpf"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The skip matches the text of `what`, so renaming that case means changing this line too.
    if (std::string(c.what) == "read-only folder" && !can_lock) continue;
    Ifc_File_List files;
    files.append(c.source);
    EXPECT_THROW(write_project(c.target, {&files, false, {}, c.plugin}), Project_Save_Error);
    EXPECT_EQ(paths_of(files), std::vector<std::u16string>{c.source});
    EXPECT_EQ(file_bytes(dir / "t.qpf"), "old project");
    // The exact listing also shows that the missing folder "gone" was not created to make room for
    // the target.
    EXPECT_EQ(folder_listing(dir.path()),
              (std::vector<std::string>{"a.ifc", "flipped.qpf", "locked", "slip.qpf", "t.qpf"}));
    EXPECT_TRUE(folder_listing(dir / "locked").empty());
  }
  ::chmod((dir / "locked").c_str(), 0755);
}
