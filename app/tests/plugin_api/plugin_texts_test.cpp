// A plug-in's language: the viewer's language, its own table from its files, type names.
#include <fstream>

#include "foundation/localisation.h"
#include "ifc/ifc_schema.h"
#include "plugin_api_support.h"

using namespace plugin_api_test;

namespace {

// A language file as the program reads them: UTF-16LE with a byte-order mark.
void write_language_file(const std::filesystem::path& path, const std::u16string& text) {
  std::ofstream out(path, std::ios::binary);
  out.write("\xFF\xFE", 2);
  for (char16_t c : text) {
    const char bytes[2] = {char(c & 0xFF), char(c >> 8)};
    out.write(bytes, 2);
  }
}

}  // namespace

TEST(PluginTexts, LanguageOwnTableAndTypeNames) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  auto h = house.handle();
  app_test::Temp_Dir folder;
  const std::filesystem::path file = folder.path() / "probe.lang";
  write_language_file(file, u"[probe]\r\nprobe.hello = Hello from the probe\r\n");
  const std::u16string good = utf8_to_utf16(file.string());
  const std::u16string missing = utf8_to_utf16((folder.path() / "missing.lang").string());

  house.in_callback([&] {
    EXPECT_EQ(std::u16string(PLUGIN_FN(get_language)(h)), u"en");
    // Before any load a key answers as itself, trimmed.
    EXPECT_EQ(std::u16string(PLUGIN_FN(get_text)(h, "  probe.hello ")), u"probe.hello");
    EXPECT_EQ(PLUGIN_FN(load_texts)(h, nullptr), 0);
    EXPECT_NE(PLUGIN_FN(load_texts)(h, good.c_str()), 0);
    EXPECT_EQ(std::u16string(PLUGIN_FN(get_text)(h, "probe.hello")), u"Hello from the probe");
    // A failed load empties the table that was filled.
    EXPECT_EQ(PLUGIN_FN(load_texts)(h, missing.c_str()), 0);
    EXPECT_EQ(std::u16string(PLUGIN_FN(get_text)(h, "probe.hello")), u"probe.hello");
    // Type names are the viewer's captions.
    EXPECT_EQ(PLUGIN_FN(get_entity_type_name)(h, nullptr), nullptr);
    EXPECT_EQ(std::u16string(PLUGIN_FN(get_entity_type_name)(h, "IfcWall")),
              ifc_type_caption(ifc_type::IfcWall));
  });
}
