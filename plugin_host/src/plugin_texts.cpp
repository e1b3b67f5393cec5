// Plug-ins speak the user's language: the viewer's language, a language table of their own
// loaded from their files, and the viewer's display names of entity types. Returned texts stay
// owned by their table.
#include <filesystem>

#include "foundation/codepage.h"
#include "foundation/localisation.h"
#include "plugin_host/plugin.h"

namespace plugin {

const char16_t* Plugin::get_language() {
  DisableEvents guard(*this);
  return global_strings().get(".language.id").c_str();
}

int32_t Plugin::load_texts(const char16_t* path) {
  DisableEvents guard(*this);
  if (!path) return 0;
  texts.clear();
  const bool loaded = texts.load(std::filesystem::path(utf16_to_utf8(path)));
  // A failed load leaves an empty table rather than a half-filled one.
  if (!loaded) texts.clear();
  return loaded ? 1 : 0;
}

const char16_t* Plugin::get_text(const char* key) {
  DisableEvents guard(*this);
  return texts.get(key).c_str();
}

const char16_t* Plugin::get_entity_type_name(const char* key) {
  DisableEvents guard(*this);
  if (!key) return nullptr;
  return global_strings().get(key).c_str();
}

}  // namespace plugin
