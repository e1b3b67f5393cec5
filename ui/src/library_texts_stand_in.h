#pragma once
// Stand-in for the library text table until the localisation branch lands: the translator hook
// and the few library texts the warning table needs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Answers a key with its translation; installed by the application at start-up.
using Text_Translator = std::function<std::u16string(std::string_view key)>;
void set_text_translator(Text_Translator translator);
// The translator's answer for the key when one is installed, else the default.
std::u16string translate_text(const char* key, const char16_t* default_text);
// Library text by index (the captions and button texts of the message dialog).
std::u16string library_text(int index);
