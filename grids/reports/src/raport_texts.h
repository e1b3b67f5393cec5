/*
 * Gives the stream code one constant for each kind of failure, which is passed whole to the
 * routine that records the error. As inline constants they can be included in several source files
 * without clashing.
 */
#pragma once
// The engine's failure messages: keys of the program's texts with their Polish defaults, so the
// user reads them in the program's language.

struct Raport_Text {
  const char* key;
  const char16_t* default_text;
};

inline constexpr Raport_Text k_stream_not_emptied{
    "print.stream_not_emptied", u"Nie można opróżnić pliku tymczasowego wydruku."};
// The replay reads page links as signed 32-bit offsets, so a position from 2 GB upwards could not
// be expressed.
inline constexpr Raport_Text k_stream_too_large{
    "print.stream_too_large", u"Wydruk jest większy niż 2 GB i nie może zostać utworzony."};
inline constexpr Raport_Text k_stream_not_written{
    "print.stream_not_written",
    u"Nie można zapisać pliku tymczasowego wydruku (czy dysk nie jest pełny?)."};
// Reported by print when the chain of pages breaks before the wanted page is found.
inline constexpr Raport_Text k_stream_bad_links{
    "print.stream_bad_links", u"Powiązania stron wydruku są uszkodzone."};
inline constexpr Raport_Text k_stream_truncated{
    "print.stream_truncated", u"Plik wydruku jest uszkodzony: rekord jest niepełny."};
// Covers a length below 1, one larger than the bytes left, and a missing final zero.
inline constexpr Raport_Text k_stream_bad_text{
    "print.stream_bad_text", u"Plik wydruku jest uszkodzony: błędna długość tekstu."};
inline constexpr Raport_Text k_stream_bad_bitmap{
    "print.stream_bad_bitmap", u"Plik wydruku jest uszkodzony: błędne rozmiary obrazu."};
inline constexpr Raport_Text k_stream_bad_page_link{
    "print.stream_bad_page_link", u"Plik wydruku jest uszkodzony: błędne powiązanie strony."};
inline constexpr Raport_Text k_stream_unknown_record{
    "print.stream_unknown_record", u"Plik wydruku jest uszkodzony: nieznany rekord."};
