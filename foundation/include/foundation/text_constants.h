#pragma once
// Short texts shared by many callers.

inline constexpr char16_t text_space[] = u" ";
inline constexpr char16_t text_colon[] = u":";
inline constexpr char16_t text_colon_space[] = u": ";
inline constexpr char16_t text_semicolon_space[] = u"; ";
inline constexpr char16_t text_open_paren[] = u"(";
inline constexpr char16_t text_close_paren[] = u")";
inline constexpr char16_t text_newline[] = u"\r\n";
inline constexpr char16_t text_percent[] = u"%";
inline constexpr char16_t text_tab[] = u"\t";
inline constexpr char text_empty_ansi[] = "";
