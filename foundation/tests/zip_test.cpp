#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <functional>
#include <sys/wait.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/zip_file.h"
#include "foundation/zip_write_file.h"
#include "temp_folder.h"

namespace {

bool tool_available(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Runs a command line of the test's own making; returns its exit status and stdout.
int run(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    if (output != nullptr) output->append(buffer, got);
  }
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string patterned(size_t size) {
  std::string data(size, '\0');
  std::uint32_t x = 12345;
  for (char& c : data) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return data;
}

// Reads the whole current entry through read() in odd-sized pieces.
std::string read_all(Zip_File& zip) {
  std::string data;
  char block[7777];
  for (std::int64_t got; (got = zip.read(block, sizeof block)) > 0;) data.append(block, got);
  return data;
}

std::string error_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

class ZipTest : public ::testing::Test {
 protected:
  // An archive of our own with a text entry, an empty one and one larger than the copy block.
  void write_sample(const std::string& name) {
    dir_.write("big.bin", big_);
    dir_.write("empty.bin", "");
    Zip_Write_File zip(dir_.u16(name), true);
    zip.begin_write_file("model.ifc");
    zip.write_file(text_.data(), text_.size());
    zip.begin_write_file("dir/empty.txt");
    zip.write_whole_file(dir_.u16("empty.bin"));
    zip.begin_write_file("big.bin");
    zip.write_whole_file(dir_.u16("big.bin"));
    zip.close();
  }

  Temp_Folder dir_;
  const std::string text_ = "ISO-10303-21;\nHEADER;\nENDSEC;\n";
  const std::string big_ = patterned(10 * 1024 * 1024 + 3);
};

TEST_F(ZipTest, WriteThenReadBack) {
  write_sample("a.zip");
  Zip_File zip(dir_.u16("a.zip"));
  ASSERT_TRUE(zip.is_open());
  EXPECT_EQ(zip.entry_count(), 3u);

  ASSERT_TRUE(zip.first());
  EXPECT_STREQ(zip.current_name(), "model.ifc");
  EXPECT_EQ(zip.current_size(), text_.size());
  EXPECT_EQ(read_all(zip), text_);
  EXPECT_FALSE(zip.failed());

  ASSERT_TRUE(zip.locate("big.bin"));
  EXPECT_EQ(zip.current_size(), big_.size());
  EXPECT_EQ(read_all(zip), big_);
  EXPECT_FALSE(zip.failed());

  ASSERT_TRUE(zip.locate("dir/empty.txt"));
  EXPECT_EQ(zip.current_size(), 0u);
  EXPECT_TRUE(zip.open());
  char byte;
  EXPECT_EQ(zip.read(&byte, 1), 0);
  EXPECT_FALSE(zip.failed());

  EXPECT_FALSE(zip.locate("MODEL.IFC"));  // names compare case-sensitively
  EXPECT_FALSE(zip.locate("missing"));
  EXPECT_FALSE(zip.locate(nullptr));
  EXPECT_STREQ(zip.current_name(), "dir/empty.txt");  // a failed locate keeps the entry

  // The directory in the order written, from the first entry or from a located one.
  std::vector<std::string> names;
  for (bool more = zip.first(); more; more = zip.next()) names.push_back(zip.current_name());
  EXPECT_EQ(names, (std::vector<std::string>{"model.ifc", "dir/empty.txt", "big.bin"}));
  ASSERT_TRUE(zip.locate("model.ifc"));
  ASSERT_TRUE(zip.next());
  EXPECT_STREQ(zip.current_name(), "dir/empty.txt");
  Zip_File fresh(dir_.u16("a.zip"));
  EXPECT_FALSE(fresh.next());  // no entry chosen yet
}

TEST_F(ZipTest, ReadPastTheEndAndReopen) {
  write_sample("a.zip");
  {
    // Without first or locate, reading starts at the first entry.
    Zip_File zip(dir_.u16("a.zip"));
    EXPECT_EQ(read_all(zip), text_);
    EXPECT_FALSE(zip.failed());
    EXPECT_STREQ(zip.current_name(), "model.ifc");
  }
  Zip_File zip(dir_.u16("a.zip"));
  ASSERT_TRUE(zip.locate("model.ifc"));
  std::vector<char> buffer(1000);
  EXPECT_EQ(zip.read(buffer.data(), 10), 10);
  EXPECT_EQ(zip.read(buffer.data(), 1000), static_cast<std::int64_t>(text_.size() - 10));
  EXPECT_EQ(zip.read(buffer.data(), 1000), 0);
  EXPECT_FALSE(zip.failed());
  EXPECT_EQ(zip.read(nullptr, 10), 0);
  EXPECT_EQ(zip.read(buffer.data(), 0), 0);
  // open starts the entry again.
  EXPECT_TRUE(zip.open());
  EXPECT_EQ(zip.read(buffer.data(), 1000), static_cast<std::int64_t>(text_.size()));
}

TEST_F(ZipTest, ReadEntryRespectsTheLimit) {
  write_sample("a.zip");
  Zip_File zip(dir_.u16("a.zip"));
  std::string data;
  ASSERT_TRUE(zip.locate("model.ifc"));
  EXPECT_TRUE(zip.read_entry(data, 1 << 20));
  EXPECT_EQ(data, text_);
  EXPECT_FALSE(zip.read_entry(data, text_.size() - 1));
  EXPECT_TRUE(data.empty());
}

TEST_F(ZipTest, MissingArchive) {
  Zip_File zip(dir_.u16("missing.zip"));
  char byte;
  EXPECT_FALSE(zip.is_open());
  EXPECT_FALSE(zip.first());
  EXPECT_FALSE(zip.locate("a"));
  EXPECT_FALSE(zip.open());
  EXPECT_EQ(zip.read(&byte, 1), 0);
  EXPECT_EQ(zip.entry_count(), 0u);

  EXPECT_EQ(error_of([&] { Zip_Write_File w(dir_.u16("missing.zip"), false); }), "zipOpen");
  EXPECT_EQ(error_of([&] { Zip_Write_File w(dir_.u16("no/such/dir.zip"), true); }), "zipOpen");
  dir_.write("not_a_zip.zip", "this is not an archive");
  EXPECT_FALSE(Zip_File(dir_.u16("not_a_zip.zip")).first());
}

TEST_F(ZipTest, WriterErrorsNameTheirStep) {
  Zip_Write_File zip(dir_.u16("w.zip"), true);
  EXPECT_EQ(error_of([&] { zip.write_file("x", 1); }), "write_file");  // no entry yet
  EXPECT_EQ(error_of([&] { zip.begin_write_file(nullptr); }), "begin_write_file");
  zip.begin_write_file("a");
  EXPECT_EQ(error_of([&] { zip.write_whole_file(dir_.u16("missing")); }), "write_whole_file");
  // A folder opens but cannot be read: the copy must fail, not end the entry quietly.
  std::filesystem::create_directory(dir_ / "folder");
  EXPECT_EQ(error_of([&] { zip.write_whole_file(dir_.u16("folder")); }), "write_whole_file");
  zip.close();
  zip.close();  // a second close does nothing
  EXPECT_EQ(error_of([&] { zip.begin_write_file("b"); }), "begin_write_file");
}

// A save that cannot reach the disk must be reported by close, not look like a success.
TEST_F(ZipTest, CloseReportsAFailedSave) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Zip_Write_File zip(u"/dev/full", true);
  zip.begin_write_file("a.txt");
  zip.write_file("abc", 3);
  EXPECT_EQ(error_of([&] { zip.close(); }), "zipClose");
}

TEST_F(ZipTest, AddToAnExistingArchive) {
  {
    Zip_Write_File zip(dir_.u16("a.zip"), true);
    zip.begin_write_file("one");
    zip.write_file("1", 1);
    zip.close();
  }
  {
    Zip_Write_File zip(dir_.u16("a.zip"), false);
    zip.begin_write_file("two");
    zip.write_file("22", 2);
    zip.close();
  }
  Zip_File zip(dir_.u16("a.zip"));
  EXPECT_EQ(zip.entry_count(), 2u);
  ASSERT_TRUE(zip.locate("one"));
  EXPECT_EQ(read_all(zip), "1");
  ASSERT_TRUE(zip.locate("two"));
  EXPECT_EQ(read_all(zip), "22");
}

// Truncated and damaged archives fail cleanly: no crash, and never data that looks complete.
TEST_F(ZipTest, TruncatedAndDamagedArchives) {
  write_sample("a.zip");
  const std::string whole = dir_.read("a.zip");
  for (size_t cut :
       {size_t{0}, size_t{30}, whole.size() / 2, whole.size() - 30, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    dir_.write("cut.zip", whole.substr(0, cut));
    Zip_File zip(dir_.u16("cut.zip"));
    if (zip.locate("big.bin")) {
      const std::string data = read_all(zip);
      EXPECT_TRUE(zip.failed() || data == big_);
    }
  }
  // One flipped byte inside the compressed data of the big entry.
  std::string damaged = whole;
  damaged[damaged.size() / 2] ^= 0x55;
  dir_.write("damaged.zip", damaged);
  Zip_File zip(dir_.u16("damaged.zip"));
  ASSERT_TRUE(zip.locate("big.bin"));
  const std::string data = read_all(zip);
  EXPECT_TRUE(zip.failed());
  EXPECT_NE(data, big_);
}

TEST(ZipEntryTargetPath, RefusesNamesThatLeaveTheFolder) {
  const std::filesystem::path folder = "/data/out";
  struct Row {
    const char* name;
    const char* target;  // null: refused
  };
  const Row rows[] = {
      {"model.ifc", "/data/out/model.ifc"},
      {"plugins/a/data.bin", "/data/out/plugins/a/data.bin"},
      {"./x/./y", "/data/out/x/y"},
      {"a\\b.txt", "/data/out/a/b.txt"},
      {"a..b", "/data/out/a..b"},
      {"../evil.txt", nullptr},
      {"a/../../evil.txt", nullptr},
      {"a/..", nullptr},
      {"..\\evil.txt", nullptr},
      {"/etc/passwd", nullptr},
      {"\\server\\share", nullptr},
      {"C:/Windows/x", nullptr},
      {"", nullptr},
      {"./", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto target = zip_entry_target_path(folder, row.name);
    if (row.target == nullptr) {
      EXPECT_FALSE(target.has_value());
    } else {
      ASSERT_TRUE(target.has_value());
      EXPECT_EQ(*target, std::filesystem::path(row.target));
    }
  }
  EXPECT_FALSE(zip_entry_target_path(folder, std::string_view("a\0b", 3)).has_value());
}

// Archives from other tools: written by zip (stored and deflated, with a "../" entry name and an
// encrypted entry), read entry by entry and byte for byte.
TEST_F(ZipTest, ArchivesWrittenByOtherTools) {
  if (!tool_available("python3")) GTEST_SKIP() << "python3 is not installed";
  dir_.write("big.bin", big_);
  dir_.write("small.txt", text_);
  const std::string folder = dir_.path().string();
  const std::string script =
      "import zipfile,sys\n"
      "d=sys.argv[1]\n"
      "with zipfile.ZipFile(d+'/py.zip','w') as z:\n"
      "  z.write(d+'/big.bin','big.bin',zipfile.ZIP_DEFLATED)\n"
      "  z.write(d+'/small.txt','stored.txt',zipfile.ZIP_STORED)\n"
      "  z.writestr('../evil.txt','escape')\n";
  dir_.write("make.py", script);
  ASSERT_EQ(run("python3 '" + folder + "/make.py' '" + folder + "'"), 0);

  Zip_File zip(dir_.u16("py.zip"));
  ASSERT_TRUE(zip.locate("big.bin"));
  EXPECT_EQ(read_all(zip), big_);
  ASSERT_TRUE(zip.locate("stored.txt"));
  EXPECT_EQ(read_all(zip), text_);
  ASSERT_TRUE(zip.locate("../evil.txt"));
  EXPECT_EQ(read_all(zip), "escape");  // readable as data, but never usable as a path:
  EXPECT_FALSE(zip_entry_target_path(dir_.path(), zip.current_name()).has_value());
}

TEST_F(ZipTest, EncryptedEntries) {
  if (!tool_available("zip")) GTEST_SKIP() << "zip is not installed";
  dir_.write("secret.txt", text_);
  const std::string folder = dir_.path().string();
  ASSERT_EQ(run("cd '" + folder + "' && zip -q -P right enc.zip secret.txt"), 0);

  // No decryption is available: every password, the right one included, fails cleanly.
  for (const char* password : {static_cast<const char*>(nullptr), "wrong", "right"}) {
    Zip_File zip(dir_.u16("enc.zip"), password);
    ASSERT_TRUE(zip.first());
    EXPECT_FALSE(zip.open());
    char block[64];
    EXPECT_EQ(zip.read(block, sizeof block), 0);
    EXPECT_TRUE(zip.failed());
  }
  // Writing with a password is refused, since nothing could read such an entry back.
  Zip_Write_File writer(dir_.u16("w.zip"), true, "pw");
  EXPECT_EQ(error_of([&] { writer.begin_write_file("a"); }), "begin_write_file");
  EXPECT_EQ(error_of([&] { writer.begin_write_file("a", "other"); }), "begin_write_file");
  EXPECT_EQ(writer.begin_write_file("a", nullptr), 0);
}

TEST_F(ZipTest, ArchivesOfTheZipTool) {
  if (!tool_available("zip")) GTEST_SKIP() << "zip is not installed";
  dir_.write("big.bin", big_);
  dir_.write("small.txt", text_);
  std::filesystem::create_directory(dir_ / "sub");
  dir_.write("sub/empty", "");
  const std::string folder = dir_.path().string();
  ASSERT_EQ(run("cd '" + folder +
                "' && zip -q -r tool.zip big.bin small.txt sub && "
                "zip -q -0 tool.zip small.txt"),
            0);
  Zip_File zip(dir_.u16("tool.zip"));
  ASSERT_TRUE(zip.locate("big.bin"));
  EXPECT_EQ(read_all(zip), big_);
  ASSERT_TRUE(zip.locate("small.txt"));
  EXPECT_EQ(read_all(zip), text_);
  ASSERT_TRUE(zip.locate("sub/empty"));
  EXPECT_EQ(read_all(zip), "");
  EXPECT_FALSE(zip.failed());
}

// The local time as a zip entry stores it: to the even second below.
std::string dos_time_text(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec & ~1);
  return text;
}

// Our archives open in Python's zipfile (contents, checksums, the time they were written) and
// pass unzip -t.
TEST_F(ZipTest, OurArchivesOpenInOtherTools) {
  const std::string before = dos_time_text(std::time(nullptr));
  write_sample("ours.zip");
  const std::string after = dos_time_text(std::time(nullptr));
  const std::string archive = (dir_ / "ours.zip").string();
  if (tool_available("unzip")) {
    EXPECT_EQ(run("unzip -tq '" + archive + "' >/dev/null 2>&1"), 0);
  }
  if (!tool_available("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string script =
      "import zipfile,sys\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "for i in z.infolist():\n"
      "  print(i.filename, i.file_size, i.compress_type)\n"
      "print(z.read('model.ifc').decode())\n"
      "for i in z.infolist():\n"
      "  print('%04d-%02d-%02d %02d:%02d:%02d' % i.date_time)\n";
  dir_.write("check.py", script);
  std::string output;
  ASSERT_EQ(run("python3 '" + (dir_ / "check.py").string() + "' '" + archive + "'", &output), 0);
  const std::string listing = "model.ifc " + std::to_string(text_.size()) +
                              " 8\n"
                              "dir/empty.txt 0 8\n"
                              "big.bin " +
                              std::to_string(big_.size()) + " 8\n" + text_ + "\n";
  ASSERT_EQ(output.substr(0, listing.size()), listing);
  // Each entry carries the time it was written (never the invalid 1980-00-00 of a zero date).
  std::istringstream dates(output.substr(listing.size()));
  int entries = 0;
  for (std::string date; std::getline(dates, date); ++entries) {
    EXPECT_GE(date, before);
    EXPECT_LE(date, after);
  }
  EXPECT_EQ(entries, 3);
}

}  // namespace
