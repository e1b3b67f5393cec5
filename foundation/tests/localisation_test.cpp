/*
 * Exercises the language file loader by writing small files into a temporary folder, loading them
 * into a Strings table and reading the entries back. The fixture's write turns text into UTF-16LE
 * bytes and passes them to write_bytes, which tests also call directly for damaged input. Looking
 * up with get enters a missing key, while find only looks, so the order of the two matters. The
 * last test calls the line parser without any file.
 */
#include "foundation/localisation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "language_file.h"

namespace fs = std::filesystem;

namespace {

// The folder name holds the test name and process id, so parallel runs do not meet. SetUp deletes
// the folder first in case an earlier run with the same id left one behind.
class Localisation : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("corvane_lang_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "lang");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes UTF-16LE text, with the FF FE mark unless asked otherwise.
  fs::path write(const std::string& name, const std::u16string& text, bool mark = true) {
    std::string bytes;
    if (mark) bytes += "\xFF\xFE";
    // The low byte goes first: U+0142 is written as 42 01.
    for (char16_t u : text) {
      bytes += static_cast<char>(u & 0xFF);
      bytes += static_cast<char>(u >> 8);
    }
    return write_bytes(name, bytes);
  }

  fs::path write_bytes(const std::string& name, const std::string& bytes) {
    fs::path path = dir_ / "lang" / name;
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

TEST_F(Localisation, LoadsEntriesAndKeepsEarlierTextOverEmptyValue) {
  Strings s;
  auto path =
      write("English.lang", u"[main]\r\n// note\r\na.b = Hello\\sWorld\r\na.b=\r\nempty=\r\n");
  EXPECT_TRUE(s.load(path));
  EXPECT_EQ(s.get("a.b"), u"Hello World");
  ASSERT_NE(s.find("empty"), nullptr);  // a new key is entered even with an empty text
  EXPECT_EQ(*s.find("empty"), u"");
  EXPECT_EQ(s.size(), 2u);
}

TEST_F(Localisation, ErrorLineStopsTheLoadAndKeepsEarlierEntries) {
  // The four cases are an empty key, a line without '=', an unknown directive and an include
  // without a space.
  for (const char16_t* bad : {u"=x", u"abc", u"#define x", u"#includex.lang"}) {
    Strings s;
    write("next.lang", u"next=1\r\n");
    auto path = write("bad.lang", std::u16string(u"first=1\r\n#include next.lang\r\n") + bad +
                                      u"\r\nlater=2\r\n");
    EXPECT_FALSE(s.load(path)) << std::string(bad, bad + 1);
    EXPECT_NE(s.find("first"), nullptr);
    EXPECT_EQ(s.find("later"), nullptr);
    EXPECT_EQ(s.find("next"), nullptr);  // the waiting include is not read either
  }
}

TEST_F(Localisation, IncludesLoadAfterTheirFileOnceEach) {
  write("main.lang", u"#include common.lang\r\n#include OTHER.lang\r\nk=main\r\nm=1\r\n");
  // This file includes itself and main.lang again. Names are compared without regard to case, and
  // a listed file is not queued twice; otherwise this cycle would never end.
  write("common.lang", u"k=common\r\nc=1\r\n#include COMMON.LANG\r\n#include main.lang\r\n");
  write("other.lang", u"k=other\r\n");
  Strings s;
  EXPECT_TRUE(s.load(dir_ / "lang" / "main.lang"));
  EXPECT_EQ(s.get("k"), u"other");  // main, then common, then other
  EXPECT_EQ(s.get("c"), u"1");
  EXPECT_EQ(s.get("m"), u"1");
  EXPECT_TRUE(s.is_listed(dir_ / "lang" / "MAIN.LANG"));
}

TEST_F(Localisation, IncludesStayInTheLanguageFolder) {
  // The text holds NUL bytes, so its length of 8 is given explicitly. A refused include is skipped
  // without failing the load, and a=1 after it is still read.
  std::ofstream(dir_ / "secret.lang", std::ios::binary) << std::string("\xFF\xFEs\0=\0x\0", 8);
  auto path = write("main.lang", u"#include ../secret.lang\r\n#include /etc/passwd\r\na=1\r\n");
  Strings s;
  EXPECT_TRUE(s.load(path));
  EXPECT_EQ(s.find("s"), nullptr);
  EXPECT_EQ(s.get("a"), u"1");
}

TEST_F(Localisation, MissingFileShowsKeysAsThemselves) {
  Strings s;
  EXPECT_FALSE(s.load(dir_ / "lang" / "Klingon.lang"));
  // Spaces and tabs around a key are trimmed before the lookup, and the trimmed key is both
  // returned and entered.
  EXPECT_EQ(s.get("  message.missing\t"), u"message.missing");
  ASSERT_NE(s.find("message.missing"), nullptr);  // entered for later lookups
  EXPECT_EQ(s.get(nullptr), u"");
  EXPECT_EQ(s.get(" \t "), u"");
  s.set("k", u"v");
  EXPECT_EQ(s.get(" k "), u"v");
  s.set(nullptr, u"v");
  s.set("k", nullptr);
  EXPECT_EQ(s.get("k"), u"v");
}

TEST_F(Localisation, ValueReplacements) {
  // Names in braces and escapes match in any case. In the file, c ends in two backslashes and n:
  // the pair shrinks to one first, and what remains is then read as a line feed. Trimming comes
  // before the replacements, so the outer spaces made by \s in d survive.
  auto path = write("x.lang",
                    u"a = {program_name} by {Company_NAME}\r\n"
                    u"b = one\\Ntwo\\Sthree\r\n"
                    u"c = C:\\\\dir and \\\\n\r\n"
                    u"d = \\s padded \\s\r\n");
  Strings s;
  EXPECT_TRUE(s.load(path));
  EXPECT_EQ(s.get("a"), u"Corvane View by CORVANE");
  EXPECT_EQ(s.get("b"), u"one\ntwo three");
  EXPECT_EQ(s.get("c"), u"C:\\dir and \n");  // "\\n" ends as a line feed
  EXPECT_EQ(s.get("d"), u"  padded  ");
}

TEST_F(Localisation, LongLinesKeysInCodePageAndLanguageId) {
  // A value of 3003 characters has to arrive uncut, so a line may not be read through a short
  // fixed buffer.
  std::u16string long_value(3000, u'x');
  long_value += u"end";
  auto path = write("pl.lang",
                    u"long=" + long_value +
                        u"\nza\u017C\u00F3\u0142\u0107 = 1\n"
                        u".language.id = pl\n",
                    false);
  Strings s;
  EXPECT_TRUE(s.load(path));
  EXPECT_EQ(s.get("long"), long_value);
  // Keys are looked up by single-byte codes, here BF F3 B3 E6 for the four Polish letters,
  // although the file stores them as UTF-16.
  EXPECT_EQ(s.get("za\xBF\xF3\xB3\xE6"), u"1");
  EXPECT_TRUE(s.is_polish());
  EXPECT_EQ(s.language_id(), u"pl");

  Strings other;  // tables are independent
  EXPECT_FALSE(other.is_polish());
  EXPECT_EQ(other.find("long"), nullptr);
}

TEST_F(Localisation, DamagedFilesLoadWhatTheyCan) {
  Strings s;
  // Odd length: the last byte is dropped.
  EXPECT_TRUE(s.load(write_bytes("odd.lang", std::string("\xFF\xFEk\0=\0v\0\n\0x", 11))));
  EXPECT_EQ(s.get("k"), u"v");
  // A lone mark byte and an empty file.
  EXPECT_TRUE(s.load(write_bytes("mark.lang", "\xFF")));
  EXPECT_TRUE(s.load(write_bytes("empty.lang", "")));
  // UTF-8 is not UTF-16: one long line without '=' is an error.
  EXPECT_FALSE(s.load(write_bytes("utf8.lang", "a=b\r\nc=d\r\n")));
  // Unpaired surrogates and NULs pass through as units.
  EXPECT_TRUE(s.load(write("sur.lang", std::u16string(u"q=") + char16_t(0xD800) + u"x\r\n")));
  EXPECT_EQ(s.get("q").size(), 2u);

  // The fixed seed repeats the same 200 files on every run. Nothing is compared; the test fails
  // only if loading or a lookup crashes or hangs.
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 300, '\0');
    // The literal has 12 characters, so index 12 picks its terminating NUL as the thirteenth
    // choice.
    for (char& b : bytes) b = static_cast<char>("=\n\r#/[ a\xFF\xFE\\{"[random() % 13]);
    Strings fuzz;
    fuzz.load(write_bytes("fuzz.lang", bytes));
    fuzz.get("a");
  }
}

// Looking up a missing key inserts it, so these reads also write to the shared table. Each thread
// asks for 50 distinct keys ten times, which leaves 4 * 50 + 1 = 201 entries, counting "shared".
TEST_F(Localisation, LookupsFromSeveralThreads) {
  Strings s;
  s.set("shared", u"text");
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        std::string key = "missing." + std::to_string(t) + "." + std::to_string(i % 50);
        if (s.get(key) != std::u16string(key.begin(), key.end())) ++wrong;
        if (s.get("shared") != u"text") ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(s.size(), 201u);
}

TEST(LanguageFile, LineKinds) {
  using language_file::Line_Kind;
  struct Case {
    const char16_t* line;
    Line_Kind kind;
    const char16_t* key_or_name;
  };
  const Case cases[] = {
      {u"", Line_Kind::ignored, u""},
      {u"  \t", Line_Kind::ignored, u""},
      {u"// a=b", Line_Kind::ignored, u""},
      {u"[section]", Line_Kind::ignored, u""},
      {u"#include  common.lang ", Line_Kind::include, u"common.lang"},
      {u"#Include x", Line_Kind::error, u""},
      {u"# note", Line_Kind::error, u""},
      {u" key = a = b", Line_Kind::entry, u"key"},
      {u"=x", Line_Kind::error, u""},
      {u"  =x", Line_Kind::error, u""},
      {u"abc", Line_Kind::error, u""},
  };
  // The name is compared only for includes and the key only for entries. The directive is
  // case-sensitive, so "#Include x" is an error.
  for (const auto& c : cases) {
    auto line = language_file::parse_line(c.line);
    EXPECT_EQ(line.kind, c.kind) << static_cast<int>(&c - cases);
    if (c.kind == Line_Kind::include) {
      EXPECT_EQ(line.name, c.key_or_name);
    }
    if (c.kind == Line_Kind::entry) {
      EXPECT_EQ(line.key, c.key_or_name);
    }
  }
  // The first '=' splits the line; later ones belong to the value.
  EXPECT_EQ(language_file::parse_line(u" key = a = b").value, u"a = b");
}

}  // namespace
