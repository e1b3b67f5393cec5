/*
 * Looks up texts by key or by index, through an installed translator or from built-in defaults.
 * library_text finds the key for an index and passes it to translate_text; an unknown index gives
 * an empty string.
 */
#include "library_texts_stand_in.h"

namespace {

Text_Translator& translator() {
  // A local static is built on first use, so a call during static initialisation also works.
  static Text_Translator t;
  return t;
}

struct Library_Text {
  int index;
  const char* key;
  const char16_t* default_text;
};

constexpr Library_Text library_texts[] = {
    {18, "warning.ok", u"OK"},
    {19, "warning.cancel", u"Anuluj"},
    {20, "warning.ok_cancel", u"OK|Anuluj"},
    {21, "warning.abort_retry_ignore", u"Porzuć|Ponów|Ignoruj"},
    {22, "warning.yes_no_cancel", u"Tak|Nie|Anuluj"},
    {23, "warning.yes_no", u"Tak|Nie"},
    {24, "warning.retry_cancel", u"Ponów|Anuluj"},
    {25, "warning.fatal_error", u"Błąd Fatalny"},
    {26, "warning.error", u"Błąd"},
    {27, "warning.warning", u"Ostrzeżenie"},
    {28, "warning.message", u"Wiadomość"},
    {29, "warning.question", u"Pytanie"},
    {30, "warning.attention", u"Uwaga"},
    {31, "warning.auto_safe", u"Autozapis"},
};

}  // namespace

void set_text_translator(Text_Translator t) { translator() = std::move(t); }

std::u16string translate_text(const char* key, const char16_t* default_text) {
  // An installed translator has the last word: even an empty answer is returned, without falling
  // back to the default.
  if (translator() && key != nullptr) return translator()(key);
  return default_text != nullptr ? std::u16string(default_text) : std::u16string();
}

std::u16string library_text(int index) {
  for (const auto& t : library_texts)
    if (t.index == index) return translate_text(t.key, t.default_text);
  return {};
}
