/*
 * Tests the services between the program and the system: version notes in ELF files, path building
 * and special folders, starting programs, opening documents and reading modifier keys. Most tests
 * build their input themselves, as files in a temporary folder or as environment variables that
 * are put back at the end of a scope. The open handler and the modifier query are process-wide, so
 * the tests that replace them set them back to null when they finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "foundation/desktop_services.h"
#include "foundation/process.h"
#include "foundation/shell_paths.h"
#include "foundation/text_constants.h"
#include "foundation/version_info.h"
#include "temp_folder.h"

namespace {

// Writes the low byte first, as a little-endian ELF file needs; put32(file, 0x3C, 2, 2) stores 02
// 00. It overwrites in place, so the string must already reach past at + bytes.
void put32(std::string& s, size_t at, std::uint64_t v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A minimal 64-bit ELF file whose one note section holds a version note.
std::string elf_with_note(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                          std::uint32_t build, std::uint32_t flags, std::uint32_t descsz = 20) {
  // The note is three 32-bit words, an 8-byte name and five 32-bit numbers: 12 + 8 + 20 = 40
  // bytes. It follows the 64-byte file header, so the section table starts at 104 and the file has
  // 232 bytes.
  const size_t note_at = 64, note_size = 12 + 8 + 20, sections_at = note_at + note_size;
  std::string file(sections_at + 2 * 64, '\0');
  // After the magic come 2 for 64-bit and 1 for little-endian. The literal is split because the E
  // would otherwise be read as part of the hex escape.
  file.replace(0, 6,
               "\x7F"
               "ELF\x02\x01");
  // These header fields hold the offset of the section table, the size of one entry and the number
  // of entries.
  put32(file, 0x28, sections_at, 8);
  put32(file, 0x3A, 64, 2);
  put32(file, 0x3C, 2, 2);
  put32(file, note_at, 8);
  // Only the stated size changes with descsz; the five numbers are written in full anyway. With 8
  // the note claims too few bytes to hold a version.
  put32(file, note_at + 4, descsz);
  put32(file, note_at + 8, 1);
  // The explicit length keeps the closing zero byte, which the name size 8 above counts.
  file.replace(note_at + 12, 8, std::string("Corvane\0", 8));
  const std::uint32_t desc[5] = {major, minor, release, build, flags};
  for (int i = 0; i < 5; ++i) put32(file, note_at + 20 + 4 * i, desc[i]);
  const size_t section = sections_at + 64;  // section 0 stays the null section
  put32(file, section + 4, 7);              // SHT_NOTE
  // The section's file offset and size, which lead a reader to the note.
  put32(file, section + 0x18, note_at, 8);
  put32(file, section + 0x20, note_size, 8);
  return file;
}

// Returns the text of the exception, or an empty string when the query succeeds.
std::string message_of(VersionInfo& info) {
  try {
    info.major();
  } catch (const Version_Exception& e) {
    return e.what();
  }
  return "";
}

TEST(VersionInfoTest, PluginFileVersions) {
  Temp_Folder dir;
  dir.write("a.so", elf_with_note(1, 0, 0, 0, 0));
  dir.write("b.so", elf_with_note(2, 1, 7, 40, 0x2));
  VersionInfo a(dir.u16("a.so"));
  EXPECT_EQ(a.version_text(), u"v.1.0.0");
  EXPECT_FALSE(a.is_prerelease());
  VersionInfo b(dir.u16("b.so"));
  EXPECT_EQ(b.version_text(), u"v.2.1.7");
  // The build number is read but is not part of the version text, which stops after the third
  // number.
  EXPECT_EQ(b.build(), 40);
  EXPECT_TRUE(b.is_prerelease());
}

// Files without a readable version throw on every query, with the Windows-1250 messages.
TEST(VersionInfoTest, MissingOrDamagedVersionThrowsEachTime) {
  Temp_Folder dir;
  const std::string none = "Brak informacji o wersji w programie !!!";
  const std::string unreadable = "Nie mo\xBFna pobra\xE6 informacji o wersji z programu";
  dir.write("text.so", "not an ELF file");
  dir.write("short_note.so", elf_with_note(1, 2, 3, 4, 0, 8));
  std::string cut = elf_with_note(1, 2, 3, 4, 0);
  // 80 bytes keep the header whole, but the section table it points to at 104 is gone. The file is
  // thus recognised as ELF and gives the message for an unreadable version, not the one for no
  // version.
  dir.write("cut.so", cut.substr(0, 80));
  const struct {
    const char* file;
    const std::string& message;
  } rows[] = {{"text.so", none},
              {"missing.so", none},
              {"cut.so", unreadable},
              {"short_note.so", unreadable}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    VersionInfo info(dir.u16(row.file));
    EXPECT_EQ(message_of(info), row.message);
    // Asks the same object again: a failed query must not leave it looking as if it had a version.
    EXPECT_EQ(message_of(info), row.message);
  }
  // A later query reads again: once the file has a version it is found.
  dir.write("text.so", elf_with_note(3, 0, 1, 0, 0));
  VersionInfo info(dir.u16("text.so"));
  EXPECT_EQ(info.version_text(), u"v.3.0.1");
}

TEST(VersionInfoTest, ProgramVersionComesFromTheBuild) {
  const std::u16string text = program_version().version_text();
  EXPECT_EQ(text.rfind(u"v.", 0), 0u);
  // One dot follows the v and two stand between the three numbers.
  EXPECT_EQ(std::count(text.begin(), text.end(), u'.'), 3);
}

TEST(ShellPaths, JoinTable) {
  EXPECT_EQ(path_join_dir(u"/home/u", u"Corvane View"), u"/home/u/Corvane View/");
  EXPECT_EQ(path_join_dir(u"/home/u/", u"sub/"), u"/home/u/sub/");
  // An absolute second part replaces the folder instead of being added to it.
  EXPECT_EQ(path_join_dir(u"/home/u", u"/abs"), u"/abs/");
  EXPECT_EQ(path_join_file(u"/d", u"a.ifc", u"txt"), u"/d/a.txt");
  EXPECT_EQ(path_join_file(u"/d", u"a.ifc", u".txt"), u"/d/a.txt");
  EXPECT_EQ(path_join_file(u"/d", u"a.ifc", u""), u"/d/a.ifc");
  EXPECT_EQ(path_join_file(u"", u"model 1", u".ifc"), u"model 1.ifc");
  // Only a dot in the file name starts an extension, so the one in the folder /d.x does not count;
  // in the next row a leading dot belongs to the name.
  EXPECT_EQ(path_join_file(u"/d.x", u"noext", u"cfg"), u"/d.x/noext.cfg");
  EXPECT_EQ(path_join_file(u"/d", u".hidden", u"cfg"), u"/d/.hidden.cfg");
  // The length 3 keeps the zero character inside the string; without it the text would end after
  // a.
  EXPECT_THROW(path_join_dir(u"/d", std::u16string(u"a\0b", 3)), std::invalid_argument);
}

// Sets an environment variable for one scope.
class Scoped_Env {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object. A null value
  // removes the variable.
  Scoped_Env(const char* name, const char* value) : name_(name) {
    // Copied at once, since a later setenv may invalidate the pointer. The optional tells a
    // variable that was unset from one that was empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Scoped_Env() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ShellPaths, SpecialFoldersFollowXdg) {
  Scoped_Env home("HOME", "/home/tester");
  {
    // The closing slash must be gone from the result, which is expected as /cfg.
    Scoped_Env config("XDG_CONFIG_HOME", "/cfg/");
    Scoped_Env data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(special_folder(0), u"/cfg");
    EXPECT_EQ(special_folder(3), u"/cfg");
    EXPECT_EQ(special_folder(1), u"/data");
    EXPECT_EQ(special_folder(2), u"/data");
    EXPECT_EQ(special_folder_of_csidl(csidl_local_appdata), u"/cfg");
    EXPECT_EQ(special_folder_of_csidl(5), u"");
  }
  // XDG paths must be absolute, so this one is ignored and the default below HOME is used, just as
  // for the unset data variable.
  Scoped_Env config("XDG_CONFIG_HOME", "relative/ignored");
  Scoped_Env data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(special_folder(0), u"/home/tester/.config");
  EXPECT_EQ(special_folder(1), u"/home/tester/.local/share");
}

TEST(ShellPaths, TemporaryFilesAreNewAndUnique) {
  Temp_Folder dir;
  Scoped_Env tmp("TMPDIR", dir.path().c_str());
  const std::u16string a = ost_temp_file_name();
  const std::u16string b = ost_temp_file_name();
  ASSERT_FALSE(a.empty());
  // The first file already exists when the second name is requested, so the names must differ.
  EXPECT_NE(a, b);
  const std::filesystem::path pa = utf16_to_utf8(a);
  EXPECT_EQ(pa.parent_path(), dir.path());
  EXPECT_EQ(pa.filename().string().rfind("tmp", 0), 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(pa));
  EXPECT_EQ(std::filesystem::file_size(pa), 0u);

  // Destroyed before tmp, so TMPDIR first returns to the test folder and then to its old value.
  Scoped_Env gone("TMPDIR", (dir.path() / "missing").c_str());
  EXPECT_EQ(ost_temp_file_name(), u"");
}

TEST(Process, RunProgramWait) {
  // No exit status can be -7, so finding it later proves that the code was not written.
  int code = -7;
  EXPECT_TRUE(run_program_wait({u"sh", u"-c", u"exit 3"}, &code, true));
  EXPECT_EQ(code, 3);

  // Arguments travel as they are: no shell splits or interprets them.
  code = -7;
  // After -c and the script, sh takes the next argument as $0. Had a shell split or run it on the
  // way, the comparison would fail or the status would be 9.
  EXPECT_TRUE(run_program_wait({u"sh", u"-c", u"test \"$0\" = 'a b; exit 9'", u"a b; exit 9"},
                               &code, true));
  EXPECT_EQ(code, 0);

  code = -7;
  EXPECT_FALSE(run_program_wait({u"/no/such/program"}, &code, true));
  EXPECT_FALSE(run_program_wait({u"no-such-program-corvane"}, &code, true));
  EXPECT_FALSE(run_program_wait({}, &code, true));
  // Three failed starts have left the exit code as it was.
  EXPECT_EQ(code, -7);
  EXPECT_FALSE(run_program({u"/no/such/program"}));
  EXPECT_TRUE(run_program({u"true"}));
}

// A descriptor opened without close-on-exec is still not inherited.
TEST(Process, NoInheritedDescriptors) {
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  int code = -1;
  EXPECT_TRUE(run_program_wait({u"sh", u"-c", utf8_to_utf16("test -e " + path)}, &code, true));
  // The child looks in its own descriptor table; test -e gives 1 because the number is not open
  // there.
  EXPECT_EQ(code, 1);
  ::close(fd);
}

std::u16string opened;
// Stands in for the real opener: it notes the target and starts nothing.
bool record_open(const std::u16string& target) {
  opened = target;
  return true;
}

TEST(DesktopServices, ShellOpenAllowsWebAddressesAndProgramDocuments) {
  Temp_Folder dir;
  dir.write("help.pdf", "%PDF");
  std::filesystem::create_directory(dir / "folder");
  const std::u16string help = dir.u16("help.pdf");
  using S = Shell_Open_Source;
  // The scheme is compared without regard to case, but an address needs a host and no control
  // characters. A local file must exist, be no folder and have a full path, and even then only the
  // program itself may open it, not a link in a model.
  const struct {
    std::u16string target;
    bool from_program;
    bool from_model;
  } rows[] = {
      {u"https://example.org/a?b=c", true, true},
      {u"HTTP://example.org", true, true},
      {u"https://", false, false},
      {u"http://a\nb", false, false},
      {u"file:///etc/passwd", false, false},
      {u"javascript:alert(1)", false, false},
      {u"smb://server/share", false, false},
      {help, true, false},
      {dir.u16("missing.pdf"), false, false},
      {dir.u16("folder"), false, false},
      {u"help.pdf", false, false},
      {u"", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(utf16_to_utf8(row.target));
    EXPECT_EQ(shell_open_allowed(row.target, S::program), row.from_program);
    EXPECT_EQ(shell_open_allowed(row.target, S::model_link), row.from_model);
  }

  set_shell_open_handler(record_open);
  opened.clear();
  EXPECT_TRUE(shell_open(u"https://example.org", S::model_link));
  EXPECT_EQ(opened, u"https://example.org");
  opened.clear();
  EXPECT_FALSE(shell_open(help, S::model_link));
  // The refusal comes before the handler is called, so nothing was recorded.
  EXPECT_EQ(opened, u"");
  // Without a second argument the source counts as the program, which may open its own document.
  EXPECT_TRUE(shell_open(help));
  EXPECT_EQ(opened, help);
  set_shell_open_handler(nullptr);
}

TEST(DesktopServices, ModifierKeys) {
  // With no query installed, both keys read as not pressed.
  EXPECT_FALSE(is_ctrl_down());
  EXPECT_FALSE(is_alt_down());
  set_modifier_query([]() -> unsigned { return modifier_alt; });
  EXPECT_FALSE(is_ctrl_down());
  EXPECT_TRUE(is_alt_down());
  set_modifier_query(nullptr);
  EXPECT_EQ(std::u16string(text_newline), u"\r\n");
}

}  // namespace
