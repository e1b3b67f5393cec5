// The language of the user interface: its choice and its file.
#include <QSettings>
#include <QString>

#include <filesystem>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"

namespace {

constexpr char16_t k_default_language[] = u"English";

}  // namespace

std::u16string read_language_from_registry() {
  try {
    QSettings system(QSettings::IniFormat, QSettings::SystemScope,
                     QString::fromStdU16String(k_company_name),
                     QString::fromStdU16String(k_program_name));
    return system.value(QStringLiteral("Language")).toString().toStdU16String();
  } catch (...) {
    return {};
  }
}

// The name becomes part of a path in load_language, so separators, ".." and embedded nulls are
// refused; a single dot passes, as in "a.b".
bool is_usable_language_name(std::u16string_view name) {
  if (name.empty()) return false;
  if (name.find_first_of(u"/\\") != std::u16string_view::npos) return false;
  if (name.find(u"..") != std::u16string_view::npos) return false;
  return name.find(u'\0') == std::u16string_view::npos;
}

// The stored setting comes first, then the system's language, then English, and a usable "-lang"
// argument overrides them all.
std::u16string choose_language(Ifc_Config& settings, const std::vector<std::string>& arguments,
                               const std::function<std::u16string()>& system_language) {
  std::u16string language = settings.language;
  if (!is_usable_language_name(language)) {
    language.clear();
    if (system_language) {
      try {
        language = system_language();
      } catch (...) {
        language.clear();
      }
    }
  }
  if (!is_usable_language_name(language)) language = k_default_language;
  // Index 0 is the program itself. The first "-lang" ends the search even when its name is missing
  // or unusable, and the choice made so far then stands.
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] != "-lang") continue;
    if (i + 1 < arguments.size()) {
      const std::u16string given = utf8_to_utf16(arguments[i + 1]);
      if (is_usable_language_name(given)) language = given;
    }
    break;
  }
  // An argument's language is written to the settings too, so it replaces the earlier choice
  // there.
  settings.language = language;
  return language;
}

bool load_language(const std::u16string& folder, const std::u16string& name) {
  // Clearing comes before the check, so a refused name leaves an empty table rather than the
  // previous language's texts.
  global_strings().clear();
  if (!is_usable_language_name(name)) return false;
  const std::filesystem::path file =
      std::filesystem::path(utf16_to_utf8(folder)) / "lang" / (utf16_to_utf8(name) + ".lang");
  return global_strings().load(file);
}

std::u16string lookup_text(std::string_view key) { return global_strings().get(key); }
