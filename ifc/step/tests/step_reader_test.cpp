#include "ifc/step_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>

#include "buffered_file.h"
#include "deferred_texts.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_strings.h"
#include "ifc/step_decode.h"
#include "reader_fixtures.h"
#include "step_record_format.h"
#include "record_reader.h"
#include "ifc/step_access.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "ui/headless_services.h"

namespace {

using namespace reader_fixtures;

// Threads of this process, from the kernel's count. One thread is started and joined before the
// first count: ThreadSanitizer's runtime starts a helper thread of its own with the first thread.
int thread_count() {
  static const bool runtime_threads_started = [] {
    std::thread([] {}).join();
    return true;
  }();
  static_cast<void>(runtime_threads_started);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

std::size_t stored_records() {
  std::size_t n = 0;
  for (std::uint32_t i = 0; i < step_store_count(); ++i) n += step_store_get(i) != nullptr;
  return n;
}

struct Load_Result {
  bool ok = false;
  std::vector<int> warnings;
  std::size_t records = 0;
  int schema = 0;
  Ifc_File_Header header;
};

Load_Result load(const std::string& path, long stop_at = 0) {
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  services.set_stop_at_position_call(stop_at);
  Load_Result r;
  set_ifc_schema(0);
  step_store_reset(step_store_grow_add);
  {
    Ifc_Progress_Bar progress;
    r.ok = ifc_read_file(u16(path), &r.header);
  }
  for (const auto& w : services.warnings()) r.warnings.push_back(w.row);
  r.records = stored_records();
  r.schema = ifc_schema();
  release_step_entities();
  return r;
}

struct File_Case {
  const char* name;
  std::string content;
  bool ok;
  std::vector<int> warnings;
  int schema;
  std::size_t records;
};

// The FILE_SCHEMA identifiers: the IFC 4.3 releases and drafts are schema 3, a draft with one
// warning (22) that names it; every other identifier keeps the substring rule.
TEST(StepReader, SchemaIdentifiers) {
  // Records that fit IFC 4.3: a point and a direction have one attribute there.
  const std::string fitting =
      "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCDIRECTION((1.,0.,0.));\nENDSEC;\n";
  struct Schema_Case {
    const char* identifier;
    int schema;
    std::vector<int> warnings;
  } cases[] = {
      {"IFC4X3", 3, {}},          {"IFC4X3_ADD1", 3, {}},     {"IFC4X3_ADD2", 3, {}},
      {"IFC4X3_TC1", 3, {}},      {"IFC4X3_RC1", 3, {22}},    {"IFC4X3_RC2", 3, {22}},
      {"IFC4X3_RC3", 3, {22}},    {"IFC4X3_RC4", 3, {22}},    {"IFC4X3_RC5", 2, {}},
      {"IFC4X3_ADD3", 2, {}},     {"IFC4X1", 2, {}},          {"IFC4X2", 2, {}},
      {"IFC4", 2, {}},            {"IFC4_ADD2", 2, {}},       {"IFC2X3", 1, {}},
      {"IFC2X3_TC1", 1, {}},      {"ifc4x3", 0, {8}},         {"IFC5", 0, {8}},
  };
  Temp_Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    const std::string path = dir.file("schema.ifc");
    write_file(path, step_header(c.identifier) + fitting);
    const Load_Result r = load(path);
    EXPECT_EQ(r.ok, c.schema != 0);
    EXPECT_EQ(r.schema, c.schema);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_EQ(r.records, c.schema != 0 ? 2u : 0u);
    if (c.schema != 0) {
      EXPECT_EQ(r.header.lists[Ifc_File_Header::schema_identifiers],
                std::vector<std::u16string>{u16(c.identifier)});
    }
  }
}

// A draft of IFC 4.3 is opened with one warning naming the draft; a record whose parameters are
// not as many as the final schema gives its type is not read (it would be read wrongly), and is
// told as any record that could not be read.
TEST(StepReader, ADraftOfIfc43IsReadAsTheFinalSchema) {
  Temp_Dir dir;
  const std::string path = dir.file("draft.ifc");
  write_file(path, step_header("IFC4X3_RC4") +
                       "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"
                       "#2=IFCWALL('0a',$,'W',$,$,$,$,$,.SOLIDWALL.);\n"
                       "#3=IFCROAD('0b',$,'R',$,$,$,$,$,$);\n"  // one short of the final 10
                       "#4=IFCOSTNOTATYPE(1,2,3);\n"           // no type of IFC 4.3: kept
                       "ENDSEC;\n");
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  set_ifc_schema(0);
  step_store_reset(step_store_grow_add);
  Ifc_File_Header header;
  bool ok = false;
  {
    Ifc_Progress_Bar progress;
    ok = ifc_read_file(u16(path), &header);
  }
  EXPECT_TRUE(ok);
  EXPECT_EQ(ifc_schema(), 3);
  ASSERT_EQ(services.warnings().size(), 2u);
  EXPECT_EQ(services.warnings()[0].row, 22);
  const std::u16string& text = services.warnings()[0].request.text;
  EXPECT_NE(text.find(u"IFC4X3_RC4"), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_EQ(services.warnings()[1].row, 19);  // the road
  EXPECT_NE(step_store_get(1), nullptr);
  EXPECT_NE(step_store_get(2), nullptr);
  EXPECT_EQ(step_store_get(3), nullptr);
  EXPECT_NE(step_store_get(4), nullptr);
  release_step_entities();

  // The same records under the final schema are all kept: the check is the draft's alone.
  write_file(path, step_header("IFC4X3_ADD2") + "#1=IFCROAD('0b',$,'R',$,$,$,$,$,$);\nENDSEC;\n");
  const Load_Result final_schema = load(path);
  EXPECT_TRUE(final_schema.warnings.empty());
  EXPECT_EQ(final_schema.records, 1u);
}

TEST(StepReader, SmallHandWrittenFiles) {
  const std::string data = "#1=IFCWALL('a');\n#2=IFCWALL('b');\nENDSEC;\nEND-ISO-10303-21;\n";
  const auto with_schema = [&](const std::string& schema) { return step_header(schema) + data; };
  const File_Case cases[] = {
      {"plain", with_schema("IFC2X3"), true, {}, 1, 2},
      {"comment before the first record",
       "/* exported */\n" + with_schema("IFC2X3"),
       true,
       {},
       1,
       2},
      {"blanks in the first record",
       "ISO-10303-\r\n 21 ;" + with_schema("IFC2X3").substr(13),
       true,
       {},
       1,
       2},
      {"first record in lower case",
       "iso-10303-21;" + with_schema("IFC2X3").substr(13),
       false,
       {1},
       0,
       0},
      {"IFC4X3", with_schema("IFC4X3"), true, {}, 3, 2},
      {"IFC2X2_FINAL", with_schema("IFC2X2_FINAL"), true, {}, 1, 2},
      {"schema in lower case", with_schema("ifc4"), false, {8}, 0, 0},
      {"DATA before FILE_SCHEMA",
       "ISO-10303-21;HEADER;FILE_NAME('a');ENDSEC;DATA;" + data,
       false,
       {},
       0,
       0},
      {"another keyword in the header",
       "ISO-10303-21;HEADER;FILE_SIZE(3);FILE_SCHEMA(('IFC4'));ENDSEC;DATA;" + data,
       false,
       {},
       0,
       0},
      {"; and /* inside strings",
       with_schema("IFC4").substr(0, with_schema("IFC4").size() - data.size()) +
           "#1=IFCWALL('a;b/*c');#2=IFCLABEL('it''s;');ENDSEC;",
       true,
       {},
       2,
       2},
      {"# right after a comment",
       step_header() + "/* c */#1=IFCWALL();\n/*x*/ #2=A();ENDSEC;",
       true,
       {},
       1,
       2},
      {"non-instance records in the data section are skipped",
       step_header() + "#1=A();\nSOMETHING(1);\n#2=B();ENDSEC;",
       true,
       {},
       1,
       2},
      {"no ENDSEC", step_header() + "#1=IFCWALL();\n#2=IFCWALL();\n", false, {14}, 1, 2},
      {"cut inside a record", step_header() + "#1=IFCWALL();\n#2=IFCWA", false, {14}, 1, 1},
      {"cut inside the header", "ISO-10303-21;\nHEADER;\nFILE_NAME('a'", false, {14}, 0, 0},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + with_schema("IFC4"), true, {}, 2, 2},
      {"stray bytes before the keyword", "x\x01y;z " + with_schema("IFC4"), true, {}, 2, 2},
      {"keyword beyond the first 4 KiB",
       std::string(5000, 'x') + with_schema("IFC4"),
       false,
       {1},
       0,
       0},
      {"a record the parser cannot read",
       step_header() + "#1=IFCWALL('a');\n#2=IFCWALL('b',?);\n#3=B();ENDSEC;",
       true,
       {19},
       1,
       2},
      {"an integer beyond 32 bits keeps its record",
       step_header() +
           "#1=IFCPROPERTYSINGLEVALUE('Id',$,IFCINTEGER(3566495947134550445),$);\n"
           "#2=IFCWALL('b',-9000000000);ENDSEC;",
       true,
       {},
       1,
       2},
      {"a stray quote swallows records",
       step_header() + "#1=IFCWALL('a);\n#2=A();\n#3=B(1.)';\n#4=C();ENDSEC;",
       true,
       {19},
       1,
       1},
      {"empty file", "", false, {1}, 0, 0},
      {"random bytes", std::string("\x8f\x01\xff\x13garbage;\x00\x7f", 14), false, {1}, 0, 0},
  };
  Temp_Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("case.ifc");
    write_file(path, c.content);
    const Load_Result r = load(path);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_EQ(r.schema, c.schema);
    EXPECT_EQ(r.records, c.records);
  }
}

TEST(StepReader, SkippedRecordsAreCountedAndTheFirstIsNamed) {
  Temp_Dir dir;
  const std::string path = dir.file("quote.ifc");
  // #2 cannot be read, and the stray quote in #5 swallows #6 and #7 up to the quote in #7.
  write_file(path, step_header() +
                       "#1=A();\n#2=IFCWALL('b',?);\n#3=C();\n#5=IFCWALL('a);\n#6=A();\n"
                       "#7=B(1.)';\n#8=C();ENDSEC;");
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  step_store_reset(step_store_grow_add);
  Ifc_File_Header header;
  EXPECT_TRUE(ifc_read_file(u16(path), &header));
  EXPECT_EQ(stored_records(), 3u);
  release_step_entities();
  ASSERT_EQ(services.warnings().size(), 1u);
  const std::u16string& text = services.warnings()[0].request.text;
  EXPECT_NE(text.find(u" 4 "), std::u16string::npos);
  EXPECT_NE(text.find(u"#2)"), std::u16string::npos);
}

TEST(StepReader, InputsThatCannotBeOpenedGiveWarningOne) {
  Temp_Dir dir;
  const std::string missing = dir.file("missing.ifc");
  const std::string directory = dir.path().string();
  for (const std::string& path : {missing, directory, missing + "|a.ifc"}) {
    SCOPED_TRACE(path);
    const Load_Result r = load(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.warnings, std::vector<int>{1});
  }
}

TEST(StepReader, HeaderListsAreFilled) {
  Temp_Dir dir;
  const std::string path = dir.file("h.ifc");
  write_file(path, step_header("IFC4") + "ENDSEC;");
  const Load_Result r = load(path);
  ASSERT_TRUE(r.ok);
  const auto& l = r.header.lists;
  EXPECT_EQ(l[0], std::vector<std::u16string>{u"ViewDefinition [CoordinationView]"});
  EXPECT_EQ(l[1], std::vector<std::u16string>{u"2;1"});
  EXPECT_EQ(l[2], std::vector<std::u16string>{u"house.ifc"});
  EXPECT_EQ(l[4], std::vector<std::u16string>{u"Anna"});
  EXPECT_EQ(l[5], std::vector<std::u16string>{u"Firm"});
  EXPECT_EQ(l[8], std::vector<std::u16string>{u"none"});
  EXPECT_EQ(l[9], std::vector<std::u16string>{u"IFC4"});
}

// Assembled records of a file, strings shown as their pooled text in quotes.
std::vector<std::string> records_of(const std::string& content) {
  Temp_Dir dir;
  const std::string path = dir.file("r.ifc");
  write_file(path, content);
  Ifc_Buffered_File file;
  EXPECT_TRUE(file.open(u16(path), false));
  std::vector<std::string> out;
  std::string text;
  for (;;) {
    text.clear();
    const int kind = read_record(file, text);
    if (kind == record_input_ended || (text.empty() && file.ended())) break;
    std::string shown = kind == record_instance ? "#" : "";
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != record_string_mark) {
        shown += text[i];
        continue;
      }
      const char16_t* pooled = nullptr;
      std::memcpy(&pooled, text.data() + i + 1, sizeof pooled);
      i += sizeof pooled;
      shown += "'";
      for (const char16_t* p = pooled; *p; ++p) shown += static_cast<char>(*p);
      shown += "'";
    }
    out.push_back(shown);
  }
  return out;
}

TEST(StepReader, RecordAssembly) {
  struct Case {
    const char* content;
    std::vector<std::string> records;
  } cases[] = {
      {"#1 = IFCWALL ( 'a b' , $ ) ;\n#2=X();", {"#1=IFCWALL('a b',$);", "#2=X();"}},
      {"#1=A('x;y/*z*/');", {"#1=A('x;y/*z*/');"}},
      {"/* c */#5=A();", {"#5=A();"}},
      // A comment in the middle of a record keeps the "#" of the reference after it.
      {"#1=A(/* c */#2);", {"#1=A(#2);"}},
      {"#1=A(\x80\xff\x01 1);", {"#1=A(1);"}},
      {"#1=A(2/3);", {"#1=A(2/3);"}},
      {"#1=A(1);#2=B(", {"#1=A(1);", "#2=B("}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(records_of(c.content), c.records);
  }
  release_step_entities();
}

// The texts of a run of records get their pooled pointers when the run resolves; the texts of a
// record cut from the run are still pooled, in order, but written nowhere.
TEST(StepReader, TextsOfARunArePooledTogether) {
  const std::string input = "first'it''s'dropped'first'";
  Step_Input in;
  in.pos = reinterpret_cast<const unsigned char*>(input.data());
  in.end = in.pos + input.size();
  Deferred_Texts run;
  std::string text = "A(";
  run.add(in, text);
  text += ",";
  run.add(in, text);
  text += ");";
  const std::size_t cut = text.size();
  text += "B(";
  run.add(in, text);
  text.resize(cut);
  run.drop_from(cut);
  text += "C(";
  run.add(in, text);
  text += ");";
  Ifc_Strings pool;
  run.resolve(text, pool);

  std::vector<const char16_t*> pooled;
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != record_string_mark) {
      shown += text[i];
      continue;
    }
    const char16_t* p = nullptr;
    std::memcpy(&p, text.data() + i + 1, sizeof p);
    i += sizeof p;
    pooled.push_back(p);
    shown += "@";
  }
  EXPECT_EQ(shown, "A(@,@);C(@);");
  ASSERT_EQ(pooled.size(), 3u);
  EXPECT_EQ(std::u16string(pooled[0]), u"first");
  EXPECT_EQ(std::u16string(pooled[1]), u"it's");
  EXPECT_EQ(pooled[2], pooled[0]);
  EXPECT_EQ(pool.size(), 3u);  // "dropped" too
  EXPECT_EQ(pool.intern(u"dropped"), pool.intern(std::u16string(u"dropped")));
}

// The input, read ahead on a thread of its own, delivers every byte in order across its buffers;
// a file closed part way, or opened again, ends that thread.
TEST(StepReader, InputReadAheadDeliversEveryByte) {
  Temp_Dir dir;
  const std::string path = dir.file("bytes.ifc");
  std::string content(Ifc_Buffered_File::buffer_size * 3 + 12345, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
  write_file(path, content);
  {
    Ifc_Buffered_File file;
    ASSERT_TRUE(file.open(u16(path), false));
    EXPECT_EQ(file.input_size(), static_cast<std::int64_t>(content.size()));
    std::size_t at = 0;
    bool same = true;
    for (int c = file.get(); c >= 0; c = file.get(), ++at)
      same = same && at < content.size() && c == static_cast<unsigned char>(content[at]);
    EXPECT_TRUE(same);
    EXPECT_EQ(at, content.size());
    EXPECT_TRUE(file.ended());
    EXPECT_FALSE(file.read_failed());
    EXPECT_EQ(file.delivered(), content.size());
  }
  {
    Ifc_Buffered_File file;
    ASSERT_TRUE(file.open(u16(path), false));
    for (int k = 0; k < 10; ++k) file.get();
    EXPECT_EQ(file.delivered(), 10u);
    ASSERT_TRUE(file.open(u16(path), false));
    EXPECT_EQ(file.get(), static_cast<unsigned char>(content[0]));
  }
}

TEST(StepReader, ZipInputs) {
  Temp_Dir dir;
  const std::string first = step_file(3, "IFC4");
  const std::string second = step_file(5, "IFC2X3");
  const std::string zipped = dir.file("model.IfcZip");
  const std::string archive = dir.file("a.zip");
  ASSERT_TRUE(write_zip(zipped, {{"inner.ifc", first}, {"b.ifc", second}}));
  ASSERT_TRUE(write_zip(archive, {{"a.ifc", first}, {"b.ifc", second}}));
  // A plain file whose name holds "|" is read as that file.
  const std::string barred = dir.file("x|b.ifc");
  write_file(barred, step_file(4));
  // In a folder whose name holds "|": the archive path ends at the last "|".
  const std::string folder = dir.file("p|q");
  std::filesystem::create_directory(folder);
  const std::string folder_archive = folder + "/c.qpf";
  const std::string folder_zipped = folder + "/m.ifczip";
  ASSERT_TRUE(write_zip(folder_archive, {{"a.ifc", first}, {"b.ifc", second}}));
  ASSERT_TRUE(write_zip(folder_zipped, {{"b.ifc", second}}));

  struct Case {
    std::string path;
    bool ok;
    std::size_t records;
    int schema;
  } cases[] = {
      {zipped, true, 3, 2},
      {archive + "|b.ifc", true, 5, 1},
      {archive + "|a.ifc", true, 3, 2},
      {archive + "|B.ifc", false, 0, 0},
      {archive + "|c.ifc", false, 0, 0},
      {archive + "|b.ifc|x", false, 0, 0},
      {barred, true, 4, 1},
      {folder_archive + "|b.ifc", true, 5, 1},
      {folder_zipped, true, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Load_Result r = load(c.path);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.schema, c.schema);
    EXPECT_EQ(r.warnings, c.ok ? std::vector<int>{} : std::vector<int>{1});
  }
}

TEST(StepReader, TruncatedArchiveFailsWithAWarning) {
  Temp_Dir dir;
  const std::string archive = dir.file("t.ifczip");
  ASSERT_TRUE(write_zip(archive, {{"t.ifc", step_file(20000)}}));
  std::string bytes;
  {
    std::ifstream in(archive, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Damage the compressed data in the middle of the entry: the central directory stays readable.
  for (std::size_t i = bytes.size() / 3; i < bytes.size() / 2; ++i) bytes[i] = 0x55;
  write_file(archive, bytes);
  const Load_Result r = load(archive);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.warnings.empty());
}

// A caller that tells the user itself gets the data section's faults instead of warnings 14
// and 19; the other warnings stay the reader's.
TEST(StepReader, FaultsOfTheDataSectionAreHandedBackInsteadOfWarnings) {
  Temp_Dir dir;
  const std::string damaged = dir.file("damaged.ifczip");
  ASSERT_TRUE(write_zip(damaged, {{"t.ifc", step_file(20000)}}));
  std::string bytes;
  {
    std::ifstream in(damaged, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (std::size_t i = bytes.size() / 3; i < bytes.size() / 2; ++i) bytes[i] = 0x55;
  write_file(damaged, bytes);
  const auto put = [&](const char* name, const std::string& content) {
    const std::string path = dir.file(name);
    write_file(path, content);
    return path;
  };
  struct Case {
    const char* name;
    std::string path;
    bool ok;
    std::vector<int> warnings;
    bool cut_off, input_failed, archive;
    std::uint64_t skipped, records;
    std::u16string first_skipped;
    Ifc_Read_Faults::Header header = Ifc_Read_Faults::Header::complete;
  } cases[] = {
      {"whole", put("whole.ifc", step_header() + "#1=A();\n#2=B();ENDSEC;"),
       true, {}, false, false, false, 0, 2, u""},
      {"no ENDSEC", put("open.ifc", step_header() + "#1=A();\n#2=B();\n"),
       false, {}, true, false, false, 0, 2, u""},
      // The cut record is met, and cannot be read.
      {"cut inside a record", put("cut.ifc", step_header() + "#1=A();\n#2=B("),
       false, {}, true, false, false, 1, 2, u"#2"},
      // #2 cannot be read; the stray quote in #5 swallows #6 and #7.
      {"unreadable records",
       put("quote.ifc",
                  step_header() + "#1=A();\n#2=IFCWALL('b',?);\n#3=C();\n#5=IFCWALL('a);\n"
                                  "#6=A();\n#7=B(1.)';\n#8=C();ENDSEC;"),
       true, {}, false, false, false, 4, 7, u"#2"},
      {"damaged archive entry", damaged, false, {}, false, true, true, 0, 0, u""},
      {"cut inside the header", put("head.ifc", "ISO-10303-21;\nHEADER;\n"),
       false, {}, false, false, false, 0, 0, u"", Ifc_Read_Faults::Header::cut_off},
      {"no schema before the data",
       put("noschema.ifc", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nENDSEC;\n"
                           "DATA;\n#1=A();ENDSEC;"),
       false, {}, false, false, false, 0, 0, u"", Ifc_Read_Faults::Header::no_schema},
      {"a foreign record in the header",
       put("foreign.ifc", "ISO-10303-21;\nHEADER;\nX_NOTE('x');\nFILE_SCHEMA(('IFC4'));\n"
                          "ENDSEC;\nDATA;\n#1=A();ENDSEC;"),
       false, {}, false, false, false, 0, 0, u"", Ifc_Read_Faults::Header::foreign_record},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless_Services services;
    Scoped_Ui_Services installed(services);
    step_store_reset(step_store_grow_add);
    Ifc_File_Header header;
    Ifc_Read_Faults faults;
    faults.skipped = 99;  // a record of an earlier read is not kept
    EXPECT_EQ(ifc_read_file(u16(c.path), &header, &faults), c.ok);
    release_step_entities();
    std::vector<int> rows;
    for (const auto& w : services.warnings()) rows.push_back(w.row);
    EXPECT_EQ(rows, c.warnings);
    EXPECT_EQ(faults.input_failed, c.input_failed);
    EXPECT_EQ(faults.archive, c.archive);
    EXPECT_EQ(faults.first_skipped, c.first_skipped);
    EXPECT_EQ(faults.header, c.header);
    // Where a damaged entry fails depends on how its input is buffered.
    if (c.input_failed) continue;
    EXPECT_EQ(faults.cut_off, c.cut_off);
    EXPECT_EQ(faults.skipped, c.skipped);
    EXPECT_EQ(faults.records, c.records);
  }
}

// A reference to a record the reader could not read is told apart from one to a record the file
// never held, whether the record failed to parse or a stray quote swallowed it.
TEST(StepReader, ReferencesToUnreadableRecordsAreKnownAsSuch) {
  Temp_Dir dir;
  const std::string path = dir.file("refs.ifc");
  // #2 cannot be read; the stray quote in #3 swallows #4 and #5.
  write_file(path, step_header() + "#1=A();\n#2=IFCWALL('b',?);\n#3=IFCWALL('a);\n#4=A();\n"
                                   "#5=B(1.)';\n#6=C(#1,#2,#4,#5,#9);\nENDSEC;");
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  step_store_reset(step_store_grow_add);
  Ifc_File_Header header;
  Ifc_Read_Faults faults;
  ASSERT_TRUE(ifc_read_file(u16(path), &header, &faults));
  EXPECT_EQ(faults.skipped, 4u);
  const Step_Entity* refs = nullptr;
  for (std::uint32_t id = 1; id < step_store_count(); ++id)
    if (const Step_Entity* e = step_store_get(id); e && e->param_count == 5) refs = e;
  ASSERT_NE(refs, nullptr);
  std::vector<bool> skipped;
  for (int i = 0; i < 5; ++i)
    skipped.push_back(step_record_was_skipped(std::uint32_t(step_param_ref_id(refs, i))));
  EXPECT_EQ(skipped, (std::vector<bool>{false, true, true, true, false}));
  const std::uint32_t lost = std::uint32_t(step_param_ref_id(refs, 1));
  release_step_entities();
  EXPECT_FALSE(step_record_was_skipped(lost));
}

TEST(StepReader, LargeFileIsStoredWithDenseIds) {
  constexpr int count = 200000;
  Temp_Dir dir;
  const std::string path = dir.file("large.ifc");
  write_file(path, step_file(count));
  const int threads_before = thread_count();

  Headless_Services services;
  Scoped_Ui_Services installed(services);
  Ifc_File_Header header;
  bool ok = false;
  step_store_reset(step_store_grow_open);
  {
    Ifc_Progress_Bar progress;
    progress.bar().set_range(200);  // reading is half of the load's bar
    ok = ifc_read_file(u16(path), &header);
  }
  EXPECT_TRUE(ok);
  EXPECT_EQ(thread_count(), threads_before);
  ASSERT_EQ(step_store_count(), static_cast<std::uint32_t>(count) + 1);
  EXPECT_EQ(step_store_get(0), nullptr);
  for (std::uint32_t id = 1; id <= count; ++id) {
    ASSERT_NE(step_store_get(id), nullptr) << id;
    ASSERT_EQ(step_store_get(id)->new_id, id);
  }
  EXPECT_EQ(services.last_position(), 50);
  EXPECT_GT(services.position_calls(), count / 3000);
  release_step_entities();
}

// A file numbered from 1, with numbers far above (own and referenced), #0, forward references
// and two records of one id, spread over many parse jobs.
std::string mixed_id_file() {
  constexpr std::uint32_t count = 30000;
  constexpr std::uint32_t far = 1500000000;
  std::string text = step_header();
  for (std::uint32_t i = 1; i <= count; ++i) {
    const std::uint32_t other = i % 1000 == 0 ? far + (count - i) * 7 : (i > 1 ? i - 1 : count);
    text += "#" + std::to_string(i) + "=IFCPROXY(" + std::to_string(i) + ",#" +
            std::to_string(i + 1) + ",(#" + std::to_string(other) + ",#0));\n";
    if (i % 5000 == 0) {
      const std::string far_id = std::to_string(far + (count - i) * 7);
      text += "#" + far_id + "=IFCPROXY(-" + std::to_string(i) + ",#" + std::to_string(i) + ",(#" +
              far_id + "));\n";
    }
  }
  text += "#0=IFCPROXY(-1,#1,());\n";
  text += "#5=IFCPROXY(-5,#1,());\n";  // the later of the two records #5
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// One line per stored record: slot, file id, new id, and the file ids its references lead to.
std::vector<std::string> store_snapshot() {
  auto target = [](const Step_Entity* e) {
    return e == nullptr ? std::string("none") : std::to_string(e->file_id);
  };
  std::vector<std::string> lines;
  for (std::uint32_t slot = 0; slot < step_store_count(); ++slot) {
    const Step_Entity* e = step_store_get(slot);
    if (e == nullptr) continue;
    std::string line = std::to_string(slot) + " #" + std::to_string(e->file_id) + " new " +
                       std::to_string(e->new_id) + " tag " + std::to_string(step_param_int(e, 0)) +
                       " -> " + target(step_param_entity(e, 1));
    for (std::uint32_t j = 0; j < step_param_list_size(e, 2); ++j)
      line += " " + std::to_string(step_param_list_ref(e, 2, static_cast<int>(j))) + ":" +
              target(step_param_list_entity(e, 2, static_cast<int>(j)));
    lines.push_back(line);
  }
  return lines;
}

// Reads the file into an emptied store and leaves its records there (release_step_entities
// afterwards).
bool read_into_store(const std::string& path) {
  Headless_Services services;
  Scoped_Ui_Services installed(services);
  Ifc_File_Header header;
  step_store_reset(step_store_grow_add);
  Ifc_Progress_Bar progress;
  return ifc_read_file(u16(path), &header);
}

// Reads the file with the given number of parser threads (1 or more).
bool read_into_store(const std::string& path, int parser_threads) {
  step_reader_set_parser_threads(parser_threads);
  const bool ok = read_into_store(path);
  step_reader_set_parser_threads(0);
  return ok;
}

TEST(StepReader, EveryLoadOfAFileGivesTheSameIds) {
  Temp_Dir dir;
  const std::string path = dir.file("ids.ifc");
  write_file(path, mixed_id_file());
  std::vector<std::string> first;
  const int parser_threads[] = {2, 1, 4, 3};
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(read_into_store(path, parser_threads[round]));
    const std::vector<std::string> snapshot = store_snapshot();
    if (round == 0) {
      first = snapshot;
      // A file numbered from 1 keeps its numbers as ids; the far numbers get pages of ids of
      // their own after them, a number keeping its place in its page of 65,536; #0 follows the
      // highest id met; references reach the records they name.
      for (std::uint32_t id = 1; id <= 30000; ++id) {
        ASSERT_NE(step_store_get(id), nullptr);
        ASSERT_EQ(step_store_get(id)->file_id, id);
      }
      const Step_Entity* zero = nullptr;
      std::uint32_t far_records = 0;
      std::uint32_t highest_far = 0;
      for (std::uint32_t slot = 30001; slot < step_store_count(); ++slot) {
        const Step_Entity* e = step_store_get(slot);
        if (e == nullptr) continue;
        if (e->file_id == 0) {
          zero = e;
          continue;
        }
        ++far_records;
        highest_far = std::max(highest_far, e->new_id);
        EXPECT_EQ(e->new_id & 0xFFFFu, e->file_id & 0xFFFFu);
        EXPECT_EQ(step_param_list_entity(e, 2, 0), e);  // a far record naming itself
        ASSERT_NE(step_param_entity(e, 1), nullptr);
        EXPECT_EQ(step_param_entity(e, 1)->file_id,
                  static_cast<std::uint32_t>(-step_param_int(e, 0)));
      }
      EXPECT_EQ(far_records, 6u);
      ASSERT_NE(zero, nullptr);
      EXPECT_GT(zero->new_id, highest_far);
      const Step_Entity* named_far = step_param_list_entity(step_store_get(5000), 2, 0);
      ASSERT_NE(named_far, nullptr);
      EXPECT_EQ(named_far->file_id, 1500000000u + 25000u * 7);
      // A far number with no record gets an id of its own, resolves to nothing and shows its
      // number.
      const std::int32_t dangling = step_param_list_ref(step_store_get(1000), 2, 0);
      EXPECT_GT(dangling, 30000);
      EXPECT_EQ(step_param_list_entity(step_store_get(1000), 2, 0), nullptr);
      EXPECT_EQ(step_file_id_of(static_cast<std::uint32_t>(dangling),
                                static_cast<std::uint32_t>(dangling)),
                1500000000u + 29000u * 7);
      EXPECT_EQ(step_param_list_entity(step_store_get(17), 2, 1), zero);
      EXPECT_EQ(step_param_int(step_store_get(5), 0), -5);  // the later record #5 stays
      EXPECT_GT(step_id_new(), step_store_count() - 1);     // the program's own ids come after
    } else {
      EXPECT_EQ(snapshot, first);
    }
    release_step_entities();
  }
}

// Many runs of records with texts (shared, escaped, holding ";"), comments, records of the data
// section that are no instances, records that cannot be read and a stray quote swallowing two
// records.
std::string varied_records_file(int count) {
  std::string text = step_header();
  for (int i = 1; i <= count; ++i) {
    const std::string id = "#" + std::to_string(i);
    const std::string before = "#" + std::to_string(i > 1 ? i - 1 : 1);
    if (i % 13 == 0) text += "/* record " + std::to_string(i) + " */ ";
    if (i % 997 == 0) text += "NOT_AN_INSTANCE('text of a dropped record " + std::to_string(i) + "');\n";
    if (i % 500 == 0)
      text += id + "=IFCWALL('b',?);\n";
    else if (i % 11 == 0)
      text += id + "=IFCWALL('a;b''c\\X2\\00E9\\X0\\ " + std::to_string(i % 50) + "',$," + before +
              ",(1,2),.T.);\n";
    else if (i % 7 == 0)
      text += id + "=IFCWALL('shared',IFCLABEL('n " + std::to_string(i) + "')," + before +
              ",(3.5,-2.E-3),.F.);\n";
    else
      text += id + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.5,-2.E-3));\n";
  }
  const std::string next = std::to_string(count + 1);
  text += "#" + next + "=IFCWALL('a);\n#" + std::to_string(count + 2) + "=A();\n#" +
          std::to_string(count + 3) + "=B(1.)';\n";
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Every stored record in full: slot, numbers, parameters, and the file ids its references reach;
// then what the read found wrong.
std::vector<std::string> full_snapshot(const Ifc_Read_Faults& faults) {
  std::vector<std::string> lines;
  for (std::uint32_t slot = 0; slot < step_store_count(); ++slot) {
    const Step_Entity* e = step_store_get(slot);
    if (e == nullptr) continue;
    std::string line = std::to_string(slot) + " #" + std::to_string(e->file_id) + " new " +
                       std::to_string(e->new_id) + " " + format_step_record(e);
    for (std::uint32_t j = 0; j < e->param_count; ++j) {
      if (e->params[j].kind() != step_kind_ref) continue;
      const Step_Entity* target = step_param_entity(e, static_cast<int>(j));
      line += " ->" + (target == nullptr ? std::string("none") : std::to_string(target->file_id));
    }
    lines.push_back(line);
  }
  lines.push_back("skipped " + std::to_string(faults.skipped) + " of " +
                  std::to_string(faults.records) + " first " +
                  std::string(faults.first_skipped.begin(), faults.first_skipped.end()) +
                  (faults.cut_off ? " cut off" : ""));
  return lines;
}

TEST(StepReader, OneTwoOrManyParserThreadsStoreTheSameRecords) {
  Temp_Dir dir;
  const std::string path = dir.file("varied.ifc");
  write_file(path, varied_records_file(40000));
  std::vector<std::string> first;
  for (int parsers : {1, 2, 8, 3}) {
    SCOPED_TRACE(parsers);
    step_reader_set_parser_threads(parsers);
    Headless_Services services;
    Scoped_Ui_Services installed(services);
    step_store_reset(step_store_grow_add);
    Ifc_File_Header header;
    Ifc_Read_Faults faults;
    EXPECT_TRUE(ifc_read_file(u16(path), &header, &faults));
    step_reader_set_parser_threads(0);
    const std::vector<std::string> snapshot = full_snapshot(faults);
    release_step_entities();
    if (first.empty()) {
      first = snapshot;
      // 80 unreadable records, the record with the stray quote and the two it swallows.
      EXPECT_EQ(snapshot.back(), "skipped 83 of 40003 first #500");
      EXPECT_EQ(snapshot.size(), 40000u - 80u + 1u);
      EXPECT_EQ(snapshot[6], "7 #7 new 7 'shared','n 7',#,(r3.5,r-0.002),e0 ->6");
      EXPECT_EQ(snapshot[10], "11 #11 new 11 'a;b'c? 11',$,#,(i1,i2),e1 ->10");
    } else {
      ASSERT_EQ(snapshot.size(), first.size());
      for (std::size_t k = 0; k < snapshot.size(); ++k) ASSERT_EQ(snapshot[k], first[k]) << k;
    }
  }
}

// A file whose records are numbered in runs, each run from `first` on by `step` (negative: down).
// Record j of a run names the next record of its run (the first names the last), a number no
// record holds, and the first record of the first run, as copies of one model share its context.
struct Numbered_Run {
  std::uint64_t first;
  std::int64_t step;
  std::uint32_t count;
  std::uint64_t number(std::uint32_t j) const {
    return first + static_cast<std::uint64_t>(step * static_cast<std::int64_t>(j));
  }
};

std::string numbered_file(const std::vector<Numbered_Run>& runs) {
  std::string text = step_header();
  const std::uint64_t shared = runs[0].number(0);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Numbered_Run& run = runs[r];
    for (std::uint32_t j = 0; j < run.count; ++j) {
      const std::uint64_t n = run.number(j);
      text += "#" + std::to_string(n) + "=IFCPROXY(" + std::to_string(r) + ",#" +
              std::to_string(shared) + ",(#" + std::to_string(run.number((j + 1) % run.count)) +
              ",#" + std::to_string(n + 1) + "));\n";
    }
  }
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Files numbered far from 1 take the same path as those numbered from 1: within a page of 65,536
// numbers the ids keep the numbers' order and distances (they are computed, not looked up), and
// every load of the file gives the same ids, whatever the number of parser threads. Every record
// and every number no record holds shows the file's own number, also from 2^31 up.
TEST(StepReader, FilesNumberedFarFromOneKeepTheirNumbersShape) {
  constexpr std::uint64_t shift = 268437011;
  constexpr std::uint64_t copy_offset = 1000000000;
  constexpr std::uint64_t wide = std::uint64_t{1} << 31;
  const struct {
    const char* name;
    std::vector<Numbered_Run> runs;
  } cases[] = {
      {"from 1", {{1, 3, 20000}}},
      {"shifted far from 1", {{shift + 1, 3, 20000}}},
      {"copies 10^9 apart, most from 2^31 up",
       {{shift + 1, 3, 5000},
        {copy_offset + shift + 1, 3, 5000},
        {2 * copy_offset + shift + 1, 3, 5000},
        {3 * copy_offset + shift + 1, 3, 5000}}},
      {"numbered downwards across 2^31", {{wide + 40000, -3, 20000}}},
      {"beyond 32 bits",
       {{std::uint64_t{1} << 40, 3, 5000}, {(std::uint64_t{1} << 41) + 7, 3, 5000}}},
  };
  Temp_Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("numbered.ifc");
    write_file(path, numbered_file(c.runs));
    std::uint32_t total = 0;
    for (const Numbered_Run& run : c.runs) total += run.count;
    std::vector<std::string> first;
    const int parser_threads[] = {2, 1, 4};
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(read_into_store(path, parser_threads[round]));
      std::unordered_map<std::uint64_t, const Step_Entity*> by_number;
      std::vector<std::string> snapshot;
      for (std::uint32_t slot = 0; slot < step_store_count(); ++slot) {
        const Step_Entity* e = step_store_get(slot);
        if (e == nullptr) continue;
        const std::uint64_t n = step_file_id(*e);
        ASSERT_TRUE(by_number.emplace(n, e).second) << n;
        EXPECT_EQ(e->file_id, n < wide ? n : 0u);
        snapshot.push_back(std::to_string(n) + " " + std::to_string(e->new_id));
      }
      ASSERT_EQ(by_number.size(), total);
      for (std::size_t r = 0; r < c.runs.size(); ++r) {
        const Numbered_Run& run = c.runs[r];
        for (std::uint32_t j = 0; j < run.count; ++j) {
          const std::uint64_t n = run.number(j);
          const Step_Entity* e = by_number.at(n);
          ASSERT_EQ(e->new_id & 0xFFFFu, n & 0xFFFFu) << n;
          EXPECT_EQ(step_param_int(e, 0), static_cast<std::int32_t>(r));
          EXPECT_EQ(step_param_entity(e, 1), by_number.at(c.runs[0].number(0)));
          EXPECT_EQ(step_param_list_entity(e, 2, 0), by_number.at(run.number((j + 1) % run.count)));
          const std::int32_t unheld = step_param_list_ref(e, 2, 1);
          ASSERT_GT(unheld, 0);
          EXPECT_EQ(step_param_list_entity(e, 2, 1), nullptr);
          ASSERT_EQ(step_file_id_of(static_cast<std::uint32_t>(unheld),
                                    static_cast<std::uint32_t>(unheld)),
                    n + 1);
        }
      }
      EXPECT_GT(step_id_new(), step_store_count() - 1);
      if (round == 0)
        first = snapshot;
      else
        EXPECT_EQ(snapshot, first);
      release_step_entities();
    }
  }
}

// Far ids named inside long and nested lists get their new ids wherever the list's count is kept.
TEST(StepReader, FarIdsInLongListsReachTheirRecords) {
  constexpr std::uint32_t far = 1500000000;
  std::string text = step_header();
  std::string long_list = "(";
  for (std::uint32_t i = 1; i <= 12; ++i)
    long_list += (i > 1 ? ",#" : "#") + std::to_string(i % 3 == 0 ? far + i : i);
  long_list += ")";
  for (std::uint32_t i = 1; i <= 12; ++i) {
    const std::uint32_t id = i % 3 == 0 ? far + i : i;
    text += "#" + std::to_string(id) + "=IFCPROXY(" + std::to_string(id) + ",$," + long_list +
            ",((1,2),(#" + std::to_string(far + 3) + ",#2,#3,#4,#5,#6,#7,#8,#9)));\n";
  }
  text += "ENDSEC;\nEND-ISO-10303-21;\n";
  Temp_Dir dir;
  const std::string path = dir.file("long.ifc");
  write_file(path, text);
  ASSERT_TRUE(read_into_store(path));
  std::uint32_t records = 0;
  for (std::uint32_t slot = 1; slot < step_store_count(); ++slot) {
    const Step_Entity* e = step_store_get(slot);
    if (e == nullptr) continue;
    ++records;
    ASSERT_EQ(step_param_list_size(e, 2), 12u);
    for (std::uint32_t j = 0; j < 12; ++j) {
      const Step_Entity* named = step_param_list_entity(e, 2, static_cast<int>(j));
      ASSERT_NE(named, nullptr) << j;
      EXPECT_EQ(step_param_int(named, 0), static_cast<std::int32_t>(named->file_id));
      EXPECT_EQ(named->file_id, (j + 1) % 3 == 0 ? far + j + 1 : j + 1);
    }
    const Step_Param* inner = step_param_list_item(e, 3, 1);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(step_value_list_size(*inner), 9u);
    const Step_Entity* first = step_value_entity(*step_value_list_item(*inner, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->file_id, far + 3);
    EXPECT_EQ(step_value_ref(*step_value_list_item(*inner, 8)), 9);
  }
  EXPECT_EQ(records, 12u);
  release_step_entities();
}

// Instance numbers are unbounded: any number up to 2^63 - 1 gets an id like the far numbers above
// and keeps its own number for display; a larger one fails its record, which is reported.
TEST(StepReader, InstanceNumbersUpTo63BitsAreRenumberedAndKept) {
  const std::uint64_t numbers[] = {2147483647u,
                                   2147483648u,
                                   4294967295u,
                                   4294967296u,
                                   std::uint64_t{1} << 40,
                                   9223372036854775807u,
                                   (std::uint64_t{1} << 40) + 5};
  constexpr std::size_t count = std::size(numbers);
  std::string text = step_header() + "#1=IFCPROXY(0,$,(";
  for (std::size_t k = 0; k < count; ++k) text += (k ? ",#" : "#") + std::to_string(numbers[k]);
  text += "));\n";
  for (std::size_t k = 0; k < count; ++k) {
    const std::string own = std::to_string(numbers[k]);
    text += "#" + own + "=IFCPROXY(" + std::to_string(k + 1) + ",#1,(#" + own + ",#" +
            std::to_string(numbers[(k + 1) % count]) + "));\n";
  }
  text += "#9223372036854775808=IFCPROXY(-1,#1,());\n";  // 2^63
  text += "#2=IFCPROXY(-2,#99999999999999999999,());\n";
  text += "ENDSEC;\nEND-ISO-10303-21;\n";
  Temp_Dir dir;
  const std::string path = dir.file("wide.ifc");
  write_file(path, text);
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    Headless_Services services;
    Scoped_Ui_Services installed(services);
    step_store_reset(step_store_grow_add);
    Ifc_File_Header header;
    ASSERT_TRUE(ifc_read_file(u16(path), &header));
    EXPECT_EQ(stored_records(), count + 1);
    ASSERT_EQ(services.warnings().size(), 1u);
    EXPECT_EQ(services.warnings()[0].row, 19);
    EXPECT_NE(services.warnings()[0].request.text.find(u"#9223372036854775808"),
              std::u16string::npos);
    const Step_Entity* index = step_store_get(1);
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(step_param_list_size(index, 2), count);
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < count; ++k) {
      SCOPED_TRACE(numbers[k]);
      const Step_Entity* e = step_param_list_entity(index, 2, static_cast<int>(k));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(step_file_id(*e), numbers[k]);
      EXPECT_EQ(e->file_id, numbers[k] <= 2147483647u ? numbers[k] : 0u);
      EXPECT_EQ(step_param_int(e, 0), static_cast<std::int32_t>(k + 1));
      EXPECT_EQ(step_param_entity(e, 1), index);
      EXPECT_EQ(step_param_list_entity(e, 2, 0), e);
      const Step_Entity* next = step_param_list_entity(e, 2, 1);
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(step_file_id(*next), numbers[(k + 1) % count]);
      lines.push_back(std::to_string(e->new_id));
    }
    // Numbers of one page keep their distance; pages take new ids in the order of the records.
    EXPECT_EQ(step_param_list_ref(index, 2, 6) - step_param_list_ref(index, 2, 4), 5);
    EXPECT_LT(step_param_list_ref(index, 2, 3), step_param_list_ref(index, 2, 4));
    EXPECT_LT(step_param_list_ref(index, 2, 4), step_param_list_ref(index, 2, 5));
    if (round == 0)
      first = lines;
    else
      EXPECT_EQ(lines, first);
    release_step_entities();
  }
}

TEST(StepReader, StopEndsTheLoadWithBothParserThreadsJoined) {
  Temp_Dir dir;
  const std::string path = dir.file("stop.ifc");
  write_file(path, step_file(200000));
  const int threads_before = thread_count();
  for (long stop_at : {1L, 2L, 30L}) {
    SCOPED_TRACE(stop_at);
    const Load_Result r = load(path, stop_at);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_LT(r.records, 200000u);
    EXPECT_EQ(thread_count(), threads_before);
  }
}

// A wait window that tries to start a second load while the first one reports progress, as a
// GUI pumping events could.
class Reentrant_Services final : public Ui_Services {
 public:
  explicit Reentrant_Services(std::u16string path) : path_(std::move(path)) {}
  int show_warning(int, Warning_Args) override { return warning_result_ok; }
  std::unique_ptr<Wait_Window> open_wait_window(bool, int, Warning_Args) override {
    struct Window final : Wait_Window {
      explicit Window(Reentrant_Services& s) : owner(s) {}
      void set_text(int, Warning_Args) override {}
      void set_caption(std::u16string_view) override {}
      bool set_position(int) override {
        Ifc_File_Header header;
        owner.nested_results.push_back(ifc_read_file(owner.path_, &header));
        return true;
      }
      Reentrant_Services& owner;
    };
    return std::make_unique<Window>(*this);
  }
  std::vector<bool> nested_results;

 private:
  std::u16string path_;
};

TEST(StepReader, ASecondLoadCannotStartWhileOneRuns) {
  Temp_Dir dir;
  const std::string path = dir.file("outer.ifc");
  write_file(path, step_file(10000));
  Reentrant_Services services(u16(path));
  Scoped_Ui_Services installed(services);
  Ifc_File_Header header;
  step_store_reset(step_store_grow_add);
  {
    Ifc_Progress_Bar progress;
    EXPECT_TRUE(ifc_read_file(u16(path), &header));
  }
  ASSERT_FALSE(services.nested_results.empty());
  for (bool nested : services.nested_results) EXPECT_FALSE(nested);
  EXPECT_EQ(stored_records(), 10000u);
  release_step_entities();
}

TEST(StepReader, ZipPathRule) {
  Temp_Dir dir;
  const std::string existing = dir.file("a|b.ifc");
  write_file(existing, "x");
  EXPECT_TRUE(is_zip_path(u"/m/model.IFCZIP"));
  EXPECT_TRUE(is_zip_path(u"/m/model.ifcZip"));
  EXPECT_FALSE(is_zip_path(u"/m/model.ifc"));
  EXPECT_FALSE(is_zip_path(u"/m/model.ifczip.bak"));
  EXPECT_TRUE(is_zip_path(u16(dir.file("x.zip|b.ifc"))));
  EXPECT_FALSE(is_zip_path(u16(existing)));
}

}  // namespace
