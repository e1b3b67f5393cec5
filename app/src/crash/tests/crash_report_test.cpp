/*
 * Checks the text form of a report without any crash or dialog: text is parsed into header fields
 * and named sections, changed, written out and parsed again. Two tables cover the helpers that
 * make the sender line and put a plug-in's name into a translated sentence.
 */
#include "crash_report.h"

#include <gtest/gtest.h>

using crash::Crash_Report;

TEST(CrashReport, ReadsWhatTheWriterWritesAndWritesItBack) {
  const std::string text =
      "build: release\n"
      "instruction set: x86-64\n"
      "plugin dll: libdemo_plugin.so\n"
      "\n=== opengl ===\nMesa llvmpipe\n"
      "\n=== call stack ===\n./a(+0x10)[0x1]\n./a(+0x20)[0x2]\n";
  Crash_Report report = Crash_Report::parse(text);
  EXPECT_EQ(report.header_field("instruction set"), "x86-64");
  EXPECT_EQ(report.header_field("plugin dll"), "libdemo_plugin.so");
  EXPECT_EQ(report.section("opengl"), "Mesa llvmpipe");
  EXPECT_EQ(report.section("call stack"), "./a(+0x10)[0x1]\n./a(+0x20)[0x2]");
  // The round trip is exact: header order, the blank line before a section and the last newline
  // come back, although section() gives its text without that newline.
  EXPECT_EQ(report.text(), text);
}

TEST(CrashReport, EmptyContactFieldsNeverShowAndTypedTextCannotForgeStructure) {
  Crash_Report report = Crash_Report::parse("build: release\ncontact phone: 123\n");
  report.set_header_field("contact name", "Ann\nbuild: forged");
  report.set_header_field("contact phone", "");
  EXPECT_FALSE(report.has_header_field("contact phone"));
  // The line break became a space, so the forged build line stays part of the name.
  EXPECT_EQ(report.header_field("contact name"), "Ann build: forged");
  report.set_section("detail", "clicked front\n=== call stack ===\nend");
  const Crash_Report again = Crash_Report::parse(report.text());
  EXPECT_EQ(again.header_field("build"), "release");
  ASSERT_EQ(again.sections().size(), 1u);
  // The added leading space keeps the typed line from opening a second section.
  EXPECT_EQ(again.section("detail"), "clicked front\n === call stack ===\nend");
}

TEST(CrashReport, MailFromText) {
  struct Case {
    const char* name;
    const char* mail;
    const char* expected;
  };
  // With neither name nor mail the sender falls back to user and host, here "ann" and "desk"
  // joined as ann@desk.
  const Case cases[] = {
      {"", "", "ann@desk"},
      {"Ann Lee", "", "Ann Lee"},
      {"", "ann@example.com", "ann@example.com"},
      {"Ann Lee", "ann@example.com", "Ann Lee <ann@example.com>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crash::mail_from_text(c.name, c.mail, "ann", "desk"), c.expected) << c.name << c.mail;
  }
}

TEST(CrashReport, TranslatedTextIsNeverAFormat) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  // The name goes in only where a single %s is the text's sole percent sign; the other texts come
  // back unchanged.
  const Case cases[] = {
      {u"Error in plug-in %s.", u"Error in plug-in libdemo.so."},
      {u"Error in a plug-in.", u"Error in a plug-in."},
      {u"%d errors in %s", u"%d errors in %s"},
      {u"100% in %s", u"100% in %s"},
      {u"trailing %", u"trailing %"},
      {u"%s and %s", u"%s and %s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crash::substitute_name(c.text, u"libdemo.so"), c.expected);
  }
}
