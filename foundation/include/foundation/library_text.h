#pragma once
// The component library's own user texts: a fixed table of {key, Polish default} by index, and
// one process-wide translator that the application installs at start-up (a lookup in its
// localisation table). Until then the defaults are shown. Texts with "|" hold several parts
// (button captions, or a caption and its hint); some hold printf-style placeholders, which
// callers fill with format_text.

#include <functional>
#include <string>
#include <string_view>

// Answers a key with its translation.
using Text_Translator = std::function<std::u16string(std::string_view key)>;

inline constexpr int k_library_text_count = 87;

// Installs the translator, replacing any earlier one; an empty function removes it.
void set_text_translator(Text_Translator translator);

// Entry `index`: the translator's answer for its key, else its default. Indexes outside
// 0..k_library_text_count-1 and the unused entries (52-54) give the empty text.
std::u16string library_text(int index);

// The translator's answer for the key (the default is then ignored), else the default; a null
// key or default counts as empty.
std::u16string translate_text(const char* key, const char16_t* default_text);
