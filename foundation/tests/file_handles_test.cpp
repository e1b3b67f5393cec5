/*
 * Exercises numbered file handles on real files in a temporary folder, then folder searches by
 * pattern and a wildcard matcher. Handles share one table across calls, which the fixture resets
 * around each test so that numbering starts at 0. A failed open returns -1 and leaves its reason
 * for ostfl_error(). A search stands on its first match once constructed, and next() steps on
 * until nothing is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_handles.h"
#include "foundation/find_file.h"
#include "temp_folder.h"

namespace {

class FileHandlesTest : public ::testing::Test {
 protected:
  void SetUp() override { ostfl_reset(); }
  // Runs before dir_ is destroyed, so the handles are reset while their folder still exists.
  void TearDown() override { ostfl_reset(); }
  Temp_Folder dir_;
};

TEST_F(FileHandlesTest, CreateTruncateWriteThenReadBack) {
  dir_.write("a.txt", "old content that is longer");
  const std::u16string name = dir_.u16("a.txt");
  // The old text has 26 bytes; without the truncation its tail would still follow hello in the
  // file.
  const int h = ostfl_open(name.c_str(), ostfl_write_only | ostfl_create | ostfl_truncate);
  ASSERT_GE(h, 0);
  EXPECT_EQ(ostfl_write(h, "hello", 5), 5);
  ostfl_flush(h);
  EXPECT_EQ(ostfl_size(h), 5);
  EXPECT_TRUE(ostfl_close(h));
  EXPECT_EQ(dir_.read("a.txt"), "hello");

  const int r = ostfl_open(name.c_str(), ostfl_read_only);
  ASSERT_GE(r, 0);
  char buffer[16] = {};
  EXPECT_EQ(ostfl_read(r, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(ostfl_read(r, buffer, sizeof buffer), 0);  // end of file
  EXPECT_TRUE(ostfl_close(r));
}

// Disposition table: which flag combinations succeed on an existing and on a missing file, and
// what the file holds afterwards.
TEST_F(FileHandlesTest, DispositionTable) {
  struct Row {
    int flags;
    bool opens_existing;
    bool creates_missing;
    bool truncates;
  };
  // 0x100 lets a missing file be made and 0x200 empties an existing one. 0x400 refuses an existing
  // file only together with 0x100: 0x600 still opens and empties it, while 0x500 and 0x700 fail on
  // it and succeed only where the file is missing.
  const Row rows[] = {
      {0x000, true, false, false},  // open existing
      {0x400, true, false, false},  // open existing
      {0x100, true, true, false},   // open always
      {0x200, true, false, true},   // truncate existing
      {0x600, true, false, true},   // truncate existing
      {0x300, true, true, true},    // create always
      {0x500, false, true, false},  // create new
      {0x700, false, true, false},  // create new
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    // A row may empty or create a file, so both start afresh each time: e.txt with 3 bytes, m.txt
    // absent.
    dir_.write("e.txt", "abc");
    std::filesystem::remove(dir_ / "m.txt");
    const std::u16string existing = dir_.u16("e.txt");
    const std::u16string missing = dir_.u16("m.txt");

    const int h = ostfl_sopen(existing.c_str(), ostfl_read_write | row.flags, 0);
    EXPECT_EQ(h >= 0, row.opens_existing);
    if (h >= 0) {
      EXPECT_EQ(ostfl_size(h), row.truncates ? 0 : 3);
      ostfl_close(h);
    } else {
      EXPECT_EQ(ostfl_error(), ostfl_error_other);
    }
    const int m = ostfl_sopen(missing.c_str(), ostfl_read_write | row.flags, 0);
    EXPECT_EQ(m >= 0, row.creates_missing);
    EXPECT_EQ(std::filesystem::exists(dir_ / "m.txt"), row.creates_missing);
    if (m >= 0) ostfl_close(m);
  }
}

TEST_F(FileHandlesTest, OpenErrorCodes) {
  const std::u16string missing = dir_.u16("missing.txt");
  EXPECT_EQ(ostfl_sopen(missing.c_str(), ostfl_read_only, ostfl_deny_read_write), -1);
  EXPECT_EQ(ostfl_error(), ostfl_error_other);
  EXPECT_EQ(ostfl_open(missing.c_str(), ostfl_read_only), -1);
  EXPECT_EQ(ostfl_error(), ostfl_error_too_many);  // ostfl_open reports 4 whatever the reason

  if (geteuid() != 0) {  // root may open anything
    dir_.write("locked.txt", "x");
    std::filesystem::permissions(dir_ / "locked.txt", std::filesystem::perms::none);
    const std::u16string locked = dir_.u16("locked.txt");
    EXPECT_EQ(ostfl_sopen(locked.c_str(), ostfl_read_only, 0), -1);
    EXPECT_EQ(ostfl_error(), ostfl_error_access);
  }
}

TEST_F(FileHandlesTest, FreedSlotIsReusedFirst) {
  dir_.write("a", "1");
  dir_.write("b", "2");
  const std::u16string a = dir_.u16("a"), b = dir_.u16("b");
  const int h0 = ostfl_open(a.c_str(), 0);
  const int h1 = ostfl_open(b.c_str(), 0);
  EXPECT_EQ(h0, 0);
  EXPECT_EQ(h1, 1);
  EXPECT_TRUE(ostfl_close(h0));
  // Handle 0 is free again and is taken before 2. Then 0 and 1 are both in use, so the next open
  // gets 2. One file may be open under several handles.
  EXPECT_EQ(ostfl_open(b.c_str(), 0), 0);
  EXPECT_EQ(ostfl_open(a.c_str(), 0), 2);
}

// Handles that are negative, out of range or already closed are refused without touching any
// other file.
TEST_F(FileHandlesTest, InvalidHandles) {
  char byte = 0;
  EXPECT_FALSE(ostfl_close(-1));
  EXPECT_EQ(ostfl_size(-1), 0);
  EXPECT_EQ(ostfl_read(-1, &byte, 1), 0);
  EXPECT_EQ(ostfl_write(-1, &byte, 1), 0);
  ostfl_flush(-1);

  // No file is open under 7, and the answers differ from those for a negative handle: read and
  // write give -1 here, where -1 as handle gave 0. The size is 0 for both.
  EXPECT_FALSE(ostfl_close(7));
  EXPECT_EQ(ostfl_read(7, &byte, 1), -1);
  EXPECT_EQ(ostfl_write(7, &byte, 1), -1);
  EXPECT_EQ(ostfl_size(7), 0);

  dir_.write("a", "1");
  const std::u16string a = dir_.u16("a");
  const int h = ostfl_open(a.c_str(), 0);
  ASSERT_GE(h, 0);
  EXPECT_TRUE(ostfl_close(h));
  EXPECT_FALSE(ostfl_close(h));
  EXPECT_EQ(ostfl_read(h, &byte, 1), -1);
}

TEST_F(FileHandlesTest, WriteToReadOnlyHandleFails) {
  dir_.write("a", "1");
  const std::u16string a = dir_.u16("a");
  const int h = ostfl_open(a.c_str(), ostfl_read_only);
  ASSERT_GE(h, 0);
  EXPECT_EQ(ostfl_write(h, "x", 1), -1);
}

// Sizes above 4 GiB are reported in full (a sparse file, so the test writes almost nothing).
TEST_F(FileHandlesTest, SizeIsSixtyFourBit) {
  // 5 GiB + 7 is 5368709127; cut to 32 bits it would read 1073741831, so a narrower size fails the
  // last check.
  const std::int64_t big = (std::int64_t{5} << 30) + 7;
  dir_.write("big", "");
  std::error_code ec;
  std::filesystem::resize_file(dir_ / "big", static_cast<std::uintmax_t>(big), ec);
  if (ec) GTEST_SKIP() << "file system cannot hold a sparse 5 GiB file: " << ec.message();
  const std::u16string name = dir_.u16("big");
  const int h = ostfl_open(name.c_str(), 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(ostfl_size(h), big);
}

class FindFileTest : public ::testing::Test {
 protected:
  // The entries differ in what a search tells apart: the extension, a hidden name with its leading
  // dot, and a folder.
  void SetUp() override {
    dir_.write("one.plg", "");
    dir_.write("two.plg", "");
    dir_.write("three.txt", "");
    dir_.write(".hidden.plg", "");
    std::filesystem::create_directory(dir_ / "sub.plg");
  }
  // Collects the matches, then checks that a finished search has a null name and no attributes.
  // found() is asked before next(), or the first match would be skipped. The names are sorted
  // because a folder lists its entries in no fixed order.
  std::vector<std::u16string> names(const std::string& pattern, std::uint32_t mask) {
    std::vector<std::u16string> result;
    const std::u16string path = dir_.u16(pattern);
    Find_File search(path.c_str(), mask);
    for (bool ok = search.found(); ok; ok = search.next()) result.push_back(search.name());
    EXPECT_EQ(search.name(), nullptr);
    EXPECT_EQ(search.attributes(), 0u);
    std::sort(result.begin(), result.end());
    return result;
  }
  Temp_Folder dir_;
};

TEST_F(FindFileTest, MaskDecidesWhichEntriesMatch) {
  using V = std::vector<std::u16string>;
  // The mask adds kinds to the plain files and does not filter them: fa_directory brings in
  // sub.plg beside one.plg and two.plg. Mask 0 leaves out the folder and the hidden file.
  EXPECT_EQ(names("*.plg", 0), (V{u"one.plg", u"two.plg"}));
  EXPECT_EQ(names("*.plg", fa_directory), (V{u"one.plg", u"sub.plg", u"two.plg"}));
  EXPECT_EQ(names("*.plg", fa_hidden), (V{u".hidden.plg", u"one.plg", u"two.plg"}));
  EXPECT_EQ(names("*.*", 0), (V{u"one.plg", u"three.txt", u"two.plg"}));
  EXPECT_EQ(names("t??.plg", 0), (V{u"two.plg"}));
  EXPECT_EQ(names("*.PLG", 0), V{});  // case-sensitive
  EXPECT_EQ(names("nothing*", 0), V{});
}

TEST_F(FindFileTest, AttributesOfFoundEntries) {
  const std::u16string path = dir_.u16("sub.plg");
  Find_File search(path.c_str(), fa_directory);
  ASSERT_TRUE(search.found());
  EXPECT_EQ(std::u16string(search.name()), u"sub.plg");
  EXPECT_TRUE(search.attributes() & fa_directory);
  EXPECT_FALSE(search.next());
  EXPECT_EQ(search.name(), nullptr);
}

// Unlike in a search, a nonzero mask must share a bit with the entry: fa_directory accepts the
// folder but turns away one.plg, while mask 0 accepts the plain file.
TEST_F(FindFileTest, FileExists) {
  const std::u16string file = dir_.u16("one.plg");
  const std::u16string folder = dir_.u16("sub.plg");
  const std::u16string missing = dir_.u16("none.plg");
  EXPECT_TRUE(file_exists(file.c_str(), 0));
  EXPECT_FALSE(file_exists(folder.c_str(), 0));
  EXPECT_TRUE(file_exists(folder.c_str(), fa_directory));
  EXPECT_FALSE(file_exists(file.c_str(), fa_directory));  // found, but shares no bit
  EXPECT_FALSE(file_exists(missing.c_str(), 0));
  EXPECT_FALSE(file_exists(u"/no/such/folder/x", 0));
}

TEST(WildcardMatch, Table) {
  struct Row {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  };
  // A star takes any run of characters, even an empty one, and a question mark exactly one. The
  // whole name must be used up, so a*c fails on abcd. Brackets are plain characters, and *.* also
  // matches a name without a dot.
  const Row rows[] = {
      {u"*", u"", true},        {u"*", u"abc", true},         {u"a*c", u"abbbc", true},
      {u"a*c", u"abcd", false}, {u"*.so", u"lib.x.so", true}, {u"?", u"", false},
      {u"a?c", u"abc", true},   {u"*b*", u"abc", true},       {u"abc", u"ABC", false},
      {u"*.*", u"noext", true}, {u"[a]", u"[a]", true},       {u"[a]", u"a", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(wildcard_match(row.pattern, row.name), row.match)
        << utf16_to_utf8(row.pattern) << " vs " << utf16_to_utf8(row.name);
  }
}

}  // namespace
