#pragma once
// The program's texts (UTF-16, Windows-1250 bytes) as Qt strings, at the GUI edge.

#include <QString>

#include <string>
#include <string_view>

#include "foundation/codepage.h"

inline QString to_qstring(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString w1250_to_qstring(std::string_view text) { return to_qstring(w1250_to_utf16(text)); }

inline std::string qstring_to_w1250(const QString& text) {
  return utf16_to_w1250(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<size_t>(text.size())));
}
